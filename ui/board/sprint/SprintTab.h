#pragma once

#include "core/query/FieldDef.h"
#include "core/store/AppStore.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace velaro {

class BurndownChartView;
class Button;
class Chip;
class EmptyState;
class KanbanView;
class ProgressBar;
class Select;

// The view the sprint's kanban shows: the board's first kanban view (or a fresh one named "Sprint") grouped by
// status, without conditions, hidden columns or the done toggle, in manual order; its fields, collapsed columns and
// metric stay, so that column actions there change the board's first kanban view.
BoardView sprintKanbanView(const Board& board);

// The execution screen of a scrum board: one sprint's summary and burndown above a kanban of its cards.
class SprintTab : public QWidget {
    Q_OBJECT

public:
    explicit SprintTab(AppStore& store, QWidget* parent = nullptr);

    // `cards`: the board's cards that are not archived.
    void setBoard(const WorkspaceDocument& doc, const Ptr<Board>& board, const QList<FieldDef>& fields,
                  const RecordList<Card>& cards);

    QString shownSprintId() const { return m_shownId; }
    void chooseSprint(const QString& sprintId);

    EmptyState* emptyState() const { return m_empty; }
    Select* sprintSelect() const { return m_select; }
    QLabel* dates() const { return m_dates; }
    Chip* remaining() const { return m_remaining; }
    QLabel* goal() const { return m_goal; }
    QLabel* pointsFigure() const { return m_points; }
    QLabel* cardsFigure() const { return m_cardsDone; }
    QLabel* blockedFigure() const { return m_blocked; }
    ProgressBar* progress() const { return m_progress; }
    Button* burndownToggle() const { return m_toggle; }
    BurndownChartView* burndown() const { return m_burndown; }
    KanbanView* kanban() const { return m_kanban; }

Q_SIGNALS:
    void backlogRequested();

private:
    QWidget* buildSummary();
    void refresh();

    AppStore& m_store;
    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    QList<FieldDef> m_fields;
    RecordList<Card> m_cards;
    QString m_chosenId;
    QString m_shownId;
    bool m_burndownShown = true;

    QStackedLayout* m_screens;
    EmptyState* m_empty;
    QWidget* m_content;
    Select* m_select;
    QLabel* m_dates;
    Chip* m_remaining;
    QWidget* m_goalRow;
    QLabel* m_goal;
    QLabel* m_points;
    QLabel* m_cardsDone;
    QLabel* m_blocked;
    ProgressBar* m_progress;
    Button* m_toggle;
    BurndownChartView* m_burndown;
    KanbanView* m_kanban;
};

} // namespace velaro
