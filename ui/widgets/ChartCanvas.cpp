/*
 * Shows a chart drawn in its own box units, fitted to the widget's width and centred when a
 * maximum scale stops it from filling that width. Painting, tooltips and toWidget share scale()
 * and offset(), so a point means the same place in all of them. Each paint clears the tooltip
 * areas before calling paintChart, so areas recorded while drawing replace the earlier ones.
 */
#include "ui/widgets/ChartCanvas.h"

#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace velaro {

ChartCanvas::ChartCanvas(QSizeF box, const QString& accessibleLabel, QWidget* parent) : QWidget(parent), m_box(box) {
    setAccessibleName(accessibleLabel);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    repaintOnThemeChange(this);
}

void ChartCanvas::setBox(QSizeF box) {
    if (box != m_box) {
        m_box = box;
        updateGeometry();
        update();
    }
}

void ChartCanvas::setMaxScale(qreal scale) {
    m_maxScale = scale;
    updateGeometry();
}

// A maximum of 0 or less means no limit.
qreal ChartCanvas::scale() const {
    const qreal fit = m_box.width() > 0 ? width() / m_box.width() : 1;
    return m_maxScale > 0 ? std::min(fit, m_maxScale) : fit;
}

// A box 400 wide in a widget of 600 would fit at 1.5; with a maximum of 1.2 it takes 480, leaving
// 60 on each side.
QPointF ChartCanvas::offset() const {
    return QPointF((width() - m_box.width() * scale()) / 2, 0);
}

int ChartCanvas::heightForWidth(int width) const {
    const qreal fit = width / m_box.width();
    // Repeats the rule of scale() for the width asked about, which may differ from the current
    // one. Rounding up keeps the chart's last partial pixel row.
    return int(std::ceil(m_box.height() * (m_maxScale > 0 ? std::min(fit, m_maxScale) : fit)));
}

QSize ChartCanvas::sizeHint() const {
    return m_box.toSize();
}

QSize ChartCanvas::minimumSizeHint() const {
    return QSize(int(m_box.width() / 2), int(m_box.height() / 2));
}

QPointF ChartCanvas::toWidget(const QPointF& boxPoint) const {
    return offset() + boxPoint * scale();
}

QString ChartCanvas::tooltipAt(const QPointF& pos) const {
    // The inverse of toWidget: tooltip areas are stored in box units.
    const QPointF inBox = (pos - offset()) / scale();
    // Searched from the last added to the first, so where areas overlap the later one wins.
    for (auto tip = m_tips.crbegin(); tip != m_tips.crend(); ++tip) {
        if (tip->area.contains(inBox)) {
            return tip->text;
        }
    }
    return {};
}

void ChartCanvas::drawText(QPainter& painter, const QPointF& at, const QString& text, Qt::Alignment horizontal,
                           qreal size, QFont::Weight weight, const QColor& color) {
    // Fonts take whole pixel sizes: the text is laid out four times larger and drawn at a quarter, so that sizes
    // such as 10.5 units come out exact.
    constexpr qreal kFine = 4;
    QFont font = theme().bodyFont();
    // 10.5 units become 42 whole pixels. The metrics are four times too large as well, so the
    // width below is divided by kFine.
    font.setPixelSize(qRound(size * kFine));
    font.setWeight(weight);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const qreal width = painter.fontMetrics().horizontalAdvance(text) / kFine;
    const qreal x = horizontal & Qt::AlignRight     ? at.x() - width
                    : horizontal & Qt::AlignHCenter ? at.x() - width / 2
                                                    : at.x();
    painter.translate(x, at.y()); // `at` is on the baseline, as in the figures
    painter.scale(1 / kFine, 1 / kFine);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(offset());
    painter.scale(scale(), scale());
    clearTips();
    paintChart(painter);
}

bool ChartCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tooltipAt(help->pos());
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, this);
        // Reported as handled even when there is no tip, so that a parent's tooltip does not
        // appear over the chart.
        return true;
    }
    return QWidget::event(event);
}

} // namespace velaro
