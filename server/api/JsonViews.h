#pragma once

#include "server/storage/Records.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velaro::server {

// The records as the client reads them.
QJsonObject userJson(const UserRecord& user);
QJsonObject workspaceJson(const WorkspaceSummary& workspace);
QJsonArray workspacesJson(const QList<WorkspaceSummary>& workspaces);
QJsonObject memberJson(const MemberRecord& member, bool online);
QJsonObject inviteJson(const InviteRecord& invite);

} // namespace velaro::server
