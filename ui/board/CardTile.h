#pragma once

#include "ui/board/FieldValueView.h"

namespace velaro {

struct TileFlags {
    bool overlay = false;  // the floating image of a dragged card
    bool dragging = false; // the placeholder left in the list while its card is dragged
    bool preview = false;  // gallery: the description text under the title
    bool hovered = false;
    bool focused = false;
    bool reducedMotion = false;
};

// A card drawn as a compact tile: title line, waiting box, chips, initiative, property rows and the meta row.
// Measuring and drawing share one pass, so the height always matches what is drawn.
namespace tile {
inline constexpr qreal kPadding = 12;

// The tile's height at `width`.
qreal height(const Card& card, const CardContext& context, const QStringList& visible, qreal width,
             bool preview = false);
// Draws the tile with its top-left at `box.topLeft()` and `box.width()` wide; collects its tooltips and links.
void paint(QPainter& painter, const QRectF& box, const Card& card, const CardContext& context,
           const QStringList& visible, const TileFlags& flags, QList<PaintedSpot>* spots = nullptr);
} // namespace tile

} // namespace velaro
