/*
 * Places a roadmap's bars in pixels and words their tooltips. For each lane, timelineLanes
 * collects the bars with their dates, lets packBarRows spread them over rows so that none overlap,
 * and then derives the lane's height, which moves the next lane down. A bar being dragged takes
 * part with its provisional dates, so rows and heights adapt during the drag.
 */
#include "core/roadmap/TimelineLayout.h"

#include "core/domain/Vocabularies.h"
#include "core/util/Dates.h"

#include <algorithm>
#include <numeric>

namespace velaro {

QList<int> packBarRows(const QList<DateSpan>& spans, const Clock& clock) {
    QList<qsizetype> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps input order among equal starts, so such bars do not swap rows between
    // layouts.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return timelineDay(spans[a].start, clock) < timelineDay(spans[b].start, clock);
    });

    QList<int> rows(spans.size());
    QList<QDate> rowEnds;
    for (const qsizetype index : order) {
        const QDate start = timelineDay(spans[index].start, clock);
        const QDate end = timelineDay(spans[index].end, clock);
        // Days 1-5, 5-8 and 6-9 get rows 0, 1 and 0: the second starts on the day the first ends,
        // the third a day later.
        const auto free = std::find_if(rowEnds.begin(), rowEnds.end(), [&](QDate last) { return last < start; });
        if (free == rowEnds.end()) {
            rows[index] = int(rowEnds.size());
            rowEnds.append(end);
        } else {
            rows[index] = int(free - rowEnds.begin());
            *free = end;
        }
    }
    return rows;
}

// One row gives 38 + 20 = 58, three give 134.
double laneHeight(int rows) {
    return std::max(1, rows) * TimelineGeometry::kRowPitch + TimelineGeometry::kLanePadding;
}

QList<TimelineLane> timelineLanes(const Roadmap& roadmap, const TimelineRange& range, const BarDrag* drag,
                                  const Clock& clock) {
    QList<TimelineLane> lanes;
    double top = 0;
    for (const Lane& lane : roadmap.lanes) {
        TimelineLane placed;
        placed.laneId = lane.id;
        placed.top = top;

        QList<DateSpan> spans;
        for (const Initiative& item : roadmap.items) {
            if (item.laneId != lane.id)
                continue;
            TimelineBar bar;
            bar.itemId = item.id;
            bar.dragged = drag && drag->itemId == item.id;
            bar.dates = bar.dragged ? provisionalDates(*drag, clock) : DateSpan{item.start, item.end};
            bar.color = item.color.value_or(lane.color);
            const QDate start = timelineDay(bar.dates.start, clock);
            const QDate end = timelineDay(bar.dates.end, clock);
            bar.x = range.x(start);
            // Adds 1 because the end day is covered too; the lower bound keeps a bar visible when
            // its stored end lies before its start.
            bar.width = std::max(range.pxPerDay, double(start.daysTo(end) + 1) * range.pxPerDay);
            spans.append(bar.dates);
            placed.bars.append(bar);
        }

        // Spans and bars were appended in pairs, so rows[i] belongs to bars[i].
        const QList<int> rows = packBarRows(spans, clock);
        for (qsizetype i = 0; i < placed.bars.size(); ++i) {
            placed.bars[i].row = rows[i];
            placed.bars[i].top = TimelineGeometry::kFirstRowTop + rows[i] * TimelineGeometry::kRowPitch;
            placed.rows = std::max(placed.rows, rows[i] + 1);
        }
        placed.height = laneHeight(placed.rows);
        top += placed.height;
        lanes.append(placed);
    }
    return lanes;
}

QString barTooltip(const Initiative& item, int pct, const Clock& clock) {
    const ColoredTerm* status = initiativeState(item.status);
    // Filling the placeholders in a single call keeps a title that contains %2 from being
    // expanded.
    return QStringLiteral("%1\n%2 → %3 · %4 · %5%")
        .arg(item.title, formatIt(timelineDay(item.start, clock), QStringLiteral("d MMM")),
             formatIt(timelineDay(item.end, clock), QStringLiteral("d MMM yyyy")),
             status ? status->label.toString() : item.status, QString::number(pct));
}

QString dragTip(const DateSpan& dates, const Clock& clock) {
    return formatIt(timelineDay(dates.start, clock), QStringLiteral("d MMM")) + QStringLiteral(" → ") +
           formatIt(timelineDay(dates.end, clock), QStringLiteral("d MMM"));
}

} // namespace velaro
