#pragma once

#include "server/storage/DatabaseUrl.h"
#include "server/storage/SqlStorage.h"

#include <QSocketNotifier>

#include <memory>

struct pg_conn;

namespace velaro::server {

// A PostgreSQL database, which several server processes may share.
class PostgresStorage final : public SqlStorage {
public:
    explicit PostgresStorage(DatabaseUrl url);

    QString describe() const override;
    void announce(const QStringList& messages) override;
    void setAnnouncementHandler(std::function<void(const QString&)> handler) override;
    // Stops watching the connection's socket before it goes.
    void close() override;

protected:
    void connectDatabase() override;
    void statementSent() override;
    QString beginStatement() const override;
    QString lockWorkspaceStatement() const override;
    QString lockSchemaStatement() const override;

private:
    // libpq's handle of the open connection, or null.
    pg_conn* connectionHandle() const;
    void readNotifications();

    DatabaseUrl m_url;
    std::function<void(const QString&)> m_announcementHandler;
    std::unique_ptr<QSocketNotifier> m_wakeUp;
    bool m_readPending = false; // a read of the notifications is queued
};

} // namespace velaro::server
