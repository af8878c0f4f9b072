#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/store/AppStore.h"

#include <QHash>
#include <QStringList>

namespace velaro {

// What the planning screen lists: the open sprints of a board and, for the backlog (key `kSprintBacklog`) and every
// open sprint (its id), the ids of the cards shown there in rank order.
struct PlanningLists {
    QList<Ptr<Sprint>> openSprints; // the active sprint first, then by start date
    QHash<QString, QStringList> cards;

    bool operator==(const PlanningLists&) const = default;
};

// The board's cards that are not archived: those of an open sprint in its list, those without sprint that are not
// done in the backlog. A done card without sprint, or one of a closed or missing sprint, is in no list.
PlanningLists planningLists(const WorkspaceDocument& doc, const QString& boardId);

// The board's sprints by start date, newest first (the sprint tab's choice).
QList<Ptr<Sprint>> sprintsNewestFirst(const WorkspaceDocument& doc, const QString& boardId);
// The sprint the sprint tab shows: the chosen one while it exists, else the active one, else the first planned,
// else the first; null without sprints.
Ptr<Sprint> shownSprint(const QList<Ptr<Sprint>>& newestFirst, const QString& chosenId);

// A drop on the planning screen: the card joins `container` (`kSprintBacklog` or a sprint id) at its place in
// `order`, the container's cards in their new order. Ranked between its neighbours (the list renumbered in the same
// undo step when they are too close), in one undo step "Pianifica nello sprint" or "Riporta nel backlog"; nothing is
// written when the card already has that sprint and that rank.
void planCard(AppStore& store, const QString& cardId, const QString& container, const QStringList& order);

} // namespace velaro
