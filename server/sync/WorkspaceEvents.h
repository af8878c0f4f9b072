#pragma once

#include <QSet>
#include <QString>

namespace velaro::server {

// What the HTTP API tells the live channel, and asks of it. Calls come after the change is committed.
class WorkspaceEvents {
public:
    virtual ~WorkspaceEvents() = default;

    // The users with a live connection to the workspace.
    virtual QSet<QString> onlineUsers(const QString& workspaceId) const = 0;
    // Someone joined, left, was removed or got another role.
    virtual void membersChanged(const QString& workspaceId) = 0;
    virtual void workspaceDeleted(const QString& workspaceId) = 0;
    // Some sessions of the user ended (sign-out, password change or reset): their sockets go with them.
    virtual void sessionsClosed(const QString& userId) = 0;
};

} // namespace velaro::server
