#pragma once

#include <QWebSocket>

#include <memory>
#include <optional>

namespace velaro::server {

// One live socket of a member on one workspace: who it is and how far its changes have been delivered.
struct SyncConnection {
    std::unique_ptr<QWebSocket> socket;
    QString userId;
    QString userName;
    QString sessionId;
    QString workspaceId;
    // The version up to which changes were sent; unset until the client's first hello, since nothing is
    // sent to it before.
    std::optional<qint64> delivered;

    void send(const QByteArray& json) const;
};

} // namespace velaro::server
