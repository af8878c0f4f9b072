#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"

namespace velaro {

// Adds a person; `fields` should hold at least `name`. A person marked `isMe` takes the mark from anyone else.
// Returns the new id.
QString createPerson(AppStore& store, const FieldChanges& fields);
// Marking a person as the user (`isMe` true) clears the mark on everybody else in the same step.
void updatePerson(AppStore& store, const QString& personId, const FieldChanges& changes);
// Removes the person and every reference to it: owners of cards, workstreams and initiatives, note participants.
// Values of `person` custom properties keep the id and show as empty.
void deletePerson(AppStore& store, const QString& personId);

} // namespace velaro
