#include "server/sync/SyncConnection.h"

namespace velaro::server {

void SyncConnection::send(const QByteArray& json) const {
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->sendTextMessage(QString::fromUtf8(json));
}

} // namespace velaro::server
