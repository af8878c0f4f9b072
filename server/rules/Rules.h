#pragma once

#include <QString>

#include <optional>

namespace velaro::server {

// Emails are compared trimmed and in lower case.
QString normalizeEmail(const QString& text);
// The message for an unusable (normalised) email, or nullopt.
std::optional<QString> validateEmail(const QString& email);

// Workspace ids name storage slots on the clients: 1 to 80 ASCII letters, digits, '-' or '_'.
bool isWorkspaceId(const QString& id);
// The message for an unusable (cleaned) workspace name, or nullopt.
std::optional<QString> validateWorkspaceName(const QString& name);

// Codes are typed by hand: surrounding blanks go and letters count in capitals.
QString normalizeInviteCode(const QString& text);

} // namespace velaro::server
