/*
 * Draws the velocity chart from positions, texts and tooltips already worked out in VelocityChart.
 * setChart stores the chart and asks for a repaint; paintChart then draws two bars, a name and the
 * completed figure for each column, and registers the tooltip areas as it goes.
 */
#include "ui/board/backlog/VelocityChartView.h"

#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QPainter>

namespace velaro {

VelocityChartView::VelocityChartView(QWidget* parent)
    : ChartCanvas(QSizeF(VelocityChart::kWidth, VelocityChart::kHeight), tr("Velocity degli ultimi sprint"), parent) {
    setObjectName(QStringLiteral("velocityChart"));
    setMaxScale(1.35);
}

void VelocityChartView::setChart(const VelocityChart& chart) {
    m_chart = chart;
    update();
}

void VelocityChartView::paintChart(QPainter& painter) {
    // Colours are read from the theme at each paint, so none are kept that a theme change would
    // leave stale.
    const QColor committed = theme().tone(u"lilac").background;
    const QColor completed = theme().tone(u"teal").strong;
    painter.setPen(Qt::NoPen);
    for (const VelocityColumn& column : std::as_const(m_chart.columns)) {
        for (const auto& [bar, color] : {std::pair{&column.committed, committed}, {&column.completed, completed}}) {
            QPainterPath path;
            path.addRoundedRect(bar->rect, 3, 3);
            painter.fillPath(path, color);
            // The tooltip covers the bar's slot up to the top, so that a short bar is easy to point at.
            QPainterPath area;
            // The area runs from y 10 to y 100 whatever the bar's height, but only as wide as the
            // bar, so the two bars of a column keep separate tooltips.
            area.addRect(QRectF(bar->rect.left(), 10, bar->rect.width(), 90));
            addTip(area, bar->tooltip);
        }
        drawText(painter, column.name.at, column.name.text, Qt::AlignHCenter, 10, QFont::Normal,
                 theme().color(ThemeColor::Ink3));
        drawText(painter, column.completedFigure.at, column.completedFigure.text, Qt::AlignHCenter, 10, QFont::DemiBold,
                 theme().color(ThemeColor::Ink));
    }
}

} // namespace velaro
