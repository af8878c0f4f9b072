/*
 * Mirrors a scroll area's hidden vertical bar in a second bar that is a child of the area, not
 * part of its layout. Range and steps flow from the inner bar to this one, values flow both ways,
 * and an event filter on the area puts the bar back at the right edge after a resize.
 */
#include "ui/widgets/OverlayScrollBar.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QStyle>

namespace velaro {

OverlayScrollBar::OverlayScrollBar(QAbstractScrollArea* area) : QScrollBar(Qt::Vertical, area), m_area(area) {
    setObjectName(QStringLiteral("overlayScrollBar"));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* inner = area->verticalScrollBar();
    const auto follow = [this, inner] {
        setRange(inner->minimum(), inner->maximum());
        setPageStep(inner->pageStep());
        setSingleStep(inner->singleStep());
        setVisible(inner->maximum() > inner->minimum());
        // Raised again on each range change, so that the viewport does not cover it.
        raise();
    };
    connect(inner, &QScrollBar::rangeChanged, this, follow);
    connect(inner, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
    // The two-way link does not loop, because setValue() emits nothing when the value is
    // unchanged.
    connect(this, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    area->installEventFilter(this);
    follow();
    place();
}

bool OverlayScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        place();
    }
    return QScrollBar::eventFilter(watched, event);
}

void OverlayScrollBar::place() {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setGeometry(m_area->width() - extent, 0, extent, m_area->height());
    // The page step follows the viewport's height, which the area sets after its range.
    setPageStep(m_area->verticalScrollBar()->pageStep());
}

} // namespace velaro
