#pragma once

#include "core/store/AppStore.h"
#include "ui/card/FieldValueView.h"

#include <QDate>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace velaro {

class SegmentedSwitch;

// The drop target under a dragged box: the cell or tray that overlaps it most (intersection area over union area);
// -1 when none overlaps.
int mostOverlapping(const QRectF& dragged, const QList<QRectF>& targets);

// The days of one month, Monday first, with the view's cards on the day of its date field; a tray of the cards
// without that date. Chips are painted; they are dragged to another day (or the tray) with the pointer or the
// keyboard.
class CalendarGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinRowHeight = 104;
    static constexpr int kTrayWidth = 230;
    static constexpr int kDragThreshold = 4;
    static constexpr int kMaxChips = 4;

    CalendarGrid(AppStore& store, QWidget* parent = nullptr);

    void setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                 const RecordList<Card>& cards, const QList<FieldDef>& fields, QDate month);

    QDate firstDay() const { return m_first; }
    int weeks() const { return m_weeks; }
    // In this widget's coordinates; an invalid date is the tray.
    QRect cellRect(QDate day) const;
    QRect trayRect() const;
    QRect chipRect(const QString& cardId) const;
    QRect moreRect(QDate day) const;
    QRect plusRect(QDate day) const;
    // The cards shown on a day (or the tray, for an invalid date), and how many the cell hides.
    QStringList chipsOf(QDate day) const;
    int hiddenOf(QDate day) const;
    QString dateField() const {
        return m_view.dateField == u"startDate" ? m_view.dateField : QStringLiteral("dueDate");
    }
    // The card carried with the keyboard and the day it would land on (invalid: the tray).
    QString carriedId() const { return m_carry ? m_carry->cardId : QString(); }
    QString focusedId() const { return m_focusId; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Drag {
        QString cardId;
        QPointF grab;
        QRectF box;
        std::optional<QDate> target; // an invalid date: the tray
    };
    struct Carry {
        QString cardId;
        QDate day; // invalid: the tray
    };
    struct Chip {
        QString cardId;
        QRect box;
    };

    void relayout();
    int rowHeight(int week) const;
    int gridWidth() const;
    QString chipAt(const QPoint& pos) const;
    std::optional<QDate> dayAt(const QPoint& pos) const;
    void paintChip(QPainter& painter, const Card& card, const QRectF& box, bool floating);
    void drop(const QString& cardId, QDate day);
    QList<QString> focusOrder() const;

    AppStore& m_store;
    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    BoardView m_view;
    QList<FieldDef> m_fields;
    QHash<QString, Ptr<Card>> m_cards;
    QHash<QDate, QStringList> m_byDay;
    QStringList m_undated;
    QDate m_month;
    QDate m_first;
    int m_weeks = 5;
    QSet<QDate> m_expanded;
    QList<int> m_rowTops;
    QList<Chip> m_chips;
    std::optional<QDate> m_hoverDay;
    std::optional<QPointF> m_pressAt;
    QString m_pressedId;
    std::optional<Drag> m_drag;
    std::optional<Carry> m_carry;
    QString m_focusId;
};

// The calendar view: the month with its buttons and the date-field switch over the grid.
class CalendarView : public QWidget {
    Q_OBJECT

public:
    explicit CalendarView(AppStore& store, QWidget* parent = nullptr);

    void setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                 const RecordList<Card>& cards, const QList<FieldDef>& fields);

    CalendarGrid* grid() const { return m_grid; }
    QDate month() const { return m_month; }
    QLabel* monthLabel() const { return m_title; }
    void showMonth(QDate month);

private:
    void refresh();

    AppStore& m_store;
    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    BoardView m_view;
    RecordList<Card> m_cards;
    QList<FieldDef> m_fields;
    QDate m_month;
    QLabel* m_title;
    SegmentedSwitch* m_field;
    QScrollArea* m_scroll;
    CalendarGrid* m_grid;
};

} // namespace velaro
