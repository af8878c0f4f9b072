#include "core/todos/TodoOperations.h"
#include "tests/ui/ShellFixture.h"
#include "ui/todos/QuickTodoField.h"
#include "ui/todos/TodoDetails.h"
#include "ui/todos/TodoListView.h"
#include "ui/todos/TodoNavigation.h"
#include "ui/todos/TodoPage.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Select.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Tuesday 4 March 2025 in the fixture's clock.
const QString kToday = QStringLiteral("2025-03-04");
// The days on either side of kToday. All three have to move together with the fixture's clock, or
// the seeds land in other lists.
const QString kYesterday = QStringLiteral("2025-03-03");
const QString kTomorrow = QStringLiteral("2025-03-05");

struct TodoSeed {
    QString id;
    bool done = false;
    // Due day as year-month-day text; null means no date.
    Nullable<QString> due;
    Nullable<QString> myDay;
    Nullable<QString> listId;
    // Manual position within a list; lower values come first.
    double order = 0;
    Nullable<qint64> doneAt;
};

// One user list `work` and the todos as given.
WorkspaceDocument workspace(const QList<TodoSeed>& seeds) {
    WorkspaceDocument doc = createEmptyDocument();
    TodoList list;
    // Tests refer to this id in seeds and routes, and the quick entry token is matched against the
    // name set below.
    list.id = QStringLiteral("work");
    list.name = QStringLiteral("Lavoro");
    list.icon = QStringLiteral("💼");
    list.color = QStringLiteral("sky");
    doc.todoLists.append(makeRecord<TodoList>(list));
    for (const TodoSeed& seed : seeds) {
        Todo t;
        t.id = seed.id;
        // The id doubles as the title, so an expected row name reads the same in both.
        t.title = seed.id;
        t.done = seed.done;
        t.dueDate = seed.due;
        t.myDay = seed.myDay;
        t.listId = seed.listId;
        t.order = seed.order;
        t.doneAt = seed.doneAt;
        doc.todos.append(makeRecord<Todo>(t));
    }
    return doc;
}

// The same workspace for every list: something for each smart list and the user list.
WorkspaceDocument mixedWorkspace() {
    // One completion falls on the fixture's today and the other in the previous month, which gives
    // the completed rows a definite newest one.
    const qint64 thisMorning = romeTime(2025, 3, 4, 9).toMSecsSinceEpoch();
    const qint64 lastMonth = romeTime(2025, 2, 1, 9).toMSecsSinceEpoch();
    // The order values deliberately disagree with the listing: `later` stands fourth but has order
    // 0. A list that kept the document's sequence instead of sorting would fail.
    return workspace({
        {QStringLiteral("overdue"), false, kYesterday, {}, {}, 3},
        {QStringLiteral("myday"), false, {}, kToday, QStringLiteral("work"), 1},
        {QStringLiteral("staleMyday"), false, {}, kYesterday, {}, 2},
        {QStringLiteral("later"), false, QStringLiteral("2025-03-10"), {}, {}, 0},
        {QStringLiteral("tomorrow"), false, kTomorrow, {}, QStringLiteral("work"), 4},
        {QStringLiteral("doneToday"), true, {}, {}, {}, 5, thisMorning},
        {QStringLiteral("doneLastMonth"), true, QStringLiteral("2025-02-01"), {}, {}, 6, lastMonth},
        {QStringLiteral("doneInList"), true, {}, {}, QStringLiteral("work"), 7, lastMonth},
    });
}

struct TodoFixture : ShellFixture {
    explicit TodoFixture(const WorkspaceDocument& doc, const QString& listId = {}) : ShellFixture(doc) {
        // A fixed size keeps the row geometry the same from test to test, as the helpers below add
        // pixel offsets to it.
        window->resize(1440, 900);
        store.navigate(Route::todo(listId));
        // A page added to the shown window appears on the next turn of the event loop.
        QCoreApplication::processEvents();
    }

    // Searched by type on each call. The page exists only once the route leads to it, so the other
    // helpers depend on the navigation in the constructor.
    TodoPage* page() const { return window->findChild<TodoPage*>(); }
    TodoListView* list() const { return page()->listView(); }
    QWidget* viewport() const { return list()->viewport(); }
    // A point on the row's first line: 20 pixels below the top whatever the row's height, and at
    // the given share of its width. A row 800 wide starting at 0 gives x = 400 by default.
    QPoint rowPoint(const QString& todoId, qreal xShare = 0.5) const {
        const QRectF row = list()->rowRect(todoId);
        return QPoint(int(row.left() + row.width() * xShare), int(row.top() + 20));
    }
    QPoint checkbox(const QString& todoId) const {
        const QRectF row = list()->rowRect(todoId);
        // Rows that can be dragged have a handle in front, which pushes the checkbox from 18 to 40
        // pixels from the left.
        return QPoint(int(row.left() + (list()->content().openRowsDraggable ? 40 : 18)), int(row.top() + 22));
    }
    // Meaningful where open rows can be dragged. In other lists there is no handle, and the same
    // spot lies close to the checkbox.
    QPoint handle(const QString& todoId) const {
        const QRectF row = list()->rowRect(todoId);
        return QPoint(int(row.left() + 16), int(row.top() + 22));
    }
    Ptr<Todo> todoOf(const QString& id) const { return findTodo(store.data(), id); }
    double orderOf(const QString& id) const { return todoOf(id)->order; }
};

} // namespace

// As a QtTest class it runs each private slot as a test, with the `_data` slots supplying rows to
// the slot of the same name.
class TestTodoPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. It puts the variable back to 0 because the reduced
    // motion test sets it to 1 for the whole process.
    void init() { qputenv("VELARO_REDUCED_MOTION", "0"); }

    // Rows in the order they are drawn: the open ones, then the completed section's once it is open.
    void listShowsItsRows_data() {
        QTest::addColumn<QString>("listId");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("done");
        QTest::addColumn<bool>("quickEntry");

        // Due on or before today by date (none last), then order; yesterday's mark no longer counts.
        QTest::newRow("today") << "today" << QStringList{"overdue", "myday"}
                               << QStringList{"doneToday", "doneLastMonth"} << true;
        // Only dates after today count, soonest first: 5 March before 10 March, although `later`
        // has the lower order.
        QTest::newRow("upcoming") << "upcoming" << QStringList{"tomorrow", "later"} << QStringList{} << true;
        // Membership depends on having no list, not on dates, so `overdue` is here too. The open
        // rows follow their orders 0, 2 and 3.
        QTest::newRow("inbox") << "inbox" << QStringList{"later", "staleMyday", "overdue"}
                               << QStringList{"doneToday", "doneLastMonth"} << true;
        QTest::newRow("all") << "all" << QStringList{"later", "myday", "staleMyday", "overdue", "tomorrow"}
                             << QStringList{} << true;
        // Most recently completed first.
        QTest::newRow("done") << "done" << QStringList{} << QStringList{"doneToday", "doneLastMonth", "doneInList"}
                              << false;
        // `myday` and `tomorrow` have orders 1 and 4 in this list; their dates and marks play no
        // part.
        QTest::newRow("user list") << "work" << QStringList{"myday", "tomorrow"} << QStringList{"doneInList"} << true;
        // An id that matches no list gives an empty page, not an error, and still offers the quick
        // entry.
        QTest::newRow("unknown list") << "gone" << QStringList{} << QStringList{} << true;
    }
    void listShowsItsRows() {
        QFETCH(QString, listId);
        QFETCH(QStringList, open);
        QFETCH(QStringList, done);
        QFETCH(bool, quickEntry);
        TodoFixture f(mixedWorkspace(), listId);
        // Completed rows are missing from rowIds() while their section is closed, so it is opened
        // before comparing.
        f.list()->setCompletedOpen(true);
        QCOMPARE(f.list()->rowIds(), open + done);
        QCOMPARE(f.page()->quickField()->isVisible(), quickEntry);
        QCOMPARE(f.page()->navigation()->current(), listId);
    }

    void navigationCountsOpenTodos() {
        TodoFixture f(mixedWorkspace());
        QStringList shown;
        for (const TodoNavItem& item : f.page()->navigation()->items()) {
            // Joining id and count into one text lets a single comparison check the entries, their
            // sequence and their numbers.
            shown.append(QStringLiteral("%1=%2").arg(item.id).arg(item.count));
        }
        QCOMPARE(shown, (QStringList{"today=2", "upcoming=2", "inbox=3", "all=5", "done=0", "work=2"}));

        // A click on an entry goes to its list.
        TodoNavigation* nav = f.page()->navigation();
        // The entry's rectangle is in the navigation's own coordinates, so the click is sent to
        // that widget.
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->itemRect(QStringLiteral("upcoming")).center());
        QCOMPARE(f.store.route(), Route::todo(QStringLiteral("upcoming")));
        // One header per due day: tomorrow is named by its relative word, a day further off by its
        // weekday.
        QCOMPARE(f.list()->groupHeaders(), (QStringList{"Domani · 5 marzo", "lunedì · 10 marzo"}));
    }

    void todayListFollowsMidnight() {
        TodoFixture f(mixedWorkspace());
        QCOMPARE(f.list()->rowIds().mid(0, 2), (QStringList{"overdue", "myday"}));
        // One minute past midnight. Moving the fixture's clock does not wait for real time to
        // pass, so the day watch is told to check by hand.
        f.clock.setNow(romeTime(2025, 3, 5, 0, 1));
        f.page()->findChild<DayWatch*>()->check();
        // Today's mark of yesterday lapses; what was due tomorrow is due today.
        QCOMPARE(f.list()->content().open.size(), 2);
        // `myday` has no due date and leaves with its mark, while `tomorrow` is due on 5 March and
        // joins. The count stays at 2, so only the ids reveal the change.
        QCOMPARE(f.list()->rowIds().mid(0, 2), (QStringList{"overdue", "tomorrow"}));
        QCOMPARE(f.page()->subtitleLabel()->text(), QStringLiteral("Mercoledì 5 Marzo"));
    }

    // Follows one drag from press to drop and then undoes it. The `all` list is used because its
    // open rows follow the manual order.
    void dragReordersTheShownOpenTodosInOneUndoStep() {
        TodoFixture f(
            workspace({{"a", false, {}, {}, {}, 0}, {"b", false, {}, {}, {}, 1}, {"c", false, {}, {}, {}, 2}}),
            QStringLiteral("all"));
        const QPoint start = f.handle(QStringLiteral("c"));
        QTest::mouseMove(f.viewport(), start);
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(f.viewport(), start - QPoint(0, 3));
        QVERIFY(!f.list()->isDragging()); // under the 4 px threshold
        // This is 14 pixels below the top of a's row (20 - 6), high enough to drop before `a` and
        // not after it.
        QTest::mouseMove(f.viewport(), f.rowPoint(QStringLiteral("a")) - QPoint(0, 6));
        QVERIFY(f.list()->isDragging());
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, f.rowPoint(QStringLiteral("a")) - QPoint(0, 6));
        QCOMPARE(f.list()->rowIds(), (QStringList{"c", "a", "b"}));
        QCOMPARE(f.orderOf("c"), 0.0);
        QCOMPARE(f.orderOf("a"), 1.0);
        QCOMPARE(f.orderOf("b"), 2.0);

        // One call has to bring all three orders back, which shows that the renumbering was stored
        // as a single step.
        f.store.undo();
        QCOMPARE(f.list()->rowIds(), (QStringList{"a", "b", "c"}));
        QCOMPARE(f.orderOf("c"), 2.0);

        // A todo created afterwards comes first.
        createTodo(f.store, {{QStringLiteral("title"), QStringLiteral("new")}});
        QCOMPARE(f.list()->rowIds().size(), 4);
        QCOMPARE(f.todoOf(f.list()->rowIds().first())->title, QStringLiteral("new"));
    }

    void dropOnItselfOrOutsideChangesNothing_data() {
        QTest::addColumn<QPoint>("dropOffset"); // from the press on b's handle
        // Far enough to count as a drag but still inside b's row, so it is the drop that must have
        // no effect.
        QTest::newRow("on itself") << QPoint(30, 8);
        QTest::newRow("outside the list") << QPoint(0, 2000);
    }
    void dropOnItselfOrOutsideChangesNothing() {
        QFETCH(QPoint, dropOffset);
        // The gap between orders 0 and 5 is what makes the test sensitive: a needless renumbering
        // would keep the rows in place but turn 5 into 1.
        TodoFixture f(workspace({{"a", false, {}, {}, {}, 0}, {"b", false, {}, {}, {}, 5}}), QStringLiteral("inbox"));
        const WorkspaceDocument before = f.store.data();
        const QPoint start = f.handle(QStringLiteral("b"));
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(f.viewport(), start + dropOffset);
        QVERIFY(f.list()->isDragging());
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, start + dropOffset);
        QVERIFY(f.store.data().todos == before.todos);
        QCOMPARE(f.orderOf("b"), 5.0);
    }

    // A change from elsewhere while a row is dragged: the drag follows its todo, or ends when it is gone.
    void listChangingUnderADrag_data() {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("after");
        // With `a` gone the first row is `b`, and dropping `c` above it gives c, b.
        QTest::newRow("another todo goes") << "a" << QStringList{"c", "b"};
        QTest::newRow("the dragged todo goes") << "c" << QStringList{"a", "b"};
    }
    void listChangingUnderADrag() {
        QFETCH(QString, removed);
        QFETCH(QStringList, after);
        TodoFixture f(
            workspace({{"a", false, {}, {}, {}, 0}, {"b", false, {}, {}, {}, 1}, {"c", false, {}, {}, {}, 2}}),
            QStringLiteral("all"));
        const QPoint start = f.handle(QStringLiteral("c"));
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, start);
        // Starts the drag of `c` towards the place before `b`; the button stays down until after
        // the deletion.
        QTest::mouseMove(f.viewport(), f.rowPoint(QStringLiteral("b")) - QPoint(0, 6));
        QVERIFY(f.list()->isDragging());
        // Goes through the store and not the widget, so the list learns of it as it would of any
        // outside change.
        deleteTodo(f.store, removed);
        // Computed again because the rows have shifted up; a point taken before the deletion would
        // aim at the wrong row.
        const QPoint drop = f.rowPoint(f.list()->rowIds().first()) - QPoint(0, 6);
        QTest::mouseMove(f.viewport(), drop);
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, drop);
        QCOMPARE(f.list()->rowIds(), after);
    }

    void todayAndUpcomingRowsCannotBeDragged() {
        // Without a list id the page shows `today`, whose rows sort by date before order.
        TodoFixture f(mixedWorkspace());
        const QPoint start = f.handle(QStringLiteral("overdue"));
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, start);
        // 60 pixels is far beyond the 4 that start a drag in other lists, so a missing drag is not
        // a matter of distance.
        QTest::mouseMove(f.viewport(), start + QPoint(0, 60));
        QVERIFY(!f.list()->isDragging());
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, start + QPoint(0, 60));
    }

    void tickingCompletesWithPulseAndCelebration() {
        TodoFixture f(workspace({{"a", false, {}, {}, {}, 0}}));
        // Attached before the first click, because a spy records only signals sent after it was
        // made.
        QSignalSpy celebrated(&f.store, &AppStore::celebrationRequested);
        // Ticked on `today`, a todo with no date nor mark stays there, in the completed section, for the day.
        f.store.navigate(Route::todo(QStringLiteral("inbox")));
        // `a` has neither date nor mark, so while open it is listed in the Inbox but not on
        // `today`.
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, f.checkbox(QStringLiteral("a")));
        QVERIFY(f.todoOf("a")->done);
        // The stamp must come from the fixture's clock, not the system's, or the two values would
        // differ.
        QCOMPARE(*f.todoOf("a")->doneAt, f.clock.nowMs());
        QCOMPARE(celebrated.count(), 1);
        QVERIFY(f.list()->isPulsing(QStringLiteral("a")));
        // Polls until the pulse is over, with 200 ms on top of its length as leeway for a slow
        // run.
        QTRY_VERIFY_WITH_TIMEOUT(!f.list()->isPulsing(QStringLiteral("a")), TodoListView::kPulseMs + 200);

        f.store.navigate(Route::todo());
        QCOMPARE(f.list()->content().done.size(), 1);

        // Unticking clears the stamp and celebrates nothing.
        f.list()->setCompletedOpen(true);
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, f.checkbox(QStringLiteral("a")));
        QVERIFY(!f.todoOf("a")->done);
        QVERIFY(!f.todoOf("a")->doneAt);
        // Still the one celebration from completing it.
        QCOMPARE(celebrated.count(), 1);
    }

    void reducedMotionSkipsThePulse() {
        // Set before the fixture is built, so the page has it from the start; init() undoes it for
        // the next test.
        qputenv("VELARO_REDUCED_MOTION", "1");
        TodoFixture f(workspace({{"a", false, {}, {}, {}, 0}}), QStringLiteral("inbox"));
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, f.checkbox(QStringLiteral("a")));
        QVERIFY(f.todoOf("a")->done);
        // Checked right after the click without waiting, so a pulse that had started would still
        // be running.
        QVERIFY(!f.list()->isPulsing(QStringLiteral("a")));
    }

    void keyboardMovesTicksOpensAndDeletes() {
        TodoFixture f(
            workspace({{"a", false, {}, {}, {}, 0}, {"b", false, {}, {}, {}, 1}, {"c", false, {}, {}, {}, 2}}),
            QStringLiteral("inbox"));
        f.list()->setFocus();
        // With no row focused yet, the first Down goes to the first row.
        QTest::keyClick(f.list(), Qt::Key_Down);
        QCOMPARE(f.list()->focusedTodoId(), QStringLiteral("a"));
        QTest::keyClick(f.list(), Qt::Key_Down);
        QTest::keyClick(f.list(), Qt::Key_Down);
        QTest::keyClick(f.list(), Qt::Key_Down); // stays on the last row
        QCOMPARE(f.list()->focusedTodoId(), QStringLiteral("c"));
        QTest::keyClick(f.list(), Qt::Key_Up);
        QCOMPARE(f.list()->focusedTodoId(), QStringLiteral("b"));

        // Enter toggles the details: the first press opens them and the second closes them, with
        // the focus staying on the row.
        QTest::keyClick(f.list(), Qt::Key_Return);
        QVERIFY(f.list()->isOpen(QStringLiteral("b")));
        QVERIFY(f.list()->details(QStringLiteral("b"))->isVisible());
        QTest::keyClick(f.list(), Qt::Key_Return);
        QVERIFY(!f.list()->isOpen(QStringLiteral("b")));

        QTest::keyClick(f.list(), Qt::Key_Space);
        QVERIFY(f.todoOf("b")->done);

        // b went to the closed completed section; the focus stays at its place, now c's.
        QCOMPARE(f.list()->focusedTodoId(), QStringLiteral("c"));
        // Deletes at once without asking; the message and the undo step stand in for a
        // confirmation.
        QTest::keyClick(f.list(), Qt::Key_Delete);
        QVERIFY(!f.todoOf("c"));
        QCOMPARE(f.store.toasts().size(), 1);
        QCOMPARE(f.store.toasts().front().text, QStringLiteral("Todo eliminato."));
        f.store.undo();
        QVERIFY(f.todoOf("c"));
    }

    // Clicks the two buttons at the right end of a row, finding them by the row's geometry since
    // they are painted and not widgets of their own.
    void rowActionsSetTheDayAndDelete() {
        TodoFixture f(workspace({{"a", false, {}, {}, {}, 0}}), QStringLiteral("inbox"));
        const QRectF row = f.list()->rowRect(QStringLiteral("a"));
        // Counted from the right edge: a margin of 8, the whole delete button, a gap of 2, then
        // half of this button, which makes one and a half button sides plus 10.
        const QPoint sun(int(row.right() - 8 - TodoRow::kActionSide * 1.5 - 2), int(row.top() + 12 + 10));
        QTest::mouseMove(f.viewport(), sun);
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, sun);
        QCOMPARE(f.todoOf("a")->myDay, Nullable<QString>(kToday));
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, sun);
        QVERIFY(!f.todoOf("a")->myDay);

        // The outermost button, so its centre is half a side beyond the margin.
        const QPoint bin(int(row.right() - 8 - TodoRow::kActionSide / 2), int(row.top() + 12 + 10));
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, bin);
        QVERIFY(!f.todoOf("a"));
        QCOMPARE(f.store.toasts().size(), 1);
    }

    void detailsEditTheTodo() {
        TodoFixture f(workspace({{"a", false, {}, {}, {}, 0}}), QStringLiteral("inbox"));
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, f.rowPoint(QStringLiteral("a")));
        // The pointer is kept across all the edits below, so the details widget has to survive the
        // store changes that it causes itself.
        TodoDetails* details = f.list()->details(QStringLiteral("a"));
        QVERIFY(details);

        // The priority switch: pressing the active one clears it.
        QTest::mouseClick(details->priorityButton(QStringLiteral("high")), Qt::LeftButton);
        QCOMPARE(f.todoOf("a")->priority, Nullable<QString>(QStringLiteral("high")));
        QTest::mouseClick(details->priorityButton(QStringLiteral("high")), Qt::LeftButton);
        QVERIFY(!f.todoOf("a")->priority);

        // The date buttons, and "Rimuovi data" once a date is set.
        QVERIFY(!details->dateButton(QStringLiteral("clear"))->isVisible());
        QTest::mouseClick(details->dateButton(QStringLiteral("week")), Qt::LeftButton);
        // One week after the fixture's today: 4 + 7 = 11 March.
        QCOMPARE(f.todoOf("a")->dueDate, Nullable<QString>(QStringLiteral("2025-03-11")));
        QVERIFY(details->dateButton(QStringLiteral("clear"))->isVisible());
        QTest::mouseClick(details->dateButton(QStringLiteral("clear")), Qt::LeftButton);
        QVERIFY(!f.todoOf("a")->dueDate);

        // Subtasks: Enter appends the trimmed text; a blank line does nothing.
        details->newSubtaskField()->setFocus();
        // The spaces at both ends check the trimming, as the stored text is compared without them.
        QTest::keyClicks(details->newSubtaskField(), QStringLiteral("  Chiamare  "));
        QTest::keyClick(details->newSubtaskField(), Qt::Key_Return);
        // Spaces alone trim to nothing, so the count below must stay at 1.
        QTest::keyClicks(details->newSubtaskField(), QStringLiteral("   "));
        QTest::keyClick(details->newSubtaskField(), Qt::Key_Return);
        QCOMPARE(f.todoOf("a")->subtasks.size(), 1);
        QCOMPARE(f.todoOf("a")->subtasks.front().text, QStringLiteral("Chiamare"));
        QVERIFY(!f.todoOf("a")->subtasks.front().done);

        // The list select moves the todo out of the Inbox, and so out of this list.
        details->listSelect()->setCurrentIndex(1);
        // Setting the index from code does not count as a choice by the user, so the signal that
        // stands for one is emitted by hand. Index 1 is the `work` list.
        Q_EMIT details->listSelect()->activated(1);
        QCOMPARE(f.todoOf("a")->listId, Nullable<QString>(QStringLiteral("work")));
        QVERIFY(f.list()->rowIds().isEmpty());
    }

    // Two keystrokes reach the store as they are typed, with no Enter, yet one undo must take back
    // both.
    void typingInTheTitleIsOneUndoStep() {
        TodoFixture f(workspace({{"a", false, {}, {}, {}, 0}}), QStringLiteral("inbox"));
        f.list()->setOpen(QStringLiteral("a"), true);
        InlineField* title = f.list()->details(QStringLiteral("a"))->titleField();
        title->setFocus();
        // Without this the letters could go in before the `a`, and the title would not read `abc`.
        title->moveCursor(QTextCursor::End);
        QTest::keyClicks(title, QStringLiteral("bc"));
        QCOMPARE(f.todoOf("a")->title, QStringLiteral("abc"));
        f.store.undo();
        QCOMPARE(f.todoOf("a")->title, QStringLiteral("a"));
    }

    void quickEntryFilesIntoTheShownList_data() {
        QTest::addColumn<QString>("listId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedList");
        QTest::addColumn<QString>("expectedMyDay");
        QTest::addColumn<QString>("expectedDue");
        QTest::addColumn<bool>("shown");

        QTest::newRow("today marks it") << "today"
                                        << "Comprare latte"
                                        << "" << kToday << "" << true;
        QTest::newRow("today with a date") << "today"
                                           << "Comprare latte domani"
                                           << ""
                                           << "" << kTomorrow << false;
        QTest::newRow("user list") << "work"
                                   << "Preparare demo"
                                   << "work"
                                   << ""
                                   << "" << true;
        QTest::newRow("upcoming, no date: Inbox, not shown") << "upcoming"
                                                             << "Riunione"
                                                             << ""
                                                             << ""
                                                             << "" << false;
        QTest::newRow("inbox, list token") << "inbox"
                                           << "Preparare demo #lav"
                                           << "work"
                                           << ""
                                           << "" << false;
    }
    void quickEntryFilesIntoTheShownList() {
        QFETCH(QString, listId);
        QFETCH(QString, typed);
        QFETCH(QString, expectedList);
        QFETCH(QString, expectedMyDay);
        QFETCH(QString, expectedDue);
        QFETCH(bool, shown);
        TodoFixture f(workspace({}), listId);
        QLineEdit* input = f.page()->quickField()->input();
        input->setFocus();
        QTest::keyClicks(input, typed);
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(f.store.data().todos.size(), 1);
        const Ptr<Todo> created = f.store.data().todos.front();
        // Turns an unset value into an empty text, which lets one comparison serve both the set
        // and the unset cases.
        QCOMPARE(created->listId.value_or(QString()), expectedList);
        QCOMPARE(created->myDay.value_or(QString()), expectedMyDay);
        QCOMPARE(created->dueDate.value_or(QString()), expectedDue);
        QCOMPARE(f.list()->rowIds().contains(created->id), shown);
        // The field is emptied after storing, ready for the next entry.
        QVERIFY(input->text().isEmpty());
    }

    void completedSectionKeepsItsStateAcrossLists() {
        TodoFixture f(mixedWorkspace());
        QVERIFY(!f.list()->isCompletedOpen());
        QCOMPARE(f.list()->rowIds(), (QStringList{"overdue", "myday"}));
        // The rectangle is in viewport coordinates; the offset moves the click inside the toggle,
        // near its left end.
        const QPoint toggle = f.list()->completedToggleRect().topLeft().toPoint() + QPoint(20, 16);
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, toggle);
        QVERIFY(f.list()->isCompletedOpen());
        // Two open rows plus the two completed ones that `today` lists.
        QCOMPARE(f.list()->rowIds().size(), 4);

        f.store.navigate(Route::todo(QStringLiteral("inbox")));
        // The open state belongs to the list view, not to a single list, so changing the route
        // must not close the section.
        QVERIFY(f.list()->isCompletedOpen());
        QVERIFY(f.list()->rowIds().contains(QStringLiteral("doneToday")));
        f.store.navigate(Route::todo(QStringLiteral("all")));
        QVERIFY(f.list()->completedToggleRect().isEmpty()); // `all` has no completed section
    }

    void userListHeadEditsAndDeletesTheList() {
        TodoFixture f(mixedWorkspace(), QStringLiteral("work"));
        QLineEdit* name = f.page()->listNameField();
        QCOMPARE(name->text(), QStringLiteral("Lavoro"));
        name->setFocus();
        // Typing goes after the existing name and is stored without Enter, so the store can be
        // checked straight away.
        QTest::keyClicks(name, QStringLiteral(" 2"));
        QCOMPARE(findTodoList(f.store.data(), QStringLiteral("work"))->name, QStringLiteral("Lavoro 2"));

        QTest::mouseClick(f.page()->listMenuButton(), Qt::LeftButton);
        auto* remove = f.window->findChild<MenuItem*>(QStringLiteral("todoDeleteList"));
        QVERIFY(remove && remove->isVisible());
        QTest::mouseClick(remove, Qt::LeftButton);
        // The deletion waits here: nothing is removed until the pending question is answered.
        QVERIFY(Confirmation::instance().pending());
        // The question quotes the name as just edited, not the one the list was loaded with.
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Eliminare la lista “Lavoro 2”?"));
        QCOMPARE(Confirmation::instance().pending()->message,
                 QStringLiteral("I todo non vengono eliminati: tornano in Inbox."));
        // The confirmation is a shared instance, so it is answered here and not left pending for a
        // later test.
        Confirmation::instance().answer(true);

        QVERIFY(!findTodoList(f.store.data(), QStringLiteral("work")));
        for (const QString id : {"myday", "tomorrow", "doneInList"}) {
            QVERIFY2(f.todoOf(id) && !f.todoOf(id)->listId, qPrintable(id));
        }
        // The list that was on screen no longer exists, so the route falls back to the plain one
        // and `today` is shown.
        QCOMPARE(f.store.route(), Route::todo());
        QCOMPARE(f.page()->navigation()->current(), QStringLiteral("today"));
    }

    void newListButtonCreatesAndShowsTheList() {
        TodoFixture f(workspace({}));
        QTest::mouseClick(f.page()->navigation()->newListButton(), Qt::LeftButton);
        // The seeded `work` list and the new one, which is expected at the end.
        QCOMPARE(f.store.data().todoLists.size(), 2);
        const Ptr<TodoList> created = f.store.data().todoLists.back();
        QCOMPARE(created->name, QStringLiteral("Nuova lista"));
        // Creating the list also navigates to it, with its name ready in the head field.
        QCOMPARE(f.store.route(), Route::todo(created->id));
        QCOMPARE(f.page()->listNameField()->text(), QStringLiteral("Nuova lista"));
    }

    void cardLinkOpensTheCard() {
        WorkspaceDocument doc = workspace({});
        Card card;
        card.id = QStringLiteral("c1");
        card.title = QStringLiteral("Portale");
        doc.cards.append(makeRecord<Card>(card));
        Todo t;
        t.id = QStringLiteral("a");
        t.title = QStringLiteral("a");
        t.cardId = QStringLiteral("c1");
        doc.todos.append(makeRecord<Todo>(t));
        TodoFixture f(doc, QStringLiteral("inbox"));
        const QRectF row = f.list()->rowRect(QStringLiteral("a"));
        TodoRow painted(f.store.data(), f.todoOf("a"), {}, f.clock);
        // Passing the row's viewport rectangle gives the part back in viewport coordinates, so its
        // centre can be clicked directly.
        const QRectF link = painted.partRect(row, TodoRowPart::CardLink);
        // An empty rectangle would mean that the row has no link, and the click would then land on
        // something else.
        QVERIFY(!link.isEmpty());
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, link.center().toPoint());
        QCOMPARE(f.store.overlays().openCardId, Nullable<QString>(QStringLiteral("c1")));
    }
};

// The moc output included below belongs to the class in this source file and has to come after its
// declaration.
QTEST_MAIN(TestTodoPage)
#include "tst_todopage.moc"
