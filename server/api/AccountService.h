#pragma once

#include "server/api/ApiEnvironment.h"
#include "server/api/ApiReply.h"
#include "server/api/RequestContext.h"

#include <QObject>

namespace velaro::server {

// Accounts and sign-in: register, login, logout, me, password change, health. Calls that check or make a
// password hash answer later: the hashing runs off the event loop and the rest continues on it.
class AccountService : public QObject {
public:
    explicit AccountService(ApiEnvironment& environment);

    ApiReply health() const;
    QFuture<ApiReply> registerAccount(const RequestContext& context);
    QFuture<ApiReply> login(const RequestContext& context);
    ApiReply logout(const RequestContext& context);
    ApiReply me(const RequestContext& context);
    QFuture<ApiReply> changePassword(const RequestContext& context);

private:
    // The body of a successful sign-in: a new token, the user and their workspaces.
    QJsonObject signIn(const UserRecord& user);

    ApiEnvironment& m_env;
};

} // namespace velaro::server
