#include "server/sync/PushWriter.h"

#include "server/sync/ChangeRules.h"

#include <QDebug>
#include <QJsonObject>

#include <variant>

namespace velaro::server {

namespace {

PushOutcome outcomeOf(const PushRequest& request, PushOutcome::Result result) {
    PushOutcome outcome;
    outcome.connectionId = request.connectionId;
    outcome.workspaceId = request.workspaceId;
    outcome.reqId = request.reqId;
    outcome.result = result;
    return outcome;
}

} // namespace

PushWriter::PushWriter(std::unique_ptr<Storage> storage, std::function<void()> outcomesReady)
    : m_storage(std::move(storage)), m_outcomesReady(std::move(outcomesReady)), m_thread([this] { run(); }) {}

PushWriter::~PushWriter() {
    stop();
}

void PushWriter::submit(PushRequest request) {
    {
        const std::lock_guard lock(m_mutex);
        Q_ASSERT(!m_stopping);
        m_queue.append(std::move(request));
    }
    m_wake.notify_one();
}

QList<PushOutcome> PushWriter::takeOutcomes() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_outcomes, {});
}

bool PushWriter::busy() const {
    const std::lock_guard lock(m_mutex);
    return m_working || !m_queue.isEmpty() || !m_outcomes.isEmpty();
}

void PushWriter::waitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_working && m_queue.isEmpty(); });
}

void PushWriter::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void PushWriter::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.isEmpty(); });
        if (m_queue.isEmpty())
            break; // stopping, with everything stored
        const QList<PushRequest> group = m_queue.first(std::min(m_queue.size(), kMaxGroup));
        m_queue.remove(0, group.size());
        m_working = true;
        lock.unlock();
        QList<PushOutcome> outcomes = store(group);
        lock.lock();
        m_outcomes.append(std::move(outcomes));
        m_working = false;
        m_idle.notify_all();
        lock.unlock();
        m_outcomesReady();
        lock.lock();
    }
    lock.unlock();
    // The connection belongs to this thread: it closes here.
    try {
        m_storage->close();
    } catch (const StorageError& error) {
        qWarning().noquote() << "closing the push storage failed:" << error.what();
    }
}

QList<PushOutcome> PushWriter::store(const QList<PushRequest>& group) {
    QList<PushOutcome> outcomes;
    try {
        if (!m_opened) {
            m_storage->open();
            m_opened = true;
        }
        Transaction transaction(*m_storage);
        for (const PushRequest& request : group)
            outcomes.append(storeOne(request));
        transaction.commit();
    } catch (const StorageError& error) {
        qWarning().noquote() << "push failed:" << error.what();
        if (m_opened)
            m_storage->recover();
        // Nothing of the group is stored: each client sends its push again.
        outcomes.clear();
        for (const PushRequest& request : group)
            outcomes.append(outcomeOf(request, PushOutcome::Result::Failed));
    }
    return outcomes;
}

PushOutcome PushWriter::storeOne(const PushRequest& request) {
    PushOutcome outcome = outcomeOf(request, PushOutcome::Result::NotMember);
    const QString& workspaceId = request.workspaceId;
    if (!m_storage->lockWorkspace(workspaceId) || !m_storage->member(workspaceId, request.userId))
        return outcome;
    outcome.result = PushOutcome::Result::Stored;
    outcome.before = outcome.head = m_storage->workspaceVersion(workspaceId);
    auto reject = [&outcome](const RejectedChange& change) {
        outcome.rejected.append(QJsonObject{{QStringLiteral("kind"), change.kind},
                                            {QStringLiteral("id"), change.id},
                                            {QStringLiteral("reason"), change.reason}});
    };
    for (const QJsonValue& op : request.ops) {
        const auto parsed = parseChange(op);
        if (const auto* refused = std::get_if<RejectedChange>(&parsed)) {
            reject(*refused);
            continue;
        }
        const auto& change = std::get<IncomingChange>(parsed);
        const auto next = applyChange(change, m_storage->entity(workspaceId, change.kind, change.id), request.userId,
                                      outcome.head + 1);
        if (const auto* refused = std::get_if<RejectedChange>(&next)) {
            reject(*refused);
            continue;
        }
        m_storage->putEntity(workspaceId, std::get<EntityRecord>(next));
        outcome.accepted.append(std::get<EntityRecord>(std::move(next)));
        ++outcome.head;
    }
    if (outcome.head != outcome.before)
        m_storage->setWorkspaceVersion(workspaceId, outcome.head);
    return outcome;
}

} // namespace velaro::server
