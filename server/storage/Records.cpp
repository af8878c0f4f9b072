#include "server/storage/Records.h"

namespace velaro::server {

QString roleName(Role role) {
    switch (role) {
    case Role::Owner:
        return QStringLiteral("owner");
    case Role::Admin:
        return QStringLiteral("admin");
    case Role::Member:
        break;
    }
    return QStringLiteral("member");
}

std::optional<Role> parseRole(const QString& text) {
    for (Role role : {Role::Member, Role::Admin, Role::Owner}) {
        if (text == roleName(role))
            return role;
    }
    return std::nullopt;
}

} // namespace velaro::server
