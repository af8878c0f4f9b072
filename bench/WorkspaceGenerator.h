#pragma once

#include "core/document/WorkspaceDocument.h"

namespace velaro {

// How large a generated workspace is. The defaults give a heavy but plausible long-lived workspace.
struct WorkspaceShape {
    int boards = 50;
    int cards = 20000;
    int notes = 2000;
    int todos = 5000;
    int roadmaps = 10;
    quint64 seed = 1;
};

// A realistic workspace of that shape, built from typed records: Italian texts, rich-text HTML, every kind of
// custom property, sprints, epics, nulls where the model allows them. The same shape always gives the same
// document: ids, dates and instants come from the seed and a fixed "now", never from the clock.
// Cards need a board: with no boards, no cards are made.
WorkspaceDocument generateWorkspace(const WorkspaceShape& shape);

} // namespace velaro
