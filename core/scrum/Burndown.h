#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/scrum/ChartSvg.h"
#include "core/time/Clock.h"

#include <QLineF>
#include <QRectF>

#include <optional>

namespace velaro {

struct BurndownPoint {
    QString key; // the day, yyyy-MM-dd
    double ideal = 0;
    std::optional<double> actual; // none for the days after today

    bool operator==(const BurndownPoint&) const = default;
};

struct BurndownSeries {
    QList<BurndownPoint> points;
    double total = 0;
    QString unit;                        // "pt" or "card"
    std::optional<qsizetype> todayIndex; // today's point, when today is one of the sprint's days
};

// Work remaining day by day over the sprint's non-archived cards: story points when any card has some,
// otherwise the number of cards. A card lowers the line from the day of its `completedAt` on, and only while
// it stands in a `done` column of the sprint's board.
BurndownSeries burndownSeries(const WorkspaceDocument& doc, const Sprint& sprint, const Clock& clock = systemClock());

struct BurndownGridLine {
    double value = 0;
    double y = 0;    // drawn from x 34 to x 628
    ChartText label; // right-aligned, 4 units below the line

    bool operator==(const BurndownGridLine&) const = default;
};

struct BurndownDot {
    QPointF at;
    QString tooltip;

    bool operator==(const BurndownDot&) const = default;
};

// The burndown drawn in a box 640 wide and `height` high, every element in the box's units.
struct BurndownChart {
    static constexpr double kWidth = 640;
    static constexpr double kDefaultHeight = 200;

    double height = kDefaultHeight;
    QRectF plot;
    double maxY = 1;
    QList<BurndownGridLine> grid;    // values 0, half and maxY
    QList<ChartText> dayLabels;      // centred under their day
    std::optional<QLineF> todayLine; // when today is one of the days
    QList<QPointF> ideal;
    QList<QPointF> actual;
    QList<QPointF> area;     // closed outline under the actual line; empty without actual points
    QList<BurndownDot> dots; // one per actual point
};

BurndownChart burndownChart(const BurndownSeries& series, double height = BurndownChart::kDefaultHeight);
QString burndownSvg(const BurndownChart& chart, const ChartTheme& theme = ChartTheme::light());

} // namespace velaro
