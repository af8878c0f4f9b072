#include "server/storage/PostgresStorage.h"

#include <QSqlError>

namespace velaro::server {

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
