#pragma once

#include "core/time/Clock.h"
#include "server/storage/Storage.h"

#include <QList>

namespace velaro::server {

// Rate limits on counters kept in the storage, so that every server process of one database counts together.
class RateLimits {
public:
    struct Count {
        QString key;
        CounterRule rule;
    };

    RateLimits(Storage& storage, const Clock& clock);

    // Counts one event under every key, or under none when one of them is at its limit: then the seconds to
    // wait before that key allows it. 0 once counted.
    qint64 take(const QList<Count>& counts);
    // Takes back one event of a key (a check that did not fail), or all of them.
    void giveBack(const QString& key);
    void clear(const QString& key);

private:
    Storage& m_storage;
    const Clock& m_clock;
    int m_takenSinceSweep = 0;
};

} // namespace velaro::server
