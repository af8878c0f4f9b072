/*
 * Makes a checked copy of a SQLite database through the C API and returns either the copy's
 * workspace count or an error text. Pages go from a read-only connection into a file named like
 * the destination plus ".partial", and that file is queried before it takes the final name.
 * Connections are held by owning pointers, so early returns close them too. Failures travel as
 * return values: the helpers hand back text or nullopt, and the public function turns that into
 * its message.
 */
#include "server/storage/SqliteBackup.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <filesystem>
#include <memory>

namespace velaro::server {

namespace {

constexpr int kBusyTimeoutMs = 5000;

struct CloseDatabase {
    // SQLite refuses to close a connection with unfinalized statements or unfinished backups, so
    // the helpers end theirs before they return.
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

QString errorOf(sqlite3* database) {
    return QString::fromUtf8(sqlite3_errmsg(database));
}

std::variant<Database, QString> openDatabase(const QString& path, int flags) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    // Owned before the result is checked, because a failed open usually still yields a handle that
    // holds the message and must be closed.
    Database database(handle);
    if (result != SQLITE_OK)
        return QStringLiteral("cannot open %1: %2").arg(path, handle ? errorOf(handle) : QString());
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    return database;
}

// The first column of the first row of `sql`, as text; nullopt when the statement fails.
std::optional<QString> queryText(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<QString> value;
    // The text belongs to the statement, so it is copied out before the finalize. No row, or an
    // error while stepping, leaves nullopt.
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return value;
}

// Returns nullopt on success and the error text otherwise, the reverse of queryText.
std::optional<QString> copy(sqlite3* source, sqlite3* target) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return errorOf(target);
    int result = SQLITE_OK;
    // All pages in one step: a step of some pages would start over each time the server writes.
    for (int waited = 0; waited < kBusyTimeoutMs; waited += 50) {
        // -1 asks for all remaining pages. Only busy or locked is retried, up to 100 times (5000 /
        // 50); time SQLite itself spends waiting for a lock is not counted.
        result = sqlite3_backup_step(backup, -1);
        if (result != SQLITE_BUSY && result != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    sqlite3_backup_finish(backup);
    // A finished copy reports SQLITE_DONE; SQLITE_OK would mean pages remain.
    if (result != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(result));
    return std::nullopt;
}

} // namespace

std::variant<BackupDone, QString> backupSqlite(const QString& source, const QString& destination) {
    if (!QFileInfo::exists(source))
        return QStringLiteral("no database at %1").arg(source);
    // Canonical paths see through symbolic links. A destination that does not exist yet has an
    // empty one, so it passes.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(destination).canonicalFilePath())
        return QStringLiteral("the backup cannot replace the database itself");
    const QString partial = destination + QStringLiteral(".partial");
    QFile::remove(partial);
    auto openedSource = openDatabase(source, SQLITE_OPEN_READONLY);
    if (const auto* problem = std::get_if<QString>(&openedSource))
        return *problem;
    auto openedTarget = openDatabase(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (const auto* problem = std::get_if<QString>(&openedTarget))
        return *problem;
    Database sourceDb = std::move(std::get<Database>(openedSource));
    Database targetDb = std::move(std::get<Database>(openedTarget));
    // Password and session hashes are in it: the owner's alone, like the data directory.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    // Closes the copy before removing it. Callers build the message first, while the connection
    // can still be asked for its error.
    const auto abandon = [&](const QString& problem) {
        targetDb.reset();
        QFile::remove(partial);
        return problem;
    };
    if (const auto problem = copy(sourceDb.get(), targetDb.get()))
        return abandon(QStringLiteral("backup of %1 failed: %2").arg(source, *problem));
    const auto check = queryText(targetDb.get(), "PRAGMA quick_check");
    const auto workspaces = queryText(targetDb.get(), "SELECT count(*) FROM workspaces");
    if (check != u"ok" || !workspaces) {
        return abandon(QStringLiteral("the copy of %1 does not pass SQLite's check: %2")
                           .arg(source, check.value_or(errorOf(targetDb.get()))));
    }
    const BackupDone done{workspaces->toInt()};
    // Closed before the rename: closing folds the copy's own write-ahead log into its file.
    targetDb.reset();
    sourceDb.reset();
    std::error_code error;
    // Both names share a directory, so this replaces an existing destination without copying data.
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(destination).toStdString(),
                            error);
    if (error) {
        QFile::remove(partial);
        return QStringLiteral("cannot move the copy to %1: %2")
            .arg(destination, QString::fromStdString(error.message()));
    }
    return done;
}

} // namespace velaro::server
