#pragma once

#include "server/auth/RateLimits.h"

#include <QString>

#include <memory>

namespace velaro::server {

// Limits failed secret checks (passwords, invite codes). The main limit is per account and client address:
// 10 failures, forgotten 15 minutes after the latest, so that a guesser elsewhere cannot lock the owner out.
// An account also has a limit far above it against guessing from many addresses (100 failures an hour), and
// an address that failed 50 times within 15 minutes is slowed to one check every 5 seconds rather than
// blocked, since an office behind one address shares it. A check is counted as failed when it starts and
// taken back when it succeeds, so a burst of parallel guesses cannot slip past the limit.
class LoginThrottle {
public:
    // One check in progress; stays a failure unless succeeded() is called.
    class Attempt {
    public:
        Attempt(const Attempt&) = delete;
        Attempt& operator=(const Attempt&) = delete;

        // Clears the failures of the account at this address and takes this check back from the account's and
        // the address's counts; the address keeps its other failures.
        void succeeded();

    private:
        friend class LoginThrottle;
        Attempt(LoginThrottle& throttle, QString account, QString address);

        // An attempt may outlive the throttle inside a continuation dropped at shut-down.
        std::weak_ptr<int> m_throttleAlive;
        LoginThrottle& m_throttle;
        QString m_account;
        QString m_address;
        bool m_done = false;
    };

    explicit LoginThrottle(RateLimits& limits);

    // The attempt, or null when it must wait; then `retryAfterSeconds` says how long.
    std::unique_ptr<Attempt> begin(const QString& account, const QString& address, qint64* retryAfterSeconds);

private:
    RateLimits& m_limits;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace velaro::server
