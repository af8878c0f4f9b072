#pragma once

#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

namespace velaro::server {

// Accepts the connections of the HTTP server: plain TCP or TLS. The HTTP server keeps a request in memory
// until it is complete, so each connection is watched here and cut off with a 413 once it sends more than
// `maxRequestBytes` without an answer in between (`maxAssistantRequestBytes` for an assistant request, which
// carries a whole meeting transcript).
class HttpListener : public QTcpServer {
public:
    HttpListener(qint64 maxRequestBytes, qint64 maxAssistantRequestBytes, std::optional<QSslConfiguration> tls,
                 QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void watchSize(QTcpSocket* socket) const;
    void acceptTls(qintptr descriptor);

    qint64 m_maxRequestBytes;
    qint64 m_maxAssistantRequestBytes;
    std::optional<QSslConfiguration> m_tls;
};

} // namespace velaro::server
