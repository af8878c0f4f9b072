/*
 * Counts a secret check against three keys, the pair, the account and the address, before its
 * outcome is known. begin() either counts all three and hands out an Attempt, or counts none and
 * reports a wait. The caller holds the Attempt during the check and calls succeeded() on a match;
 * dropping it leaves the failure counted.
 */
#include "server/auth/LoginThrottle.h"

namespace velaro::server {

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;
constexpr CounterRule kPerPair{10, 15 * kMinuteMs, true, 0};
constexpr CounterRule kPerAccount{100, 60 * kMinuteMs, false, 0};
constexpr CounterRule kPerAddress{50, 15 * kMinuteMs, true, 5000};

QString pairKey(const QString& account, const QString& address) {
    return QStringLiteral("login:") + account + QStringLiteral(" from ") + address;
}
QString accountKey(const QString& account) {
    return QStringLiteral("login:") + account;
}
QString addressKey(const QString& address) {
    return QStringLiteral("login from ") + address;
}

} // namespace

LoginThrottle::Attempt::Attempt(LoginThrottle& throttle, QString account, QString address)
    : m_throttleAlive(throttle.m_alive), m_throttle(throttle), m_account(std::move(account)),
      m_address(std::move(address)) {}

void LoginThrottle::Attempt::succeeded() {
    // m_throttle is a plain reference, so the weak pointer is tested before it is touched. m_done
    // keeps a second call from taking back failures that belong to other attempts.
    if (m_done || m_throttleAlive.expired())
        return;
    m_done = true;
    m_throttle.m_limits.clear(pairKey(m_account, m_address));
    m_throttle.m_limits.giveBack(accountKey(m_account));
    m_throttle.m_limits.giveBack(addressKey(m_address));
}

LoginThrottle::LoginThrottle(RateLimits& limits) : m_limits(limits) {}

std::unique_ptr<LoginThrottle::Attempt> LoginThrottle::begin(const QString& account, const QString& address,
                                                             qint64* retryAfterSeconds) {
    // take() stops at the first key that refuses, so the reported wait is that key's, with the
    // pair tested first.
    const qint64 wait = m_limits.take({{pairKey(account, address), kPerPair},
                                       {accountKey(account), kPerAccount},
                                       {addressKey(address), kPerAddress}});
    if (wait > 0) {
        *retryAfterSeconds = wait;
        return nullptr;
    }
    return std::unique_ptr<Attempt>(new Attempt(*this, account, address));
}

} // namespace velaro::server
