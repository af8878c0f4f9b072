/*
 * Turns the note records into the labelled groups a list view shows. Filtering comes first and
 * settles the members; then either a search ranks them into one group, or they are sorted by
 * instant and cut into runs. Both paths read folded text, instants and days through the record
 * memo, so the costly HTML and date work is done in one place, `listText`.
 */
#include "core/notes/NotesListing.h"

#include "core/overview/NoteLines.h"
#include "core/util/Text.h"

#include <algorithm>

namespace velaro {

namespace {

constexpr int kPreviewLength = 120;

NoteListText listText(const Note& note, const Clock& clock) {
    const qint64 instant = noteInstant(note);
    return {foldText(note.title), foldText(htmlToText(note.content)), notePreview(note, kPreviewLength), instant,
            QDateTime::fromMSecsSinceEpoch(instant, clock.timeZone()).date()};
}

// Only the last group is compared, so notes must arrive with equal labels next to each other; a
// label that came back later would open a second group of the same name.
void appendToGroup(QList<NoteGroup>& groups, const QString& label, const Ptr<Note>& note) {
    if (groups.isEmpty() || groups.last().label != label) {
        groups.append({label, {}});
    }
    groups.last().notes.append(note);
}

} // namespace

const NoteListText& NotesListing::text(const Ptr<Note>& note, const Clock& clock) {
    return m_texts.get(note, [&](const Note& each) { return listText(each, clock); });
}

QList<NoteGroup> NotesListing::groups(const RecordList<Note>& notes, const NotesFilter& filter, const Clock& clock) {
    const bool pinnedOnly = filter.chip == NotesFilter::kPinned;
    QList<Ptr<Note>> members;
    // The chip is either `pinned` or a kind, so just one of the two chip tests can apply; an empty
    // chip skips both.
    for (const Ptr<Note>& note : notes) {
        if (note->archived.value_or(false) || (pinnedOnly && !note->pinned) ||
            (!pinnedOnly && !filter.chip.isEmpty() && note->kind != filter.chip) ||
            (!filter.workstreamId.isEmpty() && note->workstreamId != filter.workstreamId)) {
            continue;
        }
        members.append(note);
    }

    const QString query = filter.query.trimmed();
    if (!query.isEmpty()) {
        const QString folded = foldText(query);
        QList<std::pair<int, Ptr<Note>>> scored;
        for (const Ptr<Note>& note : members) {
            const NoteListText& each = text(note, clock);
            // A title score of 30 and a text score of 50 give max(60, 50) = 60, so the weaker
            // title match still wins.
            const int score =
                std::max(2 * foldedFuzzyScore(folded, each.foldedTitle), foldedFuzzyScore(folded, each.foldedText));
            if (score > 0) {
                scored.append({score, note});
            }
        }
        // Stable, so notes with equal scores keep the order of the records.
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        NoteGroup results{QStringLiteral("Risultati"), {}};
        for (const auto& [score, note] : scored) {
            results.notes.append(note);
        }
        return results.notes.isEmpty() ? QList<NoteGroup>() : QList<NoteGroup>{results};
    }

    // Dates and days come from the kept texts: no instant is parsed again.
    QList<std::pair<const NoteListText*, Ptr<Note>>> dated;
    dated.reserve(members.size());
    for (const Ptr<Note>& note : members) {
        dated.append({&text(note, clock), note});
    }
    // Newest first also brings notes of one day together, which `appendToGroup` relies on.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first->instant > b.first->instant; });
    QList<NoteGroup> groups;
    const bool pinnedApart = filter.chip.isEmpty();
    if (pinnedApart) {
        for (const auto& [each, note] : dated) {
            if (note->pinned) {
                appendToGroup(groups, QStringLiteral("📌 Fissate"), note);
            }
        }
    }
    const QDate today = clock.today();
    QDate labelled;
    QString label;
    for (const auto& [each, note] : dated) {
        if (!pinnedApart || !note->pinned) {
            // The label is worked out again only when the day changes; different days with the
            // same label still share a group.
            if (each->day != labelled) {
                labelled = each->day;
                label = noteDateGroup(each->day, today);
            }
            appendToGroup(groups, label, note);
        }
    }
    return groups;
}

} // namespace velaro
