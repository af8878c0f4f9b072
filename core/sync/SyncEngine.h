#pragma once

// Public surface of the live synchronisation engine; its implementation (diff, wire form, cache codec, socket
// protocol) lives beside it in core/sync.

#include "core/document/WorkspaceDocument.h"
#include "core/sync/ChangeOp.h"
#include "core/sync/CloudSession.h"
#include "core/time/Scheduler.h"

#include <QByteArray>
#include <QJsonObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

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

class SyncEngine : public QObject {
    Q_OBJECT

public:
    SyncEngine(AppStore& store, CloudSession& session, SyncServer& server, Scheduler& scheduler,
               QObject* parent = nullptr);
    ~SyncEngine() override;

    void startSync(const QString& workspaceId, const DecodedCache& cache);
    void stopSync();
    void retryNow();

    // The save serialiser of a workspace slot: the document with the engine's current version and pending changes.
    QByteArray encodeCache(const WorkspaceDocument& document) const;
};

// The slot's text decoded; no text, or text that is not JSON, is the empty document at version 0.
DecodedCache decodeCache(const std::optional<QByteArray>& text);
// The changes from `before` to `after`, by record identity, collection by collection in the exchange order.
QList<ChangeOp> diffDocuments(const WorkspaceDocument& before, const WorkspaceDocument& after);
// The changes that create every entity of the document.
QList<ChangeOp> documentOps(const WorkspaceDocument& document);

} // namespace velaro
