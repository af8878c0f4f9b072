#pragma once

#include "core/todos/SmartLists.h"
#include "ui/todos/TodoRow.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>

#include <optional>

class QVariantAnimation;

namespace velaro {

class TodoDetails;

// The rows of one todo list: the open todos (by date group on `upcoming`), the empty state, and the collapsible
// completed section. Rows are painted and only those in view are drawn, so a list of thousands of todos switches and
// repaints within a frame; an open row's details are real widgets placed under its line.
//
// Keys: arrows move between rows, Space ticks, Enter opens or closes the details, Delete deletes (with undo).
// Rows that can be dragged move by their handle once the pointer has travelled 4 px; the others slide out of the
// way, and the drop renumbers the shown open todos in one undo step.
class TodoListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kDragThreshold = 4;
    static constexpr int kPulseMs = 500;
    static constexpr int kMaxWidth = 820;

    explicit TodoListView(AppStore& store, QWidget* parent = nullptr);

    void setContent(const TodoListContent& content);
    const TodoListContent& content() const { return m_content; }

    // The completed section keeps its state while the lists change under it.
    bool isCompletedOpen() const { return m_completedOpen; }
    void setCompletedOpen(bool open);

    // Ids of the rows in drawing order (open ones, then the shown done ones).
    QStringList rowIds() const;
    // The box of a todo's row line in viewport coordinates; empty when the todo has no row.
    QRectF rowRect(const QString& todoId) const;
    QRectF completedToggleRect() const;
    bool isOpen(const QString& todoId) const { return m_details.contains(todoId); }
    void setOpen(const QString& todoId, bool open);
    TodoDetails* details(const QString& todoId) const { return m_details.value(todoId); }
    QString focusedTodoId() const { return m_focusId; }
    void focusTodo(const QString& todoId);
    // Whether a row plays its completion pulse now.
    bool isPulsing(const QString& todoId) const { return m_pulseId == todoId; }
    bool isDragging() const { return m_drag.has_value() && m_drag->active; }
    // The header texts of the date groups, in order (`upcoming`).
    QStringList groupHeaders() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Item {
        enum class Kind { GroupHeader, Row, CompletedToggle, Empty };
        Kind kind = Kind::Row;
        Ptr<Todo> todo;
        int group = -1;       // the date group a header or row belongs to
        bool openRow = false; // a row of the open todos (the ones a drag can reorder)
        qreal top = 0;
        qreal height = 0;
        qreal lineHeight = 0; // a row's line without its details
    };
    struct Drag {
        int from = -1;        // item index of the dragged row
        QPointF pressAt;      // viewport position of the press
        qreal grabOffset = 0; // from the row's top to the pointer
        bool active = false;  // the pointer travelled far enough
        int to = -1;          // item index whose place the row takes
        QPointF pointer;
        QString todoId; // the dragged todo, found again when the list changes under the drag
    };

    void relayout();
    TodoRowStyle rowStyle(bool openRow) const;
    TodoRow rowOf(const Item& item) const;
    QRectF itemBox(int index) const; // in viewport coordinates, without drag or slide offsets
    qreal drawnOffset(int index) const;
    int itemAt(const QPointF& viewportPos) const;
    int indexOfTodo(const QString& todoId) const;
    int rowIndexNear(qreal viewportY) const;
    void placeDetails();
    void setHover(int index, TodoRowPart part);
    void activate(int index, TodoRowPart part, const QPointF& viewportPos);
    void toggleDone(const Ptr<Todo>& todo, const QPointF& viewportPos);
    void toggleMyDay(const Ptr<Todo>& todo);
    void moveFocus(int step);
    void updateDragTarget();
    void drop();
    QHash<QString, qreal> drawnTops() const;
    void slideFrom(const QHash<QString, qreal>& tops);
    void paintEmpty(QPainter& painter, const QRectF& box) const;
    void paintGroupHeader(QPainter& painter, const QRectF& box, int group) const;
    void paintCompletedToggle(QPainter& painter, const QRectF& box) const;

    AppStore& m_store;
    TodoListContent m_content;
    QList<Item> m_items;
    qreal m_total = 0;
    bool m_completedOpen = false;
    QHash<QString, TodoDetails*> m_details; // open rows by todo id
    int m_hover = -1;
    TodoRowPart m_hoverPart = TodoRowPart::None;
    QString m_focusId;
    int m_pressed = -1;
    TodoRowPart m_pressedPart = TodoRowPart::None;
    std::optional<Drag> m_drag;
    QString m_pulseId;
    qreal m_pulse = 0;
    QVariantAnimation* m_pulseAnimation;
    QHash<QString, qreal> m_slideFrom; // offsets the sliding rows started from, shrinking to none
    QVariantAnimation* m_slide;
};

} // namespace velaro
