/*
 * Drives the board settings dialog and checks its edits by what they leave in the stored board and
 * cards, by the label of the undo step, and often by what undo brings back. SettingsFixture builds
 * the document, opens the dialog on a section and clicks controls whose object names often end in
 * the id of the item they edit. Some deletions stop at a request in the shared Confirmation, which
 * has to be answered before the store changes. An edit can build a section again, so controls are
 * looked up afresh among the visible widgets.
 */
#include "tests/ui/BoardTestSupport.h"
#include "ui/board/settings/BoardSettingsDialog.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Select.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The board of the board tests with a tag, a select property with two options and a template; cards a and b to do
// (a tagged, both holding the property), none in progress; a table view showing the property.
Board settingsBoard() {
    Board board = sampleBoard();
    // The ids in this board are fixed because the widget names in the tests, such as
    // “tagDelete:t1”, and the values stored in the cards refer to them.
    board.tags = {{QStringLiteral("t1"), QStringLiteral("UI"), QStringLiteral("sky"), {}}};
    PropertyDef client;
    client.id = QStringLiteral("p1");
    client.name = QStringLiteral("Cliente");
    client.type = QStringLiteral("select");
    client.options = {{QStringLiteral("o1"), QStringLiteral("Rossi"), QStringLiteral("mint"), {}},
                      {QStringLiteral("o2"), QStringLiteral("Bianchi"), QStringLiteral("rose"), {}}};
    board.properties = {client};
    CardTemplate bug;
    bug.id = QStringLiteral("ct1");
    bug.name = QStringLiteral("Bug");
    bug.icon = QStringLiteral("🐞");
    bug.checklist = {QStringLiteral("Riprodurre"), QStringLiteral("Correggere")};
    board.cardTemplates = {bug};
    board.views.append(newView(QStringLiteral("table"), QStringLiteral("Tabella"), [](BoardView& view) {
        view.id = QStringLiteral("v2");
        // Built-in fields are listed by name and properties as “p:” plus their id. The entry
        // “p:p1” is therefore what deleting the property has to take out of this view.
        view.visibleFields = {QStringLiteral("status"), QStringLiteral("p:p1")};
    }));
    return board;
}

RecordList<Card> settingsCards() {
    // A card stores the id of the chosen option, o1, and not its name “Rossi”.
    const auto withClient = [](Card& c) { c.props.insert(QStringLiteral("p1"), QStringLiteral("o1")); };
    return {card(QStringLiteral("a"), QStringLiteral("todo"), 1000,
                 [&](Card& c) {
                     withClient(c);
                     c.tags = {QStringLiteral("t1")};
                 }),
            card(QStringLiteral("b"), QStringLiteral("todo"), 2000, withClient)};
}

// A board page with its settings already open. The base class builds the window and the page
// first, so the page exists when the constructor body opens the dialog.
struct SettingsFixture : BoardFixture {
    explicit SettingsFixture(const QString& section = QStringLiteral("columns"))
        : BoardFixture(boardDocument(settingsBoard(), settingsCards())) {
        page->openSettings(section);
    }
    BoardSettingsDialog* dialog() const { return page->settings(); }
    // Looks the board up in the store on each call, so it shows the latest edit. A board kept from
    // an earlier call may be outdated.
    Ptr<Board> board() const { return findBoard(store.data(), QStringLiteral("b1")); }
    // Returns the first visible widget with this name, or null. The plain search by name could
    // return a hidden widget, for instance one left from a section that has since been built
    // again.
    template <class W = QWidget> W* shown(const QString& name) const {
        for (W* widget : window->findChildren<W*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    // Returns nothing because QVERIFY2 leaves the function with a bare return. A missing control
    // is reported by its name and the click is skipped, but only this helper ends, not the test
    // that called it.
    void click(const QString& name) const {
        QWidget* widget = shown(name);
        QVERIFY2(widget, qPrintable(name));
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Gives an empty string when nothing was recorded, because back() must not be called on an
    // empty history.
    QString lastLabel() const { return store.past().empty() ? QString() : store.past().back().label; }
};

} // namespace

class TestBoardSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, also after one that failed before answering. The confirmation is
    // shared, so a request left pending would show up in the next test. Refusing it clears it
    // without carrying out the action.
    void cleanup() {
        if (Confirmation::instance().pending()) {
            Confirmation::instance().answer(false);
        }
    }

    void openedFromTheHeaderOnItsSection_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("section");
        // The two ways in lead to different sections: the header button opens “columns”, the entry
        // in the board menu opens “general”.
        QTest::newRow("Configura") << false << QStringLiteral("columns");
        QTest::newRow("Impostazioni board") << true << QStringLiteral("general");
    }

    void openedFromTheHeaderOnItsSection() {
        QFETCH(bool, fromMenu);
        QFETCH(QString, section);
        // Uses the plain fixture, because SettingsFixture would open the dialog by itself and
        // bypass the buttons under test.
        BoardFixture f(boardDocument(settingsBoard(), settingsCards()));
        if (fromMenu) {
            QTest::mouseClick(f.window->findChild<QToolButton*>(QStringLiteral("boardMenuButton")), Qt::LeftButton);
            QTest::mouseClick(f.window->findChild<MenuItem*>(QStringLiteral("boardSettings")), Qt::LeftButton);
        } else {
            QTest::mouseClick(f.window->findChild<QToolButton*>(QStringLiteral("configureButton")), Qt::LeftButton);
        }
        QVERIFY(f.page->settings() && f.page->settings()->isOpen());
        // The page, the switch and the visible panel each have their own idea of the current
        // section, and all three have to agree.
        QCOMPARE(f.page->settingsSection(), section);
        QCOMPARE(f.page->settings()->sections()->value(), section);
        QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("settingsSection:") + section)->isVisible());
        // Another section from the switch.
        SegmentedSwitch* sections = f.page->settings()->sections();
        // The switch is a single widget that contains its segments, so the click is aimed at the
        // centre of the wanted one.
        QTest::mouseClick(sections, Qt::LeftButton, {}, sections->segmentRect(QStringLiteral("tags")).center());
        QCOMPARE(f.page->settings()->section(), QStringLiteral("tags"));
        QTRY_VERIFY(f.window->findChild<QWidget*>(QStringLiteral("tagName:t1")));
        f.page->settings()->close();
        QTRY_VERIFY(!f.page->settings()->isOpen());
        // An empty section name is how the page says that its settings are closed.
        QVERIFY(f.page->settingsSection().isEmpty());
    }

    void deletingAColumn() {
        SettingsFixture f;
        // An empty column goes at once.
        f.click(QStringLiteral("columnDelete:doing"));
        QVERIFY(!Confirmation::instance().pending());
        QVERIFY(!f.board()->column(QStringLiteral("doing")));
        QCOMPARE(f.lastLabel(), QStringLiteral("Elimina colonna"));
        // One with cards asks, then moves them to the first other column.
        f.click(QStringLiteral("columnDelete:todo"));
        QVERIFY(Confirmation::instance().pending());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Eliminare “TODO”?"));
        QCOMPARE(Confirmation::instance().pending()->message,
                 QStringLiteral("Le 2 card della colonna verranno spostate in “DONE”."));
        QCOMPARE(Confirmation::instance().pending()->confirmLabel, QStringLiteral("Elimina colonna"));
        Confirmation::instance().answer(true);
        QVERIFY(!f.board()->column(QStringLiteral("todo")));
        QCOMPARE(f.card(QStringLiteral("a"))->status, QStringLiteral("done"));
        QCOMPARE(f.card(QStringLiteral("b"))->status, QStringLiteral("done"));
        // The last column cannot be deleted.
        f.click(QStringLiteral("columnDelete:done"));
        Confirmation::instance().answer(true);
        // Waits for the button of the only column left, since the list may be built again after
        // the deletion.
        QTRY_VERIFY(f.shown<QToolButton>(QStringLiteral("columnDelete:shipped")));
        QVERIFY(!f.shown<QToolButton>(QStringLiteral("columnDelete:shipped"))->isEnabled());
        QCOMPARE(f.board()->statuses.size(), 1);
    }

    void wipLimit_data() {
        QTest::addColumn<QString>("typed");
        // An optional keeps “no limit” apart from a limit of 0, which a plain number could not do.
        QTest::addColumn<std::optional<double>>("stored");
        QTest::newRow("emptied is none") << QString() << std::optional<double>();
        QTest::newRow("zero is zero") << QStringLiteral("0") << std::optional<double>(0);
        QTest::newRow("a number") << QStringLiteral("4") << std::optional<double>(4);
    }

    void wipLimit() {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, stored);
        SettingsFixture f;
        auto* wip = f.shown<QLineEdit>(QStringLiteral("columnWip:doing"));
        QCOMPARE(wip->text(), QStringLiteral("3"));
        wip->setFocus();
        // The field holds “3”, so one backspace empties it. The first row types nothing more and
        // ends without a limit, while the last types “4” and ends with 4.
        QTest::keyClick(wip, Qt::Key_Backspace);
        QTest::keyClicks(wip, typed);
        // The limit is stored while typing, with no need to press Return or leave the field.
        QCOMPARE(f.board()->column(QStringLiteral("doing"))->wipLimit, stored);
        QCOMPARE(f.lastLabel(), QStringLiteral("Limite WIP"));
    }

    void renamingAColumnIsOneUndoStepPerBurst() {
        SettingsFixture f;
        auto* name = f.shown<QLineEdit>(QStringLiteral("columnName:todo"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QStringLiteral(" ora"));
        QCOMPARE(f.board()->column(QStringLiteral("todo"))->name, QStringLiteral("TODO ora"));
        // Four key presses are merged into a single undo step, so one undo restores the whole old
        // name.
        QCOMPARE(f.store.past().size(), size_t(1));
        QCOMPARE(f.lastLabel(), QStringLiteral("Rinomina colonna"));
        // The field keeps the focus while its column changes under it.
        QCOMPARE(f.shown<QLineEdit>(QStringLiteral("columnName:todo")), name);
        QVERIFY(name->hasFocus());
        // Undo brings the old name back into the field once it is left.
        f.shown(QStringLiteral("columnName:done"))->setFocus();
        f.store.undo();
        QCOMPARE(name->text(), QStringLiteral("TODO"));
    }

    // Each row names the section to open, the control to click and the label expected on the undo
    // step. All of these edits take effect at once, without a confirmation.
    void listEditsCarryTheirLabels_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::newRow("column moves down") << "columns"
                                           << "columnDown:todo"
                                           << "Riordina colonne";
        QTest::newRow("new column") << "columns"
                                    << "addColumn"
                                    << "Nuova colonna";
        QTest::newRow("new tag") << "tags"
                                 << "addTag"
                                 << "Nuova etichetta";
        QTest::newRow("new property") << "properties"
                                      << "addProperty"
                                      << "Nuova proprietà";
        QTest::newRow("new option") << "properties"
                                    << "addOption:p1"
                                    << "Nuova opzione";
        // The cards hold o1, so the removed o2 is an option that no card uses.
        QTest::newRow("option removed") << "properties"
                                        << "optionDelete:o2"
                                        << "Elimina opzione";
        QTest::newRow("template removed") << "templates"
                                          << "templateDelete:ct1"
                                          << "Elimina template";
        QTest::newRow("scrum") << "general"
                               << "settingsScrum"
                               << "Scrum";
    }

    void listEditsCarryTheirLabels() {
        QFETCH(QString, section);
        QFETCH(QString, button);
        QFETCH(QString, label);
        SettingsFixture f(section);
        // A copy by value, so that the later comparisons are made against the board as it was
        // before the click.
        const Board before = *f.board();
        f.click(button);
        // The section built again keeps the focus inside the dialog.
        QVERIFY(f.dialog()->isAncestorOf(QApplication::focusWidget()));
        // One click must record exactly one step, otherwise the single undo below could not
        // restore the board.
        QCOMPARE(f.store.past().size(), size_t(1));
        QCOMPARE(f.lastLabel(), label);
        // Guards against a step that carries the right label but changes nothing.
        QVERIFY(!(*f.board() == before));
        f.store.undo();
        QVERIFY(*f.board() == before);
    }

    void aNewColumnIsInProgressWithARandomColour() {
        SettingsFixture f;
        f.click(QStringLiteral("addColumn"));
        // The reference points into the board held by the store, so it is good only until the next
        // edit of the board.
        const Column& added = f.board()->statuses.last();
        QCOMPARE(added.name, QStringLiteral("Nuova colonna"));
        QCOMPARE(added.category, QStringLiteral("doing"));
        QVERIFY(!added.wipLimit);
        // The rest of the id is generated, so only its first letter is checked. The colour is
        // random, so it only has to be set.
        QVERIFY(added.id.startsWith(u's'));
        QVERIFY(!added.color.isEmpty());
        // The new column's row appears under its generated id, possibly after the section has been
        // built again.
        QTRY_VERIFY(f.shown(QStringLiteral("columnName:") + added.id));
    }

    void deletingATagLeavesTheCardsTheirIds() {
        SettingsFixture f(QStringLiteral("tags"));
        f.click(QStringLiteral("tagDelete:t1"));
        QVERIFY(f.board()->tags.isEmpty());
        // Only the board's tag list changes. Card a keeps t1 although no tag has that id any more.
        QCOMPARE(f.card(QStringLiteral("a"))->tags, QStringList{QStringLiteral("t1")});
        QCOMPARE(f.lastLabel(), QStringLiteral("Elimina etichetta"));
        QTRY_VERIFY(f.window->findChild<QWidget*>(QStringLiteral("settingsSection:tags")));
    }

    void changingAPropertyKindKeepsTheValues() {
        SettingsFixture f(QStringLiteral("properties"));
        auto* kind = f.shown<Select>(QStringLiteral("propertyType:p1"));
        QVERIFY(kind);
        const int text = kind->findData(QStringLiteral("text"));
        kind->setCurrentIndex(text);
        // In Qt, setting a combo box's index from code does not send activated, which stands for a
        // choice by the user. It is sent by hand so that the dialog handles the change as such a
        // choice.
        Q_EMIT kind->activated(text);
        QCOMPARE(f.board()->property(QStringLiteral("p1"))->type, QStringLiteral("text"));
        // The value is not converted: what was the id of an option is now read as the plain text
        // “o1”.
        QCOMPARE(f.card(QStringLiteral("a"))->props.value(QStringLiteral("p1")).toString(), QStringLiteral("o1"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Tipo proprietà"));
        // A text property has no options row.
        QTRY_VERIFY(!f.shown(QStringLiteral("addOption:p1")));
    }

    void deletingAPropertyAsksAndCleansUpInOneStep() {
        SettingsFixture f(QStringLiteral("properties"));
        f.click(QStringLiteral("propertyDelete:p1"));
        QVERIFY(Confirmation::instance().pending());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Eliminare “Cliente”?"));
        QCOMPARE(Confirmation::instance().pending()->message,
                 QStringLiteral("Il valore verrà rimosso da tutte le card della board."));
        // Up to here nothing has changed. The answer removes the property from the board, its
        // column from view v2 and its value from the cards.
        Confirmation::instance().answer(true);
        QVERIFY(f.board()->properties.isEmpty());
        // The table view had “status” and “p:p1”. Only the entry of the deleted property goes.
        QCOMPARE(f.board()->view(QStringLiteral("v2"))->visibleFields, QStringList{QStringLiteral("status")});
        QVERIFY(!f.card(QStringLiteral("a"))->props.contains(QStringLiteral("p1")));
        // All these changes form one step, so the undo below brings back the property, the view's
        // second field and the cards' values together.
        QCOMPARE(f.store.past().size(), size_t(1));
        QCOMPARE(f.lastLabel(), QStringLiteral("Elimina proprietà"));
        f.store.undo();
        QCOMPARE(f.board()->view(QStringLiteral("v2"))->visibleFields.size(), 2);
        QCOMPARE(f.card(QStringLiteral("b"))->props.value(QStringLiteral("p1")).toString(), QStringLiteral("o1"));
        QTRY_VERIFY(f.shown(QStringLiteral("propertyName:p1")));
    }

    void refusingTheConfirmationChangesNothing() {
        SettingsFixture f(QStringLiteral("properties"));
        // Copies the whole document, so that a change in any card, view or board would be noticed
        // and not just one in the property.
        const WorkspaceDocument before = f.store.data();
        f.click(QStringLiteral("propertyDelete:p1"));
        // Refusing drops the request, and with it the deletion that was waiting for the answer.
        Confirmation::instance().answer(false);
        QVERIFY(f.store.data() == before);
    }
};

// This defines a main function of its own, so these tests have to be built as a program separate
// from the board page tests.
QTEST_MAIN(TestBoardSettings)
#include "tst_boardsettings.moc"
