/*
 * Counts a roadmap's initiatives by status and averages their progress, which roadmapProgress
 * computes for the whole roadmap in one call.
 */
#include "core/roadmap/RoadmapSummary.h"

#include "core/roadmap/InitiativeProgress.h"

#include <cmath>

namespace velaro {

RoadmapSummary roadmapSummary(const WorkspaceDocument& doc, const Roadmap& roadmap) {
    RoadmapSummary summary;
    summary.initiatives = int(roadmap.items.size());
    if (roadmap.items.isEmpty())
        return summary;
    const QHash<QString, InitiativeProgress> progress = roadmapProgress(doc, roadmap);
    double pctSum = 0;
    for (const Initiative& item : roadmap.items) {
        if (item.status == u"in_progress")
            ++summary.inProgress;
        else if (item.status == u"at_risk")
            ++summary.atRisk;
        pctSum += progress.value(item.id).pct;
    }
    // Floor of the mean plus 0.5 rounds halves upward: 40 and 45 average 42.5, giving 43.
    summary.averagePct = int(std::floor(pctSum / double(summary.initiatives) + 0.5));
    return summary;
}

} // namespace velaro
