#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"

#include <functional>

namespace velaro {

// Edits a roadmap; it may also read or change the rest of the document.
using RoadmapChange = std::function<void(Roadmap&, DocumentDraft&)>;

// A roadmap with the lanes "Flusso principale" and "Abilitatori"; the fields may replace them.
QString createRoadmap(AppStore& store, const FieldChanges& fields = {});
// The change under the given label and options, stamping the roadmap's `updatedAt` when it changed. Lanes and
// milestones are edited through here. Returns whether the document changed.
bool updateRoadmap(AppStore& store, const QString& roadmapId, const QString& label, const RoadmapChange& change,
                   const UpdateOptions& options = {});
// Cards lose their link to its initiatives; offers undo.
void deleteRoadmap(AppStore& store, const QString& roadmapId);

// A four-week initiative from the given `start` (else today); the fields normally name its `laneId`. Empty when
// the roadmap does not exist.
QString createInitiative(AppStore& store, const QString& roadmapId, const FieldChanges& fields = {});
// With `coalesce`, a burst of edits of the same fields of one initiative is one undo step.
void updateInitiative(AppStore& store, const QString& roadmapId, const QString& initiativeId,
                      const FieldChanges& changes, bool coalesce = true);
// Cards linked to it as their epic lose the link.
void deleteInitiative(AppStore& store, const QString& roadmapId, const QString& initiativeId);

} // namespace velaro
