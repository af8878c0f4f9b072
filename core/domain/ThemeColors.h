#pragma once

#include <array>
#include <cstddef>

namespace velaro {

// Named colours of surfaces, text and states; every widget and chart draws from these, never from literals.
enum class ThemeColor {
    BgApp,
    BgSidebar,
    BgSurface,
    BgRaised,
    BgSunken,
    BgHover,
    BgActive,
    BgBackdrop,
    Ink,
    Ink2,
    Ink3,
    Line,
    LineStrong,
    Accent,
    AccentHover,
    AccentInk, // text on the accent colour
    Focus,
    Link,
    Danger,
    DangerBg,
    Success,
    Warning,
};

// A colour's value in the light and the dark theme: #rrggbb, or #rrggbbaa where the last two digits are the alpha.
struct ThemeColorValue {
    ThemeColor name;
    const char* light;
    const char* dark;
};

inline constexpr std::array<ThemeColorValue, 22> kThemeColors{{
    {ThemeColor::BgApp, "#f8fafc", "#111314"},
    {ThemeColor::BgSidebar, "#f1f3f1", "#1a1c1e"},
    {ThemeColor::BgSurface, "#ffffff", "#1a1c1e"},
    {ThemeColor::BgRaised, "#ffffff", "#222528"},
    {ThemeColor::BgSunken, "#f1f3f1", "#0c0d0e"},
    {ThemeColor::BgHover, "#1113140d", "#f1f3f10f"},
    {ThemeColor::BgActive, "#11131414", "#f1f3f11a"},
    {ThemeColor::BgBackdrop, "#11131447", "#0c0d0ea6"},
    {ThemeColor::Ink, "#111314", "#f8fafc"},
    {ThemeColor::Ink2, "#4e5162", "#9a9dad"},
    {ThemeColor::Ink3, "#9a9dad", "#f1f3f19e"},
    {ThemeColor::Line, "#1113141a", "#f1f3f11f"},
    {ThemeColor::LineStrong, "#11131433", "#f1f3f13d"},
    {ThemeColor::Accent, "#cab8fc", "#cab8fc"},
    {ThemeColor::AccentHover, "#d9ccfe", "#d9ccfe"},
    {ThemeColor::AccentInk, "#111314", "#111314"},
    {ThemeColor::Focus, "#cab8fc", "#cab8fc"},
    {ThemeColor::Link, "#9b82e8", "#d9ccfe"},
    {ThemeColor::Danger, "#c1272d", "#f58a93"},
    {ThemeColor::DangerBg, "#fde2e4", "#3a1f24"},
    {ThemeColor::Success, "#49a97e", "#6ad4a4"},
    {ThemeColor::Warning, "#d98e3f", "#f0b468"},
}};

namespace detail {
constexpr bool themeColorsInOrder() {
    for (std::size_t i = 0; i < kThemeColors.size(); ++i) {
        if (std::size_t(kThemeColors[i].name) != i) {
            return false;
        }
    }
    return std::size_t(ThemeColor::Warning) + 1 == kThemeColors.size();
}
} // namespace detail
static_assert(detail::themeColorsInOrder(), "one value per theme colour, in the order of ThemeColor");

constexpr const char* themeColorHex(ThemeColor name, bool dark) {
    const ThemeColorValue& value = kThemeColors[std::size_t(name)];
    return dark ? value.dark : value.light;
}

} // namespace velaro
