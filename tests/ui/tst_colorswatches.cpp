/*
 * Checks the ColorSwatches row through its child ColorSwatch widgets: their order, tooltips, click
 * signal and the ring on the chosen one. A click only emits colorPicked, and the choice changes
 * when setChosen() is called, so the last test does the two steps separately.
 */
#include "core/domain/Vocabularies.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Theme.h"

#include <QSignalSpy>
#include <QTest>

using namespace velaro;

class TestColorSwatches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneSwatchPerColourInOrder();
    void toolTipNamesLabelAndHex_data();
    void toolTipNamesLabelAndHex();
    void clickReportsAndChosenWearsARing();
};

void TestColorSwatches::oneSwatchPerColourInOrder() {
    ColorSwatches swatches;
    QStringList ids;
    // findChildren() returns direct children in the order they were added, so comparing the lists
    // checks order as well as completeness.
    for (const ColorSwatch* swatch : swatches.findChildren<ColorSwatch*>()) {
        ids.append(swatch->colorId());
    }
    QCOMPARE(ids, (QStringList{"stone", "lilac", "cream", "blush", "rose", "mint", "teal", "sky", "periwinkle"}));
}

void TestColorSwatches::toolTipNamesLabelAndHex_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("lilac") << QStringLiteral("lilac") << QStringLiteral("Lilla · #EAE4E9");
    QTest::newRow("periwinkle") << QStringLiteral("periwinkle") << QStringLiteral("Pervinca · #CDDAFD");
}

void TestColorSwatches::toolTipNamesLabelAndHex() {
    QFETCH(QString, id);
    QFETCH(QString, toolTip);
    ColorSwatches swatches;
    QCOMPARE(swatches.swatch(id)->toolTip(), toolTip);
}

void TestColorSwatches::clickReportsAndChosenWearsARing() {
    ColorSwatches swatches;
    swatches.show();
    QVERIFY(QTest::qWaitForWindowExposed(&swatches));
    QSignalSpy picked(&swatches, &ColorSwatches::colorPicked);
    QTest::mouseClick(swatches.swatch(QStringLiteral("teal")), Qt::LeftButton);
    QCOMPARE(picked.count(), 1);
    // The first call takes the first emission, the second its first argument, the colour id.
    QCOMPARE(picked.first().first().toString(), QStringLiteral("teal"));
    // Picking reports only; the owner decides what is chosen.
    QVERIFY(!swatches.swatch(QStringLiteral("teal"))->isChosen());

    swatches.setChosen(QStringLiteral("mint"));
    // Samples one pixel in the middle of the swatch's top edge and compares it with the strong
    // tone of that same colour, not with one shared ring colour.
    const auto ringAt = [&swatches](const QString& id) {
        ColorSwatch* swatch = swatches.swatch(id);
        const QImage image = swatch->grab().toImage();
        return image.pixelColor(swatch->width() / 2, 1) == theme().tone(id).strong;
    };
    QVERIFY(ringAt(QStringLiteral("mint")));
    // Teal was clicked but never chosen, so it must have no ring.
    QVERIFY(!ringAt(QStringLiteral("teal")));
    const QList<ColorSwatch*> all = swatches.findChildren<ColorSwatch*>();
    // Exactly one swatch may be chosen, whichever ids were looked at above.
    QCOMPARE(std::count_if(all.begin(), all.end(), [](const ColorSwatch* swatch) { return swatch->isChosen(); }), 1);
}

QTEST_MAIN(TestColorSwatches)
#include "tst_colorswatches.moc"
