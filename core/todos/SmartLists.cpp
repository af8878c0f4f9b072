#include "core/todos/SmartLists.h"

#include "core/util/Dates.h"

#include <algorithm>
#include <array>

namespace velaro {

namespace {

// These ids are compared as literal texts in inOpenRows and fillSmartList. An entry added here
// without a branch in inOpenRows gets no open rows and a count of 0.
constexpr std::array<SmartList, 5> kSmartLists = {{
    {u"today", u"Oggi", u"sun", u"Niente in programma per oggi. Aggiungi un todo o fissane uno con ☀️."},
    {u"upcoming", u"Programmati", u"calendar-clock", u"Nessun todo con una data futura."},
    {u"inbox", u"Inbox", u"inbox", u"Inbox vuota. Tutto smistato!"},
    {u"all", u"Tutti", u"infinity", u"Nessun todo aperto."},
    {u"done", u"Completati", u"check-check", u"Ancora nessun todo completato."},
}};

// Membership is decided against one reading of today, so a render never straddles midnight.
class TodoDay {
public:
    // Reads the clock's day once and derives the ISO text from that same reading, so date
    // comparisons and text comparisons cannot disagree about which day it is.
    TodoDay(const Clock& clock) : m_clock(clock), m_today(clock.today()), m_todayIso(isoDate(m_today)) {}

    QDate today() const { return m_today; }

    // The due day; a date text that does not parse counts as today, as in every date label.
    std::optional<QDate> due(const Todo& todo) const {
        if (!todo.dueDate || todo.dueDate->isEmpty())
            return std::nullopt;
        const QDate date = dateFromIso(*todo.dueDate);
        return date.isValid() ? date : m_today;
    }
    bool dueByToday(const Todo& todo) const {
        const std::optional<QDate> day = due(todo);
        return day && *day <= m_today;
    }
    bool dueAfterToday(const Todo& todo) const {
        const std::optional<QDate> day = due(todo);
        return day && *day > m_today;
    }
    // A mark of an earlier day no longer counts: the day's list empties itself overnight.
    bool markedForToday(const Todo& todo) const { return todo.myDay == m_todayIso; }
    // The completion instant is turned into a day through the clock before comparing, since the
    // stored value is a moment and not a date.
    bool completedToday(const Todo& todo) const { return todo.doneAt && isoDate(*todo.doneAt, m_clock) == m_todayIso; }

    bool inTodayDone(const Todo& todo) const {
        return todo.done && (dueByToday(todo) || markedForToday(todo) || completedToday(todo));
    }

private:
    const Clock& m_clock;
    // Must stay declared before m_todayIso: members are initialised in declaration order, and the
    // text is computed from this date.
    QDate m_today;
    QString m_todayIso;
};

bool inInbox(const Todo& todo) {
    return !todo.listId || todo.listId->isEmpty();
}

// Whether a todo is among a smart list's open rows, which is also what its count counts.
bool inOpenRows(QStringView listId, const Todo& todo, const TodoDay& day) {
    if (todo.done)
        return false;
    if (listId == u"today")
        return day.dueByToday(todo) || day.markedForToday(todo);
    if (listId == u"upcoming")
        return day.dueAfterToday(todo);
    if (listId == u"inbox")
        return inInbox(todo);
    // Any id other than `all` ends as false, so `done` and unknown ids have no open rows and count
    // 0.
    return listId == u"all";
}

template <class Predicate> RecordList<Todo> select(const WorkspaceDocument& doc, Predicate predicate) {
    RecordList<Todo> todos;
    for (const Ptr<Todo>& todo : doc.todos) {
        if (predicate(*todo))
            todos.append(todo);
    }
    return todos;
}

template <class Predicate> int countOf(const WorkspaceDocument& doc, Predicate predicate) {
    return int(std::count_if(doc.todos.cbegin(), doc.todos.cend(), [&](const Ptr<Todo>& t) { return predicate(*t); }));
}

void sortByOrder(RecordList<Todo>& todos) {
    std::stable_sort(todos.begin(), todos.end(),
                     [](const Ptr<Todo>& a, const Ptr<Todo>& b) { return a->order < b->order; });
}

// By due day (none last), then by order.
void sortByDue(RecordList<Todo>& todos, const TodoDay& day) {
    std::stable_sort(todos.begin(), todos.end(), [&](const Ptr<Todo>& a, const Ptr<Todo>& b) {
        const std::optional<QDate> dueA = day.due(*a);
        const std::optional<QDate> dueB = day.due(*b);
        if (dueA != dueB) {
            if (!dueA || !dueB)
                return bool(dueA);
            return *dueA < *dueB;
        }
        return a->order < b->order;
    });
}

// Most recently completed first; without `doneAt` last.
void sortByCompletion(RecordList<Todo>& todos) {
    std::stable_sort(todos.begin(), todos.end(), [](const Ptr<Todo>& a, const Ptr<Todo>& b) {
        // With both stamps missing this yields false in either direction, which makes the two
        // equal, as a strict ordering requires.
        if (!a->doneAt || !b->doneAt)
            return a->doneAt && !b->doneAt;
        return *a->doneAt > *b->doneAt;
    });
}

QList<TodoDateGroup> groupByDue(const RecordList<Todo>& sorted, const TodoDay& day, const Clock& clock) {
    QList<TodoDateGroup> groups;
    for (const Ptr<Todo>& todo : sorted) {
        const QString date = isoDate(*day.due(*todo));
        if (groups.isEmpty() || groups.last().date != date) {
            groups.append(
                {date, relativeDayLabel(date, clock), formatIt(dateFromIso(date), QStringLiteral("d MMMM")), {}});
        }
        groups.last().todos.append(todo);
    }
    return groups;
}

// Splitting at single spaces and joining with them again keeps runs of spaces intact; the empty
// pieces these produce have no first letter and are skipped.
QString capitalisedWords(const QString& text) {
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(u' ');
}

// Fills every part of the content that depends on the smart list's id. `kind` and `list` are left
// at their defaults, which already describe a smart list.
void fillSmartList(TodoListContent& content, const SmartList& smart, const WorkspaceDocument& doc, const TodoDay& day,
                   const Clock& clock) {
    const QStringView id = smart.id;
    content.title = smart.label.toString();
    content.emptyText = smart.emptyText.toString();
    content.showsListLabels = id != u"inbox";
    // Dragging is offered just for the two lists sorted by `order`; in the lists sorted by due
    // day, a new position would be overruled by the date.
    content.openRowsDraggable = id == u"inbox" || id == u"all";
    content.hasCompletedSection = id == u"today" || id == u"inbox";
    content.hasQuickEntry = id != u"done";
    content.quickEntry.marksToday = id == u"today";

    content.open = select(doc, [&](const Todo& t) { return inOpenRows(id, t, day); });
    if (id == u"today" || id == u"upcoming")
        sortByDue(content.open, day);
    else
        sortByOrder(content.open);

    if (id == u"today") {
        content.subtitle = capitalisedWords(formatIt(day.today(), QStringLiteral("EEEE d MMMM")));
        content.done = select(doc, [&](const Todo& t) { return day.inTodayDone(t); });
    } else if (id == u"upcoming") {
        content.groups = groupByDue(content.open, day, clock);
    } else if (id == u"inbox") {
        content.done = select(doc, [](const Todo& t) { return t.done && inInbox(t); });
    } else if (id == u"done") {
        content.done = select(doc, [](const Todo& t) { return t.done; });
        sortByCompletion(content.done);
    }

    if (id == u"done") {
        content.emptyIcon = QStringLiteral("✅");
        content.emptyTitle = QStringLiteral("Niente da mostrare");
    } else {
        content.emptyIcon = id == u"today" ? QStringLiteral("☀️") : QStringLiteral("🌿");
        content.emptyTitle = QStringLiteral("Tutto tranquillo");
    }
}

} // namespace

std::span<const SmartList> smartLists() {
    return kSmartLists;
}

// The result points into the constant array, so it stays valid for the whole run and must not be
// deleted. An id that matches no entry gives null, which callers use to tell user lists from smart
// ones.
const SmartList* smartList(QStringView id) {
    const auto it =
        std::find_if(kSmartLists.begin(), kSmartLists.end(), [&](const SmartList& s) { return s.id == id; });
    return it == kSmartLists.end() ? nullptr : &*it;
}

TodoListContent todoListContent(const WorkspaceDocument& doc, const QString& listId, const Clock& clock) {
    const TodoDay day(clock);
    TodoListContent content;
    content.listId = listId.isEmpty() ? QStringLiteral("today") : listId;

    // Smart ids win over user lists, so a user list whose id equalled one of them could not be
    // reached here.
    if (const SmartList* smart = smartList(content.listId)) {
        fillSmartList(content, *smart, doc, day, clock);
        return content;
    }

    content.emptyIcon = QStringLiteral("🌿");
    content.emptyTitle = QStringLiteral("Tutto tranquillo");
    content.emptyText = QStringLiteral("Lista vuota: aggiungi il primo todo.");
    content.list = findTodoList(doc, content.listId);
    // Title, rows and quick entry target keep their defaults here, and only the empty state is
    // filled.
    if (!content.list) {
        content.kind = TodoListKind::Unknown;
        return content;
    }

    content.kind = TodoListKind::User;
    content.title = content.list->name;
    content.openRowsDraggable = true;
    content.hasCompletedSection = true;
    content.quickEntry.listId = content.list->id;
    content.open = select(doc, [&](const Todo& t) { return !t.done && t.listId == content.list->id; });
    sortByOrder(content.open);
    content.done = select(doc, [&](const Todo& t) { return t.done && t.listId == content.list->id; });
    sortByCompletion(content.done);
    return content;
}

int smartListCount(const WorkspaceDocument& doc, QStringView listId, const Clock& clock) {
    const TodoDay day(clock);
    return countOf(doc, [&](const Todo& t) { return inOpenRows(listId, t, day); });
}

QList<TodoNavItem> todoNavigation(const WorkspaceDocument& doc, const Clock& clock) {
    const TodoDay day(clock);
    QList<TodoNavItem> items;
    for (const SmartList& smart : kSmartLists) {
        const int count = countOf(doc, [&](const Todo& t) { return inOpenRows(smart.id, t, day); });
        TodoNavItem item{smart.id.toString(), smart.label.toString(), smart.icon.toString(), {}, count, true};
        items.append(item);
    }

    // A copy is sorted, because the document is constant and its own sequence of lists must stay
    // as it is.
    RecordList<TodoList> lists = doc.todoLists;
    std::stable_sort(lists.begin(), lists.end(),
                     [](const Ptr<TodoList>& a, const Ptr<TodoList>& b) { return a->order < b->order; });
    for (const Ptr<TodoList>& list : lists) {
        items.append({list->id, list->name, list->icon, list->color,
                      countOf(doc, [&](const Todo& t) { return !t.done && t.listId == list->id; }), false});
    }
    return items;
}

} // namespace velaro
