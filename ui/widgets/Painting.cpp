/*
 * Draws and colours the small shared pieces of the interface, from fonts, emoji and shadows to the
 * theme colours of stock widgets. The paint functions read the theme when they are called, so a
 * repaint brings them up to date. The functions that set a palette or a style sheet apply it at
 * once and again on Theme::changed, with the widget as the connection's context, so the connection
 * ends when the widget is destroyed.
 */
#include "ui/widgets/Painting.h"

#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace velaro {

// The size goes through the theme's scaling and is then rounded, since setPixelSize() takes whole
// pixels.
QFont uiFont(int pixelSize, QFont::Weight weight) {
    QFont font = theme().bodyFont();
    font.setPixelSize(qRound(theme().scaled(pixelSize)));
    font.setWeight(weight);
    return font;
}

QFont uiDisplayFont(int pixelSize, QFont::Weight weight) {
    QFont font = theme().displayFont(12);
    font.setPixelSize(qRound(theme().scaled(pixelSize)));
    font.setWeight(weight);
    return font;
}

// The families are tried in order, so text without an emoji glyph can fall back to the body font.
// Unlike in uiFont(), the size is used as given, without the theme's scaling.
QFont emojiFont(int pixelSize) {
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Apple Color Emoji"),
                      QStringLiteral("Segoe UI Emoji"), theme().bodyFont().family()});
    font.setPixelSize(pixelSize);
    return font;
}

void paintEmoji(QPainter& painter, const QRectF& box, const QString& emoji, const QFont& font) {
    if (emoji.isEmpty() || box.isEmpty()) {
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize size = box.size().toSize();
    const QColor ink = painter.pen().color();
    // The key holds what changes the pixels; leaving a part out would return a pixmap drawn for
    // another font, size, ink or screen.
    const QString key = QStringLiteral("emoji:%1:%2:%3x%4:%5:%6")
                            .arg(emoji, font.key())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ink.rgba())
                            .arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // A 20×20 box at ratio 2 gets a 40×40 pixmap. Setting the ratio before painting lets the
        // drawing below use the box's own units.
        pixmap = QPixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter glyph(&pixmap);
        glyph.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        glyph.setFont(font);
        glyph.setPen(ink);
        glyph.drawText(QRectF(QPointF(0, 0), box.size()), Qt::AlignCenter, emoji);
        glyph.end();
        QPixmapCache::insert(key, pixmap);
    }
    // The pixmap has whole-pixel sides, so half the difference recentres it: a box 20.6 wide
    // rounds to 21 and is drawn 0.2 further left.
    painter.drawPixmap(
        QPointF(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2), pixmap);
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QColor shadowColor() {
    QColor ink = theme().color(ThemeColor::Ink);
    QColor sunken = theme().color(ThemeColor::BgSunken);
    ink.setAlpha(255);
    return ink.lightness() < sunken.lightness() ? ink : sunken;
}

void repaintOnThemeChange(QWidget* widget) {
    QObject::connect(&theme(), &Theme::changed, widget, qOverload<>(&QWidget::update));
}

QLabel* themedLabel(const QString& text, int pixelSize, QFont::Weight weight, ThemeColor color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(uiFont(pixelSize, weight));
    setTextColor(label, color);
    return label;
}

// Each call adds a handler that stays connected; they run in order of connection, so the latest
// colour wins. The palette is read anew each time, which keeps roles set elsewhere.
void setTextColor(QWidget* widget, ThemeColor color) {
    const auto apply = [widget, color] {
        QPalette palette = widget->palette();
        // Inside a button (a picker row) a label draws with ButtonText.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(role, theme().color(color));
        }
        palette.setColor(QPalette::PlaceholderText, theme().color(ThemeColor::Ink3));
        palette.setColor(QPalette::Highlight, withAlpha(theme().color(ThemeColor::Accent), 0.6));
        palette.setColor(QPalette::HighlightedText, theme().color(ThemeColor::Ink));
        widget->setPalette(palette);
    };
    apply();
    QObject::connect(&theme(), &Theme::changed, widget, apply);
}

QString modifierKey() {
#ifdef Q_OS_MACOS
    return QStringLiteral("⌘");
#else
    return QStringLiteral("Ctrl");
#endif
}

// The text is measured after the font is set, with 5 px added on each side: a 14 px text gives a
// 24 px cap. Antialiasing is left to the caller's painter.
qreal paintKeyCap(QPainter& painter, qreal right, qreal centreY, const QString& text) {
    painter.save();
    painter.setFont(theme().bodyFont(8.5));
    const qreal width = painter.fontMetrics().horizontalAdvance(text) + 10;
    const QRectF box(right - width, centreY - 9, width, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().color(ThemeColor::BgSunken));
    painter.drawRoundedRect(box, Theme::RadiusXs, Theme::RadiusXs);
    painter.setPen(theme().color(ThemeColor::Ink3));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
    return width;
}

// `make` is copied into the connection, so whatever it captures must live as long as the widget.
void setThemedStyleSheet(QWidget* widget, std::function<QString()> make) {
    widget->setStyleSheet(make());
    QObject::connect(&theme(), &Theme::changed, widget, [widget, make] { widget->setStyleSheet(make()); });
}

namespace {

QString css(ThemeColor name) {
    const QColor color = theme().color(name);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace

// An 18 px box gives a 2 px pen and arms of 9 px; small boxes keep a pen of 1.2 px. The round caps
// reach past the arms by half the pen's width.
void paintPlus(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, std::max(1.2, box.width() / 9), Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = box.center();
    const qreal arm = std::min(box.width(), box.height()) / 2;
    painter.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
    painter.restore();
}

QPixmap plusPixmap(int side, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The 1 px inset leaves room for the caps: a side of 12 gives lines from 1 to 11, whose caps
    // end at 0.4 and 11.6.
    paintPlus(painter, QRectF(1, 1, side - 2, side - 2), color);
    return pixmap;
}

void styleField(QWidget* field) {
    const auto apply = [field] {
        // arg() fills the lowest-numbered markers left, so the calls must follow the numbering.
        // The invalid rule stands last to win over the focus border, which has the same
        // specificity.
        field->setStyleSheet(
            QStringLiteral("QLineEdit, QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: %3px;"
                           " padding: 5px 9px; color: %4; selection-background-color: %5; }"
                           " QLineEdit:focus, QPlainTextEdit:focus { border-color: %6; }"
                           " QLineEdit[invalid=\"true\"] { border-color: %7; }")
                .arg(css(ThemeColor::BgSunken), css(ThemeColor::Line))
                .arg(int(Theme::RadiusSm))
                .arg(css(ThemeColor::Ink), css(ThemeColor::Accent), css(ThemeColor::Focus), css(ThemeColor::Danger)));
    };
    field->setFont(uiFont(13));
    setTextColor(field, ThemeColor::Ink);
    apply();
    QObject::connect(&theme(), &Theme::changed, field, apply);
}

void styleCheckBox(QWidget* checkBox) {
    const auto apply = [checkBox] {
        QPalette palette = checkBox->palette();
        palette.setColor(QPalette::Base, theme().color(ThemeColor::BgSunken));
        // The style draws the box's border a shade darker than the window colour: in the dark theme that colour
        // has to be a light one for the border to show.
        palette.setColor(QPalette::Window, theme().color(theme().isDark() ? ThemeColor::Ink2 : ThemeColor::BgSurface));
        palette.setColor(QPalette::Text, theme().color(ThemeColor::Ink));
        palette.setColor(QPalette::WindowText, theme().color(ThemeColor::Ink2));
        checkBox->setPalette(palette);
    };
    apply();
    QObject::connect(&theme(), &Theme::changed, checkBox, apply);
}

void setFieldInvalid(QWidget* field, bool invalid) {
    // A property that was never set reads as false, so clearing an unmarked field returns here and
    // spares the repolish.
    if (field->property("invalid").toBool() == invalid) {
        return;
    }
    field->setProperty("invalid", invalid);
    // Style sheets read dynamic properties when the widget is polished.
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

// The rings are filled and overlap, so the shade builds up towards the box, which has to be
// painted afterwards. With depth 4 in a light theme the outer ring has strength 0.00875 and the
// inner one 0.035; the outer ring spreads 2 px above and 4.8 px below, so the shadow falls
// downwards.
void paintSoftShadow(QPainter& painter, const QRectF& box, qreal radius, int depth) {
    painter.save();
    painter.setPen(Qt::NoPen);
    const QColor base = shadowColor();
    const qreal strength = theme().isDark() ? 0.09 : 0.035;
    for (int ring = depth; ring >= 1; --ring) {
        const qreal spread = ring;
        const QRectF shadow = box.adjusted(-spread, -spread * 0.5, spread, spread * 1.2);
        painter.setBrush(withAlpha(base, strength * (1.0 - qreal(ring - 1) / depth)));
        painter.drawRoundedRect(shadow, radius + spread, radius + spread);
    }
    painter.restore();
}

QLabel* dialogFieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(uiFont(12, QFont::DemiBold));
    setTextColor(label, ThemeColor::Ink2);
    return label;
}

// The 1 px inset keeps the whole 2 px stroke inside the box, where a widget's edge does not clip
// it.
void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme().color(ThemeColor::Focus), 2));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace velaro
