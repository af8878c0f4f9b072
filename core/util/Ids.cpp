#include "core/util/Ids.h"

#include <QRandomGenerator>

namespace velaro {

namespace {

constexpr int kRandomDigits = 5;
constexpr int kFractionBits = 53;
constexpr quint64 kFractionMask = (quint64(1) << kFractionBits) - 1;

// The first base-36 digits after the point of a uniformly random fraction k / 2^53, computed exactly; the
// expansion may end early when the fraction runs out of digits.
QString randomTail() {
    quint64 fraction = QRandomGenerator::global()->generate64() & kFractionMask;
    QString tail;
    while (tail.size() < kRandomDigits && fraction != 0) {
        fraction *= 36; // < 2^59: no overflow
        tail += QString::number(fraction >> kFractionBits, 36);
        fraction &= kFractionMask;
    }
    return tail;
}

} // namespace

QString IdGenerator::next(const QString& prefix, const Clock& clock) {
    int current = m_counter.load();
    int counter = 0;
    do {
        counter = (current + 1) % kCounterSpan;
    } while (!m_counter.compare_exchange_weak(current, counter));
    return prefix + QString::number(clock.nowMs(), 36) + QString::number(counter, 36).rightJustified(4, u'0') +
           randomTail();
}

QString newId(const QString& prefix, const Clock& clock) {
    static IdGenerator generator;
    return generator.next(prefix, clock);
}

} // namespace velaro
