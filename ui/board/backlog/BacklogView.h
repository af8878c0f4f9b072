#pragma once

#include "core/scrum/Planning.h"
#include "core/store/AppStore.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velaro {

class Button;
class CardRowList;
class FloatingRow;
class SprintBox;
class VelocityChartView;

// The planning screen of a scrum board: the backlog with its quick-add field on the left; the open sprints as
// boxes, "Nuovo sprint" and the velocity panel on the right. Cards are dragged by their grip (or moved with the
// keyboard) between and within the lists; the lists shown while dragging (the live lists) become a sprint and a
// rank only on drop.
class BacklogView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 18;
    static constexpr int kSideMinWidth = 420;
    static constexpr int kSideMaxWidth = 520;

    explicit BacklogView(AppStore& store, QWidget* parent = nullptr);

    // The lists are built again from the document, unless a drag is in progress (then when it ends).
    void setBoard(const WorkspaceDocument& doc, const Ptr<Board>& board);

    AppStore& store() const { return m_store; }
    const WorkspaceDocument& document() const { return m_doc; }
    const Board& board() const { return *m_board; }
    Ptr<Card> card(const QString& cardId) const { return m_cards.value(cardId); }
    // The ids a list shows now, `backlog` or a sprint id.
    QStringList liveList(const QString& key) const { return m_live.value(key); }

    CardRowList* backlogList() const { return m_backlogList; }
    QLineEdit* quickAdd() const { return m_quickAdd; }
    QLabel* backlogSummary() const { return m_summary; }
    SprintBox* sprintBox(const QString& sprintId) const;
    QList<SprintBox*> sprintBoxes() const { return m_boxes; }
    Button* newSprintButton() const { return m_newSprint; }
    QWidget* noSprintPanel() const { return m_noSprint; }
    VelocityChartView* velocityChart() const { return m_velocity; }
    QLabel* velocityAverage() const { return m_average; }
    QWidget* closedSprintLines() const { return m_closedLines; }

    bool isDragging() const { return m_drag.has_value(); }
    QString draggedId() const { return m_drag ? m_drag->cardId : QString(); }
    // The list or row the dragged card would land on: a card id or "cont:" and the list's key.
    QString dropTargetId() const { return m_drag ? m_drag->target : QString(); }
    QWidget* floatingRow() const;

    // From the lists.
    void startPointerDrag(CardRowList* list, const QString& cardId, const QPointF& pressGlobalPos,
                          const QPointF& globalPos);
    void movePointerDrag(const QPointF& globalPos);
    void endPointerDrag(const QPointF& globalPos);
    // Space on a focused row picks it up; then Up and Down move it through the lists (past a list's end into the
    // next one), Space or Enter puts it down, Escape puts it back.
    void startKeyboardDrag(CardRowList* list, const QString& cardId);
    bool keyboardDragKey(int key);
    void cancelDrag();
    void openCard(const QString& cardId);
    // Moves the focus to the row above or below across the lists; false at the first or last row.
    bool focusNeighbour(CardRowList* from, int step);

    // From the sprint boxes: the sprint tab, showing that sprint.
    void showSprintBoard(const QString& sprintId) { Q_EMIT sprintBoardRequested(sprintId); }

Q_SIGNALS:
    void sprintBoardRequested(const QString& sprintId);

private:
    struct Drag {
        QString cardId;
        QString startKey;
        bool keyboard = false;
        QPointF grab;   // pointer position inside the dragged row
        QRectF box;     // the dragged row, in this widget's coordinates
        QString target; // a card id or "cont:" + key
    };

    QWidget* buildBacklogColumn();
    QWidget* buildSprintSide();
    void rebuild();
    void rebuildBoxes();
    void refreshVelocity();
    void showLive();
    void refreshSummary();
    QList<CardRowList*> allLists() const;
    CardRowList* listOf(const QString& key) const;
    QString liveKeyOf(const QString& cardId) const;
    void moveLive(const QString& cardId, const QString& toKey, qsizetype index);
    void updateTarget();
    void finishDrop();
    void endDrag();
    void submitQuickAdd();

    AppStore& m_store;
    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    QHash<QString, Ptr<Card>> m_cards;
    PlanningLists m_lists;
    QHash<QString, QStringList> m_live;
    std::optional<Drag> m_drag;
    bool m_pendingRebuild = false;

    QLabel* m_summary;
    QLineEdit* m_quickAdd;
    CardRowList* m_backlogList;
    Button* m_newSprint;
    QWidget* m_noSprint;
    QVBoxLayout* m_boxLayout;
    QList<SprintBox*> m_boxes;
    VelocityChartView* m_velocity;
    QLabel* m_average;
    QLabel* m_velocityEmpty;
    QWidget* m_legend;
    QWidget* m_closedLines;
    QVBoxLayout* m_closedLayout;
    FloatingRow* m_floating;
};

} // namespace velaro
