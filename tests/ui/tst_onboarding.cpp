/*
 * Drives the first-start dialog with simulated clicks and key presses, then checks what reaches
 * the store, the storage, the route and the focus. FirstStart opens a shell on an empty document
 * that is not onboarded and hands out the live dialog, and attempt() turns a way of confirming
 * into input on it. Tests with a _data twin run once per row, each time on a new shell. Saves and
 * backups are brought on by advancing the fixture's scheduler by hand, so the tests do not wait
 * for real time.
 */
#include "tests/ui/ShellFixture.h"
#include "ui/shell/OnboardingDialog.h"
#include "ui/shell/OverlayHost.h"
#include "ui/widgets/ChoiceCard.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// A first start: nothing in the data folder, so the empty document, not onboarded.
struct FirstStart : ShellFixture {
    FirstStart()
        : ShellFixture(createEmptyDocument(), MemoryStorageBridge::Persistence::StandsForDisk, FirstRun::Pending) {
        // QApplication::focusWidget() gives null while no window of the application is active, so
        // the focus checks need this wait.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // Looks the overlay up on each call instead of keeping a pointer, so a test sees the host as
    // it is now. The result can be null, as it is for a workspace that is already onboarded.
    OnboardingDialog* dialog() const {
        return qobject_cast<OnboardingDialog*>(window->overlays()->overlay(OverlayKind::Onboarding));
    }
    // The null check comes first, so a dialog that is closed and one that is gone both read as not
    // showing.
    bool showing() const { return dialog() && dialog()->isOpen() && dialog()->isVisible(); }
};

// The data rows carry this as an int, and the tests cast it back with Attempt(how).
enum class Attempt { SampleCard, EmptyCard, Enter };

// The dialog must exist, as it is used without a null check. Enter goes to the name field and
// names no card, so it exercises the dialog's default choice.
void attempt(const FirstStart& f, Attempt how) {
    switch (how) {
    case Attempt::SampleCard:
        QTest::mouseClick(f.dialog()->sampleChoice(), Qt::LeftButton);
        break;
    case Attempt::EmptyCard:
        QTest::mouseClick(f.dialog()->emptyChoice(), Qt::LeftButton);
        break;
    case Attempt::Enter:
        QTest::keyClick(f.dialog()->nameField(), Qt::Key_Return);
        break;
    }
}

} // namespace

// Private slots are found by name through the meta-object. A slot ending in _data is not a test of
// its own but fills the rows for the slot it is named after.
class TestOnboarding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void greetsOnlyANewWorkspace();
    void invalidNameBlocksAfterAFirstAttempt_data();
    void invalidNameBlocksAfterAFirstAttempt();
    void choiceFillsTheWorkspace_data();
    void choiceFillsTheWorkspace();
    void firstDailyBackupRightAfterOnboarding();
    void cannotBeDismissed();
    void globalKeysWaitForTheChoice();
};

void TestOnboarding::greetsOnlyANewWorkspace() {
    FirstStart fresh;
    QVERIFY(fresh.showing());
    QCOMPARE(QApplication::focusWidget(), fresh.dialog()->nameField());
    QVERIFY(fresh.dialog()->hintLabel()->isVisible());
    QVERIFY(!fresh.dialog()->messageLabel()->isVisible());
    // The highlighted card is the one Enter picks, see the rows of choiceFillsTheWorkspace.
    QVERIFY(fresh.dialog()->sampleChoice()->isHighlighted());
    QVERIFY(!fresh.dialog()->emptyChoice()->isHighlighted());

    ShellFixture greeted; // onboarded
    // Stricter than a hidden dialog: the host must hold no onboarding overlay at all.
    QVERIFY(!greeted.window->overlays()->overlay(OverlayKind::Onboarding));
}

// Three spaces and no text at all both count as a missing name. Each way of confirming appears
// once, so a check missing from one path shows up.
void TestOnboarding::invalidNameBlocksAfterAFirstAttempt_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString blank = QStringLiteral("Inserisci il tuo nome.");
    QTest::addRow("blanks, sample card") << int(Attempt::SampleCard) << QStringLiteral("   ") << blank;
    QTest::addRow("blanks, empty card") << int(Attempt::EmptyCard) << QStringLiteral("   ") << blank;
    QTest::addRow("nothing, Enter") << int(Attempt::Enter) << QString() << blank;
}

void TestOnboarding::invalidNameBlocksAfterAFirstAttempt() {
    QFETCH(int, how);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    FirstStart f;
    QTest::keyClicks(f.dialog()->nameField(), typed);
    // Typing alone says nothing.
    QVERIFY(!f.dialog()->messageLabel()->isVisible());
    // A property that was never set also reads as false here.
    QVERIFY(!f.dialog()->nameField()->property("invalid").toBool());

    attempt(f, Attempt(how));
    QVERIFY(f.showing());
    // A refused attempt must not be half applied: the flag stays off and no board is created.
    QVERIFY(!f.store.data().settings.onboarded);
    QVERIFY(f.store.data().boards.isEmpty());
    QVERIFY(f.dialog()->messageLabel()->isVisible());
    QCOMPARE(f.dialog()->messageLabel()->text(), message);
    QVERIFY(!f.dialog()->hintLabel()->isVisible());
    QVERIFY(f.dialog()->nameField()->property("invalid").toBool());
    // A click on a card must not leave the focus there, so that the user can type the name
    // straight away.
    QCOMPARE(QApplication::focusWidget(), f.dialog()->nameField());

    // Once shown, the message follows the text: a name clears it.
    QTest::keyClicks(f.dialog()->nameField(), QStringLiteral("Giulia"));
    QVERIFY(!f.dialog()->messageLabel()->isVisible());
    QVERIFY(f.dialog()->hintLabel()->isVisible());
    QVERIFY(!f.dialog()->nameField()->property("invalid").toBool());
}

void TestOnboarding::choiceFillsTheWorkspace_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<QStringList>("boards");
    const QStringList sample = {QStringLiteral("Dealer Portal"), QStringLiteral("Onboarding v2"),
                                QStringLiteral("KPI & Dashboard")};
    // Enter expects the same three boards as the sample card, which pins the default. The empty
    // start is not without boards: it gets one, "Attività".
    QTest::addRow("sample card") << int(Attempt::SampleCard) << sample;
    QTest::addRow("Enter chooses the sample") << int(Attempt::Enter) << sample;
    QTest::addRow("empty start") << int(Attempt::EmptyCard) << QStringList{QStringLiteral("Attività")};
}

void TestOnboarding::choiceFillsTheWorkspace() {
    QFETCH(int, how);
    QFETCH(QStringList, boards);
    FirstStart f;
    // Leaves the home page first. Without this the route check at the end would pass even if the
    // choice never navigated.
    f.store.navigate(Route::settings());
    // Blanks at both ends and a run of three inside: the stored name must be "Anna Maria", trimmed
    // and with one space between the words.
    QTest::keyClicks(f.dialog()->nameField(), QStringLiteral("  Anna   Maria "));
    attempt(f, Attempt(how));

    const WorkspaceDocument& doc = f.store.data();
    QStringList titles;
    for (const Ptr<Board>& board : doc.boards) {
        titles.append(board->title);
    }
    QCOMPARE(titles, boards);
    QVERIFY(doc.settings.onboarded);
    QCOMPARE(doc.settings.userName, QStringLiteral("Anna Maria"));
    // The name lives in two places, the settings and the entry findMe() returns, and both must get
    // the tidied form.
    QCOMPARE(findMe(doc)->name, QStringLiteral("Anna Maria"));
    // The choice is no undo step, and the home page comes first.
    QVERIFY(f.store.past().empty());
    QCOMPARE(f.store.route(), Route::home());
    QVERIFY(!f.showing());
}

void TestOnboarding::firstDailyBackupRightAfterOnboarding() {
    FirstStart f;
    // Before the choice nothing is backed up, whatever is saved.
    QTest::keyClicks(f.dialog()->nameField(), QStringLiteral("Giulia"));
    // The theme change only gives autosave something to write; with history off it adds no undo
    // step.
    f.store.update(QStringLiteral("Tema"), [](DocumentDraft& d) { d.settings().theme = QStringLiteral("dark"); },
                   {.history = false});
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    QCOMPARE(f.storage.saveCount(), 1);
    QCOMPARE(f.storage.backupCount(), 0);

    QTest::mouseClick(f.dialog()->emptyChoice(), Qt::LeftButton);
    // The choice changed the document, so a second pause brings the next save, and with it the
    // first backup.
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    QCOMPARE(f.storage.backupCount(), 1);
    QVERIFY(f.storage.items().contains(MemoryStorageBridge::backupKey(QStringLiteral("2025-03-04"))));
    QCOMPARE(f.store.data().settings.lastBackup, Nullable<QString>(QStringLiteral("2025-03-04")));
}

// Tries Escape and then a click outside the dialog's panel. Neither may close it or set the
// onboarded flag.
void TestOnboarding::cannotBeDismissed() {
    FirstStart f;
    QTest::keyClick(f.dialog()->nameField(), Qt::Key_Escape);
    QVERIFY(f.showing());
    // A press and a release on the backdrop, above the dialog.
    QTest::mouseClick(f.dialog(), Qt::LeftButton, {}, QPoint(f.dialog()->width() / 2, 4));
    QVERIFY(f.showing());
    QVERIFY(!f.store.data().settings.onboarded);
}

void TestOnboarding::globalKeysWaitForTheChoice() {
    FirstStart f;
    QLineEdit* name = f.dialog()->nameField();
    QTest::keyClicks(name, QStringLiteral("Gi"));
    QTest::keyClick(name, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Comma, Qt::ControlModifier);
    // The store's overlay state is still the default one although the dialog is on screen, so
    // onboarding is not tracked there.
    QCOMPARE(f.store.overlays(), Overlays{});
    QCOMPARE(f.store.route(), Route::home());
    QCOMPARE(QApplication::focusWidget(), name);

    // Once the workspace is there, the keys act again.
    QTest::keyClicks(name, QStringLiteral("ulia"));
    // Last use of the name pointer: "Gi" and "ulia" make a valid name, so Enter closes the dialog,
    // and later keys go to the window.
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(!f.showing());
    // The window keeps the focus: no button of the sidebar takes it as if tabbed to.
    QCOMPARE(QApplication::focusWidget(), f.window.get());
    QTest::keyClick(f.window.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(f.store.overlays().paletteOpen);
}

// The class with Q_OBJECT sits in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
