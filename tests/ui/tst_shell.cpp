/*
 * Drives the main window and sidebar against a store on in-memory storage, with a clock and
 * scheduler moved by hand, and checks what the user would see. The usual path is to build a
 * WorkspaceDocument, hand it to a ShellFixture, act by a click, a key or a store call, let events
 * run, and compare the widgets with the store. Widgets are found by object name, such as
 * "board:b1", so those names are part of what is tested. The QTRY checks stand where a change may
 * arrive only through the event loop. The theme is read through the free function theme() and not
 * through a window, so tests that depend on one mode put it in their document first.
 */
#include "app/bridge/HostStorageBridge.h"
#include "core/domain/BoardTemplates.h"
#include "core/operations/FavoriteOperations.h"
#include "core/operations/WorkstreamOperations.h"
#include "core/overview/BoardOverview.h"
#include "core/sample/SampleWorkspace.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/todos/SmartLists.h"
#include "host/StorageHost.h"
#include "tests/ui/ShellFixture.h"
#include "ui/board/BoardPage.h"
#include "ui/board/kanban/KanbanView.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/ThemeStyle.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

// Qt Test runs the private slots as tests, in the order declared here, on one object. A slot
// ending in _data is no test itself: it supplies the rows, and the slot of the same name runs once
// per row. The class has no fields, so a test leaves nothing behind here for the next.
class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadErrorShowsOnlyTheErrorScreen();
    void boardsOfMissingWorkstreamAreListedWithoutWorkstream();
    void favouritesListBoardsThenRoadmaps();
    void todoCountsDueAndTodaysOpenTodos();
    void todoBadgeAgreesWithTheTodayList_data();
    void todoBadgeAgreesWithTheTodayList();
    void chevronFoldsWithoutNavigatingOrUndoStep();
    void themeButtonCycles_data();
    void themeButtonCycles();
    void undoKeyOutsideFieldsOnly();
    void themeAndDensityApplyAtOnce();
    void sidebarRebuildsOnlyForTheRecordsItShows_data();
    void sidebarRebuildsOnlyForTheRecordsItShows();
    void windowCarriesTheApplicationIcon();
    void toastsOutliveSaveStatusChanges();
    void windowDestroyedBySystemSavesAndQuits();
    void memoryOnlyStorageSaysNothingIsSaved();
    void exportCsvWritesToDownloadsAndSaysWhere_data();
    void exportCsvWritesToDownloadsAndSaysWhere();
    void translationsAreBuiltIn();
    void workstreamMenuIsThemed();
    void scrollBarsAreThinAndThemed();
    void themeButtonFaceIsVisible_data();
    void themeButtonFaceIsVisible();
    void displayFaceIsChosenNotAFallback();
    void iconsFollowAThemeSwitch();
    void keyboardFocusIsAlwaysShown();
};

namespace {

// How many pixels of the image stand out from `background` (a clear difference in at least one channel).
int pixelsApartFrom(const QImage& image, const QColor& background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The largest channel difference counts, not the sum. Against (30, 30, 30) the pixel
            // (95, 40, 30) is 65 apart and counts, while (80, 80, 80) is 50 apart and does not,
            // though all three of its channels moved.
            const int distance =
                std::max({std::abs(pixel.red() - background.red()), std::abs(pixel.green() - background.green()),
                          std::abs(pixel.blue() - background.blue())});
            count += distance > 60 ? 1 : 0;
        }
    }
    return count;
}

// Equal within 2 steps per channel, which absorbs rounding in painting: 0x1a matches 0x1c but not
// 0x1d. Alpha is not compared.
bool sameColour(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

// Store and window are built by hand here, because the stored bytes must be in place before init()
// reads them and the window must exist before init() for the splash to be seen.
void TestShell::loadErrorShowsOnlyTheErrorScreen() {
    ManualClock clock(romeTime(2025, 3, 4));
    ManualScheduler scheduler(clock);
    MemoryStorageBridge storage;
    // The JSON breaks off inside the "cards" array, so no parser can accept it.
    storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), QByteArray("{\"cards\": ["));
    AppStore store(storage, clock, scheduler);
    MainWindow window(store);
    window.show();
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("splash"))->isVisible());
    store.init();
    QVERIFY(store.loadError());
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("loadErrorScreen"))->isVisible());
    // The label must carry the store's own error text, so a general message in its place would
    // fail.
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("loadErrorText"))->text(), *store.loadError());
    // findChild() also finds hidden widgets, so these two lines ask that the sidebar and the toast
    // layer do not exist at all, not just that they are out of sight.
    QVERIFY(!window.findChild<Sidebar*>());
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("toastLayer")));
}

void TestShell::boardsOfMissingWorkstreamAreListedWithoutWorkstream() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.workstreams = {workstream(QStringLiteral("w1"), 0)};
    // "orphan" names a workstream the document does not hold and "loose" names none. Both count as
    // being without a workstream, which gives the 2 below.
    doc.boards = {board(QStringLiteral("kept"), QStringLiteral("w1")),
                  board(QStringLiteral("orphan"), QStringLiteral("gone")),
                  board(QStringLiteral("loose"), std::nullopt)};
    ShellFixture f(doc);
    QCOMPARE(boardsWithoutWorkstream(f.store.data()).size(), 2);
    QVERIFY(f.item(QStringLiteral("sectionLooseBoards")));
    // The order matters too: the board inside the workstream comes first, then the loose ones as
    // they stand in the document.
    QCOMPARE(
        f.rows(QStringLiteral("board:")),
        QStringList({QStringLiteral("board:kept"), QStringLiteral("board:orphan"), QStringLiteral("board:loose")}));

    // Deleting the workstream moves its board there too.
    deleteWorkstream(f.store, QStringLiteral("w1"));
    // The board "kept" is still in the document after its workstream has gone, which raises the
    // count from 2 to 3.
    QCOMPARE(boardsWithoutWorkstream(f.store.data()).size(), 3);
    // The old row may be gone or merely hidden while it waits to be deleted, and either will do.
    // isVisibleTo() asks about visibility within the sidebar, so the state of the window around it
    // plays no part.
    QVERIFY(!f.item(QStringLiteral("workstream:w1")) ||
            !f.item(QStringLiteral("workstream:w1"))->isVisibleTo(f.sidebar()));
}

void TestShell::favouritesListBoardsThenRoadmaps() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {board(QStringLiteral("b1"), std::nullopt)};
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    roadmap.title = QStringLiteral("Piano");
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)};
    ShellFixture f(doc);
    // With no favourites the section has no heading either.
    QVERIFY(!f.item(QStringLiteral("sectionFavorites")));

    // The roadmap is marked first, the reverse of the expected order, so a list sorted by the time
    // of marking would fail.
    toggleFavorite(f.store, FavoriteKind::Roadmap, QStringLiteral("r1"));
    toggleFavorite(f.store, FavoriteKind::Board, QStringLiteral("b1"));
    QTRY_VERIFY(f.item(QStringLiteral("sectionFavorites")));
    QTRY_COMPARE(f.rows(QStringLiteral("favorite:")),
                 QStringList({QStringLiteral("favorite:b1"), QStringLiteral("favorite:r1")}));
}

void TestShell::todoCountsDueAndTodaysOpenTodos() {
    WorkspaceDocument doc = createEmptyDocument();
    // Today is 4 March, so three count: "overdue", "myDay" and "dueToday". The ticked one, the two
    // due later and the one put in My Day on 3 March do not.
    doc.todos = {todo(QStringLiteral("overdue"), false, QStringLiteral("2025-03-01"), std::nullopt),
                 todo(QStringLiteral("myDay"), false, std::nullopt, QStringLiteral("2025-03-04")),
                 todo(QStringLiteral("dueToday"), false, QStringLiteral("2025-03-04"), std::nullopt),
                 todo(QStringLiteral("doneOverdue"), true, QStringLiteral("2025-03-01"), std::nullopt),
                 todo(QStringLiteral("future"), false, QStringLiteral("2025-03-05"), std::nullopt),
                 todo(QStringLiteral("oldMyDay"), false, std::nullopt, QStringLiteral("2025-03-03")),
                 todo(QStringLiteral("later"), false, QStringLiteral("2025-03-06"), std::nullopt)};
    ShellFixture f(doc);
    QCOMPARE(f.item(QStringLiteral("navTodo"))->count(), 3);

    // Two midnights later with no edit: "myDay" is yesterday's, "dueToday" and "future" are overdue, "later" due.
    f.clock.setNow(romeTime(2025, 3, 6, 0, 1));
    auto* watch = f.sidebar()->findChild<DayWatch*>();
    QVERIFY(watch);
    // The day check is called directly, so the test waits for no real timer. The clock must be
    // moved first, since the check can only notice a day that has already changed.
    watch->check();
    // "overdue" still counts and is joined by "dueToday", "future" and "later", which makes 4.
    // "myDay" drops out, as its date has passed.
    QCOMPARE(f.item(QStringLiteral("navTodo"))->count(), 4);
}

void TestShell::todoBadgeAgreesWithTheTodayList_data() {
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("count");
    QTest::newRow("due today") << "2025-03-04" << 1;
    QTest::newRow("due tomorrow") << "2025-03-05" << 0;
    // Dates a hand-edited or older file may hold: the lists read them as today, and so must the badge.
    QTest::newRow("unpadded date") << "2025-3-4" << 1;
    QTest::newRow("not a date") << "presto" << 1;
}

void TestShell::todoBadgeAgreesWithTheTodayList() {
    QFETCH(QString, due);
    QFETCH(int, count);
    WorkspaceDocument doc = createEmptyDocument();
    doc.todos = {todo(QStringLiteral("t"), false, due, std::nullopt)};
    ShellFixture f(doc);
    // The list of smart lists gets its count without the window, while the badge is read from the
    // sidebar row.
    const QList<TodoNavItem> lists = todoNavigation(f.store.data(), f.clock);
    const auto today =
        std::find_if(lists.cbegin(), lists.cend(), [](const TodoNavItem& item) { return item.id == u"today"; });
    QCOMPARE(today->count, count);
    // Both numbers are held against the expected one and not just against each other, so two equal
    // but wrong counts fail as well.
    QCOMPARE(f.item(QStringLiteral("navTodo"))->count(), count);
}

void TestShell::chevronFoldsWithoutNavigatingOrUndoStep() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.workstreams = {workstream(QStringLiteral("w1"), 0)};
    doc.boards = {board(QStringLiteral("b1"), QStringLiteral("w1"))};
    ShellFixture f(doc);
    QCOMPARE(f.rows(QStringLiteral("board:")), QStringList{QStringLiteral("board:b1")});
    const Route before = f.store.route();
    // Folding is stored in the document, as `collapsed` on the workstream, so it could easily
    // leave an undo step. The number of steps is noted here to show that it does not.
    const auto undoSteps = f.store.past().size();

    // The point lies near the left end of the row, where the chevron is. The click further down at
    // x = 120 hits the same row outside it, so only the position separates folding from opening.
    QTest::mouseClick(f.item(QStringLiteral("workstream:w1")), Qt::LeftButton, {}, QPoint(16, 15));
    QTRY_VERIFY(f.rows(QStringLiteral("board:")).isEmpty());
    // `collapsed` is optional, and a workstream without a value counts as unfolded.
    QVERIFY(findWorkstream(f.store.data(), QStringLiteral("w1"))->collapsed.value_or(false));
    // Checked before the second click, which changes the route on purpose.
    QCOMPARE(f.store.route(), before);
    QCOMPARE(f.store.past().size(), undoSteps);

    // A click on the rest of the node opens the workstream.
    QTest::mouseClick(f.item(QStringLiteral("workstream:w1")), Qt::LeftButton, {}, QPoint(120, 15));
    QCOMPARE(f.store.route(), Route::workstream(QStringLiteral("w1")));
}

void TestShell::themeButtonCycles_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The three rows close the circle: light, dark, system and light again. Each starts from its
    // own document, so no row relies on the one before.
    QTest::newRow("light → dark") << QStringLiteral("light") << QStringLiteral("dark");
    QTest::newRow("dark → system") << QStringLiteral("dark") << QStringLiteral("system");
    QTest::newRow("system → light") << QStringLiteral("system") << QStringLiteral("light");
}

void TestShell::themeButtonCycles() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    WorkspaceDocument doc = createEmptyDocument();
    doc.settings.theme = from;
    ShellFixture f(doc);
    QTest::mouseClick(f.window->findChild<QToolButton*>(QStringLiteral("themeButton")), Qt::LeftButton);
    QCOMPARE(f.store.data().settings.theme, to);
    // The theme is changed in the document but is no step the user can undo.
    QVERIFY(f.store.past().empty());
    // The stored setting and the live theme are compared separately, because one could change
    // without the other.
    QCOMPARE(theme().mode(), Theme::modeFromSetting(to));
}

void TestShell::undoKeyOutsideFieldsOnly() {
    ShellFixture f;
    // This leaves a step in the undo history, so a Ctrl+Z that reached the store from the field
    // would remove the workstream and show up in the count.
    createWorkstream(f.store, {{QStringLiteral("name"), QStringLiteral("Vendite")}});
    QCOMPARE(f.store.data().workstreams.size(), 1);
    // The field is a child of the page area, which owns it and deletes it with the window.
    auto* field = new QLineEdit(f.window->findChild<QWidget*>(QStringLiteral("pageArea")));
    field->show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // The field's own undo took back the typing; the document is untouched.
    QCOMPARE(field->text(), QString());
    QCOMPARE(f.store.data().workstreams.size(), 1);

    // The focus has to leave the field first, or the next Ctrl+Z would go to the text again and
    // not to the document.
    field->clearFocus();
    f.window->setFocus();
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.store.data().workstreams.size(), 0);
    QVERIFY(!f.store.toasts().isEmpty());
    QVERIFY(f.store.toasts().last().text.startsWith(QStringLiteral("Annullato: ")));
    // The store's toast and the label on screen are checked separately: the first shows that the
    // undo was reported, the second that the user can read it.
    const auto* shown = f.window->findChild<QLabel*>(QStringLiteral("toastText"));
    QVERIFY(shown);
    QVERIFY(shown->text().startsWith(QStringLiteral("Annullato: ")));

    // Ctrl+Shift+Z is redo, and it brings the undone workstream back.
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.store.data().workstreams.size(), 1);
}

void TestShell::themeAndDensityApplyAtOnce() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.settings.theme = QStringLiteral("light");
    doc.boards = {board(QStringLiteral("b1"), std::nullopt)};
    ShellFixture f(doc);
    // Changes one setting through the store with history switched off, so the window has to react
    // to the store's change alone. No events are processed between a change and its checks, which
    // is what "at once" means here.
    const auto settingsChange = [&](const QString& label, const std::function<void(AppSettings&)>& change) {
        f.store.update(label, [&](DocumentDraft& draft) { change(draft.settings()); },
                       {.history = false, .coalesce = {}});
    };
    QCOMPARE(f.window->palette().color(QPalette::Window), theme().color(ThemeColor::BgApp));
    // One pixel near the left edge stands for the sidebar's background. It comes from a fresh
    // grab, so it shows what is really painted, where the palette would only show what is
    // intended.
    const QColor lightSidebar = f.sidebar()->grab().toImage().pixelColor(3, 200);

    settingsChange(QStringLiteral("Tema"), [](AppSettings& settings) { settings.theme = QStringLiteral("dark"); });
    QVERIFY(theme().isDark());
    // A fixed colour and not theme().color(): comparing the palette with the theme would also pass
    // if both had kept the light values.
    QCOMPARE(f.window->palette().color(QPalette::Window), QColor(0x11, 0x13, 0x14));
    const QColor darkSidebar = f.sidebar()->grab().toImage().pixelColor(3, 200);
    QCOMPARE(darkSidebar, QColor(0x1a, 0x1c, 0x1e));
    QVERIFY(darkSidebar != lightSidebar);

    const int comfortable = f.window->font().pixelSize();
    QCOMPARE(comfortable, 14);
    settingsChange(QStringLiteral("Densità"),
                   [](AppSettings& settings) { settings.density = QStringLiteral("compact"); });
    QVERIFY(theme().isCompact());
    QCOMPARE(f.window->font().pixelSize(), 13);
    // Text drawn after the change is smaller too.
    QCOMPARE(theme().bodyFont(14).pointSizeF(), 13.0);
    settingsChange(QStringLiteral("Densità"),
                   [](AppSettings& settings) { settings.density = QStringLiteral("comfortable"); });
    QVERIFY(!theme().isCompact());
    QCOMPARE(f.window->font().pixelSize(), 14);

    settingsChange(QStringLiteral("Tema"), [](AppSettings& settings) { settings.theme = QStringLiteral("light"); });
    QVERIFY(!theme().isDark());
    // Back in light mode the pixel must match the first grab exactly, so nothing of the dark theme
    // may stay behind.
    QCOMPARE(f.sidebar()->grab().toImage().pixelColor(3, 200), lightSidebar);
}

void TestShell::sidebarRebuildsOnlyForTheRecordsItShows_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rebuilt");
    QTest::addColumn<int>("boardCount"); // shown on the board's row afterwards
    QTest::addColumn<int>("todoCount");
    // `rebuilt` says whether the board's row widget is replaced. Where it is false but a count
    // differs from 2 and 1, as for the card moved to done, the row has to update its number in
    // place.
    QTest::newRow("a note") << "note" << false << 2 << 1;
    QTest::newRow("a card's title") << "cardTitle" << false << 2 << 1;
    QTest::newRow("a card to the done column") << "cardDone" << false << 1 << 1;
    QTest::newRow("a todo ticked") << "todoDone" << false << 2 << 0;
    QTest::newRow("the route") << "route" << false << 2 << 1;
    QTest::newRow("a toast") << "toast" << false << 2 << 1;
    QTest::newRow("a board renamed") << "boardTitle" << true << 2 << 1;
    QTest::newRow("a workstream added") << "workstream" << true << 2 << 1;
}

void TestShell::sidebarRebuildsOnlyForTheRecordsItShows() {
    QFETCH(QString, change);
    QFETCH(bool, rebuilt);
    QFETCH(int, boardCount);
    QFETCH(int, todoCount);
    WorkspaceDocument doc = createEmptyDocument();
    // The helper returns a shared record. Its content is copied into a plain Board so that columns
    // can be added, and makeRecord() wraps it again below.
    Board withColumns = *board(QStringLiteral("b1"), std::nullopt);
    Column open;
    open.id = QStringLiteral("open");
    Column done;
    done.id = QStringLiteral("done");
    // The category, not the id, marks the column as done. Cards in it are left out of the board's
    // count: two open cards give 2, and moving "c1" here gives 1.
    done.category = QStringLiteral("done");
    withColumns.statuses = {open, done};
    doc.boards = {makeRecord<Board>(withColumns)};
    for (const QString& id : {QStringLiteral("c1"), QStringLiteral("c2")}) {
        Card card;
        card.id = id;
        card.boardId = QStringLiteral("b1");
        card.status = QStringLiteral("open");
        doc.cards.append(makeRecord<Card>(card));
    }
    Note note;
    note.id = QStringLiteral("n1");
    doc.notes = {makeRecord<Note>(note)};
    doc.todos = {todo(QStringLiteral("t1"), false, QStringLiteral("2025-03-04"), std::nullopt)};
    ShellFixture f(doc);
    // A QPointer turns null when its widget is destroyed, which is how the test tells a rebuilt
    // row from one that was only updated.
    const QPointer<NavItem> before = f.item(QStringLiteral("board:b1"));
    QVERIFY(before);
    QCOMPARE(before->count(), 2);

    // Applies a change and asks that the store took it. Without that check, an edit that did
    // nothing would pass as "not rebuilt".
    const auto edit = [&](const std::function<void(DocumentDraft&)>& recipe) {
        QVERIFY(f.store.update(QStringLiteral("Modifica"), recipe));
    };
    if (change == QLatin1String("note")) {
        edit([](DocumentDraft& d) { d.edit<Note>(QStringLiteral("n1"))->title = QStringLiteral("Riunione"); });
    } else if (change == QLatin1String("cardTitle")) {
        edit([](DocumentDraft& d) { d.edit<Card>(QStringLiteral("c1"))->title = QStringLiteral("Nuovo"); });
    } else if (change == QLatin1String("cardDone")) {
        edit([](DocumentDraft& d) { d.edit<Card>(QStringLiteral("c1"))->status = QStringLiteral("done"); });
    } else if (change == QLatin1String("todoDone")) {
        edit([](DocumentDraft& d) { d.edit<Todo>(QStringLiteral("t1"))->done = true; });
    } else if (change == QLatin1String("route")) {
        f.store.navigate(Route::board(QStringLiteral("b1")));
    } else if (change == QLatin1String("toast")) {
        f.store.toast(QStringLiteral("Ciao"));
    } else if (change == QLatin1String("boardTitle")) {
        edit([](DocumentDraft& d) { d.edit<Board>(QStringLiteral("b1"))->title = QStringLiteral("Rinominata"); });
    } else {
        createWorkstream(f.store);
    }
    // A widget given up with deleteLater() lives until this event is delivered. Without this line
    // `before` could still point to a discarded row, and a rebuild would go unnoticed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(before.isNull(), rebuilt);
    // The row is looked up again, because `before` is null after a rebuild.
    NavItem* row = f.item(QStringLiteral("board:b1"));
    QVERIFY(row);
    QCOMPARE(row->count(), boardCount);
    QCOMPARE(f.item(QStringLiteral("navTodo"))->count(), todoCount);
    // Compared with the store's route rather than a column of the table, so the highlight is
    // checked for all the changes, including those that do not navigate.
    QCOMPARE(row->isActive(), f.store.route() == Route::board(QStringLiteral("b1")));
    if (change == QLatin1String("boardTitle")) {
        QCOMPARE(row->label(), QStringLiteral("Rinominata"));
    }
}

void TestShell::windowCarriesTheApplicationIcon() {
    ShellFixture f;
    const QIcon icon = f.window->windowIcon();
    QVERIFY(!icon.isNull());
    // The whole list is compared, so a size that is lost, added or out of order fails.
    QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(32, 32), QSize(128, 128), QSize(256, 256)}));
    const auto* logo = f.window->findChild<QLabel*>(QStringLiteral("appIcon"));
    QVERIFY(logo);
    QVERIFY(!logo->pixmap().isNull());
}

void TestShell::toastsOutliveSaveStatusChanges() {
    ShellFixture f;
    bool undone = false;
    f.store.toast(QStringLiteral("Card eliminata."), QStringLiteral("Annulla"), [&undone] { undone = true; });
    QCoreApplication::processEvents();
    // Held in a QPointer so that the test notices if the button is replaced by a new one that
    // looks the same. A button recreated under the mouse would lose the user's click.
    QPointer<QPushButton> action = f.window->findChild<QPushButton*>(QStringLiteral("toastAction"));
    QVERIFY(action);
    auto* layer = f.window->findChild<QWidget*>(QStringLiteral("toastLayer"));
    QVERIFY(layer->isVisible());

    // An edit and its save: the save status goes to "saving" and back to "saved" while the toast is up.
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    // The autosave waits for a pause after the last edit. Moving the scheduler by exactly that
    // pause triggers the save without real waiting.
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    QCOMPARE(f.storage.saveCount(), 1);
    QCoreApplication::processEvents();
    QVERIFY2(action, "the toast's button was replaced while the toast lived");
    QVERIFY(action->isVisible());
    QVERIFY(layer->height() >= action->height());
    // isVisible() is also true for a button that lies beyond the window's edge, so its centre is
    // mapped into the window and checked there.
    QVERIFY(f.window->rect().contains(action->mapTo(f.window.get(), action->rect().center())));

    // Still there just before its lifetime ends, and its button still acts.
    f.scheduler.advance(AppStore::kToastWithActionMs - AppStore::kAutosavePauseMs - 1);
    QCoreApplication::processEvents();
    QVERIFY(action && action->isVisible());
    QTest::mouseClick(action, Qt::LeftButton);
    // The click runs the toast's callback and also takes the toast away, after which the empty
    // layer must hide.
    QVERIFY(undone);
    QVERIFY(f.store.toasts().isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(!layer->isVisible());
}

void TestShell::windowDestroyedBySystemSavesAndQuits() {
    ShellFixture f;
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    // The scheduler is not moved in this test, so the edit stays unsaved until something forces
    // the save.
    QVERIFY(f.store.hasPendingSave());
    // What the X server sends when it destroys the window without a close request.
    struct {
        // The fields follow the layout of XCB's destroy event, whose response type is 17. Their
        // sizes add up to 12 bytes with no gaps, so order and types must stay as they are for the
        // filter to read the right window id.
        quint8 responseType = 17;
        quint8 pad = 0;
        quint16 sequence = 1;
        quint32 event = 0;
        quint32 window = 0;
    } notify;
    // The event is addressed to the window itself and also names it as the one destroyed, so both
    // fields hold the same id.
    notify.event = notify.window = quint32(f.window->winId());
    auto other = notify;
    other.window += 1;
    qintptr result = 0;
    // The other window's event has to come first: once the save has run, nothing is pending that
    // could show it was wrongly triggered.
    f.window->nativeEventFilter("xcb_generic_event_t", &other, &result);
    QVERIFY(f.store.hasPendingSave()); // another window's end is not ours
    f.window->nativeEventFilter("xcb_generic_event_t", &notify, &result);
    QVERIFY(!f.store.hasPendingSave());
    // The save ran inside the filter call, without waiting for the autosave pause, and it ran
    // once.
    QCOMPARE(f.storage.saveCount(), 1);
}

void TestShell::memoryOnlyStorageSaysNothingIsSaved() {
    ShellFixture f(createEmptyDocument(), MemoryStorageBridge::Persistence::MemoryOnly);
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    // The store reports Saved here too, since the storage took the data. The label therefore
    // cannot go by the status alone and must also look at whether the storage lasts.
    QCOMPARE(f.store.saveStatus(), SaveStatus::Saved);
    auto* status = f.window->findChild<QLabel*>(QStringLiteral("saveStatus"));
    QCOMPARE(status->text(), QStringLiteral("Solo in memoria"));
    QCOMPARE(status->toolTip(), QStringLiteral("Nulla viene scritto su disco"));

    // The counterpart: with the fixture's default storage the label gives the ordinary wording.
    ShellFixture kept;
    QCOMPARE(kept.window->findChild<QLabel*>(QStringLiteral("saveStatus"))->text(), QStringLiteral("Salvato"));
}

void TestShell::exportCsvWritesToDownloadsAndSaysWhere_data() {
    QTest::addColumn<bool>("downloadsWritable");
    QTest::newRow("written") << true;
    QTest::newRow("downloads folder is a file") << false;
}

void TestShell::exportCsvWritesToDownloadsAndSaysWhere() {
    QFETCH(bool, downloadsWritable);
    // The real storage commands on a temporary folder, as the application runs them.
    QTemporaryDir dir;
    const QString downloads = dir.filePath(QStringLiteral("downloads"));
    if (downloadsWritable) {
        QVERIFY(QDir().mkpath(downloads));
    } else {
        // A plain file takes the name the folder would need, so nothing can be written below it.
        // Unlike a folder without write permission, this also stops a user such as root. The file
        // is closed at the end of the block.
        QFile blocker(downloads);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // From here on each object uses ones declared before it: the registry holds the host's
    // commands, the bridge calls the registry, the store uses the bridge and the window uses the
    // store. They are destroyed in reverse, so this order must be kept.
    StorageHost host(HostPaths{dir.filePath(QStringLiteral("data")), downloads},
                     [](const QString&) { return Status(); });
    CommandRegistry registry;
    host.registerCommands(registry);
    HostStorageBridge storage(registry);
    ManualClock clock(romeTime(2025, 3, 4, 10));
    ManualScheduler scheduler(clock);
    AppStore store(storage, clock, scheduler);
    store.init();
    // The load goes through the storage commands and may finish later, so the test waits until the
    // store is ready before it puts in its own document.
    QTRY_VERIFY(store.ready());
    WorkspaceDocument doc = createEmptyDocument();
    Board board;
    board.id = QStringLiteral("b1");
    board.title = QStringLiteral("Portale Dealer");
    board.statuses = {Column{QStringLiteral("todo"),
                             QStringLiteral("Da fare"),
                             QStringLiteral("sky"),
                             QStringLiteral("todo"),
                             std::nullopt,
                             {}}};
    doc.boards = {makeRecord<Board>(board)};
    store.replaceWorkspace(doc);
    MainWindow window(store);
    window.show();
    store.navigate(Route::board(QStringLiteral("b1")));
    QCoreApplication::processEvents();

    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("boardMenuButton")), Qt::LeftButton);
    QTRY_VERIFY(window.findChild<MenuItem*>(QStringLiteral("exportCsv")));
    QTest::mouseClick(window.findChild<MenuItem*>(QStringLiteral("exportCsv")), Qt::LeftButton);
    // The name is the board's title in lower case with a hyphen for the space, then the clock's
    // date and time: "Portale Dealer" at 10:00 on 4 March gives portale-dealer-2025-03-04-1000.
    // The manual clock is what makes it predictable.
    const QString path = QDir(downloads).filePath(QStringLiteral("portale-dealer-2025-03-04-1000.csv"));
    QTRY_VERIFY(!store.toasts().isEmpty());
    if (downloadsWritable) {
        QCOMPARE(store.toasts().last().text, QStringLiteral("CSV salvato in %1").arg(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading the file back shows that the toast told the truth, and the first column title
        // shows that the content is the table.
        QVERIFY(file.readAll().startsWith("Titolo,"));
    } else {
        QVERIFY2(store.toasts().last().text.startsWith(QStringLiteral("Esportazione non riuscita: ")),
                 qPrintable(store.toasts().last().text));
        // Longer than the bare prefix means that a reason follows it.
        QVERIFY(store.toasts().last().text.size() > QStringLiteral("Esportazione non riuscita: ").size());
    }
    // Shown, not only recorded.
    QTRY_VERIFY(window.findChild<QLabel*>(QStringLiteral("toastText")) &&
                window.findChild<QLabel*>(QStringLiteral("toastText"))->isVisible());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("toastText"))->text(), store.toasts().last().text);
    // Writes what is still pending while the host and the temporary folder exist, both of which go
    // away at the end of the test.
    store.flushSave();
}

void TestShell::translationsAreBuiltIn() {
    // Every translation of the interface is compiled in, where the application looks for the system's language.
    QTranslator english;
    // QTranslator builds the file name from these parts, as in velaro_en, and looks in the
    // resources under :/i18n, so no file on disk is needed.
    QVERIFY(english.load(QLocale(QLocale::English), QStringLiteral("velaro"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")));
    // The language is read from the loaded file itself, so a translation of another language under
    // this name would fail.
    QCOMPARE(english.language(), QStringLiteral("en"));
}

void TestShell::workstreamMenuIsThemed() {
    WorkspaceDocument doc = createEmptyDocument();
    // Two workstreams, so that the first has a place to move down to.
    doc.workstreams = {workstream(QStringLiteral("w1"), 0), workstream(QStringLiteral("w2"), 1)};
    ShellFixture f(doc);
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    NavItem* node = f.item(QStringLiteral("workstream:w1"));
    // The button with the row's menu appears only while the mouse is over the row, so the pointer
    // has to go there before the click.
    QTest::mouseMove(node, node->rect().center());
    auto* more = node->findChild<QToolButton*>(QStringLiteral("workstreamMore:w1"));
    QTRY_VERIFY(more->isVisible());
    QTest::mouseClick(more, Qt::LeftButton);
    auto* menu = f.window->findChild<Popover*>(QStringLiteral("workstreamMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // The menu has to be the application's own Popover. A QMenu anywhere in the window would mean
    // that the standard menu was used.
    QVERIFY(f.window->findChildren<QMenu*>().isEmpty());
    // Below the button, inside the window.
    QVERIFY(menu->geometry().top() >= more->mapTo(f.window.get(), QPoint(0, more->height())).y());
    QVERIFY(f.window->rect().contains(menu->geometry()));
    QStringList labels;
    for (const MenuItem* item : menu->findChildren<MenuItem*>()) {
        labels.append(item->text());
        QVERIFY2(item->lineIcon() && item->emoji().isEmpty(), qPrintable(item->text()));
        // Checks both directions: the delete entry is marked as dangerous and no other entry is.
        QCOMPARE(item->isDanger(), item->text() == QStringLiteral("Elimina workstream"));
    }
    QCOMPARE(labels, QStringList({QStringLiteral("Nuova board"), QStringLiteral("Sposta su"),
                                  QStringLiteral("Sposta giù"), QStringLiteral("Elimina workstream")}));
    QTest::mouseClick(menu->findChild<MenuItem*>(QStringLiteral("workstreamMoveDown")), Qt::LeftButton);
    QTRY_VERIFY(!menu->isVisible());
    // Moving "w1" down swaps the two rows, which also shows that the entry acted on the row whose
    // menu was opened.
    QTRY_COMPARE(f.rows(QStringLiteral("workstream:")),
                 QStringList({QStringLiteral("workstream:w2"), QStringLiteral("workstream:w1")}));
}

void TestShell::scrollBarsAreThinAndThemed() {
    ManualClock clock(romeTime(2025, 3, 4, 10));
    WorkspaceDocument doc = sampleWorkspace(QStringLiteral("Giulia"), clock);
    doc.settings.theme = QStringLiteral("dark");
    // Enough boards for the sidebar to scroll.
    for (int i = 0; i < 30; ++i) {
        doc.boards.append(board(QStringLiteral("extra%1").arg(i), std::nullopt));
    }
    // Searched only after the boards were appended, because appending may move the list's items
    // and leave an iterator pointing nowhere. The document must stay unchanged until the
    // navigation below, which still uses it.
    const auto dealer = std::find_if(doc.boards.cbegin(), doc.boards.cend(),
                                     [](const Ptr<Board>& b) { return b->title == QStringLiteral("Dealer Portal"); });
    QVERIFY(dealer != doc.boards.cend());
    ShellFixture f(doc);
    // At the smallest size the long sidebar overflows downwards and the board's columns overflow
    // sideways, so both kinds of scroll bar appear.
    f.window->resize(MainWindow::kMinimumSize);
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.store.navigate(Route::board((*dealer)->id));
    auto* sidebarScroll = f.window->findChild<QScrollArea*>(QStringLiteral("sidebarScroll"));
    // The board's kanban, not the sprint tab's.
    QScrollArea* kanbanScroll =
        f.window->findChild<BoardPage*>()->kanban()->findChild<QScrollArea*>(QStringLiteral("kanbanScroll"));
    // Once the page has been laid out.
    QTRY_VERIFY(kanbanScroll->horizontalScrollBar()->isVisible());
    // One picture of the whole window serves both bars, so the points below are mapped from the
    // bar to the window before their pixels are read.
    const QImage frame = f.window->grab().toImage();
    for (QScrollBar* bar : {sidebarScroll->verticalScrollBar(), kanbanScroll->horizontalScrollBar()}) {
        QVERIFY2(bar->isVisible(), qPrintable(bar->parent()->objectName()));
        QVERIFY(qobject_cast<ThemeStyle*>(bar->style()));
        const bool vertical = bar->orientation() == Qt::Vertical;
        // The thin side is the width of a vertical bar and the height of a horizontal one.
        QCOMPARE(vertical ? bar->width() : bar->height(), ThemeStyle::kScrollBarExtent);
        QStyleOptionSlider option;
        // QScrollBar's own method for filling this option is protected, so the fields are copied
        // by hand. Without range, position and page step the style could not place the handle.
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.pageStep = bar->pageStep();
        // No arrow buttons.
        QVERIFY(
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
        QVERIFY(
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
        // The groove beyond the handle shows the dark surface under it, not a light track.
        const QRect slider =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect page =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
        // This is the groove after the handle. It has to have some length, which holds as long as
        // the bar is not scrolled to its end, or there would be no point to sample.
        QVERIFY(!page.isEmpty());
        QVERIFY(!slider.intersects(page));
        const QPoint inGroove = bar->mapTo(f.window.get(), page.center());
        // One bar's thickness to the left of a vertical bar, or above a horizontal one, lands on
        // the content next to it. With a thickness of 10, a point in the middle at 5 would move to
        // -5, just outside the bar.
        const QPoint beside =
            inGroove - (vertical ? QPoint(ThemeStyle::kScrollBarExtent, 0) : QPoint(0, ThemeStyle::kScrollBarExtent));
        const QColor groove = frame.pixelColor(inGroove);
        // The groove must match its neighbour and also be dark, below 60 of 255. The match alone
        // would pass if both were light.
        QVERIFY2(sameColour(groove, frame.pixelColor(beside)) && groove.lightness() < 60,
                 qPrintable(groove.name() + QStringLiteral(" beside ") + frame.pixelColor(beside).name()));
        // The handle must differ from the groove, or the bar would blend in completely.
        QVERIFY(frame.pixelColor(bar->mapTo(f.window.get(), slider.center())) != groove);
    }
}

void TestShell::themeButtonFaceIsVisible_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("dark: a moon") << "dark";
    QTest::newRow("light: a sun") << "light";
    QTest::newRow("system: a bold A") << "system";
}

void TestShell::themeButtonFaceIsVisible() {
    QFETCH(QString, mode);
    WorkspaceDocument doc = createEmptyDocument();
    doc.settings.theme = mode;
    ShellFixture f(doc);
    auto* button = f.window->findChild<QToolButton*>(QStringLiteral("themeButton"));
    // Only the system mode has no icon and shows the letter instead. The two checks together rule
    // out a button with both or with neither.
    QCOMPARE(button->icon().isNull(), mode == QLatin1String("system"));
    QCOMPARE(button->text(), mode == QLatin1String("system") ? QStringLiteral("A") : QString());
    // Enough of the face stands out from the foot bar to be seen at a glance.
    const QImage face = button->grab().toImage();
    // An icon that is set can still be painted in nearly the colour behind it. The painted button
    // is therefore measured: at least 25 pixels must differ from the bar's colour by more than 60
    // in some channel. On failure the message gives the number found.
    QVERIFY2(pixelsApartFrom(face, theme().color(ThemeColor::BgSidebar)) >= 25,
             qPrintable(QString::number(pixelsApartFrom(face, theme().color(ThemeColor::BgSidebar)))));
}

void TestShell::keyboardFocusIsAlwaysShown() {
    ShellFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* ring = f.window->findChild<FocusRing*>();
    QVERIFY(ring);
    // Never a ring around nothing.
    QVERIFY(!ring->isVisible() || qobject_cast<QToolButton*>(ring->widget()));
    auto* settings = f.window->findChild<QToolButton*>(QStringLiteral("settingsButton"));
    auto* themeButton = f.window->findChild<QToolButton*>(QStringLiteral("themeButton"));
    settings->setFocus(Qt::TabFocusReason);
    // A real Tab key and not a second setFocus(), so this also checks that the theme button
    // follows the settings button in the tab order.
    QTest::keyClick(settings, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), themeButton);
    QCOMPARE(ring->widget(), themeButton);
    QTRY_VERIFY(ring->isVisible());
    // Ring and button are both turned into window coordinates, because they may have different
    // parents. The ring has to enclose the whole button.
    const QRect around(ring->mapTo(f.window.get(), QPoint(0, 0)), ring->size());
    QVERIFY(around.contains(QRect(themeButton->mapTo(f.window.get(), QPoint(0, 0)), themeButton->size())));
    // Elsewhere the tool buttons' ring goes; a navigation row draws its own, for the keyboard only.
    NavItem* todo = f.item(QStringLiteral("navTodo"));
    // The focus reason makes this count as keyboard focus. The same call with a mouse reason need
    // not show a ring.
    todo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!ring->isVisible());
    QVERIFY(todo->showsFocusRing());
    NavItem* notes = f.item(QStringLiteral("navNotes"));
    // A click moves the focus to the row as well, but without a ring, and the row that had one
    // must drop it.
    QTest::mouseClick(notes, Qt::LeftButton);
    QVERIFY(notes->hasFocus());
    QVERIFY(!notes->showsFocusRing());
    QVERIFY(!todo->showsFocusRing());
}

void TestShell::iconsFollowAThemeSwitch() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.settings.theme = QStringLiteral("light");
    Board withColumn;
    withColumn.id = QStringLiteral("b1");
    withColumn.title = QStringLiteral("Portale");
    // The board needs a column, since "columnNewCard" is looked up below as a button of a column.
    withColumn.statuses = {Column{QStringLiteral("todo"),
                                  QStringLiteral("Da fare"),
                                  QStringLiteral("sky"),
                                  QStringLiteral("todo"),
                                  std::nullopt,
                                  {}}};
    withColumn.views = {newView(QStringLiteral("kanban"), QStringLiteral("Kanban"))};
    doc.boards = {makeRecord<Board>(withColumn)};
    ShellFixture f(doc);
    f.store.navigate(Route::board(QStringLiteral("b1")));
    QCoreApplication::processEvents();
    // Has the icon, drawn now, a pixel of the theme's secondary ink?
    const auto drawnInInk2 = [](const QAbstractButton* button) {
        const QImage image = button->icon().pixmap(button->iconSize()).toImage();
        const QColor ink = theme().color(ThemeColor::Ink2);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Strokes are antialiased: a well covered pixel, unpremultiplied, is the ink within rounding.
                if (pixel.alpha() >= 128 && std::abs(pixel.red() - ink.red()) <= 6 &&
                    std::abs(pixel.green() - ink.green()) <= 6 && std::abs(pixel.blue() - ink.blue()) <= 6) {
                    return true;
                }
            }
        }
        return false;
    };
    const QStringList names{QStringLiteral("configureButton"), QStringLiteral("boardMenuButton"),
                            QStringLiteral("columnNewCard"), QStringLiteral("settingsButton")};
    const auto checkAll = [&] {
        // Buttons waiting to be deleted would still be found by name, so they are cleared away
        // first and the search meets the current ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& name : names) {
            const auto* button = f.window->findChild<QAbstractButton*>(name);
            QVERIFY2(button && drawnInInk2(button), qPrintable(name));
        }
    };
    // The run in light mode comes first, to show that the four icons use this ink at all before
    // the switch is judged.
    checkAll();
    // The board page stays open during the change, so icons that already exist are tested and not
    // ones made under the dark theme.
    f.store.update(QStringLiteral("Tema"), [](DocumentDraft& d) { d.settings().theme = QStringLiteral("dark"); },
                   {.history = false, .coalesce = {}});
    QCoreApplication::processEvents();
    QVERIFY(theme().isDark());
    checkAll();
}

void TestShell::displayFaceIsChosenNotAFallback() {
    // QFontInfo tells which font the system really uses, while the QFont itself would just repeat
    // the family that was asked for.
    const QFontInfo shown(theme().displayFont(13));
    // Any family on the theme's list will do, since not all of them need be installed. On failure
    // the message names the font that was used instead.
    QVERIFY2(Theme::displayFamilies().contains(shown.family()), qPrintable(shown.family()));
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the moc code, which must be compiled here because the Q_OBJECT class is declared in a .cpp file
// and not in a header.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
