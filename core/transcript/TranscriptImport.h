#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/store/AppStore.h"
#include "core/time/Clock.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace velaro {

// The person a name given by the assistant stands for: the same folded name, else the only person whose name
// holds the name's first word (or the whole name). Empty when there is no name or no single match.
QString matchPerson(const QString& name, const RecordList<Person>& people);

// What the user filled in before the analysis.
struct TranscriptInput {
    QString text;
    QString title;
    QString date;         // yyyy-MM-dd
    QString workstreamId; // empty: the assistant chooses
};

// The request of the `transcript` action: the text with the workspace's people, workstreams, boards and open cards.
QJsonObject transcriptAnalysisPayload(const WorkspaceDocument& doc, const TranscriptInput& input,
                                      const Clock& clock = systemClock());

struct ReviewDecision {
    bool include = true;
    QString text;
    bool operator==(const ReviewDecision&) const = default;
};

struct ReviewActionItem {
    bool include = true;
    QString text;
    Nullable<QString> ownerId;
    Nullable<QString> due;                   // yyyy-MM-dd
    QString target = QStringLiteral("todo"); // card or todo
    Nullable<QString> boardId;
    Nullable<QString> priority; // a card priority key
    bool operator==(const ReviewActionItem&) const = default;
};

struct ReviewQuestion {
    bool include = true;
    QString text;
    QString waitingFor;
    bool operator==(const ReviewQuestion&) const = default;
};

struct ReviewCardUpdate {
    bool include = true;
    QString cardId;
    QString note;
    Nullable<QString> statusId; // the column to move the card to
    bool operator==(const ReviewCardUpdate&) const = default;
};

// Everything the user reviews, and may edit, before confirming.
struct TranscriptReview {
    QString title;
    QString date; // the meeting date, yyyy-MM-dd
    QString workstreamId;
    QString summary;
    QStringList participants; // names, as the assistant gave them
    QList<ReviewDecision> decisions;
    QList<ReviewActionItem> actionItems;
    QList<ReviewQuestion> questions;
    QList<ReviewCardUpdate> cardUpdates;
    QStringList risks;
    bool attachTranscript = true;
};

// The analysis result made ready for review. Entries naming cards that do not exist are dropped; boards, owners,
// dates and priorities that do not match are left empty for the user to choose.
TranscriptReview reviewFromResult(const WorkspaceDocument& doc, const TranscriptInput& input,
                                  const QJsonObject& result);

// The board new cards go to: the first board not archived of the workstream, else the first board not archived.
QString defaultTranscriptBoard(const WorkspaceDocument& doc, const QString& workstreamId);

// The body of the call note, every text escaped.
QString transcriptNoteHtml(const WorkspaceDocument& doc, const TranscriptReview& review, const QString& transcript,
                           const Clock& clock = systemClock());

struct TranscriptOutcome {
    QString noteId;
    int cards = 0;
    int todos = 0;
    int updatedCards = 0;
};

// Creates the call note, then the cards and todos of the chosen action items, the reminder todos of the open
// questions and the comments on the cards mentioned, each its own undo step.
TranscriptOutcome confirmTranscript(AppStore& store, const TranscriptReview& review, const QString& transcript);

// "Nota creata · 2 card · 3 todo · 1 card aggiornate"
QString transcriptOutcomeText(const TranscriptOutcome& outcome);

} // namespace velaro
