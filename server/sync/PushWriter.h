#pragma once

#include "server/storage/Records.h"
#include "server/storage/Storage.h"
#include "server/sync/StorageWorker.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace velaro::server {

// A push of the live channel as its connection sent it, checked for shape only.
struct PushRequest {
    quint64 connectionId = 0;
    QString workspaceId;
    QString userId;
    QJsonValue reqId;
    QJsonArray ops;
};

struct PushOutcome {
    enum class Result {
        Stored,
        NotMember, // nothing stored: the sender is no longer a member, or the workspace is gone
        Failed,    // nothing stored: the storage failed, the client sends the push again
    };
    quint64 connectionId = 0;
    QString workspaceId;
    QJsonValue reqId;
    Result result = Result::Failed;
    // The workspace's version before and after the push, and the changes accepted, oldest first.
    qint64 before = 0;
    qint64 head = 0;
    QList<EntityRecord> accepted;
    QJsonArray rejected; // {kind, id, reason} of each change refused
};

// Stores the live channel's pushes on a thread of its own, over a storage connection of its own. Pushes are
// stored in the order they were submitted; those waiting together go in one transaction, so that a burst from
// many clients costs one commit. Outcomes come back in the same order (see StorageWorker).
class PushWriter {
public:
    // Pushes stored in one transaction at most: a long transaction holds the workspaces' locks.
    static constexpr qsizetype kMaxGroup = 64;

    // `storage` is opened on the writer's thread when the first push comes, and again after a failure.
    PushWriter(std::unique_ptr<Storage> storage, std::function<void()> outcomesReady);

    void submit(PushRequest request) { m_worker.submit(std::move(request)); }
    QList<PushOutcome> takeOutcomes() { return m_worker.takeOutcomes(); }
    bool busy() const { return m_worker.busy(); }
    void waitIdle() { m_worker.waitIdle(); }
    // Stores what was submitted, closes the storage and ends the thread. Nothing may be submitted afterwards.
    void stop() { m_worker.stop(); }

private:
    QList<PushOutcome> store(const QList<PushRequest>& group);
    PushOutcome storeOne(const PushRequest& request);

    std::unique_ptr<Storage> m_storage;
    bool m_opened = false;
    StorageWorker<PushRequest, PushOutcome> m_worker; // last: it stops before the rest goes
};

} // namespace velaro::server
