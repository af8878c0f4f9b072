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

namespace velaro {

class Button;
class Chip;
class InlineField;
class KanbanView;
class Popover;

// The scrolling list of one column's tiles. Tiles are painted, not widgets, and only those in view are drawn;
// heights are kept per card record, so a column of thousands of cards lays out once and then only for the cards
// that changed.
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
    // The drawing context changed (board, fields, visible keys): every height is measured again.
    void invalidateHeights();

    int indexOf(const QString& cardId) const;
    // The tile's box in viewport coordinates.
    QRectF tileRect(int index) const;
    int indexAt(const QPointF& viewportPos) const;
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    qreal tileWidth() const;
    qreal heightOf(const Ptr<Card>& card);
    QRectF drawnRect(int index) const;

    KanbanView& m_view;
    QString m_key;
    RecordList<Card> m_cards;
    QHash<const Card*, qreal> m_heights; // only for cards of m_cards, which keep them alive
    qreal m_heightsWidth = 0;
    QList<qreal> m_tops;
    qreal m_total = 0;
    int m_hover = -1;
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
