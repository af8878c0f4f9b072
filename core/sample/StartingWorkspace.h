#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/time/Clock.h"

namespace velaro {

// A nearly empty start: the user as the one person (named with cleanName of `userName`, "Io" when blank), one
// workstream with one board of the default template, one todo list.
WorkspaceDocument startingWorkspace(const QString& userName, const Clock& clock = systemClock());

} // namespace velaro
