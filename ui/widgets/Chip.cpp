/*
 * Draws a rounded label with an optional emoji or icon and a cross, and sizes itself to fit them.
 * sizeHint(), placeRemoveButton() and paintEvent() work out the same layout separately from
 * chipHeight() and textPx(), so a spacing changed in one must be changed in the others. Setters
 * that alter the width call updateGeometry() so that layouts ask for the size again. The cross is
 * a child button whose clicks leave as removeRequested, while updateMouseHandling() decides
 * whether the chip receives the mouse at all.
 */
#include "ui/widgets/Chip.h"

#include "ui/widgets/Painting.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace velaro {

namespace {

// The "×" inside a chip, in the chip's ink.
class ChipRemoveButton : public QAbstractButton {
public:
    explicit ChipRemoveButton(Chip* chip) : QAbstractButton(chip), m_chip(chip) {
        setObjectName(QStringLiteral("chipRemove"));
        setAccessibleName(QCoreApplication::translate("Chip", "Rimuovi"));
        setToolTip(QCoreApplication::translate("Chip", "Rimuovi"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is read from the chip at paint time, so the button keeps no copy that
        // setColor() would have to refresh.
        const Tone tone = theme().tone(m_chip->color());
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(tone.strong, 0.35));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        painter.setPen(QPen(tone.ink, 1.3, Qt::SolidLine, Qt::RoundCap));
        // Insets of 34% leave the cross about a third of the button: at 18 px its strokes span a
        // box of 5.76 px.
        const QRectF cross =
            QRectF(rect()).adjusted(width() * 0.34, height() * 0.34, -width() * 0.34, -height() * 0.34);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }

private:
    Chip* m_chip;
};

constexpr int kPadding = 8;

} // namespace

Chip::Chip(const QString& label, const QString& colorId, QWidget* parent) : QAbstractButton(parent), m_color(colorId) {
    setText(label);
    setObjectName(QStringLiteral("chip"));
    setAccessibleName(label);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Also runs updateMouseHandling(), so a new chip starts out letting the mouse through.
    setClickable(false);
    repaintOnThemeChange(this);
}

void Chip::setColor(const QString& colorId) {
    m_color = colorId;
    update();
}

void Chip::setEmoji(const QString& emoji) {
    m_emoji = emoji;
    updateGeometry();
    update();
}

void Chip::setLineIcon(std::optional<LineIcon> icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

void Chip::setSize(Size size) {
    m_size = size;
    placeRemoveButton();
    updateGeometry();
    update();
}

void Chip::setSquare(bool square) {
    m_square = square;
    update();
}

void Chip::setRemovable(bool removable) {
    if (removable && !m_remove) {
        m_remove = new ChipRemoveButton(this);
        connect(m_remove, &QAbstractButton::clicked, this, &Chip::removeRequested);
        placeRemoveButton();
        // Qt keeps a child hidden when it is added to a parent already on screen, until it is
        // shown explicitly.
        m_remove->show();
    } else if (!removable && m_remove) {
        delete m_remove;
        m_remove = nullptr;
    }
    updateMouseHandling();
    updateGeometry();
}

void Chip::setClickable(bool clickable) {
    m_clickable = clickable;
    updateMouseHandling();
}

// Must run after a change to m_clickable or m_remove. Qt applies mouse transparency to a widget's
// children too, so a chip that has a cross but is not clickable must still receive the mouse, or
// the cross could not be pressed.
void Chip::updateMouseHandling() {
    setCursor(m_clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover, m_clickable);
    // A plain chip lets presses through to what it sits on (a card tile, a table row); its remove button does not.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_clickable && !m_remove);
}

int Chip::chipHeight() const {
    return m_size == Size::Small ? 19 : 22;
}

int Chip::textPx() const {
    return m_size == Size::Small ? 11 : 12;
}

QSize Chip::sizeHint() const {
    // Rounded up: the label is cut with an ellipsis as soon as it lacks a fraction of a pixel.
    const QFontMetricsF metrics(uiFont(textPx(), QFont::Medium));
    // A Normal chip with an icon, a cross and a label 40.2 px long asks for 16 + 41 + 18 + 16 = 91
    // px.
    int width = 2 * kPadding + int(std::ceil(metrics.horizontalAdvance(text())));
    if (!m_emoji.isEmpty() || m_icon) {
        width += textPx() + 6;
    }
    if (m_remove) {
        width += chipHeight() - 6;
    }
    return QSize(width, chipHeight());
}

void Chip::placeRemoveButton() {
    if (m_remove) {
        // On a Normal chip the button is 18 px wide and starts 21 px from the right edge;
        // paintEvent() ends the label 24 px from it, which leaves a gap of 3 px.
        const int side = chipHeight() - 4;
        m_remove->setGeometry(width() - side - 3, (height() - side) / 2, side, side);
    }
}

void Chip::resizeEvent(QResizeEvent*) {
    placeRemoveButton();
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tone tone = theme().tone(m_color);
    // A widget taller than the chip keeps the pill at its own height, centred vertically.
    const QRectF box(0, (height() - chipHeight()) / 2.0, width(), chipHeight());
    const qreal radius = m_square ? qreal(Theme::RadiusXs) : box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.background);
    painter.drawRoundedRect(box, radius, radius);
    if (m_clickable && (isDown() || underMouse())) {
        painter.setBrush(withAlpha(tone.strong, 0.18));
        painter.drawRoundedRect(box, radius, radius);
    }

    int left = kPadding;
    painter.setPen(tone.ink);
    // An emoji wins over a line icon when both are set, and sizeHint() reserves room for just one.
    if (!m_emoji.isEmpty()) {
        painter.setFont(emojiFont(textPx()));
        painter.drawText(QRectF(left, box.top(), textPx() + 2, box.height()), Qt::AlignCenter, m_emoji);
        left += textPx() + 6;
    } else if (m_icon) {
        paintLineIcon(painter, *m_icon, QRectF(left, box.center().y() - textPx() / 2.0, textPx(), textPx()), tone.ink);
        left += textPx() + 6;
    }
    const int right = width() - kPadding - (m_remove ? chipHeight() - 6 : 0);
    painter.setFont(uiFont(textPx(), QFont::Medium));
    const QString label = painter.fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, right - left));
    painter.drawText(QRectF(left, box.top(), right - left, box.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
}

} // namespace velaro
