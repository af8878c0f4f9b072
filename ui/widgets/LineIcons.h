#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace velaro {

// The line icons of the interface, drawn with the painter so they look the same whatever fonts are installed.
enum class LineIcon {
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
    Trash,
    Export,
    Duplicate,
    CheckSquare,
    Moon,
    Sun,
    Contrast, // the theme that follows the system
    ArrowLeft,
    ArrowUp,
    ArrowDown,
    Undo,
    Redo,
    Person,
    Pencil,
};

// Draws the icon inside `box` with strokes of `color`.
void paintLineIcon(QPainter& painter, LineIcon icon, const QRectF& box, const QColor& color);
// A 16 px icon for buttons and menu rows.
QIcon lineIcon(LineIcon icon, const QColor& color, int side = 16);

} // namespace velaro
