#include "server/http/Routes.h"

#include <QDebug>

namespace velaro::server {

namespace {

using Method = QHttpServerRequest::Method;

QHttpServerResponse toResponse(const ApiReply& reply) {
    QHttpServerResponse response(reply.body, QHttpServerResponse::StatusCode(reply.status));
    // Answers carry tokens and account data: never kept by a cache on the way.
    response.setHeader("Cache-Control", "no-store");
    if (reply.retryAfterSeconds > 0)
        response.setHeader("Retry-After", QByteArray::number(reply.retryAfterSeconds));
    return response;
}

} // namespace

Routes::Routes(ApiEnvironment& environment, QObject* context)
    : m_env(environment), m_context(context), m_accounts(environment), m_workspaces(environment),
      m_assistant(environment) {}

void Routes::registerAll(QHttpServer& http) {
    using A = Access;
    using C = const RequestContext&;
    using R = const QHttpServerRequest&;
    using Id = const QString&;
    using Responder = QHttpServerResponder;

    http.route("/api/health", Method::Get,
               [this](R r) { return serve(r, A::Public, [this](C) { return m_accounts.health(); }); });
    http.route("/api/auth/register", Method::Post, [this](R r, Responder&& out) {
        serveLater(r, std::move(out), A::Public, [this](C c) { return m_accounts.registerAccount(c); });
    });
    http.route("/api/auth/login", Method::Post, [this](R r, Responder&& out) {
        serveLater(r, std::move(out), A::Public, [this](C c) { return m_accounts.login(c); });
    });
    http.route("/api/auth/logout", Method::Post,
               [this](R r) { return serve(r, A::Account, [this](C c) { return m_accounts.logout(c); }); });
    http.route("/api/auth/me", Method::Get,
               [this](R r) { return serve(r, A::Account, [this](C c) { return m_accounts.me(c); }); });
    http.route("/api/auth/password", Method::Post, [this](R r, Responder&& out) {
        serveLater(r, std::move(out), A::Account, [this](C c) { return m_accounts.changePassword(c); });
    });

    http.route("/api/workspaces", Method::Post,
               [this](R r) { return serve(r, A::SignedIn, [this](C c) { return m_workspaces.create(c); }); });
    http.route("/api/workspaces/<arg>", Method::Delete,
               [this](Id ws, R r) { return serve(r, A::SignedIn, [&](C c) { return m_workspaces.remove(c, ws); }); });
    http.route("/api/workspaces/<arg>/members", Method::Get,
               [this](Id ws, R r) { return serve(r, A::SignedIn, [&](C c) { return m_workspaces.members(c, ws); }); });
    http.route("/api/workspaces/<arg>/members/<arg>", Method::Patch, [this](Id ws, Id user, R r) {
        return serve(r, A::SignedIn, [&](C c) { return m_workspaces.setRole(c, ws, user); });
    });
    http.route("/api/workspaces/<arg>/members/<arg>", Method::Delete, [this](Id ws, Id user, R r) {
        return serve(r, A::SignedIn, [&](C c) { return m_workspaces.removeMember(c, ws, user); });
    });
    http.route("/api/workspaces/<arg>/members/<arg>/reset-password", Method::Post,
               [this](Id ws, Id user, R r, Responder&& out) {
                   serveLater(r, std::move(out), A::SignedIn,
                              [&](C c) { return m_workspaces.resetPassword(c, ws, user); });
               });
    http.route("/api/workspaces/<arg>/invites", Method::Get,
               [this](Id ws, R r) { return serve(r, A::SignedIn, [&](C c) { return m_workspaces.invites(c, ws); }); });
    http.route("/api/workspaces/<arg>/invites", Method::Post, [this](Id ws, R r) {
        return serve(r, A::SignedIn, [&](C c) { return m_workspaces.createInvite(c, ws); });
    });
    http.route("/api/workspaces/<arg>/invites/<arg>", Method::Delete, [this](Id ws, Id code, R r) {
        return serve(r, A::SignedIn, [&](C c) { return m_workspaces.revokeInvite(c, ws, code); });
    });
    http.route("/api/invites/accept", Method::Post,
               [this](R r) { return serve(r, A::SignedIn, [this](C c) { return m_workspaces.acceptInvite(c); }); });

    // The live channel: a route that takes the request is what lets the HTTP server hand a WebSocket upgrade
    // over (to the Server's sync hub). It answers only requests that are not an upgrade.
    http.route("/ws", Method::Get, [](R r, Responder&& out) {
        if (r.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0) {
            const auto refusal =
                ApiReply::failure(426, QStringLiteral("upgrade"), QStringLiteral("Serve una connessione WebSocket."));
            toResponse(refusal).write(std::move(out));
        }
    });

    http.route("/api/ai/status", Method::Get,
               [this](R r) { return serve(r, A::SignedIn, [this](C c) { return m_assistant.status(c); }); });
    http.route("/api/ai/<arg>", Method::Post, [this](Id action, R r, Responder&& out) {
        serveLater(r, std::move(out), A::SignedIn, [&](C c) { return m_assistant.run(c, action); });
    });

    http.setMissingHandler([](R, Responder&& responder) {
        toResponse(ApiReply::notFound(QStringLiteral("Indirizzo sconosciuto."))).write(std::move(responder));
    });
}

QString Routes::clientAddress(const QHttpServerRequest& request) const {
    QHostAddress address = request.remoteAddress();
    if (m_env.config.trustedProxy && address.isEqual(*m_env.config.trustedProxy)) {
        // The proxy appends the address it saw: the last entry is the only one not written by the client.
        const QHostAddress forwarded(QString::fromLatin1(request.value("x-forwarded-for").split(',').last().trimmed()));
        if (!forwarded.isNull())
            address = forwarded;
    }
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

qint64 Routes::bodyLimit(const QHttpServerRequest& request) const {
    return request.url().path().startsWith(u"/api/ai/") ? m_env.config.aiMaxBodyBytes : m_env.config.maxBodyBytes;
}

OrReply<RequestContext> Routes::prepare(const QHttpServerRequest& request, Access access) {
    if (request.body().size() > bodyLimit(request))
        return ApiReply::tooLarge();
    RequestContext context(request.body(), clientAddress(request));
    if (context.hasControlCharacters() || hasControlCharacters(request.url().path()))
        return ApiReply::invalid(QStringLiteral("Il testo contiene caratteri di controllo non ammessi."));
    if (access != Access::Public) {
        auto caller = m_env.sessions.authenticate(request.value("authorization"));
        if (!caller)
            return ApiReply::unauthorized();
        if (access == Access::SignedIn && caller->user.mustChangePassword)
            return ApiReply::passwordChangeRequired();
        context.setCaller(std::move(*caller));
    }
    return context;
}

ApiReply Routes::failed(const std::exception& error) {
    qWarning().noquote() << "request failed:" << error.what();
    if (dynamic_cast<const StorageError*>(&error))
        m_env.storage.recover();
    return ApiReply::internalError();
}

QHttpServerResponse Routes::serve(const QHttpServerRequest& request, Access access, const Handler& handler) {
    try {
        auto prepared = prepare(request, access);
        if (const auto* reply = std::get_if<ApiReply>(&prepared))
            return toResponse(*reply);
        return toResponse(handler(std::get<RequestContext>(prepared)));
    } catch (const std::exception& error) {
        return toResponse(failed(error));
    }
}

void Routes::serveLater(const QHttpServerRequest& request, QHttpServerResponder&& responder, Access access,
                        const LaterHandler& handler) {
    QFuture<ApiReply> reply;
    try {
        auto prepared = prepare(request, access);
        if (const auto* refused = std::get_if<ApiReply>(&prepared))
            reply = readyReply(*refused);
        else
            reply = handler(std::get<RequestContext>(prepared));
    } catch (const std::exception& error) {
        reply = readyReply(failed(error));
    }
    // Answered through the responder: it goes with the socket, so a client gone meanwhile gets nothing.
    auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
    reply.onFailed(m_context, [this](const std::exception& error) { return failed(error); })
        .then(pending->socket(), [pending](const ApiReply& done) { toResponse(done).write(std::move(*pending)); });
}

} // namespace velaro::server
