/*
 * Draws the line icons as vector strokes and wraps them as a `QIcon`. `paintLineIcon` maps a
 * 16-unit grid onto the given box and draws one icon per `switch` case. `LineIconEngine` calls it
 * whenever Qt wants the icon painted or rendered to a pixmap, after settling ink, fading and
 * position. The `lineIcon` functions differ just in the ink they give the engine: a fixed colour,
 * or a theme colour resolved at each drawing.
 */
#include "ui/widgets/LineIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <variant>

namespace velaro {

namespace {

// Five-pointed star in the box.
QPainterPath starPath(const QRectF& box) {
    // Walks ten vertices in 36 degree steps, alternating between the outer and inner radius. The
    // radius comes from the width alone, so the box should be square.
    QPainterPath path;
    const QPointF centre = box.center();
    const qreal outer = box.width() / 2;
    // Sets how deep the notches go: in a box 13 wide, the tips lie 6.5 from the centre and the
    // notches 2.925.
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which points up because y grows downwards, so the first tip is at
        // the top.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal radius = i % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

// Draws `icon` in the largest square centred in `box`. The painter's state is saved and restored
// around the drawing, so cases may change pen, brush or transform freely. An icon without a case
// draws nothing.
void paintLineIcon(QPainter& painter, LineIcon icon, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale: in a 24 by 16 box the square is 16 wide and starts 4 from
    // the left.
    const qreal s = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const qreal u = s / 16; // one unit of the 16 px design grid
    // Strokes scale with the icon but stay at least 1.2 wide: a 16 px icon gets 1.5, while a 12 px
    // one would get 1.125 and is raised to 1.2.
    QPen pen(color, std::max(1.2, 1.5 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // `p` and `rect` turn grid units into painter coordinates. Radii and corner sizes passed
    // straight to the painter must be multiplied by `u` by hand.
    const auto p = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    const auto rect = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(p(x, y), QSizeF(w * u, h * u)); };

    switch (icon) {
    case LineIcon::Kanban:
        painter.drawRoundedRect(rect(2, 2.5, 3.2, 11), u, u);
        painter.drawRoundedRect(rect(6.4, 2.5, 3.2, 7.5), u, u);
        painter.drawRoundedRect(rect(10.8, 2.5, 3.2, 9), u, u);
        break;
    case LineIcon::Table:
        painter.drawRoundedRect(rect(2, 2.5, 12, 11), 1.5 * u, 1.5 * u);
        painter.drawLine(p(2, 6.2), p(14, 6.2));
        painter.drawLine(p(2, 9.8), p(14, 9.8));
        painter.drawLine(p(6.5, 6.2), p(6.5, 13.5));
        break;
    case LineIcon::Calendar:
        painter.drawRoundedRect(rect(2, 3, 12, 11), 1.5 * u, 1.5 * u);
        painter.drawLine(p(2, 6.5), p(14, 6.5));
        painter.drawLine(p(5.5, 1.5), p(5.5, 4));
        painter.drawLine(p(10.5, 1.5), p(10.5, 4));
        break;
    case LineIcon::Gallery:
        painter.drawRoundedRect(rect(2, 2, 5.2, 5.2), u, u);
        painter.drawRoundedRect(rect(8.8, 2, 5.2, 5.2), u, u);
        painter.drawRoundedRect(rect(2, 8.8, 5.2, 5.2), u, u);
        painter.drawRoundedRect(rect(8.8, 8.8, 5.2, 5.2), u, u);
        break;
    case LineIcon::List:
        for (const qreal y : {4.0, 8.0, 12.0}) {
            // With the round cap, a single point comes out as a dot as wide as the pen.
            painter.drawPoint(p(2.5, y));
            painter.drawLine(p(5.5, y), p(14, y));
        }
        break;
    case LineIcon::Timer:
        painter.drawEllipse(rect(2.5, 3.5, 11, 11));
        painter.drawLine(p(8, 9), p(8, 6));
        painter.drawLine(p(6.5, 1.5), p(9.5, 1.5));
        break;
    case LineIcon::Search:
        painter.drawEllipse(rect(2, 2, 9, 9));
        painter.drawLine(p(10, 10), p(14, 14));
        break;
    case LineIcon::Funnel: {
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
    case LineIcon::Sort:
        painter.drawLine(p(5, 2.5), p(5, 13.5));
        painter.drawLine(p(2.5, 5), p(5, 2.5));
        painter.drawLine(p(7.5, 5), p(5, 2.5));
        painter.drawLine(p(11, 2.5), p(11, 13.5));
        painter.drawLine(p(8.5, 11), p(11, 13.5));
        painter.drawLine(p(13.5, 11), p(11, 13.5));
        break;
    case LineIcon::Group:
        painter.drawRoundedRect(rect(2, 2, 12, 5), u, u);
        painter.drawRoundedRect(rect(2, 9, 12, 5), u, u);
        break;
    case LineIcon::Columns:
        painter.drawRoundedRect(rect(2, 2.5, 12, 11), 1.5 * u, 1.5 * u);
        painter.drawLine(p(6, 2.5), p(6, 13.5));
        painter.drawLine(p(10, 2.5), p(10, 13.5));
        break;
    case LineIcon::Eye: {
        QPainterPath path;
        // A quadratic curve goes only halfway to its control point here: controls at y 1 and 15
        // put the lids at 4.5 and 11.5, leaving room for the pupil from 6 to 10.
        path.moveTo(p(1.5, 8));
        path.quadTo(p(8, 1), p(14.5, 8));
        path.quadTo(p(8, 15), p(1.5, 8));
        painter.drawPath(path);
        painter.drawEllipse(p(8, 8), 2 * u, 2 * u);
        break;
    }
    case LineIcon::Plus:
        painter.drawLine(p(8, 3), p(8, 13));
        painter.drawLine(p(3, 8), p(13, 8));
        break;
    case LineIcon::Star:
        painter.drawPath(starPath(rect(1.5, 1.5, 13, 13)));
        break;
    case LineIcon::StarFilled:
        // The outline is still stroked, so the filled star has the same outer size as the empty
        // one.
        painter.setBrush(color);
        painter.drawPath(starPath(rect(1.5, 1.5, 13, 13)));
        break;
    case LineIcon::Settings:
        painter.drawEllipse(p(8, 8), 2.2 * u, 2.2 * u);
        // Eight teeth, 45 degrees apart, run from the ring's radius of 4.6 out to 6.4.
        for (int i = 0; i < 8; ++i) {
            const qreal angle = i * M_PI / 4;
            painter.drawLine(p(8 + 4.6 * std::cos(angle), 8 + 4.6 * std::sin(angle)),
                             p(8 + 6.4 * std::cos(angle), 8 + 6.4 * std::sin(angle)));
        }
        painter.drawEllipse(p(8, 8), 4.6 * u, 4.6 * u);
        break;
    case LineIcon::Ellipsis:
        painter.setBrush(color);
        // Without a pen the radius of 1.3 is the true size of each dot; a stroke would make it
        // larger.
        painter.setPen(Qt::NoPen);
        for (const qreal x : {3.5, 8.0, 12.5}) {
            painter.drawEllipse(p(x, 8), 1.3 * u, 1.3 * u);
        }
        break;
    case LineIcon::ChevronDown:
        painter.drawLine(p(4, 6), p(8, 10));
        painter.drawLine(p(12, 6), p(8, 10));
        break;
    case LineIcon::Close:
        painter.drawLine(p(4, 4), p(12, 12));
        painter.drawLine(p(12, 4), p(4, 12));
        break;
    case LineIcon::Check:
        painter.drawLine(p(3, 8.5), p(6.5, 12));
        painter.drawLine(p(6.5, 12), p(13, 4.5));
        break;
    case LineIcon::Comment: {
        QPainterPath path;
        path.addRoundedRect(rect(2, 2.5, 12, 8.5), 2 * u, 2 * u);
        painter.drawPath(path);
        painter.drawLine(p(5, 11), p(4.5, 14));
        painter.drawLine(p(4.5, 14), p(8, 11));
        break;
    }
    case LineIcon::Text:
        painter.drawLine(p(2.5, 4), p(13.5, 4));
        painter.drawLine(p(2.5, 8), p(13.5, 8));
        painter.drawLine(p(2.5, 12), p(9.5, 12));
        break;
    case LineIcon::Hourglass:
        painter.drawLine(p(4, 2), p(12, 2));
        painter.drawLine(p(4, 14), p(12, 14));
        // The two diagonals cross at (8, 8), the middle of the grid, and form the neck.
        painter.drawLine(p(4.8, 2), p(11.2, 14));
        painter.drawLine(p(11.2, 2), p(4.8, 14));
        break;
    case LineIcon::ExternalLink:
        painter.drawLine(p(9, 2.5), p(13.5, 2.5));
        painter.drawLine(p(13.5, 2.5), p(13.5, 7));
        painter.drawLine(p(13.5, 2.5), p(7.5, 8.5));
        painter.drawPolyline(QPolygonF{p(11.5, 10), p(11.5, 13.5), p(2.5, 13.5), p(2.5, 4.5), p(6, 4.5)});
        break;
    case LineIcon::Trash:
        painter.drawLine(p(2.5, 4), p(13.5, 4));
        painter.drawPolyline(QPolygonF{p(6, 4), p(6, 2.2), p(10, 2.2), p(10, 4)});
        painter.drawPolyline(QPolygonF{p(3.8, 4), p(4.6, 13.8), p(11.4, 13.8), p(12.2, 4)});
        painter.drawLine(p(6.8, 6.8), p(6.8, 11.2));
        painter.drawLine(p(9.2, 6.8), p(9.2, 11.2));
        break;
    // The same strokes as `Upload`, so a change to one shape must be made in both places if they
    // are to stay alike.
    case LineIcon::Export:
        painter.drawLine(p(8, 2), p(8, 10));
        painter.drawPolyline(QPolygonF{p(4.8, 5.2), p(8, 2), p(11.2, 5.2)});
        painter.drawPolyline(QPolygonF{p(2.5, 9.5), p(2.5, 13.5), p(13.5, 13.5), p(13.5, 9.5)});
        break;
    case LineIcon::Duplicate:
        painter.drawRoundedRect(rect(5.5, 5.5, 8.5, 8.5), 1.5 * u, 1.5 * u);
        // The rear sheet is an open line that stops short of the front one, so no stroke shows
        // through the unfilled front sheet.
        painter.drawPolyline(QPolygonF{p(10.5, 3.5), p(10.5, 2), p(2, 2), p(2, 10.5), p(3.5, 10.5)});
        break;
    case LineIcon::CheckSquare:
        painter.drawRoundedRect(rect(2, 2, 12, 12), 2 * u, 2 * u);
        painter.drawPolyline(QPolygonF{p(5, 8.2), p(7.2, 10.4), p(11.2, 5.8)});
        break;
    case LineIcon::Moon: {
        // A disc with a smaller disc taken out of its upper right.
        QPainterPath disc;
        disc.addEllipse(rect(2, 2, 12, 12));
        QPainterPath bite;
        // The bite reaches past the grid, up to x 16.5 and y -0.5. That does no harm, as
        // subtracting leaves only parts of the disc.
        bite.addEllipse(rect(6, -0.5, 10.5, 10.5));
        painter.drawPath(disc.subtracted(bite));
        break;
    }
    case LineIcon::Sun:
        painter.drawEllipse(rect(5, 5, 6, 6));
        // The rays start at 4.8 from the centre, leaving a gap of 1.8 around the disc of radius 3.
        for (int i = 0; i < 8; ++i) {
            const qreal angle = i * M_PI / 4;
            painter.drawLine(p(8 + 4.8 * std::cos(angle), 8 + 4.8 * std::sin(angle)),
                             p(8 + 6.4 * std::cos(angle), 8 + 6.4 * std::sin(angle)));
        }
        break;
    case LineIcon::Contrast: {
        painter.drawEllipse(rect(2, 2, 12, 12));
        QPainterPath half;
        half.moveTo(p(8, 2));
        // Path arcs take whole degrees, counted counterclockwise from three o'clock. From 90 by
        // -180 runs clockwise from top to bottom, and closing the path gives the right half.
        half.arcTo(rect(2, 2, 12, 12), 90, -180);
        half.closeSubpath();
        // Set after the outer circle is drawn, so that the circle stays hollow and the half is
        // filled.
        painter.setBrush(color);
        painter.drawPath(half);
        break;
    }
    case LineIcon::ArrowLeft:
        painter.drawLine(p(13.5, 8), p(2.5, 8));
        painter.drawPolyline(QPolygonF{p(6.5, 4), p(2.5, 8), p(6.5, 12)});
        break;
    case LineIcon::ArrowRight:
        painter.drawLine(p(2.5, 8), p(13.5, 8));
        painter.drawPolyline(QPolygonF{p(9.5, 4), p(13.5, 8), p(9.5, 12)});
        break;
    case LineIcon::ArrowUp:
        painter.drawLine(p(8, 13.5), p(8, 2.5));
        painter.drawPolyline(QPolygonF{p(4, 6.5), p(8, 2.5), p(12, 6.5)});
        break;
    case LineIcon::ArrowDown:
        painter.drawLine(p(8, 2.5), p(8, 13.5));
        painter.drawPolyline(QPolygonF{p(4, 9.5), p(8, 13.5), p(12, 9.5)});
        break;
    case LineIcon::Undo:
    case LineIcon::Redo: {
        // This inner pair of save and restore confines the mirroring to this case.
        painter.save();
        if (icon == LineIcon::Redo) {
            // The same arrow, mirrored.
            painter.translate(r.center());
            // Between the two translations this flips around the icon's centre: grid x 3 becomes
            // 13, while y stays.
            painter.scale(-1, 1);
            painter.translate(-r.center());
        }
        QPainterPath path;
        path.moveTo(p(3, 6.5));
        path.lineTo(p(10, 6.5));
        path.cubicTo(p(15, 6.5), p(15, 13.5), p(10, 13.5));
        path.lineTo(p(6, 13.5));
        painter.drawPath(path);
        painter.drawPolyline(QPolygonF{p(6, 3.5), p(3, 6.5), p(6, 9.5)});
        painter.restore();
        break;
    }
    case LineIcon::Person:
        painter.drawEllipse(rect(5.2, 2, 5.6, 5.6));
        // `drawArc` counts in sixteenths of a degree, unlike `arcTo`. The upper half of an ellipse
        // 9 high makes shoulders from y 9 down to 13.5.
        painter.drawArc(rect(2.5, 9, 11, 9), 0, 180 * 16);
        break;
    case LineIcon::Pencil:
        painter.drawPolygon(QPolygonF{p(2.5, 13.5), p(3, 10.5), p(10.8, 2.7), p(13.3, 5.2), p(5.5, 13)});
        painter.drawLine(p(9.2, 4.3), p(11.7, 6.8));
        break;
    case LineIcon::ListOrdered:
        for (const qreal y : {4.0, 8.0, 12.0}) {
            painter.drawLine(p(6.5, y), p(14, y));
        }
        // Small strokes form a 1 beside the first line and a 2 beside the last; the middle line
        // has no number.
        painter.drawLine(p(2.5, 2.8), p(3.3, 2.5));
        painter.drawLine(p(3.3, 2.5), p(3.3, 5.5));
        painter.drawPolyline(QPolygonF{p(2.3, 10.5), p(3.3, 9.8), p(4.2, 10.6), p(2.3, 13.3), p(4.4, 13.3)});
        break;
    case LineIcon::Quote:
        painter.drawLine(p(3, 3), p(3, 13));
        painter.drawLine(p(6.5, 5), p(13.5, 5));
        painter.drawLine(p(6.5, 8), p(13.5, 8));
        painter.drawLine(p(6.5, 11), p(11, 11));
        break;
    case LineIcon::Code:
        painter.drawPolyline(QPolygonF{p(5.5, 4.5), p(2, 8), p(5.5, 11.5)});
        painter.drawPolyline(QPolygonF{p(10.5, 4.5), p(14, 8), p(10.5, 11.5)});
        painter.drawLine(p(9, 3.5), p(7, 12.5));
        break;
    case LineIcon::Minus:
        painter.drawLine(p(3, 8), p(13, 8));
        break;
    case LineIcon::Clock:
        painter.drawEllipse(rect(2, 2, 12, 12));
        painter.drawPolyline(QPolygonF{p(8, 4.8), p(8, 8), p(10.4, 9.6)});
        break;
    case LineIcon::Highlighter:
        painter.drawPolygon(QPolygonF{p(9.5, 2.5), p(13.5, 6.5), p(7.5, 12.5), p(3.5, 8.5)});
        painter.drawLine(p(3.5, 8.5), p(2, 13.8));
        painter.drawLine(p(2, 13.8), p(7.5, 12.5));
        break;
    case LineIcon::Strike:
        painter.drawLine(p(2.5, 8), p(13.5, 8));
        painter.drawPolyline(QPolygonF{p(11.5, 4), p(10, 2.8), p(6.5, 2.8), p(4.8, 4.3), p(5.6, 6.6)});
        painter.drawPolyline(QPolygonF{p(10.6, 9.8), p(11, 11.6), p(9.4, 13.2), p(5.8, 13.2), p(4.3, 11.8)});
        break;
    case LineIcon::Folder:
        painter.drawPolygon(QPolygonF{p(2, 4), p(6.2, 4), p(7.6, 5.6), p(14, 5.6), p(14, 13), p(2, 13)});
        break;
    case LineIcon::Download:
    case LineIcon::Upload:
        // An arrow into the tray, or out of it.
        painter.drawLine(p(8, 2), p(8, 10));
        if (icon == LineIcon::Download) {
            painter.drawPolyline(QPolygonF{p(4.8, 6.8), p(8, 10), p(11.2, 6.8)});
        } else {
            painter.drawPolyline(QPolygonF{p(4.8, 5.2), p(8, 2), p(11.2, 5.2)});
        }
        painter.drawPolyline(QPolygonF{p(2.5, 9.5), p(2.5, 13.5), p(13.5, 13.5), p(13.5, 9.5)});
        break;
    case LineIcon::Sparkles: {
        // A large four-pointed star and a small one.
        const auto sparkle = [&](qreal x, qreal y, qreal reach) {
            // The waist sets how slim the points are: a reach of 5 puts the inner corners 1.4 from
            // the centre on both axes.
            const qreal waist = reach * 0.28;
            painter.drawPolygon(QPolygonF{p(x, y - reach), p(x + waist, y - waist), p(x + reach, y),
                                          p(x + waist, y + waist), p(x, y + reach), p(x - waist, y + waist),
                                          p(x - reach, y), p(x - waist, y - waist)});
        };
        // The centres are far enough apart to keep the stars separate: the large one's right tip
        // is at (11.5, 9), the small one's lowest at (12.2, 6.4).
        sparkle(6.5, 9, 5);
        sparkle(12.2, 4, 2.4);
        break;
    }
    // The arc runs counterclockwise from 60 degrees through 290 to 350, leaving 70 degrees open at
    // the right.
    case LineIcon::Rotate: {
        // Most of a circle, its arrow head at the open end.
        painter.drawArc(rect(2.5, 2.5, 11, 11), 60 * 16, 290 * 16);
        painter.drawPolyline(QPolygonF{p(13.2, 1.8), p(13.2, 5.4), p(9.6, 5.4)});
        break;
    }
    case LineIcon::Play:
        painter.drawPolygon(QPolygonF{p(4.5, 2.5), p(13, 8), p(4.5, 13.5)});
        break;
    case LineIcon::Stop:
        painter.drawRoundedRect(rect(3, 3, 10, 10), 1.5 * u, 1.5 * u);
        break;
    case LineIcon::ChevronRight:
        painter.drawLine(p(6, 4), p(10, 8));
        painter.drawLine(p(6, 12), p(10, 8));
        break;
    case LineIcon::LogIn:
        // An arrow into an open door.
        painter.drawPolyline(QPolygonF{p(9.5, 2.5), p(13.5, 2.5), p(13.5, 13.5), p(9.5, 13.5)});
        painter.drawLine(p(2.5, 8), p(10, 8));
        painter.drawPolyline(QPolygonF{p(7, 5), p(10, 8), p(7, 11)});
        break;
    case LineIcon::Key:
        painter.drawEllipse(rect(1.5, 8, 5.5, 5.5));
        painter.drawLine(p(6.2, 8.8), p(13.5, 1.5));
        painter.drawLine(p(11, 4), p(13, 6));
        painter.drawLine(p(9.2, 5.8), p(10.8, 7.4));
        break;
    case LineIcon::Target:
        painter.drawEllipse(rect(1.5, 1.5, 13, 13));
        painter.drawEllipse(rect(4.5, 4.5, 7, 7));
        // A dot as wide as the pen, so it grows with the stroke and not with the rings.
        painter.drawPoint(p(8, 8));
        break;
    case LineIcon::Laptop:
        painter.drawRoundedRect(rect(3, 3.5, 10, 7), u, u);
        painter.drawLine(p(1.5, 12.5), p(14.5, 12.5));
        break;
    case LineIcon::Cloud:
    case LineIcon::CloudOff: {
        // Two small bumps beside a large one over a flat base.
        QPainterPath cloud;
        cloud.moveTo(p(4.5, 12.5));
        // Each arc runs clockwise over half a circle: from the bottom over the left to the top,
        // then across the large bump, then from the top over the right to the bottom. `arcTo`
        // joins the pieces with short straight lines.
        cloud.arcTo(rect(1.5, 6.5, 6, 6), 270, -180);
        cloud.arcTo(rect(4, 2.5, 8, 8), 180, -180);
        cloud.arcTo(rect(8.5, 6.5, 6, 6), 90, -180);
        // Closing draws the flat base from (11.5, 12.5) back to (4.5, 12.5).
        cloud.closeSubpath();
        painter.drawPath(cloud);
        if (icon == LineIcon::CloudOff) {
            painter.drawLine(p(2, 2), p(14, 14));
        }
        break;
    }
    case LineIcon::ChevronsUpDown:
        painter.drawPolyline(QPolygonF{p(5, 6), p(8, 3), p(11, 6)});
        painter.drawPolyline(QPolygonF{p(5, 10), p(8, 13), p(11, 10)});
        break;
    case LineIcon::Keyboard:
        painter.drawRoundedRect(rect(1.5, 4, 13, 8.5), 1.5 * u, 1.5 * u);
        for (const qreal x : {4.5, 7.0, 9.5, 12.0}) {
            painter.drawPoint(p(x, 6.8));
        }
        painter.drawLine(p(5, 9.8), p(11, 9.8));
        break;
    case LineIcon::CalendarClock:
        // The frame is left open at its lower right, from (8, 13.5) to (14, 7), to make room for
        // the clock.
        painter.drawPolyline(QPolygonF{p(8, 13.5), p(2, 13.5), p(2, 3), p(14, 3), p(14, 7)});
        painter.drawLine(p(2, 6.5), p(14, 6.5));
        painter.drawLine(p(5.5, 1.5), p(5.5, 4));
        painter.drawLine(p(10.5, 1.5), p(10.5, 4));
        painter.drawEllipse(rect(8.5, 8.5, 6, 6));
        painter.drawPolyline(QPolygonF{p(11.5, 10), p(11.5, 11.5), p(12.6, 12.3)});
        break;
    case LineIcon::Inbox:
        painter.drawPolygon(QPolygonF{p(2, 9), p(4.2, 3), p(11.8, 3), p(14, 9), p(14, 13.5), p(2, 13.5)});
        painter.drawPolyline(QPolygonF{p(2, 9), p(5.5, 9), p(6.5, 10.8), p(9.5, 10.8), p(10.5, 9), p(14, 9)});
        break;
    case LineIcon::Infinity: {
        QPainterPath path;
        // Four curves make one stroke, the right loop first. The control points around (8, 8) lie
        // opposite each other, so the line crosses the centre without a kink.
        path.moveTo(p(8, 8));
        path.cubicTo(p(10, 4.5), p(14.5, 4.5), p(14.5, 8));
        path.cubicTo(p(14.5, 11.5), p(10, 11.5), p(8, 8));
        path.cubicTo(p(6, 4.5), p(1.5, 4.5), p(1.5, 8));
        path.cubicTo(p(1.5, 11.5), p(6, 11.5), p(8, 8));
        painter.drawPath(path);
        break;
    }
    case LineIcon::CheckCheck:
        painter.drawPolyline(QPolygonF{p(1.5, 8.5), p(4.5, 11.5), p(10.5, 4.5)});
        painter.drawPolyline(QPolygonF{p(8, 10.5), p(9, 11.5), p(15, 4.5)});
        break;
    case LineIcon::Grip:
        // Replaces the shared pen, as the points take their size from it. This width has no lower
        // limit: 2.2 at 16 px, 1.1 at 8 px.
        painter.setPen(QPen(color, 2.2 * u, Qt::SolidLine, Qt::RoundCap));
        for (const qreal y : {4.0, 8.0, 12.0}) {
            painter.drawPoint(p(6, y));
            painter.drawPoint(p(10, y));
        }
        break;
    case LineIcon::Flag: {
        // The pole is drawn as a line; the brush set further down fills just the cloth, whose
        // right edge is notched at (10.5, 5.5).
        painter.drawLine(p(3.5, 14), p(3.5, 2));
        QPainterPath flag;
        flag.moveTo(p(3.5, 2.5));
        flag.lineTo(p(13, 2.5));
        flag.lineTo(p(10.5, 5.5));
        flag.lineTo(p(13, 8.5));
        flag.lineTo(p(3.5, 8.5));
        flag.closeSubpath();
        painter.setBrush(color);
        painter.drawPath(flag);
        break;
    }
    case LineIcon::Notebook:
        painter.drawRoundedRect(rect(3.5, 2, 10, 12), 1.5 * u, 1.5 * u);
        for (const qreal y : {4.5, 8.0, 11.5}) {
            painter.drawLine(p(2, y), p(5, y));
        }
        painter.drawLine(p(7.5, 5.5), p(11, 5.5));
        break;
    case LineIcon::Pin:
    case LineIcon::PinOff:
        // A push pin: head, flared collar, needle.
        painter.drawPolygon(QPolygonF{p(6, 2), p(10, 2), p(9.5, 6.5), p(12, 9), p(4, 9), p(6.5, 6.5)});
        painter.drawLine(p(8, 9), p(8, 14.5));
        if (icon == LineIcon::PinOff) {
            painter.drawLine(p(2.5, 2.5), p(13.5, 13.5));
        }
        break;
    case LineIcon::People:
        painter.drawEllipse(rect(3.2, 3, 4.8, 4.8));
        painter.drawArc(rect(1, 9.5, 9.2, 8), 0, 180 * 16);
        // Starts at the bottom and turns 270 degrees counterclockwise, leaving the lower left
        // quarter open towards the person in front.
        painter.drawArc(rect(8.8, 3.6, 4.2, 4.2), -90 * 16, 270 * 16);
        // Stops at 130 degrees, so the rear shoulder breaks off before it would run behind the
        // front one.
        painter.drawArc(rect(8, 10, 7.2, 7), 0, 130 * 16);
        break;
    case LineIcon::Bookmark:
        painter.drawPolygon(QPolygonF{p(4, 2), p(12, 2), p(12, 14), p(8, 11), p(4, 14)});
        break;
    case LineIcon::CircleDot:
        painter.drawEllipse(rect(2, 2, 12, 12));
        // Set between the two ellipses: the ring stays hollow and the dot is filled.
        painter.setBrush(color);
        painter.drawEllipse(rect(6.5, 6.5, 3, 3));
        break;
    case LineIcon::Layers:
        painter.drawPolygon(QPolygonF{p(8, 2), p(14, 5.2), p(8, 8.4), p(2, 5.2)});
        painter.drawPolyline(QPolygonF{p(2, 8.3), p(8, 11.5), p(14, 8.3)});
        painter.drawPolyline(QPolygonF{p(2, 11.2), p(8, 14.4), p(14, 11.2)});
        break;
    case LineIcon::Hash:
        painter.drawLine(p(6.5, 2), p(5, 14));
        painter.drawLine(p(11, 2), p(9.5, 14));
        painter.drawLine(p(2.5, 5.8), p(13.5, 5.8));
        painter.drawLine(p(2.5, 10.2), p(13.5, 10.2));
        break;
    case LineIcon::Waypoints:
        painter.drawEllipse(rect(2, 2, 4, 4));
        painter.drawEllipse(rect(10, 6, 4, 4));
        painter.drawEllipse(rect(2, 10, 4, 4));
        // The links end near the circles' edges, because unfilled circles would let longer lines
        // show inside them.
        painter.drawLine(p(5.6, 5.2), p(10.4, 7.2));
        painter.drawLine(p(10.4, 8.8), p(5.6, 10.8));
        break;
    case LineIcon::Tag:
        painter.drawPolygon(QPolygonF{p(2, 2), p(8.5, 2), p(14, 7.5), p(7.5, 14), p(2, 8.5)});
        painter.drawEllipse(rect(4.6, 4.6, 2, 2));
        break;
    case LineIcon::ClockArrow:
        // Runs from 100 degrees through 290 to 390, which is 30, so the opening lies between the
        // top and the upper right.
        painter.drawArc(rect(2, 2, 12, 12), 100 * 16, 290 * 16);
        painter.drawPolyline(QPolygonF{p(2.2, 2.6), p(2.6, 5.6), p(5.6, 5.2)});
        painter.drawPolyline(QPolygonF{p(8, 4.8), p(8, 8), p(10.4, 9.6)});
        break;
    case LineIcon::Letter:
        painter.drawPolyline(QPolygonF{p(3, 14), p(8, 2), p(13, 14)});
        painter.drawLine(p(5, 9.5), p(11, 9.5));
        break;
    case LineIcon::Lightning:
        painter.drawPolygon(QPolygonF{p(9, 1.5), p(3, 9), p(7.5, 9), p(6.5, 14.5), p(13, 6.5), p(8.5, 6.5)});
        break;
    case LineIcon::Diamond:
        painter.drawPolygon(QPolygonF{p(8, 2), p(14, 8), p(8, 14), p(2, 8)});
        break;
    }
    // Pairs with the save at the start; each case must leave by `break` and not by `return`, or
    // the caller's painter would keep the changes.
    painter.restore();
}

namespace {

// Draws the icon at the size asked for, on a transparent ground. Its ink is a fixed colour or a theme colour read
// each time it is drawn, so that an icon set once follows every change of theme.
class LineIconEngine : public QIconEngine {
public:
    using Ink = std::variant<QColor, ThemeColor>;

    LineIconEngine(LineIcon icon, Ink ink, int side) : m_icon(icon), m_ink(ink), m_side(side) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // A theme colour is resolved here and not in the constructor, which is what lets an icon
        // already set on a widget change with the theme.
        QColor ink = std::holds_alternative<QColor>(m_ink) ? std::get<QColor>(m_ink)
                                                           : theme().color(std::get<ThemeColor>(m_ink));
        if (mode == QIcon::Disabled) {
            // Multiplies the ink's own alpha, so a translucent colour fades further: 1.0 becomes
            // 0.4 and 0.5 becomes 0.2.
            ink.setAlphaF(ink.alphaF() * 0.4);
        }
        // At the left of the box, centred across it: a box wider than the icon holds the gap before a label.
        const qreal side = std::min<qreal>({qreal(m_side), qreal(rect.width()), qreal(rect.height())});
        // With `m_side` 16, a 24 by 20 box gives a 16 px icon 2 below the top, with 8 free at the
        // right. A 12 by 20 box shrinks it to 12, with 4 above.
        paintLineIcon(*painter, m_icon, QRectF(rect.left(), rect.top() + (rect.height() - side) / 2, side, side), ink);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The pixmap is larger by the scale while the drawing keeps logical units: size 16 at
        // scale 2 gives 32 pixels, still painted as a 16 unit box. The ratio must be set before
        // the painter is opened.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's content is undefined, so it has to be cleared before strokes are drawn on
        // it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // Reports the size asked for even when the icon is drawn smaller, so the free space at its
    // right stays part of the box.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // `QIcon` clones its engine when a shared icon is about to change; the copy keeps a theme ink
    // as a theme ink, not as its present colour.
    QIconEngine* clone() const override { return new LineIconEngine(*this); }
    QString key() const override { return QStringLiteral("velaro-line"); }

private:
    LineIcon m_icon;
    Ink m_ink;
    // An upper limit in logical pixels: a smaller box shrinks the icon, a larger one does not
    // enlarge it.
    int m_side;
};

} // namespace

QIcon lineIcon(LineIcon icon, const QColor& color, int side) {
    // The `QIcon` takes ownership of the engine and deletes it.
    return QIcon(new LineIconEngine(icon, color, side));
}

// The icon follows the theme, as the engine stores the theme colour itself; the overload above
// keeps the colour it was given.
QIcon lineIcon(LineIcon icon, ThemeColor color, int side) {
    return QIcon(new LineIconEngine(icon, color, side));
}

} // namespace velaro
