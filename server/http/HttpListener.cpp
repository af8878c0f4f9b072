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
// Headers longer than this are not looked into: the size limit ends such a request anyway.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// A refused request announcing up to this many times the limit is read to its end before the connection closes.
constexpr qint64 kDrainFactor = 4;

// What the watch knows of the request under way on a connection.
struct RequestWatch {
    enum class Stage { Idle, Head, Body, Answering, Upgraded };
    Stage stage = Stage::Head;
    QByteArray head;       // the request's start, until the end of its headers
    qint64 received = 0;   // bytes of the request so far, headers included
    qint64 limit = 0;      // bytes allowed
    qint64 announced = -1; // headers plus the announced body; -1 while unknown
    bool refused = false;
    QTimer* timer = nullptr;
    // Requests sent before the answer to the one under way: the HTTP server would read them together and answer
    // only one, so they wait here and go to it one at a time.
    QByteArray held;
};

// Puts bytes back in front of what the socket has to read.
void unread(QTcpSocket* socket, const QByteArray& bytes) {
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        socket->ungetChar(bytes.at(i));
}

struct RequestHead {
    qint64 size = -1; // headers plus body; -1 when the body's length is not given (chunked)
    bool upgrade = false;
};

// The head of a request whose headers end in `head`; nullopt while they do not.
std::optional<RequestHead> parseHead(const QByteArray& head) {
    const qsizetype headersEnd = head.indexOf("\r\n\r\n");
    if (headersEnd < 0)
        return std::nullopt;
    RequestHead parsed;
    qint64 body = 0;
    for (const QByteArray& line : head.left(headersEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (name == "content-length") {
            bool ok = false;
            body = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok || body < 0)
                body = -1;
        } else if (name == "transfer-encoding") {
            body = -1;
        } else if (name == "upgrade") {
            parsed.upgrade = true;
        }
    }
    parsed.size = body < 0 ? -1 : headersEnd + 4 + body;
    return parsed;
}

QByteArray errorResponse(const QByteArray& statusLine, const ApiReply& reply) {
    const QByteArray body = QJsonDocument(reply.body).toJson(QJsonDocument::Compact);
    return "HTTP/1.1 " + statusLine +
           "\r\n"
           "Content-Type: application/json\r\n"
           "Connection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

HttpListener::HttpListener(ConnectionLimits limits, std::optional<QSslConfiguration> tls, QObject* parent)
    : QTcpServer(parent), m_limits(std::move(limits)), m_tls(std::move(tls)) {}

void HttpListener::incomingConnection(qintptr descriptor) {
    QTcpSocket* socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (!admit(socket))
        return;
    watch(socket);
    if (m_tls)
        acceptTls(socket);
    else
        addPendingConnection(socket);
}

bool HttpListener::admit(QTcpSocket* socket) {
    const QHostAddress address = socket->peerAddress();
    if (m_limits.trustedProxy && address.isEqual(*m_limits.trustedProxy))
        return true;
    int& open = m_openByAddress[address];
    if (open >= m_limits.maxConnectionsPerAddress) {
        if (!m_tls) {
            socket->write(errorResponse(
                "503 Service Unavailable",
                ApiReply::failure(503, QStringLiteral("busy"),
                                  QStringLiteral("Troppe connessioni aperte da questo indirizzo: riprova tra poco."))));
        }
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        return false;
    }
    ++open;
    // The HTTP server disconnects every signal of a socket it hands to the WebSocket server, and that one may
    // keep it for hours: a child object tells when the socket goes, whoever owns it by then.
    auto* lifetime = new QObject(socket);
    connect(lifetime, &QObject::destroyed, this, [this, address] {
        if (--m_openByAddress[address] <= 0)
            m_openByAddress.remove(address);
    });
    return true;
}

void HttpListener::acceptTls(QTcpSocket* plain) {
    auto* socket = static_cast<QSslSocket*>(plain);
    socket->setSslConfiguration(*m_tls);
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

void HttpListener::watch(QTcpSocket* socket) const {
    using Stage = RequestWatch::Stage;
    auto watch = std::make_shared<RequestWatch>();
    watch->timer = new QTimer(socket);
    watch->timer->setSingleShot(true);
    // A request that stalls is answered 408; an idle connection just closes.
    connect(watch->timer, &QTimer::timeout, socket, [socket, watch] {
        if (watch->stage == Stage::Head || watch->stage == Stage::Body) {
            disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
            watch->refused = true;
            socket->write(errorResponse(
                "408 Request Timeout",
                ApiReply::failure(408, QStringLiteral("timeout"),
                                  QStringLiteral("La richiesta è arrivata troppo lentamente. Riprova."))));
        }
        socket->disconnectFromHost();
    });
    watch->timer->start(m_limits.headerTimeoutMs);

    // Connected before the HTTP server's own handler, so it runs first on every read. The server reads all
    // that arrives each time, so what is available here is exactly what arrived since.
    connect(socket, &QIODevice::readyRead, socket, [socket, watch, limits = m_limits] {
        if (watch->stage == Stage::Upgraded || !socket->isOpen())
            return;
        if (watch->stage == Stage::Answering || !watch->held.isEmpty()) {
            watch->held += socket->readAll();
            if (watch->held.size() > limits.maxRequestBytes) {
                disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
                watch->refused = true;
                socket->write(errorResponse("413 Payload Too Large", ApiReply::tooLarge()));
                socket->disconnectFromHost();
            }
            return;
        }
        if (watch->stage == Stage::Idle) {
            watch->stage = Stage::Head;
            watch->timer->start(limits.headerTimeoutMs);
        }
        if (watch->received == 0) {
            // The request line tells which limit holds; a start too short to tell gets the normal one.
            watch->limit = socket->peek(kAssistantRequestStart.size()).startsWith(kAssistantRequestStart)
                               ? limits.maxAssistantRequestBytes
                               : limits.maxRequestBytes;
        }
        qint64 arrived = socket->bytesAvailable();
        if (watch->stage == Stage::Head && watch->head.size() < kMaxHeadBytes) {
            watch->head += socket->peek(std::min<qint64>(arrived, kMaxHeadBytes - watch->head.size()));
            if (const auto head = parseHead(watch->head)) {
                watch->head.clear();
                watch->announced = head->size;
                // A WebSocket upgrade leaves HTTP behind; a refused one is answered, and is idle afterwards.
                watch->stage = head->upgrade ? Stage::Upgraded : Stage::Body;
                watch->timer->start(limits.bodyTimeoutMs);
                if (head->upgrade)
                    watch->timer->stop();
            }
        }
        if (watch->stage == Stage::Body && watch->announced >= 0 && watch->received + arrived > watch->announced) {
            // The start of the next request came along: it waits for this one's answer.
            const QByteArray all = socket->readAll();
            const qint64 excess = watch->received + arrived - watch->announced;
            watch->held = all.right(excess);
            unread(socket, all.left(all.size() - excess));
            arrived -= excess;
        }
        watch->received += arrived;
        if (watch->stage == Stage::Body && watch->announced >= 0 && watch->received >= watch->announced) {
            watch->stage = Stage::Answering;
            watch->timer->stop();
        }
        if (watch->received <= watch->limit)
            return;
        disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
        watch->refused = true;
        socket->write(errorResponse("413 Payload Too Large", ApiReply::tooLarge()));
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
    // An answer ends a request: the next one starts counting from zero, and until it starts the connection idles.
    connect(socket, &QIODevice::bytesWritten, socket, [socket, watch, idleMs = m_limits.idleTimeoutMs] {
        if (watch->refused)
            return;
        watch->received = 0;
        watch->head.clear();
        if (socket->bytesToWrite() == 0) {
            watch->stage = Stage::Idle;
            watch->timer->start(idleMs);
            if (!watch->held.isEmpty()) {
                // The next request goes to the HTTP server as though it arrived now (the watch holds back what
                // follows it again).
                unread(socket, std::exchange(watch->held, {}));
                QMetaObject::invokeMethod(
                    socket, [socket] { Q_EMIT socket->readyRead(); }, Qt::QueuedConnection);
            }
        }
    });
}

} // namespace velaro::server
