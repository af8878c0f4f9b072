/*
 * Checks when a Selector calls back about a value derived from the store's document. Edits go
 * through a real AppStore over in-memory storage, and callbacks leave their trace in local
 * variables that are compared right after each edit. No event loop runs in between, so a callback
 * has to arrive within the edit itself.
 */
#include "core/store/MemoryStorageBridge.h"
#include "core/time/Scheduler.h"
#include "core/todos/TodoOperations.h"
#include "tests/support/TestSupport.h"
#include "ui/widgets/Selector.h"

#include <QtTest>

#include <memory>

using namespace velaro;
using namespace velaro::test;

class TestSelector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void callsBackOnlyWhenTheDerivedValueChanges() {
        ManualClock clock(romeTime(2025, 3, 4, 10));
        ManualScheduler scheduler(clock);
        MemoryStorageBridge storage;
        AppStore store(storage, clock, scheduler);
        store.init();
        // Declared before the selector, so both the owner and the list its callback appends to
        // outlive it.
        QObject owner;
        QList<qsizetype> heard;
        Selector<RecordList<Todo>> todos(
            store, &owner, [](const WorkspaceDocument& doc) { return doc.todos; },
            [&heard](const RecordList<Todo>& list) { heard.append(list.size()); });
        QCOMPARE(todos.value().size(), 0);

        const QString id = createTodo(store, {{QStringLiteral("title"), QStringLiteral("Chiamare")}});
        QCOMPARE(heard, QList<qsizetype>{1});
        // Another part of the document: nothing to do.
        store.update(QStringLiteral("Tema"),
                     [](DocumentDraft& draft) { draft.settings().theme = QStringLiteral("dark"); });
        QCOMPARE(heard, QList<qsizetype>{1});
        updateTodo(store, id, {{QStringLiteral("title"), QStringLiteral("Chiamare Anna")}});
        QCOMPARE(heard, (QList<qsizetype>{1, 1}));
        QCOMPARE(todos.value().first()->title, QStringLiteral("Chiamare Anna"));

        // Gone with its owner: no call after.
        std::unique_ptr<QObject> shortLived = std::make_unique<QObject>();
        int calls = 0;
        {
            // The inner block bounds this selector's life: it is destroyed at the closing brace,
            // before the next change of theme.
            Selector<QString> theme(
                store, shortLived.get(), [](const WorkspaceDocument& doc) { return doc.settings.theme; },
                [&calls](const QString&) { ++calls; });
            store.update(QStringLiteral("Tema"),
                         [](DocumentDraft& draft) { draft.settings().theme = QStringLiteral("light"); });
            QCOMPARE(calls, 1);
        }
        store.update(QStringLiteral("Tema"),
                     [](DocumentDraft& draft) { draft.settings().theme = QStringLiteral("dark"); });
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TestSelector)
#include "tst_selector.moc"
