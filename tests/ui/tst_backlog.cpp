/*
 * Drives the backlog planning screen with simulated mouse and key events, then checks both what
 * its widgets show and what reaches the store. planningDocument() gives the common starting data,
 * and BacklogFixture opens a page on the backlog tab and adds helpers for finding lists, dragging
 * rows and reading the history. Each test builds its own fixture, and those that need another
 * start edit their copy of the document first. During a drag the lists on screen run ahead of the
 * store, so the tests read liveList() or cards() for the screen and the card records or
 * store.past() for what was written. Expected ranks, totals and texts are worked out from the
 * fixture's numbers, so changing planningDocument() means recomputing them.
 */
#include "core/scrum/SprintOperations.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/board/backlog/BacklogView.h"
#include "ui/board/backlog/CardRowList.h"
#include "ui/board/backlog/CloseSprintDialog.h"
#include "ui/board/backlog/SprintBox.h"
#include "ui/board/backlog/VelocityChartView.h"
#include "ui/board/sprint/SprintTab.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Select.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The fixture's day is Tuesday 4 March 2025.
Sprint sprintOn(const QString& id, const QString& state, const QString& start, const QString& end,
                const std::function<void(Sprint&)>& more = {}) {
    Sprint sprint;
    sprint.id = id;
    sprint.boardId = QStringLiteral("b1");
    // Drops the two-letter prefix of the id, so "sp1" is named "Sprint 1" and "sp16" is named
    // "Sprint 16". Ids need that two-character prefix, because dialog titles, menu texts and
    // tooltips are compared with these names.
    sprint.name = QStringLiteral("Sprint ") + id.mid(2);
    sprint.state = state;
    sprint.startDate = start;
    sprint.endDate = end;
    // Runs last, so the callback can override the fields set above as well as fill in others such
    // as the points. An empty std::function tests false and is skipped; calling it would throw.
    if (more) {
        more(sprint);
    }
    return sprint;
}

// Works on a copy of the sample board, so sampleBoard() itself can still serve the tests that need
// a board without scrum.
Board scrumBoard() {
    Board board = sampleBoard();
    board.scrumEnabled = true;
    return board;
}

Ptr<Card> planned(const QString& id, const QString& status, double rank, const QString& sprintId,
                  std::optional<double> points = std::nullopt) {
    return card(id, status, rank, [&](Card& c) {
        // An empty id becomes null, not an empty string: null is what marks a card as being in the
        // backlog, and the tests check for it with !sprintId.
        c.sprintId = sprintId.isEmpty() ? Nullable<QString>() : Nullable<QString>(sprintId);
        c.points = points;
    });
}

// A backlog of three cards, an active sprint sp1 with a card to do, a done one and one in progress, and two
// planned sprints, sp2 empty.
WorkspaceDocument planningDocument() {
    DocumentBuilder builder;
    builder.add(scrumBoard());
    builder.add(sprintOn(QStringLiteral("sp1"), QStringLiteral("active"), QStringLiteral("2025-02-24"),
                         QStringLiteral("2025-03-09")));
    builder.add(sprintOn(QStringLiteral("sp2"), QStringLiteral("planned"), QStringLiteral("2025-03-10"),
                         QStringLiteral("2025-03-23")));
    builder.add(sprintOn(QStringLiteral("sp3"), QStringLiteral("planned"), QStringLiteral("2025-03-24"),
                         QStringLiteral("2025-04-06")));
    // The backlog holds 3 + 5 = 8 points with b unestimated; sp1 holds 2 + 8 = 10 points, 8 of
    // them done, with s3 unestimated. Ranks are spaced 1000 apart within a list and start again at
    // 1000 in the sprint, so backlog and sprint cards share rank values.
    builder.add(RecordList<Card>{planned(QStringLiteral("a"), QStringLiteral("todo"), 1000, {}, 3),
                                 planned(QStringLiteral("b"), QStringLiteral("todo"), 2000, {}),
                                 planned(QStringLiteral("c"), QStringLiteral("doing"), 3000, {}, 5),
                                 planned(QStringLiteral("s1"), QStringLiteral("todo"), 1000, QStringLiteral("sp1"), 2),
                                 planned(QStringLiteral("s2"), QStringLiteral("done"), 2000, QStringLiteral("sp1"), 8),
                                 planned(QStringLiteral("s3"), QStringLiteral("doing"), 3000, QStringLiteral("sp1"))});
    return builder;
}

// Opens the document on the backlog tab. Its helpers look widgets up again at each call instead of
// keeping pointers, since boxes come and go as sprints are started, closed or deleted.
struct BacklogFixture : BoardFixture {
    explicit BacklogFixture(const WorkspaceDocument& doc) : BoardFixture(doc, QStringLiteral("backlog")) {}

    BacklogView* view() const { return page->backlog(); }
    // The key is either kSprintBacklog or a sprint id. A sprint key must have a box on screen,
    // because the result of sprintBox() is used without a null check.
    CardRowList* list(const QString& key) const {
        return key == kSprintBacklog ? view()->backlogList() : view()->sprintBox(key)->list();
    }
    // The card must be in the list at the time of the call, as its current index picks the row.
    // The point is in that list's own coordinates.
    QPoint handle(const QString& key, const QString& id) const {
        return list(key)->handleRect(list(key)->indexOf(id)).center();
    }
    // Drags a row by its grip so that the grip lands on `target` (a point of list `to`).
    void drag(const QString& from, const QString& id, const QString& to, const QPoint& target) const {
        CardRowList* source = list(from);
        const QPoint start = handle(from, id);
        // Every event of the drag goes to the source list, as it does when a pressed widget holds
        // the mouse, so the target point is translated into the source's coordinates. This is done
        // before the press, while the rows are still in their resting places.
        const QPoint end = source->mapFromGlobal(list(to)->mapToGlobal(target));
        QTest::mousePress(source, Qt::LeftButton, {}, start);
        // A small move away from the press point turns the press into a drag before the long move
        // to the target.
        QTest::mouseMove(source, start + QPoint(0, 6));
        QTest::mouseMove(source, end);
        QTest::mouseMove(source, end);
        QTest::mouseRelease(source, Qt::LeftButton, {}, end);
    }
    // Lists the labels of the undoable steps. Comparing the whole list checks two things at once:
    // the name of the step and that nothing else was recorded. An empty list means that nothing
    // was written.
    QStringList labels() const {
        QStringList labels;
        for (const HistoryEntry& entry : store.past()) {
            labels.append(entry.label);
        }
        return labels;
    }
};

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data is not a test itself: it
// fills the table for the slot of the same name, which then runs once per row and reads the
// columns with QFETCH.
class TestBacklog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsShowTheBacklogAndTheOpenSprints() {
        BacklogFixture f(planningDocument());
        QCOMPARE(f.view()->liveList(kSprintBacklog),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(f.view()->sprintBoxes().size(), 3);
        QCOMPARE(f.view()->sprintBoxes().first()->sprintId(), QStringLiteral("sp1"));
        // 3 + 5 = 8 points over three cards, with b counted as the one still to be estimated.
        QCOMPARE(f.view()->backlogSummary()->text(), QStringLiteral("3 card · 8 pt · 1 da stimare"));
        // The figures read done over total: s2 gives the 8, s1 and s2 together the 10. The
        // unestimated s3 adds to the card count but not to the points. An empty sprint shows a
        // plain "0 pt" without the fraction.
        QCOMPARE(
            f.view()->sprintBox(QStringLiteral("sp1"))->findChild<QLabel*>(QStringLiteral("sprintFigures"))->text(),
            QStringLiteral("8/10 pt · 3 card"));
        QCOMPARE(
            f.view()->sprintBox(QStringLiteral("sp2"))->findChild<QLabel*>(QStringLiteral("sprintFigures"))->text(),
            QStringLiteral("0 pt · 0 card"));
        QVERIFY(!f.view()->noSprintPanel()->isVisible());
    }

    void aBoardWithoutScrumFallsBackToItsFirstView_data() {
        QTest::addColumn<QString>("tab");
        QTest::newRow("backlog") << "backlog";
        QTest::newRow("sprint") << "sprint";
    }

    void aBoardWithoutScrumFallsBackToItsFirstView() {
        QFETCH(QString, tab);
        // Uses sampleBoard() directly, without the scrum flag, and asks for a tab that only makes
        // sense with it. The page must end on the board's view v1 instead of showing an empty
        // backlog.
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("a"), QStringLiteral("todo"), 1000)}), tab);
        QCOMPARE(f.page->activeTab(), QStringLiteral("v1"));
        QVERIFY(f.kanban()->isVisible());
        QVERIFY(!f.page->backlog()->isVisible());
    }

    void dragIntoAnEmptySprintPlansInOneStep() {
        BacklogFixture f(planningDocument());
        CardRowList* target = f.list(QStringLiteral("sp2"));
        // With no rows to aim at, the drop lands in the middle of the list's own area.
        f.drag(kSprintBacklog, QStringLiteral("b"), QStringLiteral("sp2"), target->rect().center());

        const Ptr<Card> moved = f.card(QStringLiteral("b"));
        QCOMPARE(moved->sprintId, Nullable<QString>(QStringLiteral("sp2")));
        // The first card of an empty list gets rank 1000; its old backlog rank of 2000 is not
        // carried over.
        QCOMPARE(moved->rank, 1000.0);
        QCOMPARE(f.labels(), QStringList{QStringLiteral("Pianifica nello sprint")});
        QVERIFY(!f.view()->isDragging());
        QCOMPARE(target->cards(), QStringList{QStringLiteral("b")});
        QVERIFY(!f.view()->backlogList()->cards().contains(u"b"));
        // One undo has to restore both the sprint and the rank, which shows that the drop wrote
        // them as a single step.
        f.store.undo();
        QVERIFY(!f.card(QStringLiteral("b"))->sprintId);
        QCOMPARE(f.card(QStringLiteral("b"))->rank, 2000.0);
        QCOMPARE(f.view()->liveList(kSprintBacklog).size(), 3);
    }

    void aListUnderTheDraggedRowIsTinted() {
        BacklogFixture f(planningDocument());
        CardRowList* backlog = f.list(kSprintBacklog);
        CardRowList* empty = f.list(QStringLiteral("sp2"));
        const QPoint start = f.handle(kSprintBacklog, QStringLiteral("a"));
        // The drag is spelled out instead of using drag(), because the checks have to run while
        // the button is still held.
        QTest::mousePress(backlog, Qt::LeftButton, {}, start);
        QTest::mouseMove(backlog, start + QPoint(0, 6));
        QTest::mouseMove(backlog, backlog->mapFromGlobal(empty->mapToGlobal(empty->rect().center())));
        // The target is the list as a whole, its key prefixed with "cont:", since sp2 has no row
        // that could be the target.
        QCOMPARE(f.view()->dropTargetId(), QStringLiteral("cont:sp2"));
        QVERIFY(empty->isTargeted());
        QVERIFY(!backlog->isTargeted());
        // The card shows in the sprint's list at once; nothing is written before the drop.
        QCOMPARE(empty->cards(), QStringList{QStringLiteral("a")});
        QVERIFY(f.store.past().empty());
        // Escape ends the drag with the button still down, and the key goes to the list where the
        // drag began. The card must return to the top of the backlog with no history entry.
        QTest::keyClick(backlog, Qt::Key_Escape);
        QVERIFY(!f.view()->isDragging());
        QVERIFY(!empty->isTargeted());
        QCOMPARE(f.view()->liveList(kSprintBacklog).first(), QStringLiteral("a"));
        QVERIFY(f.store.past().empty());
    }

    void dragBetweenSprintCardsTakesTheMiddleRank() {
        BacklogFixture f(planningDocument());
        CardRowList* sprint = f.list(QStringLiteral("sp1"));
        // Row 1 of the sprint is s2, so the card takes that place and pushes s2 down.
        f.drag(kSprintBacklog, QStringLiteral("a"), QStringLiteral("sp1"), sprint->handleRect(1).center());
        QCOMPARE(f.list(QStringLiteral("sp1"))->cards(),
                 (QStringList{QStringLiteral("s1"), QStringLiteral("a"), QStringLiteral("s2"), QStringLiteral("s3")}));
        // Halfway between its new neighbours s1 and s2: (1000 + 2000) / 2 = 1500. Only the dragged
        // card needs a new rank.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 1500.0);
        QCOMPARE(f.card(QStringLiteral("a"))->sprintId, Nullable<QString>(QStringLiteral("sp1")));
        QCOMPARE(f.store.past().size(), size_t(1));
    }

    void reorderInTheBacklog_data() {
        QTest::addColumn<int>("targetRow");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("rank");
        // Dropped on row 1, a lands between b and c: (2000 + 3000) / 2 = 2500. The step has the
        // same label as a move into the backlog, even though the card never left it.
        QTest::newRow("down by one") << 1 << QStringList{QStringLiteral("Riporta nel backlog")} << 2500.0;
        // Dropping a row on its own place must leave no history entry and keep the rank.
        QTest::newRow("back in place") << 0 << QStringList() << 1000.0;
    }

    void reorderInTheBacklog() {
        QFETCH(int, targetRow);
        QFETCH(QStringList, labels);
        QFETCH(double, rank);
        BacklogFixture f(planningDocument());
        f.drag(kSprintBacklog, QStringLiteral("a"), kSprintBacklog,
               f.list(kSprintBacklog)->handleRect(targetRow).center());
        QCOMPARE(f.labels(), labels);
        QCOMPARE(f.card(QStringLiteral("a"))->rank, rank);
        QCOMPARE(f.view()->liveList(kSprintBacklog).indexOf(u"a"), targetRow);
    }

    void rowsSlideAndTheDropSettles_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }

    void rowsSlideAndTheDropSettles() {
        QFETCH(bool, reduced);
        // Both rows set the variable, so a value inherited from the environment cannot decide the
        // result. It is set before the fixture is built and removed at the end so that later tests
        // run without it.
        qputenv("VELARO_REDUCED_MOTION", reduced ? "1" : "0");
        BacklogFixture f(planningDocument());
        CardRowList* backlog = f.list(kSprintBacklog);
        const QPoint start = f.handle(kSprintBacklog, QStringLiteral("a"));
        QTest::mousePress(backlog, Qt::LeftButton, {}, start);
        QTest::mouseMove(backlog, start + QPoint(0, 6));
        QVERIFY(f.view()->floatingRow()->isVisible());
        QTest::mouseMove(backlog, backlog->handleRect(2).center());
        QCOMPARE(f.view()->liveList(kSprintBacklog).indexOf(u"a"), 2);
        // The new order is in place at once in both modes; only the sliding of the rows depends on
        // the motion setting.
        QCOMPARE(backlog->isSliding(), !reduced);
        QTest::mouseRelease(backlog, Qt::LeftButton, {}, backlog->handleRect(2).center());
        // Past the last card there is no neighbour below, so the rank is the last one plus a step:
        // 3000 + 1000 = 4000. It is already written here, before the floating copy has finished
        // moving.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 4000.0);
        // The floating copy flies to the row's place, or goes at once.
        QCOMPARE(f.view()->floatingRow()->isVisible(), !reduced);
        // Keeps processing events until the copy is hidden, as the animation needs the event loop
        // to run.
        QTRY_VERIFY(!f.view()->floatingRow()->isVisible());
        qunsetenv("VELARO_REDUCED_MOTION");
    }

    void keyboardMovesACardIntoTheNextList() {
        BacklogFixture f(planningDocument());
        CardRowList* backlog = f.list(kSprintBacklog);
        // c is the last backlog card, so a single Down is enough to leave the list.
        backlog->focusCard(QStringLiteral("c"));
        QTest::keyClick(backlog, Qt::Key_Space);
        QVERIFY(f.view()->isDragging());
        QTest::keyClick(backlog, Qt::Key_Down); // past the backlog's end: the active sprint's top
        QCOMPARE(f.view()->liveList(QStringLiteral("sp1")).first(), QStringLiteral("c"));
        QVERIFY(f.store.past().empty());
        CardRowList* sprint = f.list(QStringLiteral("sp1"));
        // From here the keys go to the sprint's list, because the held card now lives there. This
        // Down takes c from above s1 to between s1 and s2; the second Space drops it.
        QTest::keyClick(sprint, Qt::Key_Down);
        QTest::keyClick(sprint, Qt::Key_Space);
        QVERIFY(!f.view()->isDragging());
        QCOMPARE(f.card(QStringLiteral("c"))->sprintId, Nullable<QString>(QStringLiteral("sp1")));
        // Between s1 and s2: (1000 + 2000) / 2 = 1500. The stop at the top of the sprint along the
        // way left no trace in the history.
        QCOMPARE(f.card(QStringLiteral("c"))->rank, 1500.0);
        QCOMPARE(f.labels(), QStringList{QStringLiteral("Pianifica nello sprint")});
        QCOMPARE(sprint->focusedCardId(), QStringLiteral("c"));
    }

    void escapePutsAHeldCardBack() {
        BacklogFixture f(planningDocument());
        CardRowList* backlog = f.list(kSprintBacklog);
        backlog->focusCard(QStringLiteral("a"));
        QTest::keyClick(backlog, Qt::Key_Space);
        QTest::keyClick(backlog, Qt::Key_Down);
        // Makes sure the card really moved; without this the check after Escape would pass even if
        // the Down key did nothing.
        QCOMPARE(f.view()->liveList(kSprintBacklog).indexOf(u"a"), 1);
        QTest::keyClick(backlog, Qt::Key_Escape);
        QVERIFY(!f.view()->isDragging());
        QCOMPARE(f.view()->liveList(kSprintBacklog).indexOf(u"a"), 0);
        QVERIFY(f.store.past().empty());
    }

    void rowClickOpensTheCardAndTheBadgeTheEditor() {
        BacklogFixture f(planningDocument());
        CardRowList* backlog = f.list(kSprintBacklog);
        // A click on the points badge opens a popover and must not also count as a click on the
        // row, which would open the card.
        QTest::mouseClick(backlog, Qt::LeftButton, {}, backlog->pointsRect(0).center());
        QVERIFY(!f.store.overlays().openCardId);
        QTRY_VERIFY(Popover::anyOpen());
        // Closes the editor so that the next clicks act on the list with no popover open.
        for (Popover* popover : Popover::openPopovers()) {
            popover->close();
        }
        QTest::mouseClick(backlog, Qt::LeftButton, {}, backlog->handleRect(1).center());
        QVERIFY(!f.store.overlays().openCardId); // the grip only drags
        QTest::mouseClick(backlog, Qt::LeftButton, {}, backlog->rowRect(1).center());
        QCOMPARE(f.store.overlays().openCardId, Nullable<QString>(QStringLiteral("b")));
    }

    void rightClickOpensTheCardsQuickMenu() {
        BacklogFixture f(planningDocument());
        CardRowList* backlog = f.list(kSprintBacklog);
        // The event is built and sent by hand, since QTest's mouse functions deliver mouse events
        // and not the context menu event that a platform right click brings. Row 1 is card b.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, backlog->rowRect(1).center(),
                               backlog->mapToGlobal(backlog->rowRect(1).center()));
        QApplication::sendEvent(backlog, &menu);
        QTRY_VERIFY(Popover::anyOpen());
        auto* duplicate = f.window->findChild<MenuItem*>(QStringLiteral("quickDuplicate"));
        QVERIFY(duplicate);
        QTest::mouseClick(duplicate, Qt::LeftButton);
        QCOMPARE(f.view()->liveList(kSprintBacklog).size(), 4); // the copy stays in the backlog, right below
        // b keeps its index, so the copy was not inserted above it.
        QCOMPARE(f.view()->liveList(kSprintBacklog).at(1), QStringLiteral("b"));
    }

    void collapsedBoxHidesItsDatesAndCards() {
        BacklogFixture f(planningDocument());
        SprintBox* box = f.view()->sprintBox(QStringLiteral("sp2"));
        QVERIFY(box->list()->isVisible());
        // sp2 is used because it is planned and so has a start button that must survive the
        // collapse.
        QTest::mouseClick(box->findChild<QToolButton*>(QStringLiteral("sprintChevron")), Qt::LeftButton);
        QVERIFY(box->isCollapsed());
        QVERIFY(!box->list()->isVisible());
        QVERIFY(!box->findChild<DateField*>(QStringLiteral("sprintStart"))->isVisible());
        QVERIFY(box->startButton()->isVisible()); // the actions stay in reach
        // Collapsing is a state of the screen, not of the document.
        QVERIFY(f.store.past().empty());
    }

    void quickAddCreatesAStoryAtTheBottom_data() {
        QTest::addColumn<QString>("firstColumn");
        QTest::addColumn<bool>("listed");
        QTest::newRow("to do") << "todo" << true;
        // With the done column first, the new card is done from birth. It is created all the same,
        // but the backlog does not list done cards.
        QTest::newRow("done first") << "done" << false;
    }

    void quickAddCreatesAStoryAtTheBottom() {
        QFETCH(QString, firstColumn);
        QFETCH(bool, listed);
        WorkspaceDocument doc = planningDocument();
        Board board = *doc.boards.first();
        // Brings the chosen column to the front and keeps the others in their order. The edit is
        // made on a copy of the board, which then replaces the record in the document.
        std::stable_partition(board.statuses.begin(), board.statuses.end(),
                              [&](const Column& column) { return column.id == firstColumn; });
        doc.boards = {makeRecord<Board>(board)};
        BacklogFixture f(doc);
        // The spaces around the title must be trimmed away before the card is stored.
        QTest::keyClicks(f.view()->quickAdd(), QStringLiteral("  Esporta preventivi  "));
        QTest::keyClick(f.view()->quickAdd(), Qt::Key_Return);
        QVERIFY(f.view()->quickAdd()->text().isEmpty());
        const Ptr<Card> created = f.store.data().cards.last();
        QCOMPARE(created->title, QStringLiteral("Esporta preventivi"));
        QCOMPARE(created->type, Nullable<QString>(QStringLiteral("story")));
        QCOMPARE(created->status, firstColumn);
        QVERIFY(!created->sprintId);
        // In the "to do" case the new card must be the last of the list, not merely somewhere in
        // it.
        QCOMPARE(f.view()->liveList(kSprintBacklog).endsWith(created->id), listed);
        // A title of spaces alone creates nothing: the history still holds just the one step from
        // the first card.
        QTest::keyClicks(f.view()->quickAdd(), QStringLiteral("   "));
        QTest::keyClick(f.view()->quickAdd(), Qt::Key_Return);
        QCOMPARE(f.store.past().size(), size_t(1));
    }

    void startIsDisabledWhileASprintIsActive_data() {
        QTest::addColumn<bool>("active");
        QTest::newRow("one active") << true;
        QTest::newRow("none active") << false;
    }

    void startIsDisabledWhileASprintIsActive() {
        QFETCH(bool, active);
        WorkspaceDocument doc = planningDocument();
        if (!active) {
            // Removes sp1, the active sprint, relying on planningDocument() adding it first.
            doc.sprints.removeAt(0);
        }
        BacklogFixture f(doc);
        for (const QString& id : {QStringLiteral("sp2"), QStringLiteral("sp3")}) {
            Button* start = f.view()->sprintBox(id)->startButton();
            QVERIFY(start->isVisible());
            QCOMPARE(start->isEnabled(), !active);
            QCOMPARE(start->toolTip(),
                     active ? QStringLiteral("Chiudi prima lo sprint attivo") : QStringLiteral("Avvia lo sprint"));
        }
        // With an active sprint this clicks a disabled button, and sp3 must stay planned.
        // Otherwise sp3 starts even though sp2 comes before it, so planned sprints need not start
        // in order.
        QTest::mouseClick(f.view()->sprintBox(QStringLiteral("sp3"))->startButton(), Qt::LeftButton);
        QCOMPARE(findSprint(f.store.data(), QStringLiteral("sp3"))->state,
                 active ? QStringLiteral("planned") : QStringLiteral("active"));
        if (!active) {
            // The started sprint comes first; the other planned one can no longer start.
            QCOMPARE(f.view()->sprintBoxes().first()->sprintId(), QStringLiteral("sp3"));
            QVERIFY(!f.view()->sprintBox(QStringLiteral("sp2"))->startButton()->isEnabled());
            QVERIFY(!f.view()->sprintBox(QStringLiteral("sp3"))->startButton()->isVisible());
            QVERIFY(f.view()->sprintBox(QStringLiteral("sp3"))->closeButton()->isVisible());
        }
    }

    void closingMovesUnfinishedCardsWhereChosen_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("destination");
        // The choice is an index in the destination list: 0 is the backlog, 1 is sp2, 2 is sp3.
        // The empty destination stands for a null sprint id, which the test maps with value_or().
        QTest::newRow("next planned sprint") << 1 << "sp2";
        QTest::newRow("backlog") << 0 << "";
    }

    void closingMovesUnfinishedCardsWhereChosen() {
        QFETCH(int, choice);
        QFETCH(QString, destination);
        BacklogFixture f(planningDocument());
        // The spy has to be connected before the sprint is closed, as it records only signals
        // emitted after it was made.
        QSignalSpy celebrations(&f.store, &AppStore::celebrationRequested);
        QTest::mouseClick(f.view()->sprintBox(QStringLiteral("sp1"))->closeButton(), Qt::LeftButton);
        auto* dialog = f.window->findChild<CloseSprintDialog*>();
        QVERIFY(dialog && dialog->isOpen());
        QCOMPARE(dialog->message()->text(),
                 QStringLiteral("1 card completate su 3. Le 2 card non completate dove vanno?"));
        Select* select = dialog->destination();
        QVERIFY(select);
        QCOMPARE(select->count(), 3); // the backlog and the two planned sprints
        // The next planned sprint is preselected, so the backlog row also checks that changing the
        // choice takes effect.
        QCOMPARE(select->currentData().toString(), QStringLiteral("sp2"));
        QCOMPARE(select->itemText(2), QStringLiteral("In Sprint 3"));
        select->setCurrentIndex(choice);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

        const Ptr<Sprint> closed = findSprint(f.store.data(), QStringLiteral("sp1"));
        QCOMPARE(closed->state, QStringLiteral("closed"));
        // The points are frozen on the sprint at closing: 2 + 8 = 10 committed, 8 completed. They
        // must still count s1, although that card moves away in the same step.
        QCOMPARE(closed->committedPoints, Nullable<double>(10));
        QCOMPARE(closed->completedPoints, Nullable<double>(8));
        for (const QString& id : {QStringLiteral("s1"), QStringLiteral("s3")}) {
            QCOMPARE(f.card(id)->sprintId.value_or(QString()), destination);
        }
        // The done card stays with the closed sprint; only unfinished ones move.
        QCOMPARE(f.card(QStringLiteral("s2"))->sprintId, Nullable<QString>(QStringLiteral("sp1")));
        QCOMPARE(celebrations.count(), 1);
        QCOMPARE(celebrations.first().first().toString(), QStringLiteral("sprint"));
        QCOMPARE(f.labels(), QStringList{QStringLiteral("Chiudi sprint")});
        QVERIFY(!f.view()->sprintBox(QStringLiteral("sp1")));
        const QString list = destination.isEmpty() ? kSprintBacklog : destination;
        QVERIFY(f.view()->liveList(list).contains(u"s1"));
        QVERIFY(f.view()->liveList(list).contains(u"s3"));
        // The closed sprint joins the velocity panel.
        QCOMPARE(f.view()->velocityChart()->chart().columns.size(), 1);
        // With a single closed sprint the average is that sprint's own 8 points.
        QCOMPARE(f.view()->velocityAverage()->text(), QStringLiteral("media ultimi sprint: <b>8 pt</b>"));
    }

    void closingAFinishedSprintAsksNothing() {
        WorkspaceDocument doc = planningDocument();
        // Leaves s2, which is done, as the only card of sp1, so there is nothing to move and the
        // dialog offers no destination.
        doc.cards.removeIf([](const Ptr<Card>& card) { return card->id == u"s1" || card->id == u"s3"; });
        BacklogFixture f(doc);
        QTest::mouseClick(f.view()->sprintBox(QStringLiteral("sp1"))->closeButton(), Qt::LeftButton);
        auto* dialog = f.window->findChild<CloseSprintDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->message()->text(), QStringLiteral("1 card completate su 1. Ottimo lavoro! 🎉"));
        QVERIFY(!dialog->destination());
        QTest::mouseClick(dialog->findChild<Button*>(QStringLiteral("closeSprintCancel")), Qt::LeftButton);
        QCOMPARE(findSprint(f.store.data(), QStringLiteral("sp1"))->state, QStringLiteral("active"));
    }

    void deletingASprintAsksAndReturnsItsCards() {
        BacklogFixture f(planningDocument());
        QTest::mouseClick(f.view()->sprintBox(QStringLiteral("sp1"))->menuButton(), Qt::LeftButton);
        auto* remove = f.window->findChild<MenuItem*>(QStringLiteral("deleteSprint"));
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        // The question is asked through a shared object instead of a dialog in the window, so the
        // test waits for it to be pending and then answers it directly.
        QTRY_VERIFY(Confirmation::instance().pending().has_value());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Eliminare Sprint 1?"));
        QCOMPARE(Confirmation::instance().pending()->message, QStringLiteral("Le card tornano nel backlog."));
        Confirmation::instance().answer(true);
        QVERIFY(!findSprint(f.store.data(), QStringLiteral("sp1")));
        QCOMPARE(f.labels(), QStringList{QStringLiteral("Elimina sprint")});
        // The done card leaves every list; the others join the backlog in rank order.
        QCOMPARE(f.view()->liveList(kSprintBacklog),
                 (QStringList{QStringLiteral("a"), QStringLiteral("s1"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("s3")}));
        // Waits for the box to go, while the sprint's record was already gone right after the
        // answer.
        QTRY_VERIFY(!f.view()->sprintBox(QStringLiteral("sp1")));
    }

    void sprintDatesAndGoalAreEdited() {
        BacklogFixture f(planningDocument());
        SprintBox* box = f.view()->sprintBox(QStringLiteral("sp2"));
        auto* end = box->findChild<DateField*>(QStringLiteral("sprintEnd"));
        // The field already holds a date; selecting it all makes the typed text replace it. Return
        // then commits the entry.
        end->input()->selectAll();
        QTest::keyClicks(end->input(), QStringLiteral("30/03/2025"));
        QTest::keyClick(end->input(), Qt::Key_Return);
        // Typed as day/month/year, stored as an ISO date. The new end falls after sp3's start on
        // 24 March, and the edit is still accepted.
        QCOMPARE(findSprint(f.store.data(), QStringLiteral("sp2"))->endDate, QStringLiteral("2025-03-30"));
        // A cleared date is not written: the field shows the sprint's date again.
        auto* start = box->findChild<DateField*>(QStringLiteral("sprintStart"));
        start->input()->selectAll();
        QTest::keyClick(start->input(), Qt::Key_Delete);
        QTest::keyClick(start->input(), Qt::Key_Return);
        QCOMPARE(findSprint(f.store.data(), QStringLiteral("sp2"))->startDate, QStringLiteral("2025-03-10"));
        QCOMPARE(start->date(), Nullable<QString>(QStringLiteral("2025-03-10")));
        auto* goal = box->findChild<QLineEdit*>(QStringLiteral("sprintGoal"));
        // No Return is sent here: the goal is written as it is typed.
        QTest::keyClicks(goal, QStringLiteral("Demo"));
        QCOMPARE(findSprint(f.store.data(), QStringLiteral("sp2"))->goal, QStringLiteral("Demo"));
        // Edits of one sprint within a moment merge into one undo step.
        QCOMPARE(f.labels(), QStringList{QStringLiteral("Modifica sprint")});
    }

    void openSprintBoardShowsThatSprint() {
        BacklogFixture f(planningDocument());
        // Another sprint is chosen first, so that sp1 can be shown only because its own button was
        // clicked and not because it was shown already.
        f.page->sprintTab()->chooseSprint(QStringLiteral("sp3"));
        QTest::mouseClick(f.view()->sprintBox(QStringLiteral("sp1"))->openBoardButton(), Qt::LeftButton);
        QCOMPARE(f.page->activeTab(), QStringLiteral("sprint"));
        QVERIFY(f.page->sprintTab()->isVisible());
        QCOMPARE(f.page->sprintTab()->shownSprintId(), QStringLiteral("sp1"));
    }

    void newSprintAddsABox() {
        WorkspaceDocument doc = planningDocument();
        // Without sprints the panel for that case must be visible, and it must go as soon as the
        // first sprint exists.
        doc.sprints.clear();
        BacklogFixture f(doc);
        QVERIFY(f.view()->noSprintPanel()->isVisible());
        QTest::mouseClick(f.view()->newSprintButton(), Qt::LeftButton);
        QCOMPARE(f.view()->sprintBoxes().size(), 1);
        QVERIFY(!f.view()->noSprintPanel()->isVisible());
        const Ptr<Sprint> created = f.store.data().sprints.first();
        QCOMPARE(created->name, QStringLiteral("Sprint 1"));
        // The sprint starts on the fixture's day and lasts 14 days counting both ends: 4 to 17
        // March.
        QCOMPARE(created->startDate, QStringLiteral("2025-03-04"));
        QCOMPARE(created->endDate, QStringLiteral("2025-03-17"));
    }

    void velocityShowsTheLastSixAndTheAverageOfThree() {
        WorkspaceDocument doc = planningDocument();
        // Chosen so that a wrong window shows: the last three average 41 / 3 = 13.67, shown as 14,
        // while the last six would give 131 / 6, about 22.
        const QList<double> completed{30, 30, 30, 30, 10, 15, 16};
        for (int i = 0; i < completed.size(); ++i) {
            // Seven sprints, sp10 to sp16, ending two weeks apart from 1 October to 24 December
            // 2024. The distinct end dates give them a clear order in time.
            const QString end = QDate(2024, 10, 1).addDays(14 * i).toString(Qt::ISODate);
            doc.sprints.append(makeRecord<Sprint>(
                sprintOn(QStringLiteral("sp%1").arg(10 + i), QStringLiteral("closed"), end, end, [&](Sprint& sprint) {
                    sprint.committedPoints = 20;
                    sprint.completedPoints = completed[i];
                })));
        }
        BacklogFixture f(doc);
        const VelocityChart& chart = f.view()->velocityChart()->chart();
        QCOMPARE(chart.columns.size(), 6);
        // Seven closed sprints for six columns: the oldest, sp10, drops out.
        QCOMPARE(chart.columns.first().sprintId, QStringLiteral("sp11"));
        QCOMPARE(f.view()->velocityAverage()->text(), QStringLiteral("media ultimi sprint: <b>14 pt</b>"));
        QVERIFY(f.view()->velocityChart()->isVisible());
        // Four closed sprints are listed under the chart, newest first.
        QCOMPARE(f.view()->closedSprintLines()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
                 4);
        const QRectF bar = chart.columns.last().completed.rect;
        // The bar's rectangle is in the chart's coordinates and tooltipAt() takes a widget point,
        // so it has to be converted first.
        const QPoint at = f.view()->velocityChart()->toWidget(bar.center()).toPoint();
        QCOMPARE(f.view()->velocityChart()->tooltipAt(at), QStringLiteral("Sprint 16: 16 pt completati"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestBacklog)
#include "tst_backlog.moc"
