/*
 * Checks the text helpers of the velaro namespace with Qt Test tables: a slot ending in _data
 * fills the rows, and the slot with the same name without that ending runs once per row. Values
 * streamed into a row must follow the order and types of the addColumn calls, while QFETCH finds
 * them by column name. Rows share no state, so each can run alone. Many expected values also fix
 * the order of steps inside a helper, such as removing tags before decoding entities.
 */
#include "core/util/Text.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace velaro;
using velaro::test::romeTime;

class TestText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plural_data();
    void plural();
    void htmlToText_data();
    void htmlToText();
    void escapeHtml_data();
    void escapeHtml();
    void foldText_data();
    void foldText();
    void fuzzyScore_data();
    void fuzzyScore();
    void exportFileName_data();
    void exportFileName();
    void cleanName_data();
    void cleanName();
};

// The singular belongs to exactly 1. Minus one takes the plural, so the sign counts when the form
// is chosen.
void TestText::plural_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << qint64(0) << "0 giorni";
    QTest::newRow("one") << qint64(1) << "1 giorno";
    QTest::newRow("two") << qint64(2) << "2 giorni";
    QTest::newRow("minus one") << qint64(-1) << "-1 giorni";
}

void TestText::plural() {
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    // The namespace is spelled out because inside the class the bare name finds the slot, despite
    // the using directive. The other test slots here call their helpers the same way.
    QCOMPARE(velaro::plural(n, QStringLiteral("giorno"), QStringLiteral("giorni")), expected);
}

// Together the rows ask for this order: closing block tags and br become line breaks, the
// remaining tags go, entities are decoded. Runs of breaks are capped at two and the ends are
// trimmed.
void TestText::htmlToText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain text") << "ciao"
                                << "ciao";
    QTest::newRow("paragraphs") << "<p>uno</p><p>due</p>"
                                << "uno\ndue";
    // The closing p tags give a, three breaks, b and one more break. The run of three shrinks to
    // two, and the last break is trimmed.
    QTest::newRow("two empty paragraphs keep one empty line") << "<p>a</p><p></p><p></p><p>b</p>"
                                                              << "a\n\nb";
    QTest::newRow("one empty paragraph") << "<p>a</p><p></p><p>b</p>"
                                         << "a\n\nb";
    QTest::newRow("headings of every level") << "<h1>1</h1><h2>2</h2><h3>3</h3><h4>4</h4><h5>5</h5><h6>6</h6>"
                                             << "1\n2\n3\n4\n5\n6";
    QTest::newRow("list items and quote") << "<ul><li>a</li><li>b</li></ul><blockquote>c</blockquote>"
                                          << "a\nb\nc";
    // Each item closes both a p and an li, so two breaks follow "uno". The two after "due" fall to
    // the trim.
    QTest::newRow("editor list items") << "<h2>Titolo</h2><ul><li><p>uno</p></li><li><p>due</p></li></ul>"
                                       << "Titolo\nuno\n\ndue";
    QTest::newRow("tags in capitals") << "<P>a</P><H2>b</H2><LI>c</LI>d<BR>e"
                                      << "a\nb\nc\nd\ne";
    QTest::newRow("line break") << "a<br>b"
                                << "a\nb";
    // Only the bare br is a break. The forms with a slash go like any other tag, so the letters
    // run together.
    QTest::newRow("self-closing line break is dropped") << "a<br/>b<br />c"
                                                        << "abc";
    QTest::newRow("other tags and attributes go") << "<p><strong>Nota</strong> e <a href=\"https://x.it\">link</a></p>"
                                                  << "Nota e link";
    QTest::newRow("task item attributes")
        << "<ul data-type=\"taskList\"><li data-type=\"taskItem\" data-checked=\"true\"><p>fatto</p></li></ul>"
        << "fatto";
    QTest::newRow("opening and inline tags add no break") << "<blockquote><p><b>a</b></p></blockquote>b"
                                                          << "a\n\nb";
    QTest::newRow("entities") << "<p>a&nbsp;b &amp; c &lt;d&gt; &quot;e&quot; l&#39;f</p>"
                              << "a b & c <d> \"e\" l'f";
    // Each entity is decoded once. Decoding the ampersand entity before the others would expose a
    // second entity, and that one would then become a real angle bracket.
    QTest::newRow("escaped entity stays literal") << "<p>&amp;lt;b&amp;gt; e &amp;amp;</p>"
                                                  << "&lt;b&gt; e &amp;";
    QTest::newRow("unknown entity is kept") << "&copy; 2025"
                                            << "&copy; 2025";
    // The br has to become a break before the general tag removal. Otherwise the text from the
    // first opening bracket to the closing one would go as a single tag, taking the break with it.
    QTest::newRow("a line break inside an unclosed tag") << "x <a <br>b"
                                                         << "x <a \nb";
    QTest::newRow("an unclosed tag stays as text") << "<p>a < b</p>"
                                                   << "a < b";
    // Block names must match whole: pre begins with p, lix begins with li, and h7 lies past the
    // last heading level, so none of them gives a break.
    QTest::newRow("closing tags that only look like blocks") << "a</pre>b</h7>c</lix>d"
                                                             << "abcd";
    // Removing the tag joins the two halves into an ampersand entity, which is then decoded.
    // Decoding first would leave it as text.
    QTest::newRow("entity split by a tag") << "&am<b>p;"
                                           << "&";
    QTest::newRow("surrounding space is trimmed") << "<p>  </p><p> testo </p><p></p>"
                                                  << "testo";
}

void TestText::htmlToText() {
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(velaro::htmlToText(html), expected);
}

void TestText::escapeHtml_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "testo"
                           << "testo";
    QTest::newRow("markup") << "<script>alert(\"x\")</script>"
                            << "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;";
    // Escaping ampersands after the brackets would escape the ampersands of the new entities
    // again. An entity already present in the input does get its ampersand escaped, so it displays
    // as typed.
    QTest::newRow("ampersand first") << "&lt; & >"
                                     << "&amp;lt; &amp; &gt;";
    QTest::newRow("single quote unchanged") << "l'uno"
                                            << "l'uno";
}

void TestText::escapeHtml() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(velaro::escapeHtml(text), expected);
}

void TestText::foldText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("accented word") << QString::fromUtf8("Perché") << "perche";
    QTest::newRow("capital vowels") << QString::fromUtf8("ÀÈÉÌÒÙ") << "aeeiou";
    QTest::newRow("cedilla and diaeresis") << QString::fromUtf8("Ça naïve") << "ca naive";
    // The accent is a separate combining mark after the e. Dropping it makes both spellings of an
    // accented letter fold to the same text.
    QTest::newRow("already decomposed") << QString::fromUtf8("pe\u0301") << "pe";
    // Neither ß nor Ø splits into a base letter and a mark, so only lower-casing applies to them.
    QTest::newRow("letters without a decomposition stay")
        << QString::fromUtf8("Straße Øre") << QString::fromUtf8("straße øre");
    QTest::newRow("accents beyond Latin-1") << QString::fromUtf8("Ĉiŭ Ÿ") << "ciu y";
    QTest::newRow("Latin-1 next to other scripts")
        << QString::fromUtf8("Città Ωμέγα") << QString::fromUtf8("citta ωμεγα");
    QTest::newRow("blanks and emoji stay") << QString::fromUtf8(" 🚀 Lancio ") << QString::fromUtf8(" 🚀 lancio ");
}

void TestText::foldText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(velaro::foldText(text), expected);
}

// The scores form bands: 130 for a prefix; 100 minus the position, at least 50, for a later
// substring; 40 minus the skipped letters, at least 1, for letters found in order; 0 for no match.
// The bands don't overlap, so a weaker kind of match can't outrank a stronger one.
void TestText::fuzzyScore_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("prefix") << "road"
                            << "Roadmap" << 130;
    QTest::newRow("substring at 4") << "map"
                                    << "Roadmap" << 96;
    // r, a and p stand at 0, 2 and 6, with 0, 1 and 3 letters skipped before them: 40 - 4 = 36.
    QTest::newRow("subsequence with gaps 0+1+3") << "rap"
                                                 << "Roadmap" << 36;
    QTest::newRow("first gap counts from the start") << "dp"
                                                     << "Roadmap" << 35;
    // The search for the second a starts after the first. They stand at 2 and 5, with two letters
    // skipped before each: 40 - 4 = 36.
    QTest::newRow("repeated letter matches further on") << "aa"
                                                        << "Roadmap" << 36;
    QTest::newRow("out of order") << "pr"
                                  << "Roadmap" << 0;
    QTest::newRow("missing letter") << "x"
                                    << "Roadmap" << 0;
    // An empty query gives 1 because 0 means no match.
    QTest::newRow("empty query matches everything") << ""
                                                    << "Roadmap" << 1;
    QTest::newRow("blank query matches everything") << "   "
                                                    << "" << 1;
    QTest::newRow("query is trimmed") << " road "
                                      << "Roadmap" << 130;
    QTest::newRow("case and accents are folded") << "PERCHE" << QString::fromUtf8("Perché no") << 130;
    QTest::newRow("text is not trimmed") << "road"
                                         << " Roadmap" << 99;
    // 100 - 60 would be 40, inside the band of scattered letters; the floor of 50 keeps a real
    // substring above it.
    QTest::newRow("substring far away scores 50") << "abc" << QString(60, u'x') + QStringLiteral("abc") << 50;
    QTest::newRow("substring at 50") << "abc" << QString(50, u'x') + QStringLiteral("abc") << 50;
    QTest::newRow("substring at 49") << "abc" << QString(49, u'x') + QStringLiteral("abc") << 51;
    QTest::newRow("many gaps still score 1")
        << "az" << QStringLiteral("a") + QString(45, u'x') + QStringLiteral("z") << 1;
}

void TestText::fuzzyScore() {
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(velaro::fuzzyScore(query, text), expected);
}

// The title is folded, each run of characters other than letters and digits becomes one hyphen,
// and hyphens at the ends go. The clock's date and time and the extension follow.
void TestText::exportFileName_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");

    const QDateTime at = romeTime(2025, 3, 4, 9, 5);
    QTest::newRow("accents and punctuation") << at << QString::fromUtf8("Riunione di Lunedì!") << "csv"
                                             << "riunione-di-lunedi-2025-03-04-0905.csv";
    // Nothing of the title is left, so "velaro" takes its place and the name doesn't start with a
    // hyphen.
    QTest::newRow("only punctuation") << at << "!!! ???"
                                      << "md"
                                      << "velaro-2025-03-04-0905.md";
    QTest::newRow("empty title") << at << ""
                                 << "json"
                                 << "velaro-2025-03-04-0905.json";
    QTest::newRow("leading and trailing separators") << at << "  --Piano Q3--  "
                                                     << "md"
                                                     << "piano-q3-2025-03-04-0905.md";
    QTest::newRow("emoji and symbols") << at << QString::fromUtf8("🚀 Café & Co.") << "csv"
                                       << "cafe-co-2025-03-04-0905.csv";
    QTest::newRow("dots never reach the name") << at << "../../etc"
                                               << "csv"
                                               << "etc-2025-03-04-0905.csv";
    // 23:30 in Rome in July is 21:30 UTC, so 2330 in the name shows that local time is used.
    QTest::newRow("local summer time") << romeTime(2025, 7, 1, 23, 30) << "Report"
                                       << "md"
                                       << "report-2025-07-01-2330.md";
}

void TestText::exportFileName() {
    QFETCH(QDateTime, now);
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(velaro::exportFileName(title, extension, ManualClock(now)), expected);
}

void TestText::cleanName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("already clean") << "Anna Rossi"
                                   << "Anna Rossi";
    QTest::newRow("blanks around and between") << "  Anna   Rossi "
                                               << "Anna Rossi";
    QTest::newRow("tabs and line breaks") << "Anna\t\nRossi\n"
                                          << "Anna Rossi";
    // No-break spaces count as blanks, and a run of them shrinks to one ordinary space.
    QTest::newRow("no-break spaces") << QString::fromUtf8("Anna\u00a0\u00a0Rossi") << "Anna Rossi";
    QTest::newRow("only blanks") << "   "
                                 << "";
}

void TestText::cleanName() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(velaro::cleanName(text), expected);
}

// Runs on a core application, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
