/*
 * Drives the settings page with simulated clicks and keystrokes, then checks the store, the undo
 * history, the toasts and the confirmation dialog. Most tests run in a full window over in-memory
 * storage, where a click goes through the page into the store and its effect is read back from
 * either side. The export and data-folder tests use the page alone over the real storage commands,
 * whose answers arrive from another thread, so they wait on the event loop. The confirmation
 * dialog is one shared instance, so a question left open must be declined before the next test
 * starts.
 */
#include "app/bridge/HostStorageBridge.h"
#include "core/document/DocumentJson.h"
#include "core/operations/WorkspaceOperations.h"
#include "core/sample/SampleWorkspace.h"
#include "host/StorageHost.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/ui/ShellFixture.h"
#include "ui/settings/PersonRow.h"
#include "ui/settings/SettingsPage.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The mark is left unset for everybody else rather than set to false, which is why the tests read
// it through value_or(false).
Person person(const QString& id, const QString& name, bool isMe = false) {
    Person p;
    p.id = id;
    p.name = name;
    p.color = QStringLiteral("sky");
    if (isMe) {
        p.isMe = true;
    }
    return p;
}

// Giulia (the user) and Bruno, who owns a card.
WorkspaceDocument team() {
    // The ids matter to the tests below: u1 is the user, u2 can be removed, and c1 belongs to u2,
    // so removing Bruno has an owner to clear.
    Board b;
    b.id = QStringLiteral("b1");
    b.title = QStringLiteral("Portale");
    Card c;
    c.id = QStringLiteral("c1");
    c.boardId = QStringLiteral("b1");
    c.ownerId = QStringLiteral("u2");
    return DocumentBuilder()
        .add(person(QStringLiteral("u1"), QStringLiteral("Giulia"), true))
        .add(person(QStringLiteral("u2"), QStringLiteral("Bruno")))
        .add(b)
        .add(c)
        .settings([](AppSettings& settings) { settings.userName = QStringLiteral("Giulia"); });
}

// The whole shell opened at the settings page, with helpers that find widgets by object name. A
// test builds its own instance, so documents, toasts and undo history start fresh.
struct SettingsFixture : ShellFixture {
    explicit SettingsFixture(const WorkspaceDocument& doc = team()) : ShellFixture(doc) {
        // Keyboard focus follows clicks only in an active window, and the name field settles its
        // text when it loses focus.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        store.navigate(Route::settings());
        page = window->findChild<SettingsPage*>();
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        // Replaces the file dialog, which would block the test. The chooser reads chosenFile at
        // the moment of the click, so a test sets the path first; an empty path stands for a
        // dialog that was cancelled.
        page->setFileChooser([this](QWidget*) { return chosenFile; });
    }

    template <class W = QWidget> W* child(const QString& name) const { return page->findChild<W*>(name); }
    PersonRow* row(const QString& id) const { return page->personRow(id); }
    // No toast gives an empty string, so a test can expect "no message" with the same comparison
    // as a message.
    QString lastToast() const { return store.toasts().isEmpty() ? QString() : store.toasts().last().text; }
    // Looks only below the page, and the named widget has to exist. The buttons of the
    // confirmation belong to the window and are looked up there instead.
    void click(const QString& name) const { QTest::mouseClick(child(name), Qt::LeftButton); }
    // Clicks a button and confirms the question it asks; returns the question.
    ConfirmRequest clickAndConfirm(const QString& name, bool yes = true) const {
        click(name);
        // QTRY_VERIFY returns without a value when it fails, which a function returning a
        // ConfirmRequest cannot do, so it sits in a lambda. After a timeout the function goes on,
        // hence the value_or below instead of a plain dereference.
        [&] { QTRY_VERIFY(Confirmation::instance().pending()); }();
        // Copied before the answer is clicked, so the caller can inspect the question after it has
        // been dealt with.
        const ConfirmRequest asked = Confirmation::instance().pending().value_or(ConfirmRequest{});
        QTest::mouseClick(window->findChild<Button*>(yes ? QStringLiteral("confirmationConfirm")
                                                         : QStringLiteral("confirmationCancel")),
                          Qt::LeftButton);
        return asked;
    }
    // Imports `content` as a chosen file, waiting for it to be read.
    void importFile(const QByteArray& content) {
        QVERIFY(files.isValid());
        // The counter gives each import its own file: the first is backup-1.json, the second
        // backup-2.json.
        chosenFile = files.filePath(QStringLiteral("backup-%1.json").arg(++fileCount));
        QFile file(chosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content to disk; the page reads the file by its path through a
        // handle of its own.
        file.close();
        importChosen();
    }
    // Needs a non-empty chosenFile, because a cancelled choice starts no reading and the busy
    // checks would fail. It returns with either a question pending or a new toast shown, and
    // leaves it to the caller to tell which.
    void importChosen() {
        // Counted before the click so that an older toast is not taken for the answer: with one
        // toast already up, the wait below needs a second one or a question.
        const int toastsBefore = int(store.toasts().size());
        click(QStringLiteral("importBackup"));
        // Read off the window's thread: busy until the answer comes back through the event loop.
        QVERIFY(!child<Button>(QStringLiteral("importBackup"))->isEnabled());
        QVERIFY(child(QStringLiteral("importBusy"))->isVisible());
        QTRY_VERIFY(Confirmation::instance().pending() || int(store.toasts().size()) > toastsBefore);
        QVERIFY(child<Button>(QStringLiteral("importBackup"))->isEnabled());
        QVERIFY(!child(QStringLiteral("importBusy"))->isVisible());
    }

    SettingsPage* page = nullptr;
    // Holds the files to import and is deleted together with the fixture.
    QTemporaryDir files;
    QString chosenFile;
    int fileCount = 0;
};

// The settings page over the real storage commands on a temporary folder, as the application runs them; the opener
// records what it was asked to show, and fails with `openerFailure` when one is given.
struct HostedSettings {
    // The failure text is captured by copy because the opener is called long after the
    // constructor's argument is gone.
    explicit HostedSettings(const QString& openerFailure = {})
        : host(HostPaths{folder.filePath(QStringLiteral("data")), folder.filePath(QStringLiteral("downloads"))},
               [this, openerFailure](const QString& path) -> Status {
                   // Called on the storage thread.
                   const QMutexLocker locker(&openedLock);
                   // Recorded before the failure is returned, so a refused request shows up in
                   // openedPaths() as well.
                   opened.append(path);
                   if (!openerFailure.isEmpty()) {
                       return Failure{openerFailure};
                   }
                   return {};
               }),
          storage((host.registerCommands(registry), registry)), clock(romeTime(2025, 3, 4, 10)), scheduler(clock),
          store(storage, clock, scheduler) {
        QVERIFY(QDir().mkpath(downloads()));
        // Loading finishes through the event loop, and the page is built only once the store is
        // ready.
        store.init();
        QTRY_VERIFY(store.ready());
        page = std::make_unique<SettingsPage>(store);
        page->show();
        // The path reaches the label after the page is shown; waiting for it means a test starts
        // with the page fully filled in.
        QTRY_COMPARE(page->dataLocation()->text(), QDir(dataDir()).filePath(QStringLiteral("velaro-data.json")));
    }
    // Waits for the last save while the members are still alive. Otherwise the storage thread
    // could still be writing when the temporary folder is removed.
    ~HostedSettings() {
        bool settled = false;
        store.flushSave([&settled] { settled = true; });
        QTRY_VERIFY(settled);
    }

    // Hands out a copy taken under the lock, since the storage thread may append while the test
    // compares.
    QStringList openedPaths() {
        const QMutexLocker locker(&openedLock);
        return opened;
    }
    QString dataDir() const { return folder.filePath(QStringLiteral("data")); }
    QString downloads() const { return folder.filePath(QStringLiteral("downloads")); }

    // The order of these members matters. The folder comes first because the host's paths are
    // built from it, and the lock and list precede the host whose opener uses them. Destruction
    // runs backwards: the page goes before its store, the host before the list, and the folder
    // last.
    QTemporaryDir folder;
    QMutex openedLock;
    QStringList opened;
    StorageHost host;
    // Has to be declared before the bridge: the bridge's initializer first registers the host's
    // commands here and then passes the filled registry on.
    CommandRegistry registry;
    HostStorageBridge storage;
    // Stands at 10:00 on 4 March 2025, which gives exported files the fixed ending
    // 2025-03-04-1000.
    ManualClock clock;
    ManualScheduler scheduler;
    AppStore store;
    std::unique_ptr<SettingsPage> page;
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the test
// of the same name, which then runs once per row.
class TestSettingsPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void profileNameIsTypedThenSettled_data();
    void profileNameIsTypedThenSettled();
    void personRowsEditTheirPerson();
    void meMarkMovesToAnotherPerson();
    void binAsksBeforeRemoving();
    void themeAndDensityAreNoUndoSteps();
    void importChecksTheFile_data();
    void importChecksTheFile();
    void importCancelledChangesNothing();
    void importRefusesAFileOver200MB();
    void exportThenImportGivesTheSameWorkspace();
    void exportToTheDownloadsFolderSaysWhere();
    void dataFolderOpensThroughTheOpener_data();
    void dataFolderOpensThroughTheOpener();
    void sampleAndStartOverAreOneUndoStepEach_data();
    void sampleAndStartOverAreOneUndoStepEach();
    void locationShortcutsAndVersion();
    void aBackupOpenedFromTheDesktopIsOfferedOnceGreeted();
};

// Runs after each test and each data row, also when a check failed halfway with a question still
// open.
void TestSettingsPage::cleanup() {
    if (Confirmation::instance().pending()) {
        Confirmation::instance().answer(false);
    }
}

void TestSettingsPage::profileNameIsTypedThenSettled_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("toast");
    // Outer spaces are dropped and inner runs shrink to one space. The empty toast column means
    // that this happens without a message.
    QTest::addRow("made clean") << QStringLiteral("  Anna   Maria ") << QStringLiteral("Anna Maria") << QString();
    QTest::addRow("blank gives way to the last valid name")
        << QStringLiteral("   ") << QStringLiteral("Giulia") << QStringLiteral("Inserisci il tuo nome.");
}

void TestSettingsPage::profileNameIsTypedThenSettled() {
    QFETCH(QString, typed);
    QFETCH(QString, settled);
    QFETCH(QString, toast);
    SettingsFixture f;
    QLineEdit* name = f.page->nameField();
    QCOMPARE(name->text(), QStringLiteral("Giulia"));
    QTest::mouseClick(name, Qt::LeftButton);
    // Selects the whole name, so the first typed character replaces "Giulia" instead of being
    // added to it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, typed);
    // Every keystroke as typed, in the settings and in the user's person, as one step.
    QCOMPARE(f.store.data().settings.userName, typed);
    QCOMPARE(findPerson(f.store.data(), QStringLiteral("u1"))->name, typed);
    // The first row types 15 characters and still leaves a single undo step.
    QCOMPARE(f.store.past().size(), std::size_t(1));
    QCOMPARE(f.store.past().back().label, QStringLiteral("Nome"));

    // Leaving the field: into Bruno's role.
    QTest::mouseClick(f.row(QStringLiteral("u2"))->roleField(), Qt::LeftButton);
    QCOMPARE(f.store.data().settings.userName, settled);
    QCOMPARE(findPerson(f.store.data(), QStringLiteral("u1"))->name, settled);
    // The click that ends the edit lands in Bruno's row, so this makes sure the settled name went
    // to the user and not to the newly focused person.
    QCOMPARE(findPerson(f.store.data(), QStringLiteral("u2"))->name, QStringLiteral("Bruno"));
    // The field itself is rewritten too: after three blanks it shows "Giulia" again.
    QCOMPARE(name->text(), settled);
    QCOMPARE(f.lastToast(), toast);
}

// Edits two text fields and the colour of one person, takes them back with a single undo, then
// adds a person.
void TestSettingsPage::personRowsEditTheirPerson() {
    SettingsFixture f;
    PersonRow* bruno = f.row(QStringLiteral("u2"));
    QVERIFY(bruno);
    QTest::mouseClick(bruno->roleField(), Qt::LeftButton);
    QTest::keyClicks(bruno->roleField(), QStringLiteral("Sales"));
    QTest::mouseClick(bruno->emailField(), Qt::LeftButton);
    QTest::keyClicks(bruno->emailField(), QStringLiteral("b@x.it"));
    QTest::mouseClick(bruno->swatches()->swatch(QStringLiteral("rose")), Qt::LeftButton);
    const Ptr<Person> edited = findPerson(f.store.data(), QStringLiteral("u2"));
    QCOMPARE(edited->role, QStringLiteral("Sales"));
    QCOMPARE(edited->email, QStringLiteral("b@x.it"));
    QCOMPARE(edited->color, QStringLiteral("rose"));
    // One person's burst of edits is one step.
    QCOMPARE(f.store.past().size(), std::size_t(1));
    QCOMPARE(f.store.past().back().label, QStringLiteral("Modifica persona"));
    QCOMPARE(bruno->swatches()->chosen(), QStringLiteral("rose"));

    // An undo shows the record again in the row that stayed.
    f.store.undo();
    // Compares pointers: the row widget must survive the undo and not be rebuilt, which is also
    // what keeps the local pointer usable on the next line.
    QCOMPARE(f.row(QStringLiteral("u2")), bruno);
    QCOMPARE(bruno->roleField()->text(), QString());

    f.click(QStringLiteral("addPerson"));
    // The undo restored the two original people, so the new one is the third and stands last.
    QCOMPARE(f.store.data().people.size(), 3);
    const Ptr<Person> added = f.store.data().people.back();
    QCOMPARE(added->name, QStringLiteral("Nuova persona"));
    QVERIFY(f.row(added->id));
    QCOMPARE(f.row(added->id)->nameField()->text(), QStringLiteral("Nuova persona"));
}

// At most one person carries the mark. Ticking Bruno's box has to clear Giulia's, both in the
// document and in her row.
void TestSettingsPage::meMarkMovesToAnotherPerson() {
    SettingsFixture f;
    QVERIFY(f.row(QStringLiteral("u1"))->meBox()->isChecked());
    QVERIFY(!f.page->meHint()->isVisible());
    QTest::mouseClick(f.row(QStringLiteral("u2"))->meBox(), Qt::LeftButton);
    QVERIFY(findPerson(f.store.data(), QStringLiteral("u2"))->isMe.value_or(false));
    QVERIFY(!findPerson(f.store.data(), QStringLiteral("u1"))->isMe.value_or(false));
    QVERIFY(!f.row(QStringLiteral("u1"))->meBox()->isChecked());
    QVERIFY(f.row(QStringLiteral("u2"))->meBox()->isChecked());

    // Nobody marked: the hint says what the mark is for.
    QTest::mouseClick(f.row(QStringLiteral("u2"))->meBox(), Qt::LeftButton);
    // Clicking a ticked box clears it without handing the mark to somebody else, so a document
    // without a user is a valid state.
    QVERIFY(!findMe(f.store.data()));
    QVERIFY(f.page->meHint()->isVisible());
}

// Goes through the question twice, first declined and then accepted, to show that the bin alone
// removes nothing.
void TestSettingsPage::binAsksBeforeRemoving() {
    SettingsFixture f;
    QTest::mouseClick(f.row(QStringLiteral("u2"))->binButton(), Qt::LeftButton);
    QTRY_VERIFY(Confirmation::instance().pending());
    const ConfirmRequest asked = *Confirmation::instance().pending();
    QCOMPARE(asked.title, QStringLiteral("Rimuovere Bruno?"));
    QCOMPARE(asked.message, QStringLiteral("Verrà tolto come owner da card, workstream e iniziative."));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Rimuovi"));
    QVERIFY(asked.danger);
    QTest::mouseClick(f.window->findChild<Button*>(QStringLiteral("confirmationCancel")), Qt::LeftButton);
    QVERIFY(findPerson(f.store.data(), QStringLiteral("u2")));

    QTest::mouseClick(f.row(QStringLiteral("u2"))->binButton(), Qt::LeftButton);
    QTRY_VERIFY(Confirmation::instance().pending());
    QTest::mouseClick(f.window->findChild<Button*>(QStringLiteral("confirmationConfirm")), Qt::LeftButton);
    QVERIFY(!findPerson(f.store.data(), QStringLiteral("u2")));
    // The card outlives its owner: c1 is still found, only its owner is empty.
    QVERIFY(!findCard(f.store.data(), QStringLiteral("c1"))->ownerId);
    QVERIFY(!f.row(QStringLiteral("u2")));
    QVERIFY(f.row(QStringLiteral("u1")));
}

void TestSettingsPage::themeAndDensityAreNoUndoSteps() {
    SettingsFixture f;
    auto* themes = f.child<SegmentedSwitch>(QStringLiteral("themeSwitch"));
    auto* density = f.child<SegmentedSwitch>(QStringLiteral("densitySwitch"));
    QCOMPARE(themes->value(), QStringLiteral("system"));
    // The switch is one widget for all its segments, so the click has to be aimed at the middle of
    // the wanted one.
    QTest::mouseClick(themes, Qt::LeftButton, {}, themes->segmentRect(QStringLiteral("dark")).center());
    QTest::mouseClick(density, Qt::LeftButton, {}, density->segmentRect(QStringLiteral("compact")).center());
    QCOMPARE(f.store.data().settings.theme, QStringLiteral("dark"));
    QCOMPARE(f.store.data().settings.density, QStringLiteral("compact"));
    // Both values did change, but display preferences stay out of the history, so an undo cannot
    // flip the theme.
    QVERIFY(f.store.past().empty());
    // The switch follows a change from elsewhere (the sidebar's theme button).
    f.store.update(QStringLiteral("Tema"), [](DocumentDraft& d) { d.settings().theme = QStringLiteral("light"); },
                   {.history = false});
    QCOMPARE(themes->value(), QStringLiteral("light"));
}

void TestSettingsPage::importChecksTheFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("failure"); // empty: the import is offered
    const QString notBackup = QStringLiteral("Import non riuscito: Il file non sembra un backup di Velaro.");
    // The object inside would pass by itself; the array around it is what makes the file
    // unacceptable.
    QTest::addRow("an array") << QByteArray(R"([{"boards":[],"cards":[]}])") << notBackup;
    // Boards alone are not enough, the cards list has to be present as well.
    QTest::addRow("an object without cards") << QByteArray(R"({"boards":[],"notes":[]})") << notBackup;
    QTest::addRow("not JSON") << QByteArray("Velaro!")
                              << QStringLiteral("Import non riuscito: testo non valido alla riga 1, colonna 2");
    QTest::addRow("empty boards and cards") << QByteArray(R"({"boards":[],"cards":[]})") << QString();
}

// A refused file must end in a toast, no question and an unchanged document. An accepted one
// replaces everything in one step that a single undo takes back.
void TestSettingsPage::importChecksTheFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, failure);
    SettingsFixture f;
    const WorkspaceDocument before = f.store.data();
    f.importFile(content);
    if (!failure.isEmpty()) {
        QCOMPARE(f.lastToast(), failure);
        QVERIFY(!Confirmation::instance().pending());
        QCOMPARE(f.store.data(), before);
        return;
    }
    QVERIFY(Confirmation::instance().pending());
    const ConfirmRequest asked = *Confirmation::instance().pending();
    QCOMPARE(asked.title, QStringLiteral("Importare il backup?"));
    QCOMPARE(asked.message, QStringLiteral("Sostituisce i dati attuali con 0 board, 0 card, 0 note e 0 todo. Puoi "
                                           "annullare con CtrlZ."));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Importa"));
    QTest::mouseClick(f.window->findChild<Button*>(QStringLiteral("confirmationConfirm")), Qt::LeftButton);
    // The import replaces and does not merge: the file lists no people, so Giulia and Bruno are
    // gone.
    QVERIFY(f.store.data().people.isEmpty());
    QVERIFY(f.store.data().boards.isEmpty());
    // The file has no settings: imported, the workspace is onboarded all the same.
    QVERIFY(f.store.data().settings.onboarded);
    QCOMPARE(f.lastToast(), QStringLiteral("Backup importato"));
    QCOMPARE(f.store.past().back().label, QStringLiteral("Importa backup"));
    f.store.undo();
    QCOMPARE(f.store.data(), before);
}

// Three ways for an import to come to nothing: no file chosen, an unreadable file and a declined
// question. The undo history is checked once at the end and covers all three.
void TestSettingsPage::importCancelledChangesNothing() {
    SettingsFixture f;
    const WorkspaceDocument before = f.store.data();
    // No file chosen: nothing is read.
    f.chosenFile.clear();
    // A plain click, because importChosen() expects the busy state that a cancelled choice never
    // enters.
    f.click(QStringLiteral("importBackup"));
    QVERIFY(!f.page->isReadingBackup());
    QVERIFY(f.child<Button>(QStringLiteral("importBackup"))->isEnabled());

    // A file that cannot be read.
    f.chosenFile = f.files.filePath(QStringLiteral("missing.json"));
    f.importChosen();
    QVERIFY2(f.lastToast().startsWith(QStringLiteral("Import non riuscito: ")), qPrintable(f.lastToast()));
    // The reason after the prefix depends on the system, so only its presence is checked.
    QVERIFY(f.lastToast().size() > QStringLiteral("Import non riuscito: ").size());

    // A backup offered and declined.
    f.importFile(serializeDocument(createEmptyDocument()));
    QTest::mouseClick(f.window->findChild<Button*>(QStringLiteral("confirmationCancel")), Qt::LeftButton);
    QCOMPARE(f.store.data(), before);
    QVERIFY(f.store.past().empty());
}

void TestSettingsPage::importRefusesAFileOver200MB() {
    SettingsFixture f;
    const WorkspaceDocument before = f.store.data();
    // A sparse file: one byte past the limit without writing 200 MB.
    f.chosenFile = f.files.filePath(QStringLiteral("huge.json"));
    QFile huge(f.chosenFile);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte over is the smallest size that has to be refused.
    QVERIFY(huge.resize(kMaxBackupBytes + 1));
    huge.close();
    f.importChosen();
    QCOMPARE(f.lastToast(), QStringLiteral("Import non riuscito: il file supera i 200 MB"));
    QVERIFY(!Confirmation::instance().pending());
    QCOMPARE(f.store.data(), before);
}

// Exports the sample, empties the workspace and imports the export again. Emptying in between
// matters, since otherwise the final comparison would hold even if the import did nothing.
void TestSettingsPage::exportThenImportGivesTheSameWorkspace() {
    // The sample needs a clock of its own, because the fixture and its clock are only built from
    // the finished document.
    ManualClock sampleClock(romeTime(2025, 3, 4, 10));
    SettingsFixture f(sampleWorkspace(QStringLiteral("Giulia"), sampleClock));
    f.click(QStringLiteral("exportBackup"));
    // The memory storage keeps an export under the prefix "export:" followed by its file name.
    const QString key = QStringLiteral("export:velaro-backup-2025-03-04-1000.json");
    QVERIFY(f.storage.items().contains(key));
    // The memory storage gives no path back, as a download would not.
    QCOMPARE(f.lastToast(), QStringLiteral("Backup esportato"));
    const QByteArray exported = f.storage.items().value(key);
    QCOMPARE(exported, serializeDocument(f.store.data(), JsonStyle::Indented));

    f.click(QStringLiteral("startOver"));
    QTRY_VERIFY(Confirmation::instance().pending());
    Confirmation::instance().answer(true);
    // Starting over still leaves one board, so the 3 boards named in the later question can only
    // come from the file.
    QCOMPARE(f.store.data().boards.size(), 1);

    f.importFile(exported);
    QVERIFY(Confirmation::instance().pending());
    QCOMPARE(Confirmation::instance().pending()->message,
             QStringLiteral("Sostituisce i dati attuali con 3 board, 23 card, 3 note e 6 todo. Puoi annullare con "
                            "CtrlZ."));
    Confirmation::instance().answer(true);
    // Compared as serialized text, so a field lost or reordered on the way through the file would
    // show.
    QCOMPARE(serializeDocument(f.store.data(), JsonStyle::Indented), exported);
    QVERIFY(f.store.data().settings.onboarded);
}

void TestSettingsPage::exportToTheDownloadsFolderSaysWhere() {
    HostedSettings f;
    // The temporary folder starts without saved data, so the team is put in place by hand.
    f.store.replaceWorkspace(team());
    QTest::mouseClick(f.page->findChild<Button*>(QStringLiteral("exportBackup")), Qt::LeftButton);
    QTRY_VERIFY(!f.store.toasts().isEmpty());
    const QString path = QDir(f.downloads()).filePath(QStringLiteral("velaro-backup-2025-03-04-1000.json"));
    QCOMPARE(f.store.toasts().last().text, QStringLiteral("Backup salvato in %1").arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.startsWith("{\n  \"version\": 1,"));
    QCOMPARE(written, serializeDocument(f.store.data(), JsonStyle::Indented));
    // The downloads folder is shown, as after any export.
    QCOMPARE(f.openedPaths(), QStringList{f.downloads()});
}

void TestSettingsPage::dataFolderOpensThroughTheOpener_data() {
    QTest::addColumn<QString>("failure"); // empty: the opener succeeds
    QTest::addColumn<QString>("toast");
    QTest::addRow("opened") << QString() << QString();
    // The opener's own reason ends up behind the page's wording.
    QTest::addRow("no opener") << QStringLiteral("nessun programma")
                               << QStringLiteral("Impossibile aprire la cartella dati: nessun programma");
}

void TestSettingsPage::dataFolderOpensThroughTheOpener() {
    QFETCH(QString, failure);
    QFETCH(QString, toast);
    HostedSettings f(failure);
    QTest::mouseClick(f.page->findChild<Button*>(QStringLiteral("revealData")), Qt::LeftButton);
    // Holds for both rows, because the opener notes the path even when it then fails.
    QTRY_COMPARE(f.openedPaths(), QStringList{f.dataDir()});
    QTRY_COMPARE(f.store.toasts().isEmpty() ? QString() : f.store.toasts().last().text, toast);
}

// The two buttons share one flow and differ in wording, in the danger flag and in the boards left
// afterwards: 3 for the sample, 1 for the fresh start.
void TestSettingsPage::sampleAndStartOverAreOneUndoStepEach_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("confirmLabel");
    QTest::addColumn<bool>("danger");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("boards");
    QTest::addRow("sample") << QStringLiteral("loadSample") << QStringLiteral("Caricare i dati di esempio?")
                            << QStringLiteral("Sostituiscono i dati attuali (puoi annullare con CtrlZ o esportare "
                                              "prima un backup).")
                            << QStringLiteral("Carica esempio") << false << QStringLiteral("Dati di esempio") << 3;
    QTest::addRow("start over") << QStringLiteral("startOver") << QStringLiteral("Ricominciare da zero?")
                                << QStringLiteral("Elimina board, card, note, todo e roadmap. Puoi annullare con "
                                                  "CtrlZ finché non chiudi l’app.")
                                << QStringLiteral("Svuota tutto") << true << QStringLiteral("Svuota tutto") << 1;
}

// Declines first and accepts second, so the single undo step counted later also proves that the
// declined question recorded nothing.
void TestSettingsPage::sampleAndStartOverAreOneUndoStepEach() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, confirmLabel);
    QFETCH(bool, danger);
    QFETCH(QString, label);
    QFETCH(int, boards);
    SettingsFixture f;
    const WorkspaceDocument before = f.store.data();
    const ConfirmRequest declined = f.clickAndConfirm(button, false);
    QCOMPARE(declined.title, title);
    QCOMPARE(declined.message, message);
    QCOMPARE(declined.confirmLabel, confirmLabel);
    QCOMPARE(declined.danger, danger);
    QCOMPARE(f.store.data(), before);

    f.clickAndConfirm(button);
    QCOMPARE(f.store.data().boards.size(), boards);
    // The user's name is carried over into either new workspace.
    QCOMPARE(findMe(f.store.data())->name, QStringLiteral("Giulia"));
    QCOMPARE(f.store.past().size(), std::size_t(1));
    QCOMPARE(f.store.past().back().label, label);
    // The page shows the new people.
    QVERIFY(!f.row(QStringLiteral("u2")));
    // Looked up through the mark and not as u1, so the test does not depend on the id the new
    // workspace gives its user.
    QVERIFY(f.row(findMe(f.store.data())->id));
    f.store.undo();
    QCOMPARE(f.store.data(), before);
}

void TestSettingsPage::locationShortcutsAndVersion() {
    SettingsFixture f;
    // With in-memory storage the label explains that nothing is written, where the hosted page
    // shows the path of the data file.
    QCOMPARE(f.page->dataLocation()->text(),
             QStringLiteral("Memoria temporanea (modalità anteprima): nulla viene scritto su disco"));
    QVERIFY(f.child(QStringLiteral("revealData")));
    f.click(QStringLiteral("showShortcuts"));
    QVERIFY(f.store.overlays().shortcutsOpen);
    QCOMPARE(f.child<QLabel>(QStringLiteral("version"))->text(), QStringLiteral("Velaro 0.1.0"));

    // Without a disk there is no folder to open.
    ShellFixture memory(team(), MemoryStorageBridge::Persistence::MemoryOnly);
    memory.store.navigate(Route::settings());
    QVERIFY(memory.window->findChild<SettingsPage*>());
    QVERIFY(!memory.window->findChild<QWidget*>(QStringLiteral("revealData")));
}

// A backup opened before the first-run greeting is finished has to be held back, then offered on
// the settings page once the workspace has been started.
void TestSettingsPage::aBackupOpenedFromTheDesktopIsOfferedOnceGreeted() {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("velaro-2025-03-01.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(serializeDocument(team()));
    file.close();
    ShellFixture f(createEmptyDocument(), MemoryStorageBridge::Persistence::StandsForDisk, FirstRun::Pending);
    f.window->openBackup(path);
    // The greeting comes first: nothing is offered over it.
    QCoreApplication::processEvents();
    QVERIFY(!Confirmation::instance().pending());
    startWorkspace(f.store, WorkspaceStart::Empty, QStringLiteral("Marta"));
    // Nothing in the test navigates there: the waiting backup brings the user to the page that
    // imports it.
    QCOMPARE(f.store.route().page, PageId::Settings);
    QTRY_VERIFY(Confirmation::instance().pending());
    QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Importare il backup?"));
    QTest::mouseClick(f.window->findChild<Button*>(QStringLiteral("confirmationConfirm")), Qt::LeftButton);
    // The workspace was started empty, so this card can only have come from the backup.
    QVERIFY(findCard(f.store.data(), QStringLiteral("c1")));
    QVERIFY(f.store.data().settings.onboarded);
}

// Supplies main() with a QApplication, which widgets need. The include after it is required
// because a Q_OBJECT class defined in a .cpp file needs its moc output compiled into the same
// file.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
