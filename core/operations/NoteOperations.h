#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"

namespace velaro {

// Calls and meetings get a dated title, their body template and `meetingAt` now; other kinds start empty.
QString createNote(AppStore& store, const QString& kind = QStringLiteral("note"), const FieldChanges& fields = {});
// A new note of that kind, shown on the notes page. Returns its id.
QString openNewNote(AppStore& store, const QString& kind, const FieldChanges& fields = {});
// Always coalesced: on `key` when given, else per note and per set of changed fields, so that typing in one field
// is one undo step.
void updateNote(AppStore& store, const QString& noteId, const FieldChanges& changes, const QString& key = {});
// Todos taken from the note lose their link; offers undo.
void deleteNote(AppStore& store, const QString& noteId);

} // namespace velaro
