#pragma once

#include "server/auth/Sessions.h"
#include "server/storage/Storage.h"
#include "server/sync/SyncConnection.h"
#include "server/sync/WorkspaceEvents.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <memory>

namespace velaro::server {

// The live channel of team workspaces (`/ws?token=…&workspace=…`). Every accepted change gets the workspace's
// next version in the transaction that stores it; each connection is then brought up to the newest version,
// seeing only what its user may see. Other server processes on the same database are told through the
// storage's announcements and bring their own connections up to date the same way.
class SyncHub : public QObject, public WorkspaceEvents {
public:
    // Changes per `changes` message, and the most a `push` may carry.
    static constexpr int kPageSize = 500;

    // Messages (and frames) larger than `maxMessageBytes` close the socket with 1009 before they are read.
    SyncHub(Storage& storage, Sessions& sessions, qint64 maxMessageBytes, QObject* parent = nullptr);
    ~SyncHub() override;

    // Takes over a socket whose upgrade the HTTP server accepted.
    void accept(std::unique_ptr<QWebSocket> socket);

    QSet<QString> onlineUsers(const QString& workspaceId) const override;
    void membersChanged(const QString& workspaceId) override;
    void workspaceDeleted(const QString& workspaceId) override;
    void sessionsClosed(const QString& userId) override;

private:
    void admit(SyncConnection* connection);
    void receive(SyncConnection* connection, const QString& message);
    void hello(SyncConnection* connection, const QJsonObject& message);
    void push(SyncConnection* connection, const QJsonObject& message);
    // Sends every change after the connection's delivered version; `always`: even when there is none.
    void catchUp(SyncConnection* connection, bool always);
    void deliverChanges(const QString& workspaceId);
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
    // After a change of this node's users: to its sockets and to the other nodes.
    void presenceChanged(const QString& workspaceId);
    void announcePresence(const QString& workspaceId);
    void remotePresence(const QString& json);
    void tellOthers(const QString& message);
    void announced(const QString& message);
    // After a storage failure: the connection closes so that its client starts again from its own version.
    void failed(SyncConnection* connection, const std::exception& error);

    Storage& m_storage;
    Sessions& m_sessions;
    qint64 m_maxMessageBytes;
    QSet<SyncConnection*> m_open;                       // owned, until their socket is disconnected
    QMultiHash<QString, SyncConnection*> m_connections; // admitted and not closing, by workspace id
    // What the other nodes announced: workspace id → node id → user id → name. A node that dies without a
    // word stays counted until it starts again.
    QHash<QString, QHash<QString, QMap<QString, QString>>> m_remotePresence;
    QString m_nodeId;
};

} // namespace velaro::server
