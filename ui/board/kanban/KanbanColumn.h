#pragma once

#include "core/document/Card.h"
#include "core/query/CardGroup.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <optional>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace velaro {

class Button;
class Chip;
class InlineField;
class KanbanView;
class Popover;

// The scrolling list of one column's tiles. Tiles are painted, not widgets, and only those in view are drawn;
// heights and faces come from the kanban's tile cache, so a column of thousands of cards lays out once and then only
// for the cards that changed. Motion is painted too: while a drag reorders the column, tiles slide from where they
// were drawn to their new place, and the tile under the pointer rises.
class ColumnBody : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kTileGap = 8;
    static constexpr int kInset = 4; // room for the tiles' shadows and the focus ring
    static constexpr int kMinHeight = 40;

    ColumnBody(KanbanView& view, const QString& groupKey, QWidget* parent = nullptr);

    QString groupKey() const { return m_key; }
    // The cards in display order; heights of cards seen before are reused.
    void setCards(const RecordList<Card>& cards);
    const RecordList<Card>& cards() const { return m_cards; }
    // The tile cache was emptied (board, fields, visible keys, theme): the layout is made again.
    void invalidateHeights();

    int indexOf(const QString& cardId) const;
    // The tile's box in viewport coordinates.
    QRectF tileRect(int index) const;
    int indexAt(const QPointF& viewportPos) const;
    // The tile whose place is nearest to the viewport height `y` (clamped to the first and last); -1 without tiles.
    int nearestIndex(qreal y) const;
    // The tile's box as drawn now: shifted by a drag preview and by a slide in progress.
    QRectF drawnRect(int index) const;
    // Whether tiles are sliding or rising now.
    bool isAnimating() const;
    // How far the card's tile has risen under the pointer, from 0 to 1.
    qreal riseOf(const QString& cardId) const;
    // Indices of the tiles in view.
    std::pair<int, int> visibleRange() const;
    void ensureVisible(int index);
    // The height all tiles take.
    int contentHeight() const { return int(std::ceil(m_total)); }

    // While a card is dragged within this column: draws it at `to` and the tiles in between shifted by one place,
    // without changing the layout (drop targets stay where the tiles are in the live order). -1: none.
    void setPreviewMove(int from, int to);

    // Keyboard focus among the tiles (by card id, so that it survives a change of the list).
    QString focusedCardId() const { return m_focusId; }
    void focusCard(const QString& cardId);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    qreal tileWidth() const;
    qreal heightOf(const Ptr<Card>& card);
    // Where the tile rests: its place, shifted by a drag preview.
    QRectF restingRect(int index) const;
    // The tops of the tiles in view as drawn now, by card id; after a change, slideFrom() moves them on from there.
    QHash<QString, qreal> drawnTops() const;
    void slideFrom(const QHash<QString, qreal>& tops);
    void setHover(int index);

    KanbanView& m_view;
    QString m_key;
    RecordList<Card> m_cards;
    QList<qreal> m_tops;
    qreal m_total = 0;
    int m_hover = -1;
    QString m_hoverId;
    QHash<QString, qreal> m_slideFrom; // offsets the sliding tiles started from, shrinking to none
    QVariantAnimation* m_slide;
    QHash<QString, qreal> m_riseFrom; // rise of each tile when the hovered tile last changed
    QVariantAnimation* m_rise;
    int m_previewFrom = -1;
    int m_previewTo = -1;
    QString m_focusId;
    std::optional<QPointF> m_pressAt; // viewport position of a press on a tile
    QString m_pressedId;
};

// One column of the kanban: head with chip, total and actions, the body of tiles, the inline new-card field and
// the foot. Collapsed, it is a 44 px strip with a dot, the vertical label and the count.
class KanbanColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 286;
    static constexpr int kCollapsedWidth = 44;
    static constexpr int kCollapsedTargetHeight = 240;

    enum class InlinePlace { None, Top, Bottom };

    KanbanColumn(KanbanView& view, const CardGroup& group, QWidget* parent = nullptr);

    QString groupKey() const { return m_group.key; }
    const CardGroup& group() const { return m_group; }
    // New group data (label, colour, limit, cards of the document) with the cards to show.
    void setGroup(const CardGroup& group, const RecordList<Card>& shown);
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    // The height of what the column shows (head, tiles, foot): its box as a drop target, so that a short column
    // in a tall strip is not out of reach.
    int contentHeight() const;
    void setRing(bool ring);
    bool hasRing() const { return m_ring; }
    void refreshTotal();

    ColumnBody* body() const { return m_body; }
    QLabel* totalLabel() const { return m_total; }
    InlineField* inlineField() const { return m_field; }
    InlinePlace inlinePlace() const { return m_inlinePlace; }
    void openInline(InlinePlace place);
    void closeInline();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showActions();
    void openMenu();
    void submitInline();

    KanbanView& m_view;
    CardGroup m_group;
    int m_shownCount = 0;
    bool m_collapsed = false;
    bool m_ring = false;
    bool m_hovered = false;
    QWidget* m_head;
    Chip* m_chip;
    QLabel* m_total;
    QToolButton* m_add;
    QToolButton* m_more;
    ColumnBody* m_body;
    QWidget* m_inlineBox = nullptr;
    InlineField* m_field = nullptr;
    InlinePlace m_inlinePlace = InlinePlace::None;
    Button* m_newCard;
    QPointer<Popover> m_menu;
};

} // namespace velaro
