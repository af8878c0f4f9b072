#pragma once

// The application's store for the benchmarks that drive widgets: memory storage, a fixed morning, a document loaded;
// and, for those that drive the whole window, the window over it, shown.

#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/time/Scheduler.h"
#include "ui/shell/MainWindow.h"

#include <QTimeZone>
#include <QtTest>

namespace velaro::bench {

// Before the QApplication: offscreen unless a platform was chosen.
inline void offscreenByDefault() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

struct BenchStore {
    explicit BenchStore(const WorkspaceDocument& doc)
        : clock(QDateTime(QDate(2025, 3, 4), QTime(10, 0), QTimeZone("Europe/Rome"))), scheduler(clock),
          store(storage, clock, scheduler) {
        store.init();
        store.replaceWorkspace(doc);
    }

    ManualClock clock;
    ManualScheduler scheduler;
    MemoryStorageBridge storage;
    AppStore store;
};

struct BenchWindow : BenchStore {
    explicit BenchWindow(const WorkspaceDocument& doc) : BenchStore(doc), window(store) {
        window.resize(MainWindow::kInitialSize);
        window.show();
    }
    // False when the window never appeared.
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }

    MainWindow window;
};

} // namespace velaro::bench
