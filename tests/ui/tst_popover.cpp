/*
 * Checks popovers in two ways: the placement arithmetic as a plain function, and the behaviour of
 * real popovers in a shown window. The window tests share one button and one line edit, used as
 * anchors and as targets for clicks outside. They build a popover, give it content, open it at an
 * anchor, then press, type or hide something and look at what is still open. Open popovers are
 * kept in a list shared by the whole application, in order of opening, so every test has to end
 * with that list empty.
 */
#include "ui/widgets/Popover.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace velaro;

// Lets the enum be stored in a QVariant, which is how the test table carries its values.
Q_DECLARE_METATYPE(PopoverPlacement)

namespace {

// A content of a fixed natural size.
QWidget* sizedContent(QSize size) {
    // Equal minimum and maximum sizes keep a layout from stretching or squeezing the widget. It is
    // returned without a parent, and the callers pass it straight to setContent().
    auto* content = new QWidget;
    content->setMinimumSize(size);
    content->setMaximumSize(size);
    return content;
}

// Counts the Escape presses that reach a widget.
class EscapeCounter : public QObject {
public:
    int count = 0;

protected:
    // Returning false lets the event go on, so counting does not change what the press does.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            ++count;
        }
        return false;
    }
};

} // namespace

class TestPopover : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void widthIsClamped_data();
    void widthIsClamped();
    void heightIsCappedAndScrolls_data();
    void heightIsCappedAndScrolls();
    void opensAboveItsAnchorNearTheBottomEdge();
    void toggledByItsButtonClosesInsteadOfReopening();
    void pressOutsideClosesPressInsideDoesNot();
    void nestedPopoverKeepsItsParentOpen();
    void escapeClosesOnlyTheNewestAndIsConsumed();
    void hidingTheAnchorClosesIt();
    void staysAbovePagesCreatedLater();

private:
    // Made anew for each run; the button, the field and the popovers live inside it and are
    // deleted with it.
    QWidget* m_window = nullptr;
    QPushButton* m_button = nullptr;
    QLineEdit* m_field = nullptr;
};

void TestPopover::init() {
    m_window = new QWidget;
    m_window->resize(1000, 800);
    m_button = new QPushButton(QStringLiteral("Apri"), m_window);
    m_button->setObjectName(QStringLiteral("anchorButton"));
    // Fixed positions, since several tests compute their expected values from them. The button
    // ends at y = 130.
    m_button->setGeometry(100, 100, 80, 30);
    m_field = new QLineEdit(m_window);
    m_field->setGeometry(400, 100, 200, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestPopover::cleanup() {
    delete m_window;
    // Deleting the window while popovers are open must also take them off the shared list, or they
    // would affect the next test.
    QVERIFY(!Popover::anyOpen());
}

void TestPopover::placement_data() {
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<PopoverPlacement>("placement");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("expected");

    const QSize size(250, 200);
    const QSize window(1000, 800);
    // The gap to the anchor is 6 px: 100 + 30 + 6 = 136.
    QTest::newRow("bottom-start below the anchor")
        << QRect(100, 100, 80, 30) << PopoverPlacement::BottomStart << window << QRect(QPoint(100, 136), size);
    // The right edge of the anchor is 500 + 80 = 580, and 580 - 250 = 330.
    QTest::newRow("bottom-end aligns the right edges")
        << QRect(500, 100, 80, 30) << PopoverPlacement::BottomEnd << window << QRect(QPoint(330, 136), size);
    // Above the anchor the gap and the height are both taken off: 400 - 6 - 200 = 194.
    QTest::newRow("top-start above the anchor")
        << QRect(100, 400, 80, 30) << PopoverPlacement::TopStart << window << QRect(QPoint(100, 194), size);
    // Beside the anchor the gap is horizontal: 100 + 80 + 6 = 186, with the tops aligned.
    QTest::newRow("right-start beside the anchor")
        << QRect(100, 100, 80, 30) << PopoverPlacement::RightStart << window << QRect(QPoint(186, 100), size);
    QTest::newRow("a point is a box of size 0")
        << QRect(300, 300, 0, 0) << PopoverPlacement::BottomStart << window << QRect(QPoint(300, 306), size);
    // Below, it would end at 700 + 30 + 6 + 200 = 936, past 800, so it flips to 700 - 6 - 200 =
    // 494.
    QTest::newRow("no room below opens above the anchor")
        << QRect(100, 700, 80, 30) << PopoverPlacement::BottomStart << window << QRect(QPoint(100, 494), size);
    // A popover at the side does not flip but slides up until 6 px are left below it: 800 - 6 -
    // 200 = 594.
    QTest::newRow("right-start near the bottom rises from the window edge")
        << QRect(100, 700, 80, 30) << PopoverPlacement::RightStart << window << QRect(QPoint(186, 594), size);
    // Below, it would end at 386 in a window 300 px high; above, it would start at 150 - 206 =
    // -56. Neither fits, so the top is held at 8.
    QTest::newRow("no room above either stays 8 px from the top")
        << QRect(100, 150, 80, 30) << PopoverPlacement::BottomStart << QSize(1000, 300) << QRect(QPoint(100, 8), size);
    QTest::newRow("top-start above the window moves down to 8")
        << QRect(100, 50, 80, 30) << PopoverPlacement::TopStart << window << QRect(QPoint(100, 8), size);
    // From x = 900 it would reach 1150, so it moves left until 8 px are free: 1000 - 8 - 250 =
    // 742.
    QTest::newRow("no room on the right shifts left")
        << QRect(900, 100, 80, 30) << PopoverPlacement::BottomStart << window << QRect(QPoint(742, 136), size);
    // Aligned to the right edge it would start at 100 - 250 = -150, which is raised to 8.
    QTest::newRow("bottom-end past the left edge stays 8 px in")
        << QRect(20, 100, 80, 30) << PopoverPlacement::BottomEnd << window << QRect(QPoint(8, 136), size);
}

void TestPopover::placement() {
    QFETCH(QRect, anchor);
    QFETCH(PopoverPlacement, placement);
    QFETCH(QSize, window);
    QFETCH(QRect, expected);
    // The size repeats the one used in the table; the two must stay equal.
    QCOMPARE(popoverGeometry(anchor, QSize(250, 200), window, placement), expected);
}

void TestPopover::widthIsClamped_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("contentWidth");
    QTest::addColumn<int>("expected");
    // The width is held between 200 and 340. A request of 0 means that the content decides, and
    // then the border adds 2 px, so 260 becomes 262.
    QTest::newRow("520 requested gives 340") << 520 << 100 << 340;
    QTest::newRow("120 requested gives 200") << 120 << 100 << 200;
    QTest::newRow("274 requested is kept") << 274 << 100 << 274;
    QTest::newRow("a narrow content gives 200") << 0 << 60 << 200;
    QTest::newRow("a wide content gives 340") << 0 << 600 << 340;
    QTest::newRow("a content of 260 (with the border) gives 262") << 0 << 260 << 262;
}

void TestPopover::widthIsClamped() {
    QFETCH(int, requested);
    QFETCH(int, contentWidth);
    QFETCH(int, expected);
    auto* popover = new Popover(m_window);
    popover->setContent(sizedContent(QSize(contentWidth, 50)));
    popover->setRequestedWidth(requested);
    popover->open(PopoverAnchor::at(m_button));
    QCOMPARE(popover->width(), expected);
}

void TestPopover::heightIsCappedAndScrolls_data() {
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("contentHeight");
    QTest::addColumn<int>("expected");
    // The border adds 2 px here as well: 120 gives 122. The limit is the smaller of 440 and 80 %
    // of the window: 640 at a height of 800, so 440 applies, but 400 at a height of 500.
    QTest::newRow("short content keeps its height") << 800 << 120 << 122;
    QTest::newRow("tall content stops at 440") << 800 << 1000 << 440;
    QTest::newRow("a small window stops at 80 %") << 500 << 1000 << 400;
}

void TestPopover::heightIsCappedAndScrolls() {
    QFETCH(int, windowHeight);
    QFETCH(int, contentHeight);
    QFETCH(int, expected);
    // Done before opening, because the limit depends on the window's height at that time.
    m_window->resize(1000, windowHeight);
    auto* popover = new Popover(m_window);
    popover->setContent(sizedContent(QSize(250, contentHeight)));
    popover->open(PopoverAnchor::at(QPoint(50, 20)));
    QCOMPARE(popover->height(), expected);
    // Beyond the maximum the content scrolls inside instead of being cut.
    QCOMPARE(popover->content()->height(), contentHeight);
}

void TestPopover::opensAboveItsAnchorNearTheBottomEdge() {
    // The button now ends at 770, which leaves only 30 px below it, too little for a content 200
    // px high.
    m_button->move(100, 740);
    auto* popover = new Popover(m_window);
    popover->setContent(sizedContent(QSize(250, 200)));
    popover->open(PopoverAnchor::at(m_button));
    // QRect::bottom() is the last row inside, so 1 is added to get the edge. The edge is compared
    // and not the top, which would depend on the border.
    QCOMPARE(popover->geometry().bottom() + 1, 740 - 6);
    QCOMPARE(popover->x(), 100);
}

void TestPopover::toggledByItsButtonClosesInsteadOfReopening() {
    auto* popover = new Popover(m_window);
    popover->setContent(sizedContent(QSize(250, 100)));
    // The popover is the context object, so the connection ends when the popover is deleted.
    connect(m_button, &QPushButton::clicked, popover, [this, popover] { popover->toggle(m_button); });
    QSignalSpy opened(popover, &Popover::opened);

    QTest::mouseClick(m_button, Qt::LeftButton);
    QVERIFY(popover->isOpen());
    QVERIFY(popover->isVisible());
    // The press is outside the popover and could close it by itself, after which the click's
    // toggle() would open it again. The opened count of 1 rules that out.
    QTest::mouseClick(m_button, Qt::LeftButton);
    QVERIFY(!popover->isOpen());
    QVERIFY(!popover->isVisible());
    QCOMPARE(opened.count(), 1);
}

void TestPopover::pressOutsideClosesPressInsideDoesNot() {
    auto* popover = new Popover(m_window);
    auto* content = new QWidget;
    content->setFixedSize(250, 100);
    auto* inner = new QPushButton(QStringLiteral("Dentro"), content);
    popover->setContent(content);
    popover->open(PopoverAnchor::at(m_button));
    QSignalSpy closed(popover, &Popover::closed);

    QTest::mouseClick(inner, Qt::LeftButton);
    // A bare spot near the lower right corner, clear of the inner button: no control takes this
    // press, and it still counts as inside.
    QTest::mouseClick(popover, Qt::LeftButton, {}, QPoint(240, 90));
    QVERIFY(popover->isOpen());

    QTest::mouseClick(m_field, Qt::LeftButton);
    QVERIFY(!popover->isOpen());
    QCOMPARE(closed.count(), 1);
}

void TestPopover::nestedPopoverKeepsItsParentOpen() {
    auto* outer = new Popover(m_window);
    auto* content = new QWidget;
    content->setFixedSize(250, 120);
    auto* opener = new QPushButton(QStringLiteral("Altro"), content);
    auto* plain = new QPushButton(QStringLiteral("Semplice"), content);
    // Both buttons start at the content's origin; without the move they would overlap and the
    // click could hit the wrong one.
    plain->move(0, 60);
    outer->setContent(content);
    // Created on a button inside the outer popover, which makes it a descendant of that popover.
    auto* nested = new Popover(opener);
    auto* nestedContent = new QWidget;
    nestedContent->setFixedSize(220, 80);
    auto* nestedButton = new QPushButton(QStringLiteral("Voce"), nestedContent);
    nested->setContent(nestedContent);
    nested->setPlacement(PopoverPlacement::RightStart);

    outer->open(PopoverAnchor::at(m_button));
    nested->open(PopoverAnchor::at(opener));
    QCOMPARE(Popover::openPopovers(), (QList<Popover*>{outer, nested}));

    // The nested popover lies outside the outer one's area on screen, yet a press in it must not
    // count as a press outside.
    QTest::mouseClick(nestedButton, Qt::LeftButton);
    QVERIFY(outer->isOpen());
    QVERIFY(nested->isOpen());

    // Inside the outer popover but outside the nested one, so only the nested one closes.
    QTest::mouseClick(plain, Qt::LeftButton);
    QVERIFY(outer->isOpen());
    QVERIFY(!nested->isOpen());

    // Reopened so that a press outside both can be shown to close the whole chain at once.
    nested->open(PopoverAnchor::at(opener));
    QTest::mouseClick(m_field, Qt::LeftButton);
    QVERIFY(!outer->isOpen());
    QVERIFY(!nested->isOpen());
}

void TestPopover::escapeClosesOnlyTheNewestAndIsConsumed() {
    auto* first = new Popover(m_window);
    first->setContent(sizedContent(QSize(250, 100)));
    auto* second = new Popover(m_window);
    second->setContent(sizedContent(QSize(250, 100)));
    m_field->setFocus();
    EscapeCounter counter;
    // Watches the field and the window, so a press would be seen at its target or on its way up.
    m_field->installEventFilter(&counter);
    m_window->installEventFilter(&counter);

    first->open(PopoverAnchor::at(m_button));
    second->open(PopoverAnchor::at(m_field));
    // Sent to the field and not to a popover: the newest popover has to catch Escape wherever the
    // focus is.
    QTest::keyClick(m_field, Qt::Key_Escape);
    QVERIFY(first->isOpen());
    QVERIFY(!second->isOpen());
    QTest::keyClick(m_field, Qt::Key_Escape);
    QVERIFY(!first->isOpen());
    QCOMPARE(counter.count, 0);

    // With every popover closed, Escape goes where it always goes.
    QTest::keyClick(m_field, Qt::Key_Escape);
    // Only more than 0 is asked, as one press may be counted at the field and again at the window.
    QVERIFY(counter.count > 0);
}

void TestPopover::hidingTheAnchorClosesIt() {
    auto* popover = new Popover(m_window);
    popover->setContent(sizedContent(QSize(250, 100)));
    popover->open(PopoverAnchor::at(m_button));
    m_button->hide();
    // Checked without a wait, so the popover has to close while the button is being hidden.
    QVERIFY(!popover->isOpen());
}

void TestPopover::staysAbovePagesCreatedLater() {
    auto* popover = new Popover(m_window);
    popover->setContent(sizedContent(QSize(250, 100)));
    popover->open(PopoverAnchor::at(m_button));
    // A widget added later is stacked on top by default and would hide the popover, unless the
    // popover raises itself again.
    auto* page = new QWidget(m_window);
    page->setGeometry(m_window->rect());
    page->show();
    QWidget* top = m_window->childAt(popover->geometry().center());
    // The hit may be the content inside the popover, so a descendant is accepted as well.
    QVERIFY(top == popover || popover->isAncestorOf(top));
}

QTEST_MAIN(TestPopover)
#include "tst_popover.moc"
