#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace velaro {

// The fixed vocabularies of the workspace. Records store only keys; labels, colours, icons and hints come from
// these tables, each listed in display order. Lookups by key give nullptr for a key not in the table.

// Hex texts of one palette colour in one theme: background, strong (borders, bars, dots), ink (text on the
// background).
struct ColorTones {
    QStringView background;
    QStringView strong;
    QStringView ink;
};

struct PaletteColor {
    QStringView id;
    QStringView label;
    QStringView hex;
    ColorTones light;
    ColorTones dark;
};

std::span<const PaletteColor> palette();
const PaletteColor* paletteColor(QStringView id);
// Tones to draw a colour with; a missing (empty) or unknown colour is drawn as `stone`.
const ColorTones& colorTones(QStringView id, bool dark);
// One palette id, uniformly at random.
QString randomColor();

// A key with its label: workstream roles, property kinds, calculations.
struct Term {
    QStringView key;
    QStringView label;
};

// A key with its label and palette colour: workstream states, initiative states, todo priorities.
struct ColoredTerm {
    QStringView key;
    QStringView label;
    QStringView color;
};

// A key with label, emoji and palette colour: card types, note kinds.
struct IconTerm {
    QStringView key;
    QStringView label;
    QStringView icon;
    QStringView color;
};

struct ColumnCategory {
    QStringView key;
    QStringView label;
    QStringView hint;
};

struct CardPriority {
    QStringView key;
    QStringView label;
    QStringView color;
    int weight; // urgent 4 down to low 1
};

struct Horizon {
    QStringView key;
    QStringView label;
    QStringView hint;
    QStringView color;
};

struct IconGroup {
    QStringView label;
    std::span<const QStringView> icons;
};

std::span<const ColumnCategory> columnCategories();
const ColumnCategory* columnCategory(QStringView key);

std::span<const CardPriority> cardPriorities();
const CardPriority* cardPriority(QStringView key);
QStringList cardPriorityKeys();

std::span<const IconTerm> cardTypes();
const IconTerm* cardType(QStringView key);
QStringList cardTypeKeys();

// The values offered by the story point picker.
std::span<const double> storyPoints();

std::span<const Term> workstreamRoles();
const Term* workstreamRole(QStringView key);

std::span<const ColoredTerm> workstreamStates();
const ColoredTerm* workstreamState(QStringView key);

std::span<const ColoredTerm> initiativeStates();
const ColoredTerm* initiativeState(QStringView key);

std::span<const Horizon> horizons();
const Horizon* horizon(QStringView key);

std::span<const IconTerm> noteKinds();
const IconTerm* noteKind(QStringView key);

std::span<const ColoredTerm> todoPriorities();
const ColoredTerm* todoPriority(QStringView key);

std::span<const Term> propertyKinds();
const Term* propertyKind(QStringView key);

std::span<const Term> calculations();
const Term* calculation(QStringView key);

// The icon picker's four groups of emoji.
std::span<const IconGroup> iconGroups();

// Initial HTML content of a new note: the call or meeting template, empty for every other kind.
QStringView noteBodyTemplate(QStringView kind);

} // namespace velaro
