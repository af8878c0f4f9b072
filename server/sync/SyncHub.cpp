#include "server/sync/SyncHub.h"

#include "server/api/Rules.h"
#include "server/sync/ChangeRules.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>

namespace velaro::server {

namespace {

// Access revoked or refused: final for the client, which does not reconnect.
constexpr auto kCloseRevoked = QWebSocketProtocol::CloseCode(4003);
// A peer that does not answer a close is cut off after this long.
constexpr int kCloseGraceMs = 5000;

const QString kRemovedReason = QStringLiteral("Non fai più parte di questo workspace.");
const QString kDeletedReason = QStringLiteral("Il workspace è stato eliminato.");
const QString kSignedOutReason = QStringLiteral("Sessione scaduta: accedi di nuovo.");

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray changesMessage(const QList<QByteArray>& changes, qint64 version, bool hasMore) {
    return "{\"type\":\"changes\",\"changes\":[" + changes.join(',') + "],\"version\":" + QByteArray::number(version) +
           ",\"hasMore\":" + (hasMore ? "true" : "false") + '}';
}

QByteArray errorMessage(const QJsonValue& reqId, const QString& message) {
    QJsonObject error{{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("message"), message}};
    if (reqId.isString())
        error.insert(QStringLiteral("reqId"), reqId);
    return compact(error);
}

} // namespace

SyncHub::SyncHub(Storage& storage, Sessions& sessions, qint64 maxMessageBytes, QObject* parent)
    : QObject(parent), m_storage(storage), m_sessions(sessions), m_maxMessageBytes(maxMessageBytes),
      m_nodeId(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    m_storage.setAnnouncementHandler([this](const QString& message) { announced(message); });
}

SyncHub::~SyncHub() {
    // The other nodes stop counting this one's users.
    for (const QString& workspaceId : m_connections.uniqueKeys()) {
        m_connections.remove(workspaceId);
        announcePresence(workspaceId);
    }
    for (SyncConnection* connection : std::as_const(m_open)) {
        connection->socket->disconnect(this);
        delete connection;
    }
}

void SyncHub::accept(std::unique_ptr<QWebSocket> socket) {
    auto* connection = new SyncConnection{.socket = std::move(socket)};
    m_open.insert(connection);
    QWebSocket* ws = connection->socket.get();
    // The frame limit matters most: a frame is read whole before the message limit is looked at.
    ws->setMaxAllowedIncomingFrameSize(m_maxMessageBytes);
    ws->setMaxAllowedIncomingMessageSize(m_maxMessageBytes);
    connect(ws, &QWebSocket::disconnected, this, [this, connection] { release(connection); });
    connect(ws, &QWebSocket::textMessageReceived, this,
            [this, connection](const QString& message) { receive(connection, message); });

    const QUrl url = ws->requestUrl();
    const QUrlQuery query(url);
    if (url.path() != u"/ws") {
        close(connection, QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
        return;
    }
    try {
        const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        const QString workspaceId = query.queryItemValue(QStringLiteral("workspace"), QUrl::FullyDecoded);
        const auto caller = m_sessions.authenticate("Bearer " + token.toUtf8());
        if (!caller || !isWorkspaceId(workspaceId) || !m_storage.member(workspaceId, caller->user.id)) {
            close(connection, kCloseRevoked, QStringLiteral("forbidden"));
            return;
        }
        // A temporary password is changed before anything else; the client may come back afterwards.
        if (caller->user.mustChangePassword) {
            close(connection, QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("password change"));
            return;
        }
        connection->userId = caller->user.id;
        connection->userName = caller->user.name;
        connection->sessionId = caller->sessionId;
        connection->workspaceId = workspaceId;
    } catch (const StorageError& error) {
        failed(connection, error);
        return;
    }
    const bool firstHere = !m_connections.contains(connection->workspaceId);
    const bool alreadyPresent = onlineUsers(connection->workspaceId).contains(connection->userId);
    m_connections.insert(connection->workspaceId, connection);
    if (firstHere)
        tellOthers(QStringLiteral("q ") + connection->workspaceId); // who is connected on the other nodes?
    if (alreadyPresent)
        connection->send(presenceMessage(connection->workspaceId));
    else
        presenceChanged(connection->workspaceId);
}

QMap<QString, QString> SyncHub::localUsers(const QString& workspaceId) const {
    QMap<QString, QString> users;
    for (auto it = m_connections.constFind(workspaceId); it != m_connections.cend() && it.key() == workspaceId; ++it)
        users.insert((*it)->userId, (*it)->userName);
    return users;
}

QMap<QString, QString> SyncHub::presentUsers(const QString& workspaceId) const {
    QMap<QString, QString> users = localUsers(workspaceId);
    for (const QMap<QString, QString>& node : m_remotePresence.value(workspaceId))
        users.insert(node);
    return users;
}

QSet<QString> SyncHub::onlineUsers(const QString& workspaceId) const {
    const QList<QString> ids = presentUsers(workspaceId).keys();
    return {ids.cbegin(), ids.cend()};
}

void SyncHub::membersChanged(const QString& workspaceId) {
    checkMembers(workspaceId, kRemovedReason);
    tellOthers(QStringLiteral("m ") + workspaceId);
}

void SyncHub::workspaceDeleted(const QString& workspaceId) {
    checkMembers(workspaceId, kDeletedReason);
    tellOthers(QStringLiteral("d ") + workspaceId);
}

void SyncHub::sessionsClosed(const QString& userId) {
    checkSessions(userId);
    tellOthers(QStringLiteral("s ") + userId);
}

void SyncHub::receive(SyncConnection* connection, const QString& text) {
    if (!m_connections.contains(connection->workspaceId, connection))
        return; // closing
    // Like the client, the server ignores what it does not understand.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(QLatin1StringView("type")).toString();
    if (type == u"hello")
        hello(connection, message);
    else if (type == u"push")
        push(connection, message);
}

void SyncHub::hello(SyncConnection* connection, const QJsonObject& message) {
    const double since = message.value(QLatin1StringView("since")).toDouble(0);
    try {
        const qint64 head = m_storage.workspaceVersion(connection->workspaceId);
        // A client ahead of the server saw a database that is gone: it gets everything again.
        connection->delivered = since >= 1 && since <= double(head) ? qint64(since) : 0;
        catchUp(connection, true);
    } catch (const StorageError& error) {
        failed(connection, error);
    }
}

void SyncHub::push(SyncConnection* connection, const QJsonObject& message) {
    const QJsonValue reqId = message.value(QLatin1StringView("reqId"));
    const QJsonValue ops = message.value(QLatin1StringView("ops"));
    if (!reqId.isString() || !ops.isArray()) {
        connection->send(errorMessage(reqId, QStringLiteral("Invio non valido.")));
        return;
    }
    const QJsonArray list = ops.toArray();
    if (list.size() > kPageSize) {
        connection->send(
            errorMessage(reqId, QStringLiteral("Troppe modifiche in un invio (massimo %1).").arg(kPageSize)));
        return;
    }
    const QString& workspaceId = connection->workspaceId;
    QJsonArray rejected;
    auto reject = [&rejected](const RejectedChange& change) {
        rejected.append(QJsonObject{{QStringLiteral("kind"), change.kind},
                                    {QStringLiteral("id"), change.id},
                                    {QStringLiteral("reason"), change.reason}});
    };
    qint64 before = 0;
    qint64 head = 0;
    try {
        Transaction transaction(m_storage);
        if (!m_storage.lockWorkspace(workspaceId) || !m_storage.member(workspaceId, connection->userId)) {
            kick(connection, kRemovedReason);
            return;
        }
        before = head = m_storage.workspaceVersion(workspaceId);
        for (const QJsonValue& op : list) {
            const auto parsed = parseChange(op);
            if (const auto* refused = std::get_if<RejectedChange>(&parsed)) {
                reject(*refused);
                continue;
            }
            const auto& change = std::get<IncomingChange>(parsed);
            const auto next = applyChange(change, m_storage.entity(workspaceId, change.kind, change.id),
                                          connection->userId, head + 1);
            if (const auto* refused = std::get_if<RejectedChange>(&next)) {
                reject(*refused);
                continue;
            }
            m_storage.putEntity(workspaceId, std::get<EntityRecord>(next));
            ++head;
        }
        if (head != before)
            m_storage.setWorkspaceVersion(workspaceId, head);
        transaction.commit();
    } catch (const StorageError& error) {
        qWarning().noquote() << "push failed:" << error.what();
        m_storage.recover();
        connection->send(
            errorMessage(reqId, QStringLiteral("Errore del server: le modifiche verranno inviate di nuovo.")));
        return;
    }
    // The sender has its own changes: it skips them unless it still misses older ones.
    if (connection->delivered == before)
        connection->delivered = head;
    connection->send(compact({{QStringLiteral("type"), QStringLiteral("ack")},
                              {QStringLiteral("reqId"), reqId},
                              {QStringLiteral("rejected"), rejected}}));
    if (head != before) {
        deliverChanges(workspaceId);
        tellOthers(QStringLiteral("c ") + workspaceId);
    }
}

void SyncHub::catchUp(SyncConnection* connection, bool always) {
    const QString& workspaceId = connection->workspaceId;
    const qint64 head = m_storage.workspaceVersion(workspaceId);
    qint64 after = *connection->delivered;
    QList<QByteArray> page;
    bool sent = false;
    while (after < head) {
        const QList<EntityRecord> entities = m_storage.entitiesChanged(workspaceId, after, head, kPageSize);
        for (const EntityRecord& entity : entities) {
            after = entity.version;
            QByteArray change = changeJsonFor(entity, connection->userId);
            if (change.isEmpty())
                continue;
            page.append(std::move(change));
            if (page.size() == kPageSize) {
                connection->send(changesMessage(page, after, true));
                page.clear();
                sent = true;
            }
        }
        if (entities.size() < kPageSize)
            break;
    }
    connection->delivered = head;
    if (always || sent || !page.isEmpty())
        connection->send(changesMessage(page, head, false));
}

void SyncHub::deliverChanges(const QString& workspaceId) {
    for (SyncConnection* connection : m_connections.values(workspaceId)) {
        if (!connection->delivered)
            continue;
        try {
            catchUp(connection, false);
        } catch (const StorageError& error) {
            failed(connection, error);
        }
    }
}

void SyncHub::checkMembers(const QString& workspaceId, const QString& reason) {
    if (!m_connections.contains(workspaceId))
        return;
    QSet<QString> members;
    try {
        for (const MemberRecord& member : m_storage.members(workspaceId))
            members.insert(member.userId);
    } catch (const StorageError& error) {
        qWarning().noquote() << "member check failed:" << error.what();
        m_storage.recover();
        return;
    }
    for (SyncConnection* connection : m_connections.values(workspaceId)) {
        if (!members.contains(connection->userId))
            kick(connection, reason);
    }
    presenceChanged(workspaceId);
}

void SyncHub::checkSessions(const QString& userId) {
    for (SyncConnection* connection : m_connections.values()) {
        if (connection->userId != userId)
            continue;
        try {
            if (!m_storage.session(connection->sessionId))
                kick(connection, kSignedOutReason);
        } catch (const StorageError& error) {
            failed(connection, error);
        }
    }
}

void SyncHub::kick(SyncConnection* connection, const QString& reason) {
    connection->send(compact({{QStringLiteral("type"), QStringLiteral("kicked")}, {QStringLiteral("reason"), reason}}));
    close(connection, kCloseRevoked, QStringLiteral("kicked"));
}

void SyncHub::close(SyncConnection* connection, QWebSocketProtocol::CloseCode code, const QString& reason) {
    const bool wasPresent = m_connections.remove(connection->workspaceId, connection) > 0;
    QWebSocket* socket = connection->socket.get();
    socket->close(code, reason);
    QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
    if (wasPresent && !localUsers(connection->workspaceId).contains(connection->userId))
        presenceChanged(connection->workspaceId);
}

void SyncHub::release(SyncConnection* connection) {
    const bool wasPresent = m_connections.remove(connection->workspaceId, connection) > 0;
    m_open.remove(connection);
    connection->socket->disconnect(this);
    // Called from the socket's own signal: it may only go once control is back in the event loop.
    connection->socket.release()->deleteLater();
    const QString workspaceId = connection->workspaceId;
    const QString userId = connection->userId;
    delete connection;
    if (wasPresent && !localUsers(workspaceId).contains(userId))
        presenceChanged(workspaceId);
}

QByteArray SyncHub::presenceMessage(const QString& workspaceId) const {
    QList<std::pair<QString, QString>> users; // name, id
    const QMap<QString, QString> present = presentUsers(workspaceId);
    for (auto it = present.cbegin(); it != present.cend(); ++it)
        users.append({it.value(), it.key()});
    std::sort(users.begin(), users.end());
    QJsonArray list;
    for (const auto& [name, id] : users)
        list.append(QJsonObject{{QStringLiteral("userId"), id}, {QStringLiteral("name"), name}});
    return compact({{QStringLiteral("type"), QStringLiteral("presence")}, {QStringLiteral("users"), list}});
}

void SyncHub::sendPresence(const QString& workspaceId) {
    const QByteArray message = presenceMessage(workspaceId);
    for (auto it = m_connections.constFind(workspaceId); it != m_connections.cend() && it.key() == workspaceId; ++it)
        (*it)->send(message);
}

void SyncHub::presenceChanged(const QString& workspaceId) {
    sendPresence(workspaceId);
    announcePresence(workspaceId);
}

void SyncHub::announcePresence(const QString& workspaceId) {
    QJsonObject users;
    const QMap<QString, QString> local = localUsers(workspaceId);
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        users.insert(it.key(), it.value());
    const QJsonObject message{
        {QStringLiteral("w"), workspaceId}, {QStringLiteral("n"), m_nodeId}, {QStringLiteral("u"), users}};
    tellOthers(QStringLiteral("p ") + QString::fromUtf8(compact(message)));
}

void SyncHub::remotePresence(const QString& json) {
    const QJsonObject message = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString workspaceId = message.value(QLatin1StringView("w")).toString();
    const QJsonObject users = message.value(QLatin1StringView("u")).toObject();
    auto& nodes = m_remotePresence[workspaceId];
    if (users.isEmpty())
        nodes.remove(message.value(QLatin1StringView("n")).toString());
    else {
        QMap<QString, QString>& node = nodes[message.value(QLatin1StringView("n")).toString()];
        node.clear();
        for (auto it = users.constBegin(); it != users.constEnd(); ++it)
            node.insert(it.key(), it.value().toString());
    }
    if (nodes.isEmpty())
        m_remotePresence.remove(workspaceId);
    sendPresence(workspaceId);
}

void SyncHub::tellOthers(const QString& message) {
    try {
        m_storage.announce(message);
    } catch (const StorageError& error) {
        // The change itself is stored; other processes see it with their clients' next hello.
        qWarning().noquote() << "announcement failed:" << error.what();
        m_storage.recover();
    }
}

void SyncHub::announced(const QString& message) {
    // "{what} {id}": a workspace id, or for ended sessions a user id.
    const QString what = message.section(u' ', 0, 0);
    const QString id = message.section(u' ', 1);
    if (what == u"c")
        deliverChanges(id);
    else if (what == u"m")
        checkMembers(id, kRemovedReason);
    else if (what == u"d")
        checkMembers(id, kDeletedReason);
    else if (what == u"s")
        checkSessions(id);
    else if (what == u"p")
        remotePresence(id);
    else if (what == u"q" && m_connections.contains(id))
        announcePresence(id);
}

void SyncHub::failed(SyncConnection* connection, const std::exception& error) {
    qWarning().noquote() << "sync failed:" << error.what();
    m_storage.recover();
    close(connection, QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("server error"));
}

} // namespace velaro::server
