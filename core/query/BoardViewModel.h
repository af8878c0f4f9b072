#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/query/CardGroup.h"
#include "core/query/CardSearchText.h"
#include "core/query/FieldDef.h"
#include "core/time/Clock.h"

namespace velaro {

// What one view of one board shows: the board's fields, its cards that are not archived, the view's cards
// (the done toggle, the search text and the view's conditions, then its sort) and, for grouped views, their groups.
// Every view kind (kanban, table, calendar, gallery) and the backlog read it. It keeps its result while nothing it
// reads changed — the board, the cards, people, sprints and roadmaps by record identity, the view, the search text
// and the day — so an unrelated edit costs one comparison of a few pointers.
class BoardViewModel {
public:
    // Brings the result up to date for this board, view (an unknown id: no view) and search text. Returns whether
    // it changed. A board edit that changes neither the fields nor what the view's query reads (a column width, a
    // calculation, the title) keeps the view's cards and groups as they were.
    bool update(const WorkspaceDocument& doc, const QString& boardId, const QString& viewId, const QString& search,
                const Clock& clock);

    const Ptr<Board>& board() const { return m_board; }
    // The view shown; null when the board has no view of that id (or no board).
    const BoardView* view() const;
    const QList<FieldDef>& fields() const { return m_fields; }
    const RecordList<Card>& boardCards() const { return m_boardCards; }
    const RecordList<Card>& viewCards() const { return m_viewCards; }
    // Empty for a view without groups.
    const QList<CardGroup>& groups() const { return m_groups; }

private:
    struct Inputs {
        Ptr<Board> board;
        RecordList<Card> cards;
        RecordList<Person> people;
        RecordList<Sprint> sprints;
        RecordList<Roadmap> roadmaps;
        QString viewId;
        QString search;
        QString day;
        bool operator==(const Inputs&) const = default;
    };

    std::optional<Inputs> m_inputs;
    Ptr<Board> m_board;
    QList<FieldDef> m_fields;
    RecordList<Card> m_boardCards;
    RecordList<Card> m_viewCards;
    QList<CardGroup> m_groups;
};

} // namespace velaro
