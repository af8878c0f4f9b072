#include "core/todos/TodoOperations.h"
#include "tests/ui/ShellFixture.h"
#include "ui/shell/OverlayHost.h"
#include "ui/todos/QuickTodoDialog.h"
#include "ui/todos/QuickTodoField.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Lists named as given, with ids l1, l2, ...
WorkspaceDocument withLists(const QStringList& names) {
    WorkspaceDocument doc = createEmptyDocument();
    for (const QString& name : names) {
        TodoList list;
        // The size is read before the append, so the first list becomes l1 and the second l2; the
        // expected listId values rely on this.
        list.id = QStringLiteral("l%1").arg(doc.todoLists.size() + 1);
        list.name = name;
        list.icon = QStringLiteral("📌");
        list.color = QStringLiteral("sky");
        doc.todoLists.append(makeRecord<TodoList>(list));
    }
    return doc;
}

// Types the text key by key; letters beyond ASCII ("lunedì") arrive as the text of a key press, as from a keyboard
// layout that has them.
void type(QWidget* widget, const QString& text) {
    for (const QChar letter : text) {
        // The ì of "lunedì" is U+00EC, 236, so it takes the second branch, where the text travels
        // with the event and no key code has to be found.
        if (letter.unicode() < 128) {
            QTest::keyClick(widget, char(letter.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        }
    }
}

// Mod+Shift+T where the keys go now.
void pressNewTodo(const ShellFixture& f) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : f.window.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
}

// Folds an unset value and an empty string into one, so a data row can write "" for a field that
// must hold nothing. A comparison through it can't tell the two apart.
QString orEmpty(const Nullable<QString>& value) {
    return value.value_or(QString());
}

} // namespace

class TestQuickTodo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tuesday 4 March 2025: tomorrow is the 5th, the next Monday the 10th.
    void typedLineBecomesTheTodo_data() {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<bool>("marksToday");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("listId");
        QTest::addColumn<QString>("myDay");

        QTest::newRow("every token") << QStringList{"Follow up"} << false << "Chiamare Bruno domani !alta #follow"
                                     << "Chiamare Bruno"
                                     << "2025-03-05"
                                     << "high"
                                     << "l1"
                                     << "";
        // The same text as above, but without lists: #follow finds nothing and stays in the title,
        // so no typed word is lost, while the date and the priority are still taken out.
        QTest::newRow("a list token that names no list stays")
            << QStringList{} << false << "Chiamare Bruno domani !alta #follow"
            << "Chiamare Bruno #follow"
            << "2025-03-05"
            << "high"
            << ""
            << "";
        // With ù folded to u and the blank dropped, "Più avanti" begins with piuavanti. It is the
        // second list, hence l2.
        QTest::newRow("list by prefix, accents and blanks aside")
            << QStringList{"Personale", "Più avanti"} << false << "Leggere #piuavanti"
            << "Leggere"
            << ""
            << ""
            << "l2"
            << "";
        // The first lunedì becomes Monday the 10th; the second stays a plain word of the title.
        QTest::newRow("only the first date word") << QStringList{} << false << "Riunione lunedì lunedì"
                                                  << "Riunione lunedì"
                                                  << "2025-03-10"
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("blanks between words") << QStringList{} << false << "Comprare    latte"
                                              << "Comprare latte"
                                              << ""
                                              << ""
                                              << ""
                                              << "";
        // The mark fills myDay with the current day and leaves the due date empty.
        QTest::newRow("marked for today") << QStringList{} << true << "Comprare latte"
                                          << "Comprare latte"
                                          << ""
                                          << ""
                                          << ""
                                          << "2025-03-04";
        // A typed date wins over the mark: the due date is set to the 5th and myDay stays empty.
        QTest::newRow("a date instead of today") << QStringList{} << true << "Comprare latte domani"
                                                 << "Comprare latte"
                                                 << "2025-03-05"
                                                 << ""
                                                 << ""
                                                 << "";
        QTest::newRow("a lone ! is a priority") << QStringList{} << false << "Pagare ! bolletta"
                                                << "Pagare bolletta"
                                                << ""
                                                << "low"
                                                << ""
                                                << "";
    }

    void typedLineBecomesTheTodo() {
        QFETCH(QStringList, lists);
        QFETCH(bool, marksToday);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, due);
        QFETCH(QString, priority);
        QFETCH(QString, listId);
        QFETCH(QString, myDay);

        // The field is built on the fixture's store, so the fixture is declared first and
        // destroyed last.
        ShellFixture f(withLists(lists));
        QuickTodoField field(f.store);
        field.setTarget({std::nullopt, marksToday});
        field.show();
        // The spy has to be connected before Return is pressed, or it would miss the signal.
        QSignalSpy created(&field, &QuickTodoField::created);
        type(field.input(), text);
        QTest::keyClick(field.input(), Qt::Key_Return);

        // Checked before first() is called below, which needs a non-empty list.
        QCOMPARE(created.count(), 1);
        const Ptr<Todo> todo = findTodo(f.store.data(), created.first().first().toString());
        QVERIFY(todo);
        QCOMPARE(todo->title, title);
        QCOMPARE(orEmpty(todo->dueDate), due);
        QCOMPARE(orEmpty(todo->priority), priority);
        QCOMPARE(orEmpty(todo->listId), listId);
        QCOMPARE(orEmpty(todo->myDay), myDay);
        QVERIFY(field.input()->text().isEmpty());
    }

    // Labels and the Enter hint follow the text without Return being pressed, and #fol is already
    // enough to find "Follow up". The field must be shown first, because isVisible() is false for
    // the child of a hidden widget.
    void tokensShowWhileTyping() {
        ShellFixture f(withLists({QStringLiteral("Follow up")}));
        QuickTodoField field(f.store);
        field.show();
        QTest::keyClicks(field.input(), QStringLiteral("Chiamare domani !alta #fol"));
        QCOMPARE(field.tokenLabels(),
                 (QStringList{QStringLiteral("📅 Domani"), QStringLiteral("⚑ Alta"), QStringLiteral("📌 Follow up")}));
        QVERIFY(field.findChild<QWidget*>(QStringLiteral("quickTodoEnterHint"))->isVisible());
        field.input()->clear();
        QVERIFY(field.tokenLabels().isEmpty());
        QVERIFY(!field.findChild<QWidget*>(QStringLiteral("quickTodoEnterHint"))->isVisible());
    }

    // The text is not touched after the list is created, so the field has to read it again when
    // the store changes. Letter case is ignored: #casa finds "Casa".
    void aListMadeWhileTypingIsRecognised() {
        ShellFixture f;
        QuickTodoField field(f.store);
        field.show();
        QTest::keyClicks(field.input(), QStringLiteral("Riparare #casa"));
        QVERIFY(field.tokenLabels().isEmpty());
        createTodoList(f.store, {{QStringLiteral("name"), QStringLiteral("Casa")}});
        QCOMPARE(field.tokenLabels().size(), 1);
        // No icon is given for the new list, so just the end of the label is compared.
        QVERIFY(field.tokenLabels().first().endsWith(QStringLiteral("Casa")));
    }

    void tokensAloneCreateNothing() {
        ShellFixture f;
        QuickTodoField field(f.store);
        field.show();
        QTest::keyClicks(field.input(), QStringLiteral("!!"));
        QCOMPARE(field.tokenLabels(), QStringList{QStringLiteral("⚑ Media")});
        QTest::keyClick(field.input(), Qt::Key_Return);
        QVERIFY(f.store.data().todos.isEmpty());
        QVERIFY(f.store.past().empty());
        QCOMPARE(field.input()->text(), QStringLiteral("!!"));
    }

    void dialogOpensAnywhereAndFilesByTheRoute() {
        ShellFixture f(withLists({QStringLiteral("Casa")}));
        f.store.navigate(Route::todo(QStringLiteral("l1")));
        pressNewTodo(f);
        QVERIFY(f.store.overlays().quickTodoOpen);
        auto* dialog = qobject_cast<QuickTodoDialog*>(f.window->overlays()->overlay(OverlayKind::QuickTodo));
        QVERIFY(dialog);
        // Focus may arrive only after the event loop has run, so this waits instead of comparing
        // once.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->field()->input());
        QTest::keyClicks(dialog->field()->input(), QStringLiteral("Pagare affitto"));
        QTest::keyClick(dialog->field()->input(), Qt::Key_Return);
        QCOMPARE(f.store.data().todos.size(), 1);
        QCOMPARE(orEmpty(f.store.data().todos.first()->listId), QStringLiteral("l1"));
        QVERIFY(!orEmpty(f.store.data().todos.first()->myDay).size());
        QTRY_VERIFY(!dialog->isOpen());
        QVERIFY(!f.store.overlays().quickTodoOpen);

        // Over the home page the next one is for today; Escape closes without creating anything.
        f.store.navigate(Route::home());
        pressNewTodo(f);
        // The pointer from the first opening is used again, so the dialog object must survive
        // closing and come back with an empty input and a target worked out from the current
        // route.
        QTRY_VERIFY(dialog->isOpen());
        QVERIFY(dialog->field()->input()->text().isEmpty());
        QCOMPARE(dialog->field()->target(), (QuickTodoTarget{std::nullopt, true}));
        QTest::keyClicks(dialog->field()->input(), QStringLiteral("Da non salvare"));
        QTest::keyClick(dialog->field()->input(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isOpen());
        QVERIFY(!f.store.overlays().quickTodoOpen);
        QCOMPARE(f.store.data().todos.size(), 1);
    }
};

QTEST_MAIN(TestQuickTodo)
#include "tst_quicktodo.moc"
