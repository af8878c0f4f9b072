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
// The roadmap's own fields (title, icon, workstreamId, view, zoom) under the given label and options.
void editRoadmapFields(AppStore& store, const QString& roadmapId, const QString& label, const FieldChanges& changes,
                       const UpdateOptions& options = {});

// Appends a lane without a linked workstream ("Nuovo flusso"); returns its id, empty when the roadmap is missing.
QString addLane(AppStore& store, const QString& roadmapId, const QString& name, const QString& color);
void editLane(AppStore& store, const QString& roadmapId, const QString& laneId, const QString& label,
              const FieldChanges& changes, const UpdateOptions& options = {});
// One place up (step -1) or down (+1); nothing past either end ("Riordina flussi").
void moveLane(AppStore& store, const QString& roadmapId, const QString& laneId, int step);
// The lane and its initiatives go, and the cards linked to those initiatives lose the link, in one step.
void deleteLane(AppStore& store, const QString& roadmapId, const QString& laneId);

// "Milestone" on today + 14 days in `rose`; returns its id.
QString addMilestone(AppStore& store, const QString& roadmapId);
// Coalesced per milestone; an empty date is ignored.
void editMilestone(AppStore& store, const QString& roadmapId, const QString& milestoneId, const FieldChanges& changes);
void deleteMilestone(AppStore& store, const QString& roadmapId, const QString& milestoneId);

// A four-week initiative from the given `start` (else today); the fields normally name its `laneId`. Empty when
// the roadmap does not exist.
QString createInitiative(AppStore& store, const QString& roadmapId, const FieldChanges& fields = {});
// With `coalesce`, a burst of edits of the same fields of one initiative is one undo step.
void updateInitiative(AppStore& store, const QString& roadmapId, const QString& initiativeId,
                      const FieldChanges& changes, bool coalesce = true);
// Cards linked to it as their epic lose the link.
void deleteInitiative(AppStore& store, const QString& roadmapId, const QString& initiativeId);

} // namespace velaro
