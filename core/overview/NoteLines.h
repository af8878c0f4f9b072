#pragma once

#include "core/document/Note.h"
#include "core/time/Clock.h"

#include <QDate>

#include <optional>

namespace velaro {

// A note's plain text on one line, as lists preview it: runs of line breaks become " · ", cut to `length`
// characters (90 on the home page, 120 in the notes list).
QString notePreview(const Note& note, int length = 90);

// The instant of the note's meeting, when it has a valid one.
std::optional<qint64> meetingInstant(const Note& note);
// The date a note is listed, sorted and shown by: its meeting, else its creation.
qint64 noteInstant(const Note& note);

// The local date ("yyyy-MM-dd") a note is listed under: the day of its meeting, else the day of the fallback
// instant (the home page uses `updatedAt`, the workstream page `createdAt`).
QString noteDay(const Note& note, qint64 fallbackInstant, const Clock& clock = systemClock());

// The notes list's group of a date, by whole days back to today: "Oggi" (today or later), "Ieri", "Questa
// settimana" (under 7 days), "Questo mese" (under 31 days), else the month and year ("gennaio 2025").
QString noteDateGroup(qint64 instantMs, const Clock& clock = systemClock());
// The same for a local day.
QString noteDateGroup(QDate day, QDate today);

} // namespace velaro
