#include "server/sync/SyncHub.h"

#include "server/monitor/EventLog.h"
#include "server/rules/Rules.h"
#include "server/sync/ChangeRules.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>
#include <limits>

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

// NOTIFY payloads must stay under 8000 bytes; what is larger travels as versions to read, or in parts.
constexpr qsizetype kMaxAnnouncementBytes = 7000;

// The records of a change announcement: exactly what is stored, the record's JSON as a string so that its
// bytes arrive unchanged.
QByteArray recordsJson(const QList<EntityRecord>& records) {
    QJsonArray list;
    for (const EntityRecord& record : records) {
        // The keys must match those parseRecords() reads. The version travels as a double, which
        // holds whole numbers exactly up to 2^53.
        list.append(QJsonObject{{QStringLiteral("k"), record.kind},
                                {QStringLiteral("i"), record.id},
                                {QStringLiteral("v"), double(record.version)},
                                {QStringLiteral("a"), record.authorId},
                                {QStringLiteral("p"), record.isPrivate},
                                {QStringLiteral("s"), record.everShared},
                                {QStringLiteral("d"), QString::fromUtf8(record.data)}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Returns nullopt for broken JSON or anything but an array, which makes remoteChanges() read
// storage instead. An empty array is a valid, empty list; fields missing from an element get
// default values and are not refused.
std::optional<QList<EntityRecord>> parseRecords(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<EntityRecord> records;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        records.append(
            {object.value(QLatin1StringView("k")).toString(), object.value(QLatin1StringView("i")).toString(),
             qint64(object.value(QLatin1StringView("v")).toDouble()), object.value(QLatin1StringView("a")).toString(),
             object.value(QLatin1StringView("p")).toBool(), object.value(QLatin1StringView("s")).toBool(),
             object.value(QLatin1StringView("d")).toString().toUtf8()});
    }
    return records;
}

// The `changes` messages that bring a member from `before` to `head`: pages of at most kPageSize changes,
// none when nothing is theirs to see. `full` and `hidden` are each record's change as its readers and as the
// others see it (empty: not at all).
QList<QString> changesMessagesFor(const QList<EntityRecord>& records, const QList<QByteArray>& full,
                                  const QList<QByteArray>& hidden, const QString& userId, qint64 head) {
    // The records must come in ascending version order, because a page that is not the last
    // reports the version of the record it ends on.
    QList<QString> messages;
    QList<QByteArray> page;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Visibility visibility = visibilityFor(records.at(i), userId);
        if (visibility == Visibility::None)
            continue;
        page.append(visibility == Visibility::Full ? full.at(i) : hidden.at(i));
        // A full page is closed here only while records remain. When the last record fills the
        // page, the final message below carries it, so exactly one full page gives one message
        // with hasMore false.
        if (page.size() == SyncHub::kPageSize && i + 1 < records.size()) {
            messages.append(QString::fromUtf8(changesMessage(page, records.at(i).version, true)));
            page.clear();
        }
    }
    // If earlier pages said hasMore and the remaining records were all invisible to this user, an
    // empty closing message still goes out; without it the client would go on expecting more.
    if (!page.isEmpty() || !messages.isEmpty())
        messages.append(QString::fromUtf8(changesMessage(page, head, false)));
    return messages;
}

// A reqId that is not a string is left out, so the client gets an error tied to no request.
QByteArray errorMessage(const QJsonValue& reqId, const QString& message) {
    QJsonObject error{{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("message"), message}};
    if (reqId.isString())
        error.insert(QStringLiteral("reqId"), reqId);
    return compact(error);
}

} // namespace

SyncHub::SyncHub(Storage& storage, std::unique_ptr<Storage> pushStorage, std::unique_ptr<Storage> readStorage,
                 Sessions& sessions, Metrics& metrics, qint64 maxMessageBytes, QObject* parent)
    : QObject(parent), m_storage(storage), m_sessions(sessions), m_metrics(metrics), m_maxMessageBytes(maxMessageBytes),
      m_nodeId(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_reader(std::move(readStorage),
               [this] {
                   QMetaObject::invokeMethod(
                       this, [this] { collectReads(); }, Qt::QueuedConnection);
               }),
      m_writer(std::move(pushStorage), [this] {
          QMetaObject::invokeMethod(
              this, [this] { collectPushes(); }, Qt::QueuedConnection);
      }) {
    m_storage.setAnnouncementHandler([this](const QString& message) { announced(message); });
    m_drainCheck.setInterval(20);
    connect(&m_drainCheck, &QTimer::timeout, this, [this] {
        for (SyncConnection* connection : QSet<SyncConnection*>(m_behind))
            drained(connection);
        if (m_behind.isEmpty())
            m_drainCheck.stop();
    });
}

SyncHub::~SyncHub() {
    // Before anything goes: the workers call back from their threads.
    m_writer.stop();
    m_reader.stop();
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
    auto* connection = new SyncConnection;
    connection->socket = std::move(socket);
    connection->id = m_nextId++;
    m_open.insert(connection);
    m_byId.insert(connection->id, connection);
    m_metrics.socketOpened();
    QWebSocket* ws = connection->socket.get();
    // The frame limit matters most: a frame is read whole before the message limit is looked at.
    ws->setMaxAllowedIncomingFrameSize(m_maxMessageBytes);
    ws->setMaxAllowedIncomingMessageSize(m_maxMessageBytes);
    connect(ws, &QWebSocket::disconnected, this, [this, connection] { release(connection); });
    connect(ws, &QWebSocket::textMessageReceived, this,
            [this, connection](const QString& message) { receive(connection, message); });

    if (m_stopping) {
        close(connection, QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("server stopping"));
        return;
    }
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
    eventlog::write(QStringLiteral("socket_open"), {{QStringLiteral("workspace"), connection->workspaceId},
                                                    {QStringLiteral("user"), connection->userId}});
    const bool firstHere = !m_connections.contains(connection->workspaceId);
    const bool alreadyPresent = onlineUsers(connection->workspaceId).contains(connection->userId);
    m_connections.insert(connection->workspaceId, connection);
    if (firstHere)
        tellOthers({QStringLiteral("q ") + connection->workspaceId}); // who is connected on the other nodes?
    if (alreadyPresent) {
        connection->send(presenceMessage(connection->workspaceId));
        announcePresence(connection->workspaceId); // present elsewhere, maybe not here until now
    } else
        presenceChanged(connection->workspaceId);
}

void SyncHub::shutdown() {
    m_stopping = true;
    // Answered pushes and hellos let their connections' next messages take their turns.
    while (!m_turns.isEmpty() || m_writer.busy() || m_reader.busy()) {
        while (!m_turns.isEmpty())
            takeTurn();
        m_writer.waitIdle();
        collectPushes();
        m_reader.waitIdle();
        collectReads();
    }
    m_writer.stop();
    m_reader.stop();
    for (SyncConnection* connection : m_connections.values())
        close(connection, QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("server stopping"));
}

// Entries with equal keys lie next to each other, so the walk starts at the first and ends where
// the key changes. Several sockets of one user collapse into one entry, keyed by user id.
QMap<QString, QString> SyncHub::localUsers(const QString& workspaceId) const {
    QMap<QString, QString> users;
    for (auto it = m_connections.constFind(workspaceId); it != m_connections.cend() && it.key() == workspaceId; ++it)
        users.insert((*it)->userId, (*it)->userName);
    return users;
}

// Merges this node's users with those each other node reported. A user connected in several places
// appears once; on a differing name the one inserted last, from a remote node, wins.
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

// Call it after the member list in storage has changed: the check reads that list, here and on the
// nodes told, and the message names no user.
void SyncHub::membersChanged(const QString& workspaceId) {
    checkMembers(workspaceId, kRemovedReason);
    tellOthers({QStringLiteral("m ") + workspaceId});
}

// Runs the same check as membersChanged() with another reason: whoever is still in the stored
// member list is not kicked.
void SyncHub::workspaceDeleted(const QString& workspaceId) {
    checkMembers(workspaceId, kDeletedReason);
    tellOthers({QStringLiteral("d ") + workspaceId});
}

// Call it once the sessions are gone from storage, since checkSessions() looks each one up there.
void SyncHub::sessionsClosed(const QString& userId) {
    checkSessions(userId);
    tellOthers({QStringLiteral("s ") + userId});
}

void SyncHub::receive(SyncConnection* connection, const QString& text) {
    if (!m_connections.contains(connection->workspaceId, connection))
        return; // closing
    // Like the client, the server ignores what it does not understand.
    QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(QLatin1StringView("type")).toString();
    if (type != u"hello" && type != u"push")
        return;
    const qint64 bytes = text.size();
    if (type == u"push" && connection->inboxBytes + bytes > kMaxInboxBytes) {
        connection->send(errorMessage(message.value(QLatin1StringView("reqId")),
                                      QStringLiteral("Troppe modifiche in attesa: verranno inviate di nuovo.")));
        return;
    }
    connection->inbox.append({std::move(message), bytes});
    connection->inboxBytes += bytes;
    if (connection->inbox.size() == 1 && connection->ready())
        queueTurn(connection);
    scheduleTurn();
}

void SyncHub::queueTurn(SyncConnection* connection) {
    QList<SyncConnection*>& waiting = m_waiting[connection->workspaceId];
    if (waiting.isEmpty())
        m_turns.append(connection->workspaceId);
    waiting.append(connection);
}

// At most one call is pending at a time; takeTurn() asks for the next one itself while work
// remains.
void SyncHub::scheduleTurn() {
    if (m_turnScheduled || m_turns.isEmpty())
        return;
    m_turnScheduled = true;
    // Queued: the sockets are read between two turns, so a newcomer gets its place in the round.
    QMetaObject::invokeMethod(
        this, [this] { takeTurn(); }, Qt::QueuedConnection);
}

void SyncHub::takeTurn() {
    m_turnScheduled = false;
    if (m_turns.isEmpty())
        return;
    const QString workspaceId = m_turns.takeFirst();
    QList<SyncConnection*>& waiting = m_waiting[workspaceId];
    SyncConnection* connection = waiting.takeFirst();
    auto [message, bytes] = connection->inbox.takeFirst();
    connection->inboxBytes -= bytes;
    // Settled before the message is handled, which may close the connection: the connection waits for its
    // answer (a push's outcome, a hello's catch-up) out of the turns.
    const bool isPush = message.value(QLatin1StringView("type")).toString() == u"push";
    if (isPush)
        connection->pushing = true;
    if (waiting.isEmpty())
        m_waiting.remove(workspaceId);
    else
        m_turns.append(workspaceId);
    if (isPush)
        push(connection, message);
    else
        hello(connection, message);
    scheduleTurn();
}

void SyncHub::forgetInbox(SyncConnection* connection) {
    if (connection->inbox.isEmpty())
        return;
    connection->inbox.clear();
    connection->inboxBytes = 0;
    leaveTurns(connection);
}

void SyncHub::leaveTurns(SyncConnection* connection) {
    const auto found = m_waiting.find(connection->workspaceId);
    if (found == m_waiting.end())
        return;
    found->removeAll(connection);
    if (found->isEmpty()) {
        m_waiting.erase(found);
        m_turns.removeAll(connection->workspaceId);
    }
}

void SyncHub::hello(SyncConnection* connection, const QJsonObject& message) {
    const double since = message.value(QLatin1StringView("since")).toDouble(0);
    // Versions stay below 2^53, as every number of the protocol; the reader checks it against the workspace's.
    read(connection, since >= 1 && since < 0x1p53 ? qint64(since) : 0, true);
}

void SyncHub::push(SyncConnection* connection, const QJsonObject& message) {
    const QJsonValue reqId = message.value(QLatin1StringView("reqId"));
    const QJsonValue ops = message.value(QLatin1StringView("ops"));
    if (!reqId.isString() || !ops.isArray()) {
        pushAnswered(connection);
        connection->send(errorMessage(reqId, QStringLiteral("Invio non valido.")));
        return;
    }
    if (ops.toArray().size() > kPageSize) {
        pushAnswered(connection);
        connection->send(
            errorMessage(reqId, QStringLiteral("Troppe modifiche in un invio (massimo %1).").arg(kPageSize)));
        return;
    }
    m_writer.submit({connection->id, connection->workspaceId, connection->userId, reqId, ops.toArray()});
}

void SyncHub::pushAnswered(SyncConnection* connection) {
    connection->pushing = false;
    resume(connection);
}

void SyncHub::resume(SyncConnection* connection) {
    if (connection->ready() && !connection->inbox.isEmpty())
        queueTurn(connection);
    scheduleTurn();
}

void SyncHub::collectPushes() {
    for (PushOutcome& outcome : m_writer.takeOutcomes())
        pushed(std::move(outcome));
}

void SyncHub::pushed(PushOutcome outcome) {
    // The sender may have gone meanwhile: what was stored still goes to the others.
    SyncConnection* connection = m_byId.value(outcome.connectionId);
    if (connection && !m_connections.contains(connection->workspaceId, connection))
        connection = nullptr; // closing
    if (connection)
        pushAnswered(connection);
    if (outcome.result == PushOutcome::Result::NotMember) {
        if (connection)
            kick(connection, kRemovedReason);
        return;
    }
    if (outcome.result == PushOutcome::Result::Failed) {
        if (connection) {
            connection->send(errorMessage(
                outcome.reqId, QStringLiteral("Errore del server: le modifiche verranno inviate di nuovo.")));
        }
        return;
    }
    const qint64 before = outcome.before;
    const qint64 head = outcome.head;
    m_metrics.changesAccepted(head - before);
    if (connection) {
        // The sender has its own changes: it skips them unless it still misses older ones.
        if (connection->delivered == before)
            connection->delivered = head;
        connection->send(compact({{QStringLiteral("type"), QStringLiteral("ack")},
                                  {QStringLiteral("reqId"), outcome.reqId},
                                  {QStringLiteral("rejected"), outcome.rejected}}));
    }
    if (head == before)
        return;
    // Storage keeps only the newest state of an entity: so do the others' copies.
    QList<EntityRecord>& accepted = outcome.accepted;
    QSet<std::pair<QString, QString>> seen;
    for (qsizetype i = accepted.size() - 1; i >= 0; --i) {
        if (seen.contains({accepted.at(i).kind, accepted.at(i).id}))
            accepted.removeAt(i);
        else
            seen.insert({accepted.at(i).kind, accepted.at(i).id});
    }
    fanOut(outcome.workspaceId, before, head, accepted);
    announceChanges(outcome.workspaceId, before, head, accepted);
}

void SyncHub::read(SyncConnection* connection, qint64 after, bool hello) {
    if (connection->reads == 0) {
        connection->missed = 0;
        leaveTurns(connection); // its next message waits for what comes before it
    }
    ++connection->reads;
    m_reader.submit({connection->id, connection->workspaceId, connection->userId, after, hello});
}

void SyncHub::catchUp(SyncConnection* connection) {
    connection->behind = false;
    m_behind.remove(connection);
    if (connection->reads > 0)
        connection->missed = std::numeric_limits<qint64>::max(); // read again once the reads in flight are in
    else
        read(connection, *connection->delivered, false);
}

void SyncHub::collectReads() {
    for (const CatchUpResult& result : m_reader.takeResults())
        caughtUp(result);
}

void SyncHub::caughtUp(const CatchUpResult& result) {
    if (result.connectionId == 0) {
        // An announced range; when it could not be read, the sockets get it with the next change they see.
        if (!result.failed)
            fanOut(result.workspaceId, result.after, result.head, result.records);
        return;
    }
    SyncConnection* connection = m_byId.value(result.connectionId);
    if (!connection)
        return;
    --connection->reads;
    if (!m_connections.contains(connection->workspaceId, connection))
        return; // closing
    if (result.failed) {
        // The client starts again from its own version.
        close(connection, QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("server error"));
        return;
    }
    for (const QByteArray& message : result.messages)
        connection->send(message);
    // Its own pushes stored meanwhile may have brought it further already.
    connection->delivered = std::max(connection->delivered.value_or(0), result.head);
    if (connection->reads == 0 && connection->missed > *connection->delivered)
        catchUp(connection);
    resume(connection);
}

void SyncHub::fanOut(const QString& workspaceId, qint64 before, qint64 head, const QList<EntityRecord>& records) {
    if (!m_connections.contains(workspaceId))
        return;
    QList<QByteArray> full;
    QList<QByteArray> hidden;
    for (const EntityRecord& record : records) {
        full.append(changeJsonFor(record, record.authorId));
        hidden.append(record.isPrivate && record.everShared ? "{\"kind\":\"" + record.kind.toUtf8() + "\",\"id\":\"" +
                                                                  record.id.toUtf8() + "\",\"deleted\":true}"
                                                            : QByteArray());
    }
    // Most sockets of a workspace share a handful of users: one set of messages per user.
    QHash<QString, QList<QString>> messagesByUser;
    QList<QPointer<QWebSocket>> written;
    for (SyncConnection* connection : m_connections.values(workspaceId)) {
        if (connection->reads > 0) {
            // These come after what is being read for it, and only if that read missed them.
            connection->missed = std::max(connection->missed, head);
            continue;
        }
        if (!connection->delivered || connection->behind || *connection->delivered >= head)
            continue;
        if (*connection->delivered != before) {
            // It missed something this node was not told of yet: storage has it all.
            catchUp(connection);
            continue;
        }
        if (connection->socket->bytesToWrite() > kMaxSendQueueBytes) {
            connection->behind = true;
            m_behind.insert(connection);
            if (!m_drainCheck.isActive())
                m_drainCheck.start();
            continue;
        }
        auto messages = messagesByUser.constFind(connection->userId);
        if (messages == messagesByUser.cend())
            messages = messagesByUser.insert(connection->userId,
                                             changesMessagesFor(records, full, hidden, connection->userId, head));
        for (const QString& message : *messages)
            connection->send(message);
        connection->delivered = head;
        written.append(connection->socket.get());
    }
    // Written now, not when the event loop next finds each socket writable: that is one more wake-up and
    // notifier activation per socket. Only once every message is queued, since a write that fails reports the
    // socket gone at once, which releases its connection; the socket itself goes only later.
    for (const QPointer<QWebSocket>& socket : std::as_const(written)) {
        if (socket)
            socket->flush();
    }
}

void SyncHub::drained(SyncConnection* connection) {
    if (!m_connections.contains(connection->workspaceId, connection)) {
        m_behind.remove(connection);
        return;
    }
    if (!connection->behind || connection->socket->bytesToWrite() > kMaxSendQueueBytes / 4)
        return;
    catchUp(connection);
}

void SyncHub::announceChanges(const QString& workspaceId, qint64 before, qint64 head,
                              const QList<EntityRecord>& records) {
    // "c {workspace} {before} {head}", and the records when they fit.
    const QString range = QStringLiteral("c %1 %2 %3").arg(workspaceId).arg(before).arg(head);
    const QByteArray json = recordsJson(records);
    // The range is plain ASCII, so its length is its size in bytes, and the 1 is the space
    // between. A range of 40 characters leaves room for 6959 bytes of records; anything larger is
    // read from storage by the receivers.
    if (range.size() + 1 + json.size() <= kMaxAnnouncementBytes)
        tellOthers({range + u' ' + QString::fromUtf8(json)});
    else
        tellOthers({range});
}

void SyncHub::remoteChanges(const QString& text) {
    const QString workspaceId = text.section(u' ', 0, 0);
    if (!m_connections.contains(workspaceId))
        return;
    bool beforeOk = false;
    bool headOk = false;
    const qint64 before = text.section(u' ', 1, 1).toLongLong(&beforeOk);
    const qint64 head = text.section(u' ', 2, 2).toLongLong(&headOk);
    // One push makes at most kPageSize changes; anything else is caught up the long way.
    if (!beforeOk || !headOk || head <= before || head - before > kPageSize) {
        deliverChanges(workspaceId);
        return;
    }
    const QString json = text.section(u' ', 3);
    std::optional<QList<EntityRecord>> records;
    if (!json.isEmpty())
        records = parseRecords(json.toUtf8());
    if (!records) {
        // Read once for every socket here, off this thread; the fan-out follows the read. Changes announced
        // meanwhile find the sockets still before this range and send them to catch up.
        CatchUpRequest request;
        request.workspaceId = workspaceId;
        request.after = before;
        request.upTo = head;
        m_reader.submit(std::move(request));
        return;
    }
    fanOut(workspaceId, before, head, *records);
}

void SyncHub::deliverChanges(const QString& workspaceId) {
    for (SyncConnection* connection : m_connections.values(workspaceId)) {
        if (connection->delivered || connection->reads > 0)
            catchUp(connection);
    }
}

void SyncHub::checkMembers(const QString& workspaceId, const QString& reason) {
    if (!m_connections.contains(workspaceId))
        return;
    QSet<QString> members;
    // If the list cannot be read, nobody is kicked; an empty set would otherwise look as if every
    // member had been removed.
    try {
        for (const MemberRecord& member : m_storage.members(workspaceId))
            members.insert(member.userId);
    } catch (const StorageError& error) {
        qWarning().noquote() << "member check failed:" << error.what();
        m_storage.recover();
        return;
    }
    // A copy again, because kick() removes the connection from the container.
    for (SyncConnection* connection : m_connections.values(workspaceId)) {
        if (!members.contains(connection->userId))
            kick(connection, reason);
    }
    // Also runs when nobody was kicked, so the sockets left get the current user list in any case.
    presenceChanged(workspaceId);
}

void SyncHub::checkSessions(const QString& userId) {
    // Connections are grouped by workspace, not by user, so all of them are looked through. Only
    // those whose own session has ended are kicked; the user's other sessions stay connected.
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
    // The reason must be sent before close(), because send() drops messages once the socket is no
    // longer in the connected state.
    connection->send(compact({{QStringLiteral("type"), QStringLiteral("kicked")}, {QStringLiteral("reason"), reason}}));
    close(connection, kCloseRevoked, QStringLiteral("kicked"));
}

void SyncHub::close(SyncConnection* connection, QWebSocketProtocol::CloseCode code, const QString& reason) {
    const bool wasPresent = m_connections.remove(connection->workspaceId, connection) > 0;
    forgetInbox(connection);
    m_behind.remove(connection);
    // Closing may report the socket gone at once, which releases the connection: nothing of it is read afterwards.
    const QString workspaceId = connection->workspaceId;
    const QString userId = connection->userId;
    QWebSocket* socket = connection->socket.get();
    QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
    socket->close(code, reason);
    if (wasPresent && !localUsers(workspaceId).contains(userId))
        presenceChanged(workspaceId);
}

void SyncHub::release(SyncConnection* connection) {
    const bool wasPresent = m_connections.remove(connection->workspaceId, connection) > 0;
    forgetInbox(connection);
    m_behind.remove(connection);
    m_open.remove(connection);
    m_byId.remove(connection->id);
    m_metrics.socketClosed();
    if (!connection->userId.isEmpty()) {
        eventlog::write(QStringLiteral("socket_closed"),
                        {{QStringLiteral("workspace"), connection->workspaceId},
                         {QStringLiteral("user"), connection->userId},
                         {QStringLiteral("code"), int(connection->socket->closeCode())}});
    }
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
    // The pairs are turned round to put the name first: sorting then goes by name, with the id
    // deciding between equal names, and clients get a stable order.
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

// Gathers remote presence news: the first workspace added posts one queued call, and those added
// before it runs join it. A list that arrives in several parts can thus reach the sockets as one
// message.
void SyncHub::schedulePresence(const QString& workspaceId) {
    const bool first = m_presenceDue.isEmpty();
    m_presenceDue.insert(workspaceId);
    if (!first)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Emptied before sending, so that a workspace added later finds the set empty and
            // posts a new call.
            const QSet<QString> due = std::exchange(m_presenceDue, {});
            for (const QString& workspaceId : due)
                sendPresence(workspaceId);
        },
        Qt::QueuedConnection);
}

void SyncHub::presenceChanged(const QString& workspaceId) {
    sendPresence(workspaceId);
    announcePresence(workspaceId);
}

void SyncHub::announcePresence(const QString& workspaceId, bool whole) {
    // `p {"w": workspace, "n": node, "r": start from scratch, "u": {user id: name} arrived, "g": [user id] gone}`,
    // in parts that each fit a notification.
    const QMap<QString, QString> local = localUsers(workspaceId);
    // What the other nodes were last told about this node. Normally only the difference is sent;
    // with `whole` everything goes out and nothing is listed as gone, since the receiver starts
    // from scratch.
    QMap<QString, QString>& announced = m_announcedPresence[workspaceId];
    QStringList gone;
    if (!whole) {
        for (auto it = announced.cbegin(); it != announced.cend(); ++it) {
            if (!local.contains(it.key()))
                gone.append(it.key());
        }
    }
    QList<std::pair<QString, QString>> arrived;
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        const auto before = announced.constFind(it.key());
        // A changed name counts as an arrival. If u1 Ana and u2 Bo were announced and u1 Anna and
        // u3 Cy are here now, u1 and u3 have arrived and u2 is gone.
        if (whole || before == announced.cend() || *before != it.value())
            arrived.append({it.key(), it.value()});
    }
    // The entry made by the lookup above is removed again when nobody is here. `announced` refers
    // into that entry and must not be used afterwards.
    if (local.isEmpty())
        m_announcedPresence.remove(workspaceId);
    else
        announced = local;
    if (!whole && arrived.isEmpty() && gone.isEmpty())
        return;

    QStringList parts;
    QJsonObject users;
    QJsonArray left;
    qsizetype size = 0;
    // Turns what has been gathered into one part and starts the next. Only the first part may
    // carry the reset flag; on a later one it would wipe the users sent before it. The size
    // restarts at the ids each part repeats plus an allowance for fixed text.
    const auto flush = [&] {
        const QJsonObject part{{QStringLiteral("w"), workspaceId},
                               {QStringLiteral("n"), m_nodeId},
                               {QStringLiteral("r"), whole && parts.isEmpty()},
                               {QStringLiteral("u"), users},
                               {QStringLiteral("g"), left}};
        parts.append(QStringLiteral("p ") + QString::fromUtf8(compact(part)));
        users = {};
        left = {};
        size = workspaceId.size() + m_nodeId.size() + 64;
    };
    size = workspaceId.size() + m_nodeId.size() + 64;
    // Escapes may double a name's bytes: counted twice, a part never outgrows a notification.
    for (const auto& [id, name] : arrived) {
        // An id of 20 bytes with a name of 10 counts as 2 * 30 + 8 = 68.
        const qsizetype bytes = 2 * (id.toUtf8().size() + name.toUtf8().size()) + 8;
        if (size + bytes > kMaxAnnouncementBytes)
            flush();
        users.insert(id, name);
        size += bytes;
    }
    // Departures go on filling the part the arrivals left open, so a small change fits in one
    // notification.
    for (const QString& id : gone) {
        const qsizetype bytes = 2 * id.toUtf8().size() + 4;
        if (size + bytes > kMaxAnnouncementBytes)
            flush();
        left.append(id);
        size += bytes;
    }
    // The last part is still open here and is sent even if it is the only one.
    flush();
    tellOthers(parts);
}

void SyncHub::remotePresence(const QString& json) {
    const QJsonObject message = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString workspaceId = message.value(QLatin1StringView("w")).toString();
    const QString node = message.value(QLatin1StringView("n")).toString();
    // The lookups create missing entries, and the checks further down remove whatever ends up
    // empty. The order matters: `users` lives inside `nodes`, so neither is used once its entry is
    // gone.
    auto& nodes = m_remotePresence[workspaceId];
    QMap<QString, QString>& users = nodes[node];
    // Applied before the arrivals of the same part, which then form the start of the new list.
    if (message.value(QLatin1StringView("r")).toBool())
        users.clear();
    const QJsonObject arrived = message.value(QLatin1StringView("u")).toObject();
    for (auto it = arrived.constBegin(); it != arrived.constEnd(); ++it)
        users.insert(it.key(), it.value().toString());
    for (const QJsonValue& id : message.value(QLatin1StringView("g")).toArray())
        users.remove(id.toString());
    if (users.isEmpty())
        nodes.remove(node);
    if (nodes.isEmpty())
        m_remotePresence.remove(workspaceId);
    schedulePresence(workspaceId);
}

// Announcing is best effort: a storage error is logged and does not reach the callers, whose own
// work is already done.
void SyncHub::tellOthers(const QStringList& messages) {
    try {
        m_storage.announce(messages);
    } catch (const StorageError& error) {
        // The change itself is stored; other processes see it with their clients' next hello.
        qWarning().noquote() << "announcement failed:" << error.what();
        m_storage.recover();
    }
}

void SyncHub::announced(const QString& message) {
    // "{what} {id}": a workspace id, or for ended sessions a user id.
    const QString what = message.section(u' ', 0, 0);
    // All that follows the first space; for `c` and `p` this is the whole payload, spaces
    // included.
    const QString id = message.section(u' ', 1);
    // The check methods are called directly, not membersChanged() or its siblings, which would
    // announce the same news again and keep it going round between nodes. Unknown kinds are
    // ignored.
    if (what == u"c")
        remoteChanges(id);
    else if (what == u"m")
        checkMembers(id, kRemovedReason);
    else if (what == u"d")
        checkMembers(id, kDeletedReason);
    else if (what == u"s")
        checkSessions(id);
    else if (what == u"p")
        remotePresence(id);
    else if (what == u"q" && m_connections.contains(id))
        announcePresence(id, true);
}

void SyncHub::failed(SyncConnection* connection, const std::exception& error) {
    qWarning().noquote() << "sync failed:" << error.what();
    // Comes before close(), which may announce a presence change and so use storage again. The
    // close code is not the revoked one, so the client is not told that the refusal is final.
    m_storage.recover();
    close(connection, QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("server error"));
}

} // namespace velaro::server
