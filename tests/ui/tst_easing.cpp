#include "ui/widgets/Easing.h"

#include <QtTest>

using namespace velaro;

class TestEasing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A style-sheet timing curve maps elapsed time (x) to progress (y): the curve is solved for x, not read at the
    // bezier parameter. The reference of "ease" at half time, 0.8024, is the browsers' figure.
    void followsTheStyleSheetCurve_data() {
        QTest::addColumn<QEasingCurve>("curve");
        QTest::addColumn<qreal>("time");
        QTest::addColumn<qreal>("progress");
        const QEasingCurve ease = cubicBezier(0.25, 0.1, 0.25, 1);
        QTest::newRow("ease, start") << ease << 0.0 << 0.0;
        QTest::newRow("ease, a tenth") << ease << 0.1 << 0.0948;
        QTest::newRow("ease, half") << ease << 0.5 << 0.8024;
        QTest::newRow("ease, end") << ease << 1.0 << 1.0;
        QTest::newRow("reorder, a quarter") << motion::reorderCurve() << 0.25 << 0.6886;
        QTest::newRow("reorder, half") << motion::reorderCurve() << 0.5 << 0.9341;
        QTest::newRow("settle, a tenth") << motion::settleCurve() << 0.1 << 0.4043;
        QTest::newRow("settle, three quarters") << motion::settleCurve() << 0.75 << 0.9930;
    }

    void followsTheStyleSheetCurve() {
        QFETCH(QEasingCurve, curve);
        QFETCH(qreal, time);
        QFETCH(qreal, progress);
        QVERIFY2(std::abs(curve.valueForProgress(time) - progress) < 0.003,
                 qPrintable(QString::number(curve.valueForProgress(time))));
    }
};

QTEST_MAIN(TestEasing)
#include "tst_easing.moc"
