#include "server/storage/PostgresStorage.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>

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
    // Qt's driver reads notifications only after a statement of its own, so an idle connection would keep them
    // waiting: when the database writes to the connection, a statement lets the driver read them.
    if (m_wakeUp)
        m_wakeUp.release()->deleteLater(); // may be the notifier whose failure led here
    const QVariant handle = driver->handle();
    // Registered under the name of libpq's struct, which PGconn aliases.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        throw StorageError(std::string("the PostgreSQL driver gives no connection handle: ") + handle.typeName());
    m_wakeUp = std::make_unique<QSocketNotifier>(PQsocket(*static_cast<PGconn* const*>(handle.constData())),
                                                 QSocketNotifier::Read);
    QObject::connect(m_wakeUp.get(), &QSocketNotifier::activated, m_wakeUp.get(), [this] { readNotifications(); });
}

void PostgresStorage::close() {
    m_wakeUp.reset();
    SqlStorage::close();
}

void PostgresStorage::readNotifications() {
    try {
        run(QStringLiteral("SELECT 1"), {}).finish();
    } catch (const StorageError& error) {
        qWarning().noquote() << "database connection lost:" << error.what();
        m_wakeUp->setEnabled(false);
        recover();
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
