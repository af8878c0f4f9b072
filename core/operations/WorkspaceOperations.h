#pragma once

#include "core/store/AppStore.h"

namespace velaro {

// What a workspace starts from: the sample (a realistic example) or a nearly empty start.
enum class WorkspaceStart { Sample, Empty };

// The first-run choice: the new workspace, named after the user (the name as cleanName makes it), becomes the
// document with no history and the home page, so the choice cannot be undone. It is onboarded, which also starts
// the daily backups.
void startWorkspace(AppStore& store, WorkspaceStart start, const QString& userName);

// Replaces the whole workspace with the sample or the empty start named after the current user, as one undo step
// ("Dati di esempio", "Svuota tutto").
void replaceWithStart(AppStore& store, WorkspaceStart start);

// A backup's document (as parseBackup reads it) in place of the current one, onboarded, as one undo step.
void importBackup(AppStore& store, WorkspaceDocument document);

} // namespace velaro
