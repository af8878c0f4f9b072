#pragma once

#include "core/document/Note.h"
#include "core/document/RecordMemo.h"
#include "core/time/Clock.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velaro {

// Which notes the list shows: the chip ("" for all of them, `pinned`, or a note kind), a workstream id (empty: any)
// and the search text.
struct NotesFilter {
    static constexpr QStringView kPinned = u"pinned";

    QString chip;
    QString workstreamId;
    QString query;

    bool operator==(const NotesFilter&) const = default;
};

// A run of listed notes under one label ("📌 Fissate", "Risultati", or a date group).
struct NoteGroup {
    QString label;
    QList<Ptr<Note>> notes;
};

// What the list reads of a note, made once per record.
struct NoteListText {
    QString foldedTitle;
    QString foldedText; // the content's plain text, folded
    QString preview;    // 120 characters of plain text on one line
    qint64 instant = 0; // the note's date
    QDate day;          // its local day
};

// The notes list: the non-archived notes the filter lets through, in groups. With a search in effect (a query that
// is not blank) one group "Risultati", best first by the larger of twice the title's score and the text's score,
// without the notes scoring 0; otherwise newest first, by date group, the pinned notes in a first group "📌 Fissate"
// when the chip is "all". Each note's plain text is made once per record, so typing in the search reads no HTML.
class NotesListing {
public:
    QList<NoteGroup> groups(const RecordList<Note>& notes, const NotesFilter& filter, const Clock& clock);
    const NoteListText& text(const Ptr<Note>& note, const Clock& clock = systemClock());

private:
    RecordMemo<Note, NoteListText> m_texts;
};

} // namespace velaro
