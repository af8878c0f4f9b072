#pragma once

#include <QString>

#include <variant>

namespace velaro::server {

struct BackupDone {
    int workspaces = 0;
};

// Copies the SQLite database `source` to `destination` with SQLite's online backup, in one step: one read
// transaction covers the whole copy, so the copy is a single consistent state of the database, while the
// server goes on writing (in WAL mode a reader does not hold writers back). The copy is written beside the
// destination, checked, and then renamed over it, so `destination` is never a half-written file.
std::variant<BackupDone, QString> backupSqlite(const QString& source, const QString& destination);

} // namespace velaro::server
