#pragma once

#include "core/richtext/NoteReading.h"
#include "core/store/AppStore.h"

namespace velaro {

// The task items of a note as its action items: the open ones (not checked), and of those the ones already among
// the todos taken from the note (a todo of the note, done or not, whose trimmed title equals the item's text
// ignoring case) and the ones still to send.
struct ActionItems {
    QList<TaskItem> items;
    QStringList open;
    QStringList toSend;
    int alreadySent = 0;

    bool operator==(const ActionItems&) const = default;
};

ActionItems actionItemsOf(const WorkspaceDocument& doc, const Note& note);

// One todo per item still to send, in item order, each its own undo step. Returns how many were made.
int sendActionItemsToTodos(AppStore& store, const QString& noteId);
// One card per open item on the board (its first column, at the end), sent or not, described as coming from the
// note and its date. Returns how many were made.
int createCardsFromActionItems(AppStore& store, const QString& noteId, const QString& boardId);

// Selected text of the note as a todo taken from it, or as a card described as coming from it. The text is made one
// line; a blank selection makes nothing. Return the new id, or an empty text.
QString createTodoFromNoteText(AppStore& store, const QString& noteId, const QString& text);
QString createCardFromNoteText(AppStore& store, const QString& noteId, const QString& boardId, const QString& text);

} // namespace velaro
