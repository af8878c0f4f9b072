#pragma once

#include <optional>

namespace velaro {

// Rank for an item placed between two neighbours of an ascending list (either may be missing): their
// midpoint, or 1000 beyond the one that exists, or 1000 in an empty list.
constexpr double rankBetween(std::optional<double> prev, std::optional<double> next) {
    if (prev && next)
        return (*prev + *next) / 2;
    if (prev)
        return *prev + 1000;
    if (next)
        return *next - 1000;
    return 1000;
}

} // namespace velaro
