#include "cloud/WebSocketSyncServer.h"

#include "cloud/ApiClient.h"

#include <QPointer>
#include <QWebSocket>

namespace velaro {

namespace {

// One QWebSocket behind the engine's socket interface. The engine may drop the socket from inside one of its own
// callbacks, so the QWebSocket is never deleted in place: it is silenced and left to the event loop.
class WebSocketConnection final : public SyncSocket {
public:
    explicit WebSocketConnection(const QUrl& url) : m_socket(new QWebSocket()) {
        QObject::connect(m_socket, &QWebSocket::connected, m_socket, [this] {
            if (onOpen)
                onOpen();
        });
        QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket, [this](const QString& text) {
            if (onMessage)
                onMessage(text.toUtf8());
        });
        QObject::connect(m_socket, &QWebSocket::disconnected, m_socket, [this] { reportClose(); });
        // A connection that never opened may end with the error alone.
        QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), m_socket, [this] {
            if (m_socket->state() == QAbstractSocket::UnconnectedState)
                reportClose();
        });
        m_socket->open(url);
    }

    ~WebSocketConnection() override {
        m_socket->disconnect();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->abort();
        m_socket->deleteLater();
    }

    bool isOpen() const override { return m_socket->state() == QAbstractSocket::ConnectedState; }

    void send(const QByteArray& text) override { m_socket->sendTextMessage(QString::fromUtf8(text)); }

    void close(int code) override {
        // A close frame can only go over an open connection; one still connecting is simply dropped.
        if (isOpen())
            m_socket->close(QWebSocketProtocol::CloseCode(code));
        else
            m_socket->abort();
    }

private:
    void reportClose() {
        if (m_closed)
            return;
        m_closed = true;
        // The server's close code; only 4003 (access revoked) means something to the engine.
        if (onClose)
            onClose(int(m_socket->closeCode()));
    }

    QWebSocket* m_socket;
    bool m_closed = false;
};

} // namespace

WebSocketSyncServer::WebSocketSyncServer(ApiClient& api, QObject* parent) : QObject(parent), m_api(api) {}

std::unique_ptr<SyncSocket> WebSocketSyncServer::openSocket(const QUrl& url) {
    if (!url.isValid() || (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss")))
        return nullptr;
    return std::make_unique<WebSocketConnection>(url);
}

void WebSocketSyncServer::getJson(const QString& path, std::function<void(std::optional<QJsonObject>)> done) {
    m_api.apiRequest(path, {}, [done](const ApiResult& result) {
        const auto* object = std::get_if<QJsonObject>(&result);
        done(object ? std::optional<QJsonObject>(*object) : std::nullopt);
    });
}

} // namespace velaro
