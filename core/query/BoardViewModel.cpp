#include "core/query/BoardViewModel.h"

#include "core/query/CardFilter.h"
#include "core/query/CardSort.h"
#include "core/util/Dates.h"

namespace velaro {

const BoardView* BoardViewModel::view() const {
    return m_board && m_inputs ? m_board->view(m_inputs->viewId) : nullptr;
}

bool BoardViewModel::update(const WorkspaceDocument& doc, const QString& boardId, const QString& viewId,
                            const QString& search, const Clock& clock) {
    Inputs inputs{findBoard(doc, boardId), doc.cards, doc.people, doc.sprints, doc.roadmaps, viewId, search,
                  todayIso(clock)};
    // Record lists compare by identity first: equal lists of the same records cost a pointer comparison each.
    if (m_inputs && *m_inputs == inputs) {
        return false;
    }
    const bool cardsChanged = !m_inputs || m_inputs->cards != inputs.cards || m_inputs->board != inputs.board;
    m_inputs = std::move(inputs);
    m_board = m_inputs->board;
    m_fields.clear();
    m_viewCards.clear();
    m_groups.clear();
    if (!m_board) {
        m_boardCards.clear();
        return true;
    }
    m_fields = boardFields(*m_board, doc);
    if (cardsChanged) {
        m_boardCards.clear();
        for (const Ptr<Card>& card : doc.cards) {
            if (card->boardId == boardId && !card->isArchived()) {
                m_boardCards.append(card);
            }
        }
    }
    const BoardView* shown = view();
    if (!shown) {
        return true;
    }
    m_viewCards =
        sortCards(queryCards(m_boardCards, *shown, m_fields, *m_board, search, clock, &sharedCardSearchCache()), *shown,
                  m_fields);
    if (shown->type == u"kanban") {
        m_groups = groupCards(m_viewCards, *shown, m_fields, *m_board);
    }
    return true;
}

} // namespace velaro
