#pragma once

#include "server/storage/DatabaseUrl.h"
#include "server/storage/SqlStorage.h"

#include <QSocketNotifier>

#include <memory>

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
    QString beginStatement() const override;
    QString lockWorkspaceStatement() const override;
    QString lockSchemaStatement() const override;

private:
    void readNotifications();

    DatabaseUrl m_url;
    std::function<void(const QString&)> m_announcementHandler;
    std::unique_ptr<QSocketNotifier> m_wakeUp;
};

} // namespace velaro::server
