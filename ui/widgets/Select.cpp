/*
 * Styles a combo box with a style sheet built from the current theme and an optional palette tone,
 * then paints its own chevron over the result. The colours are fixed text inside the sheet, so
 * applyTheme has to rebuild it on a theme change or a new tone.
 */
#include "ui/widgets/Select.h"

#include "ui/widgets/Theme.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace velaro {

namespace {

constexpr int kArrowWidth = 22;

// The #AARRGGBB form keeps a colour's alpha in the style sheet.
QString hexArgb(ThemeColor name) {
    return theme().color(name).name(QColor::HexArgb);
}

} // namespace

Select::Select(QWidget* parent) : QComboBox(parent) {
    setView(new QListView(this));
    applyTheme();
    connect(&theme(), &Theme::changed, this, &Select::applyTheme);
}

void Select::setTone(const QString& colorId) {
    if (colorId != m_tone) {
        m_tone = colorId;
        applyTheme();
    }
}

void Select::applyTheme() {
    const Tone tone = theme().tone(m_tone);
    const QString background = m_tone.isEmpty() ? hexArgb(ThemeColor::BgSunken) : tone.background.name(QColor::HexArgb);
    const QString ink = m_tone.isEmpty() ? hexArgb(ThemeColor::Ink) : tone.ink.name(QColor::HexArgb);
    // Every arg call fills the lowest markers still left: %1 and %2, then %3, then %4 to %7, and
    // last %8, although %8 stands earlier in the text. Moving a call shifts all later values.
    setStyleSheet(
        QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: %3px; padding: 5px 9px;"
                       " color: %4; }"
                       " QComboBox:focus { border-color: %5; }"
                       " QComboBox::drop-down { border: none; width: %8px; }"
                       " QComboBox::down-arrow { image: none; }"
                       " QComboBox QAbstractItemView { background: %6; color: %4; border: 1px solid %2;"
                       " selection-background-color: %7; selection-color: %4; outline: none; padding: 4px; }")
            .arg(background, hexArgb(ThemeColor::Line))
            .arg(int(Theme::RadiusSm))
            .arg(ink, hexArgb(ThemeColor::Focus), hexArgb(ThemeColor::BgRaised), hexArgb(ThemeColor::BgActive))
            .arg(kArrowWidth));
}

void Select::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(theme().color(isEnabled() ? ThemeColor::Ink2 : ThemeColor::Ink3), 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // The chevron is centred 13 px from the right edge: in a 120 by 30 select it runs from (103,
    // 13) through (107, 17) to (111, 13).
    const QPointF centre(width() - kArrowWidth / 2.0 - 2, height() / 2.0);
    QPainterPath chevron;
    chevron.moveTo(centre + QPointF(-4, -2));
    chevron.lineTo(centre + QPointF(0, 2));
    chevron.lineTo(centre + QPointF(4, -2));
    painter.drawPath(chevron);
}

} // namespace velaro
