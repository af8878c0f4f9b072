#pragma once

#include "server/storage/Records.h"
#include "server/storage/Storage.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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

// Stores the live channel's pushes on a thread of its own, over a storage connection of its own, so that the
// thread serving the sockets goes on meanwhile. Pushes are stored in the order they were submitted; those
// waiting together go in one transaction, so that a burst from many clients costs one commit. Outcomes come
// back in the same order: `outcomesReady` is called on the writer's thread after each transaction, and
// takeOutcomes() hands them over.
class PushWriter {
public:
    // Pushes stored in one transaction at most: a long transaction holds the workspaces' locks.
    static constexpr qsizetype kMaxGroup = 64;

    // `storage` is opened on the writer's thread when the first push comes, and again after a failure.
    PushWriter(std::unique_ptr<Storage> storage, std::function<void()> outcomesReady);
    ~PushWriter();
    PushWriter(const PushWriter&) = delete;
    PushWriter& operator=(const PushWriter&) = delete;

    void submit(PushRequest request);
    QList<PushOutcome> takeOutcomes();
    // Submitted pushes without their outcome handed over yet.
    bool busy() const;
    // Blocks until every push submitted so far has its outcome waiting.
    void waitIdle();
    // Stores what was submitted, closes the storage and ends the thread. Nothing may be submitted afterwards.
    void stop();

private:
    void run();
    QList<PushOutcome> store(const QList<PushRequest>& group);
    PushOutcome storeOne(const PushRequest& request);

    std::unique_ptr<Storage> m_storage;
    std::function<void()> m_outcomesReady;
    bool m_opened = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QList<PushRequest> m_queue;
    QList<PushOutcome> m_outcomes;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace velaro::server
