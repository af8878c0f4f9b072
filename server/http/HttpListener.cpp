#include "server/http/HttpListener.h"

#include "server/api/ApiReply.h"

#include <QJsonDocument>
#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace velaro::server {

namespace {

constexpr int kHandshakeTimeoutMs = 10000;
const QByteArray kAssistantRequestStart = "POST /api/ai/";

// What the size watch knows of the request under way on a connection.
struct RequestWatch {
    qint64 received = 0;   // bytes of the request so far, headers included
    qint64 limit = 0;      // bytes allowed
    qint64 announced = -1; // headers plus the announced body; -1 while unknown
    bool refused = false;
};

// Enough for the request line and the usual headers.
constexpr qint64 kHeadPeekBytes = 8192;
// A refused request announcing up to this many times the limit is read to its end before the connection closes.
constexpr qint64 kDrainFactor = 4;

// The size of the whole request whose start is `head`, when its headers are complete and give Content-Length.
qint64 announcedRequestBytes(const QByteArray& head) {
    const qsizetype headersEnd = head.indexOf("\r\n\r\n");
    if (headersEnd < 0)
        return -1;
    for (const QByteArray& line : head.left(headersEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            const qint64 body = line.mid(colon + 1).trimmed().toLongLong(&ok);
            return ok && body >= 0 ? headersEnd + 4 + body : -1;
        }
    }
    return -1;
}

QByteArray tooLargeResponse() {
    const QByteArray body = QJsonDocument(ApiReply::tooLarge().body).toJson(QJsonDocument::Compact);
    return "HTTP/1.1 413 Payload Too Large\r\n"
           "Content-Type: application/json\r\n"
           "Connection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

HttpListener::HttpListener(qint64 maxRequestBytes, qint64 maxAssistantRequestBytes,
                           std::optional<QSslConfiguration> tls, QObject* parent)
    : QTcpServer(parent), m_maxRequestBytes(maxRequestBytes), m_maxAssistantRequestBytes(maxAssistantRequestBytes),
      m_tls(std::move(tls)) {}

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
    auto watch = std::make_shared<RequestWatch>();
    connect(socket, &QIODevice::readyRead, socket,
            [socket, watch, normal = m_maxRequestBytes, assistant = m_maxAssistantRequestBytes] {
                if (watch->received == 0) {
                    // The request line tells which limit holds; a start too short to tell gets the normal one.
                    const QByteArray head = socket->peek(kHeadPeekBytes);
                    watch->limit = head.startsWith(kAssistantRequestStart) ? assistant : normal;
                    watch->announced = announcedRequestBytes(head);
                }
                watch->received += socket->bytesAvailable();
                if (watch->received <= watch->limit)
                    return;
                disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
                watch->refused = true;
                socket->write(tooLargeResponse());
                // Closing with unread input resets the connection, and the reset may overtake the 413. A client
                // that announced a body of reasonable size is read to its end, so that it gets the answer.
                if (watch->announced < 0 || watch->announced > kDrainFactor * watch->limit) {
                    socket->disconnectFromHost();
                    return;
                }
                const auto drain = [socket, watch] {
                    watch->received += socket->readAll().size();
                    if (watch->received >= watch->announced)
                        socket->disconnectFromHost();
                };
                // What is waiting is counted already: drain() counts it as it reads it.
                watch->received -= socket->bytesAvailable();
                drain();
                connect(socket, &QIODevice::readyRead, socket, drain);
            });
    // An answer ends a request: the next one starts counting from zero.
    connect(socket, &QIODevice::bytesWritten, socket, [watch] {
        if (!watch->refused)
            watch->received = 0;
    });
}

} // namespace velaro::server
