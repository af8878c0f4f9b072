#pragma once

#include "core/document/Note.h"
#include "core/time/Clock.h"

namespace velaro {

// A note's plain text on one line, as the home page previews it: runs of line breaks become " · ", cut to 90
// characters.
QString notePreview(const Note& note);

// The local date ("yyyy-MM-dd") a note is listed under: the day of its meeting, else the day of the fallback
// instant (the home page uses `updatedAt`, the workstream page `createdAt`).
QString noteDay(const Note& note, qint64 fallbackInstant, const Clock& clock = systemClock());

} // namespace velaro
