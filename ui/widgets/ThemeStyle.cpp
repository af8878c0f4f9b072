/*
 * Wraps Fusion and takes over scroll bars alone, passing other controls and metrics on to the base
 * style. `pixelMetric` sets the thickness, `subControlRect` splits the bar into handle and page
 * areas, and `drawComplexControl` paints the handle inside the rectangle that `subControlRect`
 * returns. Drawing and mouse hits therefore share one geometry. Colours are read from the theme at
 * each paint, so a repaint is enough after a theme change.
 */
#include "ui/widgets/ThemeStyle.h"

#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace velaro {

ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::install() {
    // A repeated call finds the style in place and does nothing. `setStyle` takes ownership of the
    // new object.
    if (!qobject_cast<ThemeStyle*>(QApplication::style())) {
        QApplication::setStyle(new ThemeStyle);
    }
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return kSliderMinLength;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                 const QWidget* widget) const {
    // The cast gives null for an option of another type, and such calls go to the base style.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const QRect groove = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? groove.width() : groove.height();
    const int range = bar->maximum - bar->minimum;
    // The handle takes the visible share of the content: with length 200, range 300 and page step
    // 100 it is 200 * 100 / 400 = 50. The product is made in 64 bits because large documents could
    // overflow an int. The lower bound is capped at `length`, since `std::clamp` needs it no
    // greater than the upper one.
    const int sliderLength = range <= 0
                                 ? length
                                 : std::clamp(int(qint64(length) * bar->pageStep / (qint64(range) + bar->pageStep)),
                                              std::min(kSliderMinLength, length), length);
    // The handle can travel only `length - sliderLength`: in that example, position 150 of 0 to
    // 300 puts it at 75 of 150.
    const int sliderStart = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                    length - sliderLength, bar->upsideDown);
    const auto span = [&](int from, int size) {
        const QRect box = horizontal ? QRect(groove.left() + from, groove.top(), size, groove.height())
                                     : QRect(groove.left(), groove.top() + from, groove.width(), size);
        // Mirrors a horizontal bar in right-to-left layouts. A vertical box is as wide as the
        // groove, so mirroring leaves it unchanged.
        return visualRect(bar->direction, groove, box);
    };
    switch (part) {
    case SC_ScrollBarGroove:
        return groove;
    case SC_ScrollBarSlider:
        return span(sliderStart, sliderLength);
    case SC_ScrollBarSubPage:
        return span(0, sliderStart);
    case SC_ScrollBarAddPage:
        // The three parts fill the groove without gap or overlap: 0 to 75, 75 to 125 and 125 to
        // 200 in the example.
        return span(sliderStart + sliderLength, length - sliderStart - sliderLength);
    default:
        // No arrow buttons.
        return {};
    }
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The groove stays transparent: the surface under the bar shows through, in either theme.
    if (bar->maximum <= bar->minimum) {
        // Nothing to scroll, so no handle is painted, although `subControlRect` would report one
        // filling the groove.
        return;
    }
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    const bool active =
        (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // A 6 px handle, 2 px inside the bar.
    const QRectF handle = QRectF(slider).adjusted(2, 2, -2, -2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme().color(active ? ThemeColor::Ink3 : ThemeColor::LineStrong));
    // Half the handle's thickness, 3 for a bar 10 px thick, gives fully round ends.
    const qreal radius = (horizontal ? handle.height() : handle.width()) / 2;
    painter->drawRoundedRect(handle, radius, radius);
    painter->restore();
}

} // namespace velaro
