/*
 * Draws a square button with the current emoji and, on a click, lets the user choose another from
 * grids in a popover. The popover is built on the first click, kept for later ones and dropped
 * when clearing is switched on or off, since its last row depends on that. A click on an emoji
 * goes through pick, which closes the popover and emits iconPicked; the button keeps showing the
 * old emoji until its owner calls setEmoji. The popover's opened and closed signals repaint the
 * button, which stays in its active shade while the popover is open.
 */
#include "ui/widgets/IconPicker.h"

#include "core/domain/Vocabularies.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"

#include <QGridLayout>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Eight cells of 32 px make 256 px, and the menu's side margins of 4 px bring that to 264 of the
// popover's 274. A change to either constant has to be checked against kPopoverWidth.
constexpr int kColumns = 8;
constexpr int kCell = 32;
constexpr qreal kEmojiShare = 0.6;
// The default placeholder; drawn with lines, as the full-width plus is missing from many fonts.
const QString kDefaultPlaceholder = QStringLiteral("＋");

// One emoji of the grid.
class IconOption : public QAbstractButton {
public:
    IconOption(const QString& emoji, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("iconOption"));
        setText(emoji);
        setAccessibleName(emoji);
        setFixedSize(kCell, kCell);
        setCursor(Qt::PointingHandCursor);
        // Focus comes with Tab and not with a click, so a mouse click does not leave the cell
        // shaded through hasFocus().
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown() || hasFocus()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().color(isDown() ? ThemeColor::BgActive : ThemeColor::BgHover));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Theme::RadiusSm, Theme::RadiusSm);
        }
        painter.setFont(emojiFont(18));
        painter.setPen(theme().color(ThemeColor::Ink));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

IconPicker::IconPicker(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("iconPicker"));
    setToolTip(tr("Cambia icona"));
    setAccessibleName(tr("Cambia icona"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // setAllowClear may have deleted the popover since the last click, so buildPopover runs before
    // every toggle and returns at once if there is one.
    connect(this, &QAbstractButton::clicked, this, [this] {
        buildPopover();
        m_popover->toggle(this);
    });
    repaintOnThemeChange(this);
}

void IconPicker::setEmoji(const QString& emoji) {
    m_emoji = emoji;
    update();
}

void IconPicker::setPlaceholder(const QString& placeholder) {
    m_placeholder = placeholder;
    update();
}

void IconPicker::setAllowClear(bool allow) {
    // An unchanged value leaves the popover alone, even while it is open.
    if (allow != m_allowClear) {
        m_allowClear = allow;
        // Rebuilt with or without "Rimuovi icona" on the next open.
        delete m_popover;
        // buildPopover and paintEvent test this pointer, so it must not keep the deleted address.
        m_popover = nullptr;
    }
}

void IconPicker::setSide(int side) {
    m_side = side;
    // The size policy is fixed, so the layout uses sizeHint as it stands, but it reads the new
    // value only after this call.
    updateGeometry();
    update();
}

QSize IconPicker::sizeHint() const {
    return QSize(m_side, m_side);
}

void IconPicker::buildPopover() {
    if (m_popover) {
        return;
    }
    m_popover = new Popover(this);
    m_popover->setObjectName(QStringLiteral("iconPickerPopover"));
    m_popover->setRequestedWidth(kPopoverWidth);
    connect(m_popover, &Popover::opened, this, qOverload<>(&QWidget::update));
    connect(m_popover, &Popover::closed, this, qOverload<>(&QWidget::update));
    auto* menu = new Menu;
    // 8 columns of 32 px fill the 274 px popover once its border and scroll bar are taken.
    menu->layout()->setContentsMargins(4, 6, 4, 6);
    for (const IconGroup& group : iconGroups()) {
        menu->addHeading(group.label.toString());
        auto* grid = new QWidget(menu);
        auto* layout = new QGridLayout(grid);
        layout->setContentsMargins(0, 0, 0, 4);
        layout->setSpacing(0);
        for (qsizetype i = 0; i < qsizetype(group.icons.size()); ++i) {
            // Copied into the lambda below, because the click comes after this loop variable is
            // gone.
            const QString emoji = group.icons[i].toString();
            auto* option = new IconOption(emoji, grid);
            connect(option, &QAbstractButton::clicked, this, [this, emoji] { pick(emoji); });
            // Filled row by row: index 10 goes to row 1, column 2.
            layout->addWidget(option, int(i / kColumns), int(i % kColumns));
        }
        menu->addWidget(grid);
    }
    if (m_allowClear) {
        menu->addSeparator();
        MenuItem* clear = menu->addItem(tr("Rimuovi icona"));
        clear->setObjectName(QStringLiteral("iconPickerClear"));
        // Clearing is a pick of the empty string and reaches listeners through the same signal.
        connect(clear, &QAbstractButton::clicked, this, [this] { pick(QString()); });
    }
    m_popover->setContent(menu);
}

void IconPicker::pick(const QString& emoji) {
    // Closed before the signal, so that listeners run once the popover has been told to close.
    m_popover->close();
    Q_EMIT iconPicked(emoji);
}

void IconPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool open = m_popover && m_popover->isOpen();
    if (underMouse() || isDown() || open) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(isDown() || open ? ThemeColor::BgActive : ThemeColor::BgHover));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    if (hasFocus()) {
        paintFocusRing(painter, QRectF(rect()), Theme::RadiusSm);
    }
    // The default side of 30 gives 18 px; a side of 10 would give 6 and is raised to 8. The plus
    // below takes 0.6 of this, so 18 becomes 10.8 px, starting 9.6 px from the left of a 30 px
    // button.
    const int pixels = std::max(8, int(m_side * kEmojiShare));
    // Compared by value: any placeholder equal to the default is drawn as lines, any other one as
    // text in the interface font.
    if (m_emoji.isEmpty() && m_placeholder == kDefaultPlaceholder) {
        const qreal side = pixels * 0.6;
        paintPlus(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                  theme().color(ThemeColor::Ink3));
    } else if (m_emoji.isEmpty()) {
        painter.setFont(uiFont(pixels));
        painter.setPen(theme().color(ThemeColor::Ink3));
        painter.drawText(rect(), Qt::AlignCenter, m_placeholder);
    } else {
        painter.setFont(emojiFont(pixels));
        painter.setPen(theme().color(ThemeColor::Ink));
        painter.drawText(rect(), Qt::AlignCenter, m_emoji);
    }
}

} // namespace velaro
