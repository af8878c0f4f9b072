/*
 * Applies groups of pushes to the storage and reports what became of each. The worker thread calls
 * store(), which wraps the whole group in one transaction and lets storeOne() check, number and
 * write the changes of each push. A refused change or a missing membership affects only its own
 * push, while a storage error fails the whole group.
 */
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
    : m_storage(std::move(storage)), m_worker(
                                         kMaxGroup, [this](const QList<PushRequest>& group) { return store(group); },
                                         [this] { closeStorage(*m_storage, "push"); }, std::move(outcomesReady)) {}

QList<PushOutcome> PushWriter::store(const QList<PushRequest>& group) {
    QList<PushOutcome> outcomes;
    try {
        if (!m_opened) {
            m_storage->open();
            m_opened = true;
        }
        // Outcomes gathered here count only once commit() has returned; if it throws, they are
        // replaced below.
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
        // Every request still gets an outcome, even one already found NotMember, because its
        // connection handles no further message until the answer comes.
        for (const PushRequest& request : group)
            outcomes.append(outcomeOf(request, PushOutcome::Result::Failed));
    }
    return outcomes;
}

// Must run inside the transaction of store(); storage errors pass through to it.
PushOutcome PushWriter::storeOne(const PushRequest& request) {
    PushOutcome outcome = outcomeOf(request, PushOutcome::Result::NotMember);
    const QString& workspaceId = request.workspaceId;
    // The lock is taken before the version is read below, since the new versions are counted up
    // from it.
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
        // The entity is looked up for each change, so a second change to it in the same push
        // builds on the first. From version 40, three changes with the second refused get 41 and
        // 42, without a gap.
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
    // When everything was refused, the version stays as it was and the outcome has `head` equal to
    // `before`.
    if (outcome.head != outcome.before)
        m_storage->setWorkspaceVersion(workspaceId, outcome.head);
    return outcome;
}

} // namespace velaro::server
