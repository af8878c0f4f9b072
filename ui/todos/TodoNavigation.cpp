#include "ui/todos/TodoNavigation.h"

#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace velaro {

namespace {

constexpr int kSectionHeight = 40;
constexpr int kPad = 10;

} // namespace

// The table is built on the first call and then kept. An unknown name gives nullopt, and
// paintEvent() then leaves the icon's place empty.
std::optional<LineIcon> smartListIcon(const QString& iconName) {
    static const QHash<QString, LineIcon> icons{
        {QStringLiteral("sun"), LineIcon::Sun},
        {QStringLiteral("calendar-clock"), LineIcon::CalendarClock},
        {QStringLiteral("inbox"), LineIcon::Inbox},
        {QStringLiteral("infinity"), LineIcon::Infinity},
        {QStringLiteral("check-check"), LineIcon::CheckCheck},
    };
    const auto it = icons.find(iconName);
    return it == icons.end() ? std::nullopt : std::optional<LineIcon>(*it);
}

TodoNavigation::TodoNavigation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("todoNavigation"));
    setFixedWidth(kWidth);
    // Without tracking, move events arrive only while a button is held, so the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_newList = new QToolButton(this);
    m_newList->setObjectName(QStringLiteral("todoNewList"));
    m_newList->setAutoRaise(true);
    m_newList->setCursor(Qt::PointingHandCursor);
    m_newList->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    m_newList->setToolTip(tr("Nuova lista"));
    m_newList->setAccessibleName(tr("Nuova lista"));
    m_newList->setFixedSize(24, 24);
    connect(m_newList, &QToolButton::clicked, this, &TodoNavigation::newListRequested);
    repaintOnThemeChange(this);
}

// The hint ends one pad below the last row. With 5 smart and 2 user lists, row 6 starts at 10 + 6
// * 32 + 40 = 242 and its bottom() is 273, which gives a height of 283.
QSize TodoNavigation::sizeHint() const {
    return QSize(kWidth, rowRect(int(m_items.size()) - 1).bottom() + kPad);
}

void TodoNavigation::setItems(const QList<TodoNavItem>& items) {
    // The page passes a fresh list on each refresh, so equal items stop here and cost no new
    // layout or repaint.
    if (items == m_items) {
        return;
    }
    m_items = items;
    // Keeps the highlight inside a shortened list. An emptied list turns it into -1, the "not set"
    // value that makes the next key press start from the current list again.
    m_keyboard = std::min<int>(m_keyboard, int(m_items.size()) - 1);
    updateGeometry();
    // A change in the number of smart lists moves the heading, but the widget's own size may stay
    // the same and then Qt sends no resize event. The handler ignores its argument, so null is
    // fine here.
    resizeEvent(nullptr);
    update();
}

void TodoNavigation::setCurrent(const QString& listId) {
    m_current = listId;
    update();
}

int TodoNavigation::smartCount() const {
    return int(std::count_if(m_items.cbegin(), m_items.cend(), [](const TodoNavItem& item) { return item.smart; }));
}

// Rows from the first user list on are pushed down by the heading's height. With 5 smart lists,
// row 4 starts at 138, the heading fills 170 to 210, and row 5 starts at 210.
QRect TodoNavigation::rowRect(int index) const {
    const int smart = smartCount();
    const int top = kPad + index * kRowHeight + (index >= smart ? kSectionHeight : 0);
    return QRect(kPad, top, width() - 2 * kPad, kRowHeight);
}

QRect TodoNavigation::sectionRect() const {
    return QRect(kPad, kPad + smartCount() * kRowHeight, width() - 2 * kPad, kSectionHeight);
}

QRect TodoNavigation::itemRect(const QString& listId) const {
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == listId) {
            return rowRect(i);
        }
    }
    return {};
}

// Gives -1 over the heading and the padding, which callers treat as "no row".
int TodoNavigation::indexAt(const QPoint& pos) const {
    for (int i = 0; i < m_items.size(); ++i) {
        if (rowRect(i).contains(pos)) {
            return i;
        }
    }
    return -1;
}

// Anchors the button to the bottom right corner of the heading, so it has to run again whenever
// sectionRect() changes.
void TodoNavigation::resizeEvent(QResizeEvent*) {
    const QRect section = sectionRect();
    m_newList->move(section.right() - m_newList->width(), section.bottom() - m_newList->height() - 4);
}

void TodoNavigation::mouseMoveEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (index != m_hover) {
        m_hover = index;
        setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void TodoNavigation::leaveEvent(QEvent*) {
    m_hover = -1;
    update();
}

// The row under the pointer at release is the one chosen; the press is not looked at.
void TodoNavigation::mouseReleaseEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        Q_EMIT listChosen(m_items[index].id);
    }
}

void TodoNavigation::keyPressEvent(QKeyEvent* event) {
    const int count = int(m_items.size());
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The highlight starts at the current list, or at row 0 if that list is not among the items.
    // The same key press then acts on it: with row 2 current, a first Down goes to row 3, while a
    // first Enter asks for row 2.
    if (m_keyboard < 0) {
        const auto current = std::find_if(m_items.cbegin(), m_items.cend(),
                                          [this](const TodoNavItem& item) { return item.id == m_current; });
        m_keyboard = current == m_items.cend() ? 0 : int(current - m_items.cbegin());
    }
    switch (event->key()) {
    case Qt::Key_Down:
        m_keyboard = std::min(m_keyboard + 1, count - 1);
        break;
    case Qt::Key_Up:
        m_keyboard = std::max(m_keyboard - 1, 0);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT listChosen(m_items[m_keyboard].id);
        break;
    default:
        // Unused keys go to the base class, which ignores them so that a parent widget can handle
        // them.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

void TodoNavigation::paintEvent(QPaintEvent*) {
    const Theme& t = theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRect section = sectionRect();
    painter.setFont(uiFont(11, QFont::DemiBold));
    painter.setPen(t.color(ThemeColor::Ink3));
    painter.drawText(section.adjusted(10, 0, 0, -6), Qt::AlignLeft | Qt::AlignBottom, tr("Liste").toUpper());

    for (int i = 0; i < m_items.size(); ++i) {
        const TodoNavItem& item = m_items[i];
        const QRect row = rowRect(i);
        const bool current = item.id == m_current;
        // The current row keeps its active colour under the pointer; the hover colour is for the
        // other rows.
        if (current || i == m_hover) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(t.color(current ? ThemeColor::BgActive : ThemeColor::BgHover));
            painter.drawRoundedRect(row, Theme::RadiusSm, Theme::RadiusSm);
        }
        if (hasFocus() && i == m_keyboard) {
            paintFocusRing(painter, QRectF(row).adjusted(1, 1, -1, -1), Theme::RadiusSm);
        }
        const QRect icon(row.left() + 10, row.center().y() - 9, 18, 18);
        if (item.smart) {
            if (const std::optional<LineIcon> line = smartListIcon(item.icon)) {
                paintLineIcon(painter, *line, QRectF(icon).adjusted(1, 1, -1, -1),
                              t.color(current ? ThemeColor::Ink : ThemeColor::Ink2));
            }
        } else {
            // A dot in the list's colour holding its icon.
            painter.setPen(Qt::NoPen);
            painter.setBrush(t.tone(item.color).background);
            painter.drawEllipse(icon);
            painter.setPen(t.tone(item.color).ink);
            paintEmoji(painter, icon, item.icon, emojiFont(10));
        }
        QRect text = row.adjusted(38, 0, -10, 0);
        // The count is drawn before the label because it takes its width from the label's box. In
        // a 210 px row the text box is 162 px wide, so a 14 px count leaves 162 - 14 - 8 = 140 px
        // before the label is elided. A count of zero is not drawn and takes no room.
        if (item.count > 0) {
            const QString count = QString::number(item.count);
            painter.setFont(uiFont(12));
            painter.setPen(t.color(ThemeColor::Ink3));
            painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, count);
            text.setRight(text.right() - QFontMetrics(uiFont(12)).horizontalAdvance(count) - 8);
        }
        const QFont font = uiFont(13, current ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(t.color(ThemeColor::Ink));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(item.label, Qt::ElideRight, text.width()));
    }
}

} // namespace velaro
