#include "core/notes/NoteActions.h"

#include "core/operations/CardOperations.h"
#include "core/overview/NoteLines.h"
#include "core/todos/TodoOperations.h"
#include "core/util/Dates.h"
#include "core/util/Text.h"

#include <QSet>

namespace velaro {

namespace {

QString noteTitleForCard(const Note& note) {
    return escapeHtml(note.title.trimmed().isEmpty() ? QStringLiteral("nota") : note.title);
}

} // namespace

ActionItems actionItemsOf(const WorkspaceDocument& doc, const Note& note) {
    ActionItems result;
    result.items = extractTaskItems(note.content);
    if (result.items.isEmpty()) {
        return result;
    }
    QSet<QString> sent;
    for (const Ptr<Todo>& todo : doc.todos) {
        if (todo->noteId == note.id) {
            sent.insert(todo->title.trimmed().toLower());
        }
    }
    for (const TaskItem& item : result.items) {
        if (item.checked) {
            continue;
        }
        result.open.append(item.text);
        if (sent.contains(item.text.toLower())) {
            ++result.alreadySent;
        } else {
            result.toSend.append(item.text);
        }
    }
    return result;
}

int sendActionItemsToTodos(AppStore& store, const QString& noteId) {
    const Ptr<Note> note = findNote(store.data(), noteId);
    if (!note) {
        return 0;
    }
    const QStringList toSend = actionItemsOf(store.data(), *note).toSend;
    for (const QString& text : toSend) {
        createTodo(store, {{QStringLiteral("title"), text}, {QStringLiteral("noteId"), noteId}});
    }
    return int(toSend.size());
}

int createCardsFromActionItems(AppStore& store, const QString& noteId, const QString& boardId) {
    const Ptr<Note> note = findNote(store.data(), noteId);
    if (!note || !findBoard(store.data(), boardId)) {
        return 0;
    }
    // Both arguments are filled in by one call, so a "%2" inside the title stays text and is not
    // replaced by the date.
    const QString description =
        QStringLiteral("<p>Da: <strong>%1</strong> (%2)</p>")
            .arg(noteTitleForCard(*note), formatIt(noteInstant(*note), QStringLiteral("d MMM yyyy"), store.clock()));
    int made = 0;
    // The list is made once, before the first card, and the language keeps the temporary alive for
    // the whole loop. An empty id from createCard does not count as made.
    for (const QString& text : actionItemsOf(store.data(), *note).open) {
        made +=
            createCard(store, boardId, {{QStringLiteral("title"), text}, {QStringLiteral("description"), description}})
                    .isEmpty()
                ? 0
                : 1;
    }
    return made;
}

QString createTodoFromNoteText(AppStore& store, const QString& noteId, const QString& text) {
    const QString title = cleanName(text);
    // Text that cleans down to nothing, or an unknown note, creates nothing and returns an empty
    // id.
    if (title.isEmpty() || !findNote(store.data(), noteId)) {
        return {};
    }
    return createTodo(store, {{QStringLiteral("title"), title}, {QStringLiteral("noteId"), noteId}});
}

QString createCardFromNoteText(AppStore& store, const QString& noteId, const QString& boardId, const QString& text) {
    const QString title = cleanName(text);
    const Ptr<Note> note = findNote(store.data(), noteId);
    if (title.isEmpty() || !note) {
        return {};
    }
    // The board is not checked here; boardId goes to createCard as given.
    return createCard(store, boardId,
                      {{QStringLiteral("title"), title},
                       {QStringLiteral("description"),
                        QStringLiteral("<p>Da: <strong>%1</strong></p>").arg(noteTitleForCard(*note))}});
}

} // namespace velaro
