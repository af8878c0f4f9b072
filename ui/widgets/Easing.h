#pragma once

#include <QEasingCurve>

namespace velaro {

// The timing curve cubic-bezier(x1, y1, x2, y2) as written in style sheets: from (0, 0) to (1, 1) with the two
// given control points.
QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2);

namespace motion {
// Tiles making room for a dragged card.
inline constexpr int kReorderMs = 220;
QEasingCurve reorderCurve();
// A dropped card settling into its place.
inline constexpr int kSettleMs = 240;
QEasingCurve settleCurve();
// A tile rising under the pointer.
inline constexpr int kHoverMs = 180;
} // namespace motion

} // namespace velaro
