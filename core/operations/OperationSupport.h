#pragma once

#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"

namespace velaro {

// Copies the given fields onto a record. The id is the record's identity and every reference points at it, so it
// is never taken from the fields.
template <class R> void assignFields(R& record, const FieldChanges& fields, const Clock& clock) {
    const QString id = record.id;
    applyChanges(record, fields, clock);
    record.id = id;
}

// Runs `change` on the record and stamps `updatedAt` only when the record really changed: a stamp alone would
// turn an edit that changes nothing into an undo step.
template <class R, class Change> void editStamped(R& record, qint64 now, Change&& change) {
    const R before = record;
    change(record);
    if (!(record == before)) {
        record.updatedAt = now;
    }
}

// The message of a deletion, with the button that takes it back.
inline void toastWithUndo(AppStore& store, const QString& text) {
    store.toast(text, QStringLiteral("Annulla"), [&store] { store.undo(); });
}

} // namespace velaro
