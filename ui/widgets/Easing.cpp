/*
 * Turns two control points into a Qt easing curve; the named motion curves are built on their
 * first call and returned as copies.
 */
#include "ui/widgets/Easing.h"

#include <QPointF>

namespace velaro {

QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) by itself.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

namespace motion {

QEasingCurve reorderCurve() {
    static const QEasingCurve curve = cubicBezier(0.25, 1, 0.5, 1);
    return curve;
}

QEasingCurve settleCurve() {
    static const QEasingCurve curve = cubicBezier(0.2, 0.9, 0.3, 1);
    return curve;
}

} // namespace motion

} // namespace velaro
