#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/time/Clock.h"
#include "core/todos/QuickTodo.h"

#include <span>

namespace velaro {

// A built-in list of the todo page, selecting todos by rule.
struct SmartList {
    QStringView id; // today, upcoming, inbox, all, done
    QStringView label;
    QStringView icon; // icon name
    QStringView emptyText;
};

// In navigation order.
std::span<const SmartList> smartLists();
const SmartList* smartList(QStringView id);

// A group of the `upcoming` list: the todos due on one day.
struct TodoDateGroup {
    QString date;     // yyyy-MM-dd
    QString label;    // "Domani", "venerdì", "12 mar"
    QString dateText; // "12 marzo"
    RecordList<Todo> todos;

    bool operator==(const TodoDateGroup&) const = default;
};

enum class TodoListKind {
    Smart,
    User,
    Unknown, // a list id that names nothing: no head, no rows, the quick entry files into the Inbox
};

// Everything the main column of the todo page shows for one list id, read at the clock's today.
struct TodoListContent {
    QString listId; // `today` when the route names no list
    TodoListKind kind = TodoListKind::Smart;
    Ptr<TodoList> list; // the user list
    QString title;      // the smart list's label or the user list's name
    QString subtitle;   // on `today`: today as "Martedì 4 Marzo"

    RecordList<Todo> open;       // in display order
    RecordList<Todo> done;       // the completed section, or the whole list on `done`
    QList<TodoDateGroup> groups; // `upcoming` only: the open todos by due date

    bool showsListLabels = false;
    bool openRowsDraggable = false;
    bool hasCompletedSection = false; // a collapsible "Completati · {n}" section under the open todos
    bool hasQuickEntry = true;
    QuickTodoTarget quickEntry;

    // The empty state shown when the list has no row to show.
    QString emptyIcon;
    QString emptyTitle;
    QString emptyText;
};

TodoListContent todoListContent(const WorkspaceDocument& doc, const QString& listId,
                                const Clock& clock = systemClock());

// One entry of the todo page's navigation; counts are shown only above 0.
struct TodoNavItem {
    QString id; // a smart list id or a user list id
    QString label;
    QString icon;  // icon name for smart lists, emoji for user lists
    QString color; // user lists only
    int count = 0;
    bool smart = false;

    bool operator==(const TodoNavItem&) const = default;
};

// How many open todos a smart list shows today (`today`: due by today or marked for today); the sidebar's Todo
// badge is the count of `today`.
int smartListCount(const WorkspaceDocument& doc, QStringView listId, const Clock& clock = systemClock());

// The five smart lists, then the user lists by `order`, each with its count of open todos (`done` has none).
QList<TodoNavItem> todoNavigation(const WorkspaceDocument& doc, const Clock& clock = systemClock());

} // namespace velaro
