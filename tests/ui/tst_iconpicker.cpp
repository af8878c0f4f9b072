/*
 * Checks IconPicker, a button that opens a popover with emoji in headed groups, reports a pick
 * through iconPicked and closes again. Each test gets a new window and picker from init() and
 * opens the popover with a real click. The options are found by object name, and their order
 * serves as their position in the grid.
 */
#include "core/domain/Vocabularies.h"
#include "ui/widgets/IconPicker.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"

#include <QSignalSpy>
#include <QTest>

using namespace velaro;

class TestIconPicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensTheGroupsInEightColumns();
    void pickReportsTheEmojiAndCloses_data();
    void pickReportsTheEmojiAndCloses();
    void buttonTogglesThePopover();

private:
    QWidget* m_window = nullptr;
    IconPicker* m_picker = nullptr;
};

void TestIconPicker::init() {
    m_window = new QWidget;
    m_window->resize(900, 700);
    m_picker = new IconPicker(m_window);
    m_picker->move(40, 40);
    m_window->show();
    // The clicks and the popover need a window that is active, not just created.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestIconPicker::cleanup() {
    delete m_window;
}

void TestIconPicker::opensTheGroupsInEightColumns() {
    QCOMPARE(m_picker->toolTip(), QStringLiteral("Cambia icona"));
    QCOMPARE(m_picker->sizeHint(), QSize(30, 30));
    QTest::mouseClick(m_picker, Qt::LeftButton);
    Popover* popover = m_picker->popover();
    QVERIFY(popover && popover->isOpen());
    QCOMPARE(popover->width(), IconPicker::kPopoverWidth);

    QStringList headings;
    // The headings come in creation order, so this checks the order of the groups too.
    for (const MenuHeading* heading : popover->findChildren<MenuHeading*>()) {
        headings.append(heading->text());
    }
    QCOMPARE(headings, (QStringList{"Lavoro", "Prodotto", "Persone", "Simboli"}));

    const QList<QAbstractButton*> options = popover->findChildren<QAbstractButton*>(QStringLiteral("iconOption"));
    // Counts the options of all groups together.
    QCOMPARE(options.size(), 96);
    QCOMPARE(options.first()->text(), iconGroups()[0].icons[0].toString());
    QCOMPARE(options.first()->size(), QSize(32, 32));
    // The ninth emoji starts the second row, under the first.
    QCOMPARE(options[8]->x(), options[0]->x());
    QCOMPARE(options[8]->y(), options[0]->y() + 32);
    // Seven cells of 32 pixels lie before the eighth option, so it starts 224 pixels to the right
    // of the first, with no gaps between cells.
    QCOMPARE(options[7]->x(), options[0]->x() + 7 * 32);
    // setAllowClear() was not called, so the popover must not offer to remove the icon.
    QVERIFY(!popover->findChild<QAbstractButton*>(QStringLiteral("iconPickerClear")));
}

void TestIconPicker::pickReportsTheEmojiAndCloses_data() {
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("expected");
    QTest::newRow("an emoji") << false << QStringLiteral("🚀");
    QTest::newRow("Rimuovi icona reports the empty text") << true << QString();
}

void TestIconPicker::pickReportsTheEmojiAndCloses() {
    QFETCH(bool, clear);
    QFETCH(QString, expected);
    // Set before the click, so the popover already has the clear button when it opens.
    m_picker->setAllowClear(true);
    QSignalSpy picked(m_picker, &IconPicker::iconPicked);
    QTest::mouseClick(m_picker, Qt::LeftButton);
    Popover* popover = m_picker->popover();
    // Stays null when no option carries the expected emoji, and the check before the click then
    // fails the test instead of clicking nothing.
    QAbstractButton* target = nullptr;
    if (clear) {
        target = popover->findChild<QAbstractButton*>(QStringLiteral("iconPickerClear"));
        QCOMPARE(target->text(), QStringLiteral("Rimuovi icona"));
    } else {
        for (QAbstractButton* option : popover->findChildren<QAbstractButton*>(QStringLiteral("iconOption"))) {
            if (option->text() == expected) {
                target = option;
            }
        }
    }
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    // Picking and clearing share one signal, and each must emit it exactly once.
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toString(), expected);
    QVERIFY(!popover->isOpen());
}

void TestIconPicker::buttonTogglesThePopover() {
    QTest::mouseClick(m_picker, Qt::LeftButton);
    QVERIFY(m_picker->popover()->isOpen());
    // The second click must leave the popover closed. If the press dismissed it and the same click
    // opened it again, the last check would fail.
    QTest::mouseClick(m_picker, Qt::LeftButton);
    QVERIFY(!m_picker->popover()->isOpen());
}

QTEST_MAIN(TestIconPicker)
#include "tst_iconpicker.moc"
