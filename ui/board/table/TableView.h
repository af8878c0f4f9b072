#pragma once

#include "core/store/AppStore.h"
#include "ui/card/FieldValueView.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <optional>

class QLineEdit;

namespace velaro {

class Popover;

// One column of the table: the title, or a visible field of the board.
struct TableColumn {
    QString key;
    qsizetype field; // index in the view's field list
    int width;
    // The footer: the calculation's label and value over the cards shown, made once per change of the data.
    QString calculationLabel;
    QString calculationValue;
};

// A view's cards as a table: the title column and one column per visible field, a header row and the title column
// that stay in place while scrolling, the "Nuova card" row and a footer of calculations. Rows are painted, and only
// those in view, so that tens of thousands of cards scroll as fast as a few. Values are edited where they are shown:
// the title in place, any other field through the property editor of the card detail anchored at its cell.
class TableView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 34;
    static constexpr int kRowHeight = 36;
    static constexpr int kFooterHeight = 34;
    static constexpr int kMinColumnWidth = 70;
    static constexpr int kHandleWidth = 6; // the resize handle straddling a header cell's right edge
    static constexpr int kCellPadding = 10;

    // The width of a column that the view has never resized.
    static int defaultWidth(QStringView key);

    explicit TableView(AppStore& store, QWidget* parent = nullptr);

    void setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                 const RecordList<Card>& cards, const QList<FieldDef>& fields);

    const RecordList<Card>& cards() const { return m_cards; }
    const QList<TableColumn>& columns() const { return m_columns; }
    QStringList columnKeys() const;
    // -1 for a key that has no column.
    int columnIndex(QStringView key) const;

    // Geometry in viewport coordinates. A column's cells in the title column never move sideways.
    QRect headerRect(QStringView key) const;
    QRect handleRect(QStringView key) const;
    QRect cellRect(int row, QStringView key) const;
    // The title's text (or its placeholder) in a row's title cell: a click there edits it.
    QRect titleTextRect(int row) const;
    // The "Apri" button, shown while the pointer is over the row.
    QRect openButtonRect(int row) const;
    // The "Nuova card" row after the last card.
    QRect newCardRect() const;
    QRect footerRect(QStringView key) const;
    // A footer cell's calculation over the cards shown: its label and value, or "Calcola" for none.
    std::pair<QString, QString> footerText(QStringView key) const;

    int hoveredRow() const { return m_hoverRow; }
    // The cell the keyboard is on: column index and row (the row count is the "Nuova card" row); nullopt when none.
    std::optional<QPoint> currentCell() const { return m_current; }
    // The title being edited in place, and its card; null when none.
    QLineEdit* titleEditor() const { return m_editor; }
    QString editingCardId() const { return m_editingId; }
    // The open popover of the table (header menu, calculations, property editor); null when none.
    Popover* openPopover() const;
    void scrollToRow(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a viewport position is over.
    struct Hit {
        enum class Part { None, Header, Handle, Cell, TitleText, OpenButton, NewCard, Footer } part = Part::None;
        int column = -1;
        int row = -1;
    };
    struct Resize {
        QString key;
        qreal startX;
        int startWidth;
    };

    Hit hitAt(const QPoint& pos) const;
    int titleWidth() const;
    int totalWidth() const;
    // The left edge of a column in viewport coordinates (the title column's is 0 whatever the scroll).
    int columnLeft(int column) const;
    int rowTop(int row) const;
    int footerTop() const;
    int rowAt(int y) const;
    void updateScrollRanges();
    CardContext context() const;
    const FieldDef& field(int column) const { return m_fields[m_columns[column].field]; }

    void paintHeader(QPainter& painter, int column);
    void paintRow(QPainter& painter, int row, int firstColumn, int lastColumn);
    void paintTitleCell(QPainter& painter, int row, const QRect& box);
    void paintFooter(QPainter& painter, int column);

    void activate(const Hit& hit);
    void openHeaderMenu(int column);
    void openCalculationMenu(int column);
    void editCell(int row, int column);
    void startTitleEdit(int row);
    // Ends the in-place title edit, storing the text or abandoning it.
    void finishTitleEdit(bool store);
    void placeEditor();
    void setCurrent(std::optional<QPoint> cell);
    void setHoverRow(int row);
    void showPopover(Popover* popover);

    AppStore& m_store;
    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    BoardView m_view;
    RecordList<Card> m_cards;
    QList<FieldDef> m_fields;
    QList<TableColumn> m_columns;
    QDate m_calculatedDay; // dates in calculations ("Più recente") read as of that day

    int m_hoverRow = -1;
    std::optional<QPoint> m_current;
    Hit m_pressed;
    std::optional<Resize> m_resize;
    QList<PaintedSpot> m_spots; // links and tooltips of the cells painted last, in viewport coordinates
    QLineEdit* m_editor = nullptr;
    QString m_editingId;
    QWidget* m_anchor; // stands where the property editor is anchored: cells are painted, not widgets
    QPointer<Popover> m_popover;
};

} // namespace velaro
