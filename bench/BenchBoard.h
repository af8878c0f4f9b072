/*
 * Builds the board in memory from column and card indices, with no file, clock or random source
 * behind the values it sets on the cards. The columns get fixed ids first, and the cards then
 * point back at the board and at their column through those ids.
 */
#pragma once

// A board of 2,000 cards (500 in each of four columns, the last one `done`) with a kanban view showing priority,
// tags, due date, points and owner: the large board the board benchmarks run on.

#include "core/document/WorkspaceDocument.h"
#include "core/domain/BoardTemplates.h"

namespace velaro::bench {

constexpr int kBoardColumns = 4;
constexpr int kCardsPerColumn = 500;

inline WorkspaceDocument board2000() {
    WorkspaceDocument doc = createEmptyDocument();
    Board board = boardFromTemplate(QString());
    board.id = QStringLiteral("b1");
    board.title = QStringLiteral("Bench");
    // Whatever columns the template brings, this leaves exactly four, and the loop gives them ids
    // s0 to s3 that the cards' status relies on.
    board.statuses.resize(kBoardColumns);
    for (int c = 0; c < kBoardColumns; ++c) {
        board.statuses[c].id = QStringLiteral("s%1").arg(c);
        board.statuses[c].name = QStringLiteral("Colonna %1").arg(c);
        board.statuses[c].color = QStringLiteral("sky");
        board.statuses[c].category = c == kBoardColumns - 1 ? QStringLiteral("done") : QStringLiteral("doing");
    }
    board.tags = {ChoiceOption{QStringLiteral("t1"), QStringLiteral("Backend"), QStringLiteral("mint"), {}}};
    board.views = {newView(QStringLiteral("kanban"), QStringLiteral("Kanban"), [](BoardView& view) {
        view.id = QStringLiteral("v1");
        view.visibleFields = {QStringLiteral("priority"), QStringLiteral("tags"), QStringLiteral("dueDate"),
                              QStringLiteral("points"), QStringLiteral("owner")};
    })};
    doc.boards = {makeRecord<Board>(board)};
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int i = 0; i < kCardsPerColumn; ++i) {
            Card card;
            card.id = QStringLiteral("c%1-%2").arg(c).arg(i);
            card.boardId = board.id;
            card.title =
                QStringLiteral("Card numero %1 della colonna %2 con un titolo di media lunghezza").arg(i).arg(c);
            card.status = board.statuses[c].id;
            // Ranks run from 1000 to 500000 and start again in each column, so rank order is
            // creation order.
            card.rank = 1000.0 * (i + 1);
            // A remainder of 0 gives low: cards 0, 3, 6 and so on, 167 of a column's 500; the
            // other 333 are high.
            card.priority = i % 3 ? QStringLiteral("high") : QStringLiteral("low");
            card.points = double(i % 8);
            card.tags = {QStringLiteral("t1")};
            // The day stays between 10 and 27, so it needs no zero padding: card 17 is due on the
            // 27th, card 18 on the 10th again.
            card.dueDate = QStringLiteral("2025-03-%1").arg(10 + i % 18);
            doc.cards.append(makeRecord<Card>(card));
        }
    }
    return doc;
}

} // namespace velaro::bench
