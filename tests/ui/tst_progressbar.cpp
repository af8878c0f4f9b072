/*
 * Feeds the progress bar values inside and outside its range and checks both the fraction it
 * reports and the pixels it paints. The data rows run through one test body, which compares the
 * fraction at once and then waits for the drawing to settle.
 */
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Theme.h"

#include <QTest>

#include <limits>

using namespace velaro;

class TestProgressBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fillIsClamped_data();
    void fillIsClamped();
};

void TestProgressBar::fillIsClamped_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("startFilled");
    QTest::addColumn<bool>("endFilled");
    QTest::newRow("140 fills the bar") << 140.0 << 1.0 << true << true;
    QTest::newRow("-5 leaves it empty") << -5.0 << 0.0 << false << false;
    QTest::newRow("half") << 50.0 << 0.5 << true << false;
    // NaN compares false with every number, so a clamp built on comparisons alone can let it
    // through.
    QTest::newRow("0 of 0 (NaN) is empty") << std::numeric_limits<double>::quiet_NaN() << 0.0 << false << false;
}

void TestProgressBar::fillIsClamped() {
    QFETCH(double, value);
    QFETCH(double, fraction);
    QFETCH(bool, startFilled);
    QFETCH(bool, endFilled);
    ProgressBar bar;
    bar.resize(200, 6);
    bar.setColor(QStringLiteral("sky"));
    bar.setValue(value);
    QCOMPARE(bar.fillFraction(), fraction);

    // Once the slide settles, the fill is drawn in the tone's strong shade exactly as far as the clamped value.
    const QColor strong = theme().tone(u"sky").strong;
    const auto filledAt = [&bar, &strong](int x) { return bar.grab().toImage().pixelColor(x, 3) == strong; };
    // At 200 px wide, half a fill ends at x = 100: 10 lies inside it and 195 beyond, hence true
    // and false.
    const auto drawn = [&filledAt] { return std::pair(filledAt(10), filledAt(195)); };
    QTRY_COMPARE(drawn(), std::pair(startFilled, endFilled));
}

QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
