/*
 * Opens the SQLite file for SqlStorage and supplies its transaction and locking statements.
 * Exclusion between writers rests on beginStatement() alone; the two lock statements add none.
 */
#include "server/storage/SqliteStorage.h"

#include <QDir>
#include <QFile>
#include <QSqlError>

namespace velaro::server {

SqliteStorage::SqliteStorage(QString dataDirectory) : m_dataDirectory(std::move(dataDirectory)) {}

QString SqliteStorage::databasePath() const {
    return QDir(m_dataDirectory).filePath(QStringLiteral("velaro.sqlite"));
}

QString SqliteStorage::describe() const {
    return QStringLiteral("SQLite %1").arg(databasePath());
}

void SqliteStorage::connectDatabase() {
    if (!QDir().mkpath(m_dataDirectory))
        throw StorageError(QStringLiteral("cannot create the data directory %1").arg(m_dataDirectory).toStdString());
    // Password hashes live here: the directory is the owner's alone.
    QFile::setPermissions(m_dataDirectory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    m_database.setDatabaseName(databasePath());
    // Takes effect only if set before open(): a statement that meets another connection's lock
    // waits up to 5000 ms before failing.
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_database.open()) {
        throw StorageError(
            QStringLiteral("cannot open %1: %2").arg(databasePath(), m_database.lastError().text()).toStdString());
    }
    execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // SQLite keeps this per connection and ignores it inside a transaction, so it is set on each
    // connect.
    execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

// IMMEDIATE takes the write lock up front, so two writers never deadlock upgrading their read locks.
QString SqliteStorage::beginStatement() const {
    return QStringLiteral("BEGIN IMMEDIATE");
}

// A plain read is enough because BEGIN IMMEDIATE already holds the write lock.
QString SqliteStorage::lockWorkspaceStatement() const {
    return QStringLiteral("SELECT id FROM workspaces WHERE id = ?");
}

// Empty, as the write lock covers the whole file, schema included.
QString SqliteStorage::lockSchemaStatement() const {
    return {};
}

} // namespace velaro::server
