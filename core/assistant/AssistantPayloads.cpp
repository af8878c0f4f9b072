/*
 * Builds the JSON of two assistant requests, a daily briefing and a status report on one
 * workstream. Both start from countedCards, which resolves each card's board and category once;
 * cardList then filters, limits and describes that result for the separate sections. The briefing
 * looks across all boards and inserts its lists only when they have entries, while the report
 * keeps to its workstream and writes its lists even when empty. Entries follow document order,
 * except the briefing's notes, which are sorted by last update.
 */
#include "core/assistant/AssistantPayloads.h"

#include "core/domain/Vocabularies.h"
#include "core/overview/CategoryCounts.h"
#include "core/richtext/NoteReading.h"
#include "core/roadmap/InitiativeProgress.h"
#include "core/util/Dates.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace velaro {

namespace {

constexpr qint64 kDayMs = 86'400'000;

// Treats null and the empty string alike: in both cases the key is left out.
void insertIfSet(QJsonObject& object, const QString& key, const Nullable<QString>& value) {
    if (value && !value->isEmpty()) {
        object.insert(key, *value);
    }
}

// A card not archived on a board that exists, with that board.
struct CountedCard {
    Ptr<Card> card;
    Ptr<Board> board;
    QString category;
};

// The filter runs only on a board that was found, so it can take a reference. The category depends
// on board and card together and is worked out here, so later filters just compare it.
QList<CountedCard> countedCards(const WorkspaceDocument& doc, const std::function<bool(const Board&)>& onBoard) {
    QList<CountedCard> cards;
    for (const Ptr<Card>& card : doc.cards) {
        if (card->isArchived()) {
            continue;
        }
        const Ptr<Board> board = findBoard(doc, card->boardId);
        if (board && onBoard(*board)) {
            cards.append({card, board, cardCategory(*board, *card)});
        }
    }
    return cards;
}

// The limit counts the cards kept, not those looked at, so the result is the first `limit` matches
// in the order of `cards`.
QJsonArray cardList(const QList<CountedCard>& cards, qsizetype limit,
                    const std::function<bool(const CountedCard&)>& keep,
                    const std::function<QJsonObject(const CountedCard&)>& describe) {
    QJsonArray list;
    for (const CountedCard& counted : cards) {
        if (list.size() >= limit) {
            break;
        }
        if (keep(counted)) {
            list.append(describe(counted));
        }
    }
    return list;
}

// Points of a sprint's counted cards, all of them and those in a `done` column; missing points count as 0.
std::pair<double, double> sprintPoints(const QList<CountedCard>& cards, const Sprint& sprint) {
    double total = 0;
    double done = 0;
    for (const CountedCard& counted : cards) {
        // Only cards that passed countedCards reach this point, so archived ones add to neither
        // sum.
        if (counted.card->sprintId == sprint.id) {
            const double points = counted.card->points.value_or(0);
            total += points;
            if (isDoneStatus(*counted.board, counted.card->status)) {
                done += points;
            }
        }
    }
    return {total, done};
}

// A card as the assistant reads it; the briefing also tells its priority.
QJsonObject cardSummary(const CountedCard& counted, bool withPriority) {
    QJsonObject object{{QStringLiteral("title"), counted.card->title}, {QStringLiteral("board"), counted.board->title}};
    insertIfSet(object, QStringLiteral("due"), counted.card->dueDate);
    insertIfSet(object, QStringLiteral("waitingFor"), counted.card->waitingFor);
    if (withPriority) {
        insertIfSet(object, QStringLiteral("priority"), counted.card->priority);
    }
    return object;
}

// Fixes the flag so that the function fits the `describe` parameter of cardList.
QJsonObject briefingCard(const CountedCard& counted) {
    return cardSummary(counted, true);
}

QJsonObject reportCard(const CountedCard& counted) {
    return cardSummary(counted, false);
}

} // namespace

QJsonObject briefingPayload(const WorkspaceDocument& doc, const Clock& clock) {
    const QString today = todayIso(clock);
    QJsonObject payload{{QStringLiteral("today"), formatIt(clock.now(), QStringLiteral("EEEE d MMMM yyyy"))}};
    const Ptr<Person> me = findMe(doc);
    // The name in the settings wins, and the person found by findMe is used only when it is empty.
    // With neither, the key is left out.
    insertIfSet(payload, QStringLiteral("name"),
                doc.settings.userName.isEmpty() && me ? me->name : doc.settings.userName);

    QJsonArray todos;
    for (const Ptr<Todo>& todo : doc.todos) {
        if (todos.size() >= 40) {
            break;
        }
        const bool dueByToday = todo->dueDate && !todo->dueDate->isEmpty() && *todo->dueDate <= today;
        if (!todo->done && (dueByToday || todo->myDay == today)) {
            QJsonObject entry{{QStringLiteral("title"), todo->title}};
            insertIfSet(entry, QStringLiteral("due"), todo->dueDate);
            insertIfSet(entry, QStringLiteral("priority"), todo->priority);
            todos.append(entry);
        }
    }
    if (!todos.isEmpty()) {
        payload.insert(QStringLiteral("todos"), todos);
    }

    const QList<CountedCard> cards = countedCards(doc, [](const Board&) { return true; });
    // The last day is included: with today at 2025-03-10, cards due up to 2025-03-17 are listed.
    const QString weekAhead = addDaysIso(today, 7, clock);
    // The filters are independent, so a blocked card due this week appears under both keys. When
    // findMe gives nobody, "doing" holds everyone's cards. The "due" list has no lower bound and
    // therefore includes overdue cards.
    const std::pair<QString, std::function<bool(const CountedCard&)>> lists[] = {
        {QStringLiteral("doing"),
         [&](const CountedCard& c) { return c.category == u"doing" && (!me || c.card->ownerId == me->id); }},
        {QStringLiteral("blocked"), [](const CountedCard& c) { return c.category == u"blocked"; }},
        {QStringLiteral("due"),
         [&](const CountedCard& c) {
             return c.card->dueDate && !c.card->dueDate->isEmpty() && *c.card->dueDate <= weekAhead &&
                    c.category != u"done";
         }},
    };
    for (const auto& [key, keep] : lists) {
        const QJsonArray list = cardList(cards, 40, keep, briefingCard);
        if (!list.isEmpty()) {
            payload.insert(key, list);
        }
    }

    QJsonArray sprints;
    for (const Ptr<Sprint>& sprint : doc.sprints) {
        const Ptr<Board> board = findBoard(doc, sprint->boardId);
        // A sprint needs a board that still exists, since its title goes into the entry. Several
        // active sprints can be listed.
        if (sprint->state != u"active" || !board) {
            continue;
        }
        const auto [total, done] = sprintPoints(cards, *sprint);
        QJsonObject entry{{QStringLiteral("name"), sprint->name},
                          {QStringLiteral("board"), board->title},
                          {QStringLiteral("daysLeft"), daysFromToday(sprint->endDate, clock)},
                          {QStringLiteral("total"), total},
                          {QStringLiteral("done"), done}};
        insertIfSet(entry, QStringLiteral("goal"), sprint->goal);
        sprints.append(entry);
    }
    if (!sprints.isEmpty()) {
        payload.insert(QStringLiteral("sprints"), sprints);
    }

    // Sorts a copy of the list, because the document is const and must keep its own order.
    RecordList<Note> notes = doc.notes;
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Ptr<Note>& a, const Ptr<Note>& b) { return a->updatedAt > b->updatedAt; });
    QJsonArray recentNotes;
    // The length is capped by the list's size because first() must not be asked for more entries
    // than there are.
    for (const Ptr<Note>& note : notes.first(std::min<qsizetype>(5, notes.size()))) {
        recentNotes.append(
            QJsonObject{{QStringLiteral("title"), note->title},
                        {QStringLiteral("date"), formatIt(note->updatedAt, QStringLiteral("d MMM"), clock)}});
    }
    if (!recentNotes.isEmpty()) {
        payload.insert(QStringLiteral("notes"), recentNotes);
    }
    return payload;
}

std::span<const ReportPeriod> reportPeriods() {
    // Static, because the returned span points into this array and must stay valid after the call.
    static const ReportPeriod periods[] = {
        {7, u"Ultima settimana"},
        {14, u"Ultime 2 settimane"},
        {30, u"Ultimo mese"},
    };
    return periods;
}

QJsonObject reportPayload(const WorkspaceDocument& doc, const QString& workstreamId, int days, const Clock& clock) {
    const qint64 now = clock.nowMs();
    // The window is counted back from the current instant, not from midnight: 7 days are
    // 604,800,000 ms before now.
    const qint64 since = now - days * kDayMs;
    QString periodLabel;
    // The label goes in the middle of a phrase, hence the lower case: 7 days give "ultima
    // settimana", followed by the start date in brackets.
    for (const ReportPeriod& period : reportPeriods()) {
        if (period.days == days) {
            periodLabel = period.label.toString().toLower();
        }
    }

    QJsonObject workstream;
    // For an unknown id the object stays empty but is still sent. The owner is added only when the
    // id is set and the person exists.
    if (const Ptr<Workstream> found = findWorkstream(doc, workstreamId)) {
        workstream.insert(QStringLiteral("name"), found->name);
        insertIfSet(workstream, QStringLiteral("description"), found->description);
        if (const Ptr<Person> owner = found->ownerId ? findPerson(doc, *found->ownerId) : nullptr) {
            workstream.insert(QStringLiteral("owner"), owner->name);
        }
    }

    QJsonObject payload{
        {QStringLiteral("today"), formatIt(now, QStringLiteral("d MMMM yyyy"), clock)},
        {QStringLiteral("period"),
         periodLabel + QStringLiteral(" (dal ") + formatIt(since, QStringLiteral("d MMM"), clock) + u')'},
        {QStringLiteral("workstream"), workstream},
    };

    const QList<CountedCard> cards =
        countedCards(doc, [&](const Board& board) { return board.workstreamId == workstreamId; });
    // The returned filter holds a view, not a copy, so the argument must outlive it. The string
    // literals passed below do.
    const auto inCategory = [](QStringView category) {
        return [category](const CountedCard& c) { return c.category == category; };
    };
    payload.insert(
        QStringLiteral("completed"),
        cardList(
            cards, 80,
            [&](const CountedCard& c) { return c.category == u"done" && c.card->completedAt.value_or(0) >= since; },
            reportCard));
    payload.insert(QStringLiteral("inProgress"), cardList(cards, 80, inCategory(u"doing"), reportCard));
    payload.insert(QStringLiteral("blocked"), cardList(cards, 80, inCategory(u"blocked"), reportCard));
    payload.insert(QStringLiteral("upcoming"),
                   cardList(
                       cards, 40,
                       [](const CountedCard& c) {
                           const QString priority = c.card->priority.value_or(QString());
                           return c.category == u"ready" ||
                                  (c.category == u"todo" && (priority == u"urgent" || priority == u"high"));
                       },
                       reportCard));

    QJsonArray roadmap;
    for (const Ptr<Roadmap>& map : doc.roadmaps) {
        for (const Initiative& initiative : map->items) {
            // An initiative belongs to a workstream only through its lane, so one whose lane is
            // not in the roadmap is skipped.
            const auto lane = std::find_if(map->lanes.cbegin(), map->lanes.cend(),
                                           [&](const Lane& l) { return l.id == initiative.laneId; });
            if (lane == map->lanes.cend() || lane->workstreamId != workstreamId) {
                continue;
            }
            const ColoredTerm* status = initiativeState(initiative.status);
            // A status outside the vocabulary is sent as it is stored.
            roadmap.append(QJsonObject{
                {QStringLiteral("title"), initiative.title},
                {QStringLiteral("status"), status ? status->label.toString() : initiative.status},
                {QStringLiteral("progress"), initiativeProgress(doc, initiative).pct},
                {QStringLiteral("end"), initiative.end},
            });
        }
    }
    payload.insert(QStringLiteral("roadmap"), roadmap);

    for (const Ptr<Sprint>& sprint : doc.sprints) {
        const Ptr<Board> board = findBoard(doc, sprint->boardId);
        if (sprint->state != u"active" || !board || board->workstreamId != workstreamId) {
            continue;
        }
        // The cards were already limited to this workstream's boards, so the sums cover only
        // those.
        const auto [total, done] = sprintPoints(cards, *sprint);
        const QDate end = dateFromIso(sprint->endDate);
        // An unreadable end date falls back to now, which gives 0 days left.
        const qint64 endMs = end.isValid() ? end.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch() : now;
        payload.insert(QStringLiteral("sprint"),
                       QJsonObject{{QStringLiteral("name"), sprint->name},
                                   {QStringLiteral("total"), total},
                                   {QStringLiteral("done"), done},
                                   {QStringLiteral("daysLeft"), qint64(std::llround(double(endMs - now) / kDayMs))}});
        // The payload has a single "sprint" key, so the first active one in document order is
        // taken.
        break;
    }

    QJsonArray decisions;
    for (const Ptr<Note>& note : doc.notes) {
        // The update time decides, so an old note edited within the period contributes all its
        // decisions.
        if (note->workstreamId != workstreamId || note->updatedAt < since) {
            continue;
        }
        for (const QString& item : decisionsOfNote(note->content)) {
            // The limit of 30 is shared by all notes, and the note's title is added to show where
            // each decision comes from.
            if (decisions.size() < 30) {
                decisions.append(item + QStringLiteral(" (") + note->title + u')');
            }
        }
    }
    payload.insert(QStringLiteral("decisions"), decisions);
    return payload;
}

} // namespace velaro
