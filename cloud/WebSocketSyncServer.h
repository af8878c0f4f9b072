#pragma once

#include "core/sync/SyncEngine.h"

#include <QObject>

namespace velaro {

class ApiClient;

// The synchronisation engine's network: QWebSocket connections to the server's live channel and JSON requests
// through the request function.
class WebSocketSyncServer : public QObject, public SyncServer {
    Q_OBJECT

public:
    explicit WebSocketSyncServer(ApiClient& api, QObject* parent = nullptr);

    std::unique_ptr<SyncSocket> openSocket(const QUrl& url) override;
    void getJson(const QString& path, std::function<void(std::optional<QJsonObject>)> done) override;

private:
    ApiClient& m_api;
};

} // namespace velaro
