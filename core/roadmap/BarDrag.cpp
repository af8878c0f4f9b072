/*
 * Turns pointer positions into day offsets for a dragged roadmap bar, and those into dates. The
 * caller keeps the BarDrag and swaps in each state dragBarTo returns; releaseBarDrag reads the
 * last one through provisionalDates, so the dates written equal the dates shown.
 */
#include "core/roadmap/BarDrag.h"

#include "core/roadmap/TimelineRange.h"
#include "core/util/Dates.h"

#include <algorithm>
#include <cmath>

namespace velaro {

namespace {

constexpr double kClickTolerance = 3;

} // namespace

std::optional<BarDrag> dragBarTo(const BarDrag& drag, double pointerX, double pxPerDay) {
    const double dx = pointerX - drag.startX;
    // Rounds to the nearest day, halves toward later: at 7.5 px per day, 3.75 px gives 1 and -3.75
    // px gives 0.
    const int deltaDays = int(std::floor(dx / pxPerDay + 0.5));
    // Once set it stays set, so a bar dragged back to its origin is still a drag.
    const bool moved = drag.moved || std::abs(dx) > kClickTolerance;
    if (deltaDays == drag.deltaDays && moved == drag.moved)
        return std::nullopt;
    BarDrag next = drag;
    next.deltaDays = deltaDays;
    next.moved = moved;
    return next;
}

DateSpan provisionalDates(const BarDrag& drag, const Clock& clock) {
    const QDate start = timelineDay(drag.origStart, clock);
    const QDate end = timelineDay(drag.origEnd, clock);
    switch (drag.mode) {
    case BarDragMode::Move:
        return {isoDate(start.addDays(drag.deltaDays)), isoDate(end.addDays(drag.deltaDays))};
    case BarDragMode::Start:
        return {isoDate(std::min(start.addDays(drag.deltaDays), end)), isoDate(end)};
    case BarDragMode::End:
        return {isoDate(start), isoDate(std::max(end.addDays(drag.deltaDays), start))};
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<BarDragCommit> releaseBarDrag(const BarDrag& drag, const std::optional<QString>& laneUnderPointer,
                                            const Clock& clock) {
    if (!drag.moved)
        return std::nullopt;
    BarDragCommit commit{provisionalDates(drag, clock), std::nullopt};
    if (drag.mode == BarDragMode::Move)
        commit.laneId = laneUnderPointer;
    return commit;
}

} // namespace velaro
