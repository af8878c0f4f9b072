#pragma once

#include "core/overview/CategoryCounts.h"

#include <QRectF>

class QPainter;

namespace velaro {

// The stacked bar of the overview pages: one segment per category that has cards, each as wide as its share, or one
// stone segment without cards, in a rounded box.
void paintCategoryBar(QPainter& painter, const QRectF& box, const CategoryCounts& counts);
// The count of the segment under `x` (for its tooltip); empty over the stone segment or outside the bar.
QString categoryBarTip(const QRectF& box, const CategoryCounts& counts, qreal x);

} // namespace velaro
