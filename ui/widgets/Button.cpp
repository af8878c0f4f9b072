/*
 * Paints a push button from theme colours and works out how much room its icon, label and optional
 * key cap need. The style picks fill, ink and border at each paint, so changing it needs only a
 * repaint, while a new key cap also changes the size hint. sizeHint and paintEvent add up the same
 * widths from the same fonts and constants, so a change to one has to be made in the other.
 */
#include "ui/widgets/Button.h"

#include "ui/widgets/Painting.h"

#include <QPainter>

namespace velaro {

namespace {

constexpr int kHeight = 32;
constexpr int kPadding = 14;
constexpr int kTextPx = 13;
constexpr int kIconGap = 6;

} // namespace

Button::Button(const QString& text, Style style, QWidget* parent) : QAbstractButton(parent), m_style(style) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the button when the pointer enters or leaves; paintEvent reads underMouse()
    // and would otherwise show a stale hover fill.
    setAttribute(Qt::WA_Hover);
    setIconSize(QSize(14, 14));
    repaintOnThemeChange(this);
}

void Button::setStyle(Style style) {
    m_style = style;
    update();
}

void Button::setKeyCap(const QString& keyCap) {
    m_keyCap = keyCap;
    updateGeometry();
    update();
}

namespace {

QFont keyCapFont() {
    return uiFont(11, QFont::Medium);
}

int keyCapWidth(const QString& keyCap) {
    // Covers the cap's inner padding (10) and the space before it (kIconGap + 2). paintEvent takes
    // that space off again: a 30 px text gives 48 here and a cap drawn 40 px wide.
    return keyCap.isEmpty() ? 0 : QFontMetrics(keyCapFont()).horizontalAdvance(keyCap) + 10 + kIconGap + 2;
}

} // namespace

QSize Button::sizeHint() const {
    const QFontMetrics metrics(uiFont(kTextPx, QFont::Medium));
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + kIconGap;
    // A label 40 px wide without icon or cap needs 28 + 40 = 68 px, so the minimum of 72 applies.
    return QSize(std::max(72, 2 * kPadding + iconWidth + metrics.horizontalAdvance(text()) + keyCapWidth(m_keyCap)),
                 kHeight);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }
    const bool hovered = isEnabled() && underMouse();
    QColor fill = Qt::transparent;
    QColor ink = theme().color(ThemeColor::Ink);
    QColor border = Qt::transparent;
    switch (m_style) {
    case Style::Primary:
        fill = theme().color(hovered ? ThemeColor::AccentHover : ThemeColor::Accent);
        ink = theme().color(ThemeColor::AccentInk);
        break;
    case Style::Danger:
        fill = theme().color(ThemeColor::Danger);
        if (hovered) {
            fill = fill.lighter(108);
        }
        ink = theme().color(ThemeColor::BgSurface);
        break;
    case Style::Secondary:
        fill = theme().color(hovered ? ThemeColor::BgHover : ThemeColor::BgSurface);
        border = theme().color(ThemeColor::LineStrong);
        break;
    case Style::Ghost:
        fill = hovered ? theme().color(ThemeColor::BgHover) : Qt::transparent;
        ink = theme().color(ThemeColor::Ink2);
        break;
    }
    // The half-pixel inset puts the centre of the 1 px border in the middle of a pixel, so it
    // stays sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    // The pressed tint goes over the fill but before the label, so the text and icon are not
    // covered by it.
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(ThemeColor::BgActive));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    if (hasFocus()) {
        paintFocusRing(painter, QRectF(rect()), Theme::RadiusSm);
    }
    painter.setFont(uiFont(kTextPx, QFont::Medium));
    painter.setPen(ink);
    // Icon, label and key cap centred together, a small gap apart.
    const QSize iconBox = icon().isNull() ? QSize() : iconSize();
    const int iconWidth = icon().isNull() ? 0 : iconBox.width() + kIconGap;
    const int textWidth = painter.fontMetrics().horizontalAdvance(text());
    const int capWidth = keyCapWidth(m_keyCap);
    // The gaps are already part of iconWidth and capWidth, and both are 0 when there is no icon or
    // cap, so the label alone is centred too.
    const int left = (width() - iconWidth - textWidth - capWidth) / 2;
    if (!icon().isNull()) {
        icon().paint(&painter, QRect(QPoint(left, (height() - iconBox.height()) / 2), iconBox));
    }
    painter.drawText(QRect(left + iconWidth, 0, textWidth + 1, height()), Qt::AlignVCenter, text());
    if (capWidth > 0) {
        const QRectF cap(left + iconWidth + textWidth + kIconGap + 2, (height() - 18) / 2.0, capWidth - kIconGap - 2,
                         18);
        painter.setPen(Qt::NoPen);
        // The cap takes its tint from the ink, so it follows the style without a colour of its
        // own.
        painter.setBrush(withAlpha(ink, 0.16));
        painter.drawRoundedRect(cap, Theme::RadiusXs, Theme::RadiusXs);
        painter.setFont(keyCapFont());
        painter.setPen(withAlpha(ink, 0.8));
        painter.drawText(cap, Qt::AlignCenter, m_keyCap);
    }
}

} // namespace velaro
