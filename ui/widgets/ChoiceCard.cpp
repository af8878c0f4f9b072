/*
 * Shows an emoji, a title and a description as one large button. The texts are child labels in a
 * column layout that let the mouse through, so hover, press and click belong to the card, and
 * paintEvent() draws just the surface behind them. The height follows from the width, because the
 * title and description wrap: both size functions take it from the layout.
 */
#include "ui/widgets/ChoiceCard.h"

#include "ui/widgets/Painting.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kPadding = 16;
const QString kHighlight = QStringLiteral("periwinkle");

QLabel* passiveLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The card takes every click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ChoiceCard::ChoiceCard(const QString& emoji, const QString& title, const QString& description, QWidget* parent)
    : QAbstractButton(parent) {
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(6);
    auto* icon = passiveLabel(emoji, this);
    icon->setFont(emojiFont(24));
    auto* heading = passiveLabel(title, this);
    heading->setFont(uiFont(14, QFont::DemiBold));
    heading->setWordWrap(true);
    setTextColor(heading, ThemeColor::Ink);
    m_description = passiveLabel(description, this);
    m_description->setFont(uiFont(12));
    m_description->setWordWrap(true);
    setTextColor(m_description, ThemeColor::Ink2);
    column->addWidget(icon);
    column->addWidget(heading);
    column->addWidget(m_description);
    // Spare height goes below the description, so cards stretched to the same height keep their
    // texts at the top.
    column->addStretch(1);
    repaintOnThemeChange(this);
}

void ChoiceCard::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    update();
}

QSize ChoiceCard::sizeHint() const {
    // The hint is also the minimum size, so 220 px is the narrowest width the card asks for, with
    // the height its wrapped texts need there.
    return {220, heightForWidth(220)};
}

int ChoiceCard::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

void ChoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 px outline is centred on this edge, so the 1 px inset keeps its outer half inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const Tone tone = theme().tone(kHighlight);
    QColor fill = theme().color(ThemeColor::BgSurface);
    if (m_highlighted) {
        fill = withAlpha(tone.background, theme().isDark() ? 0.35 : 0.55);
    }
    // Hover and press replace the highlighted fill, and press wins over hover; the highlighted
    // outline stays through both.
    if (isDown() || underMouse()) {
        fill = theme().color(isDown() ? ThemeColor::BgActive : ThemeColor::BgHover);
    }
    painter.setBrush(fill);
    painter.setPen(m_highlighted ? QPen(tone.strong, 2) : QPen(theme().color(ThemeColor::Line), 1));
    painter.drawRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);
    if (hasFocus()) {
        paintFocusRing(painter, box, Theme::RadiusMd);
    }
}

} // namespace velaro
