#include "core/domain/Vocabularies.h"
#include "core/todos/TodoOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

QDateTime tuesday() {
    return romeTime(2025, 3, 4, 10, 0);
}

// Lists l1 and l2; todos t1..t4 ordered 0..3, t1 and t2 in l1, t3 in l2.
WorkspaceDocument todosInLists() {
    WorkspaceDocument doc = createEmptyDocument();
    for (const QString& id : {QStringLiteral("l1"), QStringLiteral("l2")}) {
        TodoList list;
        list.id = id;
        list.name = id;
        // The size is read before the append, so l1 gets order 0 and l2 order 1. newListDefaults
        // builds on this when it expects the next list at 2.
        list.order = doc.todoLists.size();
        doc.todoLists.append(makeRecord<TodoList>(list));
    }
    // The null string in fourth place leaves t4 without a list. The loop index also becomes the
    // order, so t1 has 0 and t4 has 3.
    const QStringList lists{QStringLiteral("l1"), QStringLiteral("l1"), QStringLiteral("l2"), QString()};
    for (int i = 0; i < lists.size(); ++i) {
        Todo t = todo(QStringLiteral("t%1").arg(i + 1), i);
        if (!lists[i].isEmpty()) {
            t.listId = lists[i];
        }
        doc.todos.append(makeRecord<Todo>(t));
    }
    return doc;
}

Ptr<Todo> todoOf(const OperationsFixture& f, const QString& id) {
    return findTodo(f.data(), id);
}

} // namespace

class TestTodoOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newTodoComesFirst_data();
    void newTodoComesFirst();
    void newTodoDefaults();
    void linkedTodo_data();
    void linkedTodo();
    void markingDone_data();
    void markingDone();
    void todoEditsCoalesceOnlyWhenAsked_data();
    void todoEditsCoalesceOnlyWhenAsked();
    void deleteTodoOffersUndo();
    void reorderIsOneUndoStep();
    void newListDefaults();
    void listEditsCoalescePerList();
    void deleteListKeepsItsTodos();
};

void TestTodoOperations::newTodoComesFirst_data() {
    QTest::addColumn<QList<double>>("orders");
    QTest::addColumn<double>("expected");

    // The expected order is one below the lowest existing order, where that lowest counts as 0 at
    // most: min(0, 5) - 1 = -1, min(0, -3) - 1 = -4, min(0, -0.5) - 1 = -1.5. An empty document
    // also gives -1.
    QTest::newRow("no todos") << QList<double>{} << -1.0;
    QTest::newRow("lowest order 5") << QList<double>{9, 5} << -1.0;
    QTest::newRow("lowest order -3") << QList<double>{2, -3, 0} << -4.0;
    QTest::newRow("fractional lowest order") << QList<double>{-0.5} << -1.5;
}

void TestTodoOperations::newTodoComesFirst() {
    QFETCH(QList<double>, orders);
    QFETCH(double, expected);

    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    for (double order : orders) {
        doc.todos.append(makeRecord<Todo>(todo(QStringLiteral("t%1").arg(doc.todos.size()), order)));
    }
    f.load(doc);

    const QString id = createTodo(f.store, {{QStringLiteral("title"), QStringLiteral("Chiamare Anna")}});

    QCOMPARE(todoOf(f, id)->order, expected);
}

void TestTodoOperations::newTodoDefaults() {
    OperationsFixture f(tuesday());
    f.load(todosInLists());

    const QString id = createTodo(f.store, {{QStringLiteral("title"), QStringLiteral("Chiamare Anna")},
                                            {QStringLiteral("listId"), QStringLiteral("l2")},
                                            {QStringLiteral("dueDate"), QStringLiteral("2025-03-05")}});

    QVERIFY(id.startsWith(u't'));
    const Ptr<Todo> created = todoOf(f, id);
    QCOMPARE(created->title, QStringLiteral("Chiamare Anna"));
    QCOMPARE(created->listId, QStringLiteral("l2"));
    QCOMPARE(created->dueDate, QStringLiteral("2025-03-05"));
    QCOMPARE(created->notes, QString());
    QVERIFY(!created->done);
    QVERIFY(!created->doneAt && !created->myDay && !created->priority && !created->cardId && !created->noteId);
    QVERIFY(created->subtasks.isEmpty());
    QCOMPARE(created->order, -1.0);
    QCOMPARE(created->createdAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuovo todo"));
}

void TestTodoOperations::linkedTodo_data() {
    QTest::addColumn<QString>("cardTitle");
    QTest::addColumn<QJsonValue>("cardDue");
    QTest::addColumn<QString>("title");
    QTest::newRow("titled, due") << "Preventivo" << QJsonValue(QStringLiteral("2025-03-07")) << "Preventivo";
    QTest::newRow("untitled, no due date") << "" << QJsonValue(QJsonValue::Null) << "Card senza titolo";
    QTest::newRow("blank title") << "   " << QJsonValue(QJsonValue::Null) << "Card senza titolo";
}

void TestTodoOperations::linkedTodo() {
    QFETCH(QString, cardTitle);
    QFETCH(QJsonValue, cardDue);
    QFETCH(QString, title);

    WorkspaceDocument doc = todosInLists();
    Card linked = card(QStringLiteral("c1"), QStringLiteral("b1"));
    linked.title = cardTitle;
    if (cardDue.isString())
        linked.dueDate = cardDue.toString();
    doc.cards.append(makeRecord<Card>(linked));
    OperationsFixture f(tuesday());
    f.load(doc);

    const QString id = createLinkedTodo(f.store, QStringLiteral("c1"));
    const Ptr<Todo> made = todoOf(f, id);
    QVERIFY(made);
    QCOMPARE(made->title, title);
    QCOMPARE(made->cardId, Nullable<QString>(QStringLiteral("c1")));
    QCOMPARE(made->dueDate ? QJsonValue(*made->dueDate) : QJsonValue(QJsonValue::Null), cardDue);
    QCOMPARE(f.undoCount(), 1);

    QVERIFY(createLinkedTodo(f.store, QStringLiteral("gone")).isEmpty());
    QCOMPARE(f.undoCount(), 1);
}

void TestTodoOperations::markingDone_data() {
    QTest::addColumn<bool>("wasDone");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("doneAt"); // "now", "before" or "null"
    QTest::addColumn<int>("celebrations");
    QTest::addColumn<int>("undoEntries");

    QTest::newRow("completing celebrates") << false << "done" << QJsonValue(true) << true << "now" << 1 << 1;
    QTest::newRow("done again renews without celebrating")
        << true << "done" << QJsonValue(true) << true << "now" << 0 << 1;
    QTest::newRow("reopening clears the instant") << true << "done" << QJsonValue(false) << false << "null" << 0 << 1;
    QTest::newRow("other fields keep the instant")
        << true << "title" << QJsonValue(QStringLiteral("Nuovo titolo")) << true << "before" << 0 << 1;
    // A string is not converted to a boolean: the edit has no effect, neither on done nor on the
    // undo history.
    QTest::newRow("done that is no boolean changes nothing")
        << false << "done" << QJsonValue(QStringLiteral("sì")) << false << "null" << 0 << 0;
}

void TestTodoOperations::markingDone() {
    QFETCH(bool, wasDone);
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(bool, done);
    QFETCH(QString, doneAt);
    QFETCH(int, celebrations);
    QFETCH(int, undoEntries);

    OperationsFixture f(tuesday());
    WorkspaceDocument doc = todosInLists();
    // One day (86 400 000 ms) before the start, so a kept instant cannot be mistaken for one
    // written by the edit.
    const qint64 before = f.clock.nowMs() - 86'400'000;
    if (wasDone) {
        Todo t = *doc.todos[0];
        t.done = true;
        t.doneAt = before;
        doc.todos[0] = makeRecord<Todo>(t);
    }
    f.load(doc);
    // The spy is attached after loading, so it counts only celebrations that updateTodo causes.
    // The clock then moves on by a second, which sets the instant of the edit apart from the load
    // time.
    QSignalSpy celebrated(&f.store, &AppStore::celebrationRequested);
    f.clock.advance(1000);

    updateTodo(f.store, QStringLiteral("t1"), {{field, value}});

    const Ptr<Todo> t = todoOf(f, QStringLiteral("t1"));
    QCOMPARE(t->done, done);
    const Nullable<qint64> expectedDoneAt = doneAt == u"now"      ? Nullable<qint64>(f.clock.nowMs())
                                            : doneAt == u"before" ? Nullable<qint64>(before)
                                                                  : std::nullopt;
    QCOMPARE(t->doneAt, expectedDoneAt);
    QCOMPARE(celebrated.size(), celebrations);
    if (celebrations > 0) {
        QCOMPARE(celebrated.first().first().toString(), QStringLiteral("todo"));
    }
    QCOMPARE(f.undoCount(), undoEntries);
    if (undoEntries > 0) {
        QCOMPARE(f.lastLabel(), QStringLiteral("Modifica todo"));
    }
}

void TestTodoOperations::todoEditsCoalesceOnlyWhenAsked_data() {
    QTest::addColumn<bool>("coalesce");
    QTest::addColumn<int>("undoEntries");
    // These numbers cover the two edits of t1 only; the test adds one for t2, which makes 3 steps
    // without coalescing and 2 with it.
    QTest::newRow("by default every edit is a step") << false << 2;
    QTest::newRow("typing coalesces") << true << 1;
}

void TestTodoOperations::todoEditsCoalesceOnlyWhenAsked() {
    QFETCH(bool, coalesce);
    QFETCH(int, undoEntries);
    OperationsFixture f(tuesday());
    f.load(todosInLists());

    updateTodo(f.store, QStringLiteral("t1"), {{QStringLiteral("title"), QStringLiteral("Ch")}}, coalesce);
    f.scheduler.advance(500);
    updateTodo(f.store, QStringLiteral("t1"), {{QStringLiteral("title"), QStringLiteral("Chiamare")}}, coalesce);
    // Another todo's title never merges with this one.
    f.scheduler.advance(500);
    updateTodo(f.store, QStringLiteral("t2"), {{QStringLiteral("title"), QStringLiteral("Scrivere")}}, coalesce);

    QCOMPARE(todoOf(f, QStringLiteral("t1"))->title, QStringLiteral("Chiamare"));
    QCOMPARE(f.undoCount(), undoEntries + 1);
}

void TestTodoOperations::deleteTodoOffersUndo() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = todosInLists();
    f.load(before);

    deleteTodo(f.store, QStringLiteral("t2"));

    QVERIFY(!todoOf(f, QStringLiteral("t2")));
    QCOMPARE(f.data().todos.size(), 3);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina todo"));
    // The toast is copied because running its action adds another toast to the store, and its
    // action is still needed after the checks.
    const Toast toast = f.store.toasts().last();
    QCOMPARE(toast.text, QStringLiteral("Todo eliminato."));
    QCOMPARE(toast.actionLabel, QStringLiteral("Annulla"));

    toast.action();
    QCOMPARE(f.data(), before);

    // Deleting an unknown id changes nothing and shows no toast, so the last one is still the
    // message of the undo above.
    deleteTodo(f.store, QStringLiteral("nope"));
    QCOMPARE(f.data(), before);
    QCOMPARE(f.store.toasts().last().text, QStringLiteral("Annullato: Elimina todo"));
}

void TestTodoOperations::reorderIsOneUndoStep() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = todosInLists();
    f.load(before);

    // Positions in the list become the orders: t3 gets 0, t1 gets 2 and t2 gets 3. t4 is not
    // named, so its record must come through unchanged.
    reorderTodos(f.store, {QStringLiteral("t3"), QStringLiteral("gone"), QStringLiteral("t1"), QStringLiteral("t2")});

    QCOMPARE(todoOf(f, QStringLiteral("t3"))->order, 0.0);
    QCOMPARE(todoOf(f, QStringLiteral("t1"))->order, 2.0); // the missing id still holds position 1
    QCOMPARE(todoOf(f, QStringLiteral("t2"))->order, 3.0);
    QCOMPARE(todoOf(f, QStringLiteral("t4")), findTodo(before, QStringLiteral("t4")));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Riordina todo"));

    // The order they already have records nothing.
    reorderTodos(f.store, {QStringLiteral("t3"), QStringLiteral("gone"), QStringLiteral("t1"), QStringLiteral("t2")});
    QCOMPARE(f.undoCount(), 1);

    // One call changed three orders in a single step, so one undo must restore them all.
    f.store.undo();
    QCOMPARE(f.data(), before);
    f.store.redo();
    QCOMPARE(todoOf(f, QStringLiteral("t3"))->order, 0.0);
}

void TestTodoOperations::newListDefaults() {
    OperationsFixture f(tuesday());
    f.load(todosInLists());

    const QString id = createTodoList(f.store);

    QVERIFY(id.startsWith(QStringLiteral("tl")));
    const Ptr<TodoList> list = findTodoList(f.data(), id);
    QCOMPARE(list->name, QStringLiteral("Nuova lista"));
    QCOMPARE(list->icon, QStringLiteral("📌"));
    // Any colour the palette knows will do; the test does not fix which one is picked.
    QVERIFY(paletteColor(list->color));
    QCOMPARE(list->order, 2.0);
    QCOMPARE(list->createdAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova lista"));

    // Fields passed in replace the defaults, while the order keeps counting: the first new list
    // took 2, so this one takes 3.
    const QString named = createTodoList(
        f.store, {{QStringLiteral("name"), QStringLiteral("Casa")}, {QStringLiteral("color"), QStringLiteral("mint")}});
    QCOMPARE(findTodoList(f.data(), named)->name, QStringLiteral("Casa"));
    QCOMPARE(findTodoList(f.data(), named)->color, QStringLiteral("mint"));
    QCOMPARE(findTodoList(f.data(), named)->order, 3.0);
}

void TestTodoOperations::listEditsCoalescePerList() {
    OperationsFixture f(tuesday());
    f.load(todosInLists());

    updateTodoList(f.store, QStringLiteral("l1"), {{QStringLiteral("name"), QStringLiteral("La")}});
    // List edits merge without a coalesce argument, even across different fields: the name, then
    // the icon 800 ms later, make one step. The edit of l2 follows with no further delay and still
    // starts its own step, as merging is tied to one list.
    f.scheduler.advance(800);
    updateTodoList(f.store, QStringLiteral("l1"), {{QStringLiteral("icon"), QStringLiteral("💼")}});
    QCOMPARE(f.undoCount(), 1);
    updateTodoList(f.store, QStringLiteral("l2"), {{QStringLiteral("name"), QStringLiteral("Casa")}});
    QCOMPARE(f.undoCount(), 2);
    QCOMPARE(f.lastLabel(), QStringLiteral("Modifica lista"));
    QCOMPARE(findTodoList(f.data(), QStringLiteral("l1"))->name, QStringLiteral("La"));
    QCOMPARE(findTodoList(f.data(), QStringLiteral("l1"))->icon, QStringLiteral("💼"));
}

void TestTodoOperations::deleteListKeepsItsTodos() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = todosInLists();
    f.load(before);

    deleteTodoList(f.store, QStringLiteral("l1"));

    QVERIFY(!findTodoList(f.data(), QStringLiteral("l1")));
    QCOMPARE(f.data().todos.size(), 4);
    QCOMPARE(todoOf(f, QStringLiteral("t1"))->listId, Nullable<QString>());
    QCOMPARE(todoOf(f, QStringLiteral("t2"))->listId, Nullable<QString>());
    QCOMPARE(todoOf(f, QStringLiteral("t3")), findTodo(before, QStringLiteral("t3")));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina lista"));

    f.store.undo();
    QCOMPARE(f.data(), before);
}

// The guiless main runs the test slots under a QCoreApplication, so no display is needed. The moc
// include that follows is required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestTodoOperations)
#include "tst_todooperations.moc"
