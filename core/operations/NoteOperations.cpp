#include "core/operations/NoteOperations.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/OperationSupport.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"

namespace velaro {

namespace {

QString initialTitle(const QString& kind, const Clock& clock) {
    if (kind == u"call") {
        return QStringLiteral("Call del %1").arg(formatIt(clock.now(), QStringLiteral("d MMM, HH:mm")));
    }
    if (kind == u"meeting") {
        return QStringLiteral("Meeting del %1").arg(formatIt(clock.now(), QStringLiteral("d MMM")));
    }
    return {};
}

} // namespace

QString createNote(AppStore& store, const QString& kind, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    // Made outside the callback because the caller needs it back after the update.
    const QString id = newId(QStringLiteral("n"), clock);
    store.update(QStringLiteral("Nuova nota"), [&](DocumentDraft& draft) {
        Note note;
        note.id = id;
        note.kind = kind;
        note.title = initialTitle(kind, clock);
        note.content = noteBodyTemplate(kind).toString();
        if (kind == u"call" || kind == u"meeting") {
            note.meetingAt = clock.now().toUTC().toString(Qt::ISODateWithMs); // toUTC: written with the suffix Z
        }
        note.createdAt = clock.nowMs();
        note.updatedAt = note.createdAt;
        // Runs after the defaults so that a given field wins: a `title` in `fields` replaces "Call
        // del ...". The id set above survives even when `fields` holds one.
        assignFields(note, fields, clock);
        draft.add(std::move(note));
    });
    return id;
}

QString openNewNote(AppStore& store, const QString& kind, const FieldChanges& fields) {
    const QString id = createNote(store, kind, fields);
    store.navigate(Route::notes(id));
    return id;
}

void updateNote(AppStore& store, const QString& noteId, const FieldChanges& changes, const QString& key) {
    const Clock& clock = store.clock();
    store.update(
        QStringLiteral("Modifica nota"),
        [&](DocumentDraft& draft) {
            // When no note has this id the draft stays untouched.
            if (Note* note = draft.edit<Note>(noteId)) {
                editStamped(*note, clock.nowMs(), [&](Note& edited) { assignFields(edited, changes, clock); });
            }
        },
        {.coalesce = key.isEmpty() ? QStringLiteral("note:%1:%2").arg(noteId, changedFieldNames(changes)) : key});
}

void deleteNote(AppStore& store, const QString& noteId) {
    const bool deleted = store.update(QStringLiteral("Elimina nota"), [&](DocumentDraft& draft) {
        if (!draft.remove<Note>(noteId)) {
            return;
        }
        draft.editWhere<Todo>([&](const Todo& todo) { return todo.noteId == noteId; },
                              [](Todo& todo) { todo.noteId.reset(); });
    });
    // The toast's button undoes the store's latest step, so it is offered only when this update
    // went through, and right after it.
    if (deleted) {
        toastWithUndo(store, QStringLiteral("Nota eliminata."));
    }
}

} // namespace velaro
