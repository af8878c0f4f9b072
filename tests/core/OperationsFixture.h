#pragma once

// A store on memory storage with a manual clock and manual timers, and small builders of the records that the
// operation tests start from.

#include "core/document/WorkspaceDocument.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/time/Scheduler.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TestSupport.h"

namespace velaro::test {

struct OperationsFixture {
    explicit OperationsFixture(const QDateTime& start)
        : clock(start), scheduler(clock), store(storage, clock, scheduler) {}

    // Starts from this document with an empty history.
    void load(const WorkspaceDocument& doc) { store.replaceWorkspace(doc); }
    int undoCount() const { return int(store.past().size()); }
    QString lastLabel() const { return store.past().empty() ? QString() : store.past().back().label; }
    const WorkspaceDocument& data() const { return store.data(); }

    ManualClock clock;
    ManualScheduler scheduler;
    MemoryStorageBridge storage;
    AppStore store;
};

inline Column column(const QString& id, const QString& category) {
    Column column;
    column.id = id;
    column.name = id;
    column.category = category;
    return column;
}

// A board with the columns "todo", "doing" and "done", each of the category of its name.
inline Board board(const QString& id) {
    Board board;
    board.id = id;
    board.title = id;
    board.statuses = {column(QStringLiteral("todo"), QStringLiteral("todo")),
                      column(QStringLiteral("doing"), QStringLiteral("doing")),
                      column(QStringLiteral("done"), QStringLiteral("done"))};
    return board;
}

inline Card card(const QString& id, const QString& boardId, const QString& status = QStringLiteral("todo")) {
    Card card;
    card.id = id;
    card.boardId = boardId;
    card.status = status;
    return card;
}

inline Sprint sprint(const QString& id, const QString& boardId, const QString& state, const QString& startDate,
                     const QString& endDate) {
    Sprint sprint;
    sprint.id = id;
    sprint.boardId = boardId;
    sprint.name = id;
    sprint.state = state;
    sprint.startDate = startDate;
    sprint.endDate = endDate;
    return sprint;
}

inline Todo todo(const QString& id, double order = 0) {
    Todo todo;
    todo.id = id;
    todo.title = id;
    todo.order = order;
    return todo;
}

} // namespace velaro::test
