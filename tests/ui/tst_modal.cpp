/*
 * Opens modal dialogs over a real, active window and checks where they sit, what closes them and
 * where the keyboard focus goes. Each test gets a new window holding one line edit, which stands
 * for the page behind the dialog. Most tests build a dialog with makeModal, open it, then send
 * mouse or key events and look at the open state. Escape is usually sent to the widget that has
 * the focus at that moment, so those tests also depend on the focus moving correctly when a layer
 * closes.
 */
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Popover.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace velaro;

class TestModal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void backdropClosesOnlyOnPressAndReleaseOnIt_data();
    void backdropClosesOnlyOnPressAndReleaseOnIt();
    void sitsNearTheTopNoWiderThanAllowed_data();
    void sitsNearTheTopNoWiderThanAllowed();
    void escapeClosesOnlyTheTopmostDialog();
    void escapeClosesAnOpenPopoverFirst();
    void escapeConsumedInsideKeepsTheDialog();
    void focusMovesInAndComesBack_data();
    void focusMovesInAndComesBack();
    void closeButtonCloses();
    void popoversStayAboveDialogs();

private:
    // Returns a dialog that is still closed; the caller opens it, after any further setup.
    Modal* makeModal(const QString& title);

    QWidget* m_window = nullptr;
    QLineEdit* m_pageField = nullptr;
};

// Qt Test runs this before each test function and again before each of its data rows, so no dialog
// or focus is carried over.
void TestModal::init() {
    m_window = new QWidget;
    m_window->resize(1000, 800);
    m_pageField = new QLineEdit(m_window);
    m_pageField->setGeometry(20, 20, 200, 30);
    m_window->show();
    // The window must be active and not merely visible, because QApplication::focusWidget()
    // reports nothing while the application has no active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestModal::cleanup() {
    // Takes the page field and the dialogs with it, as they are children of the window.
    delete m_window;
}

Modal* TestModal::makeModal(const QString& title) {
    auto* modal = new Modal(m_window);
    modal->setTitle(title);
    auto* body = new QWidget;
    // Gives the dialog a known least height, which the test of its position relies on.
    body->setMinimumHeight(160);
    modal->setBody(body);
    return modal;
}

// All four combinations of press and release; only the one with both on the backdrop closes.
void TestModal::backdropClosesOnlyOnPressAndReleaseOnIt_data() {
    QTest::addColumn<bool>("pressInDialog");
    QTest::addColumn<bool>("releaseInDialog");
    QTest::addColumn<bool>("closes");
    QTest::newRow("press and release on the backdrop") << false << false << true;
    QTest::newRow("drag from the dialog onto the backdrop") << true << false << false;
    QTest::newRow("drag from the backdrop into the dialog") << false << true << false;
    QTest::newRow("click inside the dialog") << true << true << false;
}

void TestModal::backdropClosesOnlyOnPressAndReleaseOnIt() {
    QFETCH(bool, pressInDialog);
    QFETCH(bool, releaseInDialog);
    QFETCH(bool, closes);
    Modal* modal = makeModal(QStringLiteral("Dettagli"));
    modal->open();
    // Read after open(), when the dialog has its place. The modal fills the window, so its
    // coordinates are also window coordinates.
    const QPoint inDialog = modal->dialog()->geometry().center();
    // Left of the dialog, which starts at x = 220 in a window 1000 px wide.
    const QPoint onBackdrop(30, 700);
    // Through the window, so that the widget under the press keeps the mouse until the release, as with a real drag.
    QWindow* window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, pressInDialog ? inDialog : onBackdrop);
    QTest::mouseMove(window, releaseInDialog ? inDialog : onBackdrop);
    QTest::mouseRelease(window, Qt::LeftButton, {}, releaseInDialog ? inDialog : onBackdrop);
    QCOMPARE(!modal->isOpen(), closes);
}

void TestModal::sitsNearTheTopNoWiderThanAllowed_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QRect>("expectedTopAndWidth"); // x, y, width; height not compared
    // The dialog is centred: (1000 - 560) / 2 = 220, and 6 % of 800 is 48. With a width of 420 the
    // left edge is (1000 - 420) / 2 = 290. At 500 px the default does not fit, so 16 px stay free
    // on each side, 500 - 32 = 468, and 6 % of 700 is 42.
    QTest::newRow("560 px by default, 6 % below the top") << QSize(1000, 800) << 0 << QRect(220, 48, 560, 0);
    QTest::newRow("a given width") << QSize(1000, 800) << 420 << QRect(290, 48, 420, 0);
    QTest::newRow("a narrow window keeps a margin") << QSize(500, 700) << 0 << QRect(16, 42, 468, 0);
}

void TestModal::sitsNearTheTopNoWiderThanAllowed() {
    QFETCH(QSize, window);
    QFETCH(int, maxWidth);
    QFETCH(QRect, expectedTopAndWidth);
    m_window->resize(window);
    Modal* modal = makeModal(QStringLiteral("Nuova board"));
    // A 0 in the table means that the dialog keeps its own default width.
    if (maxWidth > 0) {
        modal->setMaxWidth(maxWidth);
    }
    modal->open();
    QCOMPARE(modal->geometry(), m_window->rect());
    const QRect dialog = modal->dialog()->geometry();
    // The height is set to 0 on this side too, since it depends on the title and body; it only has
    // a lower bound, checked below.
    QCOMPARE(QRect(dialog.x(), dialog.y(), dialog.width(), 0), expectedTopAndWidth);
    QVERIFY(dialog.height() >= 160);
}

void TestModal::escapeClosesOnlyTheTopmostDialog() {
    Modal* lower = makeModal(QStringLiteral("Board"));
    Modal* upper = makeModal(QStringLiteral("Colonna"));
    lower->open();
    upper->open();
    QCOMPARE(Modal::topmost(m_window), upper);

    // The key goes to the focused widget and not to a chosen dialog, so opening the upper dialog
    // must have moved the focus into it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(lower->isOpen());
    QVERIFY(!upper->isOpen());
    QCOMPARE(Modal::topmost(m_window), lower);

    // Works only if closing the upper dialog left the focus somewhere inside the lower one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!lower->isOpen());
}

void TestModal::escapeClosesAnOpenPopoverFirst() {
    Modal* modal = makeModal(QStringLiteral("Card"));
    auto* body = new QWidget;
    auto* opener = new QPushButton(QStringLiteral("Priorità"), body);
    modal->setBody(body);
    modal->open();
    // The popover belongs to a button inside the dialog, so two layers are open and each Escape
    // may close just one of them.
    auto* popover = new Popover(opener);
    auto* content = new QWidget;
    content->setFixedSize(220, 100);
    popover->setContent(content);
    popover->open(PopoverAnchor::at(opener));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!popover->isOpen());
    QVERIFY(modal->isOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!modal->isOpen());
}

void TestModal::escapeConsumedInsideKeepsTheDialog() {
    Modal* modal = makeModal(QStringLiteral("Card"));
    auto* field = new InlineField(InlineField::Mode::SingleLine);
    modal->setBody(field);
    // Marked before open(), which is when the dialog picks the widget to focus.
    Modal::markAutofocus(field);
    modal->open();
    QCOMPARE(QApplication::focusWidget(), field);

    // The field takes the first Escape to leave itself; the second one reaches the dialog.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(modal->isOpen());
    QVERIFY(!field->hasFocus());
    // The field has given up the focus, so the key is sent to whichever widget holds it now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!modal->isOpen());
}

void TestModal::focusMovesInAndComesBack_data() {
    QTest::addColumn<bool>("marked");
    QTest::newRow("the marked widget takes the focus") << true;
    QTest::newRow("without a mark the dialog takes it") << false;
}

void TestModal::focusMovesInAndComesBack() {
    QFETCH(bool, marked);
    // Gives the page a focused widget before the dialog opens; close() has to return the focus to
    // this one.
    m_pageField->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_pageField);

    auto* modal = new Modal(m_window);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    if (marked) {
        // The second field is marked, so a dialog that simply took the first field would fail.
        Modal::markAutofocus(second);
    }
    modal->setBody(body);
    modal->open();
    // Without a mark the dialog widget itself is focused, not the first line edit in its body.
    QCOMPARE(QApplication::focusWidget(), marked ? static_cast<QWidget*>(second) : modal->dialog());

    modal->close();
    QCOMPARE(QApplication::focusWidget(), m_pageField);
}

void TestModal::closeButtonCloses() {
    Modal* modal = makeModal(QStringLiteral("Impostazioni"));
    QSignalSpy closed(modal, &Modal::closed);
    modal->open();
    auto* close = modal->findChild<QAbstractButton*>(QStringLiteral("modalClose"));
    // Stops here if the name finds nothing, before the pointer is used.
    QVERIFY(close);
    QCOMPARE(close->accessibleName(), QStringLiteral("Chiudi"));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!modal->isOpen());
    // One click gives one closed signal, even though the button and the dialog both take part in
    // closing.
    QCOMPARE(closed.count(), 1);
}

void TestModal::popoversStayAboveDialogs() {
    // A popover opened from the page before the dialog still floats above it, and a page made later stays below.
    auto* popover = new Popover(m_window);
    auto* content = new QWidget;
    content->setFixedSize(240, 120);
    popover->setContent(content);
    popover->open(PopoverAnchor::at(QPoint(400, 100)));
    Modal* modal = makeModal(QStringLiteral("Sopra"));
    modal->open();
    // A new child widget is stacked above its older siblings, so this page would cover both the
    // popover and the dialog if nothing raised them again.
    auto* page = new QWidget(m_window);
    page->setGeometry(m_window->rect());
    page->show();

    QWidget* atPopover = m_window->childAt(popover->geometry().center());
    // childAt() returns the deepest widget at the point, which may be the popover's content and
    // not the popover itself. The point also lies over the dialog, so this covers the order of
    // those two as well.
    QVERIFY(atPopover == popover || popover->isAncestorOf(atPopover));
    QWidget* atBackdrop = m_window->childAt(QPoint(10, 700));
    // x = 10 is beside the dialog, so the modal's own backdrop must be hit here and not the page.
    QCOMPARE(atBackdrop, modal);
}

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
