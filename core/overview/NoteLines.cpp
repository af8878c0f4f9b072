/*
 * Gives a note's one-line preview and the local day it is listed under.
 */
#include "core/overview/NoteLines.h"

#include "core/util/Dates.h"
#include "core/util/Text.h"

#include <QRegularExpression>

namespace velaro {

QString notePreview(const Note& note) {
    static const QRegularExpression lineBreaks(QStringLiteral("\n+"));
    // Breaks are replaced before the cut, so the separators count towards the 90 characters.
    return htmlToText(note.content).replace(lineBreaks, QStringLiteral(" · ")).left(90);
}

QString noteDay(const Note& note, qint64 fallbackInstant, const Clock& clock) {
    if (note.meetingAt) {
        const QDateTime meeting = QDateTime::fromString(*note.meetingAt, Qt::ISODateWithMs);
        // An unreadable meeting time falls through to the fallback instant.
        if (meeting.isValid())
            return isoDate(meeting.toMSecsSinceEpoch(), clock);
    }
    return isoDate(fallbackInstant, clock);
}

} // namespace velaro
