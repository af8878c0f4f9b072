#include "core/operations/FavoriteOperations.h"
#include "core/operations/WorkstreamOperations.h"
#include "core/sample/SampleWorkspace.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "tests/support/TestSupport.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Sidebar.h"
#include "ui/widgets/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace velaro;

namespace {

// A window over memory storage with manual time: loaded, with `doc` as its document.
struct ShellFixture {
    explicit ShellFixture(const WorkspaceDocument& doc = createEmptyDocument())
        : clock(test::romeTime(2025, 3, 4, 10)), scheduler(clock), store(storage, clock, scheduler) {
        store.init();
        store.replaceWorkspace(doc);
        window = std::make_unique<MainWindow>(store);
        window->show();
    }

    Sidebar* sidebar() const { return window->findChild<Sidebar*>(); }
    NavItem* item(const QString& name) const { return window->findChild<NavItem*>(name); }
    // Visible sidebar rows in order, by object name.
    QStringList rows(const QString& prefix) const {
        QStringList names;
        for (const NavItem* item : sidebar()->findChildren<NavItem*>()) {
            if (item->isVisibleTo(sidebar()) && item->objectName().startsWith(prefix)) {
                names.append(item->objectName());
            }
        }
        return names;
    }

    ManualClock clock;
    ManualScheduler scheduler;
    MemoryStorageBridge storage;
    AppStore store;
    std::unique_ptr<MainWindow> window;
};

Ptr<Workstream> workstream(const QString& id, double order) {
    Workstream w;
    w.id = id;
    w.name = id;
    w.color = QStringLiteral("mint");
    w.order = order;
    return makeRecord<Workstream>(w);
}

Ptr<Board> board(const QString& id, const Nullable<QString>& workstreamId, bool favorite = false) {
    Board b;
    b.id = id;
    b.title = id;
    b.workstreamId = workstreamId;
    b.favorite = favorite;
    return makeRecord<Board>(b);
}

Ptr<Todo> todo(const QString& id, bool done, const Nullable<QString>& due, const Nullable<QString>& myDay) {
    Todo t;
    t.id = id;
    t.title = id;
    t.done = done;
    t.dueDate = due;
    t.myDay = myDay;
    return makeRecord<Todo>(t);
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadErrorShowsOnlyTheErrorScreen();
    void boardsOfMissingWorkstreamAreListedWithoutWorkstream();
    void favouritesListBoardsThenRoadmaps();
    void todoCountsDueAndTodaysOpenTodos();
    void chevronFoldsWithoutNavigatingOrUndoStep();
    void themeButtonCycles_data();
    void themeButtonCycles();
    void undoKeyOutsideFieldsOnly();
    void screenshots();
};

void TestShell::loadErrorShowsOnlyTheErrorScreen() {
    ManualClock clock(test::romeTime(2025, 3, 4));
    ManualScheduler scheduler(clock);
    MemoryStorageBridge storage;
    storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), QByteArray("{\"cards\": ["));
    AppStore store(storage, clock, scheduler);
    MainWindow window(store);
    window.show();
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("splash"))->isVisible());
    store.init();
    QVERIFY(store.loadError());
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("loadErrorScreen"))->isVisible());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("loadErrorText"))->text(), *store.loadError());
    QVERIFY(!window.findChild<Sidebar*>());
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("toastLayer")));
}

void TestShell::boardsOfMissingWorkstreamAreListedWithoutWorkstream() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.workstreams = {workstream(QStringLiteral("w1"), 0)};
    doc.boards = {board(QStringLiteral("kept"), QStringLiteral("w1")), board(QStringLiteral("orphan"), QStringLiteral("gone")),
                  board(QStringLiteral("loose"), std::nullopt)};
    ShellFixture f(doc);
    QCOMPARE(Sidebar::boardsWithoutWorkstream(f.store.data()).size(), 2);
    QVERIFY(f.item(QStringLiteral("sectionLooseBoards")));
    QCOMPARE(f.rows(QStringLiteral("board:")),
             QStringList({QStringLiteral("board:kept"), QStringLiteral("board:orphan"), QStringLiteral("board:loose")}));

    // Deleting the workstream moves its board there too.
    deleteWorkstream(f.store, QStringLiteral("w1"));
    QCOMPARE(Sidebar::boardsWithoutWorkstream(f.store.data()).size(), 3);
    QVERIFY(!f.item(QStringLiteral("workstream:w1")) || !f.item(QStringLiteral("workstream:w1"))->isVisibleTo(f.sidebar()));
}

void TestShell::favouritesListBoardsThenRoadmaps() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {board(QStringLiteral("b1"), std::nullopt)};
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    roadmap.title = QStringLiteral("Piano");
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)};
    ShellFixture f(doc);
    QVERIFY(!f.item(QStringLiteral("sectionFavorites")));

    toggleFavorite(f.store, FavoriteKind::Roadmap, QStringLiteral("r1"));
    toggleFavorite(f.store, FavoriteKind::Board, QStringLiteral("b1"));
    QTRY_VERIFY(f.item(QStringLiteral("sectionFavorites")));
    QTRY_COMPARE(f.rows(QStringLiteral("favorite:")), QStringList({QStringLiteral("favorite:b1"), QStringLiteral("favorite:r1")}));
}

void TestShell::todoCountsDueAndTodaysOpenTodos() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.todos = {todo(QStringLiteral("overdue"), false, QStringLiteral("2025-03-01"), std::nullopt),
                 todo(QStringLiteral("myDay"), false, std::nullopt, QStringLiteral("2025-03-04")),
                 todo(QStringLiteral("dueToday"), false, QStringLiteral("2025-03-04"), std::nullopt),
                 todo(QStringLiteral("doneOverdue"), true, QStringLiteral("2025-03-01"), std::nullopt),
                 todo(QStringLiteral("future"), false, QStringLiteral("2025-03-05"), std::nullopt),
                 todo(QStringLiteral("oldMyDay"), false, std::nullopt, QStringLiteral("2025-03-03"))};
    ShellFixture f(doc);
    QCOMPARE(f.item(QStringLiteral("navTodo"))->count(), 3);
}

void TestShell::chevronFoldsWithoutNavigatingOrUndoStep() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.workstreams = {workstream(QStringLiteral("w1"), 0)};
    doc.boards = {board(QStringLiteral("b1"), QStringLiteral("w1"))};
    ShellFixture f(doc);
    QCOMPARE(f.rows(QStringLiteral("board:")), QStringList{QStringLiteral("board:b1")});
    const Route before = f.store.route();
    const auto undoSteps = f.store.past().size();

    QTest::mouseClick(f.item(QStringLiteral("workstream:w1")), Qt::LeftButton, {}, QPoint(16, 15));
    QTRY_VERIFY(f.rows(QStringLiteral("board:")).isEmpty());
    QVERIFY(findWorkstream(f.store.data(), QStringLiteral("w1"))->collapsed.value_or(false));
    QCOMPARE(f.store.route(), before);
    QCOMPARE(f.store.past().size(), undoSteps);

    // A click on the rest of the node opens the workstream.
    QTest::mouseClick(f.item(QStringLiteral("workstream:w1")), Qt::LeftButton, {}, QPoint(120, 15));
    QCOMPARE(f.store.route(), Route::workstream(QStringLiteral("w1")));
}

void TestShell::themeButtonCycles_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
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
    QVERIFY(f.store.past().empty());
    QCOMPARE(theme().mode(), Theme::modeFromSetting(to));
}

void TestShell::undoKeyOutsideFieldsOnly() {
    ShellFixture f;
    createWorkstream(f.store, {{QStringLiteral("name"), QStringLiteral("Vendite")}});
    QCOMPARE(f.store.data().workstreams.size(), 1);
    auto* field = new QLineEdit(f.window->findChild<QWidget*>(QStringLiteral("pageArea")));
    field->show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // The field's own undo took back the typing; the document is untouched.
    QCOMPARE(field->text(), QString());
    QCOMPARE(f.store.data().workstreams.size(), 1);

    field->clearFocus();
    f.window->setFocus();
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.store.data().workstreams.size(), 0);
    QVERIFY(!f.store.toasts().isEmpty());
    QVERIFY(f.store.toasts().last().text.startsWith(QStringLiteral("Annullato: ")));
    const auto* shown = f.window->findChild<QLabel*>(QStringLiteral("toastText"));
    QVERIFY(shown);
    QVERIFY(shown->text().startsWith(QStringLiteral("Annullato: ")));

    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.store.data().workstreams.size(), 1);
}

void TestShell::screenshots() {
    ManualClock clock(test::romeTime(2025, 3, 4, 10));
    WorkspaceDocument doc = sampleWorkspace(QStringLiteral("Giulia"), clock);
    for (const QString mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        doc.settings.theme = mode;
        ShellFixture f(doc);
        f.window->resize(MainWindow::kInitialSize);
        QCoreApplication::processEvents();
        const QString path = QStringLiteral("/tmp/velaro-shell-%1.png").arg(mode);
        QVERIFY(f.window->grab().save(path));
    }
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
