#pragma once

#include "ui/card/FieldValueView.h"

#include <QPixmap>

namespace velaro {

struct TileFlags {
    bool overlay = false;  // the floating image of a dragged card
    bool dragging = false; // the placeholder left in the list while its card is dragged
    bool preview = false;  // gallery: the description text under the title
    bool focused = false;
    bool reducedMotion = false;
    qreal hover = 0; // how far the tile has risen under the pointer, from 0 to 1
    qreal lift = 1;  // the floating image: 1 lifted off the board, 0 settled flat in its place
};

// A card drawn as a compact tile: title line, waiting box, chips, initiative, property rows and the meta row.
// Measuring and drawing share one pass, so the height always matches what is drawn.
namespace tile {
inline constexpr qreal kPadding = 12;

// The tile's height at `width`.
qreal height(const Card& card, const CardContext& context, const QStringList& visible, qreal width,
             bool preview = false);
// Draws the tile at `box`: `box.width()` wide and at least `box.height()` high (a gallery row's tiles are as tall as
// the row); collects its tooltips and links.
void paint(QPainter& painter, const QRectF& box, const Card& card, const CardContext& context,
           const QStringList& visible, const TileFlags& flags, QList<PaintedSpot>* spots = nullptr);
// Room around a face for its resting shadow.
inline constexpr qreal kFaceMargin = 3;
// The tile's face (resting shadow, surface, border and contents) for a tile `width` × `height`, with kFaceMargin
// around it, at `pixelRatio`: drawn once so that repaints need not lay its text out again. For kanban tiles (no
// description preview); not for the drag placeholder, which has no shadow.
QPixmap face(const Card& card, const CardContext& context, const QStringList& visible, qreal width, qreal height,
             qreal pixelRatio);
// Draws a tile from its face with its top-left at `topLeft`: shadow, lift, opacity and focus ring as `flags` say.
void paintFace(QPainter& painter, const QPointF& topLeft, const QPixmap& face, const TileFlags& flags);
} // namespace tile

} // namespace velaro
