#pragma once

#include "core/time/Clock.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

namespace velaro {

// Single-shot timers behind an interface, so autosave pauses, coalescing windows and toast lifetimes are tested
// by moving a manual clock instead of sleeping.
class Scheduler {
public:
    using TimerId = quint64;

    virtual ~Scheduler() = default;
    virtual TimerId schedule(qint64 delayMs, std::function<void()> task) = 0;
    virtual void cancel(TimerId id) = 0;
};

// Timers of the event loop of the thread that owns `context`.
class EventLoopScheduler final : public Scheduler {
public:
    explicit EventLoopScheduler(QObject* context) : m_context(context) {}
    ~EventLoopScheduler() override;

    TimerId schedule(qint64 delayMs, std::function<void()> task) override;
    void cancel(TimerId id) override;

private:
    QObject* m_context;
    TimerId m_nextId = 1;
    std::map<TimerId, QTimer*> m_timers;
};

// Runs tasks when the test moves its ManualClock forward through `advance`.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(ManualClock& clock) : m_clock(clock) {}

    TimerId schedule(qint64 delayMs, std::function<void()> task) override;
    void cancel(TimerId id) override;

    // Moves the clock by `ms`, running every task that falls due on the way at its own instant, in due order.
    void advance(qint64 ms);
    int pendingCount() const { return int(m_tasks.size()); }

private:
    struct Task {
        qint64 dueMs;
        std::function<void()> run;
    };
    ManualClock& m_clock;
    TimerId m_nextId = 1;
    std::map<TimerId, Task> m_tasks;
};

} // namespace velaro
