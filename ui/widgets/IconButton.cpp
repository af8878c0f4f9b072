/*
 * Builds the flat tool buttons and the favourite star used with them. The icon overload of
 * `iconButton` starts from the plain one and adds a line icon. Colours are looked up inside the
 * style sheet lambdas, so a sheet built again after a theme change gets the new ones.
 */
#include "ui/widgets/IconButton.h"

#include "ui/widgets/Painting.h"

namespace velaro {

QToolButton* iconButton(const QString& objectName, const QString& tooltip, QWidget* parent, int side) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    // A button without text has nothing else for a screen reader to announce.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(side, side);
    // Keeps the icon in proportion to the button: side 26 gives 15 px, side 52 gives 30.
    button->setIconSize(QSize(side * 15 / 26, side * 15 / 26));
    button->setFont(theme().bodyFont(10));
    setThemedStyleSheet(button, [] {
        // `HexArgb` keeps the alpha of translucent theme colours. The radius fills %1 first, then
        // the three names fill %2 to %4 in one pass.
        return QStringLiteral("QToolButton { border: none; border-radius: %1px; color: %2; }"
                              "QToolButton:hover { background: %3; }"
                              "QToolButton:disabled { color: %4; }")
            .arg(Theme::RadiusSm / 2 + 2)
            .arg(theme().color(ThemeColor::Ink2).name(QColor::HexArgb),
                 theme().color(ThemeColor::BgHover).name(QColor::HexArgb),
                 theme().color(ThemeColor::Ink3).name(QColor::HexArgb));
    });
    return button;
}

QToolButton* iconButton(const QString& objectName, LineIcon icon, const QString& tooltip, QWidget* parent, int side) {
    QToolButton* button = iconButton(objectName, tooltip, parent, side);
    button->setIcon(lineIcon(icon, ThemeColor::Ink2));
    return button;
}

QToolButton* headerButton(const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(16, 16));
    // Only the height has a minimum; the width is left to the icon and text.
    button->setMinimumHeight(30);
    button->setFont(uiFont(13));
    setThemedStyleSheet(button, [] {
        return QStringLiteral("QToolButton { border: none; border-radius: %1px; padding: 4px 8px; }"
                              "QToolButton:hover { background: %2; }")
            .arg(int(Theme::RadiusSm))
            .arg(theme().color(ThemeColor::BgHover).name(QColor::HexArgb));
    });
    return button;
}

QIcon favoriteIcon(bool favorite) {
    // The cream tone is looked up here, at the call, while the outline hands over a theme colour
    // that is looked up at each drawing.
    return favorite ? lineIcon(LineIcon::StarFilled, theme().tone(u"cream").strong)
                    : lineIcon(LineIcon::Star, ThemeColor::Ink2);
}

} // namespace velaro
