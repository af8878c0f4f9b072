/*
 * Looks up records and board parts by id. Document collections go through indexOfRecord and its
 * per-thread position hints, while the short lists inside a board are scanned directly. An id that
 * is not found gives null, which callers have to check.
 */
#include "core/document/WorkspaceDocument.h"

#include "core/document/RecordIndex.h"

#include <algorithm>

namespace velaro {

namespace {

// The result shares ownership of the record, so it outlives the document it came from and keeps
// showing the record as it was.
template <class T> Ptr<T> findById(const RecordList<T>& records, const QString& id) {
    const qsizetype index = indexOfRecord(records, id);
    return index < 0 ? nullptr : records[index];
}

// The pointer leads into the list itself: it is good only while the board lives and that list is
// not modified.
template <class T> const T* findInValues(const QList<T>& values, const QString& id) {
    auto it = std::find_if(values.cbegin(), values.cend(), [&](const T& v) { return v.id == id; });
    return it == values.cend() ? nullptr : &*it;
}

} // namespace

const Column* Board::column(const QString& columnId) const {
    return findInValues(statuses, columnId);
}
const PropertyDef* Board::property(const QString& propertyId) const {
    return findInValues(properties, propertyId);
}
const ChoiceOption* Board::tag(const QString& tagId) const {
    return findInValues(tags, tagId);
}
const BoardView* Board::view(const QString& viewId) const {
    return findInValues(views, viewId);
}

WorkspaceDocument createEmptyDocument() {
    return WorkspaceDocument{};
}

Ptr<Person> findPerson(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.people, id);
}
Ptr<Workstream> findWorkstream(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.workstreams, id);
}
Ptr<Board> findBoard(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.boards, id);
}
Ptr<Card> findCard(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.cards, id);
}
Ptr<Sprint> findSprint(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.sprints, id);
}
Ptr<Roadmap> findRoadmap(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.roadmaps, id);
}
Ptr<Note> findNote(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.notes, id);
}
Ptr<TodoList> findTodoList(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.todoLists, id);
}
Ptr<Todo> findTodo(const WorkspaceDocument& doc, const QString& id) {
    return findById(doc.todos, id);
}

Ptr<Person> findMe(const WorkspaceDocument& doc) {
    // An absent `isMe` counts as false.
    auto it = std::find_if(doc.people.cbegin(), doc.people.cend(),
                           [](const Ptr<Person>& p) { return p->isMe.value_or(false); });
    return it == doc.people.cend() ? nullptr : *it;
}

bool isDoneStatus(const Board& board, const QString& columnId) {
    const Column* column = board.column(columnId);
    // The category decides, not the column's name or id, so several columns of one board may count
    // as done. An unknown column id gives false.
    return column && column->category == QLatin1String("done");
}

} // namespace velaro
