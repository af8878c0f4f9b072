#pragma once

#include "server/ai/AssistantService.h"
#include "server/api/AccountService.h"
#include "server/api/WorkspaceService.h"

#include <QElapsedTimer>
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
    // Requests whose answer is being worked out off the event loop (password hashing, the assistant).
    int requestsUnderWay() const { return *m_requestsUnderWay; }

private:
    // Account: signed in, and allowed while a temporary password still has to be changed (reading the
    // account, changing the password, signing out); SignedIn: everything else that needs a token.
    enum class Access { Public, Account, SignedIn };
    using Handler = std::function<ApiReply(const RequestContext&)>;
    using LaterHandler = std::function<QFuture<ApiReply>(const RequestContext&)>;

    // `route` is the pattern the request matched: it names the request in the metrics and the log.
    QHttpServerResponse serve(const char* route, const QHttpServerRequest& request, Access access,
                              const Handler& handler);
    // For handlers that answer after work off the event loop.
    void serveLater(const char* route, const QHttpServerRequest& request, QHttpServerResponder&& responder,
                    Access access, const LaterHandler& handler);
    // The Prometheus text of the metrics, to whom the settings allow.
    QHttpServerResponse metrics(const QHttpServerRequest& request);
    // Counts and logs an answered request.
    void served(const QString& route, const QHttpServerRequest& request, int status, const QElapsedTimer& timer);
    void served(const QString& route, const QString& method, const QString& client, int status,
                const QElapsedTimer& timer);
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
    std::shared_ptr<int> m_requestsUnderWay = std::make_shared<int>(0);
};

} // namespace velaro::server
