#pragma once

#include "core/todos/TodoRowLabels.h"
#include "ui/widgets/LineIcons.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QRectF>

class QPainter;

namespace velaro {

// How a list shows its rows.
struct TodoRowStyle {
    bool showListLabel = false;
    bool draggable = false;
};

// The places of a row a pointer can be over.
enum class TodoRowPart { None, Handle, Checkbox, Main, CardLink, NoteLink, MyDay, Delete };

// What a row looks like at the moment it is painted.
struct TodoRowState {
    bool hovered = false;
    bool focused = false;
    bool open = false; // its details are shown under it, and it is raised as a card
    qreal pulse = 0;   // the completion pulse, 0 (none) to 1 (its height)
    TodoRowPart pressed = TodoRowPart::None;
};

// One todo's line as lists draw it: a drag handle while the row can be dragged, a round checkbox, the title with its
// small labels under it, and the "Oggi" and delete actions while the pointer is over it. Rows are painted, not
// widgets, so that lists of thousands of todos lay out and repaint within a frame; the same geometry answers which
// part a pointer is over.
class TodoRow {
    Q_DECLARE_TR_FUNCTIONS(velaro::TodoRow)

public:
    static constexpr int kLineHeight = 44;       // a row without labels
    static constexpr int kLabelsLineHeight = 18; // added by the labels under the title
    static constexpr int kCheckbox = 19;
    static constexpr int kActionSide = 26;

    TodoRow(const WorkspaceDocument& doc, Ptr<Todo> todo, const TodoRowStyle& style, const Clock& clock);

    // The row line's height; an open row's details come below it.
    static constexpr int lineHeight(bool withLabels) {
        return withLabels ? kLineHeight + kLabelsLineHeight : kLineHeight;
    }
    int height() const { return lineHeight(!m_labels.isEmpty()); }
    const TodoRowLabels& labels() const { return m_labels; }

    // Which part lies under `pos`; the actions count only while the pointer is over the row.
    TodoRowPart partAt(const QRectF& line, const QPointF& pos) const;
    QRectF partRect(const QRectF& line, TodoRowPart part) const;
    // The tooltip of a link or action; empty for the other parts.
    QString toolTip(TodoRowPart part) const;

    // Paints the line inside `line` (the row line's box, without details).
    void paint(QPainter& painter, const QRectF& line, const TodoRowState& state) const;

private:
    struct Label {
        QString text;
        std::optional<LineIcon> icon;
        QString emoji;
        QColor color;
        bool bold = false;
        TodoRowPart part = TodoRowPart::None;
        QRectF box;
    };
    QList<Label> layoutLabels(const QRectF& line) const;
    QRectF titleBox(const QRectF& line) const;

    Ptr<Todo> m_todo;
    TodoRowStyle m_style;
    TodoRowLabels m_labels;
};

// The fonts rows are drawn with, shared with the lists that measure them.
QFont todoTitleFont();
QFont todoLabelFont(bool bold = false);

} // namespace velaro
