/*
 * Paints a rounded panel behind its child widgets, in theme colours read at each repaint.
 */
#include "ui/widgets/Panel.h"

#include "ui/widgets/Painting.h"

#include <QPainter>

namespace velaro {

Panel::Panel(QWidget* parent, Theme::Radius radius) : QWidget(parent), m_radius(radius) {
    repaintOnThemeChange(this);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgSurface));
    // The half-pixel inset puts the 1 px border on whole pixels, which keeps it crisp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

} // namespace velaro
