#pragma once

#include "core/document/Roadmap.h"
#include "core/roadmap/BarDrag.h"
#include "core/roadmap/TimelineRange.h"

namespace velaro {

struct TimelineGeometry {
    static constexpr double kHeaderHeight = 52; // two rows of 26
    static constexpr double kMilestoneStrip = 30;
    static constexpr double kLabelColumnWidth = 230;
    static constexpr double kRowPitch = 38;
    static constexpr double kBarHeight = 30;
    static constexpr double kFirstRowTop = 10;
    static constexpr double kLanePadding = 20;
    static constexpr double kHandleWidth = 8;
};

// The bar row of every span, in input order: spans are placed by start date, each in the first row whose last
// end is strictly before its start, else in a new row. A span starting on the day another ends takes another row.
QList<int> packBarRows(const QList<DateSpan>& spans, const Clock& clock = systemClock());

// Lane height for a number of bar rows; an empty lane is one row high.
double laneHeight(int rows);

struct TimelineBar {
    QString itemId;
    DateSpan dates; // the provisional ones while the bar is dragged
    int row = 0;
    double x = 0;
    double width = 0; // at least one day
    double top = 0;   // from the lane's top
    QString color;    // the initiative's, else the lane's
    bool dragged = false;

    bool operator==(const TimelineBar&) const = default;
};

struct TimelineLane {
    QString laneId;
    double top = 0; // from the top of the body
    double height = 0;
    int rows = 0;
    QList<TimelineBar> bars; // in the initiatives' order

    bool operator==(const TimelineLane&) const = default;
};

// The lanes stacked in order with their bars; an initiative of a lane that no longer exists is not drawn.
QList<TimelineLane> timelineLanes(const Roadmap& roadmap, const TimelineRange& range, const BarDrag* drag = nullptr,
                                  const Clock& clock = systemClock());

// The bar's hover text: the title, then "4 mar → 31 mar 2025 · In corso · 40%".
QString barTooltip(const Initiative& item, int pct, const Clock& clock = systemClock());
// The tip above a moved bar: "4 mar → 31 mar".
QString dragTip(const DateSpan& dates, const Clock& clock = systemClock());

} // namespace velaro
