#include "ui/todos/TodoListView.h"

#include "core/todos/TodoOperations.h"
#include "core/util/Dates.h"
#include "ui/todos/TodoDetails.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/Easing.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>

#include <cmath>

namespace velaro {

namespace {

// Margin to the left and right of the items, above the first and below the last.
constexpr qreal kInset = 4;
// Also part of the distance that rows move aside during a drag, and counted to the row above when
// a drop place is sought.
constexpr qreal kRowGap = 2;
constexpr qreal kGroupHeaderHeight = 34;
constexpr qreal kCompletedGap = 18;
constexpr qreal kCompletedToggleHeight = 32;
constexpr qreal kEmptyHeight = 220;
constexpr qreal kDetailsIndent = 37; // the details line up with the title

} // namespace

TodoListView::TodoListView(AppStore& store, QWidget* parent)
    : QAbstractScrollArea(parent), m_store(store), m_pulseAnimation(new QVariantAnimation(this)),
      m_slide(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("todoListView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would arrive only while a button is held and hovering would
    // not work.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover);

    m_pulseAnimation->setDuration(450);
    m_pulseAnimation->setStartValue(0.0);
    m_pulseAnimation->setEndValue(1.0);
    connect(m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pulse = value.toReal();
        viewport()->update();
    });
    // Stopping the animation early does not emit finished, so this cleanup runs only when a pulse
    // plays to its end.
    connect(m_pulseAnimation, &QVariantAnimation::finished, this, [this] {
        m_pulse = 0;
        m_pulseId.clear();
        viewport()->update();
    });

    // The value is a factor on the offsets in m_slideFrom: at 1 a row is drawn where it came from,
    // at 0 in its resting place.
    m_slide->setDuration(motion::kReorderMs);
    m_slide->setStartValue(1.0);
    m_slide->setEndValue(0.0);
    m_slide->setEasingCurve(motion::reorderCurve());
    connect(m_slide, &QVariantAnimation::valueChanged, viewport(), [this] { viewport()->update(); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] { m_slideFrom.clear(); });
    repaintOnThemeChange(this);
}

QSize TodoListView::sizeHint() const {
    return QSize(kMaxWidth, 400);
}

void TodoListView::setContent(const TodoListContent& content) {
    const bool sameList = content.listId == m_content.listId;
    // Taken before relayout, because the index refers to the old items and is needed below to find
    // a neighbour for a lost focus.
    const int focusIndexBefore = indexOfTodo(m_focusId);
    m_content = content;
    if (!sameList) {
        // Open details belong to the list they were opened in.
        for (TodoDetails* details : std::as_const(m_details)) {
            details->deleteLater();
        }
        m_details.clear();
        // The drag holds item indexes of the old list, which mean nothing in the new one.
        m_drag.reset();
        m_slideFrom.clear();
        verticalScrollBar()->setValue(0);
    }
    // Details of todos that left the list close; the others show the todo as it is now.
    QHash<QString, Ptr<Todo>> shown;
    for (const RecordList<Todo>* todos : {&m_content.open, &m_content.done}) {
        for (const Ptr<Todo>& todo : *todos) {
            shown.insert(todo->id, todo);
        }
    }
    for (auto it = m_details.begin(); it != m_details.end();) {
        const Ptr<Todo> todo = shown.value(it.key());
        if (!todo) {
            it.value()->deleteLater();
            it = m_details.erase(it);
        } else {
            it.value()->setTodo(todo);
            ++it;
        }
    }
    // Has to come before the drag and focus checks, which look up indexes in the new items.
    relayout();
    if (m_drag) {
        // The list changed under a drag (a change from elsewhere): the drag follows its todo, or ends with it.
        const int from = indexOfTodo(m_drag->todoId);
        if (from < 0 || !m_items[from].openRow) {
            m_drag.reset();
            m_slideFrom.clear();
        } else {
            m_drag->from = from;
            if (m_drag->active) {
                m_drag->to = rowIndexNear(m_drag->pointer.y());
            }
        }
    }
    if (!m_focusId.isEmpty() && indexOfTodo(m_focusId) < 0) {
        // The focused row went (deleted, ticked away): the focus stays at its place in the list.
        m_focusId.clear();
        // Starts at the old index, clamped to the last item, and walks up to the nearest row. With
        // rows A, B, C at 0 to 2, losing B gives index 1, now C; losing C gives min(2, 1) = 1,
        // which is B. With no row at or above that place the focus stays empty.
        for (int i = std::min<int>(focusIndexBefore, int(m_items.size()) - 1); i >= 0; --i) {
            if (m_items[i].kind == Item::Kind::Row) {
                m_focusId = m_items[i].todo->id;
                break;
            }
        }
    }
}

// Done rows are not draggable whatever the content says, which matches drop, where only open rows
// are reordered.
TodoRowStyle TodoListView::rowStyle(bool openRow) const {
    return {m_content.showsListLabels, openRow && m_content.openRowsDraggable};
}

// Builds a row helper on demand for painting, hit testing and tooltips. They share the same style,
// so the parts that react to the pointer agree with the parts that are painted.
TodoRow TodoListView::rowOf(const Item& item) const {
    return TodoRow(m_store.data(), item.todo, rowStyle(item.openRow), m_store.clock());
}

// Stacks the items with a running y in content coordinates; the scroll position is subtracted
// later, in itemBox. Must run after anything that changes the content, the viewport size, the set
// of open details or their height, since heights are stored in the items.
void TodoListView::relayout() {
    m_items.clear();
    qreal y = kInset;
    const WorkspaceDocument& doc = m_store.data();
    const QString today = todayIso(m_store.clock());
    const auto addRow = [&](const Ptr<Todo>& todo, bool openRow, int group) {
        Item item{Item::Kind::Row, todo, group, openRow, y};
        item.lineHeight = TodoRow::lineHeight(todoRowHasLabels(doc, *todo, m_content.showsListLabels, today));
        item.height = item.lineHeight;
        if (TodoDetails* details = m_details.value(todo->id)) {
            // Must equal the width that placeDetails gives the widget, or wrapped text would need
            // another height than the one reserved. For a viewport 600 wide both come to 600 - 8 -
            // 37 - 12 = 543.
            const int width = std::max(0, int(viewport()->width() - 2 * kInset - kDetailsIndent - 12));
            item.height += details->hasHeightForWidth() ? details->heightForWidth(width) : details->sizeHint().height();
        }
        m_items.append(item);
        y += item.height + kRowGap;
    };

    const bool doneList = m_content.listId == u"done";
    const bool empty = doneList ? m_content.done.isEmpty() : m_content.open.isEmpty();
    if (empty) {
        m_items.append({Item::Kind::Empty, nullptr, -1, false, y, kEmptyHeight});
        y += kEmptyHeight;
    }
    if (!m_content.groups.isEmpty()) {
        for (int g = 0; g < m_content.groups.size(); ++g) {
            m_items.append({Item::Kind::GroupHeader, nullptr, g, false, y, kGroupHeaderHeight});
            y += kGroupHeaderHeight;
            for (const Ptr<Todo>& todo : m_content.groups[g].todos) {
                addRow(todo, true, g);
            }
        }
    } else {
        for (const Ptr<Todo>& todo : m_content.open) {
            addRow(todo, true, -1);
        }
    }
    if (doneList) {
        for (const Ptr<Todo>& todo : m_content.done) {
            addRow(todo, false, -1);
        }
    } else if (m_content.hasCompletedSection && !m_content.done.isEmpty()) {
        y += kCompletedGap;
        m_items.append({Item::Kind::CompletedToggle, nullptr, -1, false, y, kCompletedToggleHeight});
        y += kCompletedToggleHeight + kRowGap;
        if (m_completedOpen) {
            for (const Ptr<Todo>& todo : m_content.done) {
                addRow(todo, false, -1);
            }
        }
    }
    m_total = y + kInset;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Rounded up so that the last fraction of a pixel can be reached: a total of 1000.4 in a
    // viewport of 600 gives 1001 - 600 = 401. Content shorter than the viewport gives 0. A scroll
    // value beyond the new end is pulled back by the scroll bar.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_total)) - viewport()->height()));
    // paintCompletedToggle reads m_items at this index, so it must not point past a list that has
    // become shorter.
    if (m_hover >= m_items.size()) {
        m_hover = -1;
    }
    // Comes after the range is set, because the widgets are placed relative to the scroll value,
    // which the range may just have changed.
    placeDetails();
    viewport()->update();
}

void TodoListView::setCompletedOpen(bool open) {
    if (m_completedOpen != open) {
        m_completedOpen = open;
        relayout();
    }
}

QStringList TodoListView::rowIds() const {
    QStringList ids;
    for (const Item& item : m_items) {
        if (item.kind == Item::Kind::Row) {
            ids.append(item.todo->id);
        }
    }
    return ids;
}

QStringList TodoListView::groupHeaders() const {
    QStringList headers;
    for (const TodoDateGroup& group : m_content.groups) {
        headers.append(group.label + QStringLiteral(" · ") + group.dateText);
    }
    return headers;
}

int TodoListView::indexOfTodo(const QString& todoId) const {
    if (todoId.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].kind == Item::Kind::Row && m_items[i].todo->id == todoId) {
            return i;
        }
    }
    return -1;
}

// The index must be valid. An item with top 500 in a list scrolled by 480 gets a box that starts
// at 20.
QRectF TodoListView::itemBox(int index) const {
    const Item& item = m_items[index];
    return QRectF(kInset, item.top - verticalScrollBar()->value(), viewport()->width() - 2 * kInset, item.height);
}

QRectF TodoListView::rowRect(const QString& todoId) const {
    const int index = indexOfTodo(todoId);
    if (index < 0) {
        return {};
    }
    QRectF box = itemBox(index);
    box.setHeight(m_items[index].lineHeight);
    return box;
}

QRectF TodoListView::completedToggleRect() const {
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].kind == Item::Kind::CompletedToggle) {
            return itemBox(i);
        }
    }
    return {};
}

// Tests the boxes where they are drawn, with drag and slide offsets, so the pointer hits what the
// user sees. Gives -1 in the gaps between rows and below the last item.
int TodoListView::itemAt(const QPointF& viewportPos) const {
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF box = itemBox(i).translated(0, drawnOffset(i));
        if (box.top() > viewportPos.y()) {
            break;
        }
        if (box.contains(viewportPos)) {
            return i;
        }
    }
    return -1;
}

// Where the dragged row would go: the open row whose resting place holds the pointer, clamped to the first and
// the last open row.
int TodoListView::rowIndexNear(qreal viewportY) const {
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        // Headers, the toggle and done rows cannot be a drop place, though they do take up item
        // indexes.
        if (m_items[i].kind != Item::Kind::Row || !m_items[i].openRow) {
            continue;
        }
        if (first < 0) {
            first = i;
        }
        last = i;
        const QRectF box = itemBox(i);
        // Only the lower edge decides, so a pointer over a group header picks the row below it,
        // and the gap under a row belongs to that row. Using resting places rather than drawn ones
        // keeps the target from changing merely because rows are moving aside.
        if (viewportY < box.bottom() + kRowGap) {
            return viewportY < box.top() && i == first ? first : i;
        }
    }
    // The pointer is below the open rows; this is -1 when there are none.
    return last;
}

// Adds up two shifts: the room made for a dragged row and what is left of a running slide. The
// dragged row gets no room shift, as paintEvent draws it at the pointer.
qreal TodoListView::drawnOffset(int index) const {
    qreal offset = 0;
    if (m_drag && m_drag->active && m_drag->to >= 0 && index != m_drag->from) {
        const qreal shift = m_items[m_drag->from].height + kRowGap;
        // Items between the old and the new place close the gap. Dragging from 2 to 4 moves items
        // 3 and 4 up by the dragged row's height plus the gap; dragging from 4 to 2 moves items 2
        // and 3 down by as much. Group headers in between move along.
        if (m_drag->to > m_drag->from && index > m_drag->from && index <= m_drag->to) {
            offset -= shift;
        } else if (m_drag->to < m_drag->from && index >= m_drag->to && index < m_drag->from) {
            offset += shift;
        }
    }
    const Item& item = m_items[index];
    if (item.kind == Item::Kind::Row && !m_slideFrom.isEmpty()) {
        // A row without an entry adds 0. A start offset of 38 at factor 0.5 adds 19.
        offset += m_slideFrom.value(item.todo->id) * m_slide->currentValue().toReal();
    }
    return offset;
}

// A snapshot for slideFrom, to be taken before the order or drag target changes. It includes
// offsets of a slide still running, so a new slide can pick up the rows in mid-movement.
QHash<QString, qreal> TodoListView::drawnTops() const {
    QHash<QString, qreal> tops;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].kind == Item::Kind::Row) {
            tops.insert(m_items[i].todo->id, itemBox(i).top() + drawnOffset(i));
        }
    }
    return tops;
}

void TodoListView::slideFrom(const QHash<QString, qreal>& tops) {
    if (prefersReducedMotion()) {
        return;
    }
    // Old offsets must go before the resting places are measured, because drawnOffset would add
    // them in.
    m_slideFrom.clear();
    m_slide->stop();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].kind != Item::Kind::Row || (m_drag && i == m_drag->from)) {
            continue;
        }
        const auto it = tops.find(m_items[i].todo->id);
        // Zero stands for a row that does not slide: one that is new since the snapshot or has
        // moved by half a pixel at most.
        m_slideFrom.insert(m_items[i].todo->id, 0);
        const qreal rest = itemBox(i).top() + drawnOffset(i);
        if (it != tops.end() && std::abs(*it - rest) > 0.5) {
            // A row drawn at 100 that now rests at 62 gets 38, so the first frame still draws it
            // at 62 + 38 = 100 and the last one at 62.
            m_slideFrom.insert(m_items[i].todo->id, *it - rest);
        }
    }
    m_slide->start();
}

// Puts the details widgets under the lines of their rows. They do not move with the painted
// content, so this has to run after each layout and each scroll.
void TodoListView::placeDetails() {
    for (auto it = m_details.cbegin(); it != m_details.cend(); ++it) {
        const int index = indexOfTodo(it.key());
        if (index < 0) {
            it.value()->hide();
            continue;
        }
        const QRectF box = itemBox(index);
        it.value()->setGeometry(int(box.left() + kDetailsIndent), int(box.top() + m_items[index].lineHeight),
                                int(box.width() - kDetailsIndent - 12),
                                int(m_items[index].height - m_items[index].lineHeight));
        it.value()->show();
    }
}

void TodoListView::setOpen(const QString& todoId, bool open) {
    const int index = indexOfTodo(todoId);
    // Opening needs a row to attach to. Closing does not, so details hidden in the collapsed
    // section can still be closed.
    if (open == isOpen(todoId) || (open && index < 0)) {
        return;
    }
    if (open) {
        // A child of the viewport, so its geometry uses the same coordinates as itemBox.
        auto* details = new TodoDetails(m_store, m_items[index].todo, viewport());
        m_details.insert(todoId, details);
        // Item heights are fixed at layout time, so a change in the details has to move the rows
        // below.
        connect(details, &TodoDetails::heightChanged, this, [this] { relayout(); });
    } else {
        // Taken out of the hash before relayout, which would otherwise still reserve its height.
        m_details.take(todoId)->deleteLater();
    }
    relayout();
}

void TodoListView::focusTodo(const QString& todoId) {
    const int index = indexOfTodo(todoId);
    if (index < 0) {
        return;
    }
    m_focusId = todoId;
    const QRectF box = itemBox(index);
    if (box.top() < 0) {
        verticalScrollBar()->setValue(int(m_items[index].top - kInset));
    } else if (box.top() + m_items[index].lineHeight > viewport()->height()) {
        verticalScrollBar()->setValue(
            int(m_items[index].top + m_items[index].lineHeight - viewport()->height() + kInset));
    }
    viewport()->update();
}

// The width decides how details wrap and the height decides the scroll range, so a resize needs a
// full layout.
void TodoListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void TodoListView::scrollContentsBy(int, int) {
    placeDetails();
    viewport()->update();
}

void TodoListView::setHover(int index, TodoRowPart part) {
    // Moves within the same part would otherwise cause a repaint for each mouse event.
    if (index == m_hover && part == m_hoverPart) {
        return;
    }
    m_hover = index;
    m_hoverPart = part;
    const bool pointing = part == TodoRowPart::Checkbox || part == TodoRowPart::CardLink ||
                          part == TodoRowPart::NoteLink || part == TodoRowPart::MyDay || part == TodoRowPart::Delete ||
                          part == TodoRowPart::Main ||
                          (index >= 0 && m_items[index].kind == Item::Kind::CompletedToggle);
    viewport()->setCursor(part == TodoRowPart::Handle ? Qt::OpenHandCursor
                          : pointing                  ? Qt::PointingHandCursor
                                                      : Qt::ArrowCursor);
    viewport()->update();
}

// Records the item and the part under the pointer and moves the focus there. The action itself
// waits for the release, which must hit the same part.
void TodoListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPointF pos = event->position();
    m_pressed = itemAt(pos);
    m_pressedPart = TodoRowPart::None;
    if (m_pressed >= 0 && m_items[m_pressed].kind == Item::Kind::Row) {
        const Item& item = m_items[m_pressed];
        QRectF line = itemBox(m_pressed);
        line.setHeight(item.lineHeight);
        m_pressedPart = rowOf(item).partAt(line, pos);
        m_focusId = item.todo->id;
        if (m_pressedPart == TodoRowPart::Handle) {
            // Only a candidate until the pointer has travelled far enough. The grab offset keeps
            // the held spot under the pointer: pressed at 110 on a line that starts at 100 it is
            // 10, so at 150 the line is drawn from 140.
            m_drag = Drag{m_pressed, pos, pos.y() - line.top()};
            m_drag->todoId = item.todo->id;
            viewport()->setCursor(Qt::ClosedHandCursor);
        }
    }
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
}

void TodoListView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (m_drag) {
        m_drag->pointer = pos;
        // Horizontal and vertical travel add up: 3 across and 1 down reaches the threshold of 4,
        // while 2 and 1 does not.
        if (!m_drag->active && (pos - m_drag->pressAt).manhattanLength() >= kDragThreshold) {
            m_drag->active = true;
            // Starting from its own place means no row has moved aside yet when the first target
            // is worked out.
            m_drag->to = m_drag->from;
        }
        if (m_drag->active) {
            updateDragTarget();
        }
        return;
    }
    const int index = itemAt(pos);
    TodoRowPart part = TodoRowPart::None;
    if (index >= 0 && m_items[index].kind == Item::Kind::Row) {
        QRectF line = itemBox(index);
        line.setHeight(m_items[index].lineHeight);
        line.translate(0, drawnOffset(index));
        part = rowOf(m_items[index]).partAt(line, pos);
    }
    setHover(index, part);
}

void TodoListView::updateDragTarget() {
    const int to = rowIndexNear(m_drag->pointer.y());
    if (to != m_drag->to) {
        // The order matters: the tops must show the rows under the old target, since the new one
        // changes their offsets at once.
        const QHash<QString, qreal> tops = drawnTops();
        m_drag->to = to;
        slideFrom(tops);
    }
    // Needed even when the target stays the same, because the dragged row follows the pointer.
    viewport()->update();
}

void TodoListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPointF pos = event->position();
    // A press on the handle ends here even if the pointer hardly moved, so it does not count as a
    // click. Releasing outside the viewport cancels the drag without reordering.
    if (m_drag) {
        const bool inside = viewport()->rect().contains(pos.toPoint());
        if (m_drag->active && inside) {
            drop();
        }
        m_drag.reset();
        m_slideFrom.clear();
        m_pressed = -1;
        setHover(-1, TodoRowPart::None);
        viewport()->update();
        return;
    }
    const int index = itemAt(pos);
    // A click counts only if press and release hit the same item and, for a row, the same part, so
    // sliding off a button before letting go does nothing.
    if (index >= 0 && index == m_pressed) {
        if (m_items[index].kind == Item::Kind::CompletedToggle) {
            setCompletedOpen(!m_completedOpen);
        } else if (m_items[index].kind == Item::Kind::Row) {
            QRectF line = itemBox(index);
            line.setHeight(m_items[index].lineHeight);
            const TodoRowPart part = rowOf(m_items[index]).partAt(line, pos);
            if (part == m_pressedPart) {
                activate(index, part, pos);
            }
        }
    }
    m_pressed = -1;
}

void TodoListView::drop() {
    if (m_drag->to < 0 || m_drag->to == m_drag->from) {
        return; // dropped on itself
    }
    QStringList ids;
    QList<int> openRows;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].kind == Item::Kind::Row && m_items[i].openRow) {
            openRows.append(i);
            ids.append(m_items[i].todo->id);
        }
    }
    // Item indexes count group headers too, so they are turned into positions among the open rows.
    // With headers at 0 and 3 and rows a, b, c at 1, 2, 4, a drag from 1 to 4 becomes a move from
    // 0 to 2 and gives b, c, a.
    const qsizetype from = openRows.indexOf(m_drag->from);
    const qsizetype to = openRows.indexOf(m_drag->to);
    if (from < 0 || to < 0) {
        return;
    }
    ids.move(from, to);
    // The rows start from where they were drawn and slide to their new places.
    QHash<QString, qreal> tops = drawnTops();
    tops.insert(m_items[m_drag->from].todo->id, m_drag->pointer.y() - m_drag->grabOffset);
    // Ended before the store is changed, so that a setContent reached from there finds no drag to
    // follow. The snapshot above has to be taken first, as it depends on the drag.
    m_drag.reset();
    reorderTodos(m_store, ids);
    slideFrom(tops);
}

void TodoListView::activate(int index, TodoRowPart part, const QPointF& viewportPos) {
    // Copied rather than referenced, because a relayout during a store call would rebuild m_items
    // underneath.
    const Ptr<Todo> todo = m_items[index].todo;
    switch (part) {
    case TodoRowPart::Checkbox:
        toggleDone(todo, viewportPos);
        break;
    case TodoRowPart::MyDay:
        toggleMyDay(todo);
        break;
    case TodoRowPart::Delete:
        deleteTodo(m_store, todo->id);
        break;
    case TodoRowPart::CardLink:
        m_store.openCard(todo->cardId);
        break;
    case TodoRowPart::NoteLink:
        m_store.navigate(Route::notes(todo->noteId.value_or(QString())));
        break;
    case TodoRowPart::Main:
        setOpen(todo->id, !isOpen(todo->id));
        break;
    case TodoRowPart::Handle:
    case TodoRowPart::None:
        break;
    }
}

void TodoListView::toggleDone(const Ptr<Todo>& todo, const QPointF& viewportPos) {
    const bool completing = !todo->done;
    if (completing && !prefersReducedMotion()) {
        m_pulseId = todo->id;
        // A pulse still running starts over for the new row. Stopping it does not emit finished,
        // which would clear the id set just above.
        m_pulseAnimation->stop();
        m_pulseAnimation->start();
    }
    // Not read again: it exists for the length of the store call below.
    const CelebrationOrigin origin(viewport(), viewportPos);
    updateTodo(m_store, todo->id, {{QStringLiteral("done"), completing}});
}

// The mark is a date, so one left from yesterday counts as unmarked: the first click replaces it
// with today, the next one sets it to null.
void TodoListView::toggleMyDay(const Ptr<Todo>& todo) {
    const QString today = isoDate(m_store.clock().today());
    const bool marked = todo->myDay == today;
    updateTodo(m_store, todo->id, {{QStringLiteral("myDay"), marked ? QJsonValue(QJsonValue::Null) : today}});
}

// Steps through rows alone, passing over headers and the toggle, and stops at the ends instead of
// wrapping. With nothing focused, Down goes to the first row and Up to the last.
void TodoListView::moveFocus(int step) {
    const QStringList ids = rowIds();
    if (ids.isEmpty()) {
        return;
    }
    const qsizetype at = ids.indexOf(m_focusId);
    const qsizetype next =
        at < 0 ? (step > 0 ? 0 : ids.size() - 1) : std::clamp<qsizetype>(at + step, 0, ids.size() - 1);
    focusTodo(ids[next]);
}

// The keys handled here return without reaching the base class, which would scroll the view on the
// arrow keys. Without a focused row, Space, Enter and Delete do nothing.
void TodoListView::keyPressEvent(QKeyEvent* event) {
    const int index = indexOfTodo(m_focusId);
    switch (event->key()) {
    case Qt::Key_Down:
        moveFocus(1);
        return;
    case Qt::Key_Up:
        moveFocus(-1);
        return;
    case Qt::Key_Space:
        if (index >= 0) {
            QRectF line = itemBox(index);
            line.setHeight(m_items[index].lineHeight);
            // There is no pointer position for a key press, so the centre of the checkbox takes
            // its place.
            toggleDone(m_items[index].todo, rowOf(m_items[index]).partRect(line, TodoRowPart::Checkbox).center());
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (index >= 0) {
            setOpen(m_focusId, !isOpen(m_focusId));
        }
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (index >= 0) {
            deleteTodo(m_store, m_focusId);
        }
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TodoListView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    // During a drag the pointer may leave and come back, so the release does this cleanup instead.
    if (!m_drag) {
        setHover(-1, TodoRowPart::None);
    }
}

bool TodoListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = itemAt(help->pos());
        if (index >= 0 && m_items[index].kind == Item::Kind::Row) {
            QRectF line = itemBox(index);
            line.setHeight(m_items[index].lineHeight);
            const TodoRow row = rowOf(m_items[index]);
            const QString tip = row.toolTip(row.partAt(line, help->pos()));
            if (!tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
        // Reached over anything without a tip of its own, so that the tip of the previous part
        // does not linger.
        QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TodoListView::paintEmpty(QPainter& painter, const QRectF& box) const {
    const Theme& t = theme();
    QRectF area = box.adjusted(24, 36, -24, 0);
    painter.setFont(emojiFont(34));
    painter.setPen(t.color(ThemeColor::Ink));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), 46), Qt::AlignCenter, m_content.emptyIcon);
    painter.setFont(uiFont(16, QFont::DemiBold));
    painter.drawText(QRectF(area.left(), area.top() + 56, area.width(), 24), Qt::AlignCenter, m_content.emptyTitle);
    painter.setFont(uiFont(13));
    painter.setPen(t.color(ThemeColor::Ink2));
    // Long lines are hard to read, so the text is at most 360 wide and centred. It ends at 36 + 86
    // + 60 = 182, within the 220 reserved for the box.
    const qreal width = std::min<qreal>(360, area.width());
    painter.drawText(QRectF(area.center().x() - width / 2, area.top() + 86, width, 60),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_content.emptyText);
}

void TodoListView::paintGroupHeader(QPainter& painter, const QRectF& box, int group) const {
    const TodoDateGroup& dateGroup = m_content.groups[group];
    // The larger inset at the top moves the text down, closer to the rows it heads.
    const QRectF text = box.adjusted(8, 10, -8, -4);
    const QFont strong = uiFont(13, QFont::DemiBold);
    painter.setFont(strong);
    painter.setPen(theme().color(ThemeColor::Ink));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, dateGroup.label);
    // Measured with the bold font the label is drawn in; the lighter font would place the date too
    // far left.
    const qreal x = text.left() + QFontMetricsF(strong).horizontalAdvance(dateGroup.label) + 6;
    painter.setFont(uiFont(13));
    painter.setPen(theme().color(ThemeColor::Ink3));
    painter.drawText(QRectF(x, text.top(), text.right() - x, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("· ") + dateGroup.dateText);
}

void TodoListView::paintCompletedToggle(QPainter& painter, const QRectF& box) const {
    const Theme& t = theme();
    const QString label = tr("Completati · %1").arg(m_content.done.size());
    const QFont font = uiFont(13, QFont::DemiBold);
    // The label starts at 8 + 16 + 6 = 30, so this width leaves 12 to its right. It bounds the
    // hover background only; clicks count across the whole item box.
    const qreal width = 16 + 6 + QFontMetricsF(font).horizontalAdvance(label) + 20;
    const QRectF button(box.left(), box.top(), width, box.height());
    if (m_hover >= 0 && m_items[m_hover].kind == Item::Kind::CompletedToggle) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(t.color(ThemeColor::BgHover));
        painter.drawRoundedRect(button, Theme::RadiusSm, Theme::RadiusSm);
    }
    // The chevron turns from pointing right (closed) to pointing down (open).
    painter.save();
    const QRectF chevron(button.left() + 8, button.center().y() - 8, 16, 16);
    // The origin moves to the icon's centre so that the chevron turns in place; restore undoes
    // this before the label is drawn.
    painter.translate(chevron.center());
    painter.rotate(m_completedOpen ? 0 : -90);
    paintLineIcon(painter, LineIcon::ChevronDown, QRectF(-8, -8, 16, 16), t.color(ThemeColor::Ink2));
    painter.restore();
    painter.setFont(font);
    painter.setPen(t.color(ThemeColor::Ink2));
    painter.drawText(QRectF(chevron.right() + 6, button.top(), width, button.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
}

void TodoListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal viewHeight = viewport()->height();
    const bool dragging = m_drag && m_drag->active;
    for (int i = 0; i < m_items.size(); ++i) {
        if (dragging && i == m_drag->from) {
            continue; // drawn last, above the others
        }
        const Item& item = m_items[i];
        const QRectF box = itemBox(i).translated(0, drawnOffset(i));
        // Items a little outside are still painted, as shadows reach past their box. The loop ends
        // only at 200 below, since offsets can draw a later item higher than this one: in a view
        // 600 high, a top of 700 is skipped and one of 801 ends the loop.
        if (box.bottom() < -40 || box.top() > viewHeight + 40) {
            if (box.top() > viewHeight + 200) {
                break;
            }
            continue;
        }
        switch (item.kind) {
        case Item::Kind::Empty:
            paintEmpty(painter, box);
            break;
        case Item::Kind::GroupHeader:
            paintGroupHeader(painter, box, item.group);
            break;
        case Item::Kind::CompletedToggle:
            paintCompletedToggle(painter, box);
            break;
        case Item::Kind::Row: {
            const bool open = m_details.contains(item.todo->id);
            if (open) {
                // An open row is raised as a card around its line and its details.
                paintSoftShadow(painter, box, Theme::RadiusMd, 2);
                painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
                painter.setBrush(theme().color(ThemeColor::BgSurface));
                // Moved in by half a pixel so that the 1 px outline falls on whole pixels and
                // stays sharp.
                painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
            }
            const bool focused = hasFocus() && item.todo->id == m_focusId;
            if (open && focused) {
                paintFocusRing(painter, box.adjusted(1, 1, -1, -1), Theme::RadiusMd);
            }
            TodoRowState state;
            state.hovered = i == m_hover && !dragging;
            state.focused = focused && !open; // an open row is ringed as a whole
            state.open = open;
            state.pulse = item.todo->id == m_pulseId ? m_pulse : 0;
            QRectF line = box;
            line.setHeight(item.lineHeight);
            rowOf(item).paint(painter, line, state);
            break;
        }
        }
    }
    if (dragging) {
        // The dragged row follows the pointer, lifted above the list.
        const Item& item = m_items[m_drag->from];
        // The horizontal position is fixed, so the row follows the pointer up and down only, and
        // it is drawn as its line alone.
        const QRectF line(kInset, m_drag->pointer.y() - m_drag->grabOffset, viewport()->width() - 2 * kInset,
                          item.lineHeight);
        paintSoftShadow(painter, line, Theme::RadiusSm, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(ThemeColor::BgRaised));
        painter.drawRoundedRect(line, Theme::RadiusSm, Theme::RadiusSm);
        TodoRowState state;
        state.hovered = true;
        rowOf(item).paint(painter, line, state);
    }
}

} // namespace velaro
