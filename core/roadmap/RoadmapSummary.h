#pragma once

#include "core/document/WorkspaceDocument.h"

namespace velaro {

// The figures of the roadmap toolbar: "{initiatives} iniziative · {inProgress} in corso", " · {atRisk} a
// rischio" when above 0, " · avanzamento medio {averagePct}%".
struct RoadmapSummary {
    int initiatives = 0;
    int inProgress = 0;
    int atRisk = 0;
    int averagePct = 0; // rounded mean of every initiative's progress; 0 without initiatives

    bool operator==(const RoadmapSummary&) const = default;
};

RoadmapSummary roadmapSummary(const WorkspaceDocument& doc, const Roadmap& roadmap);

} // namespace velaro
