/*
 * Checks a chip widget from the outside: its size hint, its painted pixels, its signals and
 * whether it keeps or passes on a mouse press. The painting checks resize a chip to its own hint
 * and grab it into an image without showing a window. The click checks show the parent and wait
 * for exposure first. Slots share no state, since each builds its own widgets.
 */
#include "ui/widgets/Chip.h"
#include "ui/widgets/Theme.h"

#include <QSignalSpy>
#include <QTest>

using namespace velaro;

namespace {

// Records the presses that reach it.
class PressSurface : public QWidget {
public:
    int presses = 0;

protected:
    // The base handler would ignore the event; this one leaves it accepted, so a press that
    // arrives is counted once and goes no further.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
class TestChip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizesAndShape_data();
    void sizesAndShape();
    void removeButtonKeepsItsClick();
    void lineIconTakesRoomBeforeTheLabel();
    void plainChipLetsPressesThrough_data();
    void plainChipLetsPressesThrough();
};

void TestChip::sizesAndShape_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("square");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("cornerFilled");
    QTest::newRow("normal pill") << int(Chip::Size::Normal) << false << 22 << false;
    QTest::newRow("small pill") << int(Chip::Size::Small) << false << 19 << false;
    QTest::newRow("square tag") << int(Chip::Size::Normal) << true << 22 << true;
}

void TestChip::sizesAndShape() {
    QFETCH(int, size);
    QFETCH(bool, square);
    QFETCH(int, height);
    QFETCH(bool, cornerFilled);
    Chip chip(QStringLiteral("Frontend"), QStringLiteral("lilac"));
    chip.setSize(Chip::Size(size));
    chip.setSquare(square);
    QCOMPARE(chip.sizeHint().height(), height);
    chip.resize(chip.sizeHint());
    const QImage image = chip.grab().toImage();
    const QColor background = theme().tone(u"lilac").background;
    // The middle of the second pixel row lies inside both shapes, so this confirms the fill colour
    // before the corner pixel is compared with it.
    QCOMPARE(image.pixelColor(chip.width() / 2, 1), background);
    // A pill leaves its corners empty; a tag's small radius fills almost all of them.
    QCOMPARE(image.pixelColor(2, 2) == background, cornerFilled);
}

// Both chips carry the same label and tone, so a difference in width can come only from the icon.
void TestChip::lineIconTakesRoomBeforeTheLabel() {
    Chip plain(QStringLiteral("3 giorni rimasti"), QStringLiteral("teal"));
    Chip withIcon(QStringLiteral("3 giorni rimasti"), QStringLiteral("teal"));
    withIcon.setLineIcon(LineIcon::Timer);
    QVERIFY(withIcon.sizeHint().width() > plain.sizeHint().width());
    // Without a label, only the icon is drawn over the background.
    Chip iconOnly(QString(), QStringLiteral("teal"));
    iconOnly.setLineIcon(LineIcon::Timer);
    iconOnly.resize(iconOnly.sizeHint());
    const QImage image = iconOnly.grab().toImage();
    const QColor background = theme().tone(u"teal").background;
    int marked = 0;
    for (int x = 5; x < image.width() - 5; ++x) { // inside the pill's round ends
        marked += image.pixelColor(x, image.height() / 2) != background ? 1 : 0;
    }
    QVERIFY(marked > 0);
    withIcon.setLineIcon(std::nullopt);
    // Clearing the icon must also give back its room: the whole hint has to equal that of the chip
    // that never had one.
    QCOMPARE(withIcon.sizeHint(), plain.sizeHint());
}

void TestChip::removeButtonKeepsItsClick() {
    QWidget parent;
    auto* chip = new Chip(QStringLiteral("Design"), QStringLiteral("mint"), &parent);
    chip->setRemovable(true);
    // The chip is both removable and clickable, so a press leaking from the button would show up
    // as a second signal.
    chip->setClickable(true);
    chip->resize(chip->sizeHint());
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicked(chip, &Chip::clicked);
    QSignalSpy removed(chip, &Chip::removeRequested);

    auto* remove = chip->findChild<QAbstractButton*>(QStringLiteral("chipRemove"));
    QVERIFY(remove);
    QCOMPARE(remove->accessibleName(), QStringLiteral("Rimuovi"));
    // The button's geometry is relative to the chip, while the chip's is relative to the parent,
    // so the button is moved by the chip's position before the two are compared.
    QVERIFY(chip->geometry().contains(remove->geometry().translated(chip->pos())));
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(clicked.count(), 0);

    // The point is given because the default is the widget's centre; this one is near the left
    // end.
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(6, chip->height() / 2));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(chip->cursor().shape(), Qt::PointingHandCursor);
}

void TestChip::plainChipLetsPressesThrough_data() {
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<int>("surfacePresses");
    QTest::newRow("a plain chip belongs to what it sits on") << false << 1;
    QTest::newRow("a clickable chip keeps its press") << true << 0;
}

void TestChip::plainChipLetsPressesThrough() {
    QFETCH(bool, clickable);
    QFETCH(int, surfacePresses);
    PressSurface surface;
    surface.resize(200, 60);
    auto* chip = new Chip(QStringLiteral("Alta"), QStringLiteral("blush"), &surface);
    chip->setClickable(clickable);
    chip->setGeometry(QRect(QPoint(10, 10), chip->sizeHint()));
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    // The press goes to the window, not to the chip, so Qt's own hit testing picks the receiver.
    // The surface is that window, hence the chip's geometry is already in window coordinates.
    QTest::mouseClick(surface.windowHandle(), Qt::LeftButton, {}, chip->geometry().center());
    QCOMPARE(surface.presses, surfacePresses);
}

QTEST_MAIN(TestChip)
#include "tst_chip.moc"
