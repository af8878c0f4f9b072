#pragma once

#include "ui/widgets/Theme.h"

#include <QColor>
#include <QIcon>
#include <QSize>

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
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Undo,
    Redo,
    Person,
    Pencil,
    CalendarClock,
    Inbox,
    Infinity,
    CheckCheck,
    Grip,
    Flag,
    Notebook,
    ListOrdered,
    Quote,
    Code,
    Minus,
    Clock,
    Highlighter,
    Strike,
    Bookmark,
    CircleDot,
    Layers,
    Hash,
    Waypoints,
    Tag,
    ClockArrow, // a clock with a turning arrow: last changed
    Letter,     // a capital A: a field of one's own
    Lightning,
    Diamond,
    Folder,
    Download,
    Upload,
    Sparkles,
    Rotate,
    Keyboard,
    Pin,
    PinOff,
    People,
    Play,
    Stop,
    ChevronRight,
    Target,
    Laptop,
    Cloud,
    LogIn,
    Key,
    CloudOff,
    ChevronsUpDown, // a row that opens a list of choices
};

// Draws the icon inside `box` with strokes of `color`.
void paintLineIcon(QPainter& painter, LineIcon icon, const QRectF& box, const QColor& color);
// A 16 px icon for buttons and menu rows, in a fixed colour, or in a theme colour read each time it is drawn so
// that it follows a change of theme by itself. Disabled, it is faded.
QIcon lineIcon(LineIcon icon, const QColor& color, int side = 16);
QIcon lineIcon(LineIcon icon, ThemeColor color, int side = 16);

// For buttons with a label beside the icon: the style leaves next to no room between them, so such a button's
// icon size is iconBesideLabelSize(side), wider than the icon, which is drawn at its left.
constexpr int kIconLabelGap = 6;
constexpr QSize iconBesideLabelSize(int side) {
    return QSize(side + kIconLabelGap, side);
}

} // namespace velaro
