/*
 * Gathers what one workstream's page shows from the document. Its live boards are indexed first,
 * cards and active sprints are then assigned through that index, and the totals are summed from
 * the finished board counts. Roadmaps are split into linked lanes and whole-roadmap rows, and
 * notes come last, newest first.
 */
#include "core/overview/WorkstreamFigures.h"

#include <QHash>

#include <algorithm>

namespace velaro {

QList<CategoryTile> WorkstreamFigures::tiles() const {
    QList<CategoryTile> tiles;
    // Makes a tile for each category even at zero, unlike the category bar.
    for (const OverviewCategory& category : overviewCategories()) {
        tiles.append({category.key.toString(), category.color.toString(), category.label.toString(),
                      totals.count(category.key)});
    }
    return tiles;
}

WorkstreamFigures workstreamFigures(const WorkspaceDocument& doc, const QString& workstreamId) {
    WorkstreamFigures figures;
    figures.workstream = findWorkstream(doc, workstreamId);
    // An unknown id returns empty figures with a null workstream, which the caller can test.
    if (!figures.workstream)
        return figures;

    // Maps a board id to its position in `figures.boards`; a repeated id is taken once, so its
    // cards are not doubled in the totals.
    QHash<QString, qsizetype> boardIndex;
    for (const Ptr<Board>& board : doc.boards) {
        if (board->workstreamId == workstreamId && !board->archived.value_or(false) &&
            !boardIndex.contains(board->id)) {
            boardIndex.insert(board->id, figures.boards.size());
            figures.boards.append({board, {}, {}});
        }
    }
    for (const Ptr<Card>& card : doc.cards) {
        const auto index = boardIndex.constFind(card->boardId);
        if (card->isArchived() || index == boardIndex.cend())
            continue;
        BoardFigures& tile = figures.boards[*index];
        tile.counts.add(cardCategory(*tile.board, *card));
    }
    for (const Ptr<Sprint>& sprint : doc.sprints) {
        const auto index = boardIndex.constFind(sprint->boardId);
        // The first active sprint in document order wins; later ones on the same board are
        // ignored.
        if (sprint->state == u"active" && index != boardIndex.cend() && !figures.boards[*index].activeSprint)
            figures.boards[*index].activeSprint = sprint;
    }
    // Must follow the card pass, since it adds up the finished counts.
    for (const BoardFigures& tile : std::as_const(figures.boards))
        figures.totals += tile.counts;

    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        // Tells whether a lane already represents this roadmap, so that it is not shown a second
        // time as a row.
        bool linked = false;
        for (const Lane& lane : roadmap->lanes) {
            if (lane.workstreamId != workstreamId)
                continue;
            linked = true;
            // One entry per lane: a roadmap with two lanes on this workstream gives two, each with
            // only its own initiatives.
            LinkedLane entry{roadmap, lane, {}};
            for (const Initiative& initiative : roadmap->items) {
                if (initiative.laneId == lane.id)
                    entry.initiatives.append(initiative);
            }
            figures.linkedLanes.append(entry);
        }
        // Only a roadmap linked as a whole, with no lane of its own on this workstream, becomes a
        // row.
        if (roadmap->workstreamId == workstreamId && !linked)
            figures.roadmapRows.append(roadmap);
    }

    for (const Ptr<Note>& note : doc.notes) {
        if (note->workstreamId == workstreamId && !note->archived.value_or(false))
            figures.notes.append(note);
    }
    std::stable_sort(figures.notes.begin(), figures.notes.end(),
                     [](const Ptr<Note>& a, const Ptr<Note>& b) { return a->updatedAt > b->updatedAt; });
    return figures;
}

QString workstreamTitle(const Workstream& workstream) {
    // Blanks alone count as no name, but a real name is returned untrimmed.
    return workstream.name.trimmed().isEmpty() ? QStringLiteral("Workstream") : workstream.name;
}

} // namespace velaro
