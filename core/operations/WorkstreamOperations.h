#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"

namespace velaro {

// Adds a workstream at the end of the sidebar, owned by the user's person when there is one. Returns the new id.
QString createWorkstream(AppStore& store, const FieldChanges& fields = {});
// With `coalesce`, a burst of edits of the same workstream (typing its name) is one undo step.
void updateWorkstream(AppStore& store, const QString& workstreamId, const FieldChanges& changes, bool coalesce = true);
// Removes the workstream; its boards, roadmaps, lanes and notes stay, unlinked. Goes home and offers an undo.
// Folding a workstream in the sidebar is a view preference: no undo step.
void setWorkstreamCollapsed(AppStore& store, const QString& workstreamId, bool collapsed);
void deleteWorkstream(AppStore& store, const QString& workstreamId);
// Swaps the workstream with its neighbour `step` places away in sidebar order (-1 up, +1 down) and renumbers the
// order 0, 1, 2 ...; a step past either end changes nothing.
void moveWorkstream(AppStore& store, const QString& workstreamId, int step);

} // namespace velaro
