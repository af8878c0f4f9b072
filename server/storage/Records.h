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

} // namespace velaro::server
