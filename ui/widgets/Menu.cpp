/*
 * Draws the rows of a menu by hand and moves the keyboard focus among them. A row's setters store
 * what to show and ask for a repaint, and also for a new layout where the wanted width can change.
 * What paintEvent() puts at the right edge, labelRect() takes off the label's room, so the two
 * must use the same widths and gaps. Menu keeps no list of its own rows: it reads them from its
 * vertical layout whenever it handles an arrow key or hands out the focus. An arrow pressed on a
 * row is ignored there, so it climbs to the menu.
 */
#include "ui/widgets/Menu.h"

#include "ui/widgets/Painting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace velaro {

namespace {

constexpr int kItemHeight = 30;
constexpr int kItemPadding = 10;
// The slot of a line icon or emoji. With the 8 px gap after it, a label beside an icon starts at
// 10 + 18 + 8 = 36.
constexpr int kIconWidth = 18;
constexpr int kTextPx = 13;
constexpr qreal kDisabledOpacity = 0.45;
const QString kCheckMark = QStringLiteral("✓");

} // namespace

MenuItem::MenuItem(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setObjectName(QStringLiteral("menuItem"));
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Makes Qt repaint the row when the pointer enters or leaves; paintEvent() reads underMouse()
    // and would otherwise show a stale background.
    setAttribute(Qt::WA_Hover);
    repaintOnThemeChange(this);
}

void MenuItem::setEmoji(const QString& emoji) {
    m_emoji = emoji;
    // An emoji widens the size hint by the icon slot, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void MenuItem::setLineIcon(LineIcon icon) {
    m_lineIcon = icon;
    updateGeometry();
    update();
}

void MenuItem::setHint(const QString& hint) {
    m_hint = hint;
    updateGeometry();
    update();
}

void MenuItem::setDanger(bool danger) {
    m_danger = danger;
    update();
}

// A repaint is enough: sizeHint() reserves the check mark's width whether or not the row is
// ticked, so ticking never changes the wanted width.
void MenuItem::setTicked(bool ticked) {
    m_ticked = ticked;
    update();
}

void MenuItem::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    update();
}

// Adds up the parts from left to right. A label 80.2 px wide with an icon and no hint asks for 20
// + 81 + 26 + 8 = 135 px plus the width of the check mark.
QSize MenuItem::sizeHint() const {
    const QFontMetrics label(uiFont(kTextPx));
    const QFontMetrics hint(uiFont(12));
    // Rounded up: the label is cut with an ellipsis as soon as it lacks a fraction of a pixel.
    const QFontMetricsF exact(uiFont(kTextPx));
    int width = 2 * kItemPadding + int(std::ceil(exact.horizontalAdvance(text())));
    if (hasIcon()) {
        width += kIconWidth + 8;
    }
    if (!m_hint.isEmpty()) {
        width += 16 + hint.horizontalAdvance(m_hint);
    }
    width += 8 + label.horizontalAdvance(kCheckMark);
    return QSize(width, kItemHeight);
}

// Lets a narrow menu squeeze the row down to 60 px, far below its size hint; the label is then cut
// by shownLabel().
QSize MenuItem::minimumSizeHint() const {
    return QSize(2 * kItemPadding + 40, kItemHeight);
}

void MenuItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(kDisabledOpacity);
    }
    // One pixel is left free above and below, so the backgrounds of two neighbouring rows stay 2
    // px apart although the menu's layout has no spacing.
    const QRectF box = QRectF(rect()).adjusted(0, 1, 0, -1);
    if (isEnabled() && (isDown() || underMouse() || m_highlighted)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(isDown() ? ThemeColor::BgActive : ThemeColor::BgHover));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    if (hasFocus()) {
        paintFocusRing(painter, box, Theme::RadiusSm);
    }

    const QColor ink = theme().color(m_danger ? ThemeColor::Danger : ThemeColor::Ink);
    const int left = kItemPadding;
    int right = width() - kItemPadding;
    // A line icon wins over an emoji when both are set. It is 16 px wide and starts 1 px in, which
    // centres it in the 18 px slot.
    if (m_lineIcon) {
        const QColor iconInk = m_danger ? ink : theme().color(ThemeColor::Ink2);
        paintLineIcon(painter, *m_lineIcon, QRectF(left + 1, (height() - 16) / 2.0, 16, 16), iconInk);
    } else if (!m_emoji.isEmpty()) {
        painter.setPen(ink);
        paintEmoji(painter, QRect(left, 0, kIconWidth, height()), m_emoji, emojiFont(14));
    }
    // The check mark sits at the far right and moves the right edge inwards, so a hint on a ticked
    // row is drawn to its left.
    if (m_ticked) {
        painter.setFont(uiFont(kTextPx));
        painter.setPen(theme().color(ThemeColor::Ink));
        const int checkWidth = painter.fontMetrics().horizontalAdvance(kCheckMark);
        painter.drawText(QRect(right - checkWidth, 0, checkWidth, height()), Qt::AlignVCenter, kCheckMark);
        right -= checkWidth + 8;
    }
    if (!m_hint.isEmpty()) {
        painter.setFont(uiFont(12));
        painter.setPen(theme().color(ThemeColor::Ink3));
        const int hintWidth = painter.fontMetrics().horizontalAdvance(m_hint);
        painter.drawText(QRect(right - hintWidth, 0, hintWidth, height()), Qt::AlignVCenter, m_hint);
    }
    painter.setFont(uiFont(kTextPx));
    painter.setPen(ink);
    painter.drawText(labelRect(), Qt::AlignVCenter | Qt::AlignLeft, shownLabel());
}

void MenuItem::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // click() does nothing on a disabled row, and emits the same signals as a press of the
        // mouse. Keys not named here, Space among them, keep the base class's handling.
        click();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The menu moves between its items; the button's own arrow handling would walk the whole window.
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

// A row 200 px wide with an icon and a 12 px check mark gives the label 36 to 190 - 12 - 8 = 170,
// so 134 px. When the other parts leave nothing, the width stops at 0 instead of going negative.
QRect MenuItem::labelRect() const {
    const int left = kItemPadding + (hasIcon() ? kIconWidth + 8 : 0);
    int right = width() - kItemPadding;
    if (m_ticked) {
        right -= QFontMetrics(uiFont(kTextPx)).horizontalAdvance(kCheckMark) + 8;
    }
    if (!m_hint.isEmpty()) {
        right -= QFontMetrics(uiFont(12)).horizontalAdvance(m_hint) + 16;
    }
    return QRect(left, 0, std::max(0, right - left), height());
}

QString MenuItem::shownLabel() const {
    return QFontMetrics(uiFont(kTextPx)).elidedText(text(), Qt::ElideRight, labelRect().width());
}

MenuSeparator::MenuSeparator(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
}

// The line is drawn at 9 / 2 = 4, which leaves 4 px free on either side of it.
QSize MenuSeparator::sizeHint() const {
    return QSize(20, 9);
}

void MenuSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() / 2, width(), 1), theme().color(ThemeColor::Line));
}

MenuHeading::MenuHeading(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
    repaintOnThemeChange(this);
}

QSize MenuHeading::sizeHint() const {
    const QFontMetrics metrics(uiFont(11, QFont::DemiBold));
    return QSize(2 * kItemPadding + metrics.horizontalAdvance(m_text.toUpper()), 26);
}

void MenuHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = uiFont(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    painter.setFont(font);
    painter.setPen(theme().color(ThemeColor::Ink3));
    // The inset of 6 px at the top centres the text in the lower 20 px of the 26 px row, closer to
    // the items below it. Upper case is applied only for drawing and measuring; text() and the
    // accessible name keep the given spelling.
    painter.drawText(rect().adjusted(kItemPadding, 6, -kItemPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     m_text.toUpper());
}

Menu::Menu(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("menu"));
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(0);
}

// The item is a child of the menu and is deleted with it; the returned pointer is for connecting
// and further setup.
MenuItem* Menu::addItem(const QString& label, const QString& emoji, const QString& hint) {
    auto* item = new MenuItem(label, this);
    item->setEmoji(emoji);
    item->setHint(hint);
    m_layout->addWidget(item);
    return item;
}

MenuItem* Menu::addItem(const QString& label, LineIcon icon, const QString& hint) {
    // The empty QString picks the emoji overload, so both kinds of item are built in one place.
    MenuItem* item = addItem(label, QString(), hint);
    item->setLineIcon(icon);
    return item;
}

MenuSeparator* Menu::addSeparator() {
    auto* separator = new MenuSeparator(this);
    m_layout->addWidget(separator);
    return separator;
}

MenuHeading* Menu::addHeading(const QString& text) {
    auto* heading = new MenuHeading(text, this);
    m_layout->addWidget(heading);
    return heading;
}

// The layout makes the widget a child of the menu. The arrow keys skip it unless it is a MenuItem.
void Menu::addWidget(QWidget* widget) {
    m_layout->addWidget(widget);
}

QList<MenuItem*> Menu::choosableItems() const {
    QList<MenuItem*> items;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto* item = qobject_cast<MenuItem*>(m_layout->itemAt(i)->widget());
        // isHidden() asks about the item's own state; isVisible() would also be false for each
        // item while the menu itself is not on screen.
        if (item && item->isEnabled() && !item->isHidden()) {
            items.append(item);
        }
    }
    return items;
}

void Menu::focusItem(MenuItem* item) {
    const QList<MenuItem*> items = choosableItems();
    if (!item || !items.contains(item)) {
        // value(0) gives null on an empty list, and then the focus stays where it is. A disabled
        // or hidden item, or one from another menu, also falls back to the first.
        item = items.value(0);
    }
    if (item) {
        item->setFocus(Qt::TabFocusReason);
    }
}

void Menu::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QList<MenuItem*> items = choosableItems();
    if (items.isEmpty()) {
        // The event stays accepted, so an arrow does not leave a menu that has nothing to choose.
        return;
    }
    const qsizetype current = items.indexOf(qobject_cast<MenuItem*>(QApplication::focusWidget()));
    const qsizetype step = event->key() == Qt::Key_Down ? 1 : -1;
    // With the focus outside the items, Down starts at the first and Up at the last. Otherwise it
    // wraps: of 4 items, Up from 0 gives (0 - 1 + 4) % 4 = 3 and Down from 3 gives 8 % 4 = 0.
    // Adding the size keeps the remainder from going negative.
    const qsizetype next =
        current < 0 ? (step > 0 ? 0 : items.size() - 1) : (current + step + items.size()) % items.size();
    items.at(next)->setFocus(Qt::TabFocusReason);
}

} // namespace velaro
