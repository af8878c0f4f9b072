#pragma once

#include "server/storage/DatabaseUrl.h"
#include "server/storage/SqlStorage.h"

namespace velaro::server {

// A PostgreSQL database, which several server processes may share.
class PostgresStorage final : public SqlStorage {
public:
    explicit PostgresStorage(DatabaseUrl url);

    QString describe() const override;

protected:
    void connectDatabase() override;
    QString beginStatement() const override;
    QString lockWorkspaceStatement() const override;
    QString lockSchemaStatement() const override;

private:
    DatabaseUrl m_url;
};

} // namespace velaro::server
