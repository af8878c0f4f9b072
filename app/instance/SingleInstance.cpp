#include "app/instance/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace velaro {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 2000;
// Two starts at the same moment: the one that lost the lock waits for the winner to listen.
constexpr int kHandOverAttempts = 20;
constexpr int kHandOverPauseMs = 100;
// A request is one path; anything longer is not one of ours.
constexpr qint64 kMaxRequestBytes = 64 * 1024;

} // namespace

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent), m_name(serverName(dataDir)), m_lock(QDir(dataDir).filePath(QStringLiteral("velaro.lock"))) {
    // A lock whose process is gone (a crash) is taken over at once; a live one is never stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (m_server) {
        m_server->close();
    }
}

QString SingleInstance::serverName(const QString& dataDir) {
    const QByteArray folder = QDir(dataDir).absolutePath().toUtf8();
    return QStringLiteral("velaro-") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::Role SingleInstance::claim(const QString& fileToOpen) {
    if (handOver(fileToOpen)) {
        return Role::HandedOver;
    }
    if (m_lock.tryLock(0)) {
        listen();
        return Role::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // The folder refuses the lock file (read-only, full): run unguarded rather than not at all.
        return Role::First;
    }
    for (int attempt = 0; attempt < kHandOverAttempts; ++attempt) {
        QThread::msleep(kHandOverPauseMs);
        if (handOver(fileToOpen)) {
            return Role::HandedOver;
        }
    }
    m_failure = tr("Velaro è già aperto su questa cartella dei dati, ma non risponde.");
    return Role::Failed;
}

bool SingleInstance::handOver(const QString& fileToOpen) {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectMs)) {
        return false;
    }
    // One line: the absolute path of the file to open, or nothing.
    const QString path = fileToOpen.isEmpty() ? QString() : QDir::current().absoluteFilePath(fileToOpen);
    socket.write(path.toUtf8() + '\n');
    const bool written = socket.waitForBytesWritten(kWriteMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kWriteMs);
    }
    return written;
}

void SingleInstance::listen() {
    m_server = new QLocalServer(this);
    // Only this user may talk to the window.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a crashed instance would refuse the name; the lock says it is ours now.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            // The request may have arrived with the connection.
            readRequest(socket);
        }
    });
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes) {
            socket->abort();
        }
        return;
    }
    const QString path = QString::fromUtf8(socket->readLine()).trimmed();
    socket->disconnectFromServer();
    Q_EMIT activationRequested(path);
}

} // namespace velaro
