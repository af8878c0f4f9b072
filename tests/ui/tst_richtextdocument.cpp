/*
 * Checks the conversion between stored HTML and QTextDocument in both directions, with
 * loadStoredHtml() reading and storedHtml() writing. The two table-driven tests go through
 * roundTrip(): stored forms must come back unchanged, while other HTML must come back as the
 * reduced form given in its row. Two more tests cover a document emptied by editing and the words
 * of whole workspaces. The work is done on bare documents, with no editor widget.
 */
#include "bench/WorkspaceGenerator.h"
#include "core/sample/SampleWorkspace.h"
#include "core/util/Text.h"
#include "tests/support/TestSupport.h"
#include "ui/richtext/RichTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace velaro;

namespace {

// Each call uses a new document, so no formats or lists carry over between texts. A mismatch can
// come from reading or from writing; the result alone does not tell which.
QString roundTrip(const QString& html) {
    QTextDocument document;
    richtext::loadStoredHtml(document, html);
    return richtext::storedHtml(document);
}

// Builds the full stored form of a task item. The state is written twice, in data-checked and in
// the checked attribute of the input, and both must agree. The blocks go in unescaped so that they
// can hold a nested list, and the single arg() call fills all places in one pass, so a percent
// sign followed by a digit in them is not replaced.
QString task(bool checked, const QString& blocks) {
    return QStringLiteral(
               "<li data-type=\"taskItem\" data-checked=\"%1\"><label><input type=\"checkbox\"%2><span></span>"
               "</label><div>%3</div></li>")
        .arg(checked ? u"true" : u"false", checked ? u" checked=\"checked\"" : u"", blocks);
}

} // namespace

class TestRichTextDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every stored form, and forms inside forms, reads in and writes back byte for byte.
    void storedFormsRoundTrip_data() {
        // One column is both input and expected output, so a row added here promises that this
        // exact text is stable.
        QTest::addColumn<QString>("html");
        // No text stays the empty string and does not turn into an empty paragraph; the next row
        // shows that an empty paragraph between others is kept.
        QTest::newRow("empty") << QString();
        QTest::newRow("paragraphs") << "<p>uno</p><p></p><p>tre</p>";
        QTest::newRow("headings") << "<h1>Uno</h1><h2>Due</h2><h3>Tre</h3><p>testo</p>";
        QTest::newRow("marks")
            << "<p><strong>b</strong> <em>i</em> <s>s</s> <u>u</u> <code>c</code> <mark>m</mark></p>";
        QTest::newRow("nested marks") << "<p><strong>grassetto <em>e corsivo</em></strong> poi</p>";
        // Bold runs across the start of the link. The mark is closed before the link and opened
        // again inside it, so the link stays one element. The ampersand in the address must stay
        // escaped exactly once.
        QTest::newRow("marks across a link")
            << "<p><strong>a </strong><a href=\"https://velaro.example/x?a=1&amp;b=2\"><strong>link</strong> "
               "semplice</a></p>";
        QTest::newRow("line break") << "<p>uno<br>due</p>";
        QTest::newRow("escaped text") << "<p>a &lt; b &amp;&amp; c &gt; d</p>";
        // The empty paragraph at the end belongs to the stored form. Without it the output would
        // differ from the input, because a list that ends the text gets one added.
        QTest::newRow("bullet list") << "<ul><li><p>uno</p></li><li><p>due</p></li></ul><p></p>";
        // QTextDocument keeps list items as a flat run of blocks, so the writer has to rebuild the
        // nesting: the inner list goes inside the first item, and "due" continues the outer list.
        QTest::newRow("ordered list in a bullet list")
            << "<ul><li><p>uno</p><ol><li><p>a</p></li><li><p>b</p></li></ol></li><li><p>due</p></li></ul><p></p>";
        // The second paragraph must stay in the same item and not become an item of its own. Here
        // the text ends in a real paragraph, so no empty one follows.
        QTest::newRow("item with two paragraphs") << "<ul><li><p>uno</p><p>ancora</p></li></ul><p>fine</p>";
        QTest::newRow("task list") << "<ul data-type=\"taskList\">" + task(false, "<p>aperto</p>") +
                                          task(true, "<p>fatto</p>") + "</ul><p></p>";
        // The parent is open and the child is done, so a state that leaks between levels would
        // show.
        QTest::newRow("task item holding paragraphs and a nested task list")
            << "<ul data-type=\"taskList\">" +
                   task(false, "<p>padre</p><p>dettaglio</p><ul data-type=\"taskList\">" + task(true, "<p>figlio</p>") +
                                   "</ul>") +
                   "</ul><p></p>";
        // Both paragraphs must end up in one quote, not in two quotes side by side.
        QTest::newRow("blockquote") << "<blockquote><p>citazione</p><p>due</p></blockquote><p></p>";
        QTest::newRow("list in a quote") << "<blockquote><ul><li><p>x</p></li></ul></blockquote><p></p>";
        // Line breaks inside code are kept, including the last one before the closing tag, and the
        // less-than sign is escaped there as in normal text.
        QTest::newRow("code block with a language")
            << "<pre><code class=\"language-cpp\">int a = 1;\nif (a &lt; 2) {}\n</code></pre><p></p>";
        QTest::newRow("code block") << "<pre><code>uno</code></pre><p>dopo</p>";
        QTest::newRow("rule") << "<p>sopra</p><hr><p>sotto</p>";
    }
    void storedFormsRoundTrip() {
        QFETCH(QString, html);
        QCOMPARE(roundTrip(html), html);
    }

    // What is outside the stored forms keeps its text, in our forms; nothing unsafe survives.
    void otherHtmlIsReducedToStoredForms_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("stored");
        QTest::newRow("trailing list gets a paragraph") << "<ul><li><p>uno</p></li></ul>"
                                                        << "<ul><li><p>uno</p></li></ul><p></p>";
        // Reading also accepts items without the label and the inner div; writing gives them the
        // full form that task() builds.
        QTest::newRow("short task items") << "<ul data-type=\"taskList\"><li data-type=\"taskItem\" "
                                             "data-checked=\"true\"><p>x</p></li></ul>"
                                          << "<ul data-type=\"taskList\">" + task(true, "<p>x</p>") + "</ul><p></p>";
        QTest::newRow("bare text") << "ciao <b>mondo</b>"
                                   << "<p>ciao <strong>mondo</strong></p>";
        // The div and the table cell each become a paragraph, so the texts of separate blocks are
        // not run together.
        QTest::newRow("unknown blocks keep their text")
            << "<section><div>uno</div><table><tr><td>due</td></tr></table></section>"
            << "<p>uno</p><p>due</p>";
        // Unlike unknown blocks, these two lose their content along with the tag.
        QTest::newRow("script and style dropped") << "<p>a<script>alert(1)</script></p><style>p{}</style>"
                                                  << "<p>a</p>";
        QTest::newRow("javascript link keeps only its text") << "<p><a href=\"javascript:alert(1)\">x</a></p>"
                                                             << "<p>x</p>";
        QTest::newRow("event attributes dropped") << "<p onclick=\"evil()\"><span onmouseover=\"x()\">t</span></p>"
                                                  << "<p>t</p>";
        // The stored headings go down to level three; a deeper one becomes a plain paragraph.
        QTest::newRow("deep headings") << "<h5>cinque</h5>"
                                       << "<p>cinque</p>";
        QTest::newRow("item with bare text") << "<ol><li>uno</li></ol><p></p>"
                                             << "<ol><li><p>uno</p></li></ol><p></p>";
    }
    void otherHtmlIsReducedToStoredForms() {
        QFETCH(QString, html);
        QFETCH(QString, stored);
        QCOMPARE(roundTrip(html), stored);
    }

    void emptiedDocumentIsTheEmptyString() {
        QTextDocument document;
        richtext::loadStoredHtml(document, QStringLiteral("<h1>Titolo</h1><p>testo</p>"));
        QTextCursor cursor(&document);
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        // Removing the text leaves one block that can still carry the heading's format. The reset
        // makes it a plain empty paragraph, which is written as the empty string.
        cursor.setBlockFormat(QTextBlockFormat());
        QCOMPARE(richtext::storedHtml(document), QString());
    }

    // Every text the product ships or generates keeps its words through the editor.
    void workspaceTextsKeepTheirText() {
        // A fixed time keeps the sample the same on whatever day the test runs.
        const ManualClock clock(test::romeTime(2025, 3, 4, 10));
        const WorkspaceDocument sample = sampleWorkspace(QStringLiteral("Giulia"), clock);
        WorkspaceShape shape;
        shape.cards = 400;
        shape.notes = 100;
        const WorkspaceDocument generated = generateWorkspace(shape);
        int checked = 0;
        for (const WorkspaceDocument* doc : std::initializer_list<const WorkspaceDocument*>{&sample, &generated}) {
            QStringList texts;
            for (const Ptr<Note>& note : doc->notes) {
                texts.append(note->content);
            }
            for (const Ptr<Card>& card : doc->cards) {
                texts.append(card->description);
            }
            // as_const keeps the loop from detaching the list, which would copy it if it were
            // shared.
            for (const QString& html : std::as_const(texts)) {
                // Collapses each run of whitespace to one space and trims the ends, so differences
                // in spacing or line breaks, such as those from an added last paragraph, do not
                // count.
                const auto words = [](const QString& text) { return text.simplified(); };
                QCOMPARE(words(htmlToText(roundTrip(html))), words(htmlToText(html)));
                ++checked;
            }
        }
        // Guards against loops that pass because they had nothing to check. The shape asks for 400
        // cards and 100 notes, one text each, so going above 500 also takes texts from the sample.
        // Empty texts are counted too.
        QVERIFY(checked > 500);
    }
};

QTEST_MAIN(TestRichTextDocument)
#include "tst_richtextdocument.moc"
