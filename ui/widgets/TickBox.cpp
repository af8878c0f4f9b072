/*
 * Paints a checkable button as a box or circle from its checked state; QAbstractButton does the
 * toggling.
 */
#include "ui/widgets/TickBox.h"

#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"

#include <QPainter>

namespace velaro {

TickBox::TickBox(Shape shape, QWidget* parent) : QAbstractButton(parent), m_shape(shape) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    repaintOnThemeChange(this);
}

void TickBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 px margin leaves room for the focus ring, drawn 1 px outside the box. At 18 px the box
    // is 14 wide, so a round one has radius 7 and its ring 8.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const bool ticked = isChecked();
    painter.setPen(QPen(theme().color(ticked ? ThemeColor::Accent : ThemeColor::LineStrong), 1.3));
    painter.setBrush(ticked ? theme().color(ThemeColor::Accent) : Qt::transparent);
    const qreal radius = m_shape == Shape::Round ? box.width() / 2 : Theme::RadiusXs;
    painter.drawRoundedRect(box, radius, radius);
    if (ticked) {
        paintLineIcon(painter, LineIcon::Check, box.adjusted(2, 2, -2, -2), theme().color(ThemeColor::AccentInk));
    }
    if (hasFocus()) {
        paintFocusRing(painter, box.adjusted(-1, -1, 1, 1), radius + 1);
    }
}

} // namespace velaro
