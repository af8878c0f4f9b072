#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace velaro {

// Every reader of "now" goes through a Clock so that date labels, defaults and timers can be
// tested at a fixed instant in a fixed time zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    // The zone in which calendar dates ("yyyy-MM-dd") are local.
    virtual QTimeZone timeZone() const = 0;

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs(), timeZone()); }
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    QTimeZone timeZone() const override { return QTimeZone::systemTimeZone(); }
};

// A clock that only moves when told to: tests and deterministic demos.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 nowMs = 0, QTimeZone zone = QTimeZone("Europe/Rome"))
        : m_nowMs(nowMs), m_zone(std::move(zone)) {}
    ManualClock(const QDateTime& local) : m_nowMs(local.toMSecsSinceEpoch()), m_zone(local.timeZone()) {}

    qint64 nowMs() const override { return m_nowMs; }
    QTimeZone timeZone() const override { return m_zone; }

    void setNow(qint64 nowMs) { m_nowMs = nowMs; }
    void setNow(const QDateTime& at) { m_nowMs = at.toMSecsSinceEpoch(); }
    void advance(qint64 ms) { m_nowMs += ms; }

private:
    qint64 m_nowMs;
    QTimeZone m_zone;
};

// The process-wide system clock, the default wherever no clock is injected.
const Clock& systemClock();

} // namespace velaro
