#pragma once

#include "core/scrum/Burndown.h"
#include "ui/widgets/ChartCanvas.h"

namespace velaro {

// The work remaining day by day against the ideal line, painted from the core's geometry; each actual point
// tells its day and value.
class BurndownChartView : public ChartCanvas {
    Q_OBJECT

public:
    static constexpr double kSprintTabHeight = 170;

    explicit BurndownChartView(QWidget* parent = nullptr);

    void setChart(const BurndownChart& chart);
    const BurndownChart& chart() const { return m_chart; }

protected:
    void paintChart(QPainter& painter) override;

private:
    BurndownChart m_chart;
};

} // namespace velaro
