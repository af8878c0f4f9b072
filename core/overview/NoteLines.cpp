/*
 * Derives a note's preview, its effective date and its list heading. meetingInstant is the base of
 * the dating: noteInstant and noteDay use it first and turn to another instant when it yields
 * nothing.
 */
#include "core/overview/NoteLines.h"

#include "core/util/Dates.h"
#include "core/util/Text.h"

#include <QRegularExpression>

namespace velaro {

QString notePreview(const Note& note, int length) {
    static const QRegularExpression lineBreaks(QStringLiteral("\n+"));
    // The cut comes last, so the inserted separators count towards `length`.
    return htmlToText(note.content).replace(lineBreaks, QStringLiteral(" · ")).left(length);
}

std::optional<qint64> meetingInstant(const Note& note) {
    if (note.meetingAt) {
        const QDateTime meeting = QDateTime::fromString(*note.meetingAt, Qt::ISODateWithMs);
        if (meeting.isValid())
            return meeting.toMSecsSinceEpoch();
    }
    return std::nullopt;
}

qint64 noteInstant(const Note& note) {
    return meetingInstant(note).value_or(note.createdAt);
}

QString noteDay(const Note& note, qint64 fallbackInstant, const Clock& clock) {
    return isoDate(meetingInstant(note).value_or(fallbackInstant), clock);
}

QString noteDateGroup(qint64 instantMs, const Clock& clock) {
    // Converts to a day in the clock's zone first, so a note from 23:30 last night is "Ieri" even
    // an hour later.
    return noteDateGroup(QDateTime::fromMSecsSinceEpoch(instantMs, clock.timeZone()).date(), clock.today());
}

QString noteDateGroup(QDate day, QDate today) {
    // Future days come out negative and fall under "Oggi". 6 days back is still this week, 7 to 30
    // this month, 31 the named month.
    const qint64 days = day.daysTo(today);
    if (days <= 0)
        return QStringLiteral("Oggi");
    if (days == 1)
        return QStringLiteral("Ieri");
    if (days < 7)
        return QStringLiteral("Questa settimana");
    if (days < 31)
        return QStringLiteral("Questo mese");
    return formatIt(day, QStringLiteral("MMMM yyyy"));
}

} // namespace velaro
