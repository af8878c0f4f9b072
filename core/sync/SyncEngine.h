#pragma once

// Public surface of the live synchronisation engine; its implementation (diff, wire form, cache codec, socket
// protocol) lives beside it in core/sync.

#include "core/document/WorkspaceDocument.h"
#include "core/sync/ChangeOp.h"
#include "core/sync/CloudSession.h"
#include "core/sync/PendingChanges.h"
#include "core/time/Scheduler.h"

#include <QByteArray>
#include <QJsonObject>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace velaro {

class AppStore;

// What a workspace slot holds, decoded.
struct DecodedCache {
    WorkspaceDocument document;
    double version = 0;
    QList<ChangeOp> pending; // in send order
};

// One live connection, made by the transport (QWebSocket in the application, an in-process fake in tests).
class SyncSocket {
public:
    virtual ~SyncSocket() = default;
    virtual bool isOpen() const = 0;
    virtual void send(const QByteArray& text) = 0;
    virtual void close(int code) = 0;

    std::function<void()> onOpen;
    std::function<void(const QByteArray& text)> onMessage;
    std::function<void(int code)> onClose;
};

// What the engine needs of the network: sockets to the server and its JSON requests (the members list).
class SyncServer {
public:
    virtual ~SyncServer() = default;
    // A new socket connecting to `url`; null when it cannot even be created.
    virtual std::unique_ptr<SyncSocket> openSocket(const QUrl& url) = 0;
    // GET of `path` through the request function; none on any failure.
    virtual void getJson(const QString& path, std::function<void(std::optional<QJsonObject>)> done) = 0;
};

// Keeps the open team workspace in step with the server: local document changes become entity changes, queued per
// entity and pushed in batches once the connection has caught up; colleagues' changes are patched into the document
// and its history. The connection state, presence and queue length are published in the CloudSession. Timers go
// through the scheduler, so that tests drive them with a manual clock.
class SyncEngine : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kFlushDelayMs = 300;
    static constexpr qsizetype kMaxBatch = 500;
    static constexpr qint64 kPingIntervalMs = 25000;
    static constexpr std::array<qint64, 5> kReconnectDelaysMs{1000, 2000, 5000, 10000, 30000};
    static constexpr int kCloseNormal = 1000;
    static constexpr int kCloseRevoked = 4003;

    SyncEngine(AppStore& store, CloudSession& session, SyncServer& server, Scheduler& scheduler,
               QObject* parent = nullptr);
    ~SyncEngine() override;

    void startSync(const QString& workspaceId, const DecodedCache& cache);
    void stopSync();
    void retryNow();

    // The save serialiser of a workspace slot: the document with the engine's current version and pending changes.
    // Safe to call on the storage thread.
    QByteArray encodeCache(const WorkspaceDocument& document) const;

    const std::optional<QString>& workspaceId() const { return m_workspaceId; }
    double version() const { return m_version; }
    // The unacknowledged changes, in send order.
    QList<ChangeOp> pendingChanges() const;

private:
    struct Batch {
        QString reqId;
        QList<SharedChange> ops;
    };
    // What encodeCache writes besides the document, published by the interface's thread after every change of it.
    struct CacheState {
        double version = 0;
        QList<SharedChange> pending;
    };

    void watchDocument(const WorkspaceDocument& previous, const WorkspaceDocument& current);
    void enqueue(const QList<ChangeOp>& changes);
    void publishPending();
    void publishCacheState();
    void flush();

    void connectSocket();
    void scheduleReconnect();
    void socketOpened();
    void socketClosed(int code);
    void retire(std::unique_ptr<SyncSocket> socket);
    void send(const QByteArray& text);
    void ping();

    void handleMessage(const QByteArray& text);
    void handleChanges(const QJsonObject& message);
    void handleAck(const QJsonObject& message);
    void handlePresence(const QJsonObject& message);
    void handleKicked(const QJsonObject& message);
    void handleError(const QJsonObject& message);
    void applyChanges(const QList<ChangeOp>& changes);
    void refreshMembers();
    void addMembers(const QJsonObject& response);

    // The user's id while signed in: the one person that is the user on this machine.
    std::optional<QString> signedInUserId() const;
    void cancelTimer(std::optional<Scheduler::TimerId>& timer);

    AppStore& m_store;
    CloudSession& m_session;
    SyncServer& m_server;
    Scheduler& m_scheduler;

    bool m_watching = false;
    std::optional<QString> m_workspaceId;
    std::unique_ptr<SyncSocket> m_socket;
    // Sockets let go of inside their own callbacks live until the event has returned.
    std::vector<std::unique_ptr<SyncSocket>> m_retired;
    double m_version = 0;
    PendingChanges m_pending;
    std::optional<Batch> m_inflight;
    bool m_caughtUp = false;
    int m_retries = 0;
    bool m_stopped = true;
    std::optional<Scheduler::TimerId> m_reconnectTimer;
    std::optional<Scheduler::TimerId> m_flushTimer;
    std::optional<Scheduler::TimerId> m_pingTimer;
    std::optional<Scheduler::TimerId> m_releaseTimer;

    mutable std::mutex m_cacheMutex;
    CacheState m_cacheState;
};

// The slot's text decoded; no text, or text that is not JSON, is the empty document at version 0.
DecodedCache decodeCache(const std::optional<QByteArray>& text);
// The changes from `before` to `after`, by record identity, collection by collection in the exchange order.
QList<ChangeOp> diffDocuments(const WorkspaceDocument& before, const WorkspaceDocument& after);
// The changes that create every entity of the document.
QList<ChangeOp> documentOps(const WorkspaceDocument& document);

} // namespace velaro
