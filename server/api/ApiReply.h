#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QString>

#include <variant>

namespace velaro::server {

// The answer to one API call: a status and a JSON object. A failure carries `error` (Italian, shown to the
// user as it is) and `code` (a short word the client may test).
struct ApiReply {
    int status = 200;
    QJsonObject body;
    qint64 retryAfterSeconds = 0; // sent as Retry-After when above 0

    bool succeeded() const { return status >= 200 && status < 300; }

    static ApiReply ok(QJsonObject body = {{QStringLiteral("ok"), true}});
    static ApiReply created(QJsonObject body);
    static ApiReply failure(int status, const QString& code, const QString& message);

    // `unauthorized` only ever means: the token is missing, unknown or revoked.
    static ApiReply unauthorized();
    static ApiReply forbidden(const QString& message = {});
    // The session signed in with a temporary password, which has to be changed first.
    static ApiReply passwordChangeRequired();
    static ApiReply notFound(const QString& message);
    static ApiReply invalid(const QString& message);
    static ApiReply conflict(const QString& message);
    static ApiReply rateLimited(qint64 retryAfterSeconds);
    static ApiReply tooLarge();
    static ApiReply internalError();
};

// The one answer to a code that does not exist, is used up or has expired.
ApiReply inviteNotFound();

// A reply that is ready now, from a handler that may also answer later.
QFuture<ApiReply> readyReply(const ApiReply& reply);

// A value, or the reply that ends the call instead.
template <typename T> using OrReply = std::variant<T, ApiReply>;

} // namespace velaro::server
