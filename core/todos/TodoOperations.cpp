#include "core/todos/TodoOperations.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/OperationSupport.h"
#include "core/util/Ids.h"

#include <QHash>

#include <algorithm>

namespace velaro {

// The search starts at 0, so the new order is -1 in an empty document and also when all existing
// orders are positive; with orders 3 and -2 it is -3. The given fields are assigned last and can
// therefore replace the defaults.
QString createTodo(AppStore& store, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    const QString id = newId(QStringLiteral("t"), clock);
    store.update(QStringLiteral("Nuovo todo"), [&](DocumentDraft& draft) {
        double lowest = 0;
        for (const Ptr<Todo>& todo : draft.current().todos) {
            lowest = std::min(lowest, todo->order);
        }
        Todo todo;
        todo.id = id;
        todo.order = lowest - 1;
        todo.createdAt = clock.nowMs();
        assignFields(todo, fields, clock);
        draft.add(std::move(todo));
    });
    return id;
}

QString createLinkedTodo(AppStore& store, const QString& cardId) {
    const Ptr<Card> card = findCard(store.data(), cardId);
    if (!card) {
        return {};
    }
    const QString title = card->title.trimmed().isEmpty() ? QStringLiteral("Card senza titolo") : card->title;
    return createTodo(store, {{QStringLiteral("title"), title},
                              {QStringLiteral("cardId"), cardId},
                              {QStringLiteral("dueDate"), jsonOrNull(card->dueDate)}});
}

void updateTodo(AppStore& store, const QString& todoId, const FieldChanges& changes, bool coalesce) {
    const Clock& clock = store.clock();
    UpdateOptions options;
    if (coalesce) {
        options.coalesce = QStringLiteral("todo:%1:%2").arg(todoId, changedFieldNames(changes));
    }
    bool completed = false;
    const bool changed = store.update(
        QStringLiteral("Modifica todo"),
        [&](DocumentDraft& draft) {
            Todo* todo = draft.edit<Todo>(todoId);
            if (!todo) {
                return;
            }
            const bool wasDone = todo->done;
            assignFields(*todo, changes, clock);
            // Read back from the todo: a `done` that is not a boolean was not copied and must not stamp anything.
            if (findChange(changes, u"done")) {
                // Any change that carries `done` sets the stamp anew, even if the value is the
                // same, so a repeated true moves the completion time to now.
                todo->doneAt = todo->done ? Nullable<qint64>(clock.nowMs()) : std::nullopt;
            }
            completed = todo->done && !wasDone;
        },
        options);
    if (changed && completed) {
        store.celebrate(QStringLiteral("todo"));
    }
}

void deleteTodo(AppStore& store, const QString& todoId) {
    const bool deleted =
        store.update(QStringLiteral("Elimina todo"), [&](DocumentDraft& draft) { draft.remove<Todo>(todoId); });
    if (deleted) {
        toastWithUndo(store, QStringLiteral("Todo eliminato."));
    }
}

void reorderTodos(AppStore& store, const QStringList& todoIds) {
    QHash<QString, int> positions;
    for (int i = 0; i < todoIds.size(); ++i) {
        positions.insert(todoIds[i], i);
    }
    store.update(QStringLiteral("Riordina todo"), [&](DocumentDraft& draft) {
        draft.editWhere<Todo>([&](const Todo& todo) { return positions.contains(todo.id); },
                              [&](Todo& todo) { todo.order = positions.value(todo.id); });
    });
}

QString createTodoList(AppStore& store, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    const QString id = newId(QStringLiteral("tl"), clock);
    // The defaults come first and the caller's fields are laid over them, so an empty set of
    // fields still makes a complete list.
    store.update(QStringLiteral("Nuova lista"), [&](DocumentDraft& draft) {
        TodoList list;
        list.id = id;
        list.name = QStringLiteral("Nuova lista");
        list.icon = QStringLiteral("📌");
        list.color = randomColor();
        list.order = draft.current().todoLists.size();
        list.createdAt = clock.nowMs();
        assignFields(list, fields, clock);
        draft.add(std::move(list));
    });
    return id;
}

void updateTodoList(AppStore& store, const QString& listId, const FieldChanges& changes) {
    store.update(QStringLiteral("Modifica lista"),
                 [&](DocumentDraft& draft) {
                     if (TodoList* list = draft.edit<TodoList>(listId)) {
                         assignFields(*list, changes, store.clock());
                     }
                 },
                 {.coalesce = QStringLiteral("tl:%1").arg(listId)});
}

void deleteTodoList(AppStore& store, const QString& listId) {
    store.update(QStringLiteral("Elimina lista"), [&](DocumentDraft& draft) {
        if (!draft.remove<TodoList>(listId)) {
            return;
        }
        draft.editWhere<Todo>([&](const Todo& todo) { return todo.listId == listId; },
                              [](Todo& todo) { todo.listId.reset(); });
    });
}

} // namespace velaro
