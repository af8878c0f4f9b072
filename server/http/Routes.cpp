/*
 * Maps URL patterns and methods to service calls and turns the replies into HTTP responses. A
 * registered route hands its request to `serve`, or to `serveLater` when the service returns a
 * future. Both call `prepare` for the size, text and token checks, run the handler only if these
 * pass, report through `served` and answer through `toResponse`; an exception on the way becomes
 * an internal error in `failed`. `/ws`, `/metrics` and unknown paths skip `prepare` and build
 * their answers themselves.
 */
#include "server/http/Routes.h"

#include "server/monitor/EventLog.h"

#include <QDebug>

namespace velaro::server {

namespace {

using Method = QHttpServerRequest::Method;

// The numeric status is cast to Qt's enum as it stands, so a status chosen in a service reaches
// the client unchanged.
QHttpServerResponse toResponse(const ApiReply& reply) {
    QHttpServerResponse response(reply.body, QHttpServerResponse::StatusCode(reply.status));
    // Answers carry tokens and account data: never kept by a cache on the way.
    response.setHeader("Cache-Control", "no-store");
    // Zero or less means the reply asks for no wait, and the header is left out.
    if (reply.retryAfterSeconds > 0)
        response.setHeader("Retry-After", QByteArray::number(reply.retryAfterSeconds));
    return response;
}

// Methods outside the four that the routes use share one name, so a PUT and an OPTIONS are both
// reported as "other" and the set of method labels in the metrics stays fixed.
QString methodName(Method method) {
    switch (method) {
    case Method::Get:
        return QStringLiteral("GET");
    case Method::Post:
        return QStringLiteral("POST");
    case Method::Patch:
        return QStringLiteral("PATCH");
    case Method::Delete:
        return QStringLiteral("DELETE");
    default:
        return QStringLiteral("other");
    }
}

// Counts a request under way until the last copy goes: with the answer written, or with the connection.
struct RequestUnderWay {
    // The parameter hides the member of the same name and is empty once moved from, so the
    // increment has to go through `this->count`.
    explicit RequestUnderWay(std::shared_ptr<int> count) : count(std::move(count)) { ++*this->count; }
    ~RequestUnderWay() { --*count; }
    // A copy would lower the count a second time for a single increment. Sharing goes through a
    // `shared_ptr` to the whole object instead.
    RequestUnderWay(const RequestUnderWay&) = delete;
    RequestUnderWay& operator=(const RequestUnderWay&) = delete;
    // Shared with `Routes`, so the counter still exists when a request's last reference goes after
    // the `Routes` object.
    std::shared_ptr<int> count;
};

} // namespace

// `environment` is held by reference and `context` by plain pointer: both have to outlive this
// object. `context` decides the thread on which a failed future is handled in `serveLater`.
Routes::Routes(ApiEnvironment& environment, QObject* context)
    : m_env(environment), m_context(context), m_accounts(environment), m_workspaces(environment),
      m_assistant(environment) {}

// The route lambdas capture `this`, so this object must live as long as `http` can call them. Path
// arguments arrive in the order of the `<arg>` marks, followed by the request and, for late
// answers, the responder. Handlers that capture by reference rely on being called before the route
// lambda returns; work that goes on in a future cannot count on the path strings or the request
// still being there.
void Routes::registerAll(QHttpServer& http) {
    using A = Access;
    using C = const RequestContext&;
    using R = const QHttpServerRequest&;
    using Id = const QString&;
    using Responder = QHttpServerResponder;

    // Public skips the token, but the body size and control character checks in `prepare` still
    // apply.
    http.route("/api/health", Method::Get,
               [this](R r) { return serve("/api/health", r, A::Public, [this](C) { return m_accounts.health(); }); });
    http.route("/api/auth/register", Method::Post, [this](R r, Responder&& out) {
        serveLater("/api/auth/register", r, std::move(out), A::Public,
                   [this](C c) { return m_accounts.registerAccount(c); });
    });
    http.route("/api/auth/login", Method::Post, [this](R r, Responder&& out) {
        serveLater("/api/auth/login", r, std::move(out), A::Public, [this](C c) { return m_accounts.login(c); });
    });
    http.route("/api/auth/logout", Method::Post, [this](R r) {
        return serve("/api/auth/logout", r, A::Account, [this](C c) { return m_accounts.logout(c); });
    });
    http.route("/api/auth/me", Method::Get,
               [this](R r) { return serve("/api/auth/me", r, A::Account, [this](C c) { return m_accounts.me(c); }); });
    http.route("/api/auth/password", Method::Post, [this](R r, Responder&& out) {
        serveLater("/api/auth/password", r, std::move(out), A::Account,
                   [this](C c) { return m_accounts.changePassword(c); });
    });

    http.route("/api/workspaces", Method::Post, [this](R r) {
        return serve("/api/workspaces", r, A::SignedIn, [this](C c) { return m_workspaces.create(c); });
    });
    http.route("/api/workspaces/<arg>", Method::Delete, [this](Id ws, R r) {
        return serve("/api/workspaces/<arg>", r, A::SignedIn, [&](C c) { return m_workspaces.remove(c, ws); });
    });
    http.route("/api/workspaces/<arg>/members", Method::Get, [this](Id ws, R r) {
        return serve("/api/workspaces/<arg>/members", r, A::SignedIn, [&](C c) { return m_workspaces.members(c, ws); });
    });
    http.route("/api/workspaces/<arg>/members/<arg>", Method::Patch, [this](Id ws, Id user, R r) {
        return serve("/api/workspaces/<arg>/members/<arg>", r, A::SignedIn,
                     [&](C c) { return m_workspaces.setRole(c, ws, user); });
    });
    http.route("/api/workspaces/<arg>/members/<arg>", Method::Delete, [this](Id ws, Id user, R r) {
        return serve("/api/workspaces/<arg>/members/<arg>", r, A::SignedIn,
                     [&](C c) { return m_workspaces.removeMember(c, ws, user); });
    });
    http.route("/api/workspaces/<arg>/members/<arg>/reset-password", Method::Post,
               [this](Id ws, Id user, R r, Responder&& out) {
                   serveLater("/api/workspaces/<arg>/members/<arg>/reset-password", r, std::move(out), A::SignedIn,
                              [&](C c) { return m_workspaces.resetPassword(c, ws, user); });
               });
    http.route("/api/workspaces/<arg>/invites", Method::Get, [this](Id ws, R r) {
        return serve("/api/workspaces/<arg>/invites", r, A::SignedIn, [&](C c) { return m_workspaces.invites(c, ws); });
    });
    http.route("/api/workspaces/<arg>/invites", Method::Post, [this](Id ws, R r) {
        return serve("/api/workspaces/<arg>/invites", r, A::SignedIn,
                     [&](C c) { return m_workspaces.createInvite(c, ws); });
    });
    http.route("/api/workspaces/<arg>/invites/<arg>", Method::Delete, [this](Id ws, Id code, R r) {
        return serve("/api/workspaces/<arg>/invites/<arg>", r, A::SignedIn,
                     [&](C c) { return m_workspaces.revokeInvite(c, ws, code); });
    });
    http.route("/api/invites/accept", Method::Post, [this](R r) {
        return serve("/api/invites/accept", r, A::SignedIn, [this](C c) { return m_workspaces.acceptInvite(c); });
    });

    // The live channel: a route that takes the request is what lets the HTTP server hand a WebSocket upgrade
    // over (to the Server's sync hub). It answers only requests that are not an upgrade.
    http.route("/ws", Method::Get, [this](R r, Responder&& out) {
        // The header value is compared without regard to case. For an upgrade this handler writes
        // no answer and counts nothing.
        if (r.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0) {
            QElapsedTimer timer;
            timer.start();
            const auto refusal =
                ApiReply::failure(426, QStringLiteral("upgrade"), QStringLiteral("Serve una connessione WebSocket."));
            served(QStringLiteral("/ws"), r, refusal.status, timer);
            toResponse(refusal).write(std::move(out));
        }
    });
    http.route("/metrics", Method::Get, [this](R r) { return metrics(r); });

    http.route("/api/ai/status", Method::Get, [this](R r) {
        return serve("/api/ai/status", r, A::SignedIn, [this](C c) { return m_assistant.status(c); });
    });
    // Told apart from `/api/ai/status` by method alone: a GET there asks for the status, while a
    // POST to the same path lands here with `status` as the action.
    http.route("/api/ai/<arg>", Method::Post, [this](Id action, R r, Responder&& out) {
        serveLater("/api/ai/<arg>", r, std::move(out), A::SignedIn, [&](C c) { return m_assistant.run(c, action); });
    });

    // Also reached by a known path with a method that has no route: a PUT to `/api/auth/me` gets
    // the not-found reply and is counted as route "unknown", method "other".
    http.setMissingHandler([this](R r, Responder&& responder) {
        QElapsedTimer timer;
        timer.start();
        const ApiReply missing = ApiReply::notFound(QStringLiteral("Indirizzo sconosciuto."));
        // Every unknown path counts as one route: paths are the clients' to choose.
        served(QStringLiteral("unknown"), r, missing.status, timer);
        toResponse(missing).write(std::move(responder));
    });
}

// Local takes all the conditions together: a loopback peer, neither forwarding header, and a peer
// that is not the configured proxy. A loopback request with an `X-Forwarded-For` value is
// therefore not local.
QHttpServerResponse Routes::metrics(const QHttpServerRequest& request) {
    QElapsedTimer timer;
    timer.start();
    const MetricsAccess access = m_env.config.metrics;
    // Through the reverse proxy the peer is local too: a forwarded request is not.
    const bool local = request.remoteAddress().isLoopback() && request.value("x-forwarded-for").isEmpty() &&
                       request.value("forwarded").isEmpty() &&
                       !(m_env.config.trustedProxy && request.remoteAddress().isEqual(*m_env.config.trustedProxy));
    // Off refuses local callers too, and Loopback refuses the rest; with another setting the
    // caller's address is not looked at. The refusal has the text given for an unknown path,
    // though it is counted under `/metrics`.
    if (access == MetricsAccess::Off || (access == MetricsAccess::Loopback && !local)) {
        const ApiReply refusal = ApiReply::notFound(QStringLiteral("Indirizzo sconosciuto."));
        served(QStringLiteral("/metrics"), request, refusal.status, timer);
        return toResponse(refusal);
    }
    // Counted before it is written, so that a scrape sees itself in the next one.
    served(QStringLiteral("/metrics"), request, 200, timer);
    QHttpServerResponse response("text/plain; version=0.0.4; charset=utf-8", m_env.metrics.exposition());
    // This response is not built by `toResponse`, so the header that forbids caching has to be set
    // here again.
    response.setHeader("Cache-Control", "no-store");
    return response;
}

// For callers that still hold the request. `serveLater` answers after the request reference may
// have gone and passes the strings it saved to the other overload.
void Routes::served(const QString& route, const QHttpServerRequest& request, int status, const QElapsedTimer& timer) {
    served(route, methodName(request.method()), clientAddress(request), status, timer);
}

void Routes::served(const QString& route, const QString& method, const QString& client, int status,
                    const QElapsedTimer& timer) {
    // The metrics get the unrounded seconds. The log gets milliseconds with two decimals:
    // 12,345,600 ns is 0.0123456 s, times 1e5 is 1234.56, rounded to 1235, divided by 100 gives
    // 12.35 ms.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    m_env.metrics.requestServed(route, method, status, seconds);
    eventlog::write(QStringLiteral("request"), {{QStringLiteral("route"), route},
                                                {QStringLiteral("method"), method},
                                                {QStringLiteral("status"), status},
                                                {QStringLiteral("ms"), qRound(seconds * 1e5) / 100.0},
                                                {QStringLiteral("client"), client}});
}

// The forwarded header is read only when the peer is the configured proxy; from another peer it is
// ignored, as the client could have written it. With the header "a, b" the result is taken from
// "b".
QString Routes::clientAddress(const QHttpServerRequest& request) const {
    QHostAddress address = request.remoteAddress();
    if (m_env.config.trustedProxy && address.isEqual(*m_env.config.trustedProxy)) {
        // The proxy appends the address it saw: the last entry is the only one not written by the client.
        const QHostAddress forwarded(QString::fromLatin1(request.value("x-forwarded-for").split(',').last().trimmed()));
        // A missing or unreadable last entry parses to a null address, and the proxy's own address
        // is kept.
        if (!forwarded.isNull())
            address = forwarded;
    }
    // An IPv4 client on an IPv6 socket shows up as an IPv4-mapped IPv6 address. Converting it back
    // gives the client one spelling however it connected.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

// Goes by the path requested, not by the route pattern. The closing slash matters:
// `/api/ai/status` gets the assistant limit, `/api/ai` the ordinary one.
qint64 Routes::bodyLimit(const QHttpServerRequest& request) const {
    return request.url().path().startsWith(u"/api/ai/") ? m_env.config.aiMaxBodyBytes : m_env.config.maxBodyBytes;
}

// The checks run from cheap to costly: size before the text is scanned, and the token last. A body
// of exactly the limit passes.
OrReply<RequestContext> Routes::prepare(const QHttpServerRequest& request, Access access) {
    if (request.body().size() > bodyLimit(request))
        return ApiReply::tooLarge();
    RequestContext context(request.body(), clientAddress(request));
    // `path()` returns the path decoded, so an escaped character such as %01 is examined as the
    // character itself. This covers the `<arg>` values before a handler sees them.
    if (context.hasControlCharacters() || hasControlCharacters(request.url().path()))
        return ApiReply::invalid(QStringLiteral("Il testo contiene caratteri di controllo non ammessi."));
    // A public request goes on without a caller in its context, even if it sent a token, so public
    // handlers must not depend on one.
    if (access != Access::Public) {
        auto caller = m_env.sessions.authenticate(request.value("authorization"));
        if (!caller)
            return ApiReply::unauthorized();
        // With a temporary password still in place, `/api/auth/me` (Account) goes through, while
        // `/api/workspaces` (SignedIn) is refused here.
        if (access == Access::SignedIn && caller->user.mustChangePassword)
            return ApiReply::passwordChangeRequired();
        context.setCaller(std::move(*caller));
    }
    return context;
}

// The exception's text goes to the log and the client gets only the general internal error. Taking
// the error by reference keeps its real type, which the cast needs to recognise a storage failure.
ApiReply Routes::failed(const std::exception& error) {
    qWarning().noquote() << "request failed:" << error.what();
    if (dynamic_cast<const StorageError*>(&error))
        m_env.storage.recover();
    return ApiReply::internalError();
}

// For handlers that finish before returning: the whole request, handler included, runs on the
// calling thread.
QHttpServerResponse Routes::serve(const char* route, const QHttpServerRequest& request, Access access,
                                  const Handler& handler) {
    QElapsedTimer timer;
    timer.start();
    // The lambda is run on the spot, so a refusal, an answer and a failure all leave by the same
    // two steps below and are each counted once.
    const ApiReply reply = [&] {
        try {
            auto prepared = prepare(request, access);
            if (const auto* refused = std::get_if<ApiReply>(&prepared))
                return *refused;
            return handler(std::get<RequestContext>(prepared));
        } catch (const std::exception& error) {
            return failed(error);
        }
    }();
    served(QString::fromLatin1(route), request, reply.status, timer);
    return toResponse(reply);
}

// Only the checks and the start of the work happen before this returns. Method, route and client
// are copied into the continuation because `request` is not guaranteed to outlive the call. A
// failure inside the future is handled on `m_context`'s thread, not the worker's, so `failed` and
// its storage recovery run there.
void Routes::serveLater(const char* route, const QHttpServerRequest& request, QHttpServerResponder&& responder,
                        Access access, const LaterHandler& handler) {
    QElapsedTimer timer;
    timer.start();
    // Taken before the checks, so a refused request counts as under way too until its reply is
    // written.
    auto underWay = std::make_shared<RequestUnderWay>(m_requestsUnderWay);
    // Refusals and early failures become finished futures, so they share the continuation with
    // real answers.
    QFuture<ApiReply> reply;
    try {
        auto prepared = prepare(request, access);
        if (const auto* refused = std::get_if<ApiReply>(&prepared))
            reply = readyReply(*refused);
        else
            reply = handler(std::get<RequestContext>(prepared));
    } catch (const std::exception& error) {
        // Catches what is thrown before a future exists; later failures go through `onFailed`
        // below. Both end in `failed`.
        reply = readyReply(failed(error));
    }
    // Answered through the responder: it goes with the socket, so a client gone meanwhile gets nothing.
    auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
    // The request is counted once answered: what the client waited for is in the latency.
    reply.onFailed(m_context, [this](const std::exception& error) { return failed(error); })
        .then(pending->socket(),
              [this, pending, underWay, timer, route = QString::fromLatin1(route),
               method = methodName(request.method()), client = clientAddress(request)](const ApiReply& done) mutable {
                  served(route, method, client, done.status, timer);
                  // Writing consumes the responder, so this can happen once per request.
                  toResponse(done).write(std::move(*pending));
                  // Drops the count now rather than when the continuation is destroyed. If the
                  // socket goes first, this never runs and destroying the continuation lowers the
                  // count instead.
                  underWay.reset();
              });
}

} // namespace velaro::server
