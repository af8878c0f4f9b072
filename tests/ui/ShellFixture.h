#pragma once

// A loaded application window over memory storage with manual time, and small builders of the records the shell
// tests start from.

#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/util/Dates.h"
#include "tests/support/TestSupport.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Sidebar.h"

#include <memory>

namespace velaro::test {

// Whether the workspace has been through the first-run greeting. The frame's tests start past it (and past the
// day's backup); the greeting's own tests start before it, on a fresh data folder.
enum class FirstRun { Done, Pending };

struct ShellFixture {
    explicit ShellFixture(
        const WorkspaceDocument& doc = createEmptyDocument(),
        MemoryStorageBridge::Persistence persistence = MemoryStorageBridge::Persistence::StandsForDisk,
        FirstRun firstRun = FirstRun::Done)
        : clock(romeTime(2025, 3, 4, 10)), scheduler(clock), storage(persistence), store(storage, clock, scheduler) {
        WorkspaceDocument start = doc;
        if (firstRun == FirstRun::Done) {
            // Greeted earlier and backed up today already (a save is one save), and on disk as such.
            start.settings.onboarded = true;
            start.settings.lastBackup = todayIso(clock);
            storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), serializeDocument(start));
        }
        store.init();
        store.replaceWorkspace(start);
        window = std::make_unique<MainWindow>(store);
        window->show();
    }

    Sidebar* sidebar() const { return window->findChild<Sidebar*>(); }
    NavItem* item(const QString& name) const { return window->findChild<NavItem*>(name); }
    // Visible sidebar rows in order, by object name.
    QStringList rows(const QString& prefix) const {
        QStringList names;
        for (const NavItem* item : sidebar()->findChildren<NavItem*>()) {
            // isVisibleTo asks only whether something between the row and the sidebar is hidden,
            // so the answer does not depend on the window being on screen.
            if (item->isVisibleTo(sidebar()) && item->objectName().startsWith(prefix)) {
                names.append(item->objectName());
            }
        }
        return names;
    }

    // The order of these members matters: each is built from ones above it, and destruction runs
    // backwards, so the window goes while the store it uses still exists.
    ManualClock clock;
    ManualScheduler scheduler;
    MemoryStorageBridge storage;
    AppStore store;
    std::unique_ptr<MainWindow> window;
};

inline Ptr<Workstream> workstream(const QString& id, double order, const QString& color = QStringLiteral("mint")) {
    Workstream w;
    w.id = id;
    w.name = id;
    w.color = color;
    w.order = order;
    return makeRecord<Workstream>(w);
}

inline Ptr<Board> board(const QString& id, const Nullable<QString>& workstreamId, bool favorite = false) {
    Board b;
    b.id = id;
    b.title = id;
    b.workstreamId = workstreamId;
    b.favorite = favorite;
    return makeRecord<Board>(b);
}

inline Ptr<Todo> todo(const QString& id, bool done, const Nullable<QString>& due, const Nullable<QString>& myDay) {
    Todo t;
    t.id = id;
    t.title = id;
    t.done = done;
    t.dueDate = due;
    t.myDay = myDay;
    return makeRecord<Todo>(t);
}

} // namespace velaro::test
