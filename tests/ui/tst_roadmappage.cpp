/*
 * Operates the roadmap page by mouse, keyboard and wheel and checks what reaches the store: the
 * roadmap's data, the number of undo steps and the label of the last one. A fixture builds the
 * page over a sample document, and the expected dates depend on that sample and on a today of 4
 * March 2025. Input goes to the timeline's viewport, the lane column or the header. Results are
 * read back from the store and from the timeline's layout, so data and drawing are checked against
 * each other. Tests that delete go through the shared confirmation and answer it themselves.
 */
#include "core/roadmap/TimelineLayout.h"
#include "tests/ui/RoadmapTestSupport.h"
#include "ui/roadmap/LaneColumn.h"
#include "ui/roadmap/RoadmapPage.h"
#include "ui/roadmap/RoadmapTimeline.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// QTest takes whole pixels, while the timeline reports its boxes in fractions.
QPoint centre(const QRectF& box) {
    return box.center().toPoint();
}

} // namespace

// Two facts about the sample recur in these tests: initiative i1 lies in lane l1 and runs from 10
// to 14 March 2025, and i2 lies in lane l2. Changing the sample moves the expected values
// throughout.
class TestRoadmapPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test and each data row. The confirmation is one object for the
    // whole process, so a question left open by a test that stopped early would reach the next
    // one. Answering false closes it without carrying out the deletion.
    void init() {
        if (Confirmation::instance().pending()) {
            Confirmation::instance().answer(false);
        }
    }

    // The document holds a roadmap, but the page is opened with an id that is not in it. It must
    // then show its notice instead of an empty timeline.
    void missingRoadmapSaysSo() {
        RoadmapFixture f(roadmapDocument(), QStringLiteral("nope"));
        QWidget* missing = f.page()->findChild<QWidget*>(QStringLiteral("roadmapMissing"));
        QVERIFY(missing && missing->isVisible());
    }

    void zoomSetsRangeAndScrollsToToday_data() {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("scrolls");
        // Nothing but today: the paddings of the zoom, widened to whole months (quarters at the start).
        QTest::newRow("week") << "week" << QDate(2025, 2, 1) << QDate(2025, 4, 30) << true;
        QTest::newRow("month") << "month" << QDate(2025, 1, 1) << QDate(2025, 5, 31) << true;
        // 335 days of 2.6 px fit the window: nothing to scroll.
        QTest::newRow("quarter") << "quarter" << QDate(2024, 10, 1) << QDate(2025, 8, 31) << false;
    }

    // With the initiatives removed, only today determines the range. The roadmap starts at a zoom
    // other than the one under test, so the click is a real change. Zoom is stored with the
    // roadmap but adds no undo step.
    void zoomSetsRangeAndScrollsToToday() {
        QFETCH(QString, zoom);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        Roadmap empty = sampleRoadmap();
        empty.items.clear();
        empty.zoom = zoom == u"month" ? QStringLiteral("week") : QStringLiteral("month");
        RoadmapFixture f(roadmapDocument(empty));
        SegmentedSwitch* switcher = f.page()->zoomSwitch();
        QTest::mouseClick(switcher, Qt::LeftButton, {}, switcher->segmentRect(zoom).center());

        QCOMPARE(f.roadmap()->zoom, zoom);
        QCOMPARE(f.undoCount(), 0);
        QCOMPARE(f.timeline()->range().start, start);
        QCOMPARE(f.timeline()->range().end, end);
        // Today's column starts at 30 % of the visible width, as far as the range lets it.
        QFETCH(bool, scrolls);
        QScrollBar* bar = f.timeline()->horizontalScrollBar();
        // For the quarter zoom, today is 154 days after 1 October, so todayX is 154 * 2.6 = 400.4.
        // In a viewport 1000 px wide, wanted would be 400.4 - 300, rounded to 100.
        const double todayX = double(start.daysTo(QDate(2025, 3, 4))) * f.timeline()->range().pxPerDay;
        const int wanted = int(std::round(todayX - 0.3 * f.viewport()->width()));
        QCOMPARE(bar->value(), scrolls ? wanted : 0);
        // Guards the expectation itself: in the scrolling rows the bar must be able to reach
        // wanted, and in the quarter row it must not. Otherwise a window of another size could let
        // the value check pass or fail for the wrong reason.
        QCOMPARE(bar->maximum() >= wanted, scrolls);
    }

    // End dates are inclusive, so two initiatives that share only 14 March already overlap and
    // need a row each. The lane's height, the distance between the bars and the labels beside them
    // must all follow from that.
    void overlappingInitiativesTakeTwoRows() {
        Roadmap roadmap = sampleRoadmap();
        // The second starts on the day the first ends.
        roadmap.items.append(initiative(QStringLiteral("i3"), QStringLiteral("l1"), "2025-03-14", "2025-03-20"));
        RoadmapFixture f(roadmapDocument(roadmap));

        const TimelineLane& first = f.timeline()->lanes()[0];
        QCOMPARE(first.rows, 2);
        QCOMPARE(first.height, 96.0);
        QCOMPARE(f.timeline()->barRect(QStringLiteral("i3")).top() - f.timeline()->barRect(QStringLiteral("i1")).top(),
                 TimelineGeometry::kRowPitch);
        // The label beside the band is as high as it, and the next one starts below it.
        QCOMPARE(f.page()->laneColumn()->row(QStringLiteral("l1"))->height(), 96);
        QCOMPARE(f.page()->laneColumn()->row(QStringLiteral("l2"))->y(), 96);
    }

    void barDragsWriteTheirDatesOnRelease_data() {
        QTest::addColumn<QString>("grip"); // where the press lands: left, body or right
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Ten days back from 14 March is 4 March, before the start, so the end stops at 10 March.
        // The shortest initiative is one day, with both dates equal.
        QTest::newRow("right handle 10 days left: one day on its start") << "right" << -10 << "2025-03-10"
                                                                         << "2025-03-10";
        QTest::newRow("right handle 3 days right") << "right" << 3 << "2025-03-10"
                                                   << "2025-03-17";
        // Eight days on from 10 March is 18 March; the start stops at the end date, 14 March, and
        // does not push it along.
        QTest::newRow("left handle past the end stops there") << "left" << 8 << "2025-03-14"
                                                              << "2025-03-14";
        QTest::newRow("left handle 2 days left") << "left" << -2 << "2025-03-08"
                                                 << "2025-03-14";
        // A press on the body shifts both dates by the same six days, so the length stays at five
        // days.
        QTest::newRow("body 6 days right") << "body" << 6 << "2025-03-16"
                                           << "2025-03-20";
    }

    // Runs one drag as separate press, move and release events, so the state in between can be
    // checked. The dates change only on release and as a single undo step, however far the pointer
    // went.
    void barDragsWriteTheirDatesOnRelease() {
        QFETCH(QString, grip);
        QFETCH(int, days);
        QFETCH(QString, start);
        QFETCH(QString, end);
        RoadmapFixture f;
        f.scrollToStart();
        const QRectF bar = f.timeline()->barRect(QStringLiteral("i1"));
        const int y = int(bar.center().y());
        // Three pixels inside an edge is where a handle is grabbed; the middle of the bar carries
        // the whole of it.
        const int x = grip == u"left"    ? int(bar.left()) + 3
                      : grip == u"right" ? int(bar.right()) - 3
                                         : int(bar.center().x());
        // The distance is rounded to whole pixels, so the page has to round back to the nearest
        // day and not cut off the fraction.
        const int dx = int(std::round(days * f.timeline()->range().pxPerDay));

        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseMove(f.viewport(), QPoint(x + dx, y));
        // Nothing is written while dragging; the bar shows the provisional dates.
        QCOMPARE(f.item(QStringLiteral("i1"))->start, QStringLiteral("2025-03-10"));
        // A drag object exists during the press, and moved tells a drag from a click. After the
        // release the object must be gone.
        QVERIFY(f.timeline()->drag() && f.timeline()->drag()->moved);
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, QPoint(x + dx, y));

        QCOMPARE(f.item(QStringLiteral("i1"))->start, start);
        QCOMPARE(f.item(QStringLiteral("i1"))->end, end);
        QCOMPARE(f.item(QStringLiteral("i1"))->laneId, QStringLiteral("l1"));
        QVERIFY(!f.timeline()->drag());
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.lastLabel(), QStringLiteral("Modifica iniziativa"));
        // A release after a drag must not also count as the click that opens the initiative.
        QVERIFY(f.page()->openInitiative().isEmpty());
        // The bar is drawn where the stored dates say.
        QCOMPARE(f.timeline()->barRect(QStringLiteral("i1")).left(),
                 f.timeline()->dayX(QDate::fromString(start, Qt::ISODate)));
    }

    // Straight down into the next lane: a move, though the dates stay.
    void movedBarChangesLaneUnderThePointer() {
        RoadmapFixture f;
        f.scrollToStart();
        const QRectF bar = f.timeline()->barRect(QStringLiteral("i1"));
        const TimelineLane& second = f.timeline()->lanes()[1];
        // A lane's top is measured from below the header, hence kTop is added. The x stays at the
        // bar's centre, so the pointer covers no days.
        const QPoint to(int(bar.center().x()), int(RoadmapTimeline::kTop + second.top + 20));
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, centre(bar));
        QTest::mouseMove(f.viewport(), to);
        // While carried, the bar is drawn in the lane under the pointer.
        QCOMPARE(f.timeline()->lanes()[1].bars.size(), 2);
        QVERIFY(f.timeline()->lanes()[0].bars.isEmpty());
        // Only the layout has changed so far: the timeline already shows two bars in the second
        // lane, while the store still has i1 in l1.
        QCOMPARE(f.item(QStringLiteral("i1"))->laneId, QStringLiteral("l1"));
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, to);

        QCOMPARE(f.item(QStringLiteral("i1"))->laneId, QStringLiteral("l2"));
        QCOMPARE(f.item(QStringLiteral("i1"))->start, QStringLiteral("2025-03-10"));
        QCOMPARE(f.undoCount(), 1);
    }

    // A click goes through the same press and release as a drag, so a small movement has to be
    // tolerated. The whole document is compared, which would also catch a write that left the
    // dates as they were.
    void pressAndReleaseWithoutMovingOpensAndChangesNothing() {
        RoadmapFixture f;
        f.scrollToStart();
        const WorkspaceDocument before = f.store.data();
        QSignalSpy opened(f.page(), &RoadmapPage::initiativeOpened);
        const QPoint at = centre(f.timeline()->barRect(QStringLiteral("i1")));
        // A tremble of 2 px is still a click.
        f.drag(at, at + QPoint(2, 1));

        QCOMPARE(opened.size(), 1);
        QCOMPARE(f.page()->openInitiative(), QStringLiteral("i1"));
        QCOMPARE(f.store.data(), before);
        QCOMPARE(f.undoCount(), 0);
    }

    // Escape arrives while the button is still down. The release that follows must be ignored
    // altogether: it may neither write the dates nor be taken for a click that opens the
    // initiative.
    void escapeCancelsADrag() {
        RoadmapFixture f;
        f.scrollToStart();
        const QPoint at = centre(f.timeline()->barRect(QStringLiteral("i1")));
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(f.viewport(), at + QPoint(60, 0));
        QTest::keyClick(f.timeline(), Qt::Key_Escape);
        QVERIFY(!f.timeline()->drag());
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, at + QPoint(60, 0));
        QCOMPARE(f.item(QStringLiteral("i1"))->start, QStringLiteral("2025-03-10"));
        QCOMPARE(f.undoCount(), 0);
        QVERIFY(f.page()->openInitiative().isEmpty());
    }

    void doubleClickOnALaneCreatesThereAndOpens() {
        RoadmapFixture f;
        f.scrollToStart();
        const TimelineLane& second = f.timeline()->lanes()[1];
        const QDate day(2025, 2, 3);
        // Two pixels into the day column avoids the boundary with the day before. Six pixels above
        // the lane's lower edge hits the empty strip under the bars, because a double click on a
        // bar would not ask for a new initiative.
        const QPoint at(int(f.timeline()->dayX(day) + 2), int(RoadmapTimeline::kTop + second.top + second.height - 6));
        QTest::mouseDClick(f.viewport(), Qt::LeftButton, {}, at);

        QCOMPARE(f.roadmap()->items.size(), 3);
        const Initiative& created = f.roadmap()->items.last();
        QCOMPARE(created.laneId, QStringLiteral("l2"));
        QCOMPARE(created.start, QStringLiteral("2025-02-03"));
        // From 3 February to 2 March is 28 days with both ends counted: 26 in February and 2 in
        // March.
        QCOMPARE(created.end, QStringLiteral("2025-03-02"));
        QCOMPARE(f.page()->openInitiative(), created.id);
    }

    void keysMoveTheFocusedBar_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("right: a day later") << int(Qt::Key_Right) << false << "2025-03-11"
                                            << "2025-03-15";
        QTest::newRow("left: a day earlier") << int(Qt::Key_Left) << false << "2025-03-09"
                                             << "2025-03-13";
        QTest::newRow("shift right: a week later") << int(Qt::Key_Right) << true << "2025-03-17"
                                                   << "2025-03-21";
        QTest::newRow("shift left: a week earlier") << int(Qt::Key_Left) << true << "2025-03-03"
                                                    << "2025-03-07";
    }

    // Taking focus by Tab selects the first bar at once, so the arrow keys work without a click.
    // Both dates move together, by one day or with Shift by seven, and each press is one undo
    // step.
    void keysMoveTheFocusedBar() {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QString, start);
        QFETCH(QString, end);
        RoadmapFixture f;
        f.timeline()->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.timeline()->focusedItem(), QStringLiteral("i1"));
        QTest::keyClick(f.timeline(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(f.item(QStringLiteral("i1"))->start, start);
        QCOMPARE(f.item(QStringLiteral("i1"))->end, end);
        QCOMPARE(f.undoCount(), 1);
    }

    // Tab moves on to the next bar and stays in the timeline while there is one. Opening by Return
    // changes no data, so it leaves no undo step.
    void tabWalksTheBarsAndEnterOpens() {
        RoadmapFixture f;
        f.timeline()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.timeline(), Qt::Key_Tab);
        QCOMPARE(f.timeline()->focusedItem(), QStringLiteral("i2"));
        QTest::keyClick(f.timeline(), Qt::Key_Return);
        QCOMPARE(f.page()->openInitiative(), QStringLiteral("i2"));
        QCOMPARE(f.undoCount(), 0);
    }

    void wheelScrollsTheTimeAxis_data() {
        QTest::addColumn<bool>("shift");
        QTest::newRow("wheel") << false;
        QTest::newRow("shift and wheel") << true;
    }

    // An ordinary vertical wheel movement must scroll sideways, with or without Shift.
    void wheelScrollsTheTimeAxis() {
        QFETCH(bool, shift);
        RoadmapFixture f;
        QScrollBar* bar = f.timeline()->horizontalScrollBar();
        const int before = bar->value();
        const QPointF at(300, 400);
        // The pixel delta is empty and the angle is -120, one notch of a common wheel towards the
        // user. One notch is expected to move the bar by exactly one single step.
        QWheelEvent wheel(at, f.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.viewport(), &wheel);
        QCOMPARE(bar->value(), before + bar->singleStep());
    }

    // The labels are a widget beside the timeline with no scroll bar of their own here, so a wheel
    // over them has to move the timeline's bar. Twenty extra lanes make the content taller than
    // the window.
    void wheelOverTheLaneLabelsScrollsTheLanes() {
        RoadmapFixture f;
        for (int i = 0; i < 20; ++i)
            QTest::mouseClick(f.page()->laneColumn()->addLaneButton(), Qt::LeftButton);
        QScrollBar* bar = f.timeline()->verticalScrollBar();
        // The scroll range follows the new lanes only once pending layout events have run, so the
        // check is repeated until it holds.
        QTRY_VERIFY(bar->maximum() > 0);
        LaneRow* row = f.page()->laneColumn()->row(QStringLiteral("l1"));
        const int rowTop = row->y();
        const QPointF at(40, 300);
        QWheelEvent wheel(at, f.page()->laneColumn()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.page()->laneColumn(), &wheel);
        QVERIFY(bar->value() > 0);
        // The labels follow the lanes.
        QTRY_COMPARE(row->y(), rowTop - bar->value());
    }

    void milestonesAreAddedAndEditedInTheirPopover() {
        RoadmapFixture f;
        QTest::mouseClick(f.page()->findChild<QWidget*>(QStringLiteral("roadmapNewMilestone")), Qt::LeftButton);
        QCOMPARE(f.roadmap()->milestones.size(), 1);
        const QString id = f.roadmap()->milestones[0].id;
        // A new milestone is placed 14 days after today, 4 March.
        QCOMPARE(f.roadmap()->milestones[0].date, QStringLiteral("2025-03-18"));

        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, centre(f.timeline()->milestoneRect(id)));
        Popover* popover = f.timeline()->milestonePopover();
        QVERIFY(popover && popover->isOpen());
        auto* title = popover->findChild<InlineField*>(QStringLiteral("milestoneTitle"));
        // The title gets the focus after the popover has opened, so the test waits for it; keys
        // sent earlier could go elsewhere.
        QTRY_VERIFY(title->hasFocus());
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Lancio"));
        QCOMPARE(f.roadmap()->milestones[0].title, QStringLiteral("Lancio"));
        // One step is the creation and the other the whole renaming: the six letters are stored as
        // they are typed but join into one undo step.
        QCOMPARE(f.undoCount(), 2);

        QTest::mouseClick(popover->findChild<QWidget*>(QStringLiteral("milestoneDelete")), Qt::LeftButton);
        QVERIFY(f.roadmap()->milestones.isEmpty());
        QVERIFY(!popover->isOpen());
    }

    // A lane takes its initiatives with it, and cards linked to those lose their link but remain.
    // All of this is one undo step, so a single undo must bring back a document equal to the one
    // before.
    void deletingALaneUnlinksItsCardsAndUndoRelinks() {
        RoadmapFixture f;
        const WorkspaceDocument before = f.store.data();
        f.openLaneMenu(QStringLiteral("l1"));
        QTest::mouseClick(f.page()
                              ->laneColumn()
                              ->row(QStringLiteral("l1"))
                              ->menu()
                              ->findChild<MenuItem*>(QStringLiteral("laneDelete")),
                          Qt::LeftButton);
        // Choosing the menu entry only asks; the message counts the one initiative in the lane.
        // Nothing is removed until the question is answered with true.
        QVERIFY(Confirmation::instance().pending());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Eliminare il flusso “Prodotto”?"));
        QCOMPARE(Confirmation::instance().pending()->message, QStringLiteral("Verranno eliminate anche 1 iniziative."));
        Confirmation::instance().answer(true);

        QCOMPARE(f.roadmap()->lanes.size(), 1);
        QVERIFY(!f.item(QStringLiteral("i1")));
        QCOMPARE(findCard(f.store.data(), QStringLiteral("a"))->epicId, Nullable<QString>());
        QCOMPARE(findCard(f.store.data(), QStringLiteral("b"))->epicId, Nullable<QString>());
        // The row is looked up again by id and not kept in a variable, because the widget goes
        // away with its lane.
        QVERIFY(!f.page()->laneColumn()->row(QStringLiteral("l1")));
        QCOMPARE(f.undoCount(), 1);

        f.store.undo();
        QCOMPARE(f.store.data(), before);
        QVERIFY(f.page()->laneColumn()->row(QStringLiteral("l1")));
    }

    void laneMenuColoursAndReorders() {
        RoadmapFixture f;
        f.openLaneMenu(QStringLiteral("l1"));
        LaneRow* row = f.page()->laneColumn()->row(QStringLiteral("l1"));
        // The first lane has nowhere to go, so its entry for moving up is disabled and not simply
        // without effect.
        QVERIFY(!row->menu()->findChild<MenuItem*>(QStringLiteral("laneUp"))->isEnabled());
        QTest::mouseClick(row->menu()->findChild<MenuItem*>(QStringLiteral("laneDown")), Qt::LeftButton);
        QCOMPARE(f.roadmap()->lanes[1].id, QStringLiteral("l1"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Riordina flussi"));
        // The bands follow the new order.
        QCOMPARE(f.timeline()->lanes()[0].laneId, QStringLiteral("l2"));
        QVERIFY(f.page()->laneColumn()->row(QStringLiteral("l1"))->y() > 0);
    }

    void laneMenuSetsColourAndWorkstream() {
        WorkspaceDocument doc = roadmapDocument();
        // The sample has no workstream that the test could choose, so one is added before the page
        // is built. The lane starts unlinked, which the menu shows by ticking its "none" entry.
        doc.workstreams.append(workstream(QStringLiteral("w1"), 1000));
        RoadmapFixture f(doc);
        f.openLaneMenu(QStringLiteral("l1"));
        Popover* menu = f.page()->laneColumn()->row(QStringLiteral("l1"))->menu();
        QVERIFY(menu->findChild<MenuItem*>(QStringLiteral("laneWorkstream:none"))->isTicked());
        QTest::mouseClick(menu->findChild<MenuItem*>(QStringLiteral("laneWorkstream:w1")), Qt::LeftButton);
        QCOMPARE(f.roadmap()->lanes[0].workstreamId, QStringLiteral("w1"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Collega workstream"));
        // The label names the linked workstream under the lane's name.
        auto* linked =
            f.page()->laneColumn()->row(QStringLiteral("l1"))->findChild<QLabel*>(QStringLiteral("laneWorkstream"));
        QVERIFY(linked->isVisible());
        QCOMPARE(linked->text(), QStringLiteral("w1"));

        // The menu is opened again and its pointer fetched anew, since the previous choice ended
        // the earlier use of it. Link and colour are separate undo steps.
        f.openLaneMenu(QStringLiteral("l1"));
        menu = f.page()->laneColumn()->row(QStringLiteral("l1"))->menu();
        QTest::mouseClick(menu->findChild<ColorSwatches*>(QStringLiteral("laneColor"))->swatch(QStringLiteral("rose")),
                          Qt::LeftButton);
        QCOMPARE(f.roadmap()->lanes[0].color, QStringLiteral("rose"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Colore flusso"));
        QCOMPARE(f.undoCount(), 2);
    }

    void todayButtonScrollsBackToToday() {
        RoadmapFixture f;
        QScrollBar* bar = f.timeline()->horizontalScrollBar();
        const int atToday = bar->value();
        // The test needs a starting position other than 0; otherwise returning there from 0 would
        // prove nothing.
        QVERIFY(atToday > 0);
        bar->setValue(0);
        QTest::mouseClick(f.page()->findChild<QWidget*>(QStringLiteral("roadmapToday")), Qt::LeftButton);
        // The position is polled, so the button is free to scroll gradually. Scrolling is a matter
        // of view and must not become an undo step.
        QTRY_COMPARE(bar->value(), atToday);
        QCOMPARE(f.undoCount(), 0);
    }

    // Each of the four letters is stored at once, but together they are one undo step, so undoing
    // restores the old name and not a half typed one.
    void renamingALaneIsOneStep() {
        RoadmapFixture f;
        InlineField* name = f.page()->laneColumn()->row(QStringLiteral("l2"))->nameField();
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Dati"));
        QCOMPARE(f.roadmap()->lanes[1].name, QStringLiteral("Dati"));
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.lastLabel(), QStringLiteral("Rinomina flusso"));
    }

    void addLaneAndLanePlus() {
        RoadmapFixture f;
        QTest::mouseClick(f.page()->laneColumn()->addLaneButton(), Qt::LeftButton);
        QCOMPARE(f.roadmap()->lanes.size(), 3);
        QCOMPARE(f.roadmap()->lanes[2].name, QStringLiteral("Nuovo flusso"));
        QCOMPARE(f.roadmap()->lanes[2].color, QStringLiteral("sky"));

        LaneRow* row = f.page()->laneColumn()->row(QStringLiteral("l2"));
        // The add button is hidden while the row is at rest, so the pointer enters the row before
        // the click.
        QTest::mouseMove(row, QPoint(20, 20));
        QTest::mouseClick(row->addButton(), Qt::LeftButton);
        const Initiative& created = f.roadmap()->items.last();
        QCOMPARE(created.laneId, QStringLiteral("l2"));
        // An initiative added from the lane's button starts today, since there is no clicked
        // position to take a day from. Its colour stays null.
        QCOMPARE(created.start, QStringLiteral("2025-03-04"));
        QCOMPARE(created.color, Nullable<QString>());
        // Made from the lane, it is not opened.
        QVERIFY(f.page()->openInitiative().isEmpty());
    }

    // The buttons are hidden at rest, and a hidden widget cannot be reached by Tab. Focus on the
    // name must therefore show them first. After that the order is name, add, menu, and Space
    // works on each button like a click.
    void laneButtonsAreReachedByTab() {
        RoadmapFixture f;
        LaneRow* row = f.page()->laneColumn()->row(QStringLiteral("l1"));
        QVERIFY(!row->addButton()->isVisible());
        row->nameField()->setFocus();
        QTRY_VERIFY(row->addButton()->isVisible());
        QTest::keyClick(row->nameField(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), row->addButton());
        // Adding an initiative must leave the button in place with its focus, or the next Tab
        // would start from somewhere else.
        QTest::keyClick(row->addButton(), Qt::Key_Space);
        QCOMPARE(f.roadmap()->items.last().laneId, QStringLiteral("l1"));
        QTest::keyClick(row->addButton(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), row->menuButton());
        QTest::keyClick(row->menuButton(), Qt::Key_Space);
        QTRY_VERIFY(row->menu() && row->menu()->isOpen());
    }

    // An initiative needs a lane to lie in. Without one the first click creates only the lane, and
    // a second click on the same button creates the initiative and opens it.
    void newInitiativeWithoutLanesMakesTheMainLane() {
        Roadmap bare = sampleRoadmap();
        bare.lanes.clear();
        bare.items.clear();
        RoadmapFixture f(roadmapDocument(bare));
        QWidget* button = f.page()->findChild<QWidget*>(QStringLiteral("roadmapNewInitiative"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.roadmap()->lanes.size(), 1);
        QCOMPARE(f.roadmap()->lanes[0].name, QStringLiteral("Flusso principale"));
        QCOMPARE(f.roadmap()->lanes[0].color, QStringLiteral("periwinkle"));
        QVERIFY(f.roadmap()->items.isEmpty());
        QCOMPARE(f.lastLabel(), QStringLiteral("Nuovo flusso"));

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.roadmap()->items.size(), 1);
        QCOMPARE(f.page()->openInitiative(), f.roadmap()->items[0].id);
    }

    void summaryCountsAndAverages_data() {
        QTest::addColumn<QList<double>>("points"); // of the cards linked to i1; the first one is done
        QTest::addColumn<bool>("secondDone");
        QTest::addColumn<QString>("summary");
        // By points this would be 8 of 8, or 100%. One card without points makes each card weigh
        // the same, so two of three gives 66.7, shown as 67%.
        QTest::newRow("5, 3, 0 points weigh one each: two of three done") << QList<double>{5, 3, 0} << true
                                                                          << "1 iniziative · 0 in corso · "
                                                                             "avanzamento medio 67%";
        // Both cards have points here, so they are the weights: 5 of 8 is 62.5%, rounded up to
        // 63%. Counting cards would give 50%.
        QTest::newRow("5 and 3 points, the 5 done")
            << QList<double>{5, 3} << false << "1 iniziative · 0 in corso · avanzamento medio 63%";
    }

    void summaryCountsAndAverages() {
        QFETCH(QList<double>, points);
        QFETCH(bool, secondDone);
        QFETCH(QString, summary);
        Roadmap roadmap = sampleRoadmap();
        // Dropping the second initiative leaves i1 alone, so the average shown is the progress of
        // i1 itself.
        roadmap.items.removeLast();
        WorkspaceDocument doc = DocumentBuilder().add(sampleBoard()).add(roadmap);
        RecordList<Card> cards;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const bool done = i == 0 || (i == 1 && secondDone);
            cards.append(card(QStringLiteral("c%1").arg(i), done ? QStringLiteral("done") : QStringLiteral("todo"),
                              1000.0 * double(i + 1), [&](Card& c) {
                                  c.epicId = QStringLiteral("i1");
                                  // A 0 in the table stands for a card without points: it is
                                  // stored as no value and not as the number 0.
                                  c.points = points[i] > 0 ? std::optional<double>(points[i]) : std::nullopt;
                              }));
        }
        doc.cards = cards;
        RoadmapFixture f(doc);
        // The label holds rich text, so its tags are removed before the words are compared.
        QCOMPARE(f.page()->summaryLabel()->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))), summary);
    }

    // The comparison for the empty roadmap is exact, so it also proves that no mention of risk
    // appears there. It fixes the average at 0% as well, where there is no initiative to divide
    // by.
    void summaryShowsRiskOnlyWhenThere() {
        RoadmapFixture empty(roadmapDocument([] {
            Roadmap roadmap = sampleRoadmap();
            roadmap.items.clear();
            return roadmap;
        }()));
        QCOMPARE(empty.page()->summaryLabel()->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))),
                 QStringLiteral("0 iniziative · 0 in corso · avanzamento medio 0%"));

        Roadmap risky = sampleRoadmap();
        risky.items[1].status = QStringLiteral("at_risk");
        RoadmapFixture f(roadmapDocument(risky));
        QVERIFY(f.page()->summaryLabel()->text().contains(QStringLiteral("1 a rischio")));
    }

    void headerRenamesFavoursAndDeletes() {
        RoadmapFixture f;
        InlineField* title = f.page()->titleField();
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Piano prodotto 2026"));
        QCOMPARE(f.roadmap()->title, QStringLiteral("Piano prodotto 2026"));
        QCOMPARE(f.undoCount(), 1);
        // The field grows with its text: 9 px for each of the 19 characters plus 20 px, 191 px in
        // all.
        QCOMPARE(title->width(), 9 * 19 + 20);

        QTest::mouseClick(f.page()->findChild<QToolButton*>(QStringLiteral("roadmapFavorite")), Qt::LeftButton);
        QCOMPARE(f.roadmap()->favorite, std::optional<bool>(true));
        // Still the one step from the renaming: marking a favourite is stored but cannot be
        // undone.
        QCOMPARE(f.undoCount(), 1);

        QTest::mouseClick(f.page()->findChild<QToolButton*>(QStringLiteral("roadmapMenuButton")), Qt::LeftButton);
        QVERIFY(f.page()->menu() && f.page()->menu()->isOpen());
        QTest::mouseClick(f.page()->menu()->findChild<MenuItem*>(QStringLiteral("roadmapDelete")), Qt::LeftButton);
        QVERIFY(Confirmation::instance().pending());
        // The question quotes the title just typed, so it must be read from the store at that
        // moment.
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Eliminare “Piano prodotto 2026”?"));
        QCOMPARE(Confirmation::instance().pending()->message,
                 QStringLiteral("Le card collegate alle iniziative non vengono eliminate."));
        Confirmation::instance().answer(true);
        // With its roadmap gone the page has nothing to show, so the route has to return to the
        // home page. The linked card stays and only loses its link.
        QVERIFY(!f.roadmap());
        QCOMPARE(f.store.route(), Route::home());
        QCOMPARE(findCard(f.store.data(), QStringLiteral("a"))->epicId, Nullable<QString>());
    }
};

// Supplies main() and the application object; the moc include belongs after the class because
// Q_OBJECT is used in a source file.
QTEST_MAIN(TestRoadmapPage)
#include "tst_roadmappage.moc"
