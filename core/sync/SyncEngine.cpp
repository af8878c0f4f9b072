/*
 * Keeps a workspace document in step with a server over one web socket. Local edits are diffed,
 * queued per entity and pushed one batch at a time; a batch's entries leave the queue when its ack
 * arrives. An opened socket first sends hello with the last known version, and pushing waits until
 * a changes message without hasMore marks the engine as caught up. Remote changes go into the
 * store unless the same entity has a local change queued. Version and queue are also copied under
 * a mutex, so a cache can be encoded without touching the live state.
 */
#include "core/sync/SyncEngine.h"

#include "core/json/JsonWriter.h"
#include "core/store/AppStore.h"
#include "core/sync/EntityKinds.h"
#include "core/sync/SyncWire.h"
#include "core/sync/WorkspaceCache.h"
#include "core/util/Ids.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace velaro {

namespace {

// Notices about what the server sent. They name the fault, never the message's content: the socket address
// carries the token, and nothing of a connection is printed.
Q_LOGGING_CATEGORY(lcSync, "velaro.sync")

const QString kOfflineNotice = QStringLiteral("Offline: le modifiche verranno inviate al ritorno della connessione.");
const QString kKickedNotice = QStringLiteral("Accesso al workspace revocato.");
const QString kErrorNotice = QStringLiteral("Errore di sincronizzazione");
const QString kMembersLabel = QStringLiteral("Membri del workspace");

constexpr std::array<const char*, 8> kMemberColors{"periwinkle", "teal", "rose",  "mint",
                                                   "cream",      "sky",  "lilac", "blush"};

// `/ws` on the server's host: the base address's path is replaced, its scheme decides between ws and wss.
QUrl socketUrl(const QString& serverUrl, const QString& token, const QString& workspaceId) {
    const QUrl base(serverUrl);
    // Resolving an absolute path keeps the host and port of the base but drops its path and query.
    QUrl url = base.resolved(QUrl(QStringLiteral("/ws")));
    url.setScheme(base.scheme() == QLatin1StringView("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setFragment(QString());
    // Encoding keeps reserved characters from splitting the query: a token a&b is sent as a%26b.
    url.setQuery(QStringLiteral("token=") + QString::fromLatin1(QUrl::toPercentEncoding(token)) +
                 QStringLiteral("&workspace=") + QString::fromLatin1(QUrl::toPercentEncoding(workspaceId)));
    return url;
}

// Writes one object with type as its first member; the callback, when given, adds further members
// while that object is still open.
QByteArray messageText(const char* type, const std::function<void(JsonWriter&)>& members = {}) {
    JsonWriter writer;
    writer.beginObject();
    writer.key("type");
    writer.value(std::string_view(type));
    if (members)
        members(writer);
    writer.endObject();
    return writer.take();
}

// A text member that is present and not empty, else none.
std::optional<QString> nonEmptyText(const QJsonObject& object, QLatin1StringView name) {
    // A missing member reads as undefined, which is not a string, so missing, non-text and empty
    // members all end as none and the callers use their default notice.
    const QJsonValue value = object.value(name);
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

// A remote record on its way into the document: none for a removal.
struct IncomingRecord {
    EntityKind kind;
    QString id;
    // Type-erased, so that one list can carry records of different kinds; kind selects the type to
    // cast back to.
    std::shared_ptr<const void> record;
};

} // namespace

// Only stores the references, which must outlive the engine, since the destructor still uses the
// scheduler. Nothing is watched or connected before startSync.
SyncEngine::SyncEngine(AppStore& store, CloudSession& session, SyncServer& server, Scheduler& scheduler,
                       QObject* parent)
    : QObject(parent), m_store(store), m_session(session), m_server(server), m_scheduler(scheduler) {}

SyncEngine::~SyncEngine() {
    // The timer callbacks capture this, so none may fire once the members are gone. The release
    // timer is included here, while stopSync leaves it running to free retired sockets.
    for (std::optional<Scheduler::TimerId>* timer : {&m_reconnectTimer, &m_flushTimer, &m_pingTimer, &m_releaseTimer})
        cancelTimer(*timer);
    // Detached first, so that a close reported at once finds no current socket.
    if (std::unique_ptr<SyncSocket> socket = std::move(m_socket))
        socket->close(kCloseNormal);
}

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

void SyncEngine::startSync(const QString& workspaceId, const DecodedCache& cache) {
    // Ends an earlier run first, so that its timers, socket and batch cannot act on the new
    // workspace.
    stopSync();
    if (!m_watching) {
        // Connected once and kept across stopSync, because watchDocument ignores edits while no
        // workspace is set. Connecting on every start would diff each edit several times.
        connect(&m_store, &AppStore::documentChanged, this, &SyncEngine::watchDocument);
        m_watching = true;
    }
    m_workspaceId = workspaceId;
    m_version = cache.version;
    m_pending.clear();
    // Restores the changes an earlier run had not seen acknowledged, in their old order; they
    // leave once the connection has caught up.
    for (const ChangeOp& change : cache.pending)
        m_pending.put(std::make_shared<const ChangeOp>(change));
    // stopSync has just set this flag, and connectSocket returns at once while it is set, so it
    // must be cleared before connecting.
    m_stopped = false;
    m_retries = 0;
    publishPending();
    connectSocket();
    m_pingTimer = m_scheduler.schedule(kPingIntervalMs, [this] { ping(); });
}

void SyncEngine::stopSync() {
    m_stopped = true;
    for (std::optional<Scheduler::TimerId>* timer : {&m_reconnectTimer, &m_flushTimer, &m_pingTimer})
        cancelTimer(*timer);
    if (std::unique_ptr<SyncSocket> socket = std::move(m_socket)) {
        socket->close(kCloseNormal);
        retire(std::move(socket));
    }
    // Without a workspace id, watchDocument, retryNow and late member answers do nothing. The
    // queue, the version and the published cache state are left as they were, so encodeCache can
    // still write the unsent changes.
    m_workspaceId.reset();
    m_inflight.reset();
    m_caughtUp = false;
    m_session.update([](CloudState& state) {
        state.status = SyncStatus::Offline;
        state.presence.clear();
        state.statusMessage.reset();
    });
}

void SyncEngine::retryNow() {
    if (!m_workspaceId)
        return;
    // This also lifts the stop set by a kicked message. While a socket is still held no new one is
    // opened, and only the flag and the retry count change.
    m_stopped = false;
    m_retries = 0;
    if (!m_socket)
        connectSocket();
}

QByteArray SyncEngine::encodeCache(const WorkspaceDocument& document) const {
    CacheState state;
    {
        // The lock covers only the copy; encoding runs after it is released, so publishCacheState
        // never waits for it. Reading m_version or m_pending here instead would bypass the mutex.
        std::lock_guard lock(m_cacheMutex);
        state = m_cacheState;
    }
    return encodeWorkspaceCache(document, state.version, state.pending);
}

QList<ChangeOp> SyncEngine::pendingChanges() const {
    QList<ChangeOp> changes;
    for (const SharedChange& change : m_pending.all())
        changes.append(*change);
    return changes;
}

// ---------------------------------------------------------------------------------------------------------------
// Outgoing changes

void SyncEngine::watchDocument(const WorkspaceDocument& previous, const WorkspaceDocument& current) {
    // Remote patches and wholesale replacements are not local edits: sending them back would echo the server.
    if (!m_workspaceId || m_store.isApplyingRemote())
        return;
    // An edit that touches none of the exchanged collections gives an empty list, and then neither
    // the timer nor the cache state is touched.
    const QList<ChangeOp> changes = diffDocuments(previous, current);
    if (!changes.isEmpty())
        enqueue(changes);
}

void SyncEngine::enqueue(const QList<ChangeOp>& changes) {
    for (const ChangeOp& change : changes)
        m_pending.put(std::make_shared<const ChangeOp>(change));
    publishPending();
    // Each call restarts the delay, so a run of quick edits goes out together once the edits
    // pause.
    cancelTimer(m_flushTimer);
    m_flushTimer = m_scheduler.schedule(kFlushDelayMs, [this] {
        // The timer has fired, so its id is dropped; otherwise a later cancelTimer would cancel a
        // spent id.
        m_flushTimer.reset();
        flush();
    });
}

void SyncEngine::publishPending() {
    const int count = int(m_pending.size());
    m_session.update([count](CloudState& state) { state.pendingCount = count; });
    publishCacheState();
}

void SyncEngine::publishCacheState() {
    // Built before the lock is taken, so that the lock is held only for the move. The entries are
    // shared pointers to constant changes, so the copy does not duplicate the changes themselves.
    CacheState state{m_version, m_pending.all()};
    std::lock_guard lock(m_cacheMutex);
    m_cacheState = std::move(state);
}

void SyncEngine::flush() {
    // Returning here loses nothing: the entries stay in m_pending, and both catching up and an ack
    // call flush again.
    if (!m_caughtUp || m_inflight || !m_socket || !m_socket->isOpen())
        return;
    // Takes the oldest entries without removing them; they leave the queue only in handleAck, so a
    // lost connection leaves them ready to be sent again.
    QList<SharedChange> ops = m_pending.first(kMaxBatch);
    if (ops.isEmpty())
        return;
    // A change leaves only once the slot holding it in the pending queue is written: closing the application (or
    // a crash) right after the push cannot lose it, whatever the server answered.
    if (m_store.hasPendingSave()) {
        // The retry runs flush from the top, because the socket, the batch or the queue may have
        // changed while the save was running.
        m_store.flushSave([this] { flush(); });
        return;
    }
    // Set before sending, because the writer below reads it and the ack is matched by this reqId.
    // The ops are the very pointers held in the queue, which removeIfSame later relies on.
    m_inflight = Batch{newId(QStringLiteral("r"), m_store.clock()), std::move(ops)};
    send(messageText("push", [this](JsonWriter& writer) {
        writer.key("reqId");
        writer.value(m_inflight->reqId);
        writer.key("ops");
        writer.beginArray();
        for (const SharedChange& change : std::as_const(m_inflight->ops))
            writeChange(writer, *change);
        writer.endArray();
    }));
}

// ---------------------------------------------------------------------------------------------------------------
// The connection

void SyncEngine::connectSocket() {
    const std::optional<QString>& token = m_session.state().token;
    if (!m_workspaceId || m_stopped || !token)
        return;
    // retryNow can get here while a reconnect is still waiting; left alone, that timer would later
    // replace the new socket.
    cancelTimer(m_reconnectTimer);
    m_session.update([](CloudState& state) { state.status = SyncStatus::Connecting; });
    std::unique_ptr<SyncSocket> socket =
        m_server.openSocket(socketUrl(m_session.state().serverUrl, *token, *m_workspaceId));
    // Getting no socket counts as a failed attempt and moves the back-off on, just as a close
    // does.
    if (!socket) {
        scheduleReconnect();
        return;
    }
    if (std::unique_ptr<SyncSocket> previous = std::move(m_socket)) {
        previous->close(kCloseNormal);
        retire(std::move(previous));
    }
    m_socket = std::move(socket);
    // Every connection has to catch up before it may push. A batch the old connection never
    // acknowledged is forgotten here, but its ops are still in m_pending and go out again under a
    // new reqId.
    m_caughtUp = false;
    m_inflight.reset();
    // Events of a socket that is no longer the current one are ignored.
    SyncSocket* current = m_socket.get();
    // The captured pointer is only compared, never dereferenced, so a late event of a replaced
    // socket is simply dropped.
    current->onOpen = [this, current] {
        if (m_socket.get() == current)
            socketOpened();
    };
    current->onMessage = [this, current](const QByteArray& text) {
        if (m_socket.get() == current)
            handleMessage(text);
    };
    current->onClose = [this, current](int code) {
        if (m_socket.get() == current)
            socketClosed(code);
    };
}

void SyncEngine::socketOpened() {
    // Only an opened connection starts the back-off over; an attempt that fails before opening
    // keeps climbing.
    m_retries = 0;
    const double since = m_version;
    send(messageText("hello", [since](JsonWriter& writer) {
        writer.key("since");
        writer.value(since);
    }));
}

void SyncEngine::socketClosed(int code) {
    // This runs inside the socket's own onClose, so the object is handed over instead of
    // destroyed. The move also empties m_socket, so flush and send see no connection.
    retire(std::move(m_socket));
    m_inflight.reset();
    m_caughtUp = false;
    // Status and notice stay untouched here, so the reason shown by handleKicked is not replaced
    // by the offline notice.
    if (code == kCloseRevoked || m_stopped)
        return;
    m_session.update([](CloudState& state) {
        state.status = SyncStatus::Offline;
        state.statusMessage = kOfflineNotice;
    });
    scheduleReconnect();
}

void SyncEngine::scheduleReconnect() {
    if (m_stopped)
        return;
    // Each failure moves one step along the delay table and then stays on its last entry: with n
    // entries, retry counts 0 to n - 1 use them in turn and a count of n or more uses index n - 1.
    const qint64 delay = kReconnectDelaysMs[std::min<size_t>(size_t(m_retries), kReconnectDelaysMs.size() - 1)];
    ++m_retries;
    cancelTimer(m_reconnectTimer);
    m_reconnectTimer = m_scheduler.schedule(delay, [this] {
        m_reconnectTimer.reset();
        connectSocket();
    });
}

void SyncEngine::retire(std::unique_ptr<SyncSocket> socket) {
    if (!socket)
        return;
    // A socket may be retired from one of its own callbacks, and destroying it there would destroy
    // the function being executed. It is parked here and freed from a zero-delay timer; one timer
    // serves all sockets parked before it fires.
    m_retired.push_back(std::move(socket));
    if (!m_releaseTimer) {
        m_releaseTimer = m_scheduler.schedule(0, [this] {
            m_releaseTimer.reset();
            m_retired.clear();
        });
    }
}

void SyncEngine::send(const QByteArray& text) {
    // Without an open socket the text is dropped, not queued, so a ping between connections does
    // nothing.
    if (m_socket && m_socket->isOpen())
        m_socket->send(text);
}

void SyncEngine::ping() {
    // Re-armed whether or not a connection exists, so pings resume by themselves after a
    // reconnect. The chain ends when stopSync or the destructor cancels the timer.
    m_pingTimer = m_scheduler.schedule(kPingIntervalMs, [this] { ping(); });
    send(messageText("ping"));
}

// ---------------------------------------------------------------------------------------------------------------
// Incoming messages: each is checked before anything of it is used.

void SyncEngine::handleMessage(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcSync, "ignored a server message that is not a JSON object");
        return;
    }
    const QJsonObject message = document.object();
    // A missing or non-text type becomes an empty string and ends in the unknown-type warning.
    const QString type = message.value(QLatin1StringView("type")).toString();
    if (type == u"changes")
        handleChanges(message);
    else if (type == u"ack")
        handleAck(message);
    else if (type == u"presence")
        handlePresence(message);
    else if (type == u"kicked")
        handleKicked(message);
    else if (type == u"error")
        handleError(message);
    else
        qCWarning(lcSync, "ignored a server message of an unknown type");
}

void SyncEngine::handleChanges(const QJsonObject& message) {
    const QJsonValue list = message.value(QLatin1StringView("changes"));
    // A missing list is accepted, as in a message that carries only a version; toArray then gives
    // an empty array.
    if (!list.isUndefined() && !list.isArray()) {
        qCWarning(lcSync, "ignored a changes message whose changes are not a list");
        return;
    }
    QList<ChangeOp> changes;
    // An unreadable entry is skipped with a warning, and the remaining entries are still applied.
    for (const QJsonValue& entry : list.toArray()) {
        QString problem;
        if (std::optional<ChangeOp> change = changeFromJson(entry, &problem))
            changes.append(std::move(*change));
        else
            qCWarning(lcSync, "ignored %s", qPrintable(problem));
    }
    applyChanges(changes);
    const QJsonValue version = message.value(QLatin1StringView("version"));
    // The version only moves forward: at 12, a message carrying 9 or no number leaves it at 12.
    m_version = std::max(m_version, version.isDouble() ? version.toDouble() : 0.0);
    // A missing hasMore counts as the last part. The block runs once per connection, since
    // connectSocket clears m_caughtUp, so later live changes skip it.
    if (message.value(QLatin1StringView("hasMore")) != QJsonValue(true) && !m_caughtUp) {
        // Set before the flush below, which would otherwise return at once.
        m_caughtUp = true;
        m_session.update([](CloudState& state) {
            state.status = SyncStatus::Online;
            state.statusMessage.reset();
        });
        refreshMembers();
        flush();
    }
    // Published before the save is requested, so that a cache encoded for that save can carry the
    // new version.
    publishCacheState();
    m_store.scheduleSave();
}

void SyncEngine::applyChanges(const QList<ChangeOp>& changes) {
    const std::optional<QString> userId = signedInUserId();
    QList<IncomingRecord> incoming;
    for (const ChangeOp& change : changes) {
        // While a local change of the entity waits for its acknowledgement, the local record stands.
        if (m_pending.contains(change.key()))
            continue;
        // The record starts as null, which means removal; it is filled only when the change
        // carries data.
        IncomingRecord entry{change.kind, change.id, nullptr};
        if (change.data) {
            // The parameter exists only for its type: it tells the lambda which record type R
            // belongs to the kind.
            visitEntityKind(change.kind, [&]<class R>(RecordList<R> WorkspaceDocument::*) {
                entry.record = recordFromWire<R>(*change.data, m_store.clock(), userId);
            });
            // Taken as no record, it would delete the entity.
            if (!entry.record) {
                qCWarning(lcSync, "ignored a change whose record cannot be read");
                continue;
            }
        }
        incoming.append(std::move(entry));
    }
    if (incoming.isEmpty())
        return;
    // One record object for the document and every snapshot: an undo then finds the colleague's record unchanged
    // and sends nothing for it.
    m_store.applyRemotePatch([&incoming](DocumentDraft& draft) {
        for (const IncomingRecord& entry : std::as_const(incoming)) {
            visitEntityKind(entry.kind, [&]<class R>(RecordList<R> WorkspaceDocument::*) {
                RecordList<R>& records = draft.list<R>();
                const qsizetype index = indexOfRecord(std::as_const(records), entry.id);
                // A known id is replaced in place and keeps its position, an unknown one is
                // appended, and removing an id that is not in the list does nothing. Receiving the
                // same change twice therefore gives the same list.
                if (entry.record) {
                    // The cast fits because the same kind selected R when the record was built
                    // above.
                    Ptr<R> record = std::static_pointer_cast<const R>(entry.record);
                    if (index >= 0)
                        records[index] = std::move(record);
                    else
                        records.append(std::move(record));
                } else if (index >= 0) {
                    records.removeAt(index);
                }
            });
        }
    });
}

void SyncEngine::handleAck(const QJsonObject& message) {
    const QJsonValue reqId = message.value(QLatin1StringView("reqId"));
    const QJsonValue rejected = message.value(QLatin1StringView("rejected"));
    if (!reqId.isString() || (!rejected.isUndefined() && !rejected.isArray())) {
        qCWarning(lcSync, "ignored an ack without a string reqId or with rejected changes that are not a list");
        return;
    }
    // An ack for a batch forgotten by a reconnect or an error no longer matches and removes
    // nothing; those ops are still queued.
    if (!m_inflight || reqId.toString() != m_inflight->reqId)
        return;
    // A change made while its batch was under way replaced the entry: it stays and leaves with the next batch.
    for (const SharedChange& change : std::as_const(m_inflight->ops))
        m_pending.removeIfSame(change);
    // Refused changes have left the queue with the others above, so they are not sent again. The
    // toast gives their number and the reason of the first one only.
    const QJsonArray refused = rejected.toArray();
    if (!refused.isEmpty()) {
        const QString reason = refused.first().toObject().value(QLatin1StringView("reason")).toString();
        m_store.toast(QStringLiteral("%1 modifiche non salvate sul server (%2).").arg(refused.size()).arg(reason));
    }
    // Cleared before flush, which does not start a batch while one is under way.
    m_inflight.reset();
    publishPending();
    m_store.scheduleSave();
    // Sends the next batch if entries remain, so a long queue drains one ack at a time.
    flush();
}

void SyncEngine::handlePresence(const QJsonObject& message) {
    const QJsonValue users = message.value(QLatin1StringView("users"));
    if (!users.isArray()) {
        qCWarning(lcSync, "ignored a presence message whose users are not a list");
        return;
    }
    QList<PresentUser> present;
    for (const QJsonValue& entry : users.toArray()) {
        const QJsonValue userId = entry.toObject().value(QLatin1StringView("userId"));
        if (!userId.isString() || userId.toString().isEmpty()) {
            qCWarning(lcSync, "ignored a present user without a string userId");
            continue;
        }
        present.append({userId.toString(), entry.toObject().value(QLatin1StringView("name")).toString()});
    }
    // The message holds the whole list, so it replaces the previous one instead of being merged.
    m_session.update([&present](CloudState& state) { state.presence = present; });
    // Until the engine has caught up, people who are present may still be missing from the
    // document; catching up calls refreshMembers itself.
    if (!m_caughtUp)
        return;
    const RecordList<Person>& people = m_store.data().people;
    // A person without a userId matches nobody, so a present user counts as known only through a
    // person carrying that exact userId.
    const bool stranger = std::any_of(present.cbegin(), present.cend(), [&people](const PresentUser& user) {
        return std::none_of(people.cbegin(), people.cend(),
                            [&user](const Ptr<Person>& person) { return person->userId == user.userId; });
    });
    if (stranger)
        refreshMembers();
}

void SyncEngine::handleKicked(const QJsonObject& message) {
    const QString notice = nonEmptyText(message, QLatin1StringView("reason")).value_or(kKickedNotice);
    // The server closes the socket; the client neither closes it nor tries again.
    m_stopped = true;
    // A waiting reconnect is dropped, and m_stopped keeps socketClosed from scheduling another.
    // The workspace id is kept, so local edits still join the queue.
    cancelTimer(m_reconnectTimer);
    m_session.update([&notice](CloudState& state) {
        state.status = SyncStatus::Error;
        state.statusMessage = notice;
    });
    m_store.toast(notice);
}

void SyncEngine::handleError(const QJsonObject& message) {
    const QJsonValue reqId = message.value(QLatin1StringView("reqId"));
    // The batch stays pending and leaves with the next flush.
    if (m_inflight && reqId.isString() && reqId.toString() == m_inflight->reqId)
        m_inflight.reset();
    const QString notice = nonEmptyText(message, QLatin1StringView("message")).value_or(kErrorNotice);
    // Only the message changes; the status stays as it is, because the connection itself may still
    // be working.
    m_session.update([&notice](CloudState& state) { state.statusMessage = notice; });
}

// ---------------------------------------------------------------------------------------------------------------
// Members: every member of the workspace has a person, so that cards can be assigned to colleagues.

void SyncEngine::refreshMembers() {
    if (!m_workspaceId)
        return;
    const QString workspaceId = *m_workspaceId;
    // The answer may come after the engine is destroyed or has moved to another workspace. The
    // pointer is then null in the first case, and the captured id differs in the second.
    QPointer<SyncEngine> self(this);
    m_server.getJson(QStringLiteral("/api/workspaces/%1/members").arg(workspaceId),
                     [self, workspaceId](std::optional<QJsonObject> response) {
                         if (self && response && self->m_workspaceId == workspaceId)
                             self->addMembers(*response);
                     });
}

void SyncEngine::addMembers(const QJsonObject& response) {
    const std::optional<QString> userId = signedInUserId();
    QSet<QString> known;
    for (const Ptr<Person>& person : m_store.data().people) {
        if (person->userId)
            known.insert(*person->userId);
    }
    QList<Person> fresh;
    for (const QJsonValue& entry : response.value(QLatin1StringView("members")).toArray()) {
        const QJsonObject member = entry.toObject();
        const QJsonValue memberId = member.value(QLatin1StringView("userId"));
        if (!memberId.isString() || memberId.toString().isEmpty() || known.contains(memberId.toString()))
            continue;
        // Added at once, so that a userId listed twice in the response gives one person.
        known.insert(memberId.toString());
        Person person;
        // Derived from the userId instead of generated, so clients adding the same member agree on
        // the record: userId 42 becomes p_42 everywhere.
        person.id = QStringLiteral("p_") + memberId.toString();
        person.userId = memberId.toString();
        person.name = member.value(QLatin1StringView("name")).toString();
        person.email = member.value(QLatin1StringView("email")).toString();
        // When signed out userId is none, which never equals a set value, so nobody is marked as
        // the current user.
        person.isMe = userId == person.userId;
        person.createdAt = m_store.clock().nowMs();
        fresh.append(std::move(person));
    }
    if (fresh.isEmpty())
        return;
    m_store.update(kMembersLabel,
                   [&fresh](DocumentDraft& draft) {
                       for (qsizetype k = 0; k < fresh.size(); ++k) {
                           Person person = fresh[k];
                           const qsizetype position = draft.list<Person>().size() + k;
                           // Positions wrap around the eight colours: position 9 gives 9 % 8 = 1,
                           // teal.
                           person.color = QString::fromLatin1(kMemberColors[size_t(position) % kMemberColors.size()]);
                           draft.add(std::move(person));
                       }
                   },
                   {.history = false, .coalesce = {}});
}

std::optional<QString> SyncEngine::signedInUserId() const {
    const CloudState& state = m_session.state();
    // Both are needed: a user record without a token counts as signed out.
    if (!state.token || !state.user)
        return std::nullopt;
    return state.user->id;
}

void SyncEngine::cancelTimer(std::optional<Scheduler::TimerId>& timer) {
    // Resetting the id makes cancelling an idle or already cancelled timer a no-op, so callers
    // need not check first.
    if (timer) {
        m_scheduler.cancel(*timer);
        timer.reset();
    }
}

} // namespace velaro
