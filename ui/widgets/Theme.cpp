#include "ui/widgets/Theme.h"

#include "core/domain/Vocabularies.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace velaro {

namespace {

struct ThemeColorValue {
    const char* light;
    const char* dark;
};

// #rrggbbaa: the last two digits are the alpha channel.
QColor parseColor(const char* text) {
    const QString hex = QString::fromLatin1(text);
    if (hex.size() == 9) {
        QColor color(hex.left(7));
        color.setAlpha(hex.mid(7, 2).toInt(nullptr, 16));
        return color;
    }
    return QColor(hex);
}

constexpr qreal kBodyPx = 14;
constexpr qreal kCompactBodyPx = 13;

constexpr ThemeColorValue kThemeColors[] = {
    {"#f8fafc", "#111314"},     // BgApp
    {"#f1f3f1", "#1a1c1e"},     // BgSidebar
    {"#ffffff", "#1a1c1e"},     // BgSurface
    {"#ffffff", "#222528"},     // BgRaised
    {"#f1f3f1", "#0c0d0e"},     // BgSunken
    {"#1113140d", "#f1f3f10f"}, // BgHover
    {"#11131414", "#f1f3f11a"}, // BgActive
    {"#11131447", "#0c0d0ea6"}, // BgBackdrop
    {"#111314", "#f8fafc"},     // Ink
    {"#4e5162", "#9a9dad"},     // Ink2
    {"#9a9dad", "#f1f3f19e"},   // Ink3
    {"#1113141a", "#f1f3f11f"}, // Line
    {"#11131433", "#f1f3f13d"}, // LineStrong
    {"#cab8fc", "#cab8fc"},     // Accent
    {"#d9ccfe", "#d9ccfe"},     // AccentHover
    {"#111314", "#111314"},     // AccentInk
    {"#cab8fc", "#cab8fc"},     // Focus
    {"#9b82e8", "#d9ccfe"},     // Link
    {"#c1272d", "#f58a93"},     // Danger
    {"#fde2e4", "#3a1f24"},     // DangerBg
    {"#49a97e", "#6ad4a4"},     // Success
    {"#d98e3f", "#f0b468"},     // Warning
};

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
        return false;
    }
    return QApplication::style() && QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Theme::setMode(ThemeMode mode) {
    m_mode = mode;
    recompute();
}

void Theme::setMode(QStringView setting) { setMode(modeFromSetting(setting)); }

void Theme::setSystemDark(bool dark) {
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

qreal Theme::scaled(qreal size) const { return m_compact ? size * kCompactBodyPx / kBodyPx : size; }

void Theme::recompute() {
    const bool dark = m_mode == ThemeMode::Dark || (m_mode == ThemeMode::System && m_systemDark);
    const bool changedNow = dark != m_dark;
    m_dark = dark;
    if (changedNow) {
        Q_EMIT changed();
    }
}

QColor Theme::color(ThemeColor name) const {
    const ThemeColorValue& value = kThemeColors[int(name)];
    return parseColor(m_dark ? value.dark : value.light);
}

Tone Theme::tone(QStringView colorId) const {
    const ColorTones& tones = colorTones(colorId, m_dark);
    return Tone{QColor(tones.background), QColor(tones.strong), QColor(tones.ink)};
}

const QList<QColor>& Theme::confettiColors() {
    static const QList<QColor> colors = {QColor(0xA8C0FF), QColor(0xC9B6E4), QColor(0xF8C8DC), QColor(0xB8E0D2),
                                         QColor(0xFFE5B4), QColor(0xAED9E0), QColor(0xD4C1EC), QColor(0xF9D5A7)};
    return colors;
}

QFont Theme::bodyFont(qreal pointSize) const {
    static const QString family = firstInstalled({QStringLiteral("Inter"), QStringLiteral("Inter Variable")}, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QFont font(family);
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
    static const QString family = firstInstalled({QStringLiteral("JetBrains Mono")}, QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    if (pointSize > 0) {
        font.setPointSizeF(pointSize);
    }
    return font;
}

} // namespace velaro
