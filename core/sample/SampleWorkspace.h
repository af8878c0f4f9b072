#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/time/Clock.h"

namespace velaro {

// A realistic example workspace for a new user, every date counted from the clock's now: three workstreams with
// their boards, a scrum board with two closed sprints and an active one half-way through, a roadmap with
// initiatives in every status and horizon, cards waiting for information, a call note whose open action items are
// already among the todos, and todos for today. The user is the person named after `userName` (trimmed, "Io" when
// blank) and marked "Sono io".
WorkspaceDocument sampleWorkspace(const QString& userName, const Clock& clock = systemClock());

} // namespace velaro
