#pragma once

#include "core/scrum/Velocity.h"
#include "ui/widgets/ChartCanvas.h"

namespace velaro {

// Committed against completed points of the last closed sprints, painted from the core's geometry.
class VelocityChartView : public ChartCanvas {
    Q_OBJECT

public:
    explicit VelocityChartView(QWidget* parent = nullptr);

    void setChart(const VelocityChart& chart);
    const VelocityChart& chart() const { return m_chart; }

protected:
    void paintChart(QPainter& painter) override;

private:
    VelocityChart m_chart;
};

} // namespace velaro
