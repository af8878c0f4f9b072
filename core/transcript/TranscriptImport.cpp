#include "core/transcript/TranscriptImport.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/CardOperations.h"
#include "core/operations/NoteOperations.h"
#include "core/richtext/HtmlWriting.h"
#include "core/todos/TodoOperations.h"
#include "core/util/Dates.h"
#include "core/util/Text.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace velaro {

namespace {

// Bounds the size of the request. The cards kept are the most recently updated ones.
constexpr qsizetype kMaxOpenCards = 100;

// Splits on runs of whitespace and skips empty parts, so a blank name gives an empty list.
QStringList foldedWords(const QString& folded) {
    return folded.split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts);
}

// The review and the stored records mark an unset value with null, while JSON fields and lookups
// here yield empty strings.
Nullable<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? Nullable<QString>() : Nullable<QString>(text);
}

// An empty or unknown id is not live. A board whose archived flag is unset counts as not archived.
bool isLiveBoard(const WorkspaceDocument& doc, const QString& boardId) {
    const Ptr<Board> board = findBoard(doc, boardId);
    return board && !board->archived.value_or(false);
}

// Todos know three priorities; the card scale folds onto them.
Nullable<QString> todoPriority(const Nullable<QString>& priorityOfCard) {
    // Null becomes an empty string, which matches neither test and so ends as no priority, like
    // any unknown key.
    const QString priority = priorityOfCard.value_or(QString());
    if (priority == u"urgent" || priority == u"high") {
        return QStringLiteral("high");
    }
    if (priority == u"medium" || priority == u"low") {
        return priority;
    }
    return std::nullopt;
}

// The heading goes into the markup as it stands, so pass fixed text only. The items go through
// escapedHtmlList.
QString section(const QString& heading, const QStringList& texts, HtmlListKind kind) {
    return QStringLiteral("<h2>") + heading + QStringLiteral("</h2>") + escapedHtmlList(texts, kind);
}

QList<ReviewActionItem> chosenActionItems(const TranscriptReview& review) {
    QList<ReviewActionItem> chosen;
    for (const ReviewActionItem& item : review.actionItems) {
        if (item.include && !item.text.trimmed().isEmpty()) {
            chosen.append(item);
        }
    }
    return chosen;
}

// Blanks alone count as no title, but a title that is kept is returned untrimmed.
QString noteTitleOr(const QString& title, const QString& fallback) {
    return title.trimmed().isEmpty() ? fallback : title;
}

} // namespace

QString matchPerson(const QString& name, const RecordList<Person>& people) {
    const QString folded = foldText(name.trimmed());
    const QStringList words = foldedWords(folded);
    // Without this return, constFirst would be called on an empty list.
    if (words.isEmpty()) {
        return {};
    }
    // A full match is looked for among all people first, so it wins even when several others share
    // the first word. Of two people with the same folded name, the earlier one is taken.
    for (const Ptr<Person>& person : people) {
        if (foldText(person->name.trimmed()) == folded) {
            return person->id;
        }
    }
    const QString& firstWord = words.constFirst();
    QString match;
    for (const Ptr<Person>& person : people) {
        const QString personName = foldText(person->name);
        // The first test needs a whole word, the second accepts any part of the name: "giu" is
        // found inside "giulia bianchi".
        if (foldedWords(personName).contains(firstWord) || personName.contains(folded)) {
            // A second candidate makes the name ambiguous. With "anna rossi" and "anna bianchi" in
            // the list, "anna" returns nothing rather than the first of them.
            if (!match.isEmpty()) {
                return {};
            }
            match = person->id;
        }
    }
    return match;
}

QJsonObject transcriptAnalysisPayload(const WorkspaceDocument& doc, const TranscriptInput& input, const Clock& clock) {
    QJsonObject payload{{QStringLiteral("text"), input.text},
                        {QStringLiteral("date"), input.date},
                        {QStringLiteral("today"), todayIso(clock)}};
    // Left out when the user gave none; reviewFromResult then takes the title from the answer.
    if (!input.title.isEmpty()) {
        payload.insert(QStringLiteral("title"), input.title);
    }
    QJsonArray people;
    // Only names are sent, not ids, so the owners in the answer are names that matchPerson has to
    // resolve.
    for (const Ptr<Person>& person : doc.people) {
        people.append(person->name);
    }
    payload.insert(QStringLiteral("people"), people);
    QJsonArray workstreams;
    for (const Ptr<Workstream>& workstream : doc.workstreams) {
        workstreams.append(
            QJsonObject{{QStringLiteral("id"), workstream->id}, {QStringLiteral("name"), workstream->name}});
    }
    payload.insert(QStringLiteral("workstreams"), workstreams);
    QJsonArray boards;
    for (const Ptr<Board>& board : doc.boards) {
        // The same rule as isLiveBoard, which later checks the board ids in the answer.
        if (board->archived.value_or(false)) {
            continue;
        }
        QJsonObject entry{{QStringLiteral("id"), board->id}, {QStringLiteral("title"), board->title}};
        // A board can name a workstream that no longer exists; its entry then simply has no
        // "workstream" key.
        if (const Ptr<Workstream> workstream =
                board->workstreamId ? findWorkstream(doc, *board->workstreamId) : nullptr) {
            entry.insert(QStringLiteral("workstream"), workstream->name);
        }
        boards.append(entry);
    }
    payload.insert(QStringLiteral("boards"), boards);

    // Keeps the board next to its card, so that the title and column can be read below without a
    // second lookup.
    struct OpenCard {
        Ptr<Card> card;
        Ptr<Board> board;
    };
    QList<OpenCard> open;
    for (const Ptr<Card>& card : doc.cards) {
        const Ptr<Board> board = findBoard(doc, card->boardId);
        // The test for a missing board must stay ahead of the two that dereference it.
        if (card->isArchived() || !board || board->archived.value_or(false) || isDoneStatus(*board, card->status)) {
            continue;
        }
        open.append({card, board});
    }
    // Newest first. The sort is stable, so cards with equal update times keep their document
    // order.
    std::stable_sort(open.begin(), open.end(),
                     [](const OpenCard& a, const OpenCard& b) { return a.card->updatedAt > b.card->updatedAt; });
    QJsonArray openCards;
    // first(n) needs n to be no larger than the list: 250 open cards give 100 entries, 30 give 30.
    for (const OpenCard& entry : open.first(std::min(kMaxOpenCards, open.size()))) {
        // Null when the card's status names no column of its board; the status is then sent as an
        // empty string.
        const Column* column = entry.board->column(entry.card->status);
        openCards.append(QJsonObject{
            {QStringLiteral("id"), entry.card->id},
            {QStringLiteral("title"), noteTitleOr(entry.card->title, QStringLiteral("Senza titolo"))},
            {QStringLiteral("board"), entry.board->title},
            {QStringLiteral("status"), column ? column->name : QString()},
        });
    }
    payload.insert(QStringLiteral("openCards"), openCards);
    return payload;
}

// A field that is absent or of the wrong type reads as an empty string, object or array, so an
// incomplete answer gives an incomplete review instead of a failure.
TranscriptReview reviewFromResult(const WorkspaceDocument& doc, const TranscriptInput& input,
                                  const QJsonObject& result) {
    TranscriptReview review;
    // What the user typed wins over the answer, both for the title and for the workstream below.
    review.title = input.title.isEmpty() ? result.value(u"title").toString() : input.title;
    review.date = input.date;
    review.workstreamId = input.workstreamId;
    const QString proposedWorkstream = result.value(u"workstreamId").toString();
    // The proposed workstream is used only if the document has it; otherwise the review keeps an
    // empty id.
    if (review.workstreamId.isEmpty() && findWorkstream(doc, proposedWorkstream)) {
        review.workstreamId = proposedWorkstream;
    }
    review.summary = result.value(u"summary").toString();
    for (const QJsonValue& name : result.value(u"participants").toArray()) {
        review.participants.append(name.toString());
    }

    for (const QJsonValue& value : result.value(u"decisions").toArray()) {
        const QJsonObject decision = value.toObject();
        const QString owner = decision.value(u"owner").toString();
        const QString text = decision.value(u"text").toString();
        // A decision has no owner field, so the owner joins the editable text: "Rinviare il
        // lancio" owned by Anna becomes "Rinviare il lancio (Anna)".
        review.decisions.append({true, owner.isEmpty() ? text : text + QStringLiteral(" (") + owner + u')'});
    }

    for (const QJsonValue& value : result.value(u"actionItems").toArray()) {
        const QJsonObject item = value.toObject();
        ReviewActionItem entry;
        entry.text = item.value(u"text").toString();
        entry.ownerId = nonEmpty(matchPerson(item.value(u"owner").toString(), doc.people));
        const QString due = item.value(u"due").toString();
        // Only a real yyyy-MM-dd date is kept. Both "domani" and "2025-02-30" leave the due date
        // null.
        if (dateFromIso(due).isValid()) {
            entry.due = due;
        }
        entry.target = item.value(u"target").toString() == u"card" ? QStringLiteral("card") : QStringLiteral("todo");
        const QString boardId = item.value(u"boardId").toString();
        // A board that is unknown or archived is left null, and confirmTranscript then falls back
        // to the default board.
        if (isLiveBoard(doc, boardId)) {
            entry.boardId = boardId;
        }
        const QString priority = item.value(u"priority").toString();
        if (cardPriority(priority)) {
            entry.priority = priority;
        }
        review.actionItems.append(entry);
    }

    for (const QJsonValue& value : result.value(u"needInfo").toArray()) {
        const QJsonObject question = value.toObject();
        review.questions.append({true, question.value(u"text").toString(), question.value(u"waitingFor").toString()});
    }

    for (const QJsonValue& value : result.value(u"cardUpdates").toArray()) {
        const QJsonObject update = value.toObject();
        const Ptr<Card> card = findCard(doc, update.value(u"cardId").toString());
        if (!card) {
            continue;
        }
        ReviewCardUpdate entry;
        entry.cardId = card->id;
        entry.note = update.value(u"note").toString();
        const QString status = foldText(update.value(u"status").toString());
        // The answer gives a column's name, not its id, so the names are compared folded. A column
        // the card is already in is passed over, which leaves statusId null and means no move.
        if (const Ptr<Board> board = findBoard(doc, card->boardId); board && !status.isEmpty()) {
            for (const Column& column : board->statuses) {
                if (foldText(column.name) == status && column.id != card->status) {
                    entry.statusId = column.id;
                    break;
                }
            }
        }
        // Added even without a status, because the note alone still becomes a comment on the card.
        review.cardUpdates.append(entry);
    }

    // Risks carry no include flag, so each one kept here goes into the note unless it is removed
    // from the review.
    for (const QJsonValue& risk : result.value(u"risks").toArray()) {
        if (!risk.toString().trimmed().isEmpty()) {
            review.risks.append(risk.toString());
        }
    }
    return review;
}

// One pass finds both answers: it returns at the first live board of the workstream and remembers
// the first live board in case there is none. The result is empty when every board is archived or
// there are no boards.
QString defaultTranscriptBoard(const WorkspaceDocument& doc, const QString& workstreamId) {
    QString first;
    for (const Ptr<Board>& board : doc.boards) {
        if (board->archived.value_or(false)) {
            continue;
        }
        // Without the emptiness test, a board holding an empty workstream id would count as a
        // match for no workstream.
        if (!workstreamId.isEmpty() && board->workstreamId == workstreamId) {
            return board->id;
        }
        if (first.isEmpty()) {
            first = board->id;
        }
    }
    return first;
}

QString transcriptNoteHtml(const WorkspaceDocument& doc, const TranscriptReview& review, const QString& transcript,
                           const Clock& clock) {
    // The summary section is written even when its text is empty; the lists below appear only when
    // they have items.
    QString html = QStringLiteral("<h2>Riassunto</h2><p>") + escapeHtml(review.summary) + QStringLiteral("</p>");

    QStringList decisions;
    for (const ReviewDecision& decision : review.decisions) {
        if (decision.include) {
            decisions.append(decision.text);
        }
    }
    if (!decisions.isEmpty()) {
        html += section(QStringLiteral("Decisioni"), decisions, HtmlListKind::Bullets);
    }

    QStringList actions;
    for (const ReviewActionItem& item : chosenActionItems(review)) {
        QString text = item.text;
        // An owner id that finds no person just leaves the name out. With owner and due date an
        // item reads "Inviare offerta — Anna, entro 5 mag".
        if (const Ptr<Person> owner = item.ownerId ? findPerson(doc, *item.ownerId) : nullptr) {
            text += QStringLiteral(" — ") + owner->name;
        }
        if (item.due) {
            text += QStringLiteral(", entro ") + dateLabel(*item.due, false, clock);
        }
        actions.append(text);
    }
    if (!actions.isEmpty()) {
        html += section(QStringLiteral("Action item"), actions, HtmlListKind::OpenTasks);
    }

    QStringList questions;
    for (const ReviewQuestion& question : review.questions) {
        if (question.include) {
            questions.append(question.waitingFor.isEmpty()
                                 ? question.text
                                 : question.text + QStringLiteral(" (da ") + question.waitingFor + u')');
        }
    }
    if (!questions.isEmpty()) {
        html += section(QStringLiteral("In attesa di informazioni"), questions, HtmlListKind::Bullets);
    }
    if (!review.risks.isEmpty()) {
        html += section(QStringLiteral("Rischi"), review.risks, HtmlListKind::Bullets);
    }

    if (review.attachTranscript) {
        static const QRegularExpression lineBreaks(QStringLiteral("\n+"));
        html += QStringLiteral("<h2>Trascrizione</h2>");
        // Each line becomes its own paragraph. Lines holding only blanks survive the split and are
        // skipped here, and trimming also removes the carriage return of a CRLF ending.
        for (const QString& line : transcript.split(lineBreaks)) {
            if (!line.trimmed().isEmpty()) {
                html += QStringLiteral("<p>") + escapeHtml(line.trimmed()) + QStringLiteral("</p>");
            }
        }
    }
    return html;
}

TranscriptOutcome confirmTranscript(AppStore& store, const TranscriptReview& review, const QString& transcript) {
    const Clock& clock = store.clock();
    // Names, participants and the default board are resolved against this one state, while the
    // checks before each later write read store.data() afresh.
    const WorkspaceDocument doc = store.data(); // as it was before the first creation

    QJsonArray participants;
    for (const QString& name : review.participants) {
        const QString personId = matchPerson(name, doc.people);
        // Names without a single match are dropped, and two spellings of one person are stored
        // once.
        if (!personId.isEmpty() && !participants.contains(personId)) {
            participants.append(personId);
        }
    }
    const QString defaultBoard = defaultTranscriptBoard(doc, review.workstreamId);
    // An unreadable date falls back to today. Everything below uses meetingDay rather than
    // review.date, so the note, the card descriptions and the comments agree.
    const QDate meetingDay = dateFromIso(review.date).isValid() ? dateFromIso(review.date) : clock.today();
    // The review holds no time of day, so nine in the morning in the clock's zone is used. It is
    // stored in UTC: 09:00 at UTC+2 is written as 07:00.
    const QDateTime meetingAt(meetingDay, QTime(9, 0), clock.timeZone());

    TranscriptOutcome outcome;
    outcome.noteId = createNote(store, QStringLiteral("call"),
                                {{QStringLiteral("title"), noteTitleOr(review.title, QStringLiteral("Riunione"))},
                                 {QStringLiteral("content"), transcriptNoteHtml(doc, review, transcript, clock)},
                                 {QStringLiteral("workstreamId"), jsonOrNull(nonEmpty(review.workstreamId))},
                                 {QStringLiteral("boardId"), jsonOrNull(nonEmpty(defaultBoard))},
                                 {QStringLiteral("participants"), participants},
                                 {QStringLiteral("meetingAt"), meetingAt.toUTC().toString(Qt::ISODateWithMs)}});

    // Escaped because it is placed inside the HTML of the card description.
    const QString noteTitle = escapeHtml(noteTitleOr(review.title, QStringLiteral("senza titolo")));
    const QString cardDescription = QStringLiteral("<p>Dalla riunione <strong>") + noteTitle +
                                    QStringLiteral("</strong> del ") + dateLabel(isoDate(meetingDay), true, clock) +
                                    QStringLiteral(".</p>");
    for (const ReviewActionItem& item : chosenActionItems(review)) {
        const QString boardId = item.boardId.value_or(defaultBoard);
        if (item.target == u"card" && isLiveBoard(store.data(), boardId)) {
            createCard(store, boardId,
                       {{QStringLiteral("title"), item.text},
                        {QStringLiteral("ownerId"), jsonOrNull(item.ownerId)},
                        {QStringLiteral("dueDate"), jsonOrNull(item.due)},
                        {QStringLiteral("priority"), jsonOrNull(item.priority)},
                        {QStringLiteral("type"), QStringLiteral("task")},
                        {QStringLiteral("description"), cardDescription}});
            ++outcome.cards;
        } else {
            createTodo(store, {{QStringLiteral("title"), item.text},
                               {QStringLiteral("dueDate"), jsonOrNull(item.due)},
                               {QStringLiteral("priority"), jsonOrNull(todoPriority(item.priority))},
                               {QStringLiteral("noteId"), outcome.noteId}});
            ++outcome.todos;
        }
    }

    for (const ReviewQuestion& question : review.questions) {
        if (!question.include) {
            continue;
        }
        // A question waiting for Anna gets a title like "Chiedere a Anna: quale budget?"; with
        // nobody named it starts with "Chiedere: ".
        const QString asked = question.waitingFor.isEmpty() ? QStringLiteral("Chiedere")
                                                            : QStringLiteral("Chiedere a ") + question.waitingFor;
        createTodo(store, {{QStringLiteral("title"), asked + QStringLiteral(": ") + question.text},
                           {QStringLiteral("priority"), QStringLiteral("medium")},
                           {QStringLiteral("noteId"), outcome.noteId}});
        ++outcome.todos;
    }

    // Both values go in through a single arg call, so a title that itself contains "%2" is not
    // filled in with the date.
    const QString commentStart = QStringLiteral("Dalla riunione “%1” (%2): ")
                                     .arg(noteTitleOr(review.title, QStringLiteral("senza titolo")),
                                          dateLabel(isoDate(meetingDay), false, clock));
    for (const ReviewCardUpdate& update : review.cardUpdates) {
        // A card deleted since the review was built is skipped and not counted.
        if (!update.include || !findCard(store.data(), update.cardId)) {
            continue;
        }
        const qint64 now = clock.nowMs();
        const int before = outcome.updatedCards;
        updateCard(store, update.cardId, QStringLiteral("Aggiornamento dalla riunione"),
                   [&](Card& card, DocumentDraft& draft) {
                       CardComment comment;
                       // The running count keeps ids apart when several updates fall in the same
                       // millisecond: at 1700000000000 with two cards already updated, the id is
                       // "m17000000000002".
                       comment.id = QStringLiteral("m") + QString::number(now) + QString::number(before);
                       comment.text = commentStart + update.note;
                       comment.createdAt = now;
                       card.comments.append(comment);
                       // The board is read from the draft being edited. The card moves only if the
                       // chosen column is still on it, but the comment is added either way.
                       const Ptr<Board> board = findBoard(draft.current(), card.boardId);
                       if (update.statusId && board && board->column(*update.statusId)) {
                           card.status = *update.statusId;
                       }
                   });
        ++outcome.updatedCards;
    }
    return outcome;
}

// Counts of zero are shown too.
QString transcriptOutcomeText(const TranscriptOutcome& outcome) {
    return QStringLiteral("Nota creata · %1 card · %2 todo · %3 card aggiornate")
        .arg(outcome.cards)
        .arg(outcome.todos)
        .arg(outcome.updatedCards);
}

} // namespace velaro
