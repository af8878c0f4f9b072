#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/store/AppStore.h"
#include "core/time/Clock.h"

#include <optional>

namespace velaro {

// What a line typed into the quick entry says.
struct ParsedQuickTodo {
    QString title;                 // the words that are no token, joined by single blanks
    Nullable<QString> dueDate;     // the first date word
    Nullable<QString> priority;    // high, medium, low: the last priority token
    std::optional<QString> listId; // the last "#" word that matched a list; unset when none did

    bool operator==(const ParsedQuickTodo&) const = default;
};

// Reads the due date ("domani", "ven", "12/11"), priority ("!alta", "!!") and list ("#pers") tokens out of the
// text. Lists are matched in document order and never created.
ParsedQuickTodo parseQuickTodo(const QString& text, const RecordList<TodoList>& lists,
                               const Clock& clock = systemClock());

// Where a quick entry files what it creates.
struct QuickTodoTarget {
    Nullable<QString> listId; // used when no list token matched; none: the Inbox
    bool marksToday = false;  // a todo without a parsed date goes on today's list

    bool operator==(const QuickTodoTarget&) const = default;
};

// The fields of the todo that Enter creates.
struct QuickTodoFields {
    QString title;
    Nullable<QString> dueDate;
    Nullable<QString> priority;
    Nullable<QString> listId;
    Nullable<QString> myDay;

    bool operator==(const QuickTodoFields&) const = default;
};

// None when the trimmed title is empty: Enter then creates nothing and the text stays.
std::optional<QuickTodoFields> quickTodoFields(const ParsedQuickTodo& parsed, const QuickTodoTarget& target,
                                               const Clock& clock = systemClock());

// The global dialog files into the user list on screen and marks for today only over the home page.
QuickTodoTarget quickTodoDialogTarget(const Route& route, const WorkspaceDocument& doc);

} // namespace velaro
