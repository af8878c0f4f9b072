#pragma once

#include "core/store/AppStore.h"

#include <QList>
#include <QString>

namespace velaro {

// What running a palette item does. The shell carries it out after closing the palette.
enum class PaletteCommand {
    Navigate,             // go to `route`
    OpenCard,             // open the detail of the card `target`
    CreateNote,           // create a note of the kind `target` and open it on the notes page
    OpenQuickTodo,        // open the quick todo dialog
    OpenTranscriptImport, // open the transcript import
    Ask,                  // open the question dialog with the question `target` (empty: none yet)
    NewBoard,             // open the new-board dialog without a workstream
    CreateWorkstream,     // create a workstream and open its page
    CreateRoadmap,        // create a roadmap and open its page
    ToggleTheme,          // set the theme given by nextTheme()
    ShowShortcuts,        // open the shortcut sheet
};

struct PaletteAction {
    PaletteCommand command = PaletteCommand::Navigate;
    Route route;
    QString target;

    bool operator==(const PaletteAction&) const = default;
};

struct PaletteItem {
    QString id;
    QString section; // the group title
    QString label;
    QString sub;  // faint text after the label
    QString icon; // an emoji
    QString hint; // key cap at the right
    PaletteAction action;
    QString body; // plain text matched besides the label
    double score = 0;
};

// Items of one section, in the order the palette lists them.
struct PaletteGroup {
    QString section;
    QList<PaletteItem> items;
};

} // namespace velaro
