#pragma once

#include "server/auth/Sessions.h"
#include "server/monitor/Metrics.h"
#include "server/storage/Storage.h"
#include "server/sync/CatchUpReader.h"
#include "server/sync/PushWriter.h"
#include "server/sync/SyncConnection.h"
#include "server/sync/WorkspaceEvents.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <memory>

namespace velaro::server {

// The live channel of team workspaces (`/ws?token=…&workspace=…`). Every accepted change gets the workspace's
// next version in the transaction that stores it, which runs on the push writer's thread; a connection's next
// message waits for its push's outcome and its catch-up reads, so answers keep the order of the messages. The accepted
// records are then serialised once and sent from memory to every connection that was up to date, each seeing only what
// its user may see; a connection that is behind (no hello yet, a full send queue, a missed announcement) catches up
// from storage instead, read on the catch-up reader's thread; live changes wait for it, and what it did not read is
// read next. Other server processes on the same database are told through the storage's announcements, which carry the
// records when they are small and else the versions to read, once per process.
//
// Received messages wait in their connection's inbox; turns go round the workspaces with waiting messages,
// one message each, with the event loop in between, so a flooding client delays others by one turn at most.
class SyncHub : public QObject, public WorkspaceEvents {
public:
    // Changes per `changes` message, and the most a `push` may carry.
    static constexpr int kPageSize = CatchUpReader::kPageSize;
    // A connection whose unsent bytes pass this gets no more live changes until they drain to a quarter.
    static constexpr qint64 kMaxSendQueueBytes = 4 * 1024 * 1024;
    // A connection's waiting pushes past this are answered with an error (the client sends them again).
    static constexpr qint64 kMaxInboxBytes = 32 * 1024 * 1024;

    // Messages (and frames) larger than `maxMessageBytes` close the socket with 1009 before they are read.
    // `pushStorage`, `readStorage`: more connections to the same database, for the push writer's thread and the
    // catch-up reader's.
    SyncHub(Storage& storage, std::unique_ptr<Storage> pushStorage, std::unique_ptr<Storage> readStorage,
            Sessions& sessions, Metrics& metrics, qint64 maxMessageBytes, QObject* parent = nullptr);
    ~SyncHub() override;

    // Takes over a socket whose upgrade the HTTP server accepted.
    void accept(std::unique_ptr<QWebSocket> socket);
    // At shutdown: handles every message received so far (a push read is stored and acknowledged), then asks
    // every socket to close with 1001 (going away); sockets that arrive later are closed so at once. Catch-ups
    // being read are sent first. The workers' connections are closed before this returns.
    void shutdown();
    // Sockets not yet disconnected, closing ones included.
    qsizetype openSockets() const { return m_open.size(); }

    QSet<QString> onlineUsers(const QString& workspaceId) const override;
    void membersChanged(const QString& workspaceId) override;
    void workspaceDeleted(const QString& workspaceId) override;
    void sessionsClosed(const QString& userId) override;

private:
    void admit(SyncConnection* connection);
    void receive(SyncConnection* connection, const QString& message);
    // Gives the connection its place in the turns of its workspace.
    void queueTurn(SyncConnection* connection);
    void scheduleTurn();
    void takeTurn();
    // Takes the connection out of the turns, keeping its inbox.
    void leaveTurns(SyncConnection* connection);
    // Drops what the connection sent and is still waiting.
    void forgetInbox(SyncConnection* connection);
    void hello(SyncConnection* connection, const QJsonObject& message);
    void push(SyncConnection* connection, const QJsonObject& message);
    // The connection may be ready again: its next message gets its turn.
    void resume(SyncConnection* connection);
    void pushAnswered(SyncConnection* connection);
    void collectPushes();
    void pushed(PushOutcome outcome);
    // Has the reader read every change after `after` for the connection; `hello`: as the answer to a hello.
    void read(SyncConnection* connection, qint64 after, bool hello);
    // Sends every change after the connection's delivered version, once the reader has read them.
    void catchUp(SyncConnection* connection);
    void collectReads();
    void caughtUp(const CatchUpResult& result);
    // Every local connection of the workspace catches up from storage.
    void deliverChanges(const QString& workspaceId);
    // `records`: every change of the workspace after `before` up to `head`, oldest first, as stored.
    void fanOut(const QString& workspaceId, qint64 before, qint64 head, const QList<EntityRecord>& records);
    void drained(SyncConnection* connection);
    void announceChanges(const QString& workspaceId, qint64 before, qint64 head, const QList<EntityRecord>& records);
    void remoteChanges(const QString& text);
    void checkMembers(const QString& workspaceId, const QString& reason);
    void checkSessions(const QString& userId);
    void kick(SyncConnection* connection, const QString& reason);
    // Leaves the connection out of everything from now on and asks its peer to close.
    void close(SyncConnection* connection, QWebSocketProtocol::CloseCode code, const QString& reason);
    // Forgets a connection that closed or was kicked; its socket goes with it.
    void release(SyncConnection* connection);
    // Users connected here; and here or on another server process of the same database. User id → name.
    QMap<QString, QString> localUsers(const QString& workspaceId) const;
    QMap<QString, QString> presentUsers(const QString& workspaceId) const;
    QByteArray presenceMessage(const QString& workspaceId) const;
    // To this node's sockets only.
    void sendPresence(const QString& workspaceId);
    // Once control is back in the event loop: announcements come in bursts.
    void schedulePresence(const QString& workspaceId);
    // After a change of this node's users: to its sockets and to the other nodes.
    void presenceChanged(const QString& workspaceId);
    // What changed in this node's users since the last announcement; `whole`: all of them, from scratch.
    void announcePresence(const QString& workspaceId, bool whole = false);
    void remotePresence(const QString& json);
    void tellOthers(const QStringList& messages);
    void announced(const QString& message);
    // After a storage failure: the connection closes so that its client starts again from its own version.
    void failed(SyncConnection* connection, const std::exception& error);

    Storage& m_storage;
    Sessions& m_sessions;
    Metrics& m_metrics;
    qint64 m_maxMessageBytes;
    QSet<SyncConnection*> m_open;           // owned, until their socket is disconnected
    QHash<quint64, SyncConnection*> m_byId; // the same, by their id
    quint64 m_nextId = 1;
    QMultiHash<QString, SyncConnection*> m_connections; // admitted and not closing, by workspace id
    // What the other nodes announced: workspace id → node id → user id → name. A node that dies without a
    // word stays counted until it starts again.
    QHash<QString, QHash<QString, QMap<QString, QString>>> m_remotePresence;
    // What this node last announced of its own users, by workspace.
    QHash<QString, QMap<QString, QString>> m_announcedPresence;
    QSet<QString> m_presenceDue;
    // Workspaces with waiting messages in turn order, and per workspace its connections with waiting messages
    // in turn order.
    QList<QString> m_turns;
    QHash<QString, QList<SyncConnection*>> m_waiting;
    bool m_turnScheduled = false;
    // Connections that fell behind: looked at until their send queue drains (the socket tells when its frames
    // are queued, not when they leave).
    QSet<SyncConnection*> m_behind;
    QTimer m_drainCheck;
    QString m_nodeId;
    bool m_stopping = false;
    // Last: they stop, and stop calling back, before the rest goes.
    CatchUpReader m_reader;
    PushWriter m_writer;
};

} // namespace velaro::server
