/*
 * A repeating timer compares the clock's day with the last one seen, which is updated before the
 * signal so that each change is reported once.
 */
#include "ui/widgets/DayWatch.h"

#include <QTimer>

namespace velaro {

DayWatch::DayWatch(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock), m_day(clock.today()) {
    auto* timer = new QTimer(this);
    timer->setInterval(kCheckMs);
    connect(timer, &QTimer::timeout, this, &DayWatch::check);
    timer->start();
}

void DayWatch::check() {
    const QDate today = m_clock.today();
    if (today != m_day) {
        m_day = today;
        Q_EMIT dayChanged();
    }
}

} // namespace velaro
