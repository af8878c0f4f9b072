#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/overview/CategoryCounts.h"

namespace velaro {

// A board tile of the workstream page.
struct BoardFigures {
    Ptr<Board> board;
    CategoryCounts counts;    // its cards that are not archived
    Ptr<Sprint> activeSprint; // the board's first active sprint, if any
};

// A roadmap lane linked to the workstream, with the initiatives drawn in it.
struct LinkedLane {
    Ptr<Roadmap> roadmap;
    Lane lane;
    QList<Initiative> initiatives;
};

// A total tile: one per category, in the order of overviewCategories().
struct CategoryTile {
    QString category;
    QString color;
    QString label;
    int count = 0;

    bool operator==(const CategoryTile&) const = default;
};

// What the workstream page shows. Archived boards, archived cards and archived notes count nowhere.
struct WorkstreamFigures {
    Ptr<Workstream> workstream;      // null: no workstream has that id ("Workstream non trovato")
    QList<BoardFigures> boards;      // in document order
    CategoryCounts totals;           // over all those boards
    QList<LinkedLane> linkedLanes;   // of any roadmap
    RecordList<Roadmap> roadmapRows; // roadmaps of reference none of whose lanes is linked to the workstream
    RecordList<Note> notes;          // most recently updated first

    QList<CategoryTile> tiles() const;
};

WorkstreamFigures workstreamFigures(const WorkspaceDocument& doc, const QString& workstreamId);

// The page's header: the name, or "Workstream" while it is empty (or blank).
QString workstreamTitle(const Workstream& workstream);

} // namespace velaro
