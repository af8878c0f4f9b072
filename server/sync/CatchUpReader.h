#pragma once

#include "server/storage/Storage.h"
#include "server/sync/StorageWorker.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace velaro::server {

// A connection's catch-up from storage: every change of the workspace after `after`, as its user may see it.
struct CatchUpRequest {
    quint64 connectionId = 0;
    QString workspaceId;
    QString userId;
    qint64 after = 0;
    // Answers a hello: `after` is the client's version, which counts only when the workspace has it (a client
    // ahead of the server saw a database that is gone and gets everything again), and the last page goes even
    // when empty.
    bool hello = false;
    // Set for changes another node announced without their records: the records of versions (after, upTo] are read
    // once for every socket of this node, as stored rather than as one user sees them; connectionId is 0.
    qint64 upTo = 0;
};

struct CatchUpResult {
    quint64 connectionId = 0;
    bool failed = false; // nothing read: the storage failed
    // The workspace's version that the messages bring the connection to.
    qint64 head = 0;
    // The `changes` pages to send, in order; the last one has `hasMore` false.
    QList<QByteArray> messages;
    // An announced range: its workspace, its start (head is its end) and the records read.
    QString workspaceId;
    qint64 after = 0;
    QList<EntityRecord> records;
};

// Reads catch-ups (and the changes other nodes announced without their records) on a thread of its own, over a storage
// connection of its own (beside the writer's: SQLite in WAL mode and PostgreSQL both let it read meanwhile), so that a
// long catch-up delays no socket.
class CatchUpReader {
public:
    // Changes per `changes` message.
    static constexpr int kPageSize = 500;

    // `storage` is opened on the reader's thread when the first catch-up comes, and again after a failure.
    CatchUpReader(std::unique_ptr<Storage> storage, std::function<void()> resultsReady);

    void submit(CatchUpRequest request) { m_worker.submit(std::move(request)); }
    QList<CatchUpResult> takeResults() { return m_worker.takeOutcomes(); }
    bool busy() const { return m_worker.busy(); }
    void waitIdle() { m_worker.waitIdle(); }
    // Reads what was submitted, closes the storage and ends the thread. Nothing may be submitted afterwards.
    void stop() { m_worker.stop(); }

private:
    QList<CatchUpResult> readAll(const QList<CatchUpRequest>& group);
    CatchUpResult read(const CatchUpRequest& request);
    CatchUpResult readAnnounced(const CatchUpRequest& request);

    std::unique_ptr<Storage> m_storage;
    bool m_opened = false;
    StorageWorker<CatchUpRequest, CatchUpResult> m_worker; // last: it stops before the rest goes
};

// A `changes` message of already serialised changes.
QByteArray changesMessage(const QList<QByteArray>& changes, qint64 version, bool hasMore);

} // namespace velaro::server
