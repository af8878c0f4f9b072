/*
 * Checks how DueDateChip turns a date and a done flag into a label, an urgency and an ink colour.
 * A manual clock fixes today, so the relative labels don't depend on the day of the run. The ink
 * is checked by searching the grabbed image for a pixel of exactly that colour.
 */
#include "tests/support/TestSupport.h"
#include "ui/widgets/DueDateChip.h"
#include "ui/widgets/Theme.h"

#include <QTest>

using namespace velaro;

namespace {

// Whether any pixel of the image has exactly this colour (the solid core of a glyph or line).
bool contains(const QImage& image, const QColor& color) {
    // Stops at the first match. Blended edge pixels differ from the pure colour and don't count.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Lets ThemeColor be used as a test data column.
Q_DECLARE_METATYPE(ThemeColor)

class TestDueDateChip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void labelAndUrgency_data();
    void labelAndUrgency();
    void noDateNoChip();
};

void TestDueDateChip::labelAndUrgency_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("urgency");
    QTest::addColumn<ThemeColor>("ink");
    // Today is Tuesday 4 March 2025.
    QTest::newRow("yesterday is overdue") << QStringLiteral("2025-03-03") << false << QStringLiteral("Ieri")
                                          << QStringLiteral("overdue") << ThemeColor::Danger;
    QTest::newRow("today") << QStringLiteral("2025-03-04") << false << QStringLiteral("Oggi") << QStringLiteral("today")
                           << ThemeColor::Warning;
    QTest::newRow("tomorrow is soon") << QStringLiteral("2025-03-05") << false << QStringLiteral("Domani")
                                      << QStringLiteral("soon") << ThemeColor::Ink2;
    // The limit of "soon" lies between this row and the next: 7 March minus 4 March is 3 days and
    // still soon, while 8 March is 4 days ahead and already later.
    QTest::newRow("3 days ahead is soon, by weekday")
        << QStringLiteral("2025-03-07") << false << QStringLiteral("venerdì") << QStringLiteral("soon")
        << ThemeColor::Ink2;
    QTest::newRow("4 days ahead is later") << QStringLiteral("2025-03-08") << false << QStringLiteral("sabato")
                                           << QStringLiteral("later") << ThemeColor::Ink2;
    // Seven days ahead is again a Tuesday, so a weekday name could not be told from today's. The
    // label switches to day and month.
    QTest::newRow("a week ahead is a date") << QStringLiteral("2025-03-11") << false << QStringLiteral("11 mar")
                                            << QStringLiteral("later") << ThemeColor::Ink2;
    // The date is 12 days past, yet the done flag outweighs it for both urgency and ink.
    QTest::newRow("overdue but done has no urgency") << QStringLiteral("2025-02-20") << true << QStringLiteral("20 feb")
                                                     << QStringLiteral("none") << ThemeColor::Ink2;
}

void TestDueDateChip::labelAndUrgency() {
    QFETCH(QString, date);
    QFETCH(bool, done);
    QFETCH(QString, label);
    QFETCH(QString, urgency);
    QFETCH(ThemeColor, ink);
    const ManualClock clock(test::romeTime(2025, 3, 4, 10));
    DueDateChip chip(nullptr, clock);
    chip.setDate(date, done);
    QCOMPARE(chip.label(), label);
    QCOMPARE(chip.urgency(), urgency);
    QCOMPARE(chip.toolTip(), date);
    // The test never calls show(), so the chip has to leave the hidden state without help.
    QVERIFY(!chip.isHidden());
    chip.resize(chip.sizeHint());
    const QImage image = chip.grab().toImage();
    QVERIFY(contains(image, theme().color(ink)));
    // Finding the neutral ink alone would not rule out a red part elsewhere in the chip.
    if (ink == ThemeColor::Ink2) {
        QVERIFY(!contains(image, theme().color(ThemeColor::Danger)));
    }
}

void TestDueDateChip::noDateNoChip() {
    DueDateChip chip;
    // A date is set first, so the checks below prove that clearing resets the chip and not merely
    // that it starts out empty.
    chip.setDate(QStringLiteral("2025-03-04"));
    chip.setDate(QString());
    QVERIFY(chip.isHidden());
    QCOMPARE(chip.label(), QString());
    QCOMPARE(chip.urgency(), QStringLiteral("none"));
}

QTEST_MAIN(TestDueDateChip)
#include "tst_duedatechip.moc"
