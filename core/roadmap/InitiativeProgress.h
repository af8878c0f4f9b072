#pragma once

#include "core/document/WorkspaceDocument.h"

#include <QHash>

namespace velaro {

struct InitiativeProgress {
    int pct = 0;   // 0 to 100
    int done = 0;  // linked cards that are done
    int total = 0; // linked cards

    bool operator==(const InitiativeProgress&) const = default;
};

// How far an initiative is, from the non-archived cards whose `epicId` names it (weighted by points when all
// have some), or from its stored `progress` when it is not computed or nothing is linked.
InitiativeProgress initiativeProgress(const WorkspaceDocument& doc, const Initiative& initiative);
// The progress of every initiative of the roadmap by id, from one pass over the cards.
QHash<QString, InitiativeProgress> roadmapProgress(const WorkspaceDocument& doc, const Roadmap& roadmap);

} // namespace velaro
