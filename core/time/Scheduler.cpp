/*
 * Runs delayed one-shot tasks, either on Qt timers or against a manual clock moved by advance.
 * Both schedulers keep pending tasks in a map under rising ids and take a task out before running
 * it, so a task may schedule or cancel others, and cancelling an id that has already run does
 * nothing.
 */
#include "core/time/Scheduler.h"

#include <QTimer>

namespace velaro {

EventLoopScheduler::~EventLoopScheduler() {
    for (auto& [id, timer] : m_timers) {
        delete timer;
    }
}

Scheduler::TimerId EventLoopScheduler::schedule(qint64 delayMs, std::function<void()> task) {
    const TimerId id = m_nextId++;
    auto* timer = new QTimer(m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, m_context, [this, id, task = std::move(task)] {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) {
            return;
        }
        // The timer is still emitting timeout here, so its deletion waits for the event loop.
        it->second->deleteLater();
        m_timers.erase(it);
        task();
    });
    m_timers.emplace(id, timer);
    timer->start(int(std::max<qint64>(0, delayMs)));
    return id;
}

void EventLoopScheduler::cancel(TimerId id) {
    auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        it->second->stop();
        it->second->deleteLater();
        m_timers.erase(it);
    }
}

Scheduler::TimerId ManualScheduler::schedule(qint64 delayMs, std::function<void()> task) {
    const TimerId id = m_nextId++;
    m_tasks.emplace(id, Task{m_clock.nowMs() + std::max<qint64>(0, delayMs), std::move(task)});
    return id;
}

void ManualScheduler::cancel(TimerId id) {
    m_tasks.erase(id);
}

void ManualScheduler::advance(qint64 ms) {
    const qint64 target = m_clock.nowMs() + ms;
    // Searches again after each run, so tasks added on the way count too: one that reschedules
    // itself every 100 ms, first due in 100, runs five times in advance(500).
    for (;;) {
        // Earliest due task; ties run in the order they were scheduled.
        auto next = m_tasks.end();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            // The strict comparison keeps the lower id on a tie.
            if (it->second.dueMs <= target && (next == m_tasks.end() || it->second.dueMs < next->second.dueMs)) {
                next = it;
            }
        }
        if (next == m_tasks.end()) {
            break;
        }
        // The max keeps the clock from going back for a task that is already overdue.
        m_clock.setNow(std::max(m_clock.nowMs(), next->second.dueMs));
        std::function<void()> run = std::move(next->second.run);
        m_tasks.erase(next);
        run();
    }
    m_clock.setNow(target);
}

} // namespace velaro
