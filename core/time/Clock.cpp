/*
 * Supplies one shared system clock, built on the first call.
 */
#include "core/time/Clock.h"

namespace velaro {

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

} // namespace velaro
