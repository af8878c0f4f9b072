#pragma once

#include "server/storage/Storage.h"

#include <QDebug>
#include <QList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velaro::server {

// At the end of a worker's thread, which owns the connection: a failure is only logged. `role` names it.
inline void closeStorage(Storage& storage, const char* role) {
    try {
        storage.close();
    } catch (const StorageError& error) {
        qWarning().noquote() << "closing the" << role << "storage failed:" << error.what();
    }
}

// A thread that works through requests in the order they were submitted, up to `maxGroup` of those waiting
// together at a time, so that the thread serving the sockets goes on meanwhile. Outcomes come back in the same
// order: `outcomesReady` is called on the worker's thread after each group, and takeOutcomes() hands them over.
// `finish` runs last on the worker's thread, which owns whatever `work` uses (a storage connection).
template <typename Request, typename Outcome> class StorageWorker {
public:
    using Work = std::function<QList<Outcome>(const QList<Request>& group)>;

    StorageWorker(qsizetype maxGroup, Work work, std::function<void()> finish, std::function<void()> outcomesReady)
        : m_maxGroup(maxGroup), m_work(std::move(work)), m_finish(std::move(finish)),
          m_outcomesReady(std::move(outcomesReady)), m_thread([this] { run(); }) {}
    ~StorageWorker() { stop(); }
    StorageWorker(const StorageWorker&) = delete;
    StorageWorker& operator=(const StorageWorker&) = delete;

    void submit(Request request) {
        {
            const std::lock_guard lock(m_mutex);
            Q_ASSERT(!m_stopping);
            m_queue.append(std::move(request));
        }
        m_wake.notify_one();
    }
    QList<Outcome> takeOutcomes() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_outcomes, {});
    }
    // Submitted requests without their outcome handed over yet.
    bool busy() const {
        const std::lock_guard lock(m_mutex);
        return m_working || !m_queue.isEmpty() || !m_outcomes.isEmpty();
    }
    // Blocks until every request submitted so far has its outcome waiting.
    void waitIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_working && m_queue.isEmpty(); });
    }
    // Works through what was submitted, then ends the thread. Nothing may be submitted afterwards.
    void stop() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.isEmpty(); });
            if (m_queue.isEmpty())
                break; // stopping, with everything done
            const QList<Request> group = m_queue.first(std::min(m_queue.size(), m_maxGroup));
            m_queue.remove(0, group.size());
            m_working = true;
            lock.unlock();
            QList<Outcome> outcomes = m_work(group);
            lock.lock();
            m_outcomes.append(std::move(outcomes));
            m_working = false;
            m_idle.notify_all();
            lock.unlock();
            m_outcomesReady();
            lock.lock();
        }
        lock.unlock();
        m_finish();
    }

    const qsizetype m_maxGroup;
    Work m_work;
    std::function<void()> m_finish;
    std::function<void()> m_outcomesReady;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QList<Request> m_queue;
    QList<Outcome> m_outcomes;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts once everything else is there
};

} // namespace velaro::server
