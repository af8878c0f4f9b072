#pragma once

#include "core/time/Clock.h"

#include <QString>

#include <optional>

namespace velaro {

enum class BarDragMode {
    Move,  // the bar body: both dates
    Start, // the left handle
    End,   // the right handle
};

// One bar drag from press to release; never stored.
struct BarDrag {
    QString itemId;
    BarDragMode mode = BarDragMode::Move;
    double startX = 0; // pointer x at the press
    QString origStart; // the initiative's dates at the press
    QString origEnd;
    int deltaDays = 0;  // whole days moved so far
    bool moved = false; // the pointer went more than 3 px from the press

    bool operator==(const BarDrag&) const = default;
};

// The drag after the pointer moved to x; none when the state stays as it is (same day offset, and the
// 3 px threshold not newly passed).
std::optional<BarDrag> dragBarTo(const BarDrag& drag, double pointerX, double pxPerDay);

struct DateSpan {
    QString start;
    QString end;

    bool operator==(const DateSpan&) const = default;
};

// The dates the bar shows while dragged: a handle never passes the other end as it was at the press, so the
// bar keeps at least one day.
DateSpan provisionalDates(const BarDrag& drag, const Clock& clock = systemClock());

// What a release writes: the provisional dates and, for a moved bar, the lane under the pointer.
struct BarDragCommit {
    DateSpan dates;
    std::optional<QString> laneId; // none: the initiative stays in its lane

    bool operator==(const BarDragCommit&) const = default;
};

// None for a release that never went past 3 px: that is a click, which opens the initiative and writes nothing.
std::optional<BarDragCommit> releaseBarDrag(const BarDrag& drag, const std::optional<QString>& laneUnderPointer,
                                            const Clock& clock = systemClock());

} // namespace velaro
