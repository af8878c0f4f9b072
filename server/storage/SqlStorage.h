#pragma once

#include "server/storage/Storage.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace velaro::server {

// The storage on a QtSql connection. The schema and every statement are plain SQL that SQLite and PostgreSQL
// read alike; the subclasses only connect and say how to lock. Values are always bound, never spliced.
class SqlStorage : public Storage {
public:
    ~SqlStorage() override;

    void open() override;
    void recover() override;
    void close() override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool lockWorkspace(const QString& workspaceId) override;

    bool insertUser(const UserRecord& user) override;
    std::optional<UserRecord> userByEmail(const QString& email) override;
    std::optional<UserRecord> userById(const QString& id) override;
    void setPassword(const QString& userId, const QString& passwordHash, bool mustChange) override;

    void insertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> session(const QString& id) override;
    void deleteSession(const QString& id) override;
    void deleteSessionsOf(const QString& userId, const QString& keepId) override;

    QList<WorkspaceSummary> workspacesOf(const QString& userId) override;
    std::optional<WorkspaceSummary> workspaceOf(const QString& userId, const QString& workspaceId) override;
    void insertWorkspace(const QString& id, const QString& name, const QString& ownerId, qint64 now) override;
    void deleteWorkspace(const QString& id) override;

    QList<MemberRecord> members(const QString& workspaceId) override;
    std::optional<MemberRecord> member(const QString& workspaceId, const QString& userId) override;
    int ownerCount(const QString& workspaceId) override;
    bool insertMember(const QString& workspaceId, const QString& userId, Role role, qint64 now) override;
    void setRole(const QString& workspaceId, const QString& userId, Role role) override;
    void deleteMember(const QString& workspaceId, const QString& userId) override;

    bool insertInvite(const InviteRecord& invite) override;
    QList<InviteRecord> activeInvites(const QString& workspaceId, qint64 now) override;
    std::optional<InviteRecord> activeInvite(const QString& code, qint64 now) override;
    bool consumeInvite(const QString& code, qint64 now) override;
    bool deleteInvite(const QString& workspaceId, const QString& code) override;
    void deleteSpentInvites(const QString& workspaceId, qint64 now) override;

    qint64 workspaceVersion(const QString& workspaceId) override;
    void setWorkspaceVersion(const QString& workspaceId, qint64 version) override;
    std::optional<EntityRecord> entity(const QString& workspaceId, const QString& kind, const QString& id) override;
    void putEntity(const QString& workspaceId, const EntityRecord& entity) override;
    QList<EntityRecord> entitiesChanged(const QString& workspaceId, qint64 after, qint64 upTo, int limit) override;

    bool countEvent(const QString& key, const CounterRule& rule, qint64 now) override;
    std::optional<CounterRecord> counter(const QString& key) override;
    void uncountEvent(const QString& key) override;
    void deleteCounter(const QString& key) override;
    void deleteExpiredCounters(qint64 now) override;

    int assistantUses(const QString& userId, const QString& day) override;
    bool takeAssistantUse(const QString& userId, const QString& day, int limit) override;
    void returnAssistantUse(const QString& userId, const QString& day) override;

    // The schema version this server writes.
    static int latestSchemaVersion();

protected:
    SqlStorage();

    // Opens m_database (a connection named connectionName()); throws StorageError when it cannot.
    virtual void connectDatabase() = 0;
    virtual QString beginStatement() const = 0;
    // Selects the workspace's row and holds it against concurrent changes until the transaction ends.
    virtual QString lockWorkspaceStatement() const = 0;
    // Run first inside the migration transaction so that two processes starting together migrate once.
    virtual QString lockSchemaStatement() const = 0;

    const QString& connectionName() const { return m_connectionName; }
    // Runs a statement without preparing it (pragmas, DDL, transaction control).
    void execute(const QString& sql);
    [[noreturn]] void fail(const QString& what, const QSqlError& error) const;

    QSqlDatabase m_database;

    // A prepared statement, kept for reuse, executed with `values` bound in order.
    QSqlQuery& run(const QString& sql, const QVariantList& values);
    // Called when a statement has been sent: reading its answer may have read more from the connection.
    virtual void statementSent() {}

private:
    void migrate();
    void forgetConnection();

    QString m_connectionName;
    QHash<QString, QSqlQuery> m_statements;
};

} // namespace velaro::server
