/*
 * Checks the roadmap timeline from zoom to pixels, then the dragging of its bars. A zoom name
 * gives a scale, the scale and the roadmap's dates around today give a range, and the range places
 * header cells, lanes and bars. A drag is a separate value: pointer positions turn it into a
 * number of days, that number into provisional dates, and the release into a commit. Today comes
 * from a clock fixed on 4 March 2025, so expected positions can be worked out by hand. Slots
 * ending in _data feed the slot of the same name, once per row.
 */
#include "core/roadmap/BarDrag.h"
#include "core/roadmap/TimelineLayout.h"
#include "core/roadmap/TimelineRange.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace velaro;
using velaro::test::romeTime;

namespace {

// Tuesday 4 March 2025 in Rome.
ManualClock tuesday() {
    return ManualClock(romeTime(2025, 3, 4, 10, 0));
}

// The id doubles as the title. Dates are stored as given, with no check, so tests can pass empty,
// malformed or reversed ones. Without a color the bar takes the color of its lane.
Initiative item(const QString& id, const QString& laneId, const QString& start, const QString& end,
                Nullable<QString> color = std::nullopt) {
    Initiative initiative;
    initiative.id = id;
    initiative.title = id;
    initiative.laneId = laneId;
    initiative.start = start;
    initiative.end = end;
    initiative.color = std::move(color);
    return initiative;
}

// The two lanes are fixed: l1 is teal and l2 is rose. An item belongs to one of them through its
// laneId, and any other id leaves it without a lane. Milestones differ only in their date.
Roadmap roadmapOf(const QString& zoom, const QList<Initiative>& items, const QStringList& milestoneDates = {}) {
    Roadmap roadmap;
    roadmap.zoom = zoom;
    roadmap.lanes = {Lane{QStringLiteral("l1"), QStringLiteral("Prodotto"), QStringLiteral("teal"), std::nullopt, {}},
                     Lane{QStringLiteral("l2"), QStringLiteral("Vendite"), QStringLiteral("rose"), std::nullopt, {}}};
    roadmap.items = items;
    for (const QString& date : milestoneDates) {
        roadmap.milestones.append(
            Milestone{QStringLiteral("m"), QStringLiteral("Milestone"), date, QStringLiteral("rose"), {}});
    }
    return roadmap;
}

QStringList labelsOf(const QList<HeaderCell>& cells) {
    QStringList labels;
    for (const HeaderCell& cell : cells) {
        labels.append(cell.label);
    }
    return labels;
}

// Builds a drag already under way on item i1, with the press at x 100. The day count is set
// directly instead of being derived from a pointer position, and moved is true so that a release
// commits. Tests that need an earlier state overwrite moved.
BarDrag dragOf(BarDragMode mode, const QString& start, const QString& end, int deltaDays) {
    BarDrag drag;
    drag.itemId = QStringLiteral("i1");
    drag.mode = mode;
    drag.startX = 100;
    drag.origStart = start;
    drag.origEnd = end;
    drag.deltaDays = deltaDays;
    drag.moved = true;
    return drag;
}

} // namespace

class TestTimeline : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zoomScales_data();
    void zoomScales();
    void range_data();
    void range();
    void positions();
    void todayScroll_data();
    void todayScroll();
    void monthCells_data();
    void monthCells();
    void weekCells_data();
    void weekCells();
    void quarterCells_data();
    void quarterCells();
    void headerRowsFollowTheZoom();
    void packBarRows_data();
    void packBarRows();
    void laneHeight_data();
    void laneHeight();
    void lanesStackWithTheirBars();
    void barsOfAMissingLaneAreNotDrawn();
    void dragState_data();
    void dragState();
    void provisionalDates_data();
    void provisionalDates();
    void release_data();
    void release();
    void draggedBarRepacksItsLane();
    void texts();
};

void TestTimeline::zoomScales_data() {
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("pxPerDay");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    QTest::newRow("week") << "week"
                          << "Settimane" << 30.0 << 15 << 30;
    QTest::newRow("month") << "month"
                           << "Mesi" << 7.5 << 37 << 75;
    QTest::newRow("quarter") << "quarter"
                             << "Trimestri" << 2.6 << 90 << 180;
    // An unknown zoom name is no error: it gets the whole month scale, label and day counts
    // included.
    QTest::newRow("unknown reads as month") << "year"
                                            << "Mesi" << 7.5 << 37 << 75;
}

void TestTimeline::zoomScales() {
    QFETCH(QString, zoom);
    QFETCH(QString, label);
    QFETCH(double, pxPerDay);
    QFETCH(int, before);
    QFETCH(int, after);
    const ZoomScale& scale = zoomScale(zoom);
    QCOMPARE(scale.label, label);
    QCOMPARE(scale.pxPerDay, pxPerDay);
    QCOMPARE(scale.daysBefore, before);
    QCOMPARE(scale.daysAfter, after);
}

// The earliest date, today included, goes back by the zoom's days before, and the latest goes
// forward by its days after. The start then drops to the first of its month, or of its quarter in
// quarter zoom, and the end rises to the last day of its month.
void TestTimeline::range_data() {
    QTest::addColumn<Roadmap>("roadmap");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");

    // Today is 4 March 2025.
    QTest::newRow("month, only today: 26 Jan and 18 May widened to whole months")
        << roadmapOf("month", {}) << QDate(2025, 1, 1) << QDate(2025, 5, 31);
    QTest::newRow("week, only today: 17 Feb and 3 Apr")
        << roadmapOf("week", {}) << QDate(2025, 2, 1) << QDate(2025, 4, 30);
    QTest::newRow("quarter, only today: 4 Dec back to its quarter, 31 Aug")
        << roadmapOf("quarter", {}) << QDate(2024, 10, 1) << QDate(2025, 8, 31);
    // 15 September plus 75 days is 29 November, widened to the 30th. The start still comes from
    // today, which is earlier than both dates of the item.
    QTest::newRow("an initiative ending later stretches the end")
        << roadmapOf("month", {item("i1", "l1", "2025-06-10", "2025-09-15")}) << QDate(2025, 1, 1)
        << QDate(2025, 11, 30);
    // 20 December minus 15 days is 5 December, widened to the 1st. The end still comes from today.
    QTest::newRow("a milestone before today stretches the start")
        << roadmapOf("week", {}, {"2024-12-20"}) << QDate(2024, 12, 1) << QDate(2025, 4, 30);
    // An empty string sorts before every ISO date, so a minimum taken over raw strings would pick
    // it and lose 1 June 2024. That date minus 37 days is 25 April, widened to the 1st.
    QTest::newRow("an empty date does not hide an earlier real one")
        << roadmapOf("month", {item("i1", "l1", "", "2025-03-10"), item("i2", "l1", "2024-06-01", "2024-06-30")})
        << QDate(2024, 4, 1) << QDate(2025, 5, 31);
    // The mirror case: letters sort after digits, so "dopo" would win a maximum over raw strings.
    // The real latest date, 1 August, plus 75 days is 15 October, widened to the 31st.
    QTest::newRow("a malformed date does not hide a later real one")
        << roadmapOf("month", {item("i1", "l1", "2025-03-01", "dopo"), item("i2", "l1", "2025-04-01", "2025-08-01")})
        << QDate(2025, 1, 1) << QDate(2025, 10, 31);
}

void TestTimeline::range() {
    QFETCH(Roadmap, roadmap);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const TimelineRange range = timelineRange(roadmap, tuesday());
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
    QCOMPARE(range.pxPerDay, zoomScale(roadmap.zoom).pxPerDay);
    // Both end days are drawn, hence the + 1. From 1 January to 31 May that is 151 days, or 1132.5
    // px in month zoom.
    QCOMPARE(range.innerWidth(), double(start.daysTo(end) + 1) * range.pxPerDay);
}

void TestTimeline::positions() {
    const TimelineRange range = timelineRange(roadmapOf("month", {}), tuesday()); // from 1 Jan 2025
    QCOMPARE(range.x(QDate(2025, 1, 1)), 0.0);
    // 4 March is 31 + 28 + 3 = 62 days after 1 January. A date's x is the left edge of its day,
    // while markerX adds half a day to stand in the middle.
    QCOMPARE(range.x(QDate(2025, 3, 4)), 62 * 7.5);
    QCOMPARE(range.markerX(QDate(2025, 3, 4)), 62 * 7.5 + 3.75);
    QCOMPARE(range.dateAt(0), QDate(2025, 1, 1));
    // dateAt rounds down, so a day owns the pixels from its left edge up to the next one. The last
    // check lies two thirds into 4 March, where rounding to nearest would give the 5th.
    QCOMPARE(range.dateAt(7.4), QDate(2025, 1, 1));
    QCOMPARE(range.dateAt(7.5), QDate(2025, 1, 2));
    QCOMPARE(range.dateAt(62 * 7.5 + 5), QDate(2025, 3, 4));
}

void TestTimeline::todayScroll_data() {
    QTest::addColumn<double>("visibleWidth");
    QTest::addColumn<double>("scroll");

    // Today stands 465 px from the range start in month zoom.
    QTest::newRow("today at 30 % of the view") << 1000.0 << 465.0 - 300.0;
    // 30 % of 2000 is 600, more than the 465 px before today, so the scroll of -135 is raised to
    // 0.
    QTest::newRow("never before the start") << 2000.0 << 0.0;
}

void TestTimeline::todayScroll() {
    QFETCH(double, visibleWidth);
    QFETCH(double, scroll);
    const ManualClock clock = tuesday();
    QCOMPARE(todayScrollX(timelineRange(roadmapOf("month", {}), clock), visibleWidth, clock), scroll);
}

void TestTimeline::monthCells_data() {
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("widths");

    QTest::newRow("month: abbreviated with the year")
        << "month" << QStringList{"Gen 2025", "Feb 2025", "Mar 2025", "Apr 2025", "Mag 2025"}
        << QList<double>{31 * 7.5, 28 * 7.5, 31 * 7.5, 30 * 7.5, 31 * 7.5};
    QTest::newRow("week: full names with the year")
        << "week" << QStringList{"Febbraio 2025", "Marzo 2025", "Aprile 2025"}
        << QList<double>{28 * 30.0, 31 * 30.0, 30 * 30.0};
    // The year can be left out here because in quarter zoom the row above shows it, as in "Q4
    // 2024".
    QTest::newRow("quarter: abbreviated without the year")
        << "quarter" << QStringList{"Ott", "Nov", "Dic", "Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago"}
        << QList<double>{31 * 2.6, 30 * 2.6, 31 * 2.6, 31 * 2.6, 28 * 2.6, 31 * 2.6,
                         30 * 2.6, 31 * 2.6, 30 * 2.6, 31 * 2.6, 31 * 2.6};
}

void TestTimeline::monthCells() {
    QFETCH(QString, zoom);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, widths);
    const TimelineHeader header = timelineHeader(timelineRange(roadmapOf(zoom, {}), tuesday()));
    // This check comes first because a failed QCOMPARE leaves the slot: once the labels match,
    // indexing the months by the expected widths stays in bounds.
    QCOMPARE(labelsOf(header.months), labels);
    double x = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // The running sum shows that cells touch, with no gap or overlap. QCOMPARE on doubles
        // allows a tiny relative error, which sums of multiples of 2.6 need.
        QCOMPARE(header.months[i].x, x);
        QCOMPARE(header.months[i].width, widths[i]);
        x += widths[i];
    }
}

// Week cells are whole weeks from Monday to Sunday and aren't cut at the range edges. The first
// may start at a negative x and the last may run past the end. The last x is 7 times the cells
// before it minus the days cut at the start: 21 * 7 - 2 = 145 in month zoom, 13 * 7 - 5 = 86 in
// week zoom.
void TestTimeline::weekCells_data() {
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<int>("count");
    QTest::addColumn<HeaderCell>("first");
    QTest::addColumn<HeaderCell>("last");

    // Month zoom starts on Wednesday 1 January 2025: its first week began on Monday 30 December and is week 1
    // of 2025; the range ends on Saturday 31 May (week 22).
    QTest::newRow("month: ISO numbers only, first cell left of the range")
        << "month" << 22 << HeaderCell{-2 * 7.5, 7 * 7.5, "S1"} << HeaderCell{(147 - 2) * 7.5, 7 * 7.5, "S22"};
    // Week zoom starts on Saturday 1 February 2025 (week 5, from Monday 27 January) and ends on 30 April.
    QTest::newRow("week: number and the Monday") << "week" << 14 << HeaderCell{-5 * 30.0, 7 * 30.0, "S5 · 27/1"}
                                                 << HeaderCell{86 * 30.0, 7 * 30.0, "S18 · 28/4"};
}

void TestTimeline::weekCells() {
    QFETCH(QString, zoom);
    QFETCH(int, count);
    QFETCH(HeaderCell, first);
    QFETCH(HeaderCell, last);
    const TimelineHeader header = timelineHeader(timelineRange(roadmapOf(zoom, {}), tuesday()));
    QCOMPARE(header.weeks.size(), count);
    QCOMPARE(header.weeks.first().label, first.label);
    QCOMPARE(header.weeks.first().x, first.x);
    QCOMPARE(header.weeks.first().width, first.width);
    QCOMPARE(header.weeks.last().label, last.label);
    QCOMPARE(header.weeks.last().x, last.x);
    for (qsizetype i = 1; i < header.weeks.size(); ++i) {
        QCOMPARE(header.weeks[i].x, header.weeks[i - 1].x + header.weeks[i - 1].width);
    }
}

// Expected widths are in days, so the same check serves both scales. Quarters aren't cut at the
// range end: the cells of the first row cover 365 days while the range has 335.
void TestTimeline::quarterCells_data() {
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("days");

    // Quarter zoom runs from 1 October 2024 to 31 August 2025: the last cell runs on to 30 September.
    QTest::newRow("quarter") << "quarter" << QStringList{"Q4 2024", "Q1 2025", "Q2 2025", "Q3 2025"}
                             << QList<double>{92, 90, 91, 92};
    // Month zoom starts on 1 January 2025 and ends on 31 May; the second quarter runs on to 30 June.
    QTest::newRow("month") << "month" << QStringList{"Q1 2025", "Q2 2025"} << QList<double>{90, 91};
}

void TestTimeline::quarterCells() {
    QFETCH(QString, zoom);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, days);
    const TimelineRange range = timelineRange(roadmapOf(zoom, {}), tuesday());
    const TimelineHeader header = timelineHeader(range);
    QCOMPARE(labelsOf(header.quarters), labels);
    // Both zooms tested here start on the first day of a quarter, so the first cell starts at
    // exactly 0.
    QCOMPARE(header.quarters.first().x, 0.0);
    double x = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        QCOMPARE(header.quarters[i].x, x);
        QCOMPARE(header.quarters[i].width, days[i] * range.pxPerDay);
        x += header.quarters[i].width;
    }
}

// Quarter zoom puts quarters above months; the other two put months above weeks. The header keeps
// all three lists, and topRow and bottomRow choose among them.
void TestTimeline::headerRowsFollowTheZoom() {
    const ManualClock clock = tuesday();
    const TimelineHeader quarter = timelineHeader(timelineRange(roadmapOf("quarter", {}), clock));
    QCOMPARE(labelsOf(quarter.topRow()), labelsOf(quarter.quarters));
    QCOMPARE(labelsOf(quarter.bottomRow()), labelsOf(quarter.months));
    for (const QString& zoom : {QStringLiteral("week"), QStringLiteral("month")}) {
        const TimelineHeader header = timelineHeader(timelineRange(roadmapOf(zoom, {}), clock));
        QCOMPARE(labelsOf(header.topRow()), labelsOf(header.months));
        QCOMPARE(labelsOf(header.bottomRow()), labelsOf(header.weeks));
    }
}

// Bars are taken by start date and each goes to the first row whose last bar ended before it
// starts. The result is indexed like the input, not in the order of placement.
void TestTimeline::packBarRows_data() {
    QTest::addColumn<QList<DateSpan>>("spans");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("one after the other: one row")
        << QList<DateSpan>{{"2025-03-01", "2025-03-05"}, {"2025-03-06", "2025-03-10"}} << QList<int>{0, 0};
    // End dates are inclusive: both bars cover 5 March, so they can't share a row.
    QTest::newRow("starting on the day the other ends: two rows")
        << QList<DateSpan>{{"2025-03-01", "2025-03-05"}, {"2025-03-05", "2025-03-10"}} << QList<int>{0, 1};
    QTest::newRow("overlapping: two rows")
        << QList<DateSpan>{{"2025-03-01", "2025-03-20"}, {"2025-03-10", "2025-03-12"}} << QList<int>{0, 1};
    QTest::newRow("placed by start, not by document order")
        << QList<DateSpan>{{"2025-03-10", "2025-03-12"}, {"2025-03-01", "2025-03-20"}} << QList<int>{1, 0};
    // By start the order is 1, 2, 3 and 8 March. The first three overlap and take rows 0, 1 and 2.
    // The bar of 8 March finds row 0 free since the 5th and goes there, though it is third in the
    // input.
    QTest::newRow("the first free row is reused") << QList<DateSpan>{{"2025-03-01", "2025-03-05"},
                                                                     {"2025-03-02", "2025-03-30"},
                                                                     {"2025-03-08", "2025-03-09"},
                                                                     {"2025-03-03", "2025-03-04"}}
                                                  << QList<int>{0, 1, 0, 2};
    // Ties must keep the input order, so the sort by start has to be stable; otherwise equal bars
    // could swap rows between two layouts.
    QTest::newRow("equal starts keep their order")
        << QList<DateSpan>{{"2025-03-01", "2025-03-02"}, {"2025-03-01", "2025-03-02"}} << QList<int>{0, 1};
    QTest::newRow("nothing") << QList<DateSpan>{} << QList<int>{};
}

void TestTimeline::packBarRows() {
    QFETCH(QList<DateSpan>, spans);
    QFETCH(QList<int>, rows);
    QCOMPARE(velaro::packBarRows(spans, tuesday()), rows);
}

// The heights fit 20 + 38 * rows, with at least one row counted, so a lane without bars doesn't
// collapse.
void TestTimeline::laneHeight_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("height");

    QTest::newRow("an empty lane is one row high") << 0 << 58.0;
    QTest::newRow("one row") << 1 << 58.0;
    QTest::newRow("two rows") << 2 << 96.0;
}

void TestTimeline::laneHeight() {
    QFETCH(int, rows);
    QFETCH(double, height);
    QCOMPARE(velaro::laneHeight(rows), height);
}

void TestTimeline::lanesStackWithTheirBars() {
    const ManualClock clock = tuesday();
    const Roadmap roadmap = roadmapOf("month", {
                                                   item("i1", "l1", "2025-03-04", "2025-03-10"),
                                                   item("i2", "l1", "2025-03-10", "2025-03-20", "mint"),
                                                   item("i3", "l2", "2025-03-08", "2025-03-01"),
                                               });
    const TimelineRange range = timelineRange(roadmap, clock); // from 1 Jan 2025
    // The null pointer means that no bar is being dragged.
    const QList<TimelineLane> lanes = timelineLanes(roadmap, range, nullptr, clock);

    QCOMPARE(lanes.size(), 2);
    QCOMPARE(lanes[0].laneId, QStringLiteral("l1"));
    // i2 starts on the day i1 ends, so it needs a second row, and the taller first lane pushes the
    // next one down to 96.
    QCOMPARE(lanes[0].rows, 2);
    QCOMPARE(lanes[0].top, 0.0);
    QCOMPARE(lanes[0].height, 96.0);
    QCOMPARE(lanes[1].top, 96.0);
    QCOMPARE(lanes[1].height, 58.0);

    const TimelineBar& first = lanes[0].bars[0];
    QCOMPARE(first.x, 62 * 7.5);
    // 4 to 10 March is seven days, counting both ends.
    QCOMPARE(first.width, 7 * 7.5);
    QCOMPARE(first.top, 10.0);
    QCOMPARE(first.color, QStringLiteral("teal"));
    const TimelineBar& second = lanes[0].bars[1];
    QCOMPARE(second.row, 1);
    // The first bar sits 10 px below the lane top, and each further row adds 38.
    QCOMPARE(second.top, 48.0);
    QCOMPARE(second.color, QStringLiteral("mint"));
    // An end before the start still draws one day.
    const TimelineBar& reversed = lanes[1].bars[0];
    QCOMPARE(reversed.x, 66 * 7.5);
    QCOMPARE(reversed.width, 7.5);
}

// An item whose laneId matches no lane is skipped without an error, and both lanes are still laid
// out.
void TestTimeline::barsOfAMissingLaneAreNotDrawn() {
    const ManualClock clock = tuesday();
    const Roadmap roadmap = roadmapOf("week", {item("i1", "gone", "2025-03-04", "2025-03-10")});
    const QList<TimelineLane> lanes = timelineLanes(roadmap, timelineRange(roadmap, clock), nullptr, clock);
    QCOMPARE(lanes.size(), 2);
    QVERIFY(lanes[0].bars.isEmpty());
    QVERIFY(lanes[1].bars.isEmpty());
}

// The day count is the distance from the press divided by the pixels per day, rounded. Moved turns
// true past 3 px and then stays true. A new drag is returned only if one of the two changes, so
// "renewed" tells whether dragBarTo gave a value.
void TestTimeline::dragState_data() {
    QTest::addColumn<bool>("movedBefore");
    QTest::addColumn<int>("deltaBefore");
    QTest::addColumn<double>("pointerX");
    QTest::addColumn<double>("pxPerDay");
    QTest::addColumn<bool>("renewed");
    QTest::addColumn<int>("deltaDays");
    QTest::addColumn<bool>("moved");

    // The press was at x 100.
    QTest::newRow("within 3 px: nothing changes") << false << 0 << 103.0 << 30.0 << false << 0 << false;
    QTest::newRow("past 3 px: moved, still day 0") << false << 0 << 103.5 << 30.0 << true << 0 << true;
    QTest::newRow("left past 3 px") << false << 0 << 96.0 << 30.0 << true << 0 << true;
    QTest::newRow("half a day rounds up") << true << 0 << 115.0 << 30.0 << true << 1 << true;
    // -15 / 30 is -0.5, and halves round upward, here to 0. Rounding away from zero, as std::round
    // does, would give -1. The count was already 0, so nothing is renewed.
    QTest::newRow("minus half a day rounds toward zero") << true << 0 << 85.0 << 30.0 << false << 0 << true;
    QTest::newRow("two days left") << true << 0 << 40.0 << 30.0 << true << -2 << true;
    QTest::newRow("same day again: nothing changes") << true << 2 << 161.0 << 30.0 << false << 2 << true;
    QTest::newRow("back at the press: stays moved") << true << 2 << 100.0 << 30.0 << true << 0 << true;
    // 2 / 2.6 is 0.77, which rounds to one day, but 2 px isn't past the threshold. The drag is
    // renewed with moved still false, and release_data shows that such a drag commits nothing.
    QTest::newRow("quarter zoom: a day within 3 px is not a move") << false << 0 << 102.0 << 2.6 << true << 1 << false;
}

void TestTimeline::dragState() {
    QFETCH(bool, movedBefore);
    QFETCH(int, deltaBefore);
    QFETCH(double, pointerX);
    QFETCH(double, pxPerDay);
    QFETCH(bool, renewed);
    QFETCH(int, deltaDays);
    QFETCH(bool, moved);

    BarDrag drag = dragOf(BarDragMode::Move, "2025-03-04", "2025-03-08", deltaBefore);
    drag.moved = movedBefore;
    const std::optional<BarDrag> next = dragBarTo(drag, pointerX, pxPerDay);
    QCOMPARE(next.has_value(), renewed);
    // With nothing renewed the old drag stays in force, so the same expectations are checked on
    // it.
    const BarDrag& now = next ? *next : drag;
    QCOMPARE(now.deltaDays, deltaDays);
    QCOMPARE(now.moved, moved);
    // The origin must survive each step: days are counted from the press and applied to the
    // original dates, so errors don't build up along the drag.
    QCOMPARE(now.origStart, drag.origStart);
    QCOMPARE(now.startX, drag.startX);
}

// The mode is stored as an int and cast back to BarDragMode in the test. A move keeps the length
// of the bar, while a handle changes one date and stops at the other, so a span never falls below
// one day.
void TestTimeline::provisionalDates_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("deltaDays");
    QTest::addColumn<DateSpan>("dates");

    // A 5-day initiative, 4 to 8 March.
    QTest::newRow("move shifts both dates") << int(BarDragMode::Move) << 3 << DateSpan{"2025-03-07", "2025-03-11"};
    QTest::newRow("move back across a month") << int(BarDragMode::Move) << -5 << DateSpan{"2025-02-27", "2025-03-03"};
    QTest::newRow("start earlier") << int(BarDragMode::Start) << -2 << DateSpan{"2025-03-02", "2025-03-08"};
    // 4 March plus 10 days would be the 14th, past the end, so the start stops on the 8th.
    QTest::newRow("start stops at the end") << int(BarDragMode::Start) << 10 << DateSpan{"2025-03-08", "2025-03-08"};
    QTest::newRow("end later") << int(BarDragMode::End) << 2 << DateSpan{"2025-03-04", "2025-03-10"};
    // 8 March minus 10 days would be 26 February, before the start, so the end stops on the 4th.
    QTest::newRow("end 10 days left: one day on the start")
        << int(BarDragMode::End) << -10 << DateSpan{"2025-03-04", "2025-03-04"};
}

void TestTimeline::provisionalDates() {
    QFETCH(int, mode);
    QFETCH(int, deltaDays);
    QFETCH(DateSpan, dates);
    const DateSpan actual =
        velaro::provisionalDates(dragOf(BarDragMode(mode), "2025-03-04", "2025-03-08", deltaDays), tuesday());
    QCOMPARE(actual.start, dates.start);
    QCOMPARE(actual.end, dates.end);
}

// An empty laneId in the commit means that the bar keeps its lane. An empty laneUnderPointer means
// that the pointer is over no lane.
void TestTimeline::release_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<std::optional<QString>>("laneUnderPointer");
    QTest::addColumn<bool>("commits");
    QTest::addColumn<std::optional<QString>>("laneId");

    // The drag built in release carries a day count of 1, yet nothing is committed: moved decides,
    // not the count.
    QTest::newRow("a click writes nothing")
        << int(BarDragMode::Move) << false << std::optional<QString>("l2") << false << std::optional<QString>();
    QTest::newRow("a move changes lane") << int(BarDragMode::Move) << true << std::optional<QString>("l2") << true
                                         << std::optional<QString>("l2");
    // The dates are still committed when the pointer is outside the lanes; only the change of lane
    // is left out.
    QTest::newRow("a move outside every lane stays")
        << int(BarDragMode::Move) << true << std::optional<QString>() << true << std::optional<QString>();
    QTest::newRow("a handle never changes lane")
        << int(BarDragMode::End) << true << std::optional<QString>("l2") << true << std::optional<QString>();
}

void TestTimeline::release() {
    QFETCH(int, mode);
    QFETCH(bool, moved);
    QFETCH(std::optional<QString>, laneUnderPointer);
    QFETCH(bool, commits);
    QFETCH(std::optional<QString>, laneId);

    BarDrag drag = dragOf(BarDragMode(mode), "2025-03-04", "2025-03-08", 1);
    drag.moved = moved;
    const ManualClock clock = tuesday();
    const std::optional<BarDragCommit> commit = releaseBarDrag(drag, laneUnderPointer, clock);
    QCOMPARE(commit.has_value(), commits);
    // The expected laneId matters only when there is a commit, since an empty optional can't be
    // read.
    if (commit) {
        QCOMPARE(commit->dates, velaro::provisionalDates(drag, clock));
        QCOMPARE(commit->laneId, laneId);
    }
}

void TestTimeline::draggedBarRepacksItsLane() {
    const ManualClock clock = tuesday();
    const Roadmap roadmap = roadmapOf("week", {
                                                  item("i1", "l1", "2025-03-04", "2025-03-08"),
                                                  item("i2", "l1", "2025-03-12", "2025-03-15"),
                                              });
    const TimelineRange range = timelineRange(roadmap, clock);
    QCOMPARE(timelineLanes(roadmap, range, nullptr, clock).first().rows, 1);

    // Dragging i1's end 5 days later makes it overlap i2.
    const BarDrag drag = dragOf(BarDragMode::End, "2025-03-04", "2025-03-08", 5);
    // The roadmap itself stays unchanged. The drag is laid over it by item id, so i1 is packed and
    // drawn with its provisional dates, and the lane height and the lanes below follow while the
    // pointer moves.
    const QList<TimelineLane> lanes = timelineLanes(roadmap, range, &drag, clock);
    QCOMPARE(lanes.first().rows, 2);
    QCOMPARE(lanes.first().height, 96.0);
    QCOMPARE(lanes[1].top, 96.0);
    const TimelineBar& dragged = lanes.first().bars[0];
    QVERIFY(dragged.dragged);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // 8 March plus 5 days is the 13th, which makes ten days with both ends counted.
    QCOMPARE(dragged.dates, (DateSpan{"2025-03-04", "2025-03-13"}));
    QCOMPARE(dragged.width, 10 * 30.0);
    QVERIFY(!lanes.first().bars[1].dragged);
    // i1 still starts first and keeps row 0, so the bar that isn't dragged is the one that gives
    // way.
    QCOMPARE(lanes.first().bars[1].row, 1);
}

void TestTimeline::texts() {
    const ManualClock clock = tuesday();
    Initiative initiative = item("i1", "l1", "2025-03-04", "2026-01-31");
    initiative.title = QStringLiteral("Lancio");
    initiative.status = QStringLiteral("in_progress");
    // The year appears only on a date outside the clock's current year, so 2026 is shown and 2025
    // isn't. The progress is passed in by the caller, and the status code is turned into its
    // Italian label.
    QCOMPARE(barTooltip(initiative, 40, clock), QStringLiteral("Lancio\n4 mar → 31 gen 2026 · In corso · 40%"));
    QCOMPARE(dragTip({"2025-03-04", "2025-03-31"}, clock), QStringLiteral("4 mar → 31 mar"));
}

// These checks need no window system, only a core application.
QTEST_GUILESS_MAIN(TestTimeline)
#include "tst_timeline.moc"
