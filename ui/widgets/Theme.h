#pragma once

#include "core/domain/ThemeColors.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringView>

namespace velaro {

// The three shades of a palette colour in the current theme.
struct Tone {
    QColor background;
    QColor strong;
    QColor ink;
};

enum class ThemeMode { System, Light, Dark };

// The one theme of the application: palette tones, theme colours, fonts and radii for light and dark. The theme
// setting `system` follows the operating system's preference. `changed` tells of a new colour set or density.
class Theme : public QObject {
    Q_OBJECT

public:
    enum Radius { RadiusXs = 4, RadiusSm = 8, RadiusMd = 12, RadiusLg = 14, RadiusXl = 22 };

    static Theme& instance();

    ThemeMode mode() const { return m_mode; }
    // `system`, `light` or `dark`, as stored in the settings; anything else means `system`.
    void setMode(ThemeMode mode);
    void setMode(QStringView setting);
    bool isDark() const { return m_dark; }
    // Tells the theme what the operating system prefers (read from the platform at start and on changes).
    void setSystemDark(bool dark);
    // The `compact` density: body text of 13 px instead of 14, every other text scaled alike.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // A text size of the normal density in the current one.
    qreal scaled(qreal size) const;

    QColor color(ThemeColor name) const;
    // A palette colour id; a missing or unknown one is drawn as `stone`.
    Tone tone(QStringView colorId) const;

    // The confetti of the celebration, in the order particles take them; the same in both themes.
    static const QList<QColor>& confettiColors();

    QFont bodyFont(qreal pointSize = 0) const;
    QFont displayFont(qreal pointSize) const; // titles and big numbers: a display serif
    // The display serif's families, first found wins: Cinzel where a person has it, else EB Garamond, which the
    // setup installs, so that every machine shows the same face.
    static const QStringList& displayFamilies();
    QFont monoFont(qreal pointSize = 0) const;

    static ThemeMode modeFromSetting(QStringView setting);
    static bool platformPrefersDark();

Q_SIGNALS:
    void changed();

private:
    Theme();
    void recompute();

    ThemeMode m_mode = ThemeMode::System;
    bool m_systemDark = false;
    bool m_dark = false;
    bool m_compact = false;
};

inline Theme& theme() {
    return Theme::instance();
}

} // namespace velaro
