#pragma once

#include <QJsonObject>
#include <QList>
#include <QWebSocket>

#include <memory>
#include <optional>

namespace velaro::server {

// One live socket of a member on one workspace: who it is, how far its changes have been delivered, and what
// it sent that waits for its turn.
struct SyncConnection {
    std::unique_ptr<QWebSocket> socket;
    quint64 id = 0; // names it to the workers, which may answer after it is gone
    QString userId;
    QString userName;
    QString sessionId;
    QString workspaceId;
    // The version up to which changes were sent; unset until the client's first hello, since nothing is
    // sent to it before.
    std::optional<qint64> delivered;
    // Its send queue passed the bound: live changes are no longer queued for it; once the queue drains it
    // catches up from storage, which sends each entity's latest state once.
    bool behind = false;
    // Messages received and not handled yet, oldest first, with the bytes they came in.
    QList<std::pair<QJsonObject, qint64>> inbox;
    qint64 inboxBytes = 0;
    // A push of it is with the push writer: its next message waits for the answer.
    bool pushing = false;
    // Catch-up reads of it at the reader. Neither live changes nor its next message are handled meanwhile;
    // `missed` is the newest version those changes would have brought (the largest qint64 when unknown), read
    // afterwards unless a catch-up had it.
    int reads = 0;
    qint64 missed = 0;

    // Its next message may take its turn.
    bool ready() const { return !pushing && reads == 0; }

    void send(const QByteArray& json) const;
    void send(const QString& json) const;
};

} // namespace velaro::server
