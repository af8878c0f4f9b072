#pragma once

#include "core/time/Clock.h"

#include <QDate>
#include <QObject>

class QTimer;

namespace velaro {

// Tells when the local day of `clock` has turned, so that texts such as "Oggi" and counts of what is due today
// follow midnight without waiting for a change to the document. Checks once a minute rather than sleeping until
// midnight, so that a computer waking from sleep catches up within a minute.
class DayWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int kCheckMs = 60'000;

    DayWatch(const Clock& clock, QObject* parent);

    // Compares the day now with the one seen last; emits dayChanged when it differs.
    void check();

Q_SIGNALS:
    void dayChanged();

private:
    const Clock& m_clock;
    QDate m_day;
};

} // namespace velaro
