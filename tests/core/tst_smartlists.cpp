#include "core/todos/SmartLists.h"
#include "core/todos/TodoRowLabels.h"
#include "core/util/Dates.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace velaro;
using velaro::test::romeTime;

namespace {

// Tuesday 4 March 2025, 10:00 in Rome.
QDateTime tuesdayMorning() {
    return romeTime(2025, 3, 4, 10, 0);
}

// Completion stamps are held as milliseconds since the epoch, while due dates and day marks are
// ISO date strings without a time.
qint64 ms(const QDateTime& at) {
    return at.toMSecsSinceEpoch();
}

struct TodoSpec {
    QString id;
    bool done = false;
    Nullable<QString> dueDate;
    Nullable<QString> myDay;
    Nullable<QString> listId;
    double order = 0;
    Nullable<qint64> doneAt = std::nullopt;
};

// Two user lists (l2 comes first by order) and todos meant to fall in and out of every list.
WorkspaceDocument todoDocument() {
    WorkspaceDocument doc;
    doc.todoLists = {makeRecord<TodoList>(TodoList{"l1", "Lavoro", "💼", "teal", 2, 0, {}}),
                     makeRecord<TodoList>(TodoList{"l2", "Casa", "🏠", "rose", 1, 0, {}})};
    const QList<TodoSpec> specs = {
        {"overdue", false, "2025-03-03", std::nullopt, std::nullopt, 5},
        {"markedYesterday", false, std::nullopt, "2025-03-03", "l1", 1},
        {"markedToday", false, std::nullopt, "2025-03-04", "l1", 0},
        {"dueToday", false, "2025-03-04", std::nullopt, "l2", 2},
        {"tomorrowLate", false, "2025-03-05", std::nullopt, std::nullopt, 1},
        {"friday", false, "2025-03-07", std::nullopt, "l2", 0},
        {"tomorrowEarly", false, "2025-03-05", std::nullopt, "l1", 0},
        {"inboxFirst", false, std::nullopt, std::nullopt, std::nullopt, -1},
        {"doneToday", true, std::nullopt, std::nullopt, std::nullopt, 3, ms(romeTime(2025, 3, 4, 8, 0))},
        {"doneLastMonth", true, "2025-02-10", std::nullopt, std::nullopt, 4, ms(romeTime(2025, 2, 10, 9, 0))},
        {"doneNoStamp", true, std::nullopt, std::nullopt, "l1", 6},
        {"doneYesterday", true, std::nullopt, std::nullopt, "l1", 7, ms(romeTime(2025, 3, 3, 23, 30))},
        {"doneFuture", true, "2025-03-20", std::nullopt, "l2", 8, ms(romeTime(2025, 3, 1, 9, 0))},
    };
    // The id doubles as the title, and appending row by row makes the table sequence the document
    // order that ties and some completed sections rely on.
    for (const TodoSpec& spec : specs) {
        Todo todo;
        todo.id = spec.id;
        todo.title = spec.id;
        todo.done = spec.done;
        todo.dueDate = spec.dueDate;
        todo.myDay = spec.myDay;
        todo.listId = spec.listId;
        todo.order = spec.order;
        todo.doneAt = spec.doneAt;
        doc.todos.append(makeRecord<Todo>(todo));
    }
    return doc;
}

QStringList idsOf(const RecordList<Todo>& todos) {
    QStringList ids;
    for (const Ptr<Todo>& todo : todos) {
        ids.append(todo->id);
    }
    return ids;
}

// Sets nothing but id and title, which yields a row without labels. A label seen in a row test
// therefore comes from the fields that test adds.
Todo plainTodo() {
    Todo todo;
    todo.id = QStringLiteral("t1");
    todo.title = QStringLiteral("Scrivere");
    return todo;
}

} // namespace

// Qt Test runs the private slots and calls a slot ending in _data first to fill the table for the
// slot of the same base name. No state is kept between tests, since each one builds its own
// document and clock.
class TestSmartLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void membership_data();
    void membership();
    void listBehaviour_data();
    void listBehaviour();
    void unknownListShowsNothing();
    void todayHeading();
    void upcomingGroups();
    void completedTodayLeavesTodayOvernight();
    void navigation();
    void rowLabels_data();
    void rowLabels();
    void rowLinks();
};

void TestSmartLists::membership_data() {
    QTest::addColumn<QString>("listId");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QStringList>("done");

    QTest::newRow("today: due by today or marked today, by due date then order; done in document order")
        << "today" << QStringList{"overdue", "dueToday", "markedToday"} << QStringList{"doneToday", "doneLastMonth"};
    QTest::newRow("no list id shows today")
        << "" << QStringList{"overdue", "dueToday", "markedToday"} << QStringList{"doneToday", "doneLastMonth"};
    QTest::newRow("upcoming: due after today, by due date then order")
        << "upcoming" << QStringList{"tomorrowEarly", "tomorrowLate", "friday"} << QStringList{};
    QTest::newRow("inbox: without list, by order; done in document order")
        << "inbox" << QStringList{"inboxFirst", "tomorrowLate", "overdue"} << QStringList{"doneToday", "doneLastMonth"};
    // Orders run -1, then 0 three times, 1 twice, 2 and 5. Within the ties the document order
    // decides, so the sort has to be stable.
    QTest::newRow("all: every open todo by order")
        << "all" << QStringList{"inboxFirst",      "markedToday",  "friday",   "tomorrowEarly",
                                "markedYesterday", "tomorrowLate", "dueToday", "overdue"}
        << QStringList{};
    // The stamps fall on 4 March, 3 March, 1 March and 10 February. The due date plays no part:
    // doneFuture, due on 20 March, is placed by its completion on 1 March.
    QTest::newRow("done: most recently completed first, no stamp last")
        << "done" << QStringList{}
        << QStringList{"doneToday", "doneYesterday", "doneFuture", "doneLastMonth", "doneNoStamp"};
    QTest::newRow("user list: open by order, done most recent first")
        << "l1" << QStringList{"markedToday", "tomorrowEarly", "markedYesterday"}
        << QStringList{"doneYesterday", "doneNoStamp"};
}

// The column names and types fetched here must match those declared in the data slot, or Qt Test
// aborts the run.
void TestSmartLists::membership() {
    QFETCH(QString, listId);
    QFETCH(QStringList, open);
    QFETCH(QStringList, done);
    const TodoListContent content = todoListContent(todoDocument(), listId, ManualClock(tuesdayMorning()));
    QCOMPARE(idsOf(content.open), open);
    QCOMPARE(idsOf(content.done), done);
}

void TestSmartLists::listBehaviour_data() {
    QTest::addColumn<QString>("listId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("listLabels");
    QTest::addColumn<bool>("draggable");
    QTest::addColumn<bool>("completedSection");
    QTest::addColumn<bool>("quickEntry");
    QTest::addColumn<QuickTodoTarget>("target");
    QTest::addColumn<QString>("emptyIcon");
    QTest::addColumn<QString>("emptyTitle");
    QTest::addColumn<QString>("emptyText");

    const Nullable<QString> inbox;
    QTest::newRow("today") << "today"
                           << "Oggi" << true << false << true << true << QuickTodoTarget{inbox, true} << "☀️"
                           << "Tutto tranquillo"
                           << "Niente in programma per oggi. Aggiungi un todo o fissane uno con ☀️.";
    QTest::newRow("upcoming") << "upcoming"
                              << "Programmati" << true << false << false << true << QuickTodoTarget{inbox, false} << "🌿"
                              << "Tutto tranquillo"
                              << "Nessun todo con una data futura.";
    QTest::newRow("inbox") << "inbox"
                           << "Inbox" << false << true << true << true << QuickTodoTarget{inbox, false} << "🌿"
                           << "Tutto tranquillo"
                           << "Inbox vuota. Tutto smistato!";
    QTest::newRow("all") << "all"
                         << "Tutti" << true << true << false << true << QuickTodoTarget{inbox, false} << "🌿"
                         << "Tutto tranquillo"
                         << "Nessun todo aperto.";
    QTest::newRow("done") << "done"
                          << "Completati" << true << false << false << false << QuickTodoTarget{inbox, false} << "✅"
                          << "Niente da mostrare"
                          << "Ancora nessun todo completato.";
    // A user list takes its title from the document, hides list labels on its rows and sends quick
    // entries to itself.
    QTest::newRow("user list") << "l2"
                               << "Casa" << false << true << true << true
                               << QuickTodoTarget{QStringLiteral("l2"), false} << "🌿"
                               << "Tutto tranquillo"
                               << "Lista vuota: aggiungi il primo todo.";
}

void TestSmartLists::listBehaviour() {
    QFETCH(QString, listId);
    QFETCH(QString, title);
    QFETCH(bool, listLabels);
    QFETCH(bool, draggable);
    QFETCH(bool, completedSection);
    QFETCH(bool, quickEntry);
    QFETCH(QuickTodoTarget, target);
    QFETCH(QString, emptyIcon);
    QFETCH(QString, emptyTitle);
    QFETCH(QString, emptyText);

    // The quick entry target is compared field by field below, so a failure shows which half of it
    // differs.
    const TodoListContent content = todoListContent(todoDocument(), listId, ManualClock(tuesdayMorning()));
    QCOMPARE(content.listId, listId);
    QCOMPARE(content.title, title);
    QCOMPARE(content.showsListLabels, listLabels);
    QCOMPARE(content.openRowsDraggable, draggable);
    QCOMPARE(content.hasCompletedSection, completedSection);
    QCOMPARE(content.hasQuickEntry, quickEntry);
    QCOMPARE(content.quickEntry.listId, target.listId);
    QCOMPARE(content.quickEntry.marksToday, target.marksToday);
    QCOMPARE(content.emptyIcon, emptyIcon);
    QCOMPARE(content.emptyTitle, emptyTitle);
    QCOMPARE(content.emptyText, emptyText);
}

// An id matching neither a smart list nor a user list gives a valid, empty result rather than a
// failure.
void TestSmartLists::unknownListShowsNothing() {
    const TodoListContent content =
        todoListContent(todoDocument(), QStringLiteral("tl-gone"), ManualClock(tuesdayMorning()));
    QCOMPARE(content.kind, TodoListKind::Unknown);
    QVERIFY(content.title.isEmpty());
    QVERIFY(content.open.isEmpty());
    QVERIFY(content.done.isEmpty());
    QVERIFY(content.hasQuickEntry);
    QCOMPARE(content.quickEntry.listId, Nullable<QString>());
    QVERIFY(!content.quickEntry.marksToday);
    QVERIFY(!content.hasCompletedSection);
    QCOMPARE(content.emptyText, QStringLiteral("Lista vuota: aggiungi il primo todo."));
}

// Today carries the written-out date as its subtitle, with capitalised weekday and month; the
// inbox has none.
void TestSmartLists::todayHeading() {
    const TodoListContent today =
        todoListContent(todoDocument(), QStringLiteral("today"), ManualClock(tuesdayMorning()));
    QCOMPARE(today.kind, TodoListKind::Smart);
    QCOMPARE(today.subtitle, QStringLiteral("Martedì 4 Marzo"));
    const TodoListContent inbox =
        todoListContent(todoDocument(), QStringLiteral("inbox"), ManualClock(tuesdayMorning()));
    QVERIFY(inbox.subtitle.isEmpty());
}

void TestSmartLists::upcomingGroups() {
    const TodoListContent content =
        todoListContent(todoDocument(), QStringLiteral("upcoming"), ManualClock(tuesdayMorning()));
    QCOMPARE(content.groups.size(), 2);
    QCOMPARE(content.groups[0].date, QStringLiteral("2025-03-05"));
    QCOMPARE(content.groups[0].label, QStringLiteral("Domani"));
    QCOMPARE(content.groups[0].dateText, QStringLiteral("5 marzo"));
    QCOMPARE(idsOf(content.groups[0].todos), (QStringList{"tomorrowEarly", "tomorrowLate"}));
    QCOMPARE(content.groups[1].date, QStringLiteral("2025-03-07"));
    QCOMPARE(content.groups[1].label, QStringLiteral("venerdì"));
    QCOMPARE(content.groups[1].dateText, QStringLiteral("7 marzo"));
    QCOMPARE(idsOf(content.groups[1].todos), (QStringList{"friday"}));
}

// The same document is read two minutes apart, on either side of midnight in Rome, so only the
// clock can cause the difference.
void TestSmartLists::completedTodayLeavesTodayOvernight() {
    const WorkspaceDocument doc = todoDocument();
    const TodoListContent lateEvening =
        todoListContent(doc, QStringLiteral("today"), ManualClock(romeTime(2025, 3, 4, 23, 59)));
    QVERIFY(idsOf(lateEvening.done).contains(QStringLiteral("doneToday")));
    QVERIFY(idsOf(lateEvening.open).contains(QStringLiteral("markedToday")));

    // doneToday has no due date and was in the list only through its stamp of 4 March, which is
    // now yesterday.
    const TodoListContent nextMorning =
        todoListContent(doc, QStringLiteral("today"), ManualClock(romeTime(2025, 3, 5, 0, 1)));
    QVERIFY(!idsOf(nextMorning.done).contains(QStringLiteral("doneToday")));
    // Yesterday's mark no longer counts; tomorrow's due dates now do.
    QCOMPARE(idsOf(nextMorning.open), (QStringList{"overdue", "dueToday", "tomorrowEarly", "tomorrowLate"}));
}

// Smart lists come first in a fixed sequence, followed by user lists sorted by their order value:
// l2 has 1 and l1 has 2, the reverse of the document.
void TestSmartLists::navigation() {
    const QList<TodoNavItem> items = todoNavigation(todoDocument(), ManualClock(tuesdayMorning()));
    QStringList ids;
    QList<int> counts;
    for (const TodoNavItem& item : items) {
        ids.append(item.id);
        counts.append(item.count);
    }
    QCOMPARE(ids, (QStringList{"today", "upcoming", "inbox", "all", "done", "l2", "l1"}));
    QCOMPARE(counts, (QList<int>{3, 3, 3, 8, 0, 2, 3}));
    QVERIFY(items[0].smart);
    QCOMPARE(items[0].label, QStringLiteral("Oggi"));
    QVERIFY(!items[5].smart);
    QCOMPARE(items[5].label, QStringLiteral("Casa"));
    QCOMPARE(items[5].icon, QStringLiteral("🏠"));
    QCOMPARE(items[5].color, QStringLiteral("rose"));
}

void TestSmartLists::rowLabels_data() {
    QTest::addColumn<Todo>("todo");
    QTest::addColumn<QString>("dueLabel");
    QTest::addColumn<QString>("urgency");
    QTest::addColumn<bool>("markedForToday");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("subtasks");
    QTest::addColumn<bool>("empty");

    Todo bare = plainTodo();
    QTest::newRow("nothing to show") << bare << ""
                                     << "none" << false << ""
                                     << "" << true;

    Todo overdue = plainTodo();
    overdue.dueDate = QStringLiteral("2025-03-03");
    QTest::newRow("due yesterday: overdue") << overdue << "Ieri"
                                            << "overdue" << false << ""
                                            << "" << false;
    Todo doneOverdue = overdue;
    doneOverdue.done = true;
    QTest::newRow("done: no urgency") << doneOverdue << "Ieri"
                                      << "none" << false << ""
                                      << "" << false;
    Todo soon = plainTodo();
    soon.dueDate = QStringLiteral("2025-03-07");
    QTest::newRow("in three days") << soon << "venerdì"
                                   << "soon" << false << ""
                                   << "" << false;

    Todo marked = plainTodo();
    marked.myDay = QStringLiteral("2025-03-04");
    QTest::newRow("marked for today") << marked << ""
                                      << "none" << true << ""
                                      << "" << false;
    Todo markedDone = marked;
    markedDone.done = true;
    QTest::newRow("marked but done: no sun") << markedDone << ""
                                             << "none" << false << ""
                                             << "" << true;
    Todo markedYesterday = plainTodo();
    markedYesterday.myDay = QStringLiteral("2025-03-03");
    QTest::newRow("marked yesterday: no sun") << markedYesterday << ""
                                              << "none" << false << ""
                                              << "" << true;

    Todo urgent = plainTodo();
    urgent.priority = QStringLiteral("high");
    QTest::newRow("priority") << urgent << ""
                              << "none" << false << "Alta"
                              << "" << false;

    Todo withSubtasks = plainTodo();
    withSubtasks.subtasks = {ChecklistItem{"s1", "a", true, {}}, ChecklistItem{"s2", "b", false, {}},
                             ChecklistItem{"s3", "c", false, {}}};
    QTest::newRow("subtasks") << withSubtasks << ""
                              << "none" << false << ""
                              << "1/3" << false;
}

void TestSmartLists::rowLabels() {
    QFETCH(Todo, todo);
    QFETCH(QString, dueLabel);
    QFETCH(QString, urgency);
    QFETCH(bool, markedForToday);
    QFETCH(QString, priority);
    QFETCH(QString, subtasks);
    QFETCH(bool, empty);

    const TodoRowLabels labels = todoRowLabels(todoDocument(), todo, true, ManualClock(tuesdayMorning()));
    QCOMPARE(labels.dueLabel, dueLabel);
    QCOMPARE(labels.dueUrgency, urgency);
    QCOMPARE(labels.markedForToday, markedForToday);
    // An absent priority is mapped to an empty string so that it can be compared with the table
    // column.
    QCOMPARE(labels.priority ? labels.priority->label.toString() : QString(), priority);
    QCOMPARE(labels.subtasks, subtasks);
    QCOMPARE(labels.isEmpty(), empty);
    QCOMPARE(todoRowHasLabels(todoDocument(), todo, true, todayIso(ManualClock(tuesdayMorning()))), !empty);
}

void TestSmartLists::rowLinks() {
    WorkspaceDocument doc = todoDocument();
    Card titled;
    titled.id = QStringLiteral("c1");
    titled.title = QStringLiteral("Preventivo");
    Card untitled;
    untitled.id = QStringLiteral("c2");
    doc.cards = {makeRecord<Card>(titled), makeRecord<Card>(untitled)};
    const ManualClock clock(tuesdayMorning());

    Todo todo = plainTodo();
    todo.listId = QStringLiteral("l1");
    todo.cardId = QStringLiteral("c1");
    todo.noteId = QStringLiteral("n-gone");
    TodoRowLabels labels = todoRowLabels(doc, todo, true, clock);
    QVERIFY(labels.list);
    QCOMPARE(labels.list->name, QStringLiteral("Lavoro"));
    QCOMPARE(labels.cardLink, std::optional<QString>(QStringLiteral("Preventivo")));
    QVERIFY(labels.noteLink); // the note is gone, the link stays

    // Rows of a list that does not show list labels; an untitled card reads "card".
    todo.cardId = QStringLiteral("c2");
    labels = todoRowLabels(doc, todo, false, clock);
    QVERIFY(!labels.list);
    QVERIFY(todoRowHasLabels(doc, todo, false, todayIso(clock)));
    QCOMPARE(labels.cardLink, std::optional<QString>(QStringLiteral("card")));

    // A card that no longer exists shows no link; a list that no longer exists no label.
    todo.cardId = QStringLiteral("c-gone");
    todo.listId = QStringLiteral("l-gone");
    // The note link does not depend on the note existing, so the id has to be cleared before the
    // row can become empty.
    todo.noteId = std::nullopt;
    labels = todoRowLabels(doc, todo, true, clock);
    QVERIFY(!labels.cardLink);
    QVERIFY(!labels.list);
    QVERIFY(!labels.noteLink);
    QVERIFY(labels.isEmpty());
    QVERIFY(!todoRowHasLabels(doc, todo, true, todayIso(clock)));
}

// Runs the tests with a core application and no GUI. The moc file is included after it because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestSmartLists)
#include "tst_smartlists.moc"
