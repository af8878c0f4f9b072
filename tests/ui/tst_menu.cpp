/*
 * Checks the popup menu and its rows: their size, how long labels are cut, the danger colour, and
 * the handling of mouse and keyboard. Single rows are tested as plain widgets, while width limits
 * and focus are tested with the menu inside an open popover. The popovers are children of a window
 * on the stack and go away with it.
 */
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace velaro;

namespace {

// Looks for one pixel of exactly this colour and stops at the first. Smoothed edges of letters
// have mixed colours and do not match, so the text needs at least one fully inked pixel.
bool contains(const QImage& image, const QColor& color) {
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

class TestMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemsAreFullWidthRowsOfAtLeast30Px();
    void longLabelsAreCutNotWidened();
    void disabledItemIgnoresClicks();
    void dangerItemUsesTheDangerColour_data();
    void dangerItemUsesTheDangerColour();
    void arrowsSkipDisabledItemsAndGoRound();
};

void TestMenu::itemsAreFullWidthRowsOfAtLeast30Px() {
    Menu menu;
    MenuItem* rename = menu.addItem(QStringLiteral("Rinomina"), QStringLiteral("✏️"), QStringLiteral("F2"));
    menu.addSeparator();
    menu.addHeading(QStringLiteral("Sposta in"));
    MenuItem* other = menu.addItem(QStringLiteral("Altro workstream"));
    menu.resize(260, menu.sizeHint().height());
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(rename->height() >= 30);
    QCOMPARE(rename->width(), other->width());
    // The rows leave 12 px of the menu's 260 free, however short their label is.
    QCOMPARE(rename->width(), 260 - 12);
}

void TestMenu::longLabelsAreCutNotWidened() {
    QWidget window;
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* popover = new Popover(&window);
    auto* menu = new Menu;
    // 21 characters ten times over make 210, far more than the popover's greatest width can hold.
    const QString label = QString(QStringLiteral("Una voce lunghissima ")).repeated(10);
    MenuItem* item = menu->addItem(label, LineIcon::Trash);
    popover->setContent(menu);
    popover->open(PopoverAnchor::at(QPoint(20, 20)));
    QCOMPARE(popover->width(), kPopoverMaxWidth);
    QCOMPARE(popover->height(), menu->sizeHint().height() + 2);
    // The row keeps the popover's width; its label is what gives way.
    QVERIFY(item->width() <= kPopoverMaxWidth);
    const QString shown = item->shownLabel();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // Without its last character, the ellipsis, the shown text must be the untouched beginning of
    // the label. It must also stay under 105 characters, half the label, so a real cut took place.
    QVERIFY(label.startsWith(shown.chopped(1)));
    QVERIFY(shown.size() < label.size() / 2);
}

void TestMenu::disabledItemIgnoresClicks() {
    MenuItem item(QStringLiteral("Elimina"));
    item.resize(200, 30);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QSignalSpy clicked(&item, &MenuItem::clicked);
    item.setEnabled(false);
    QTest::mouseClick(&item, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    // The same click works once the item is enabled, which shows that the count of 0 above came
    // from the disabled state and not from a click that missed.
    item.setEnabled(true);
    QTest::mouseClick(&item, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestMenu::dangerItemUsesTheDangerColour_data() {
    QTest::addColumn<bool>("danger");
    QTest::newRow("danger") << true;
    QTest::newRow("plain") << false;
}

// Each row checks both colours with opposite results, so a danger item may not contain plain ink
// either. grab() paints the item without showing it.
void TestMenu::dangerItemUsesTheDangerColour() {
    QFETCH(bool, danger);
    MenuItem item(QStringLiteral("Elimina board"));
    item.setDanger(danger);
    item.resize(220, 30);
    const QImage image = item.grab().toImage();
    QCOMPARE(contains(image, theme().color(ThemeColor::Danger)), danger);
    QCOMPARE(contains(image, theme().color(ThemeColor::Ink)), !danger);
}

void TestMenu::arrowsSkipDisabledItemsAndGoRound() {
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus needs an active window: QApplication::focusWidget() is null without one.
    window.activateWindow();
    auto* popover = new Popover(&window);
    auto* menu = new Menu;
    menu->addHeading(QStringLiteral("Sposta in"));
    MenuItem* first = menu->addItem(QStringLiteral("Prima"));
    MenuItem* disabled = menu->addItem(QStringLiteral("Non disponibile"));
    disabled->setEnabled(false);
    menu->addSeparator();
    MenuItem* last = menu->addItem(QStringLiteral("Ultima"));
    QSignalSpy chosen(last, &QAbstractButton::clicked);
    popover->setContent(menu);
    popover->open(PopoverAnchor::at(QPoint(20, 20)));
    menu->focusItem();
    QTRY_COMPARE(QApplication::focusWidget(), first);

    // Down from "Prima" passes the disabled item and the separator. Down from the last item goes
    // round to the first, and Up from there goes back to the last.
    QTest::keyClick(first, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
