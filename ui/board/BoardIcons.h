#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace velaro {

// Line icons of the board screens, drawn with the painter so they look the same whatever fonts are installed.
enum class BoardIcon {
    Kanban,
    Table,
    Calendar,
    Gallery,
    List,
    Timer,
    Search,
    Funnel,
    Sort,
    Group,
    Columns,
    Eye,
    Plus,
    Star,
    StarFilled,
    Settings,
    Ellipsis,
    ChevronDown,
    Close,
    Check,
    Comment,
    Text,
    Hourglass,
    ExternalLink,
};

// Draws the icon inside `box` with strokes of `color`.
void paintBoardIcon(QPainter& painter, BoardIcon icon, const QRectF& box, const QColor& color);
// A 16 px icon for buttons and menu rows.
QIcon boardIcon(BoardIcon icon, const QColor& color, int side = 16);

} // namespace velaro
