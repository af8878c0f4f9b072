#include "core/todos/TodoRowLabels.h"

#include "core/util/Dates.h"

#include <algorithm>

namespace velaro {

TodoRowLabels todoRowLabels(const WorkspaceDocument& doc, const Todo& todo, bool showListLabel, const Clock& clock) {
    TodoRowLabels labels;
    // A missing due date becomes an empty string, which gives an empty label and the urgency
    // "none".
    const QString due = todo.dueDate.value_or(QString());
    labels.dueLabel = relativeDayLabel(due, clock);
    labels.dueUrgency = dueUrgency(due, todo.done, clock);
    labels.markedForToday = !todo.done && todo.myDay == todayIso(clock);
    if (todo.priority)
        labels.priority = todoPriority(*todo.priority);
    if (!todo.subtasks.isEmpty()) {
        const auto done = std::count_if(todo.subtasks.cbegin(), todo.subtasks.cend(),
                                        [](const ChecklistItem& item) { return item.done; });
        // Two subtasks done out of five give "2/5".
        labels.subtasks = QStringLiteral("%1/%2").arg(done).arg(todo.subtasks.size());
    }
    if (showListLabel && todo.listId)
        labels.list = findTodoList(doc, *todo.listId);
    if (todo.cardId) {
        if (const Ptr<Card> card = findCard(doc, *todo.cardId))
            labels.cardLink = card->title.isEmpty() ? QStringLiteral("card") : card->title;
    }
    labels.noteLink = todo.noteId.has_value() && !todo.noteId->isEmpty();
    return labels;
}

// The parameter hides the todayIso function here. The lookups in the document run only when the
// tests before them found no label.
bool todoRowHasLabels(const WorkspaceDocument& doc, const Todo& todo, bool showListLabel, const QString& todayIso) {
    return (todo.dueDate && !todo.dueDate->isEmpty()) || (!todo.done && todo.myDay == todayIso) ||
           (todo.priority && todoPriority(*todo.priority)) || !todo.subtasks.isEmpty() ||
           (showListLabel && todo.listId && findTodoList(doc, *todo.listId)) ||
           (todo.cardId && findCard(doc, *todo.cardId)) || (todo.noteId && !todo.noteId->isEmpty());
}

} // namespace velaro
