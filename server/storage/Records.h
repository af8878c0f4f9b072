#pragma once

#include <QString>

#include <optional>

namespace velaro::server {

// Rights grow from member to owner; comparisons rely on the order.
enum class Role { Member, Admin, Owner };

QString roleName(Role role);
std::optional<Role> parseRole(const QString& text);

struct UserRecord {
    QString id;
    QString email; // trimmed and lower case: the sign-in key
    QString name;
    QString passwordHash; // Argon2id in libsodium's string form
    bool mustChangePassword = false;
    qint64 createdAt = 0;
};

struct SessionRecord {
    QString id;
    QString userId;
    QString secretHash; // hex of the hashed token secret; the secret itself is never stored
    qint64 createdAt = 0;
};

// A workspace as one of its members sees it.
struct WorkspaceSummary {
    QString id;
    QString name;
    Role role = Role::Member;
    int members = 0;
};

struct MemberRecord {
    QString userId;
    QString name;
    QString email;
    Role role = Role::Member;
};

struct InviteRecord {
    QString code;
    QString workspaceId;
    Role role = Role::Member;
    int usesLeft = 0;
    qint64 expiresAt = 0;
    QString createdBy;
    qint64 createdAt = 0;
};

// Events counted under one key (failed sign-ins of an account, registrations from an address…) until `resetAt`.
struct CounterRecord {
    int count = 0;
    qint64 resetAt = 0;
    qint64 lastAt = 0; // the latest event counted
};

// How events are counted under a key: at most `limit` within a window of `windowMs` that starts at the first
// event (`sliding`: that ends `windowMs` after the latest). `spacingMs` above 0 turns the limit into a slow-down:
// past it, one more event may be counted each `spacingMs`.
struct CounterRule {
    int limit = 0;
    qint64 windowMs = 0;
    bool sliding = false;
    qint64 spacingMs = 0;
};

// The latest state of one entity of a workspace: last writer wins, so only the newest change is kept.
struct EntityRecord {
    QString kind;
    QString id;
    qint64 version = 0;
    QString authorId;        // who created it: the only one who sees it while it is private
    bool isPrivate = false;  // todos and todo lists always; notes while their `private` is true
    bool everShared = false; // once seen by others, they get a deletion when it turns private
    QByteArray data;         // compact JSON of the record; empty for a deleted entity

    bool deleted() const { return data.isEmpty(); }
};

} // namespace velaro::server
