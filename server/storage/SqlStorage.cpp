#include "server/storage/SqlStorage.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QSqlError>
#include <QStringList>

namespace velaro::server {

namespace {

// Each entry brings the schema from version i to i + 1. Entries are never edited once released: a change
// of the schema is a new entry.
const QList<QStringList>& migrations() {
    static const QList<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE users ("
                           " id TEXT PRIMARY KEY,"
                           " email TEXT NOT NULL UNIQUE,"
                           " name TEXT NOT NULL,"
                           " password_hash TEXT NOT NULL,"
                           " must_change_password INTEGER NOT NULL DEFAULT 0,"
                           " created_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE TABLE sessions ("
                           " id TEXT PRIMARY KEY,"
                           " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                           " secret_hash TEXT NOT NULL,"
                           " created_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE INDEX sessions_user ON sessions(user_id)"),
            QStringLiteral("CREATE TABLE workspaces ("
                           " id TEXT PRIMARY KEY,"
                           " name TEXT NOT NULL,"
                           " created_by TEXT NOT NULL,"
                           " created_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE TABLE members ("
                           " workspace_id TEXT NOT NULL REFERENCES workspaces(id) ON DELETE CASCADE,"
                           " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                           " role TEXT NOT NULL CHECK (role IN ('owner', 'admin', 'member')),"
                           " joined_at BIGINT NOT NULL,"
                           " PRIMARY KEY (workspace_id, user_id))"),
            QStringLiteral("CREATE INDEX members_user ON members(user_id)"),
            QStringLiteral("CREATE TABLE invites ("
                           " code TEXT PRIMARY KEY,"
                           " workspace_id TEXT NOT NULL REFERENCES workspaces(id) ON DELETE CASCADE,"
                           " role TEXT NOT NULL CHECK (role IN ('admin', 'member')),"
                           " uses_left INTEGER NOT NULL,"
                           " expires_at BIGINT NOT NULL,"
                           " created_by TEXT NOT NULL,"
                           " created_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE INDEX invites_workspace ON invites(workspace_id)"),
        },
        // 2: assistant requests per user and local day.
        {
            QStringLiteral("CREATE TABLE assistant_usage ("
                           " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
                           " day TEXT NOT NULL,"
                           " used INTEGER NOT NULL,"
                           " PRIMARY KEY (user_id, day))"),
        },
        // 3: live synchronisation: the latest state of every entity, and each workspace's newest version.
        {
            QStringLiteral("ALTER TABLE workspaces ADD COLUMN version BIGINT NOT NULL DEFAULT 0"),
            QStringLiteral("CREATE TABLE entities ("
                           " workspace_id TEXT NOT NULL REFERENCES workspaces(id) ON DELETE CASCADE,"
                           " kind TEXT NOT NULL,"
                           " id TEXT NOT NULL,"
                           " version BIGINT NOT NULL,"
                           " author_id TEXT NOT NULL,"
                           " is_private INTEGER NOT NULL,"
                           " ever_shared INTEGER NOT NULL,"
                           " data TEXT NOT NULL," // empty for a deleted entity
                           " PRIMARY KEY (workspace_id, kind, id))"),
            QStringLiteral("CREATE INDEX entities_version ON entities(workspace_id, version)"),
        },
        // 4: todo lists are private to their author, like todos.
        {
            QStringLiteral("UPDATE entities SET is_private = 1 WHERE kind = 'todoList'"),
        },
        // 5: rate limits, shared by the server processes of one database.
        {
            QStringLiteral("CREATE TABLE rate_counters ("
                           " name TEXT PRIMARY KEY,"
                           " events INTEGER NOT NULL,"
                           " reset_at BIGINT NOT NULL,"
                           " last_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE INDEX rate_counters_reset ON rate_counters(reset_at)"),
        },
    };
    return steps;
}

const QString kUserColumns = QStringLiteral("id, email, name, password_hash, must_change_password, created_at");
const QString kInviteColumns =
    QStringLiteral("code, workspace_id, role, uses_left, expires_at, created_by, created_at");

UserRecord readUser(const QSqlQuery& query) {
    return {query.value(0).toString(), query.value(1).toString(),   query.value(2).toString(),
            query.value(3).toString(), query.value(4).toInt() != 0, query.value(5).toLongLong()};
}

Role readRole(const QVariant& value) {
    return parseRole(value.toString()).value_or(Role::Member);
}

InviteRecord readInvite(const QSqlQuery& query) {
    return {query.value(0).toString(),   query.value(1).toString(), readRole(query.value(2)),   query.value(3).toInt(),
            query.value(4).toLongLong(), query.value(5).toString(), query.value(6).toLongLong()};
}

WorkspaceSummary readSummary(const QSqlQuery& query) {
    return {query.value(0).toString(), query.value(1).toString(), readRole(query.value(2)), query.value(3).toInt()};
}

MemberRecord readMember(const QSqlQuery& query) {
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), readRole(query.value(3))};
}

// Reads every row and releases the statement, so that no cursor stays open across calls.
template <typename T, typename Read> QList<T> readAll(QSqlQuery& query, Read read) {
    QList<T> rows;
    while (query.next())
        rows.append(read(query));
    query.finish();
    return rows;
}

template <typename T, typename Read> std::optional<T> readOne(QSqlQuery& query, Read read) {
    std::optional<T> row;
    if (query.next())
        row = read(query);
    query.finish();
    return row;
}

const QString kEntityColumns = QStringLiteral("kind, id, version, author_id, is_private, ever_shared, data");

EntityRecord readEntity(const QSqlQuery& query) {
    return {query.value(0).toString(),         query.value(1).toString(),   query.value(2).toLongLong(),
            query.value(3).toString(),         query.value(4).toInt() != 0, query.value(5).toInt() != 0,
            query.value(6).toString().toUtf8()};
}

const QString kSummarySelect = QStringLiteral("SELECT w.id, w.name, m.role,"
                                              " (SELECT COUNT(*) FROM members c WHERE c.workspace_id = w.id)"
                                              " FROM members m JOIN workspaces w ON w.id = m.workspace_id");

} // namespace

SqlStorage::SqlStorage() {
    static QAtomicInteger<int> counter;
    m_connectionName = QStringLiteral("velaro-storage-%1").arg(counter.fetchAndAddRelaxed(1));
}

SqlStorage::~SqlStorage() {
    forgetConnection();
}

int SqlStorage::latestSchemaVersion() {
    return int(migrations().size());
}

void SqlStorage::open() {
    connectDatabase();
    migrate();
}

void SqlStorage::forgetConnection() {
    m_statements.clear();
    if (m_database.isValid())
        m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void SqlStorage::close() {
    forgetConnection();
}

void SqlStorage::recover() {
    QSqlQuery probe(m_database);
    if (m_database.isOpen() && probe.exec(QStringLiteral("SELECT 1")))
        return;
    forgetConnection();
    try {
        connectDatabase();
    } catch (const StorageError& error) {
        // The next request tries again.
        qWarning().noquote() << "database still unavailable:" << error.what();
    }
}

void SqlStorage::fail(const QString& what, const QSqlError& error) const {
    throw StorageError(QStringLiteral("%1: %2").arg(what, error.text()).toStdString());
}

void SqlStorage::execute(const QString& sql) {
    QSqlQuery query(m_database);
    statementSent();
    if (!query.exec(sql))
        fail(sql.section(u' ', 0, 1), query.lastError());
}

QSqlQuery& SqlStorage::run(const QString& sql, const QVariantList& values) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(QStringLiteral("prepare"), query.lastError());
        it = m_statements.insert(sql, std::move(query));
    }
    QSqlQuery& query = *it;
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    statementSent();
    if (!query.exec()) {
        // Keep a failed statement out of the cache: its connection may be gone.
        const QSqlError error = query.lastError();
        m_statements.erase(it);
        fail(QStringLiteral("statement"), error);
    }
    return query;
}

void SqlStorage::migrate() {
    Transaction transaction(*this);
    const QString lock = lockSchemaStatement();
    if (!lock.isEmpty())
        execute(lock);
    execute(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
    QSqlQuery query(m_database);
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version")))
        fail(QStringLiteral("schema version"), query.lastError());
    const std::optional<int> stored = query.next() ? std::optional<int>(query.value(0).toInt()) : std::nullopt;
    query.finish();
    const int current = stored.value_or(0);
    if (current > latestSchemaVersion()) {
        throw StorageError(QStringLiteral("the database has schema version %1, newer than this server's %2: "
                                          "run a newer velaro-server")
                               .arg(current)
                               .arg(latestSchemaVersion())
                               .toStdString());
    }
    for (int version = current; version < latestSchemaVersion(); ++version) {
        for (const QString& statement : migrations().at(version))
            execute(statement);
    }
    if (!stored)
        execute(QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
    if (current < latestSchemaVersion()) {
        QSqlQuery update(m_database);
        update.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
        update.addBindValue(latestSchemaVersion());
        if (!update.exec())
            fail(QStringLiteral("schema version"), update.lastError());
        qInfo().noquote() << "database schema migrated from version" << current << "to" << latestSchemaVersion();
    }
    transaction.commit();
}

void SqlStorage::begin() {
    execute(beginStatement());
}

void SqlStorage::commit() {
    execute(QStringLiteral("COMMIT"));
}

void SqlStorage::rollback() {
    execute(QStringLiteral("ROLLBACK"));
}

bool SqlStorage::lockWorkspace(const QString& workspaceId) {
    QSqlQuery& query = run(lockWorkspaceStatement(), {workspaceId});
    const bool found = query.next();
    query.finish();
    return found;
}

bool SqlStorage::insertUser(const UserRecord& user) {
    QSqlQuery& query =
        run(QStringLiteral("INSERT INTO users (%1) VALUES (?, ?, ?, ?, ?, ?)"
                           " ON CONFLICT (email) DO NOTHING")
                .arg(kUserColumns),
            {user.id, user.email, user.name, user.passwordHash, int(user.mustChangePassword), user.createdAt});
    return query.numRowsAffected() == 1;
}

std::optional<UserRecord> SqlStorage::userByEmail(const QString& email) {
    return readOne<UserRecord>(run(QStringLiteral("SELECT %1 FROM users WHERE email = ?").arg(kUserColumns), {email}),
                               readUser);
}

std::optional<UserRecord> SqlStorage::userById(const QString& id) {
    return readOne<UserRecord>(run(QStringLiteral("SELECT %1 FROM users WHERE id = ?").arg(kUserColumns), {id}),
                               readUser);
}

void SqlStorage::setPassword(const QString& userId, const QString& passwordHash, bool mustChange) {
    run(QStringLiteral("UPDATE users SET password_hash = ?, must_change_password = ? WHERE id = ?"),
        {passwordHash, int(mustChange), userId});
}

void SqlStorage::insertSession(const SessionRecord& session) {
    run(QStringLiteral("INSERT INTO sessions (id, user_id, secret_hash, created_at) VALUES (?, ?, ?, ?)"),
        {session.id, session.userId, session.secretHash, session.createdAt});
}

std::optional<SessionRecord> SqlStorage::session(const QString& id) {
    return readOne<SessionRecord>(
        run(QStringLiteral("SELECT id, user_id, secret_hash, created_at FROM sessions WHERE id = ?"), {id}),
        [](const QSqlQuery& query) {
            return SessionRecord{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                 query.value(3).toLongLong()};
        });
}

void SqlStorage::deleteSession(const QString& id) {
    run(QStringLiteral("DELETE FROM sessions WHERE id = ?"), {id});
}

void SqlStorage::deleteSessionsOf(const QString& userId, const QString& keepId) {
    // Not "id <> ?" with an empty id: an unset text binds as NULL, and "id <> NULL" keeps every row.
    if (keepId.isEmpty())
        run(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"), {userId});
    else
        run(QStringLiteral("DELETE FROM sessions WHERE user_id = ? AND id <> ?"), {userId, keepId});
}

QList<WorkspaceSummary> SqlStorage::workspacesOf(const QString& userId) {
    return readAll<WorkspaceSummary>(
        run(kSummarySelect + QStringLiteral(" WHERE m.user_id = ? ORDER BY m.joined_at, w.name, w.id"), {userId}),
        readSummary);
}

std::optional<WorkspaceSummary> SqlStorage::workspaceOf(const QString& userId, const QString& workspaceId) {
    return readOne<WorkspaceSummary>(
        run(kSummarySelect + QStringLiteral(" WHERE m.user_id = ? AND w.id = ?"), {userId, workspaceId}), readSummary);
}

void SqlStorage::insertWorkspace(const QString& id, const QString& name, const QString& ownerId, qint64 now) {
    run(QStringLiteral("INSERT INTO workspaces (id, name, created_by, created_at) VALUES (?, ?, ?, ?)"),
        {id, name, ownerId, now});
    insertMember(id, ownerId, Role::Owner, now);
}

void SqlStorage::deleteWorkspace(const QString& id) {
    run(QStringLiteral("DELETE FROM workspaces WHERE id = ?"), {id});
}

QList<MemberRecord> SqlStorage::members(const QString& workspaceId) {
    return readAll<MemberRecord>(run(QStringLiteral("SELECT u.id, u.name, u.email, m.role"
                                                    " FROM members m JOIN users u ON u.id = m.user_id"
                                                    " WHERE m.workspace_id = ?"
                                                    " ORDER BY CASE m.role WHEN 'owner' THEN 0 WHEN 'admin' THEN 1"
                                                    " ELSE 2 END, u.name, u.id"),
                                     {workspaceId}),
                                 readMember);
}

std::optional<MemberRecord> SqlStorage::member(const QString& workspaceId, const QString& userId) {
    return readOne<MemberRecord>(run(QStringLiteral("SELECT u.id, u.name, u.email, m.role"
                                                    " FROM members m JOIN users u ON u.id = m.user_id"
                                                    " WHERE m.workspace_id = ? AND m.user_id = ?"),
                                     {workspaceId, userId}),
                                 readMember);
}

int SqlStorage::ownerCount(const QString& workspaceId) {
    QSqlQuery& query = run(QStringLiteral("SELECT COUNT(*) FROM members WHERE workspace_id = ? AND role = ?"),
                           {workspaceId, roleName(Role::Owner)});
    return readOne<int>(query, [](const QSqlQuery& row) { return row.value(0).toInt(); }).value_or(0);
}

bool SqlStorage::insertMember(const QString& workspaceId, const QString& userId, Role role, qint64 now) {
    QSqlQuery& query = run(QStringLiteral("INSERT INTO members (workspace_id, user_id, role, joined_at)"
                                          " VALUES (?, ?, ?, ?) ON CONFLICT (workspace_id, user_id) DO NOTHING"),
                           {workspaceId, userId, roleName(role), now});
    return query.numRowsAffected() == 1;
}

void SqlStorage::setRole(const QString& workspaceId, const QString& userId, Role role) {
    run(QStringLiteral("UPDATE members SET role = ? WHERE workspace_id = ? AND user_id = ?"),
        {roleName(role), workspaceId, userId});
}

void SqlStorage::deleteMember(const QString& workspaceId, const QString& userId) {
    run(QStringLiteral("DELETE FROM members WHERE workspace_id = ? AND user_id = ?"), {workspaceId, userId});
}

bool SqlStorage::insertInvite(const InviteRecord& invite) {
    QSqlQuery& query = run(QStringLiteral("INSERT INTO invites (%1) VALUES (?, ?, ?, ?, ?, ?, ?)"
                                          " ON CONFLICT (code) DO NOTHING")
                               .arg(kInviteColumns),
                           {invite.code, invite.workspaceId, roleName(invite.role), invite.usesLeft, invite.expiresAt,
                            invite.createdBy, invite.createdAt});
    return query.numRowsAffected() == 1;
}

QList<InviteRecord> SqlStorage::activeInvites(const QString& workspaceId, qint64 now) {
    return readAll<InviteRecord>(run(QStringLiteral("SELECT %1 FROM invites WHERE workspace_id = ?"
                                                    " AND uses_left > 0 AND expires_at > ? ORDER BY created_at, code")
                                         .arg(kInviteColumns),
                                     {workspaceId, now}),
                                 readInvite);
}

std::optional<InviteRecord> SqlStorage::activeInvite(const QString& code, qint64 now) {
    return readOne<InviteRecord>(
        run(QStringLiteral("SELECT %1 FROM invites WHERE code = ? AND uses_left > 0 AND expires_at > ?")
                .arg(kInviteColumns),
            {code, now}),
        readInvite);
}

bool SqlStorage::consumeInvite(const QString& code, qint64 now) {
    QSqlQuery& query = run(QStringLiteral("UPDATE invites SET uses_left = uses_left - 1"
                                          " WHERE code = ? AND uses_left > 0 AND expires_at > ?"),
                           {code, now});
    return query.numRowsAffected() == 1;
}

bool SqlStorage::deleteInvite(const QString& workspaceId, const QString& code) {
    QSqlQuery& query =
        run(QStringLiteral("DELETE FROM invites WHERE workspace_id = ? AND code = ?"), {workspaceId, code});
    return query.numRowsAffected() == 1;
}

void SqlStorage::deleteSpentInvites(const QString& workspaceId, qint64 now) {
    run(QStringLiteral("DELETE FROM invites WHERE workspace_id = ? AND (uses_left <= 0 OR expires_at <= ?)"),
        {workspaceId, now});
}

bool SqlStorage::countEvent(const QString& key, const CounterRule& rule, qint64 now) {
    // One statement, so that concurrent checks (or server processes) never count past the limit. An expired
    // window starts again at this event.
    const qint64 newReset = now + rule.windowMs;
    const qint64 spacedBefore = rule.spacingMs > 0 ? now - rule.spacingMs : -1;
    QSqlQuery& query = run(
        QStringLiteral("INSERT INTO rate_counters (name, events, reset_at, last_at) VALUES (?, 1, ?, ?)"
                       " ON CONFLICT (name) DO UPDATE SET"
                       " events = CASE WHEN rate_counters.reset_at <= ? THEN 1 ELSE rate_counters.events + 1 END,"
                       " reset_at = CASE WHEN rate_counters.reset_at <= ? OR ? = 1 THEN ?"
                       " ELSE rate_counters.reset_at END,"
                       " last_at = ?"
                       " WHERE rate_counters.reset_at <= ? OR rate_counters.events < ? OR rate_counters.last_at <= ?"),
        {key, newReset, now, now, now, int(rule.sliding), newReset, now, now, rule.limit, spacedBefore});
    return query.numRowsAffected() == 1;
}

std::optional<CounterRecord> SqlStorage::counter(const QString& key) {
    return readOne<CounterRecord>(
        run(QStringLiteral("SELECT events, reset_at, last_at FROM rate_counters WHERE name = ?"), {key}),
        [](const QSqlQuery& row) {
            return CounterRecord{row.value(0).toInt(), row.value(1).toLongLong(), row.value(2).toLongLong()};
        });
}

void SqlStorage::uncountEvent(const QString& key) {
    run(QStringLiteral("UPDATE rate_counters SET events = events - 1 WHERE name = ? AND events > 0"), {key});
}

void SqlStorage::deleteCounter(const QString& key) {
    run(QStringLiteral("DELETE FROM rate_counters WHERE name = ?"), {key});
}

void SqlStorage::deleteExpiredCounters(qint64 now) {
    run(QStringLiteral("DELETE FROM rate_counters WHERE reset_at <= ?"), {now});
}

int SqlStorage::assistantUses(const QString& userId, const QString& day) {
    QSqlQuery& query =
        run(QStringLiteral("SELECT used FROM assistant_usage WHERE user_id = ? AND day = ?"), {userId, day});
    return readOne<int>(query, [](const QSqlQuery& row) { return row.value(0).toInt(); }).value_or(0);
}

bool SqlStorage::takeAssistantUse(const QString& userId, const QString& day, int limit) {
    if (limit <= 0)
        return false;
    // One statement, so that concurrent requests (or server processes) never count past the limit.
    QSqlQuery& query = run(QStringLiteral("INSERT INTO assistant_usage (user_id, day, used) VALUES (?, ?, 1)"
                                          " ON CONFLICT (user_id, day) DO UPDATE SET used = assistant_usage.used + 1"
                                          " WHERE assistant_usage.used < ?"),
                           {userId, day, limit});
    return query.numRowsAffected() == 1;
}

void SqlStorage::returnAssistantUse(const QString& userId, const QString& day) {
    run(QStringLiteral("UPDATE assistant_usage SET used = used - 1 WHERE user_id = ? AND day = ? AND used > 0"),
        {userId, day});
}

qint64 SqlStorage::workspaceVersion(const QString& workspaceId) {
    QSqlQuery& query = run(QStringLiteral("SELECT version FROM workspaces WHERE id = ?"), {workspaceId});
    return readOne<qint64>(query, [](const QSqlQuery& row) { return row.value(0).toLongLong(); }).value_or(0);
}

void SqlStorage::setWorkspaceVersion(const QString& workspaceId, qint64 version) {
    run(QStringLiteral("UPDATE workspaces SET version = ? WHERE id = ?"), {version, workspaceId});
}

std::optional<EntityRecord> SqlStorage::entity(const QString& workspaceId, const QString& kind, const QString& id) {
    return readOne<EntityRecord>(
        run(QStringLiteral("SELECT %1 FROM entities WHERE workspace_id = ? AND kind = ? AND id = ?")
                .arg(kEntityColumns),
            {workspaceId, kind, id}),
        readEntity);
}

void SqlStorage::putEntity(const QString& workspaceId, const EntityRecord& entity) {
    // A deletion is stored as the empty text: a null text would bind as NULL.
    run(QStringLiteral("INSERT INTO entities (workspace_id, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
                       " ON CONFLICT (workspace_id, kind, id) DO UPDATE SET version = excluded.version,"
                       " author_id = excluded.author_id, is_private = excluded.is_private,"
                       " ever_shared = excluded.ever_shared, data = excluded.data")
            .arg(kEntityColumns),
        {workspaceId, entity.kind, entity.id, entity.version, entity.authorId, int(entity.isPrivate),
         int(entity.everShared), entity.deleted() ? QStringLiteral("") : QString::fromUtf8(entity.data)});
}

QList<EntityRecord> SqlStorage::entitiesChanged(const QString& workspaceId, qint64 after, qint64 upTo, int limit) {
    return readAll<EntityRecord>(run(QStringLiteral("SELECT %1 FROM entities WHERE workspace_id = ?"
                                                    " AND version > ? AND version <= ? ORDER BY version LIMIT ?")
                                         .arg(kEntityColumns),
                                     {workspaceId, after, upTo, limit}),
                                 readEntity);
}

} // namespace velaro::server
