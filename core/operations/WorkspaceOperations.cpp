/*
 * Builds a sample or starting workspace, or takes an imported one, and hands it to the store as
 * the whole document. The first run goes through replaceWorkspace, while later replacements go
 * through replaceData with a label for the step.
 */
#include "core/operations/WorkspaceOperations.h"

#include "core/sample/SampleWorkspace.h"
#include "core/sample/StartingWorkspace.h"
#include "core/util/Text.h"

namespace velaro {

namespace {

WorkspaceDocument build(WorkspaceStart start, const QString& userName, const Clock& clock) {
    return start == WorkspaceStart::Sample ? sampleWorkspace(userName, clock) : startingWorkspace(userName, clock);
}

} // namespace

void startWorkspace(AppStore& store, WorkspaceStart start, const QString& userName) {
    store.replaceWorkspace(build(start, cleanName(userName), store.clock()));
}

void replaceWithStart(AppStore& store, WorkspaceStart start) {
    const QString label =
        start == WorkspaceStart::Sample ? QStringLiteral("Dati di esempio") : QStringLiteral("Svuota tutto");
    // The name is read from the current document while building, before the replacement discards
    // it.
    store.replaceData(build(start, store.data().settings.userName, store.clock()), label);
}

void importBackup(AppStore& store, WorkspaceDocument document) {
    // An imported workspace has been set up already: the first-run greeting must not come back over it.
    document.settings.onboarded = true;
    store.replaceData(document, QStringLiteral("Importa backup"));
}

} // namespace velaro
