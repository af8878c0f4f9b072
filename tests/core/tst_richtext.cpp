/*
 * Feeds small HTML notes to two readers and compares the text they return: one collects task items
 * with their checked state, the other the list items below a decisions heading. Helpers build the
 * task list markup, and nesting comes from passing the output of one helper to another. Each test
 * is a table of inputs and expected strings in document order, with one call of the reader per
 * row.
 */
#include "core/richtext/NoteReading.h"

#include <QTest>

using namespace velaro;

namespace {

// Task items as "[x] text" / "[ ] text": compact to compare.
QStringList described(const QList<TaskItem>& items) {
    QStringList lines;
    for (const TaskItem& item : items) {
        lines.append((item.checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + item.text);
    }
    return lines;
}

// The value of checked goes into data-checked as it stands, so a row can pass something other than
// true or false. The input element has no checked attribute, which leaves data-checked as the only
// sign of the state. Both places are filled by one arg call, so a %1 inside the body would not be
// replaced.
QString taskItem(const QString& checked, const QString& body) {
    return QStringLiteral("<li data-type=\"taskItem\" data-checked=\"%1\"><label><input type=\"checkbox\"><span></span>"
                          "</label><div>%2</div></li>")
        .arg(checked, body);
}

// Takes one or more taskItem results joined together. The list it returns can be part of another
// item's body, which is how nested lists are made.
QString taskList(const QString& items) {
    return QStringLiteral("<ul data-type=\"taskList\">") + items + QStringLiteral("</ul>");
}

} // namespace

class TestRichText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void extractsTaskItems_data();
    void extractsTaskItems();
    void readsDecisions_data();
    void readsDecisions();
};

void TestRichText::extractsTaskItems_data() {
    QTest::addColumn<QString>("html");
    // Holds strings in the form that described produces, so one comparison covers state, text,
    // order and number of items.
    QTest::addColumn<QStringList>("items");

    QTest::newRow("empty input") << QString() << QStringList();
    // The parent comes before its children: uno, then due and tre from inside it, then quattro.
    QTest::newRow("nested task list gives the parent's own text and the nested items")
        << taskList(taskItem(QStringLiteral("true"),
                             QStringLiteral("<p>uno</p>") +
                                 taskList(taskItem(QStringLiteral("false"), QStringLiteral("<p>due</p>")) +
                                          taskItem(QStringLiteral("true"), QStringLiteral("<p>tre</p>")))) +
                    taskItem(QStringLiteral("false"), QStringLiteral("<p>quattro</p>")))
        << QStringList{QStringLiteral("[x] uno"), QStringLiteral("[ ] due"), QStringLiteral("[x] tre"),
                       QStringLiteral("[ ] quattro")};
    QTest::newRow("a bullet list nested in a task item is not part of its text")
        << taskList(taskItem(QStringLiteral("false"), QStringLiteral("<p>padre</p><ul><li><p>figlio</p></li></ul>")))
        << QStringList{QStringLiteral("[ ] padre")};
    // A body of two spaces is empty once trimmed, so only vero remains.
    QTest::newRow("items without text are left out")
        << taskList(taskItem(QStringLiteral("false"), QStringLiteral("<p>  </p>")) +
                    taskItem(QStringLiteral("false"), QStringLiteral("<p>vero</p>")))
        << QStringList{QStringLiteral("[ ] vero")};
    // The strong tags are dropped, the reference becomes a plain ampersand and the outer spaces
    // go, while the space before Anna stays.
    QTest::newRow("marks and references inside the text, trimmed")
        << taskList(
               taskItem(QStringLiteral("false"), QStringLiteral("<p> <strong>Chiamare</strong> Anna &amp; Co </p>")))
        << QStringList{QStringLiteral("[ ] Chiamare Anna & Co")};
    // The match is exact and case-sensitive. Any other value still gives an item, but an unchecked
    // one.
    QTest::newRow("only data-checked true counts as checked")
        << taskList(taskItem(QStringLiteral("TRUE"), QStringLiteral("<p>a</p>")) +
                    taskItem(QStringLiteral("checked"), QStringLiteral("<p>b</p>")))
        << QStringList{QStringLiteral("[ ] a"), QStringLiteral("[ ] b")};
    QTest::newRow("plain list items are no task items")
        << QStringLiteral("<ul><li><p>punto</p></li></ul><ol><li><p>numero</p></li></ol>") << QStringList();
    QTest::newRow("task items inside a quote are found")
        << QStringLiteral("<blockquote>") +
               taskList(taskItem(QStringLiteral("false"), QStringLiteral("<p>citato</p>"))) +
               QStringLiteral("</blockquote>")
        << QStringList{QStringLiteral("[ ] citato")};
}

void TestRichText::extractsTaskItems() {
    QFETCH(QString, html);
    QFETCH(QStringList, items);
    QCOMPARE(described(extractTaskItems(html)), items);
}

void TestRichText::readsDecisions_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("decisions");

    // The lists before and after the section both hold "no", which must not appear in the result.
    // The next h2 ends the section.
    QTest::newRow("items up to the next section")
        << QStringLiteral("<h2>Riassunto</h2><ul><li><p>no</p></li></ul><h2>Decisioni</h2><ul><li><p>Lancio a marzo</p>"
                          "</li><li><p> Budget 10k </p></li></ul><h2>Action item</h2><ul><li><p>no</p></li></ul>")
        << QStringList{QStringLiteral("Lancio a marzo"), QStringLiteral("Budget 10k")};
    // The heading matches without regard to case or outer spaces, and an item with no paragraph
    // inside counts too.
    QTest::newRow("heading in capitals, as h3")
        << QStringLiteral("<h3> DECISIONI </h3><ol><li>uno</li></ol>") << QStringList{QStringLiteral("uno")};
    // The paragraph is passed over, the lists on both sides of the h4 are collected, the blank
    // item is dropped, and the h3 ends the section before c.
    QTest::newRow("several lists until an h3, an h4 does not stop the walk")
        << QStringLiteral("<h2>Decisioni</h2><p>intro</p><ul><li>a</li></ul><h4>sotto</h4><ol><li>b</li><li> </li></ol>"
                          "<h3>Altro</h3><ul><li>c</li></ul>")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // The result carries the text alone, without the checked state.
    QTest::newRow("task items count as list items")
        << QStringLiteral("<h2>Decisioni</h2>") +
               taskList(taskItem(QStringLiteral("false"), QStringLiteral("<p>deciso</p>")))
        << QStringList{QStringLiteral("deciso")};
    // The second heading ends the first section and does not open another.
    QTest::newRow("only the first decisions heading")
        << QStringLiteral("<h2>Decisioni</h2><ul><li>prima</li></ul><h2>Decisioni</h2><ul><li>seconda</li></ul>")
        << QStringList{QStringLiteral("prima")};
    QTest::newRow("no decisions heading") << QStringLiteral("<h2>Note</h2><ul><li>x</li></ul>") << QStringList();
    // The whole heading text has to match, not just its beginning.
    QTest::newRow("a longer heading is another heading")
        << QStringLiteral("<h2>Decisioni prese</h2><ul><li>x</li></ul>") << QStringList();
    QTest::newRow("a paragraph saying Decisioni is no heading")
        << QStringLiteral("<p>Decisioni</p><ul><li>x</li></ul>") << QStringList();
    QTest::newRow("empty input") << QString() << QStringList();
}

void TestRichText::readsDecisions() {
    QFETCH(QString, html);
    QFETCH(QStringList, decisions);
    QCOMPARE(decisionsOfNote(html), decisions);
}

QTEST_GUILESS_MAIN(TestRichText)
#include "tst_richtext.moc"
