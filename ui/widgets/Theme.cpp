/*
 * Holds the display settings and turns them into colours, tones and fonts. Mode and system
 * preference are stored as inputs, and `recompute` derives the one dark flag from them, which
 * colour and tone lookups read. Density is separate: it affects text sizes through `scaled` and
 * sends its own signal. Parsed colours and chosen font families are kept in function statics, so
 * the parsing and the font search are not repeated on later calls.
 */
#include "ui/widgets/Theme.h"

#include "core/domain/Vocabularies.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>

namespace velaro {

namespace {

constexpr qreal kBodyPx = 14;
constexpr qreal kCompactBodyPx = 13;

// #rrggbbaa: the last two digits are the alpha channel.
QColor parseColor(const char* text) {
    // Nine characters means `#` plus eight digits. `QColor` would read those as alpha first, so
    // the alpha is split off: `#11223380` becomes `#112233` with alpha 0x80, that is 128.
    const QString hex = QString::fromLatin1(text);
    if (hex.size() == 9) {
        QColor color(hex.left(7));
        color.setAlpha(hex.mid(7, 2).toInt(nullptr, 16));
        return color;
    }
    return QColor(hex);
}

// The table's colours parsed once, per theme.
const std::array<QColor, kThemeColors.size()>& parsedColors(bool dark) {
    static const auto parse = [](bool inDark) {
        std::array<QColor, kThemeColors.size()> colors;
        for (std::size_t i = 0; i < kThemeColors.size(); ++i) {
            colors[i] = parseColor(inDark ? kThemeColors[i].dark : kThemeColors[i].light);
        }
        return colors;
    };
    // Both tables are built on the first call, whichever theme is asked for, so a later switch
    // only picks the other reference.
    static const std::array<QColor, kThemeColors.size()> inLight = parse(false);
    static const std::array<QColor, kThemeColors.size()> inDark = parse(true);
    return dark ? inDark : inLight;
}

// The order of `families` decides, not that of the installed list. Case is ignored in the match,
// and the name is returned as the caller spelt it.
QString firstInstalled(const QStringList& families, const QString& fallback) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return fallback;
}

} // namespace

Theme& Theme::instance() {
    static Theme theme;
    return theme;
}

Theme::Theme() {
    m_systemDark = platformPrefersDark();
    recompute();
}

ThemeMode Theme::modeFromSetting(QStringView setting) {
    if (setting == u"light") {
        return ThemeMode::Light;
    }
    if (setting == u"dark") {
        return ThemeMode::Dark;
    }
    return ThemeMode::System;
}

bool Theme::platformPrefersDark() {
    // Qt 6.4 has no colour-scheme query: the platform palette's window colour tells a dark desktop apart.
    if (!qApp) {
        // Without an application object there is no palette to judge, so the answer is light. A
        // theme first created that early keeps it until `setSystemDark` is called.
        return false;
    }
    return QApplication::style() && QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Theme::setMode(ThemeMode mode) {
    m_mode = mode;
    recompute();
}

void Theme::setMode(QStringView setting) {
    setMode(modeFromSetting(setting));
}

void Theme::setSystemDark(bool dark) {
    // Stored even while the mode is Light or Dark. Nothing is signalled then, but a later return
    // to System uses the latest preference.
    m_systemDark = dark;
    recompute();
}

void Theme::setCompact(bool compact) {
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    Q_EMIT changed();
}

qreal Theme::scaled(qreal size) const {
    // In compact density a size of 28 becomes 28 * 13 / 14 = 26.
    return m_compact ? size * kCompactBodyPx / kBodyPx : size;
}

void Theme::recompute() {
    const bool dark = m_mode == ThemeMode::Dark || (m_mode == ThemeMode::System && m_systemDark);
    // Compares the outcome, not the inputs: going from System on a dark desktop to Dark changes no
    // colour and emits nothing. `m_dark` is set before the signal, so slots already read the new
    // colours.
    const bool changedNow = dark != m_dark;
    m_dark = dark;
    if (changedNow) {
        Q_EMIT changed();
    }
}

QColor Theme::color(ThemeColor name) const {
    // The enum value is the index, so `ThemeColor` and `kThemeColors` must keep the same order.
    return parsedColors(m_dark)[std::size_t(name)];
}

Tone Theme::tone(QStringView colorId) const {
    // The palette's entries live as long as the program: parsed once each, kept by address.
    static QHash<const ColorTones*, Tone> parsed;
    const ColorTones& tones = colorTones(colorId, m_dark);
    auto found = parsed.constFind(&tones);
    if (found == parsed.cend()) {
        found = parsed.insert(&tones, Tone{QColor(tones.background), QColor(tones.strong), QColor(tones.ink)});
    }
    return *found;
}

const QList<QColor>& Theme::confettiColors() {
    static const QList<QColor> colors = {QColor(0xA8C0FF), QColor(0xC9B6E4), QColor(0xF8C8DC), QColor(0xB8E0D2),
                                         QColor(0xFFE5B4), QColor(0xAED9E0), QColor(0xD4C1EC), QColor(0xF9D5A7)};
    return colors;
}

QFont Theme::bodyFont(qreal pointSize) const {
    // The family is looked up on the first call and then kept, so fonts bundled with the
    // application must be registered before it.
    static const QString family = firstInstalled({QStringLiteral("Inter"), QStringLiteral("Inter Variable")},
                                                 QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QFont font(family);
    // Zero or less leaves the size `QFont` starts with, unscaled.
    if (pointSize > 0) {
        font.setPointSizeF(scaled(pointSize));
    }
    return font;
}

const QStringList& Theme::displayFamilies() {
    static const QStringList families{QStringLiteral("Cinzel"), QStringLiteral("EB Garamond")};
    return families;
}

QFont Theme::displayFont(qreal pointSize) const {
    static const QString family = firstInstalled(displayFamilies(), QStringLiteral("serif"));
    QFont font(family);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(scaled(pointSize));
    return font;
}

QFont Theme::monoFont(qreal pointSize) const {
    static const QString family = firstInstalled({QStringLiteral("JetBrains Mono")},
                                                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    if (pointSize > 0) {
        font.setPointSizeF(pointSize);
    }
    return font;
}

} // namespace velaro
