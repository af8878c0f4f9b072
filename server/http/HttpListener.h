#pragma once

#include <QHash>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

namespace velaro::server {

// What a connection may take before it is cut off.
struct ConnectionLimits {
    // The HTTP server keeps a request in memory until it is complete: a connection that sends more than this
    // without an answer in between gets a 413 (`maxAssistantRequestBytes` for an assistant request, which
    // carries a whole meeting transcript).
    qint64 maxRequestBytes = 0;
    qint64 maxAssistantRequestBytes = 0;
    // From the first byte of a request to the end of its headers; from there to the end of its body; from an
    // answer to the first byte of the next request. A connection upgraded to a WebSocket is no longer timed.
    int headerTimeoutMs = 0;
    int bodyTimeoutMs = 0;
    int idleTimeoutMs = 0;
    // Open connections from one client address (the trusted proxy's are not counted: they are many clients').
    int maxConnectionsPerAddress = 0;
    std::optional<QHostAddress> trustedProxy;
};

// Accepts the connections of the HTTP server, plain TCP or TLS, and watches each one against its limits.
class HttpListener : public QTcpServer {
public:
    HttpListener(ConnectionLimits limits, std::optional<QSslConfiguration> tls, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // False (and the connection refused) when its address has too many open already.
    bool admit(QTcpSocket* socket);
    void watch(QTcpSocket* socket) const;
    void acceptTls(QTcpSocket* socket);

    ConnectionLimits m_limits;
    std::optional<QSslConfiguration> m_tls;
    QHash<QHostAddress, int> m_openByAddress;
};

} // namespace velaro::server
