/*
 * Paints one line icon over a fixed square, looking its colour up at each paint, so a repaint is
 * enough to follow the theme.
 */
#include "ui/widgets/IconLabel.h"

#include "ui/widgets/Painting.h"

#include <QPainter>

namespace velaro {

IconLabel::IconLabel(LineIcon icon, QWidget* parent, ThemeColor color, int side)
    : QWidget(parent), m_icon(icon), m_color(color) {
    setFixedSize(side, side);
    repaintOnThemeChange(this);
}

void IconLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLineIcon(painter, m_icon, QRectF(rect()), theme().color(m_color));
}

} // namespace velaro
