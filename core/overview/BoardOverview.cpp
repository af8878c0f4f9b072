/*
 * Derives board figures from the document without changing it. Open cards are counted by first
 * collecting the done columns of every board and then testing each card against that set. Boards
 * without a workstream are found by checking that their link still resolves.
 */
#include "core/overview/BoardOverview.h"

#include <QSet>

namespace velaro {

QHash<QString, int> openCardCounts(const WorkspaceDocument& doc) {
    // Keyed by board and column together, so a column id used on two boards cannot mix up their
    // categories.
    QSet<QPair<QString, QString>> doneColumns;
    for (const Ptr<Board>& board : doc.boards) {
        for (const Column& column : board->statuses) {
            if (column.category == QLatin1String("done")) {
                doneColumns.insert({board->id, column.id});
            }
        }
    }
    QHash<QString, int> counts;
    for (const Ptr<Card>& card : doc.cards) {
        if (!card->isArchived() && !doneColumns.contains({card->boardId, card->status})) {
            // The entry is made by the first open card, so a board with none is absent from the
            // result.
            ++counts[card->boardId];
        }
    }
    return counts;
}

RecordList<Board> boardsWithoutWorkstream(const WorkspaceDocument& doc) {
    RecordList<Board> boards;
    for (const Ptr<Board>& board : doc.boards) {
        if (board->archived.value_or(false)) {
            continue;
        }
        // The empty link is tested first, as the lookup dereferences it.
        if (!board->workstreamId || !findWorkstream(doc, *board->workstreamId)) {
            boards.append(board);
        }
    }
    return boards;
}

} // namespace velaro
