#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"

namespace velaro {

// Where the unfinished cards of a closed sprint go when they do not move to another sprint.
inline const QString kSprintBacklog = QStringLiteral("backlog");

// A two-week planned sprint named "Sprint {n}", starting the day after the latest-ending sprint of the board while
// that one is still open, else today. Empty when the board does not exist.
QString createSprint(AppStore& store, const QString& boardId, const FieldChanges& fields = {});
void updateSprint(AppStore& store, const QString& sprintId, const FieldChanges& changes);
// Makes the sprint active; one planned for a later day is moved to start today with the same length. A closed
// sprint stays closed.
void startSprint(AppStore& store, const QString& sprintId);
// Records committed and completed points and moves the unfinished cards to `destination`: `kSprintBacklog` or
// another open sprint of the same board (anything else sends them to the backlog). A closed sprint is not closed
// again, so its recorded figures stay.
void closeSprint(AppStore& store, const QString& sprintId, const QString& destination);
// Its cards return to the backlog.
void deleteSprint(AppStore& store, const QString& sprintId);

} // namespace velaro
