/*
 * Draws the board's icons as vector strokes, so they stay sharp at different sizes and take any
 * colour. paintBoardIcon() maps a 16 by 16 grid onto the largest centred square of the box it is
 * given and draws the chosen shape in grid units. boardIcon() runs the same painting on a
 * transparent pixmap for places that need a QIcon. A new icon therefore needs only a new case in
 * the switch.
 */
#include "ui/board/BoardIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace velaro {

namespace {

// Five-pointed star in the box.
QPainterPath starPath(const QRectF& box) {
    // Walks ten points around the centre, 36 degrees apart, switching between the outer and inner
    // radius. The walk starts at -90 degrees, which is straight up because y grows downwards. The
    // radius comes from the width alone, so the box should be square: one 13 units wide gives
    // radii of 6.5 and 2.925.
    QPainterPath path;
    const QPointF centre = box.center();
    const qreal outer = box.width() / 2;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal radius = i % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

void paintBoardIcon(QPainter& painter, BoardIcon icon, const QRectF& box, const QColor& color) {
    // Paired with restore() at the end, so the caller's pen, brush and render hints come back
    // unchanged. Cases must leave the switch with break and not return, or the restore would be
    // skipped.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale and the square is centred. In a 32 by 20 box at the origin,
    // s is 20, the square starts at x = 6 and u is 1.25, so grid point (8, 8) lands on (16, 10),
    // the centre of the box.
    const qreal s = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const qreal u = s / 16; // one unit of the 16 px design grid
    // Strokes are 1.5 units wide but never thinner than 1.2, a floor that takes over once the
    // square is smaller than 12.8.
    QPen pen(color, std::max(1.2, 1.5 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Positions go through p() or rect(), but radii passed to drawing calls are plain lengths and
    // have to be multiplied by u by hand.
    const auto p = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    const auto rect = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(p(x, y), QSizeF(w * u, h * u)); };

    switch (icon) {
    case BoardIcon::Kanban:
        // Bars 3.2 wide start 4.4 apart, which leaves gaps of 1.2 and fills the grid from 2 to 14.
        painter.drawRoundedRect(rect(2, 2.5, 3.2, 11), u, u);
        painter.drawRoundedRect(rect(6.4, 2.5, 3.2, 7.5), u, u);
        painter.drawRoundedRect(rect(10.8, 2.5, 3.2, 9), u, u);
        break;
    case BoardIcon::Table:
        painter.drawRoundedRect(rect(2, 2.5, 12, 11), 1.5 * u, 1.5 * u);
        painter.drawLine(p(2, 6.2), p(14, 6.2));
        painter.drawLine(p(2, 9.8), p(14, 9.8));
        painter.drawLine(p(6.5, 6.2), p(6.5, 13.5));
        break;
    case BoardIcon::Calendar:
        painter.drawRoundedRect(rect(2, 3, 12, 11), 1.5 * u, 1.5 * u);
        painter.drawLine(p(2, 6.5), p(14, 6.5));
        painter.drawLine(p(5.5, 1.5), p(5.5, 4));
        painter.drawLine(p(10.5, 1.5), p(10.5, 4));
        break;
    case BoardIcon::Gallery:
        painter.drawRoundedRect(rect(2, 2, 5.2, 5.2), u, u);
        painter.drawRoundedRect(rect(8.8, 2, 5.2, 5.2), u, u);
        painter.drawRoundedRect(rect(2, 8.8, 5.2, 5.2), u, u);
        painter.drawRoundedRect(rect(8.8, 8.8, 5.2, 5.2), u, u);
        break;
    case BoardIcon::List:
        for (const qreal y : {4.0, 8.0, 12.0}) {
            // A single point still shows as a round dot, because the pen has a width and round
            // caps.
            painter.drawPoint(p(2.5, y));
            painter.drawLine(p(5.5, y), p(14, y));
        }
        break;
    case BoardIcon::Timer:
        painter.drawEllipse(rect(2.5, 3.5, 11, 11));
        // The hand starts at (8, 9), the centre of the dial, which lies below the middle of the
        // grid to leave room for the button on top.
        painter.drawLine(p(8, 9), p(8, 6));
        painter.drawLine(p(6.5, 1.5), p(9.5, 1.5));
        break;
    case BoardIcon::Search:
        painter.drawEllipse(rect(2, 2, 9, 9));
        // The circle's edge lies near (9.7, 9.7) on the diagonal; the round cap of the handle
        // closes the small gap.
        painter.drawLine(p(10, 10), p(14, 14));
        break;
    case BoardIcon::Funnel: {
        QPainterPath path;
        path.moveTo(p(2, 3));
        path.lineTo(p(14, 3));
        path.lineTo(p(9.5, 8.5));
        path.lineTo(p(9.5, 13));
        path.lineTo(p(6.5, 14));
        path.lineTo(p(6.5, 8.5));
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case BoardIcon::Sort:
        painter.drawLine(p(5, 2.5), p(5, 13.5));
        painter.drawLine(p(2.5, 5), p(5, 2.5));
        painter.drawLine(p(7.5, 5), p(5, 2.5));
        painter.drawLine(p(11, 2.5), p(11, 13.5));
        painter.drawLine(p(8.5, 11), p(11, 13.5));
        painter.drawLine(p(13.5, 11), p(11, 13.5));
        break;
    case BoardIcon::Group:
        painter.drawRoundedRect(rect(2, 2, 12, 5), u, u);
        painter.drawRoundedRect(rect(2, 9, 12, 5), u, u);
        break;
    case BoardIcon::Columns:
        painter.drawRoundedRect(rect(2, 2.5, 12, 11), 1.5 * u, 1.5 * u);
        painter.drawLine(p(6, 2.5), p(6, 13.5));
        painter.drawLine(p(10, 2.5), p(10, 13.5));
        break;
    case BoardIcon::Eye: {
        QPainterPath path;
        path.moveTo(p(1.5, 8));
        // A quadratic curve reaches only halfway to its control point: with ends at y = 8 and
        // controls at 1 and 15, the lids peak at 4.5 and 11.5, which leaves room for the pupil
        // from 6 to 10.
        path.quadTo(p(8, 1), p(14.5, 8));
        path.quadTo(p(8, 15), p(1.5, 8));
        painter.drawPath(path);
        painter.drawEllipse(p(8, 8), 2 * u, 2 * u);
        break;
    }
    case BoardIcon::Plus:
        painter.drawLine(p(8, 3), p(8, 13));
        painter.drawLine(p(3, 8), p(13, 8));
        break;
    case BoardIcon::Star:
        painter.drawPath(starPath(rect(1.5, 1.5, 13, 13)));
        break;
    case BoardIcon::StarFilled:
        // Fill and outline share the colour, so both stars have the same outer shape and can be
        // swapped without a jump.
        painter.setBrush(color);
        painter.drawPath(starPath(rect(1.5, 1.5, 13, 13)));
        break;
    case BoardIcon::Settings:
        painter.drawEllipse(p(8, 8), 2.2 * u, 2.2 * u);
        for (int i = 0; i < 8; ++i) {
            const qreal angle = i * M_PI / 4;
            // Eight teeth, 45 degrees apart, start on the ring of radius 4.6 drawn below and end
            // at 6.4. The first runs from (12.6, 8) to (14.4, 8).
            painter.drawLine(p(8 + 4.6 * std::cos(angle), 8 + 4.6 * std::sin(angle)),
                             p(8 + 6.4 * std::cos(angle), 8 + 6.4 * std::sin(angle)));
        }
        painter.drawEllipse(p(8, 8), 4.6 * u, 4.6 * u);
        break;
    case BoardIcon::Ellipsis:
        painter.setBrush(color);
        // Without an outline the dots keep their exact radius of 1.3 units; the pen would make
        // them wider.
        painter.setPen(Qt::NoPen);
        for (const qreal x : {3.5, 8.0, 12.5}) {
            painter.drawEllipse(p(x, 8), 1.3 * u, 1.3 * u);
        }
        break;
    case BoardIcon::ChevronDown:
        painter.drawLine(p(4, 6), p(8, 10));
        painter.drawLine(p(12, 6), p(8, 10));
        break;
    case BoardIcon::Close:
        painter.drawLine(p(4, 4), p(12, 12));
        painter.drawLine(p(12, 4), p(4, 12));
        break;
    case BoardIcon::Check:
        painter.drawLine(p(3, 8.5), p(6.5, 12));
        painter.drawLine(p(6.5, 12), p(13, 4.5));
        break;
    case BoardIcon::Comment: {
        QPainterPath path;
        path.addRoundedRect(rect(2, 2.5, 12, 8.5), 2 * u, 2 * u);
        painter.drawPath(path);
        // The tail starts at y = 11, the bottom edge of the bubble (2.5 + 8.5).
        painter.drawLine(p(5, 11), p(4.5, 14));
        painter.drawLine(p(4.5, 14), p(8, 11));
        break;
    }
    case BoardIcon::Text:
        painter.drawLine(p(2.5, 4), p(13.5, 4));
        painter.drawLine(p(2.5, 8), p(13.5, 8));
        painter.drawLine(p(2.5, 12), p(9.5, 12));
        break;
    case BoardIcon::Hourglass:
        painter.drawLine(p(4, 2), p(12, 2));
        painter.drawLine(p(4, 14), p(12, 14));
        painter.drawLine(p(4.8, 2), p(11.2, 14));
        painter.drawLine(p(11.2, 2), p(4.8, 14));
        break;
    case BoardIcon::ExternalLink:
        painter.drawLine(p(9, 2.5), p(13.5, 2.5));
        painter.drawLine(p(13.5, 2.5), p(13.5, 7));
        painter.drawLine(p(13.5, 2.5), p(7.5, 8.5));
        // An open polyline, not a polygon: the missing top right corner is where the arrow leaves
        // the frame.
        painter.drawPolyline(QPolygonF{p(11.5, 10), p(11.5, 13.5), p(2.5, 13.5), p(2.5, 4.5), p(6, 4.5)});
        break;
    }
    painter.restore();
}

QIcon boardIcon(BoardIcon icon, const QColor& color, int side) {
    // Sized in device pixels but drawn in logical ones: a side of 16 at ratio 2 gives a 32 by 32
    // pixmap, while the painter still works from 0 to 16. That needs setDevicePixelRatio() before
    // painting starts.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it has to be cleared before strokes are drawn over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintBoardIcon(painter, icon, QRectF(0, 0, side, side), color);
    // Ends painting before the pixmap is copied into the icon, as it shouldn't be copied with a
    // painter still active on it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace velaro
