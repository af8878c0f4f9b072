#pragma once

#include "core/store/AppStore.h"
#include "ui/card/FieldValueView.h"

#include <QAbstractScrollArea>

namespace velaro {

// A view's cards as large tiles in a grid of columns at least 250 px wide that fill the width, each tile with the
// preview of its description, the view's fields and the column; a dashed last tile makes a new card. Tiles are
// painted, and only those in view.
class GalleryView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kMinColumnWidth = 250;
    static constexpr int kGap = 14;
    static constexpr int kMargin = 24;
    static constexpr int kMinTileHeight = 150;

    explicit GalleryView(AppStore& store, QWidget* parent = nullptr);

    void setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                 const RecordList<Card>& cards, const QList<FieldDef>& fields);

    const RecordList<Card>& cards() const { return m_cards; }
    int columnCount() const { return m_columns; }
    // A tile's box in viewport coordinates; the index after the last card is the "Nuova card" tile.
    QRect tileRect(int index) const;
    QRect newCardRect() const { return tileRect(int(m_cards.size())); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    int indexAt(const QPoint& pos) const;
    CardContext context() const;
    // The tile's fields: the view's, and the column.
    QStringList shownFields() const;

    AppStore& m_store;
    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    BoardView m_view;
    RecordList<Card> m_cards;
    QList<FieldDef> m_fields;
    int m_columns = 1;
    int m_tileWidth = kMinColumnWidth;
    QList<int> m_rowTops; // content y of each row, and the end of the last one
    int m_pressed = -1;
};

} // namespace velaro
