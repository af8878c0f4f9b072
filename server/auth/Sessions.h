#pragma once

#include "core/time/Clock.h"
#include "server/auth/Caller.h"
#include "server/storage/Storage.h"

namespace velaro::server {

// Bearer tokens: issued at sign-in, checked on every call, revoked on logout and when a password changes.
class Sessions {
public:
    Sessions(Storage& storage, const Clock& clock);

    // A new session of the user; the token text is shown once, to the client.
    QString open(const QString& userId);
    // The caller behind an "authorization" header, when its token is known.
    std::optional<Caller> authenticate(const QByteArray& authorization);
    void close(const QString& sessionId);
    // Ends every session of the user but `keepSessionId` (empty: every one).
    void closeOthers(const QString& userId, const QString& keepSessionId = {});

private:
    Storage& m_storage;
    const Clock& m_clock;
};

} // namespace velaro::server
