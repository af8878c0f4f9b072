/*
 * Checks how editor HTML becomes Markdown at three levels: the body alone through htmlToMarkdown,
 * a whole note through noteMarkdown and noteMarkdownFileName, and the exported text read back by
 * an external CommonMark renderer. The first two compare exact strings taken from data rows, so
 * one changed space or blank line fails them. The last compares outlines instead, setting what the
 * renderer understood against the structure of the source HTML. taskItem and taskList build the
 * nested task markup used by both a conversion row and the round trip.
 */
#include "core/document/Note.h"
#include "core/richtext/Markdown.h"
#include "core/richtext/NoteReading.h"
#include "core/time/Clock.h"
#include "tests/support/MarkdownOutline.h"
#include "tests/support/SkipWithout.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The input carries no checked attribute even inside a done item, so the state can only be read
// from data-checked on the list item.
const QString kCheckbox = QStringLiteral("<label><input type=\"checkbox\"><span></span></label>");

// The body is inserted as HTML without escaping, which lets a caller nest a whole taskList in it.
// The arg call applies to the opening tag only, before the body is appended, so a percent sign in
// the body is left alone.
QString taskItem(bool checked, const QString& body) {
    return QStringLiteral("<li data-type=\"taskItem\" data-checked=\"%1\">")
               .arg(checked ? QStringLiteral("true") : QStringLiteral("false")) +
           kCheckbox + QStringLiteral("<div>") + body + QStringLiteral("</div></li>");
}

QString taskList(const QString& items) {
    return QStringLiteral("<ul data-type=\"taskList\">") + items + QStringLiteral("</ul>");
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the rows for the slot
// of the same name, which then runs once per row.
class TestMarkdown : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsEditorHtml_data();
    void convertsEditorHtml();
    void deeplyNestedInputKeepsItsText_data();
    void deeplyNestedInputKeepsItsText();
    void exportsNote_data();
    void exportsNote();
    void exportParsesAsCommonMarkWithTheSameStructure();
};

void TestMarkdown::convertsEditorHtml_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("markdown");

    // QString equality treats null and empty as equal, so this row asks for no text but does not
    // tell the two apart.
    QTest::newRow("empty input") << QString() << QString();
    QTest::newRow("only an empty paragraph") << QStringLiteral("<p></p>") << QString();
    // The empty paragraph must add nothing: counted as a block, it would put a second gap between
    // the heading and the list.
    QTest::newRow("heading, empty paragraph and list leave one blank line")
        << QStringLiteral("<h2>Decisioni</h2><p></p><ul><li><p>A</p></li><li><p>B</p></li></ul>")
        << QStringLiteral("## Decisioni\n\n- A\n- B");
    QTest::newRow("headings of three levels and a rule")
        << QStringLiteral("<h1>Uno</h1><hr><h3>Tre</h3>") << QStringLiteral("# Uno\n\n---\n\n### Tre");
    // The nested list is indented by two spaces, the width of the "- " marker, which is what makes
    // CommonMark read it as a child of the first item.
    QTest::newRow("checked task item holding an unchecked one")
        << taskList(
               taskItem(true, QStringLiteral("<p>one</p>") + taskList(taskItem(false, QStringLiteral("<p>two</p>")))))
        << QStringLiteral("- [x] one\n  - [ ] two");
    QTest::newRow("task item without its div, as the assistant writes it")
        << QStringLiteral(
               "<ul data-type=\"taskList\"><li data-type=\"taskItem\" data-checked=\"false\"><p>crit</p></li></ul>")
        << QStringLiteral("- [ ] crit");
    // The start value 3 is dropped and the items are numbered from 1 by position.
    QTest::newRow("ordered list in a bullet item restarts at 1, whatever its start")
        << QStringLiteral(
               "<ul><li><p>a</p><ol start=\"3\"><li><p>x</p></li><li><p>y</p></li></ol></li><li><p>b</p></li></ul>")
        << QStringLiteral("- a\n  1. x\n  2. y\n- b");
    // Inside the fence the character references are decoded and nothing else is touched, so "# no"
    // stays code and does not become a heading.
    QTest::newRow("code block kept raw") << QStringLiteral("<pre><code>a * b _c_ &lt;tag&gt;\n# no</code></pre>")
                                         << QStringLiteral("```\na * b _c_ <tag>\n# no\n```");
    QTest::newRow("stars and hashes are not escaped")
        << QStringLiteral("<p>5 * 3 # non è un titolo _ok_</p>") << QStringLiteral("5 * 3 # non è un titolo _ok_");
    QTest::newRow("link without href") << QStringLiteral("<p><a>testo</a></p>") << QStringLiteral("[testo]()");
    QTest::newRow("link with href") << QStringLiteral(
                                           "<p>vedi <a href=\"https://velaro.it/x?a=1&amp;b=2\">sito</a></p>")
                                    << QStringLiteral("vedi [sito](https://velaro.it/x?a=1&b=2)");
    // The outer tag gives the outer mark: strong around em becomes ** around _. The b and i tags
    // give the same marks as strong and em.
    QTest::newRow("marks nest in HTML order, underline dropped")
        << QStringLiteral("<p><strong><em>both</em></strong> <s>gone</s> <u>under</u> <code>x</code> <mark>hi</mark> "
                          "<b>b</b><i>i</i></p>")
        << QStringLiteral("**_both_** ~~gone~~ under `x` ==hi== **b**_i_");
    // Two blanks before the line break are CommonMark's hard break; without them the lines would
    // flow together when rendered.
    QTest::newRow("hard line break") << QStringLiteral("<p>uno<br>due</p>") << QStringLiteral("uno  \ndue");
    // Blocks inside a quote are joined by a single line break, unlike top-level blocks, which are
    // separated by a blank line.
    QTest::newRow("quote prefixes each child block")
        << QStringLiteral("<blockquote><p>one</p><h2>two</h2></blockquote>") << QStringLiteral("> one\n> ## two");
    QTest::newRow("loose top-level text is ignored")
        << QStringLiteral("testo libero<p>tenuto</p>") << QStringLiteral("tenuto");
    QTest::newRow("other elements reduce to their text")
        << QStringLiteral("<h4>Quattro</h4><div><p>in</p></div>") << QStringLiteral("Quattro\n\nin");
    QTest::newRow("character references decoded, nothing escaped")
        << QStringLiteral("<p>a &amp; b &lt;c&gt; &quot;d&quot;</p>") << QStringLiteral("a & b <c> \"d\"");
    QTest::newRow("loose text inside a list item is not taken")
        << QStringLiteral("<ul><li>sciolto<p>tenuto</p></li></ul>") << QStringLiteral("- tenuto");
    QTest::newRow("several blocks of one item joined by a blank")
        << QStringLiteral("<ul><li><p>uno</p><p>due</p></li></ul>") << QStringLiteral("- uno due");
    // HTML parsing rules reopen an unclosed strong in the next paragraph, so both paragraphs come
    // out bold.
    QTest::newRow("unclosed tags are repaired by the parser")
        << QStringLiteral("<p><strong>aperto<p>dopo") << QStringLiteral("**aperto**\n\n**dopo**");
}

void TestMarkdown::convertsEditorHtml() {
    QFETCH(QString, html);
    QFETCH(QString, markdown);
    QCOMPARE(htmlToMarkdown(html), markdown);
}

void TestMarkdown::deeplyNestedInputKeepsItsText_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("past the depth kept as elements") << 300;
    QTest::newRow("past the depth given to the parser") << 3000;
    QTest::newRow("hostile depth, which the parser would take minutes over") << 100000;
}

// The same input goes through three readers of note HTML, and each has to cope with the depth. At
// 100000 levels the div tags alone are 1.1 million characters. The leading paragraph shows that
// content before the nesting survives too.
void TestMarkdown::deeplyNestedInputKeepsItsText() {
    QFETCH(int, depth);
    const QString html = QStringLiteral("<p>inizio</p>") + QStringLiteral("<div>").repeated(depth) +
                         QStringLiteral("<b>fondo</b>") + QStringLiteral("</div>").repeated(depth);
    // The bold mark is lost, as content under a div is reduced to its text, but the words must
    // remain.
    QCOMPARE(htmlToMarkdown(html), QStringLiteral("inizio\n\nfondo"));
    QCOMPARE(decisionsOfNote(html), QStringList());
    QCOMPARE(extractTaskItems(html), QList<TaskItem>());
}

void TestMarkdown::exportsNote_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("titled note") << QStringLiteral("Call con Anna") << QStringLiteral("<p>Ciao</p>")
                                 << QStringLiteral("# Call con Anna\n\nCiao\n")
                                 << QStringLiteral("call-con-anna-2026-12-15-1030.md");
    // An empty title falls back to "Nota" in the heading and "nota" in the file name. The three
    // line breaks are the two after the heading, an empty body, and the one that ends the file.
    QTest::newRow("empty title and content")
        << QString() << QString() << QStringLiteral("# Nota\n\n\n") << QStringLiteral("nota-2026-12-15-1030.md");
}

void TestMarkdown::exportsNote() {
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, file);
    QFETCH(QString, fileName);
    // The date and time in the file name come from this clock, 10:30 giving "1030"; the note
    // itself has no dates set.
    const ManualClock clock(test::romeTime(2026, 12, 15, 10, 30));
    Note note;
    note.title = title;
    note.content = content;
    QCOMPARE(noteMarkdown(note), file);
    QCOMPARE(noteMarkdownFileName(note, clock), fileName);
}

void TestMarkdown::exportParsesAsCommonMarkWithTheSameStructure() {
    const QString cmark = QStandardPaths::findExecutable(QStringLiteral("cmark-gfm"));
    if (cmark.isEmpty()) {
        VELARO_SKIP_WITHOUT(QStringLiteral("cmark-gfm (Debian package cmark-gfm)"));
    }
    Note note;
    note.title = QStringLiteral("Riunione settimanale");
    note.content = QStringLiteral("<h2>Decisioni</h2><p></p><ul><li><p>Lancio a <strong>marzo</strong></p></li>"
                                  "<li><p>Budget</p><ol><li><p>primo</p></li><li><p>secondo</p></li></ol></li></ul>"
                                  "<h3>Action item</h3>") +
                   taskList(taskItem(true, QStringLiteral("<p>Preparare demo</p>") +
                                               taskList(taskItem(false, QStringLiteral("<p>Slide</p>")))) +
                            taskItem(false, QStringLiteral("<p>Inviare <em>recap</em></p>"))) +
                   QStringLiteral("<blockquote><p>citazione</p></blockquote><pre><code>x = 1</code></pre><p>fine</p>");

    QProcess process;
    // Checkboxes are an extension to CommonMark; without it "[x]" would be rendered as plain text
    // and the outline would not match.
    process.start(cmark, {QStringLiteral("--extension"), QStringLiteral("tasklist"), QStringLiteral("--to"),
                          QStringLiteral("html")});
    QVERIFY(process.waitForStarted());
    process.write(noteMarkdown(note).toUtf8());
    // The renderer reads its input up to the end of file, so the channel must be closed before
    // waiting, or the process would not finish.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    const QString rendered = QString::fromUtf8(process.readAllStandardOutput());

    // Two leading blanks stand for one level of nesting. The quote, the code block and the closing
    // paragraph of the note do not appear in the outline.
    const QStringList structure{
        QStringLiteral("h2 Decisioni"),
        QStringLiteral("Lancio a marzo"),
        QStringLiteral("Budget"),
        QStringLiteral("  primo"),
        QStringLiteral("  secondo"),
        QStringLiteral("h3 Action item"),
        QStringLiteral("[x] Preparare demo"),
        QStringLiteral("  [ ] Slide"),
        QStringLiteral("[ ] Inviare recap"),
    };
    // Checking the source HTML first proves the expected list itself, so the next comparison
    // really sets the export against the note. The one difference allowed there is the h1 that the
    // export makes from the title.
    QCOMPARE(outlineOf(note.content), structure);
    QCOMPARE(outlineOf(rendered), QStringList{QStringLiteral("h1 Riunione settimanale")} + structure);
}

QTEST_GUILESS_MAIN(TestMarkdown)
#include "tst_markdown.moc"
