/*
 * Turns the document into the lists of open sprints and cards, picks the sprint to show, and
 * writes a dropped card back. The readers filter and sort pointers taken from the document, with
 * stable sorts so that equal keys keep document order. A card is in the backlog by having no
 * sprintId, so planCard translates kSprintBacklog into the no-value key before placeCardInGroup
 * does the move.
 */
#include "core/scrum/Planning.h"

#include "core/operations/CardOperations.h"
#include "core/query/CardGroup.h"
#include "core/scrum/SprintOperations.h"

#include <algorithm>

namespace velaro {

PlanningLists planningLists(const WorkspaceDocument& doc, const QString& boardId) {
    PlanningLists lists;
    for (const Ptr<Sprint>& sprint : doc.sprints) {
        if (sprint->boardId == boardId && sprint->state != u"closed") {
            lists.openSprints.append(sprint);
        }
    }
    // The active flag decides before the date, so an active sprint precedes a planned one that
    // starts earlier; dates order sprints whose flags are equal.
    std::stable_sort(lists.openSprints.begin(), lists.openSprints.end(), [](const auto& a, const auto& b) {
        const bool aActive = a->state == u"active";
        const bool bActive = b->state == u"active";
        return aActive != bActive ? aActive : a->startDate < b->startDate;
    });
    // Each list exists before cards are handed out: an empty sprint still has its key, and a key
    // not found below means the card's sprint is closed, missing or of another board.
    lists.cards.insert(kSprintBacklog, {});
    for (const Ptr<Sprint>& sprint : lists.openSprints) {
        lists.cards.insert(sprint->id, {});
    }
    const Ptr<Board> board = findBoard(doc, boardId);
    if (!board) {
        return lists;
    }
    QList<Ptr<Card>> cards;
    for (const Ptr<Card>& card : doc.cards) {
        if (card->boardId == boardId && !card->isArchived()) {
            cards.append(card);
        }
    }
    // One sort by rank up front leaves every list in rank order, since cards are only appended
    // afterwards.
    std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a->rank < b->rank; });
    for (const Ptr<Card>& card : cards) {
        if (card->sprintId) {
            const auto list = lists.cards.find(*card->sprintId);
            // A card whose sprintId equals the backlog key would find that list too; this test
            // keeps it out.
            if (list != lists.cards.end() && *card->sprintId != kSprintBacklog) {
                list->append(card->id);
            }
        } else if (!isDoneStatus(*board, card->status)) {
            lists.cards[kSprintBacklog].append(card->id);
        }
    }
    return lists;
}

QList<Ptr<Sprint>> sprintsNewestFirst(const WorkspaceDocument& doc, const QString& boardId) {
    QList<Ptr<Sprint>> sprints;
    for (const Ptr<Sprint>& sprint : doc.sprints) {
        if (sprint->boardId == boardId) {
            sprints.append(sprint);
        }
    }
    std::stable_sort(sprints.begin(), sprints.end(),
                     [](const auto& a, const auto& b) { return a->startDate > b->startDate; });
    return sprints;
}

Ptr<Sprint> shownSprint(const QList<Ptr<Sprint>>& newestFirst, const QString& chosenId) {
    const auto first = [&](auto&& test) -> Ptr<Sprint> {
        const auto found = std::find_if(newestFirst.begin(), newestFirst.end(), test);
        return found == newestFirst.end() ? nullptr : *found;
    };
    if (Ptr<Sprint> chosen = first([&](const auto& sprint) { return sprint->id == chosenId; })) {
        return chosen;
    }
    if (Ptr<Sprint> active = first([](const auto& sprint) { return sprint->state == u"active"; })) {
        return active;
    }
    if (Ptr<Sprint> planned = first([](const auto& sprint) { return sprint->state == u"planned"; })) {
        return planned;
    }
    return newestFirst.isEmpty() ? nullptr : newestFirst.first();
}

void planCard(AppStore& store, const QString& cardId, const QString& container, const QStringList& order) {
    const bool toBacklog = container == kSprintBacklog;
    placeCardInGroup(store, cardId, QStringLiteral("sprint"), toBacklog ? kNoValueKey.toString() : container, order,
                     toBacklog ? QStringLiteral("Riporta nel backlog") : QStringLiteral("Pianifica nello sprint"));
}

} // namespace velaro
