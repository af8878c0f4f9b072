#include "core/query/BoardViewModel.h"

#include "core/query/CardFilter.h"
#include "core/query/CardSort.h"
#include "core/util/Dates.h"

namespace velaro {

namespace {

// Whether two states of a view give the same cards in the same groups.
bool sameQuery(const BoardView& a, const BoardView& b) {
    return a.type == b.type && a.filters == b.filters && a.filterMode == b.filterMode && a.hideDone == b.hideDone &&
           a.sort == b.sort && a.groupBy == b.groupBy;
}

} // namespace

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
    const std::optional<Inputs> previous = std::exchange(m_inputs, std::move(inputs));
    const Ptr<Board> previousBoard = std::exchange(m_board, m_inputs->board);
    if (!m_board) {
        m_fields.clear();
        m_viewCards.clear();
        m_groups.clear();
        m_boardCards.clear();
        return true;
    }
    QList<FieldDef> fields = boardFields(*m_board, doc);
    // A board edit that the query does not read (a column's width, a calculation, another view, the title) keeps the
    // result: resizing a table column over thousands of cards must not filter and sort them again at every step.
    const BoardView* before = previousBoard ? previousBoard->view(m_inputs->viewId) : nullptr;
    const BoardView* now = view();
    if (previous && before && now) {
        Inputs otherwise = *previous;
        otherwise.board = m_board;
        if (otherwise == *m_inputs && previousBoard->id == m_board->id &&
            previousBoard->statuses == m_board->statuses && fields == m_fields && sameQuery(*before, *now)) {
            return true;
        }
    }
    m_fields = std::move(fields);
    m_viewCards.clear();
    m_groups.clear();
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
                  m_fields, &sharedCardSearchCache());
    if (shown->type == u"kanban") {
        m_groups = groupCards(m_viewCards, *shown, m_fields, *m_board);
    }
    return true;
}

} // namespace velaro
