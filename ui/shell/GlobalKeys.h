#pragma once

#include "core/store/Route.h"

#include <QList>

#include <optional>
#include <span>

namespace velaro {

// What a global shortcut does.
enum class GlobalCommand {
    TogglePalette,
    NewCallNote,
    QuickTodo,
    NewInContext,
    ToggleShortcuts,
    OpenPage,
    Back,
    Undo,
    Redo,
};

enum class ShiftRule { Without, With, Either };

// The modifier (Command or Control) with `key`, Shift as the rule says.
struct GlobalKey {
    int key;
    ShiftRule shift;
    GlobalCommand command;
    PageId page = PageId::Home; // for OpenPage
};

// One line of the shortcut sheet and the keys it stands for. The window dispatches from these rows and the sheet
// lists them, so the two cannot disagree.
struct GlobalKeyRow {
    QList<GlobalKey> keys;
    const char* keysText; // as the sheet writes the keys; "{mod}" stands for the modifier
    const char* meaning;  // source text for tr()
    bool inTextFields;    // also while typing in a text field (there undo and redo stay the field's own)
};

std::span<const GlobalKeyRow> globalKeyRows();

// The first key of the table matching a press of `key` (the modifier held), or none.
std::optional<GlobalKey> findGlobalKey(int key, bool shift, bool inTextField);

} // namespace velaro
