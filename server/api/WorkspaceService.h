#pragma once

#include "server/api/ApiEnvironment.h"
#include "server/api/ApiReply.h"
#include "server/api/RequestContext.h"

#include <QObject>

namespace velaro::server {

// Team workspaces, their members and invite codes. Rights: any member reads the members and may leave;
// owners and admins remove members and manage invites; owners change roles and delete the workspace, and reset
// the password of a member whose every workspace they own; a workspace never loses its last owner. Every change
// checks the rights inside the transaction that makes it, with the workspace locked, so a refused call changes
// nothing.
class WorkspaceService : public QObject {
public:
    explicit WorkspaceService(ApiEnvironment& environment);

    ApiReply create(const RequestContext& context);
    ApiReply remove(const RequestContext& context, const QString& workspaceId);

    ApiReply members(const RequestContext& context, const QString& workspaceId);
    ApiReply setRole(const RequestContext& context, const QString& workspaceId, const QString& userId);
    // Removes a member, or leaves when the id is the caller's own.
    ApiReply removeMember(const RequestContext& context, const QString& workspaceId, const QString& userId);
    QFuture<ApiReply> resetPassword(const RequestContext& context, const QString& workspaceId, const QString& userId);

    ApiReply invites(const RequestContext& context, const QString& workspaceId);
    ApiReply createInvite(const RequestContext& context, const QString& workspaceId);
    ApiReply revokeInvite(const RequestContext& context, const QString& workspaceId, const QString& code);
    ApiReply acceptInvite(const RequestContext& context);

private:
    // The caller's role when it reaches `needed`; else the refusal. Outsiders learn nothing of the workspace:
    // they get the answer of a workspace that does not exist.
    OrReply<Role> require(const QString& callerId, const QString& workspaceId, Role needed);
    // The same inside a transaction, after locking the workspace against concurrent changes.
    OrReply<Role> lockAndRequire(const QString& callerId, const QString& workspaceId, Role needed);
    // The member whose password the caller may reset: one whose every workspace the caller owns.
    OrReply<MemberRecord> resetTarget(const QString& callerId, const QString& workspaceId, const QString& userId);

    ApiEnvironment& m_env;
};

} // namespace velaro::server
