/*
 * Checks InlineField, a text field that grows with its content, in its single-line and multi-line
 * modes. The tests type, paste and press keys, then look at text, height and focus. init() builds
 * an active window with a column layout, and addField() puts the field under test at its top.
 */
#include "ui/widgets/InlineField.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace velaro;

class TestInlineField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void enterInSingleLine_data();
    void enterInSingleLine();
    void singleLineDropsLineBreaks_data();
    void singleLineDropsLineBreaks();
    void multiLineBreaksAndGrows();
    void growsWhenTextWraps();
    void escapeLeavesTheField_data();
    void escapeLeavesTheField();
    void autoFocusSelectsAll();

private:
    InlineField* addField(InlineField::Mode mode);

    QWidget* m_window = nullptr;
    QLineEdit* m_other = nullptr;
};

void TestInlineField::init() {
    m_window = new QWidget;
    m_window->resize(400, 300);
    auto* layout = new QVBoxLayout(m_window);
    m_other = new QLineEdit(m_window);
    layout->addWidget(m_other);
    // The stretch takes the spare height, so a field placed above keeps the height its content
    // asks for.
    layout->addStretch(1);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestInlineField::cleanup() {
    delete m_window;
}

InlineField* TestInlineField::addField(InlineField::Mode mode) {
    auto* field = new InlineField(mode, m_window);
    // The cast holds because init() gave the window a QVBoxLayout.
    static_cast<QVBoxLayout*>(m_window->layout())->insertWidget(0, field);
    // The window is already visible, so a new child has to be shown here for the tests to focus
    // and measure it at once.
    field->show();
    return field;
}

void TestInlineField::enterInSingleLine_data() {
    QTest::addColumn<bool>("withAction");
    QTest::newRow("Enter runs the action") << true;
    QTest::newRow("without action Enter leaves the field") << false;
}

void TestInlineField::enterInSingleLine() {
    QFETCH(bool, withAction);
    InlineField* field = addField(InlineField::Mode::SingleLine);
    int actions = 0;
    if (withAction) {
        field->setEnterAction([&actions] { ++actions; });
    }
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Nuova card"));
    QTest::keyClick(field, Qt::Key_Return);
    // Enter must not add a line break in either row. With an action it runs once and the focus
    // stays, without one the field gives up the focus.
    QCOMPARE(field->text(), QStringLiteral("Nuova card"));
    QCOMPARE(actions, withAction ? 1 : 0);
    QCOMPARE(field->hasFocus(), withAction);
}

void TestInlineField::singleLineDropsLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The break is removed, not replaced by a space, so the words run together.
    QTest::newRow("a line break") << QStringLiteral("riga uno\nriga due") << QStringLiteral("riga unoriga due");
    QTest::newRow("Windows line breaks") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("ab");
}

void TestInlineField::singleLineDropsLineBreaks() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    InlineField* field = addField(InlineField::Mode::SingleLine);
    field->setText(text);
    QCOMPARE(field->text(), expected);

    // Pasted text loses its line breaks too.
    field->clear();
    field->setFocus();
    // Pasting takes a different path into the document than setText(), so it needs a check of its
    // own.
    QApplication::clipboard()->setText(text);
    field->paste();
    QCOMPARE(field->text(), expected);
}

void TestInlineField::multiLineBreaksAndGrows() {
    InlineField* field = addField(InlineField::Mode::MultiLine);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("prima"));
    // Measured with text already in the field, so only the second line can explain the growth.
    const int oneLine = field->height();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("seconda"));
    QCOMPARE(field->text(), QStringLiteral("prima\nseconda"));
    QVERIFY(field->height() > oneLine);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->verticalScrollBar()->isVisible(), false);
}

void TestInlineField::growsWhenTextWraps() {
    InlineField* field = addField(InlineField::Mode::SingleLine);
    field->setText(QStringLiteral("breve"));
    // Lets the pending layout finish, so the one-line height used for comparison is the settled
    // one.
    QCoreApplication::processEvents();
    const int oneLine = field->height();
    // About 280 characters can't fit on one line in a window 400 pixels wide. No events are
    // processed afterwards, so the height must follow within setText().
    field->setText(QString(QStringLiteral("parola ")).repeated(40));
    // Any padding counts once however many lines there are, so two lines can be less than twice as
    // high as one. With a one-line height of 28 the bound is 48.
    QVERIFY(field->height() >= 2 * oneLine - 8);
    // Wrapping is only visual and must not put breaks into the text.
    QVERIFY(!field->text().contains(QLatin1Char('\n')));
    // Everything stays visible: nothing scrolls.
    QCOMPARE(field->verticalScrollBar()->maximum(), 0);
}

void TestInlineField::escapeLeavesTheField_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("single-line") << int(InlineField::Mode::SingleLine);
    QTest::newRow("multi-line") << int(InlineField::Mode::MultiLine);
}

void TestInlineField::escapeLeavesTheField() {
    QFETCH(int, mode);
    InlineField* field = addField(InlineField::Mode(mode));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("testo"));
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->hasFocus());
    // Escape only leaves the field. It doesn't undo what was typed.
    QCOMPARE(field->text(), QStringLiteral("testo"));
}

void TestInlineField::autoFocusSelectsAll() {
    // Built without addField(), which would show the field before auto focus is switched on. It
    // has no parent until the layout hands it to the window.
    auto* field = new InlineField(InlineField::Mode::SingleLine);
    field->setText(QStringLiteral("Titolo"));
    field->setAutoFocus(true);
    static_cast<QVBoxLayout*>(m_window->layout())->insertWidget(0, field);
    field->show();
    // Focus may arrive only after some events, so this keeps checking for a while instead of once.
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->textCursor().selectedText(), QStringLiteral("Titolo"));
}

QTEST_MAIN(TestInlineField)
#include "tst_inlinefield.moc"
