#pragma once

#include "server/storage/SqlStorage.h"

namespace velaro::server {

// One database file in the data directory, in WAL mode: the embedded default for a single server process.
class SqliteStorage final : public SqlStorage {
public:
    explicit SqliteStorage(QString dataDirectory);

    QString describe() const override;
    QString databasePath() const;
    // One process per database file: nobody to tell.
    void announce(const QStringList&) override {}
    void setAnnouncementHandler(std::function<void(const QString&)>) override {}

protected:
    void connectDatabase() override;
    QString beginStatement() const override;
    QString lockWorkspaceStatement() const override;
    QString lockSchemaStatement() const override;

private:
    QString m_dataDirectory;
};

} // namespace velaro::server
