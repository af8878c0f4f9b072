/*
 * Checks the ids built by IdGenerator and newId: a prefix, the clock's milliseconds in base 36, a
 * four-digit base-36 counter and a five-character random tail. The tests that own a generator hold
 * a ManualClock still at kNow, so between calls just the counter and the tail can vary. newId
 * takes no generator from its caller, so its test looks at the prefix and the time and leaves the
 * counter alone.
 */
#include "core/util/Ids.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace velaro;

namespace {

const qint64 kNow = velaro::test::romeTime(2025, 3, 4, 10, 0).toMSecsSinceEpoch();

// The 4-digit counter of an id made with the given prefix at kNow.
QString counterOf(const QString& id, const QString& prefix) {
    // The number of time digits is taken from kNow, so this is right just for ids made at kNow.
    // With prefix "c" and eight time digits the counter starts at index 9.
    return id.mid(prefix.size() + QString::number(kNow, 36).size(), 4);
}

} // namespace

class TestIds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void idHasPrefixTimeCounterAndRandomTail_data();
    void idHasPrefixTimeCounterAndRandomTail();
    void counterCountsInBase36();
    void counterWrapsAfter36To4Ids();
    void idsOfOneMillisecondAreDistinct();
    void generatorsDifferByTheRandomTail();
    void sharedGeneratorReadsTheClock();
};

void TestIds::idHasPrefixTimeCounterAndRandomTail_data() {
    QTest::addColumn<QString>("prefix");
    QTest::newRow("card") << "c";
    QTest::newRow("sprint") << "sp";
    QTest::newRow("no prefix") << "";
}

void TestIds::idHasPrefixTimeCounterAndRandomTail() {
    QFETCH(QString, prefix);
    IdGenerator generator;
    const QString id = generator.next(prefix, ManualClock(kNow));

    // The first group is greedy, but the two groups of fixed length and the end anchor take the
    // last nine characters from it, so it holds exactly the time digits.
    static const QRegularExpression shape(QStringLiteral("^([0-9a-z]+)([0-9a-z]{4})([0-9a-z]{5})$"));
    // Must come before sliced(), which needs an id at least as long as the prefix.
    QVERIFY(id.startsWith(prefix));
    const QRegularExpressionMatch match = shape.match(id.sliced(prefix.size()));
    QVERIFY2(match.hasMatch(), qPrintable(id));
    bool ok = false;
    QCOMPARE(match.captured(1).toLongLong(&ok, 36), kNow);
    QVERIFY(ok);
    QCOMPARE(match.captured(2), QStringLiteral("0001"));
}

void TestIds::counterCountsInBase36() {
    IdGenerator generator;
    const ManualClock clock(kNow);
    QStringList counters;
    // 37 ids go past the first carry: the 35th ends in z and the 36th is 0010, as 36 is written 10
    // in base 36. An index is one less than the number of its id.
    for (int i = 1; i <= 37; ++i)
        counters.append(counterOf(generator.next(QStringLiteral("c"), clock), QStringLiteral("c")));
    QCOMPARE(counters.at(0), QStringLiteral("0001"));
    QCOMPARE(counters.at(9), QStringLiteral("000a"));
    QCOMPARE(counters.at(34), QStringLiteral("000z"));
    QCOMPARE(counters.at(35), QStringLiteral("0010"));
    QCOMPARE(counters.at(36), QStringLiteral("0011"));
}

void TestIds::counterWrapsAfter36To4Ids() {
    IdGenerator generator;
    const ManualClock clock(kNow);
    const QString prefix = QStringLiteral("t");
    QString first;
    QString last;
    QString next;
    // Four base-36 digits hold 36^4 = 1679616 values. Counting starts at 1, so call 1679616 wraps
    // to 0000 and the call after it gives 0001 again.
    for (int call = 1; call <= IdGenerator::kCounterSpan + 1; ++call) {
        const QString counter = counterOf(generator.next(prefix, clock), prefix);
        if (call == 1)
            first = counter;
        else if (call == IdGenerator::kCounterSpan)
            last = counter;
        else if (call == IdGenerator::kCounterSpan + 1)
            next = counter;
    }
    QCOMPARE(IdGenerator::kCounterSpan, 1679616);
    QCOMPARE(last, QStringLiteral("0000"));
    QCOMPARE(next, first);
    QCOMPARE(first, QStringLiteral("0001"));
}

void TestIds::idsOfOneMillisecondAreDistinct() {
    IdGenerator generator;
    const ManualClock clock(kNow);
    QSet<QString> ids;
    for (int i = 0; i < 5000; ++i)
        ids.insert(generator.next(QStringLiteral("k"), clock));
    QCOMPARE(ids.size(), 5000);
}

void TestIds::generatorsDifferByTheRandomTail() {
    // Two machines: same time, same counter sequence.
    IdGenerator first;
    IdGenerator second;
    const ManualClock clock(kNow);
    QSet<QString> ids;
    // Each round makes a pair that can differ in the tail alone, so 40 distinct ids mean that no
    // pair clashed.
    for (int i = 0; i < 20; ++i) {
        ids.insert(first.next(QStringLiteral("c"), clock));
        ids.insert(second.next(QStringLiteral("c"), clock));
    }
    QCOMPARE(ids.size(), 40);
}

void TestIds::sharedGeneratorReadsTheClock() {
    ManualClock clock(kNow);
    const QString before = newId(QStringLiteral("n"), clock);
    // 1296 ms is 100 in base 36, so the time digits of the two ids must differ.
    clock.advance(36 * 36);
    const QString after = newId(QStringLiteral("n"), clock);
    QVERIFY(before.startsWith(u'n' + QString::number(kNow, 36)));
    QVERIFY(after.startsWith(u'n' + QString::number(kNow + 36 * 36, 36)));
}

QTEST_GUILESS_MAIN(TestIds)
#include "tst_ids.moc"
