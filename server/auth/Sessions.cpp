/*
 * Issues bearer tokens and turns them back into callers. open() stores a row with the hash of the
 * secret, and authenticate() finds that row by the public id, compares hashes and then loads the
 * user. No session state is kept in memory, so deleting a row ends its session at the next lookup.
 */
#include "server/auth/Sessions.h"

#include "server/auth/Secrets.h"

namespace velaro::server {

Sessions::Sessions(Storage& storage, const Clock& clock) : m_storage(storage), m_clock(clock) {}

QString Sessions::open(const QString& userId) {
    const SessionToken token = SessionToken::generate();
    m_storage.insertSession({token.sessionId, userId, hashSecret(token.secret), m_clock.nowMs()});
    return token.text();
}

std::optional<Caller> Sessions::authenticate(const QByteArray& authorization) {
    const auto token = SessionToken::fromHeader(authorization);
    if (!token)
        return std::nullopt;
    const auto session = m_storage.session(token->sessionId);
    // An unknown id and a wrong secret give the same empty result, so the caller cannot tell them
    // apart.
    if (!session || !constantTimeEquals(session->secretHash, hashSecret(token->secret)))
        return std::nullopt;
    auto user = m_storage.userById(session->userId);
    if (!user)
        return std::nullopt;
    return Caller{std::move(*user), session->id};
}

void Sessions::close(const QString& sessionId) {
    m_storage.deleteSession(sessionId);
}

void Sessions::closeOthers(const QString& userId, const QString& keepSessionId) {
    m_storage.deleteSessionsOf(userId, keepSessionId);
}

} // namespace velaro::server
