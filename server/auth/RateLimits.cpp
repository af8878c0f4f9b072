#include "server/auth/RateLimits.h"

namespace velaro::server {

namespace {

// Counters whose window is over are swept now and then, not on every count.
constexpr int kSweepEvery = 256;

} // namespace

RateLimits::RateLimits(Storage& storage, const Clock& clock) : m_storage(storage), m_clock(clock) {}

qint64 RateLimits::take(const QList<Count>& counts) {
    const qint64 now = m_clock.nowMs();
    if (++m_takenSinceSweep >= kSweepEvery) {
        m_takenSinceSweep = 0;
        m_storage.deleteExpiredCounters(now);
    }
    Transaction transaction(m_storage);
    for (const Count& count : counts) {
        if (m_storage.countEvent(count.key, count.rule, now))
            continue;
        // The counts taken so far roll back with the transaction.
        const auto counter = m_storage.counter(count.key);
        qint64 until = counter ? counter->resetAt : now;
        if (counter && count.rule.spacingMs > 0)
            until = std::min(until, counter->lastAt + count.rule.spacingMs);
        return std::max<qint64>(1, (until - now + 999) / 1000);
    }
    transaction.commit();
    return 0;
}

void RateLimits::giveBack(const QString& key) {
    m_storage.uncountEvent(key);
}

void RateLimits::clear(const QString& key) {
    m_storage.deleteCounter(key);
}

} // namespace velaro::server
