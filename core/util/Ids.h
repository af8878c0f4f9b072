#pragma once

#include "core/time/Clock.h"

#include <QString>

#include <atomic>

namespace velaro {

// Identifiers: prefix + time in base 36 + a 4-digit base-36 counter + 5 random base-36 digits. Ids made in
// the same millisecond differ by the counter, ids of two machines by the random tail.
class IdGenerator {
public:
    // The counter space, 36^4: the counter wraps to 0 after this many ids.
    static constexpr int kCounterSpan = 36 * 36 * 36 * 36;

    QString next(const QString& prefix, const Clock& clock = systemClock());

private:
    std::atomic<int> m_counter{0};
};

// An id from the process-wide generator.
QString newId(const QString& prefix = {}, const Clock& clock = systemClock());

} // namespace velaro
