/*
 * Checks the path of a yes or no question: confirm() hands a request to the Confirmation
 * singleton, the ConfirmationDialog in the window shows it, and the answer comes back through a
 * ConfirmReply. The singleton outlives each test, so init() builds a fresh window and dialog, and
 * cleanup() settles whatever request is left. Replies are checked both by callback and by asking
 * them directly.
 */
#include "ui/widgets/Button.h"
#include "ui/widgets/Confirmation.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace velaro;

namespace {

enum class Way { ConfirmButton, CancelButton, CloseButton, Escape, Backdrop };

} // namespace

// Lets Way be used as a test data column. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)

class TestConfirmation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void everyWayOfClosingAnswers_data();
    void everyWayOfClosingAnswers();
    void showsTheRequestWithItsLabels_data();
    void showsTheRequestWithItsLabels();
    void escapeOverAModalClosesOnlyTheConfirmation();
    void aNewRequestAnswersTheEarlierOneNo();
    void replyDeliversOnceAndSkipsGoneContexts();
    void testHookAnswersWithoutADialog();

private:
    QWidget* m_window = nullptr;
    // Child of m_window, which deletes it. A test that deletes it earlier must reset the pointer.
    ConfirmationDialog* m_dialog = nullptr;
};

void TestConfirmation::init() {
    m_window = new QWidget;
    m_window->resize(1000, 800);
    m_dialog = new ConfirmationDialog(m_window);
    m_window->show();
    // Waits for an active window, not just an exposed one, because QApplication::focusWidget() is
    // null while no window of the application has focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestConfirmation::cleanup() {
    // Some tests end with their question still open. Answering it before the window goes keeps it
    // from leaking into the next test.
    Confirmation::instance().answer(false);
    delete m_window;
}

void TestConfirmation::everyWayOfClosingAnswers_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("expected");
    QTest::newRow("the confirm button answers yes") << Way::ConfirmButton << true;
    QTest::newRow("Annulla answers no") << Way::CancelButton << false;
    QTest::newRow("the close button answers no") << Way::CloseButton << false;
    QTest::newRow("Escape answers no") << Way::Escape << false;
    QTest::newRow("the backdrop answers no") << Way::Backdrop << false;
}

void TestConfirmation::everyWayOfClosingAnswers() {
    QFETCH(Way, way);
    QFETCH(bool, expected);
    QList<bool> answers;
    const ConfirmReply reply = confirm(QStringLiteral("Eliminare la board?"), QStringLiteral("Non si torna indietro."));
    // Collecting the answers in a list shows a repeated delivery as well as a wrong value: a
    // second call would make the list longer than the single expected entry.
    reply.then(this, [&answers](bool yes) { answers.append(yes); });
    // The dialog must be open as soon as confirm() returns, with no event loop turn in between.
    QVERIFY(m_dialog->isOpen());
    QVERIFY(!reply.isAnswered());

    switch (way) {
    case Way::ConfirmButton:
        QTest::mouseClick(m_dialog->findChild<Button*>(QStringLiteral("confirmationConfirm")), Qt::LeftButton);
        break;
    case Way::CancelButton:
        QTest::mouseClick(m_dialog->findChild<Button*>(QStringLiteral("confirmationCancel")), Qt::LeftButton);
        break;
    case Way::CloseButton:
        QTest::mouseClick(m_dialog->findChild<QAbstractButton*>(QStringLiteral("modalClose")), Qt::LeftButton);
        break;
    case Way::Escape:
        // The key goes to whichever widget has focus, as real typing would, so this row also needs
        // the dialog to have taken the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Way::Backdrop:
        // In a window of 1000 by 800 this point is close to the bottom left corner, clear of the
        // dialog's panel.
        QTest::mouseClick(m_dialog, Qt::LeftButton, {}, QPoint(20, 780));
        break;
    }
    QCOMPARE(answers, QList<bool>{expected});
    QVERIFY(reply.isAnswered());
    QCOMPARE(reply.accepted(), expected);
    QVERIFY(!m_dialog->isOpen());
    // The singleton must drop the request too, not only close the dialog.
    QVERIFY(!Confirmation::instance().pending());
}

void TestConfirmation::showsTheRequestWithItsLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("danger");
    QTest::addColumn<QString>("shownLabel");
    QTest::addColumn<int>("style");
    QTest::newRow("no label says Conferma, primary")
        << QString() << false << QStringLiteral("Conferma") << int(Button::Style::Primary);
    QTest::newRow("a given label in danger style")
        << QStringLiteral("Elimina") << true << QStringLiteral("Elimina") << int(Button::Style::Danger);
}

void TestConfirmation::showsTheRequestWithItsLabels() {
    QFETCH(QString, label);
    QFETCH(bool, danger);
    QFETCH(QString, shownLabel);
    QFETCH(int, style);
    // The reply is ignored, since only the open dialog matters here. The request stays pending
    // until cleanup().
    confirm(QStringLiteral("Chiudere lo sprint?"), QStringLiteral("Le card aperte tornano nel backlog."), label,
            danger);
    auto* confirmButton = m_dialog->findChild<Button*>(QStringLiteral("confirmationConfirm"));
    auto* cancel = m_dialog->findChild<Button*>(QStringLiteral("confirmationCancel"));
    QCOMPARE(confirmButton->text(), shownLabel);
    QCOMPARE(int(confirmButton->style()), style);
    QCOMPARE(cancel->text(), QStringLiteral("Annulla"));
    QCOMPARE(m_dialog->findChild<QLabel*>(QStringLiteral("modalTitle"))->text(), QStringLiteral("Chiudere lo sprint?"));
    QCOMPARE(m_dialog->findChild<QLabel*>(QStringLiteral("confirmationMessage"))->text(),
             QStringLiteral("Le card aperte tornano nel backlog."));
    QCOMPARE(m_dialog->dialog()->width(), ConfirmationDialog::kWidth);
    QCOMPARE(QApplication::focusWidget(), confirmButton);
}

void TestConfirmation::escapeOverAModalClosesOnlyTheConfirmation() {
    // The modal is created after the dialog from init() but opened before it, so the topmost check
    // depends on the order of opening, not of creation.
    auto* modal = new Modal(m_window);
    modal->setTitle(QStringLiteral("Card"));
    modal->setBody(new QWidget);
    modal->open();
    const ConfirmReply reply = confirm(QStringLiteral("Eliminare la card?"), QString());
    QCOMPARE(Modal::topmost(m_window), m_dialog);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(reply.isAnswered());
    QVERIFY(!reply.accepted());
    QVERIFY(!m_dialog->isOpen());
    // One Escape closes one layer. If the key also reached the modal below, this would fail.
    QVERIFY(modal->isOpen());
}

void TestConfirmation::aNewRequestAnswersTheEarlierOneNo() {
    const ConfirmReply first = confirm(QStringLiteral("Prima?"), QString());
    // Asked while the first question is still open. The same dialog stays open and changes over to
    // the new request.
    const ConfirmReply second = confirm(QStringLiteral("Seconda?"), QString(), QStringLiteral("Sì"));
    QVERIFY(first.isAnswered());
    QVERIFY(!first.accepted());
    QVERIFY(m_dialog->isOpen());
    QCOMPARE(m_dialog->findChild<QLabel*>(QStringLiteral("modalTitle"))->text(), QStringLiteral("Seconda?"));

    QTest::mouseClick(m_dialog->findChild<Button*>(QStringLiteral("confirmationConfirm")), Qt::LeftButton);
    QVERIFY(second.accepted());
}

void TestConfirmation::replyDeliversOnceAndSkipsGoneContexts() {
    const ConfirmReply reply = confirm(QStringLiteral("Archiviare?"), QString());
    int calls = 0;
    auto* gone = new QObject;
    reply.then(this, [&calls](bool) { ++calls; });
    // The callbacks add different amounts, so the total tells failures apart: 1 is right, 2 means
    // a double delivery, and 101 means that the callback of the deleted context ran.
    reply.then(gone, [&calls](bool) { calls += 100; });
    delete gone;

    Confirmation::instance().answer(true);
    // The request is already settled, so this second answer must neither call back again nor turn
    // the yes into a no.
    Confirmation::instance().answer(false);
    QCOMPARE(calls, 1);
    QVERIFY(reply.accepted());

    // A callback added after the answer runs at once.
    bool late = false;
    reply.then(this, [&late](bool yes) { late = yes; });
    QVERIFY(late);
}

void TestConfirmation::testHookAnswersWithoutADialog() {
    // Without a dialog the request still becomes pending, and answer() settles it directly, which
    // lets other tests reply without any clicks.
    delete m_dialog;
    m_dialog = nullptr;
    QSignalSpy changed(&Confirmation::instance(), &Confirmation::pendingChanged);
    const ConfirmReply reply = confirm(QStringLiteral("Uscire?"), QString());
    QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Uscire?"));
    Confirmation::instance().answer(true);
    QVERIFY(reply.accepted());
    // One change when the request arrives and one when it is answered.
    QCOMPARE(changed.count(), 2);
}

QTEST_MAIN(TestConfirmation)
#include "tst_confirmation.moc"
