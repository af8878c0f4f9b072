/*
 * Turns storage records into the JSON objects that go into replies. Each function names its
 * members one by one, so a field added to a record stays on the server until it is listed here
 * too.
 */
#include "server/api/JsonViews.h"

namespace velaro::server {

QJsonObject userJson(const UserRecord& user) {
    return {{QStringLiteral("id"), user.id},
            {QStringLiteral("name"), user.name},
            {QStringLiteral("email"), user.email},
            {QStringLiteral("mustChangePassword"), user.mustChangePassword}};
}

QJsonObject workspaceJson(const WorkspaceSummary& workspace) {
    // The role goes out as the text of roleName(), not as the number of the enum.
    return {{QStringLiteral("id"), workspace.id},
            {QStringLiteral("name"), workspace.name},
            {QStringLiteral("role"), roleName(workspace.role)},
            {QStringLiteral("members"), workspace.members}};
}

QJsonArray workspacesJson(const QList<WorkspaceSummary>& workspaces) {
    // Keeps the order of the list; no workspaces give an empty array, not a missing member.
    QJsonArray array;
    for (const WorkspaceSummary& workspace : workspaces)
        array.append(workspaceJson(workspace));
    return array;
}

// `online` is an argument because the caller takes it from the live connections, not from the
// member record.
QJsonObject memberJson(const MemberRecord& member, bool online) {
    return {{QStringLiteral("userId"), member.userId},
            {QStringLiteral("name"), member.name},
            {QStringLiteral("email"), member.email},
            {QStringLiteral("role"), roleName(member.role)},
            {QStringLiteral("online"), online}};
}

QJsonObject inviteJson(const InviteRecord& invite) {
    return {{QStringLiteral("code"), invite.code},
            {QStringLiteral("role"), roleName(invite.role)},
            {QStringLiteral("usesLeft"), invite.usesLeft},
            {QStringLiteral("expiresAt"), invite.expiresAt}};
}

} // namespace velaro::server
