#include "server/http/HttpListener.h"

#include "server/api/ApiReply.h"

#include <QJsonDocument>
#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace velaro::server {

namespace {

constexpr int kHandshakeTimeoutMs = 10000;

QByteArray tooLargeResponse() {
    const QByteArray body = QJsonDocument(ApiReply::tooLarge().body).toJson(QJsonDocument::Compact);
    return "HTTP/1.1 413 Payload Too Large\r\n"
           "Content-Type: application/json\r\n"
           "Connection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

HttpListener::HttpListener(qint64 maxRequestBytes, std::optional<QSslConfiguration> tls, QObject* parent)
    : QTcpServer(parent), m_maxRequestBytes(maxRequestBytes), m_tls(std::move(tls)) {}

void HttpListener::incomingConnection(qintptr descriptor) {
    if (m_tls) {
        acceptTls(descriptor);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    watchSize(socket);
    addPendingConnection(socket);
}

void HttpListener::acceptTls(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(*m_tls);
    watchSize(socket);
    // Until the handshake is done the socket is ours; afterwards the HTTP server owns it.
    auto handedOver = std::make_shared<bool>(false);
    connect(socket, &QSslSocket::encrypted, this, [this, socket, handedOver] {
        *handedOver = true;
        addPendingConnection(socket);
    });
    connect(socket, &QAbstractSocket::disconnected, socket, [socket, handedOver] {
        if (!*handedOver)
            socket->deleteLater();
    });
    QTimer::singleShot(kHandshakeTimeoutMs, socket, [socket] {
        if (!socket->isEncrypted())
            socket->abort();
    });
    socket->startServerEncryption();
}

void HttpListener::watchSize(QTcpSocket* socket) const {
    // Connected before the HTTP server's own handler, so it runs first on every read. The server reads all
    // that arrives each time, so what is available here is exactly what arrived since.
    auto received = std::make_shared<qint64>(0);
    const qint64 limit = m_maxRequestBytes;
    connect(socket, &QIODevice::readyRead, socket, [socket, received, limit] {
        *received += socket->bytesAvailable();
        if (*received <= limit)
            return;
        disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
        socket->write(tooLargeResponse());
        socket->disconnectFromHost();
    });
    // An answer ends a request: the next one starts counting from zero.
    connect(socket, &QIODevice::bytesWritten, socket, [received] { *received = 0; });
}

} // namespace velaro::server
