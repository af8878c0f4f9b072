/*
 * Paints a sprint's burndown from geometry that is already worked out: the chart handed over
 * supplies the positions and label texts, and this code adds colours, pens and hover areas.
 * Setting a chart stores a copy, resizes the canvas box to it and asks for a repaint. Painting
 * then reads only that copy and the current theme.
 */
#include "ui/board/sprint/BurndownChartView.h"

#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QPainter>

namespace velaro {

namespace {

// A dashed pen whose dashes are given in chart units, as the figures state them (Qt counts in pen widths).
QPen dashed(const QColor& color, qreal width, qreal on, qreal off) {
    QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap);
    // Qt multiplies the pattern by the pen width, so the lengths are divided by it first: 2 on and
    // 3 off at width 1.5 become about 1.33 and 2. The width must not be zero. The flat cap matters
    // too, as other caps would lengthen each dash into its gap.
    pen.setDashPattern({on / width, off / width});
    return pen;
}

} // namespace

BurndownChartView::BurndownChartView(QWidget* parent)
    : ChartCanvas(QSizeF(BurndownChart::kWidth, kSprintTabHeight), tr("Burndown dello sprint"), parent) {
    setObjectName(QStringLiteral("burndownChart"));
    // Keeps the stored chart's height equal to the box given to the base class until a first chart
    // is set.
    m_chart.height = kSprintTabHeight;
}

void BurndownChartView::setChart(const BurndownChart& chart) {
    m_chart = chart;
    // The box follows the height of the chart received, which may differ from the one used at
    // construction.
    setBox(QSizeF(BurndownChart::kWidth, chart.height));
    update();
}

// Later strokes cover earlier ones, so the order runs from background to foreground: grid, labels,
// today, ideal line, area, actual line, dots.
void BurndownChartView::paintChart(QPainter& painter) {
    const QColor faint = theme().color(ThemeColor::Ink3);
    for (const BurndownGridLine& line : std::as_const(m_chart.grid)) {
        painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
        painter.drawLine(QPointF(m_chart.plot.left(), line.y), QPointF(m_chart.plot.right(), line.y));
        drawText(painter, line.label.at, line.label.text, Qt::AlignRight, 10.5, QFont::Normal, faint);
    }
    for (const ChartText& day : std::as_const(m_chart.dayLabels)) {
        drawText(painter, day.at, day.text, Qt::AlignHCenter, 10.5, QFont::Normal, faint);
    }
    if (m_chart.todayLine) {
        painter.setPen(dashed(theme().tone(u"rose").strong, 1.5, 2, 3));
        painter.drawLine(*m_chart.todayLine);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashed(theme().tone(u"stone").strong, 1.5, 4, 4));
    painter.drawPolyline(QPolygonF(m_chart.ideal));
    // With no actual points the grid, labels and ideal line still stand, but no area, dots or tips
    // are added.
    if (m_chart.actual.isEmpty()) {
        return;
    }
    const Tone periwinkle = theme().tone(u"periwinkle");
    QPainterPath area;
    area.addPolygon(QPolygonF(m_chart.area));
    area.closeSubpath();
    painter.fillPath(area, withAlpha(periwinkle.background, 0.45));
    painter.setPen(QPen(periwinkle.strong, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF(m_chart.actual));
    painter.setPen(QPen(periwinkle.strong, 2));
    // The dots are filled with the surface colour, so the actual line doesn't show through their
    // rings.
    painter.setBrush(theme().color(ThemeColor::BgSurface));
    for (const BurndownDot& dot : std::as_const(m_chart.dots)) {
        painter.drawEllipse(dot.at, 3, 3);
        QPainterPath spot;
        spot.addEllipse(dot.at, 7, 7); // a little larger than the dot, to be easy to point at
        addTip(spot, dot.tooltip);
    }
}

} // namespace velaro
