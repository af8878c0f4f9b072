#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"

namespace velaro {

// A new todo comes before every other.
QString createTodo(AppStore& store, const FieldChanges& fields);
// A todo linked to the card, with its title ("Card senza titolo" for an untitled card) and due date. Returns its
// id, or an empty text when the card does not exist.
QString createLinkedTodo(AppStore& store, const QString& cardId);
// Setting `done` stamps or clears `doneAt`; a todo that becomes done is celebrated. With `coalesce` (typing in the
// title, notes or a subtask) a burst of edits of the same fields is one undo step.
void updateTodo(AppStore& store, const QString& todoId, const FieldChanges& changes, bool coalesce = false);
// Offers undo.
void deleteTodo(AppStore& store, const QString& todoId);
// The todo at position n of `todoIds` gets `order` n; ids not found are skipped and still count. One undo step.
void reorderTodos(AppStore& store, const QStringList& todoIds);

QString createTodoList(AppStore& store, const FieldChanges& fields = {});
void updateTodoList(AppStore& store, const QString& listId, const FieldChanges& changes);
// Its todos stay, without list.
void deleteTodoList(AppStore& store, const QString& listId);

} // namespace velaro
