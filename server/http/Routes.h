#pragma once

#include "server/ai/AssistantService.h"
#include "server/api/AccountService.h"
#include "server/api/WorkspaceService.h"

#include <QHttpServer>

#include <functional>

namespace velaro::server {

// Every endpoint of the API, registered in one place. Handlers stay thin: the context of the request is built
// here (body size, client address, token check), the services do the work, and their reply becomes the
// HTTP response here too.
class Routes {
public:
    Routes(ApiEnvironment& environment, QObject* context);

    void registerAll(QHttpServer& http);

private:
    // Account: signed in, and allowed while a temporary password still has to be changed (reading the
    // account, changing the password, signing out); SignedIn: everything else that needs a token.
    enum class Access { Public, Account, SignedIn };
    using Handler = std::function<ApiReply(const RequestContext&)>;
    using LaterHandler = std::function<QFuture<ApiReply>(const RequestContext&)>;

    QHttpServerResponse serve(const QHttpServerRequest& request, Access access, const Handler& handler);
    // For handlers that answer after work off the event loop.
    void serveLater(const QHttpServerRequest& request, QHttpServerResponder&& responder, Access access,
                    const LaterHandler& handler);
    // The context of a request that may go on, or the reply that ends it.
    OrReply<RequestContext> prepare(const QHttpServerRequest& request, Access access);
    QString clientAddress(const QHttpServerRequest& request) const;
    // Assistant requests carry whole transcripts: they have a limit of their own.
    qint64 bodyLimit(const QHttpServerRequest& request) const;
    ApiReply failed(const std::exception& error);

    ApiEnvironment& m_env;
    QObject* m_context;
    AccountService m_accounts;
    WorkspaceService m_workspaces;
    AssistantService m_assistant;
};

} // namespace velaro::server
