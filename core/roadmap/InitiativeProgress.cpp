/*
 * Works out the completion of initiatives from the cards linked to them. Both public functions
 * first gather the non-archived cards whose epicId matches and then leave the figures to
 * progressOf, so a single initiative and a whole roadmap follow the same rules. They differ only
 * in the gathering, which the roadmap version does for all its items in one pass.
 */
#include "core/roadmap/InitiativeProgress.h"

#include <algorithm>
#include <cmath>

namespace velaro {

namespace {

int roundedPercent(double value) {
    // Halves upward; a stored value outside 0-100 (hand-edited or from another version) is held to the scale.
    return int(std::clamp(std::floor(value + 0.5), 0.0, 100.0));
}

// A card whose board cannot be found counts as not done.
bool isCardDone(const WorkspaceDocument& doc, const Card& card) {
    const Ptr<Board> board = findBoard(doc, card.boardId);
    return board && isDoneStatus(*board, card.status);
}

// The figures from the initiative's linked cards, found beforehand.
InitiativeProgress progressOf(const WorkspaceDocument& doc, const Initiative& initiative,
                              const RecordList<Card>& linked) {
    InitiativeProgress progress;
    progress.total = int(linked.size());
    if (!initiative.autoProgress || linked.isEmpty()) {
        // With nothing linked, an automatic initiative marked "done" shows 100; otherwise the
        // stored figure is used. For a manual initiative total still counts the linked cards, but
        // done stays 0.
        const bool finished = initiative.autoProgress && linked.isEmpty() && initiative.status == u"done";
        progress.pct = finished ? 100 : roundedPercent(initiative.progress);
        return progress;
    }

    // One card without positive points makes every card weigh 1. Cards of 3 points (done) and 5
    // give 3 / 8, 37.5, shown as 38; if the second had no points, the result would be 1 / 2, or
    // 50.
    const bool byPoints =
        std::all_of(linked.cbegin(), linked.cend(), [](const Ptr<Card>& c) { return c->points.value_or(0) > 0; });
    double doneWeight = 0;
    double totalWeight = 0;
    for (const Ptr<Card>& card : linked) {
        const double weight = byPoints ? *card->points : 1;
        totalWeight += weight;
        if (isCardDone(doc, *card)) {
            doneWeight += weight;
            ++progress.done;
        }
    }
    progress.pct = totalWeight > 0 ? roundedPercent(doneWeight / totalWeight * 100) : 0;
    return progress;
}

} // namespace

InitiativeProgress initiativeProgress(const WorkspaceDocument& doc, const Initiative& initiative) {
    RecordList<Card> linked;
    for (const Ptr<Card>& card : doc.cards) {
        if (card->epicId == initiative.id && !card->isArchived())
            linked.append(card);
    }
    return progressOf(doc, initiative, linked);
}

QHash<QString, InitiativeProgress> roadmapProgress(const WorkspaceDocument& doc, const Roadmap& roadmap) {
    QHash<QString, RecordList<Card>> linked;
    // Every initiative gets an entry up front, so the card loop can drop cards linked to other
    // roadmaps by a failed lookup.
    for (const Initiative& item : roadmap.items) {
        linked.insert(item.id, {});
    }
    for (const Ptr<Card>& card : doc.cards) {
        if (card->epicId && !card->isArchived()) {
            if (const auto found = linked.find(*card->epicId); found != linked.end()) {
                found->append(card);
            }
        }
    }
    QHash<QString, InitiativeProgress> progress;
    for (const Initiative& item : roadmap.items) {
        progress.insert(item.id, progressOf(doc, item, linked.value(item.id)));
    }
    return progress;
}

} // namespace velaro
