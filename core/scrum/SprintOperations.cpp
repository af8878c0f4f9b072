/*
 * Creates, edits, starts, closes and deletes sprints, each through one labelled AppStore::update,
 * so a sprint and the cards it affects change in the same undo step. The recipes work on a draft
 * and return early when the sprint or board does not qualify; the document then stays equal and
 * update returns false. createSprint and closeSprint rely on that result to decide what to return
 * and whether to celebrate.
 */
#include "core/scrum/SprintOperations.h"

#include "core/operations/OperationSupport.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"

namespace velaro {

namespace {

const QString kActive = QStringLiteral("active");
const QString kClosed = QStringLiteral("closed");

// Only another open sprint of the same board can take over unfinished cards; the closing sprint itself, a closed
// or a vanished sprint would leave them where no list shows them.
Nullable<QString> destinationSprint(const WorkspaceDocument& doc, const Sprint& closing, const QString& destination) {
    // The closing sprint needs its own test: closeSprint marks it closed only at the end, so the
    // state check below would still accept it.
    if (destination == kSprintBacklog || destination == closing.id) {
        return std::nullopt;
    }
    const Ptr<Sprint> target = findSprint(doc, destination);
    if (!target || target->boardId != closing.boardId || target->state == kClosed) {
        return std::nullopt;
    }
    return target->id;
}

} // namespace

QString createSprint(AppStore& store, const QString& boardId, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    // Made outside the recipe so that the same id can be returned once the update has gone
    // through.
    const QString id = newId(QStringLiteral("sp"), clock);
    const bool created = store.update(QStringLiteral("Nuovo sprint"), [&](DocumentDraft& draft) {
        const WorkspaceDocument& doc = draft.current();
        if (!findBoard(doc, boardId)) {
            return;
        }
        Ptr<Sprint> latest;
        // Counts the board's sprints in any state for the default name: with three present, the
        // new one is "Sprint 4".
        int count = 0;
        for (const Ptr<Sprint>& sprint : doc.sprints) {
            if (sprint->boardId != boardId) {
                continue;
            }
            ++count;
            // ISO days sort correctly as text. On equal end dates the sprint that comes first in
            // the document is kept.
            if (!latest || sprint->endDate > latest->endDate) {
                latest = sprint;
            }
        }
        Sprint sprint;
        sprint.id = id;
        sprint.boardId = boardId;
        sprint.name = QStringLiteral("Sprint %1").arg(count + 1);
        // If the latest sprint is open and ends on 2025-03-14, the new one runs from 2025-03-15 to
        // 2025-03-28: 13 days added, 14 days counting both ends.
        sprint.startDate = latest && latest->state != kClosed ? addDaysIso(latest->endDate, 1, clock) : todayIso(clock);
        sprint.endDate = addDaysIso(sprint.startDate, 13, clock);
        sprint.createdAt = clock.nowMs();
        // Applied after the defaults, so the caller's fields win over them.
        assignFields(sprint, fields, clock);
        draft.add(std::move(sprint));
    });
    return created ? id : QString();
}

void updateSprint(AppStore& store, const QString& sprintId, const FieldChanges& changes) {
    // The coalesce key carries the sprint id, so quick successive edits of one sprint merge into
    // one undo step while edits of two sprints stay apart.
    store.update(QStringLiteral("Modifica sprint"),
                 [&](DocumentDraft& draft) {
                     if (Sprint* sprint = draft.edit<Sprint>(sprintId)) {
                         assignFields(*sprint, changes, store.clock());
                     }
                 },
                 {.coalesce = QStringLiteral("sprint:%1").arg(sprintId)});
}

void startSprint(AppStore& store, const QString& sprintId) {
    const Clock& clock = store.clock();
    store.update(QStringLiteral("Avvia sprint"), [&](DocumentDraft& draft) {
        Sprint* sprint = draft.edit<Sprint>(sprintId);
        if (!sprint || sprint->state == kClosed) {
            return;
        }
        sprint->state = kActive;
        const QDate today = clock.today();
        const QDate start = parseDay(sprint->startDate, clock).date();
        // A sprint planned from 10 to 23 March and started on the 6th has length 13 and now runs
        // from the 6th to the 19th. The length must be taken before startDate is overwritten. A
        // start of today or earlier keeps both dates.
        if (start > today) {
            const qint64 length = start.daysTo(parseDay(sprint->endDate, clock).date());
            sprint->startDate = isoDate(today);
            sprint->endDate = isoDate(today.addDays(length));
        }
    });
}

void closeSprint(AppStore& store, const QString& sprintId, const QString& destination) {
    const qint64 now = store.clock().nowMs();
    const bool closed = store.update(QStringLiteral("Chiudi sprint"), [&](DocumentDraft& draft) {
        Sprint* sprint = draft.edit<Sprint>(sprintId);
        if (!sprint || sprint->state == kClosed) {
            return;
        }
        const Ptr<Board> board = findBoard(draft.current(), sprint->boardId);
        // Resolved once before the loop, so the unfinished cards share one destination and the
        // activity text names the same one.
        const Nullable<QString> next = destinationSprint(draft.current(), *sprint, destination);
        const QString entry =
            QStringLiteral("Riportata %1 alla chiusura di “%2”")
                .arg(next ? QStringLiteral("nello sprint successivo") : QStringLiteral("nel backlog"), sprint->name);
        double committed = 0;
        double completed = 0;
        const RecordList<Card>& cards = draft.list<Card>();
        // The index serves both the read and editAt, so only cards that really move are opened for
        // editing.
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const Card& card = *cards[i];
            if (card.sprintId != sprintId || card.isArchived()) {
                continue;
            }
            const double points = card.points.value_or(0);
            // Cards without points add 0. A done card of 3 points and an unfinished one of 5
            // record 8 committed and 3 completed.
            committed += points;
            // When the board cannot be found no card counts as done, so they all move on and
            // completed stays 0.
            if (board && isDoneStatus(*board, card.status)) {
                completed += points; // done cards stay in the sprint they were finished in
                continue;
            }
            Card* moved = draft.editAt<Card>(i);
            moved->sprintId = next;
            moved->activity.append(ActivityEntry{.at = now, .text = entry, .extra = {}});
            moved->updatedAt = now;
        }
        sprint->committedPoints = committed;
        sprint->completedPoints = completed;
        sprint->state = kClosed;
        sprint->closedAt = now;
    });
    // Closing an already closed sprint changes nothing, so it does not celebrate a second time.
    if (closed) {
        store.celebrate(QStringLiteral("sprint"));
    }
}

void deleteSprint(AppStore& store, const QString& sprintId) {
    store.update(QStringLiteral("Elimina sprint"), [&](DocumentDraft& draft) {
        if (!draft.remove<Sprint>(sprintId)) {
            return;
        }
        // Archived cards are matched too, so no card keeps the id of the removed sprint.
        draft.editWhere<Card>([&](const Card& card) { return card.sprintId == sprintId; },
                              [](Card& card) { card.sprintId.reset(); });
    });
}

} // namespace velaro
