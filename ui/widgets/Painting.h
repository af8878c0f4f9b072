#pragma once

#include "ui/widgets/Theme.h"

#include <QColor>
#include <QFont>
#include <QPixmap>

#include <functional>

class QLabel;
class QPainter;
class QRectF;
class QWidget;

namespace velaro {

// The body font at a pixel size: the primitives are laid out in pixels, so their text is too.
QFont uiFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// The display serif at a pixel size.
QFont uiDisplayFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// Emoji are drawn from the colour emoji font whatever the body font is.
QFont emojiFont(int pixelSize);
// Draws an emoji (or any short text) centred in `box` with the painter's pen. Colour emoji come from bitmaps many
// times their size, and scaling one down costs more than a row of plain text; so each one is drawn once per font,
// box size, ink and pixel ratio and then reused, which keeps lists of emoji-marked rows within a frame.
void paintEmoji(QPainter& painter, const QRectF& box, const QString& emoji, const QFont& font);

QColor withAlpha(QColor color, qreal alpha);
// The darkest colour of the current theme, for shadows: they stay dark in the dark theme too.
QColor shadowColor();

// Repaints `widget` whenever the theme changes (custom-painted widgets read the theme in paintEvent).
void repaintOnThemeChange(QWidget* widget);

// Keeps a label's or a field's text on a theme colour, also after the theme changes.
void setTextColor(QWidget* widget, ThemeColor color);
// A label in the body font at a pixel size and weight, its text on a theme colour.
QLabel* themedLabel(const QString& text, int pixelSize, QFont::Weight weight, ThemeColor color, QWidget* parent);

// Gives `widget` the style sheet that `make` builds from the current theme, now and again after every theme change:
// a style sheet with colours baked into its text would otherwise keep the old theme's colours.
void setThemedStyleSheet(QWidget* widget, std::function<QString()> make);

// The modifier key as shortcut hints write it: "⌘" on Apple systems, "Ctrl" elsewhere.
QString modifierKey();

// A key cap (a small sunken box with the key's text) ending at `right`, centred on `centreY`; returns its width.
qreal paintKeyCap(QPainter& painter, qreal right, qreal centreY, const QString& text);

// The small bold label above a dialog's field.
QLabel* dialogFieldLabel(const QString& text, QWidget* parent = nullptr);

// Draws a line edit or plain text area as the application’s rounded sunken field, also after the theme changes.
void styleField(QWidget* field);
// A check box in the theme's colours (the platform style fills its box with a light base even in the dark theme).
void styleCheckBox(QWidget* checkBox);
// Marks a styled field as holding an invalid value (a border in the danger colour) or clears the mark.
void setFieldInvalid(QWidget* field, bool invalid);

// A plus sign drawn with lines, so that it looks the same whatever fonts are installed.
void paintPlus(QPainter& painter, const QRectF& box, const QColor& color);
QPixmap plusPixmap(int side, const QColor& color, qreal devicePixelRatio);

// A soft shadow under a rounded box, layered in a few translucent rings instead of a blur.
void paintSoftShadow(QPainter& painter, const QRectF& box, qreal radius, int depth);

// A focus ring around a rounded box.
void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius);

} // namespace velaro
