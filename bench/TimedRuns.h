#pragma once

// Timed runs for the benchmarks that drive a window: the median of several runs, each timed after its untimed
// preparation, the first run a warm-up.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>

namespace velaro::bench {

inline double median(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    const qsizetype mid = ms.size() / 2;
    return ms.size() % 2 ? ms[mid] : (ms[mid - 1] + ms[mid]) / 2;
}

// Milliseconds of each of `runs` timed calls after one warm-up; `prepare` runs untimed before each.
inline QList<double> measure(int runs, const std::function<void()>& call, const std::function<void()>& prepare = {}) {
    QList<double> ms;
    for (int i = 0; i <= runs; ++i) {
        if (prepare) {
            prepare();
        }
        QElapsedTimer timer;
        timer.start();
        call();
        if (i > 0) {
            ms.append(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return ms;
}

} // namespace velaro::bench
