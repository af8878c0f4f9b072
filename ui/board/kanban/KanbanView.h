#pragma once

#include "core/document/FieldChanges.h"
#include "core/query/CardGroup.h"
#include "core/store/AppStore.h"
#include "ui/board/kanban/TileCache.h"
#include "ui/card/FieldValueView.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace velaro {

class ColumnBody;
class FloatingTile;
class KanbanColumn;

// A drop target while dragging: a card (its id) or a column ("col:" and the group key).
struct DropTarget {
    QString id;
    QString groupKey;
    QRectF box; // in the kanban's coordinates
    bool column = false;
};

// The target whose four corners are on average nearest to those of the dragged box; nullopt without targets.
std::optional<DropTarget> closestTarget(const QRectF& dragged, const QList<DropTarget>& targets);

// The board's cards as columns, one per group of the view's grouping field. Cards move by pointer or keyboard
// dragging; the order shown while dragging (the live order) becomes ranks only on drop.
class KanbanView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumnGap = 12;
    static constexpr int kDragThreshold = 5;

    explicit KanbanView(AppStore& store, QWidget* parent = nullptr);

    // `defaults`: fields every new card gets (the sprint board passes its sprint).
    void setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                 const QList<CardGroup>& groups, const QList<FieldDef>& fields, const FieldChanges& defaults = {});

    AppStore& store() const { return m_store; }
    const CardContext& context() const { return m_context; }
    const BoardView& view() const { return m_view; }
    const Board& board() const { return *m_board; }
    bool reducedMotion() const;
    // Tile heights and faces, shared by the columns and kept when they are built again.
    TileCache& tiles() { return m_tiles; }

    KanbanColumn* column(const QString& groupKey) const;
    QList<KanbanColumn*> columns() const { return m_columns; }
    QWidget* hiddenBox() const { return m_hiddenBox; }
    // The ids shown in a column now, in order.
    QStringList liveOrder(const QString& groupKey) const { return m_live.value(groupKey); }

    bool isDragging() const { return m_drag.has_value(); }
    QString draggedId() const { return m_drag ? m_drag->cardId : QString(); }
    QString dropTargetId() const { return m_drag ? m_drag->target : QString(); }
    // The card whose floating tile is settling into its place after a drop; its own tile is not drawn meanwhile.
    QString settlingId() const { return m_settlingId; }
    QWidget* floatingTile() const;

    // From the column bodies.
    // `pressGlobalPos`: where the pointer went down on the tile; `globalPos`: where it is now.
    void startPointerDrag(ColumnBody* body, const QString& cardId, const QPointF& pressGlobalPos,
                          const QPointF& globalPos);
    void movePointerDrag(const QPointF& globalPos);
    void endPointerDrag(const QPointF& globalPos);
    void startKeyboardDrag(ColumnBody* body, const QString& cardId);
    // A key while a keyboard drag is in progress; true when it was used.
    bool keyboardDragKey(int key);
    void cancelDrag();
    void openCard(const QString& cardId);
    // Moves the keyboard focus from `from`'s focused tile to the nearest tile of the next column with tiles to the
    // left (`step` -1) or right (+1); without such a column the focus stays.
    void focusNeighbour(ColumnBody* from, int step);
    // From the floating tile: it has settled.
    void settled();
    void openQuickMenu(const QString& cardId, const QPoint& windowPos);

    // From the columns.
    void setCollapsed(const QString& groupKey, bool collapsed);
    void setHidden(const QString& groupKey, bool hidden);
    void toggleMetric();
    void createInline(const QString& groupKey, const QString& title, bool top);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Drag {
        QString cardId;
        QString startKey;
        bool keyboard = false;
        QPointF grab; // pointer position inside the dragged tile
        QRectF box;   // the dragged tile, in the kanban's coordinates
        QString target;
    };

    void rebuildColumns();
    void resetLiveOrder();
    void showLiveOrder();
    QString liveColumnOf(const QString& cardId) const;
    QList<DropTarget> dropTargets() const;
    void autoScroll(const QPointF& pointer);
    void updateTarget();
    void finishDrop();
    // The floating tile flies into the card's tile when it is in view, else it goes at once.
    void settle(const QString& cardId);
    void clearDragCursors();
    void moveLive(const QString& cardId, const QString& toKey, qsizetype index);
    const CardGroup* group(const QString& key) const;
    QRectF tileBoxIn(const QString& cardId) const;

    AppStore& m_store;
    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    BoardView m_view;
    QList<CardGroup> m_groups;
    QList<FieldDef> m_fields;
    FieldChanges m_defaults;
    CardContext m_context;
    QHash<QString, Ptr<Card>> m_cardsById;
    QHash<QString, QStringList> m_live;
    std::optional<Drag> m_drag;
    // The data the page hands over while a drop is being written: applied once the drop is done, so that the view
    // is not rebuilt under the code that is still handling the drop.
    struct Data {
        WorkspaceDocument doc;
        Ptr<Board> board;
        BoardView view;
        QList<CardGroup> groups;
        QList<FieldDef> fields;
        FieldChanges defaults;
    };
    bool m_writingDrop = false;
    std::optional<Data> m_dataAfterDrop;

    QScrollArea* m_scroll;
    QWidget* m_strip;
    QHBoxLayout* m_row;
    QList<KanbanColumn*> m_columns;
    QWidget* m_hiddenBox = nullptr;
    FloatingTile* m_floating;
    QStringList m_builtShape; // keys, collapsed and hidden state the columns were built for
    TileCache m_tiles;
    QDate m_today; // the day the tiles were drawn for: due dates read relative to it
    QString m_settlingId;
};

} // namespace velaro
