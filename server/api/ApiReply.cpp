/*
 * Builds the replies of the API as a status with a JSON body. The named failures all go through
 * failure(), so each has the same two members whatever its status. Some bring their own text,
 * others take it from the handler. rateLimited() is the one that also fills retryAfterSeconds.
 */
#include "server/api/ApiReply.h"

#include <QFuture>

namespace velaro::server {

ApiReply ApiReply::ok(QJsonObject body) {
    return {200, std::move(body)};
}

ApiReply ApiReply::created(QJsonObject body) {
    return {201, std::move(body)};
}

ApiReply ApiReply::failure(int status, const QString& code, const QString& message) {
    return {status, {{QStringLiteral("error"), message}, {QStringLiteral("code"), code}}};
}

ApiReply ApiReply::unauthorized() {
    return failure(401, QStringLiteral("unauthorized"), QStringLiteral("Sessione scaduta: accedi di nuovo."));
}

ApiReply ApiReply::forbidden(const QString& message) {
    // An empty message selects the general text, so a handler passes one only when it can say
    // more.
    return failure(403, QStringLiteral("forbidden"),
                   message.isEmpty() ? QStringLiteral("Non hai i permessi per questa operazione.") : message);
}

ApiReply ApiReply::passwordChangeRequired() {
    // Shares status 403 with forbidden(); the code is what tells the two apart.
    return failure(403, QStringLiteral("password_change"),
                   QStringLiteral("Cambia la password temporanea prima di continuare."));
}

ApiReply ApiReply::notFound(const QString& message) {
    return failure(404, QStringLiteral("not_found"), message);
}

ApiReply ApiReply::invalid(const QString& message) {
    return failure(400, QStringLiteral("invalid"), message);
}

ApiReply ApiReply::conflict(const QString& message) {
    return failure(409, QStringLiteral("conflict"), message);
}

ApiReply ApiReply::rateLimited(qint64 retryAfterSeconds) {
    // Rounds up to whole minutes, at least 1, so nobody is told to return too early: 60 s gives 1,
    // 61 s gives (61 + 59) / 60 = 2.
    const qint64 minutes = std::max<qint64>(1, (retryAfterSeconds + 59) / 60);
    ApiReply reply = failure(429, QStringLiteral("rate_limited"),
                             minutes == 1 ? QStringLiteral("Troppi tentativi: riprova tra un minuto.")
                                          : QStringLiteral("Troppi tentativi: riprova tra %1 minuti.").arg(minutes));
    // The exact seconds are kept here; the rounded minutes are for the text alone.
    reply.retryAfterSeconds = retryAfterSeconds;
    return reply;
}

ApiReply ApiReply::tooLarge() {
    return failure(413, QStringLiteral("too_large"), QStringLiteral("La richiesta è troppo grande."));
}

ApiReply ApiReply::internalError() {
    return failure(500, QStringLiteral("internal"), QStringLiteral("Errore interno del server. Riprova più tardi."));
}

ApiReply inviteNotFound() {
    return ApiReply::notFound(QStringLiteral("Codice invito non valido o scaduto."));
}

QFuture<ApiReply> readyReply(const ApiReply& reply) {
    return QtFuture::makeReadyFuture(reply);
}

} // namespace velaro::server
