/*
 * Paints a stacked bar of category shares and finds the count under a horizontal position. Both
 * functions walk the same segments from the left edge and add up the same widths, so tooltips
 * match the picture as long as both get the same box and counts.
 */
#include "ui/widgets/CategoryBar.h"

#include "ui/widgets/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velaro {

void paintCategoryBar(QPainter& painter, const QRectF& box, const CategoryCounts& counts) {
    QPainterPath clip;
    clip.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The segments are plain rectangles; this clip alone rounds the bar's outer ends.
    painter.setClipPath(clip);
    qreal x = box.left();
    for (const CategorySegment& segment : categoryBar(counts)) {
        const qreal width = box.width() * segment.share;
        painter.fillRect(QRectF(x, box.top(), width, box.height()), theme().tone(segment.color).strong);
        x += width;
    }
    painter.restore();
}

QString categoryBarTip(const QRectF& box, const CategoryCounts& counts, qreal x) {
    qreal left = box.left();
    for (const CategorySegment& segment : categoryBar(counts)) {
        const qreal width = box.width() * segment.share;
        // A position on a shared edge belongs to the right-hand segment.
        if (x >= left && x < left + width) {
            return segment.category.isEmpty() ? QString() : QString::number(segment.count);
        }
        left += width;
    }
    return {};
}

} // namespace velaro
