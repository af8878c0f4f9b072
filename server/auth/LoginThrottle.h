#pragma once

#include "core/time/Clock.h"

#include <QHash>
#include <QString>

#include <memory>

namespace velaro::server {

// Counts failed secret checks (passwords, invite codes) per key — an account and a client address — and
// refuses further checks once a key has too many recent failures: 10 for an account, 50 for an address,
// forgotten 15 minutes after the latest. Checks still running count as failures
// until they end, so a burst of parallel guesses cannot slip past the limit.
class LoginThrottle {
    enum class Outcome { Failed, Cleared, Neutral };

public:
    // One check in progress; ends as a failure unless succeeded() is called first.
    class Attempt {
    public:
        ~Attempt();
        Attempt(const Attempt&) = delete;
        Attempt& operator=(const Attempt&) = delete;

        // Clears the account's failures; the address keeps its own.
        void succeeded();

    private:
        friend class LoginThrottle;
        Attempt(LoginThrottle& throttle, QString account, QString address);
        void finish(Outcome account, Outcome address);

        // An attempt may outlive the throttle inside a continuation dropped at shut-down.
        std::weak_ptr<int> m_throttleAlive;
        LoginThrottle& m_throttle;
        QString m_account;
        QString m_address;
        bool m_done = false;
    };

    explicit LoginThrottle(const Clock& clock = systemClock());

    // The attempt, or null when the account or the address must wait; then `retryAfterSeconds` says how long.
    std::unique_ptr<Attempt> begin(const QString& account, const QString& address, qint64* retryAfterSeconds);

private:
    struct Entry {
        int failures = 0;
        int running = 0;
        qint64 lastFailureMs = 0;
    };

    Entry& entry(const QString& key);
    // Seconds to wait before `key` may be checked again, 0 when it may now.
    qint64 waitSeconds(const QString& key, int limit);
    void finish(const QString& key, Outcome outcome);
    void prune();

    const Clock& m_clock;
    QHash<QString, Entry> m_entries;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace velaro::server
