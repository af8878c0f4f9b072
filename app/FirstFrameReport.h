#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace velaro {

inline qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Resident memory of this process in KiB, -1 where /proc is missing.
inline qint64 residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// For the start-up benchmark (bench/bench_startup.cpp): once the window has painted a frame while `ready` holds,
// prints when `main` began and when that frame was shown on the monotonic clock, the CPU time and the resident
// memory, then quits. The benchmark's baseline window reports the same way, so the two compare like for like.
class FirstFrameReport : public QObject {
public:
    FirstFrameReport(QWidget* window, qint64 mainNs, std::function<bool()> ready)
        : QObject(window), m_mainNs(mainNs), m_ready(std::move(ready)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_reported && m_ready()) {
            m_reported = true;
            // After this event the painted frame is flushed to the screen.
            QTimer::singleShot(0, this, [this] {
                // The CPU time tells the work apart from waiting for a core on a busy machine.
                const double cpuMs = 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
                std::printf("main-ns=%lld first-frame-ns=%lld cpu-ms=%.1f rss-kib=%lld\n",
                            static_cast<long long>(m_mainNs), static_cast<long long>(monotonicNs()), cpuMs,
                            static_cast<long long>(residentKib()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    qint64 m_mainNs;
    std::function<bool()> m_ready;
    bool m_reported = false;
};

} // namespace velaro
