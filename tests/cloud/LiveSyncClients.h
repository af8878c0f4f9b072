#pragma once

// Desktop clients of one team workspace in one process, each wired as the application wires it, against the real
// velaro-server, with a relay in front of the server that the test can cut to take a client's connection down.

#include "cloud/ApiClient.h"
#include "cloud/CloudService.h"
#include "cloud/WebSocketSyncServer.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/EntityKinds.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/SyncWire.h"
#include "tests/support/LiveServer.h"
#include "tests/support/MemoryKeyValueStore.h"

#include <QJsonArray>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace velaro::test {

constexpr int kLiveWaitMs = 20000;

// A TCP relay on a loopback port to the server's port. Down, it cuts every connection it carries and refuses new
// ones, as a lost network would.
class Relay : public QObject {
public:
    explicit Relay(quint16 targetPort) : m_target(targetPort) {
        m_listener.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* incoming = m_listener.nextPendingConnection())
                carry(incoming);
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort()); }
    bool isDown() const { return m_down; }

    void setDown(bool down) {
        m_down = down;
        if (!down)
            return;
        for (const Link& link : std::as_const(m_links)) {
            for (QTcpSocket* end : {link.client.data(), link.server.data()}) {
                if (end) {
                    end->abort();
                    end->deleteLater();
                }
            }
        }
        m_links.clear();
    }

private:
    struct Link {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
    };

    void carry(QTcpSocket* client) {
        client->setParent(this);
        if (m_down) {
            client->abort();
            client->deleteLater();
            return;
        }
        auto* server = new QTcpSocket(this);
        QPointer<QTcpSocket> in(client);
        QPointer<QTcpSocket> out(server);
        // What the client sends before the server side is up waits in the client socket's buffer.
        auto forward = [in, out] {
            if (in && out && out->state() == QAbstractSocket::ConnectedState)
                out->write(in->readAll());
        };
        QObject::connect(server, &QTcpSocket::connected, this, forward);
        QObject::connect(client, &QTcpSocket::readyRead, this, forward);
        QObject::connect(server, &QTcpSocket::readyRead, this, [in, out] {
            if (in && out)
                in->write(out->readAll());
        });
        auto hangUp = [](QPointer<QTcpSocket> other) {
            return [other] {
                if (other)
                    other->disconnectFromHost();
            };
        };
        QObject::connect(client, &QTcpSocket::disconnected, this, hangUp(out));
        QObject::connect(server, &QTcpSocket::disconnected, this, hangUp(in));
        QObject::connect(server, &QTcpSocket::errorOccurred, this, hangUp(in));
        m_links.append({in, out});
        server->connectToHost(QHostAddress::LocalHost, m_target);
    }

    quint16 m_target;
    QTcpServer m_listener;
    bool m_down = false;
    QList<Link> m_links;
};

// One desktop client: the account state, the request function, the store on memory storage, the engine and the
// account operations, on the event loop's timers.
struct SyncClient {
    SyncClient(KeyValueStore& values, StorageBridge& storage, const QString& serverUrl)
        : session(values, serverUrl), api(session, scheduler), store(storage, systemClock(), scheduler),
          syncServer(api), sync(store, session, syncServer, scheduler), cloud(store, session, api, sync) {}

    QObject context;
    EventLoopScheduler scheduler{&context};
    CloudSession session;
    ApiClient api;
    AppStore store;
    WebSocketSyncServer syncServer;
    SyncEngine sync;
    CloudService cloud;

    bool login(const Account& account) {
        std::optional<std::optional<ServerError>> outcome;
        cloud.login(account.email, account.password,
                    [&outcome](const std::optional<ServerError>& error) { outcome = error; });
        return QTest::qWaitFor([&] { return outcome.has_value(); }, kLiveWaitMs) && !*outcome;
    }
    bool open(const QString& workspaceId) {
        std::optional<bool> opened;
        cloud.openSpace(workspaceId, std::nullopt, [&opened](bool result) { opened = result; });
        return QTest::qWaitFor([&] { return opened.has_value(); }, kLiveWaitMs) && *opened;
    }
    bool online() const { return session.state().status == SyncStatus::Online; }
    // Caught up and nothing left to send.
    bool settled() const { return online() && session.state().pendingCount == 0; }

    void edit(const QString& label, const Recipe& recipe) { store.update(label, recipe); }
    void renameCard(const QString& id, const QString& title) {
        edit(QStringLiteral("Rinomina card"), [&](DocumentDraft& draft) {
            if (Card* card = draft.edit<Card>(id))
                card->title = title;
        });
    }
    void addCard(const QString& id, const QString& title) {
        edit(QStringLiteral("Nuova card"), [&](DocumentDraft& draft) {
            Card card;
            card.id = id;
            card.boardId = QStringLiteral("b1");
            card.title = title;
            draft.add(card);
        });
    }
    std::optional<QString> cardTitle(const QString& id) const {
        const Ptr<Card> card = findCard(store.data(), id);
        return card ? std::optional<QString>(card->title) : std::nullopt;
    }
};

// A client with the storage that outlives it: the key-value store and the data folder of one device, so that a
// restarted client finds its account state and its workspace cache.
struct Device {
    explicit Device(QString serverUrl) : serverUrl(std::move(serverUrl)) {}

    // A new client that boots as the application does: the space open at the last exit, from its cache.
    bool start() {
        client = std::make_unique<SyncClient>(values, storage, serverUrl);
        client->cloud.bootSpaces();
        return QTest::qWaitFor([this] { return client->store.ready(); }, kLiveWaitMs);
    }
    // Writes the pending save, as closing the window does, and starts again.
    bool restart() {
        bool flushed = false;
        client->store.flushSave([&flushed] { flushed = true; });
        if (!QTest::qWaitFor([&flushed] { return flushed; }, kLiveWaitMs))
            return false;
        client->sync.stopSync();
        client.reset();
        return start();
    }
    SyncClient* operator->() const { return client.get(); }

    QString serverUrl;
    MemoryKeyValueStore values;
    MemoryStorageBridge storage;
    std::unique_ptr<SyncClient> client;
};

// What the document shares with the workspace: every entity in wire form by change key, leaving out what stays with
// its author (todos, todo lists, private notes).
inline QMap<QString, QJsonObject> sharedEntities(const WorkspaceDocument& document) {
    QMap<QString, QJsonObject> shared;
    for (const ChangeOp& op : documentOps(document)) {
        if (op.kind == EntityKind::Todo || op.kind == EntityKind::TodoList)
            continue;
        if (op.kind == EntityKind::Note && op.data->value(QLatin1StringView("private")).toBool())
            continue;
        shared.insert(op.key(), *op.data);
    }
    return shared;
}

// A code of the owner's workspace that `member` accepts; fails the test when the server refuses either step.
inline void joinWorkspace(LiveServer& server, const Account& owner, const Account& member, const QString& workspaceId) {
    const LiveReply invite = server.call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(workspaceId),
                                         {{QStringLiteral("uses"), 1}}, owner.token);
    const QString code = invite.json.value(QLatin1StringView("invite"))[QLatin1StringView("code")].toString();
    if (code.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("creating an invite answered %1").arg(invite.status)), __FILE__,
                     __LINE__);
    const LiveReply accepted =
        server.call("POST", QStringLiteral("/api/invites/accept"), {{QStringLiteral("code"), code}}, member.token);
    if (accepted.status != 200)
        QTest::qFail(qPrintable(QStringLiteral("accepting an invite answered %1").arg(accepted.status)), __FILE__,
                     __LINE__);
}

} // namespace velaro::test
