#include "server/auth/LoginThrottle.h"

namespace velaro::server {

namespace {

constexpr int kPerAccount = 10;
constexpr int kPerAddress = 50;
constexpr qint64 kWindowMs = 15 * 60 * 1000;
// Keys are kept while they matter; beyond this many the forgotten ones are swept.
constexpr qsizetype kPruneThreshold = 10000;

QString accountKey(const QString& account) {
    return QStringLiteral("account:") + account;
}
QString addressKey(const QString& address) {
    return QStringLiteral("address:") + address;
}

} // namespace

LoginThrottle::Attempt::Attempt(LoginThrottle& throttle, QString account, QString address)
    : m_throttleAlive(throttle.m_alive), m_throttle(throttle), m_account(std::move(account)),
      m_address(std::move(address)) {}

LoginThrottle::Attempt::~Attempt() {
    finish(Outcome::Failed, Outcome::Failed);
}

// The address keeps its failures on a success: one good account must not whitewash guesses at others.
void LoginThrottle::Attempt::succeeded() {
    finish(Outcome::Cleared, Outcome::Neutral);
}

void LoginThrottle::Attempt::finish(Outcome account, Outcome address) {
    if (m_done || m_throttleAlive.expired())
        return;
    m_done = true;
    m_throttle.finish(accountKey(m_account), account);
    m_throttle.finish(addressKey(m_address), address);
}

LoginThrottle::LoginThrottle(const Clock& clock) : m_clock(clock) {}

LoginThrottle::Entry& LoginThrottle::entry(const QString& key) {
    Entry& found = m_entries[key];
    if (found.failures > 0 && m_clock.nowMs() - found.lastFailureMs >= kWindowMs)
        found.failures = 0;
    return found;
}

qint64 LoginThrottle::waitSeconds(const QString& key, int limit) {
    const Entry& found = entry(key);
    if (found.failures + found.running < limit)
        return 0;
    if (found.failures < limit)
        return 1; // only checks still running fill the quota: they end within a second
    const qint64 remainingMs = found.lastFailureMs + kWindowMs - m_clock.nowMs();
    return std::max<qint64>(1, (remainingMs + 999) / 1000);
}

std::unique_ptr<LoginThrottle::Attempt> LoginThrottle::begin(const QString& account, const QString& address,
                                                             qint64* retryAfterSeconds) {
    prune();
    const qint64 wait =
        std::max(waitSeconds(accountKey(account), kPerAccount), waitSeconds(addressKey(address), kPerAddress));
    if (wait > 0) {
        *retryAfterSeconds = wait;
        return nullptr;
    }
    entry(accountKey(account)).running += 1;
    entry(addressKey(address)).running += 1;
    return std::unique_ptr<Attempt>(new Attempt(*this, account, address));
}

void LoginThrottle::finish(const QString& key, Outcome outcome) {
    Entry& found = entry(key);
    found.running -= 1;
    switch (outcome) {
    case Outcome::Failed:
        found.failures += 1;
        found.lastFailureMs = m_clock.nowMs();
        break;
    case Outcome::Cleared:
        found.failures = 0;
        break;
    case Outcome::Neutral:
        break;
    }
}

void LoginThrottle::prune() {
    if (m_entries.size() < kPruneThreshold)
        return;
    const qint64 now = m_clock.nowMs();
    m_entries.removeIf([&](const auto& item) {
        const Entry& e = item.value();
        return e.running == 0 && (e.failures == 0 || now - e.lastFailureMs >= kWindowMs);
    });
}

} // namespace velaro::server
