#pragma once

#include "server/storage/Records.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace velaro::server {

// A failed statement or a lost database: the request ends with a 500 and the details go to the log only.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the server keeps. An instance is one connection, used by one thread only (the server's, or the
// live channel's push writer); every failure throws StorageError.
// Changes that must be all-or-nothing run inside a Transaction.
class Storage {
public:
    virtual ~Storage() = default;

    // Connects and brings the schema to the current version.
    virtual void open() = 0;
    // For the start-up log line: kind and location, never a password.
    virtual QString describe() const = 0;
    // After a StorageError: drops a broken connection so that the next request opens a new one.
    virtual void recover() = 0;
    // At shutdown: writes out what is only in a log and disconnects.
    virtual void close() = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Inside a transaction: serialises changes of one workspace across server processes. False when the
    // workspace does not exist.
    virtual bool lockWorkspace(const QString& workspaceId) = 0;

    // False when the email is taken.
    virtual bool insertUser(const UserRecord& user) = 0;
    virtual std::optional<UserRecord> userByEmail(const QString& email) = 0;
    virtual std::optional<UserRecord> userById(const QString& id) = 0;
    virtual void setPassword(const QString& userId, const QString& passwordHash, bool mustChange) = 0;

    virtual void insertSession(const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> session(const QString& id) = 0;
    virtual void deleteSession(const QString& id) = 0;
    // Every session of the user but `keepId` (which may be empty).
    virtual void deleteSessionsOf(const QString& userId, const QString& keepId) = 0;

    virtual QList<WorkspaceSummary> workspacesOf(const QString& userId) = 0;
    virtual std::optional<WorkspaceSummary> workspaceOf(const QString& userId, const QString& workspaceId) = 0;
    virtual void insertWorkspace(const QString& id, const QString& name, const QString& ownerId, qint64 now) = 0;
    virtual void deleteWorkspace(const QString& id) = 0;

    // Owners first, then admins, then members, each by name.
    virtual QList<MemberRecord> members(const QString& workspaceId) = 0;
    virtual std::optional<MemberRecord> member(const QString& workspaceId, const QString& userId) = 0;
    virtual int ownerCount(const QString& workspaceId) = 0;
    // False when the user is already a member.
    virtual bool insertMember(const QString& workspaceId, const QString& userId, Role role, qint64 now) = 0;
    virtual void setRole(const QString& workspaceId, const QString& userId, Role role) = 0;
    virtual void deleteMember(const QString& workspaceId, const QString& userId) = 0;

    // False when the code is taken.
    virtual bool insertInvite(const InviteRecord& invite) = 0;
    // Codes still usable at `now`, oldest first.
    virtual QList<InviteRecord> activeInvites(const QString& workspaceId, qint64 now) = 0;
    virtual std::optional<InviteRecord> activeInvite(const QString& code, qint64 now) = 0;
    // Takes one use of a code still usable at `now`; false when there is none left.
    virtual bool consumeInvite(const QString& code, qint64 now) = 0;
    // False when the workspace has no such code.
    virtual bool deleteInvite(const QString& workspaceId, const QString& code) = 0;
    // Drops the workspace's codes that can no longer be used.
    virtual void deleteSpentInvites(const QString& workspaceId, qint64 now) = 0;

    // Assistant requests of a user on a local day ("yyyy-MM-dd").
    virtual int assistantUses(const QString& userId, const QString& day) = 0;
    // Counts one more request unless `limit` are counted already; false then.
    virtual bool takeAssistantUse(const QString& userId, const QString& day, int limit) = 0;
    // Gives back a request that was taken but not answered.
    virtual void returnAssistantUse(const QString& userId, const QString& day) = 0;

    // Counters shared by every server process (rate limits). Counts one event of `key` at `now` when `rule`
    // allows it; false when it does not.
    virtual bool countEvent(const QString& key, const CounterRule& rule, qint64 now) = 0;
    virtual std::optional<CounterRecord> counter(const QString& key) = 0;
    // Takes one event back, or forgets them all.
    virtual void uncountEvent(const QString& key) = 0;
    virtual void deleteCounter(const QString& key) = 0;
    virtual void deleteExpiredCounters(qint64 now) = 0;

    // The version of the workspace's newest change; 0 before the first one (or for no such workspace).
    virtual qint64 workspaceVersion(const QString& workspaceId) = 0;
    virtual void setWorkspaceVersion(const QString& workspaceId, qint64 version) = 0;
    virtual std::optional<EntityRecord> entity(const QString& workspaceId, const QString& kind, const QString& id) = 0;
    // Inserts or replaces the entity's state.
    virtual void putEntity(const QString& workspaceId, const EntityRecord& entity) = 0;
    // Entities changed after version `after` up to `upTo`, oldest change first, at most `limit`.
    virtual QList<EntityRecord> entitiesChanged(const QString& workspaceId, qint64 after, qint64 upTo, int limit) = 0;

    // Other server processes on the same database: messages to all of them, and the handler of theirs. The
    // messages of one call arrive together and in order. Storage only one process uses announces nothing and
    // never calls the handler.
    virtual void announce(const QStringList& messages) = 0;
    virtual void setAnnouncementHandler(std::function<void(const QString&)> handler) = 0;
};

// Begins at construction and rolls back at destruction unless committed: a refused or failed call leaves
// nothing half-done.
class Transaction {
public:
    explicit Transaction(Storage& storage);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Storage& m_storage;
    bool m_open = true;
};

} // namespace velaro::server
