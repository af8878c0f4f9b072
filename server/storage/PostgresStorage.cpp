#include "server/storage/PostgresStorage.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace velaro::server {

namespace {

const QString kChannel = QStringLiteral("velaro_sync");

} // namespace

PostgresStorage::PostgresStorage(DatabaseUrl url) : m_url(std::move(url)) {}

QString PostgresStorage::describe() const {
    return QStringLiteral("PostgreSQL %1").arg(m_url.redacted());
}

void PostgresStorage::connectDatabase() {
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName());
    m_database.setHostName(m_url.host);
    m_database.setPort(m_url.port);
    m_database.setUserName(m_url.user);
    m_database.setPassword(m_url.password);
    m_database.setDatabaseName(m_url.database);
    m_database.setConnectOptions(m_url.options);
    if (!m_database.open()) {
        throw StorageError(QStringLiteral("cannot connect to %1: %2")
                               .arg(m_url.redacted(), m_database.lastError().text())
                               .toStdString());
    }
    // Listening belongs to the connection: a new one after a lost connection listens again.
    if (!m_announcementHandler)
        return;
    QSqlDriver* driver = m_database.driver();
    if (!driver->subscribeToNotification(kChannel))
        fail(QStringLiteral("listen"), driver->lastError());
    QObject::connect(driver, &QSqlDriver::notification, driver,
                     [handler = m_announcementHandler](const QString& name, QSqlDriver::NotificationSource source,
                                                       const QVariant& payload) {
                         // Our own announcements were handled when they were made.
                         if (name == kChannel && source == QSqlDriver::OtherSource)
                             handler(payload.toString());
                     });
    PGconn* connection = connectionHandle();
    if (!connection)
        throw StorageError("the PostgreSQL driver gives no connection handle");
    // Qt's driver looks for notifications only after some of its statements, and libpq hands out a notification
    // only once the rows before it on the connection are read. One that arrives while a statement is answered is
    // read off the socket with the rows, so the socket no longer wakes anybody and it would wait for the next
    // notification: the notifications are read when the socket wakes up and after every turn of the event loop
    // that sent statements, past any rows left unread.
    if (m_wakeUp)
        m_wakeUp.release()->deleteLater(); // may be the notifier whose failure led here
    m_wakeUp = std::make_unique<QSocketNotifier>(PQsocket(connection), QSocketNotifier::Read);
    QObject::connect(m_wakeUp.get(), &QSocketNotifier::activated, m_wakeUp.get(), [this] { readNotifications(); });
    m_readPending = false;
}

void PostgresStorage::close() {
    m_wakeUp.reset();
    SqlStorage::close();
}

PGconn* PostgresStorage::connectionHandle() const {
    if (!m_database.isOpen())
        return nullptr;
    const QVariant handle = m_database.driver()->handle();
    // Registered under the name of libpq's struct, which PGconn aliases.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

void PostgresStorage::statementSent() {
    if (!m_wakeUp || m_readPending)
        return;
    m_readPending = true;
    // Queued: a notification is handled between requests, never inside the statement or transaction under way.
    QMetaObject::invokeMethod(
        m_wakeUp.get(),
        [this] {
            m_readPending = false;
            readNotifications();
        },
        Qt::QueuedConnection);
}

void PostgresStorage::readNotifications() {
    PGconn* connection = connectionHandle();
    QString lost;
    if (!connection) {
        lost = QStringLiteral("closed");
    } else if (PQtransactionStatus(connection) == PQTRANS_ACTIVE) {
        // The driver leaves the end of a statement's answer on the connection until its next statement, and libpq
        // hands out no notification that came behind it: a plain statement of our own reads it all.
        QSqlQuery probe(m_database);
        if (!probe.exec(QStringLiteral("SELECT 1")))
            lost = probe.lastError().text();
    }
    if (lost.isEmpty() && !PQconsumeInput(connection))
        lost = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    if (!lost.isEmpty()) {
        qWarning().noquote() << "database connection lost:" << lost;
        m_wakeUp->setEnabled(false);
        recover();
        return;
    }
    const int ownBackend = PQbackendPID(connection);
    while (PGnotify* notification = PQnotifies(connection)) {
        const bool announcement =
            kChannel == QLatin1StringView(notification->relname) && notification->be_pid != ownBackend;
        const QString payload = QString::fromUtf8(notification->extra);
        PQfreemem(notification);
        if (announcement)
            m_announcementHandler(payload);
    }
}

void PostgresStorage::announce(const QStringList& messages) {
    // Notifications of one transaction are delivered at its commit, together.
    const bool together = messages.size() > 1;
    if (together)
        begin();
    try {
        for (const QString& message : messages)
            run(QStringLiteral("SELECT pg_notify(?, ?)"), {kChannel, message}).finish();
        if (together)
            commit();
    } catch (const StorageError&) {
        if (together)
            rollback();
        throw;
    }
}

void PostgresStorage::setAnnouncementHandler(std::function<void(const QString&)> handler) {
    m_announcementHandler = std::move(handler);
}

QString PostgresStorage::beginStatement() const {
    return QStringLiteral("BEGIN");
}

QString PostgresStorage::lockWorkspaceStatement() const {
    return QStringLiteral("SELECT id FROM workspaces WHERE id = ? FOR UPDATE");
}

// Any fixed key: it only has to be the same in every velaro-server process.
QString PostgresStorage::lockSchemaStatement() const {
    return QStringLiteral("SELECT pg_advisory_xact_lock(7615201)");
}

} // namespace velaro::server
