#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/domain/Vocabularies.h"
#include "core/time/Clock.h"

#include <optional>

namespace velaro {

// The small labels under a todo row's title, read at the clock's today.
struct TodoRowLabels {
    QString dueLabel;            // relativeDayLabel of the due date; empty without one
    QString dueUrgency;          // style of the due label: `none` for a done todo
    bool markedForToday = false; // sun and "Oggi", only while not done
    const ColoredTerm* priority = nullptr;
    QString subtasks;                // "{done}/{total}" when there are subtasks
    Ptr<TodoList> list;              // when the row shows list labels and the list exists
    std::optional<QString> cardLink; // the linked card's title ("card" when untitled), while the card exists
    bool noteLink = false;           // shown even when the note is gone: the notes page then opens the latest

    bool isEmpty() const {
        return dueLabel.isEmpty() && !markedForToday && !priority && subtasks.isEmpty() && !list && !cardLink &&
               !noteLink;
    }
};

TodoRowLabels todoRowLabels(const WorkspaceDocument& doc, const Todo& todo, bool showListLabel,
                            const Clock& clock = systemClock());
// Whether todoRowLabels would show anything, without making the texts: lists of thousands of rows ask it of every
// row to lay them out. `todayIso` is today's date as the list read it.
bool todoRowHasLabels(const WorkspaceDocument& doc, const Todo& todo, bool showListLabel, const QString& todayIso);

} // namespace velaro
