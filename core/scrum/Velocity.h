#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/scrum/ChartSvg.h"

#include <QRectF>

#include <optional>

namespace velaro {

struct VelocityBar {
    QRectF rect; // corner radius 3
    QString tooltip;

    bool operator==(const VelocityBar&) const = default;
};

// One closed sprint in the velocity chart: the committed bar left of its centre, the completed bar right of it.
struct VelocityColumn {
    QString sprintId;
    VelocityBar committed;     // lilac
    VelocityBar completed;     // strong teal
    ChartText name;            // centred under the bars
    ChartText completedFigure; // centred above the completed bar, 10 px semi-bold

    bool operator==(const VelocityColumn&) const = default;
};

// Committed against completed points of the board's last six closed sprints, in a box 300 by 120.
struct VelocityChart {
    static constexpr double kWidth = 300;
    static constexpr double kHeight = 120;

    double maxValue = 1;
    double slot = 0;
    double barWidth = 0;
    QList<VelocityColumn> columns; // empty: the panel shows velocityEmptyText() instead
};

VelocityChart velocityChart(const WorkspaceDocument& doc, const QString& boardId);
QString velocityEmptyText();
// The SVG of a chart with columns; empty for a chart without any.
QString velocitySvg(const VelocityChart& chart, const ChartTheme& theme = ChartTheme::light());

// "Sprint 12" is labelled "S12"; a name without the leading word stays as it is.
QString velocitySprintLabel(const QString& name);

// Mean of the completed points of the board's last three closed sprints that recorded them, rounded (halves
// upward); none without such a sprint.
std::optional<qint64> averageVelocity(const WorkspaceDocument& doc, const QString& boardId);

} // namespace velaro
