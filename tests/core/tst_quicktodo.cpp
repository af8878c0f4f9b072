#include "core/todos/QuickTodo.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace velaro;
using velaro::test::romeTime;

namespace {

// Tuesday 4 March 2025 in Rome.
ManualClock tuesday() {
    // Relative dates in the tables count from this day: domani is 2025-03-05 and lunedì is the
    // following Monday, 2025-03-10. Moving it means recomputing them.
    return ManualClock(romeTime(2025, 3, 4, 10, 0));
}

RecordList<TodoList> listsNamed(const QStringList& names) {
    RecordList<TodoList> lists;
    int n = 0;
    for (const QString& name : names) {
        TodoList list;
        list.id = QStringLiteral("tl%1").arg(++n);
        list.name = name;
        // Going by ascending order would try the last list first: with Progetto A at -1 and
        // Progetti at -2, #prog would pick tl2 instead of the expected tl1.
        list.order = -n; // navigation order must not matter to matching
        lists.append(makeRecord<TodoList>(list));
    }
    return lists;
}

// Position makes these tl1, tl2 and tl3, and the expected values use those ids, so add new names
// at the end.
const QStringList kLists{"Follow up", "Personale", "Più avanti"};

} // namespace

// Results are compared field by field, so a failure points to the field that differs. QCOMPARE
// leaves the slot at the first mismatch, and the fields after it go unchecked for that row.
class TestQuickTodo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void fields_data();
    void fields();
    void dialogTarget_data();
    void dialogTarget();
};

void TestQuickTodo::parse_data() {
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ParsedQuickTodo>("expected");

    using P = ParsedQuickTodo;
    const Nullable<QString> none;
    const Nullable<QString> tomorrow = QStringLiteral("2025-03-05");
    const Nullable<QString> nextMonday = QStringLiteral("2025-03-10");
    const std::optional<QString> noList;

    QTest::newRow("the placeholder's example with a list Follow up")
        << kLists << "Chiamare Bruno domani !alta #follow" << P{"Chiamare Bruno", tomorrow, "high", "tl1"};
    // No list name starts with follow here, so the token is not dropped but stays in the title as
    // typed.
    QTest::newRow("the placeholder's example without such a list")
        << QStringList{"Personale"} << "Chiamare Bruno domani !alta #follow"
        << P{"Chiamare Bruno #follow", tomorrow, "high", noList};
    QTest::newRow("a list token matches by prefix") << kLists << "Spesa #pers" << P{"Spesa", none, none, "tl2"};
    // The name loses its blanks as well as its accents, so Più avanti is matched as piuavanti.
    QTest::newRow("without accents or blanks") << kLists << "Idea #piuavanti" << P{"Idea", none, none, "tl3"};
    QTest::newRow("the token's own accents and case are folded")
        << kLists << "Idea #PIÙ" << P{"Idea", none, none, "tl3"};
    QTest::newRow("a later list token replaces an earlier one")
        << kLists << "#follow Spesa #pers" << P{"Spesa", none, none, "tl2"};
    QTest::newRow("the first list in document order wins")
        << QStringList{"Progetto A", "Progetti"} << "#prog x" << P{"x", none, none, "tl1"};
    // C# does not begin with #, and a # alone carries no text to match; taken as an empty prefix
    // it would fit every list.
    QTest::newRow("a lone # is a word") << kLists << "C# e #" << P{"C# e #", none, none, noList};
    QTest::newRow("the first date word only")
        << kLists << "Riunione lunedì lunedì" << P{"Riunione lunedì", nextMonday, none, noList};
    QTest::newRow("a date word in any case, with a trailing full stop")
        << kLists << "Lun. riunione" << P{"riunione", nextMonday, none, noList};
    // Day first: 12 November, not 11 December.
    QTest::newRow("day and month") << kLists << "Pagare 12/11" << P{"Pagare", "2025-11-12", none, noList};
    QTest::newRow("several blanks become one")
        << kLists << "  Comprare \t  latte   e\u00a0pane " << P{"Comprare latte e pane", none, none, noList};
    QTest::newRow("only a priority: empty title") << kLists << "!!" << P{"", none, "medium", noList};
    QTest::newRow("a lone ! is low") << kLists << "!" << P{"", none, "low", noList};
    QTest::newRow("!!! is high") << kLists << "Deploy !!!" << P{"Deploy", none, "high", noList};
    QTest::newRow("priority words in any case") << kLists << "Deploy !HIGH" << P{"Deploy", none, "high", noList};
    QTest::newRow("a later priority replaces an earlier one")
        << kLists << "!alta Deploy !bassa" << P{"Deploy", none, "low", noList};
    QTest::newRow("!media and !low") << kLists << "a !media b !low" << P{"a b", none, "low", noList};
    QTest::newRow("other ! words stay") << kLists << "Deploy !urgente" << P{"Deploy !urgente", none, none, noList};
    // Tokens may stand anywhere: #pers, domani and ! are removed and the remaining words close up
    // in their order. dopodomani stays in the title, the date being set already.
    QTest::newRow("every token at once") << kLists << "#pers domani Fare ! la spesa dopodomani"
                                         << P{"Fare la spesa dopodomani", tomorrow, "low", "tl2"};
    QTest::newRow("nothing") << kLists << "   " << P{"", none, none, noList};
}

void TestQuickTodo::parse() {
    QFETCH(QStringList, lists);
    QFETCH(QString, text);
    QFETCH(ParsedQuickTodo, expected);
    const ParsedQuickTodo parsed = parseQuickTodo(text, listsNamed(lists), tuesday());
    QCOMPARE(parsed.title, expected.title);
    QCOMPARE(parsed.dueDate, expected.dueDate);
    QCOMPARE(parsed.priority, expected.priority);
    QCOMPARE(parsed.listId, expected.listId);
}

void TestQuickTodo::fields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QuickTodoTarget>("target");
    QTest::addColumn<std::optional<QuickTodoFields>>("expected");

    using F = QuickTodoFields;
    const Nullable<QString> none;
    const QuickTodoTarget home{none, true};
    const QuickTodoTarget inbox{none, false};
    const QuickTodoTarget personal{QStringLiteral("tl2"), false};

    QTest::newRow("home: marked for today")
        << "Comprare latte" << home << std::optional(F{"Comprare latte", none, none, none, "2025-03-04"});
    // A date in the text replaces the mark for today: dueDate is 2025-03-05 and myDay stays null.
    QTest::newRow("home with a date: due, not marked")
        << "Comprare latte domani" << home << std::optional(F{"Comprare latte", "2025-03-05", none, none, none});
    QTest::newRow("a user list files there")
        << "Spesa !alta" << personal << std::optional(F{"Spesa", none, "high", "tl2", none});
    QTest::newRow("a list token wins over the field's list")
        << "Richiamare #follow" << personal << std::optional(F{"Richiamare", none, none, "tl1", none});
    QTest::newRow("no list: the Inbox") << "Richiamare" << inbox
                                        << std::optional(F{"Richiamare", none, none, none, none});
    QTest::newRow("only tokens: nothing is created") << "!! domani" << home << std::optional<F>();
    QTest::newRow("blank: nothing is created") << "   " << inbox << std::optional<F>();
}

void TestQuickTodo::fields() {
    QFETCH(QString, text);
    QFETCH(QuickTodoTarget, target);
    QFETCH(std::optional<QuickTodoFields>, expected);
    // One clock serves both calls, so domani and the mark for today are worked out from the same
    // day.
    const ManualClock clock = tuesday();
    const std::optional<QuickTodoFields> fields =
        quickTodoFields(parseQuickTodo(text, listsNamed(kLists), clock), target, clock);
    // Must precede any access through the two optionals. Once it passes, both hold a value or
    // neither does, so testing fields alone also covers expected.
    QCOMPARE(fields.has_value(), expected.has_value());
    if (!fields)
        return;
    QCOMPARE(fields->title, expected->title);
    QCOMPARE(fields->dueDate, expected->dueDate);
    QCOMPARE(fields->priority, expected->priority);
    QCOMPARE(fields->listId, expected->listId);
    QCOMPARE(fields->myDay, expected->myDay);
}

void TestQuickTodo::dialogTarget_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<QuickTodoTarget>("expected");

    const Nullable<QString> none;
    QTest::newRow("home: Inbox, marked for today") << Route::home() << QuickTodoTarget{none, true};
    QTest::newRow("a user list on the todo page")
        << Route::todo("tl2") << QuickTodoTarget{QStringLiteral("tl2"), false};
    // today is not the id of a list in the document, and despite its name it does not set
    // marksToday.
    QTest::newRow("a smart list: Inbox") << Route::todo("today") << QuickTodoTarget{none, false};
    QTest::newRow("a list that is gone: Inbox") << Route::todo("tl9") << QuickTodoTarget{none, false};
    QTest::newRow("a board: Inbox") << Route::board("b1") << QuickTodoTarget{none, false};
}

void TestQuickTodo::dialogTarget() {
    QFETCH(Route, route);
    QFETCH(QuickTodoTarget, expected);
    WorkspaceDocument doc;
    doc.todoLists = listsNamed(kLists);
    const QuickTodoTarget target = quickTodoDialogTarget(route, doc);
    QCOMPARE(target.listId, expected.listId);
    QCOMPARE(target.marksToday, expected.marksToday);
}

QTEST_GUILESS_MAIN(TestQuickTodo)
#include "tst_quicktodo.moc"
