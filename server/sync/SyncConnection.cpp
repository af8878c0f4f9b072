/*
 * Sends text messages on a connection's socket, converting UTF-8 bytes first and dropping them
 * unless it is connected.
 */
#include "server/sync/SyncConnection.h"

namespace velaro::server {

void SyncConnection::send(const QByteArray& json) const {
    send(QString::fromUtf8(json));
}

void SyncConnection::send(const QString& json) const {
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->sendTextMessage(json);
}

} // namespace velaro::server
