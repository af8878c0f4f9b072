/*
 * Checks the assistant's data on its way in and out: the JSON and sources built from a workspace,
 * and the HTML and card changes made from an answer. Most tests build a small document, pass it to
 * one function and compare the result exactly, so an extra or missing key fails as well. The
 * markdown, proposal, term and text window tests are driven by tables of rows. Documents often
 * hold records that must be left out, each differing from an accepted one in the point under test.
 * Dates come from one fixed moment.
 */
#include "core/assistant/AskSources.h"
#include "core/assistant/AssistantMarkdown.h"
#include "core/assistant/AssistantPayloads.h"
#include "core/assistant/CardImprovement.h"
#include "tests/core/OperationsFixture.h"

#include <QJsonArray>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Tuesday 15 December 2026, 10:00 in Rome.
QDateTime now() {
    // A fixed moment instead of the real time keeps expected texts such as "13 dic 2026" true on
    // whatever day the tests run.
    return romeTime(2026, 12, 15, 10, 0);
}

// Counts calendar days back at the same hour: daysAgo(2) is 13 December, 10:00, in milliseconds
// since the epoch.
qint64 daysAgo(int days) {
    return now().addDays(-days).toMSecsSinceEpoch();
}

// Both times are yesterday. A test where the age matters sets `updatedAt` itself.
Note note(const QString& id, const QString& title, const QString& content) {
    Note note;
    note.id = id;
    note.title = title;
    note.content = content;
    note.createdAt = daysAgo(1);
    note.updatedAt = daysAgo(1);
    return note;
}

// The order is kept, since it is the ranking under test. The ids carry a prefix for their kind:
// "n:" for notes, "c:" for cards, "i:" for initiatives.
QStringList sourceIds(const QList<AskSource>& sources) {
    QStringList ids;
    for (const AskSource& source : sources) {
        ids.append(source.id);
    }
    return ids;
}

// A missing key gives an empty list and an entry without a title an empty string, so both show up
// as a failed comparison rather than a crash.
QStringList titlesOf(const QJsonValue& list) {
    QStringList titles;
    for (const QJsonValue& entry : list.toArray()) {
        titles.append(entry.toObject().value(u"title").toString());
    }
    return titles;
}

} // namespace

// Qt Test calls a slot once for each row of the function with the same name and `_data`, so those
// two must be renamed together.
class TestAssistant : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rendersAssistantMarkdown_data();
    void rendersAssistantMarkdown();

    void cardImprovementPayload();
    void applyingProposal_data();
    void applyingProposal();

    void questionTerms_data();
    void questionTerms();
    void sourcesRankByTitleAndCappedOccurrences();
    void sourcesReadCardsNotesAndInitiatives();
    void longTextsAreCutAroundTheFirstTerm_data();
    void longTextsAreCutAroundTheFirstTerm();
    void atMostTwelveSources();

    void briefingPayload();
    void reportPayload();
    void reportWithoutActiveSprintLeavesSprintOut();
};

// The expected HTML is compared as a whole string, so blanks and the order of tags count.
void TestAssistant::rendersAssistantMarkdown_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    // Empty text gives no HTML at all, not an empty paragraph.
    QTest::newRow("empty") << QString() << QString();
    // Heading levels are shifted: one hash gives h2, two and three both give h3, and four are no
    // heading, so the hashes stay in the paragraph.
    QTest::newRow("one hash is h2") << QStringLiteral("# Titolo") << QStringLiteral("<h2>Titolo</h2>");
    QTest::newRow("two hashes are h3") << QStringLiteral("## Sotto") << QStringLiteral("<h3>Sotto</h3>");
    QTest::newRow("three hashes are h3") << QStringLiteral("### Tre") << QStringLiteral("<h3>Tre</h3>");
    QTest::newRow("four hashes are text") << QStringLiteral("#### Quattro") << QStringLiteral("<p>#### Quattro</p>");
    // The written numbers don't reach the HTML: the list element does the counting. The text of an
    // item gets its own paragraph.
    QTest::newRow("numbers with a parenthesis make one list")
        << QStringLiteral("1) uno\n2) due") << QStringLiteral("<ol><li><p>uno</p></li><li><p>due</p></li></ol>");
    // The blank line ends the first list even though the same kind of bullet follows.
    QTest::newRow("a blank line between bullets makes two lists")
        << QStringLiteral("- a\n\n- b") << QStringLiteral("<ul><li><p>a</p></li></ul><ul><li><p>b</p></li></ul>");
    // Three different markers and an indent still make one flat list, without nesting.
    QTest::newRow("bullet kinds and indents")
        << QStringLiteral("- a\n* b\n  • c")
        << QStringLiteral("<ul><li><p>a</p></li><li><p>b</p></li><li><p>c</p></li></ul>");
    // No blank line is needed here: the other kind of marker is enough to start a new list.
    QTest::newRow("switching from bullets to numbers closes the list")
        << QStringLiteral("- a\n1. b") << QStringLiteral("<ul><li><p>a</p></li></ul><ol><li><p>b</p></li></ol>");
    // An open list has to be closed before the next block is written, or the heading and the last
    // paragraph would land inside it.
    QTest::newRow("heading and paragraph close a list")
        << QStringLiteral("- a\n# T\n1. b\ntesto")
        << QStringLiteral("<ul><li><p>a</p></li></ul><h2>T</h2><ol><li><p>b</p></li></ol><p>testo</p>");
    QTest::newRow("bold, italic and code")
        << QStringLiteral("**grassetto** e *corsivo* e `codice`")
        << QStringLiteral("<p><strong>grassetto</strong> e <em>corsivo</em> e <code>codice</code></p>");
    // A greedy match would run from the first pair of stars to the last one and make "a** e **b" a
    // single bold text.
    QTest::newRow("shortest matches") << QStringLiteral("**a** e **b**, `x` e `y`")
                                      << QStringLiteral("<p><strong>a</strong> e <strong>b</strong>, <code>x</code> e "
                                                        "<code>y</code></p>");
    // Without this rule a multiplication or a loose star in a sentence would turn the words in
    // between into italics.
    QTest::newRow("stars surrounded by blanks give no emphasis")
        << QStringLiteral("a * parola * b") << QStringLiteral("<p>a * parola * b</p>");
    // Escaping comes first so that markup in the text stays text. The other way round, the tags
    // made by the formatting would be escaped too. Bold still works right beside an escaped quote.
    QTest::newRow("markup is escaped before formatting")
        << QStringLiteral("<script>alert(1)</script> & \"**x**\"")
        << QStringLiteral("<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;<strong>x</strong>&quot;</p>");
    // The two blanks before the line end make no line break, and the final line end adds no empty
    // paragraph.
    QTest::newRow("carriage returns and trailing blanks")
        << QStringLiteral("riga  \r\n- punto\r\n") << QStringLiteral("<p>riga</p><ul><li><p>punto</p></li></ul>");
    // The bold text may end directly before a colon, and formatting works in headings and items as
    // it does in paragraphs.
    QTest::newRow("formatting inside headings and items")
        << QStringLiteral("## **Semaforo**: verde\n- *ok*")
        << QStringLiteral("<h3><strong>Semaforo</strong>: verde</h3><ul><li><p><em>ok</em></p></li></ul>");
}

void TestAssistant::rendersAssistantMarkdown() {
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(renderAssistantMarkdown(text), html);
}

// Checks what is sent about a card: first with a missing title, then with a type and a board that
// can't be found.
void TestAssistant::cardImprovementPayload() {
    WorkspaceDocument doc = createEmptyDocument();
    Workstream workstream;
    workstream.id = QStringLiteral("w1");
    workstream.name = QStringLiteral("Marketing");
    Board b1 = board(QStringLiteral("b1"));
    // The titles differ from the ids, so the comparison shows that names are sent and not ids.
    b1.title = QStringLiteral("Campagne");
    b1.workstreamId = QStringLiteral("w1");
    doc.workstreams = {makeRecord<Workstream>(workstream)};
    doc.boards = {makeRecord<Board>(b1)};
    Card untitled = card(QStringLiteral("c1"), QStringLiteral("b1"));
    // Paragraphs become lines and entities become characters: the payload carries plain text, not
    // the editor's HTML.
    untitled.description = QStringLiteral("<p>Riga uno</p><p>Riga &amp; due</p>");

    // The `velaro::` is needed: inside the class the plain name means the test slot of the same
    // name. The exact comparison also shows that a card without a type gets no "type" key.
    QCOMPARE(velaro::cardImprovementPayload(doc, untitled),
             (QJsonObject{{QStringLiteral("title"), QStringLiteral("Card senza titolo")},
                          {QStringLiteral("description"), QStringLiteral("Riga uno\nRiga & due")},
                          {QStringLiteral("board"), QStringLiteral("Campagne")},
                          {QStringLiteral("workstream"), QStringLiteral("Marketing")}}));

    Card typed = untitled;
    typed.title = QStringLiteral("Banner");
    typed.type = QStringLiteral("bug");
    // The workstream is found through the board. With an unknown board there is none, and its key
    // is left out.
    typed.boardId = QStringLiteral("gone");
    const QJsonObject payload = velaro::cardImprovementPayload(doc, typed);
    QCOMPARE(payload.value(u"title").toString(), QStringLiteral("Banner"));
    QCOMPARE(payload.value(u"type").toString(), QStringLiteral("bug"));
    QVERIFY(!payload.contains(u"workstream"));
}

// Each row gives the card before and the values expected after the same proposal, which is built
// in the test itself.
void TestAssistant::applyingProposal_data() {
    QTest::addColumn<bool>("cardHasValues");
    QTest::addColumn<bool>("useTitle");
    QTest::addColumn<QString>("previousDescription");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("values"); // points/type/priority after applying

    // The sections in their expected order: user story, context, criteria as unticked tasks, open
    // questions as bullets. The proposal's plain text arrives escaped, so "<utente>" can't become
    // a tag.
    const QString proposed =
        QStringLiteral("<p><strong>User story:</strong> Come &lt;utente&gt; voglio</p>"
                       "<h3>Contesto</h3><p>A &amp; B</p>"
                       "<h3>Criteri di accettazione</h3><ul data-type=\"taskList\">"
                       "<li data-type=\"taskItem\" data-checked=\"false\"><p>Si apre</p></li>"
                       "<li data-type=\"taskItem\" data-checked=\"false\"><p>&quot;Chiude&quot;</p></li></ul>"
                       "<h3>Domande aperte</h3><ul><li><p>Chi?</p></li></ul>");
    // The title stays "Titolo" because the proposed one wasn't chosen. The old description is kept
    // at the end under its own heading.
    QTest::newRow("empty card takes estimate, type and priority")
        << false << false << QStringLiteral("<p>Vecchia</p>") << QStringLiteral("Titolo")
        << proposed + QStringLiteral("<h3>Note precedenti</h3><p>Vecchia</p>") << QStringLiteral("3/bug/high");
    // The points, type and priority already on the card win over the proposed 3, bug and high. The
    // title is replaced because that was asked for.
    QTest::newRow("card with values keeps them, ticked title is taken")
        << true << true << QStringLiteral("<p>Vecchia</p>") << QStringLiteral("Titolo proposto")
        << proposed + QStringLiteral("<h3>Note precedenti</h3><p>Vecchia</p>") << QStringLiteral("8/story/low");
    // A description of blanks counts as empty, so the heading for the previous notes is missing as
    // well.
    QTest::newRow("blank previous description is not kept")
        << false << false << QStringLiteral("  ") << QStringLiteral("Titolo") << proposed
        << QStringLiteral("3/bug/high");
}

// Applies one proposal to one card in a store and checks text, checklist, values and history
// together.
void TestAssistant::applyingProposal() {
    QFETCH(bool, cardHasValues);
    QFETCH(bool, useTitle);
    QFETCH(QString, previousDescription);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, values);

    OperationsFixture f(now());
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
    Card existing = card(QStringLiteral("c1"), QStringLiteral("b1"));
    existing.title = QStringLiteral("Titolo");
    existing.description = previousDescription;
    // Already done, and in the proposal it comes back in other letter case. It must stay one item
    // and keep its tick.
    existing.checklist = {ChecklistItem{QStringLiteral("k0"), QStringLiteral("Scrivere test"), true, {}}};
    if (cardHasValues) {
        existing.points = 8;
        existing.type = QStringLiteral("story");
        existing.priority = QStringLiteral("low");
    }
    doc.cards = {makeRecord<Card>(existing)};
    // Loading starts with an empty history, so the count of undo steps below belongs to the
    // proposal alone.
    f.load(doc);

    // The texts hold angle brackets, an ampersand and quotes on purpose, to show the escaping in
    // the description. "Deploy" appears twice to test equal new items.
    const QJsonObject proposal{
        {QStringLiteral("title"), QStringLiteral("Titolo proposto")},
        {QStringLiteral("userStory"), QStringLiteral("Come <utente> voglio")},
        {QStringLiteral("context"), QStringLiteral("A & B")},
        {QStringLiteral("acceptanceCriteria"), QJsonArray{QStringLiteral("Si apre"), QStringLiteral("\"Chiude\"")}},
        {QStringLiteral("checklist"),
         QJsonArray{QStringLiteral("scrivere TEST"), QStringLiteral("Deploy"), QStringLiteral("Deploy")}},
        {QStringLiteral("openQuestions"), QJsonArray{QStringLiteral("Chi?")}},
        {QStringLiteral("points"), 3},
        {QStringLiteral("type"), QStringLiteral("bug")},
        {QStringLiteral("priority"), QStringLiteral("high")},
    };
    applyCardProposal(f.store, QStringLiteral("c1"), proposal, useTitle);

    // Read from the store again, because `existing` is a local copy that the proposal doesn't
    // touch.
    const Ptr<Card> after = findCard(f.data(), QStringLiteral("c1"));
    QCOMPARE(after->title, title);
    QCOMPARE(after->description, description);
    QStringList checklist;
    for (const ChecklistItem& item : after->checklist) {
        // A plus marks a done item, so one list of strings checks text, order and tick.
        checklist.append(item.text + (item.done ? QStringLiteral("+") : QString()));
        QVERIFY(item.id.startsWith(u'k'));
    }
    // An existing text in another case is not added again; two equal new texts are both added.
    QCOMPARE(checklist,
             (QStringList{QStringLiteral("Scrivere test+"), QStringLiteral("Deploy"), QStringLiteral("Deploy")}));
    // Equal texts still need their own ids, or the two items couldn't be told apart.
    QVERIFY(after->checklist[1].id != after->checklist[2].id);
    // A missing value shows as -1 or as nothing between the slashes. The two strings go in with
    // one `arg` call, so a percent sign in the first couldn't be taken for a place of the second.
    QCOMPARE(QStringLiteral("%1/%2/%3")
                 .arg(after->points.value_or(-1))
                 .arg(after->type.value_or(QString()), after->priority.value_or(QString())),
             values);
    // Title, description, checklist and values form one step, so a single undo takes the whole
    // proposal back.
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Assistente AI sulla card"));
}

// The terms are what the search for sources compares with the texts, in the order of the question.
void TestAssistant::questionTerms_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("terms");

    // A question made of such words leaves no terms, which later means no sources at all.
    QTest::newRow("stop words and short words only")
        << QStringLiteral("Cosa abbiamo di che? E tu, io?") << QStringList();
    // Accents and capitals are removed, so "Qualità" becomes "qualita". The hyphen splits
    // "multi-brand" in two, and "Perché", "la" and "delle" drop out.
    QTest::newRow("folded, split at punctuation") << QStringLiteral("Perché la Qualità delle promo multi-brand?")
                                                  << QStringList{QStringLiteral("qualita"), QStringLiteral("promo"),
                                                                 QStringLiteral("multi"), QStringLiteral("brand")};
    // "2026" stays although it has no letters, while "q1" is dropped with its two characters.
    QTest::newRow("digits are kept") << QStringLiteral("budget 2026 q1")
                                     << QStringList{QStringLiteral("budget"), QStringLiteral("2026")};
}

void TestAssistant::questionTerms() {
    QFETCH(QString, question);
    QFETCH(QStringList, terms);
    QCOMPARE(velaro::questionTerms(question), terms);
}

// A term in the title counts 4 and each occurrence in the text 1, up to 5. The records are stored
// in another order than the expected one, so the ranking can't come out right by chance.
void TestAssistant::sourcesRankByTitleAndCappedOccurrences() {
    const ManualClock clock(now());
    WorkspaceDocument doc = createEmptyDocument();
    doc.notes = {
        makeRecord<Note>(note(QStringLiteral("text3"), QStringLiteral("Altro"),
                              QStringLiteral("<p>promo, promo e ancora promo</p>"))),
        makeRecord<Note>(note(QStringLiteral("title"), QStringLiteral("Le promo"), QStringLiteral("<p>niente</p>"))),
        makeRecord<Note>(
            note(QStringLiteral("title2"), QStringLiteral("Promo di marzo"), QStringLiteral("<p>promo e promo</p>"))),
        makeRecord<Note>(note(QStringLiteral("none"), QStringLiteral("Nulla"), QStringLiteral("<p>altro</p>"))),
        makeRecord<Note>(note(QStringLiteral("tie"), QStringLiteral("Sempre"), QStringLiteral("<p>le Promo</p>"))),
    };
    // The card's board doesn't exist, and the card is still found.
    Card many = card(QStringLiteral("c20"), QStringLiteral("gone"));
    many.title = QStringLiteral("Card");
    // Without the cap its 20 occurrences would put it first; with 5 it falls between the 6 of
    // "title2" and the 4 of "title".
    many.description = QStringLiteral("<p>") + QStringLiteral("promo ").repeated(20) + QStringLiteral("</p>");
    doc.cards = {makeRecord<Card>(many)};

    // title2: 4 + 2 = 6; c20: 20 occurrences capped at 5; title: 4; text3: 3; tie: 1; none: 0.
    QCOMPARE(sourceIds(gatherSources(doc, QStringLiteral("Cosa sulle promo?"), clock)),
             (QStringList{QStringLiteral("n:title2"), QStringLiteral("c:c20"), QStringLiteral("n:title"),
                          QStringLiteral("n:text3"), QStringLiteral("n:tie")}));
    // Without terms nothing is searched. The result is empty, not the whole document.
    QVERIFY(gatherSources(doc, QStringLiteral("cosa abbiamo di che"), clock).isEmpty());
}

// Checks how each kind of record becomes a source: its label, title, date and plain text, with
// fallbacks for empty titles.
void TestAssistant::sourcesReadCardsNotesAndInitiatives() {
    const ManualClock clock(now());
    WorkspaceDocument doc = createEmptyDocument();
    // The inline tags disappear without leaving a gap, and the second paragraph starts a new line.
    Note call = note(QStringLiteral("n1"), QString(), QStringLiteral("<p>Il <b>lancio</b></p><p>poi</p>"));
    // The date of the meeting is shown, 4 March, and not the day of the last change, 14 December.
    call.meetingAt = QStringLiteral("2026-03-04T08:00:00.000Z");
    doc.notes = {makeRecord<Note>(call)};
    Card archived = card(QStringLiteral("c1"), QStringLiteral("b1"));
    // An archived card is still a source. Its date is that of the last change, two days ago: 13
    // December.
    archived.archived = true;
    archived.updatedAt = daysAgo(2);
    // The empty paragraph leaves no blank line in the text, as the expected source shows.
    archived.description = QStringLiteral("<p>Descrizione</p><p></p>");
    archived.waitingFor = QStringLiteral("Anna");
    // The card has the term here and nowhere else, so it is found only if comments are searched.
    archived.comments = {CardComment{QStringLiteral("m1"), QStringLiteral("rinviare il lancio"), 0, {}}};
    doc.cards = {makeRecord<Card>(archived)};
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    Initiative initiative;
    initiative.id = QStringLiteral("i1");
    initiative.title = QStringLiteral("Lancio app");
    // An initiative shows its period in place of a single date, with both days as they are stored.
    initiative.start = QStringLiteral("2027-01-01");
    initiative.end = QStringLiteral("2027-03-31");
    roadmap.items = {initiative};
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)};

    const QList<AskSource> sources = gatherSources(doc, QStringLiteral("lancio"), clock);
    QCOMPARE(sources.size(), 3);
    // The initiative has the term in its title (4); the note and the card once in their text (1 each).
    QCOMPARE(sources[0], (AskSource{QStringLiteral("i:i1"), QStringLiteral("iniziativa"), QStringLiteral("Lancio app"),
                                    QStringLiteral("2027-01-01 → 2027-03-31"), QString()}));
    QCOMPARE(sources[1], (AskSource{QStringLiteral("n:n1"), QStringLiteral("nota"), QStringLiteral("Nota"),
                                    QStringLiteral("4 mar 2026"), QStringLiteral("Il lancio\npoi")}));
    QCOMPARE(sources[2], (AskSource{QStringLiteral("c:c1"), QStringLiteral("card"), QStringLiteral("Card"),
                                    QStringLiteral("13 dic 2026"),
                                    QStringLiteral("Descrizione\nIn attesa di: Anna\nCommento: rinviare il lancio")}));
    // The JSON keeps the order of the sources: the card is third here too.
    QCOMPARE(sourcesToJson(sources).at(2).toObject().value(u"id").toString(), QStringLiteral("c:c1"));
}

// The window starts 800 characters before the term and ends 1700 after its start, 2500 in all.
// Where the text begins sooner, the front part is shorter and the end stays where it was.
void TestAssistant::longTextsAreCutAroundTheFirstTerm_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("termAt"); // where "budget" stands in the text; -1: nowhere
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");

    // From 3000 - 800 = 2200 up to 3000 + 1700 = 4700, which is 2500 characters.
    QTest::newRow("term in the middle") << QStringLiteral("budget") << 3000 << 2200 << 2500;
    // 100 - 800 would be negative, so the window starts at 0 and ends at 100 + 1700 = 1800.
    QTest::newRow("term near the start") << QStringLiteral("budget") << 100 << 0 << 1800;
    // Neither term stands in the text, so the window is cut as if the term were at 0, which leaves
    // 1700 characters.
    QTest::newRow("only the title matches: from the start") << QStringLiteral("titolo budget") << -1 << 0 << 1700;
    // The first term of the question isn't in the text, so the second one decides: 4000 - 800 =
    // 3200.
    QTest::newRow("a term not in the text is passed over") << QStringLiteral("zzz budget") << 4000 << 3200 << 2500;
}

void TestAssistant::longTextsAreCutAroundTheFirstTerm() {
    QFETCH(QString, question);
    QFETCH(int, termAt);
    QFETCH(int, from);
    QFETCH(int, length);
    const ManualClock clock(now());
    // Running digits instead of one repeated character, so a window that is off by one gives a
    // different text.
    QString text;
    for (int i = 0; text.size() < 6000; ++i) {
        text += QString::number(i % 10);
    }
    if (termAt >= 0) {
        // Replaces six characters with the six of "budget", so the length stays 6000 and the
        // positions after it don't move.
        text.replace(termAt, 6, QStringLiteral("budget"));
    }
    WorkspaceDocument doc = createEmptyDocument();
    doc.notes = {makeRecord<Note>(note(QStringLiteral("n1"), QStringLiteral("Titolo"), text))};
    const QList<AskSource> sources = gatherSources(doc, question, clock);
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources[0].text, text.mid(from, length));
}

// More notes match than are returned, and the limit has to cut off the weakest ones.
void TestAssistant::atMostTwelveSources() {
    const ManualClock clock(now());
    WorkspaceDocument doc = createEmptyDocument();
    for (int i = 0; i < 15; ++i) {
        // The text repeats one to three times, which gives five notes for each of the scores 1, 2
        // and 3. The twelve places go to the five with 3, the five with 2 and two of those with 1.
        doc.notes.append(makeRecord<Note>(note(QStringLiteral("n%1").arg(i), QStringLiteral("Nota"),
                                               QStringLiteral("<p>sprint</p>").repeated(i % 3 + 1))));
    }
    const QList<AskSource> sources = gatherSources(doc, QStringLiteral("sprint"), clock);
    QCOMPARE(sources.size(), 12);
    // Scores 3, 2, 1 by i % 3; equal scores keep the notes' order.
    QCOMPARE(sourceIds(sources).first(6),
             (QStringList{QStringLiteral("n:n2"), QStringLiteral("n:n5"), QStringLiteral("n:n8"),
                          QStringLiteral("n:n11"), QStringLiteral("n:n14"), QStringLiteral("n:n1")}));
}

// Builds a workspace where each list of the briefing has entries to take and others to leave out,
// then asks once as a known person and once without one.
void TestAssistant::briefingPayload() {
    const ManualClock clock(now());
    WorkspaceDocument doc = createEmptyDocument();
    Person me;
    me.id = QStringLiteral("me");
    me.name = QStringLiteral("Giulia");
    // This mark, not the name, decides whose cards count as one's own.
    me.isMe = true;
    doc.people = {makeRecord<Person>(me)};
    Board b1 = board(QStringLiteral("b1"));
    b1.title = QStringLiteral("Prodotto");
    // The column's id is "stop" and its category "blocked", so the test shows that the category
    // puts a card among the blocked ones.
    b1.statuses.append(column(QStringLiteral("stop"), QStringLiteral("blocked")));
    doc.boards = {makeRecord<Board>(b1)};

    const auto todoItem = [](const QString& id, const Nullable<QString>& due, const Nullable<QString>& myDay,
                             bool done) {
        Todo item = todo(id);
        item.dueDate = due;
        item.myDay = myDay;
        item.done = done;
        return makeRecord<Todo>(item);
    };
    // The first is overdue and the second was picked for today, so both are listed. The third is
    // due in five days, and the last is due today but already done.
    doc.todos = {todoItem(QStringLiteral("late"), QStringLiteral("2026-12-01"), std::nullopt, false),
                 todoItem(QStringLiteral("myday"), std::nullopt, QStringLiteral("2026-12-15"), false),
                 todoItem(QStringLiteral("future"), QStringLiteral("2026-12-20"), std::nullopt, false),
                 todoItem(QStringLiteral("done"), QStringLiteral("2026-12-15"), std::nullopt, true)};

    const auto cardItem = [](const QString& id, const QString& status, const Nullable<QString>& owner,
                             const Nullable<QString>& due, const QString& boardId = QStringLiteral("b1")) {
        Card item = card(id, boardId, status);
        item.title = id;
        item.ownerId = owner;
        item.dueDate = due;
        return item;
    };
    // In progress and one's own, so being archived is the one reason to leave it out.
    Card archived = cardItem(QStringLiteral("archived"), QStringLiteral("doing"), QStringLiteral("me"), std::nullopt);
    archived.archived = true;
    // Due tomorrow but done, so it is missing from the due cards. Its 3 points still count in the
    // sprint.
    Card sprintDone =
        cardItem(QStringLiteral("sprintDone"), QStringLiteral("done"), std::nullopt, QStringLiteral("2026-12-16"));
    sprintDone.sprintId = QStringLiteral("s1");
    sprintDone.points = 3;
    // Due on 22 December, exactly seven days ahead, and still among the due cards: the last day
    // belongs to the period.
    Card mine =
        cardItem(QStringLiteral("mine"), QStringLiteral("doing"), QStringLiteral("me"), QStringLiteral("2026-12-22"));
    mine.sprintId = QStringLiteral("s1");
    mine.points = 5;
    mine.priority = QStringLiteral("high");
    // "theirs" has another owner and is left out of the cards in progress, while "stuck" is listed
    // as blocked whoever owns it. "orphan" is one's own and due tomorrow, but its board doesn't
    // exist, so it appears nowhere.
    doc.cards = {
        makeRecord<Card>(mine),
        makeRecord<Card>(
            cardItem(QStringLiteral("theirs"), QStringLiteral("doing"), QStringLiteral("x"), std::nullopt)),
        makeRecord<Card>(cardItem(QStringLiteral("stuck"), QStringLiteral("stop"), QStringLiteral("x"), std::nullopt)),
        makeRecord<Card>(cardItem(QStringLiteral("orphan"), QStringLiteral("doing"), QStringLiteral("me"),
                                  QStringLiteral("2026-12-16"), QStringLiteral("gone"))),
        makeRecord<Card>(archived),
        makeRecord<Card>(sprintDone)};
    // The second sprint is active too, but its board is missing, so it isn't reported.
    doc.sprints = {makeRecord<Sprint>(sprint(QStringLiteral("s1"), QStringLiteral("b1"), QStringLiteral("active"),
                                             QStringLiteral("2026-12-07"), QStringLiteral("2026-12-18"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("s2"), QStringLiteral("gone"), QStringLiteral("active"),
                                             QStringLiteral("2026-12-07"), QStringLiteral("2026-12-18")))};
    // "n0" was changed six days ago and "n5" yesterday. They are stored oldest first, the reverse
    // of the order expected below.
    for (int i = 0; i < 6; ++i) {
        Note item = note(QStringLiteral("n%1").arg(i), QStringLiteral("Nota %1").arg(i), QString());
        item.updatedAt = daysAgo(6 - i);
        doc.notes.append(makeRecord<Note>(item));
    }

    const QJsonObject payload = velaro::briefingPayload(doc, clock);
    QCOMPARE(payload.value(u"today").toString(), QStringLiteral("martedì 15 dicembre 2026"));
    QCOMPARE(payload.value(u"name").toString(), QStringLiteral("Giulia"));
    QCOMPARE(titlesOf(payload.value(u"todos")), (QStringList{QStringLiteral("late"), QStringLiteral("myday")}));
    QCOMPARE(payload.value(u"todos").toArray().at(1).toObject(),
             (QJsonObject{{QStringLiteral("title"), QStringLiteral("myday")}}));
    QCOMPARE(titlesOf(payload.value(u"doing")), QStringList{QStringLiteral("mine")});
    QCOMPARE(payload.value(u"doing").toArray().at(0).toObject(),
             (QJsonObject{{QStringLiteral("title"), QStringLiteral("mine")},
                          {QStringLiteral("board"), QStringLiteral("Prodotto")},
                          {QStringLiteral("due"), QStringLiteral("2026-12-22")},
                          {QStringLiteral("priority"), QStringLiteral("high")}}));
    QCOMPARE(titlesOf(payload.value(u"blocked")), QStringList{QStringLiteral("stuck")});
    QCOMPARE(titlesOf(payload.value(u"due")), QStringList{QStringLiteral("mine")});
    // Total and done are points, not numbers of cards: 5 + 3 = 8, of which the done card has 3.
    QCOMPARE(payload.value(u"sprints").toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("s1")},
                                     {QStringLiteral("board"), QStringLiteral("Prodotto")},
                                     {QStringLiteral("daysLeft"), 3},
                                     {QStringLiteral("total"), 8},
                                     {QStringLiteral("done"), 3}}}));
    // Newest first and five at most, so "Nota 0" drops out.
    QCOMPARE(titlesOf(payload.value(u"notes")),
             (QStringList{QStringLiteral("Nota 5"), QStringLiteral("Nota 4"), QStringLiteral("Nota 3"),
                          QStringLiteral("Nota 2"), QStringLiteral("Nota 1")}));
    QCOMPARE(payload.value(u"notes").toArray().at(0).toObject().value(u"date").toString(), QStringLiteral("14 dic"));

    // Without a person marked as oneself the name comes from the settings, and the cards in
    // progress are no longer filtered by owner. The archived card and the one without a board stay
    // out.
    doc.settings.userName = QStringLiteral("Giuli");
    doc.people.clear();
    const QJsonObject withoutMe = velaro::briefingPayload(doc, clock);
    QCOMPARE(withoutMe.value(u"name").toString(), QStringLiteral("Giuli"));
    QCOMPARE(titlesOf(withoutMe.value(u"doing")), (QStringList{QStringLiteral("mine"), QStringLiteral("theirs")}));
}

// Checks the report of one workstream over seven days. A second board outside the workstream and
// records older than the period must not get in.
void TestAssistant::reportPayload() {
    const ManualClock clock(now());
    WorkspaceDocument doc = createEmptyDocument();
    Person owner;
    owner.id = QStringLiteral("p1");
    owner.name = QStringLiteral("Marta");
    doc.people = {makeRecord<Person>(owner)};
    Workstream workstream;
    workstream.id = QStringLiteral("w1");
    workstream.name = QStringLiteral("Vendite");
    workstream.ownerId = QStringLiteral("p1");
    doc.workstreams = {makeRecord<Workstream>(workstream)};
    Board mine = board(QStringLiteral("b1"));
    mine.workstreamId = QStringLiteral("w1");
    mine.statuses.insert(1, column(QStringLiteral("ready"), QStringLiteral("ready")));
    Board other = board(QStringLiteral("b2"));
    doc.boards = {makeRecord<Board>(mine), makeRecord<Board>(other)};

    const auto cardItem = [](const QString& id, const QString& status, const QString& boardId = QStringLiteral("b1")) {
        Card item = card(id, boardId, status);
        item.title = id;
        return item;
    };
    Card recent = cardItem(QStringLiteral("recent"), QStringLiteral("done"));
    // Three days ago lies within the seven days and ten days ago doesn't, so one of the two done
    // cards is reported.
    recent.completedAt = daysAgo(3);
    Card old = cardItem(QStringLiteral("old"), QStringLiteral("done"));
    old.completedAt = daysAgo(10);
    Card urgent = cardItem(QStringLiteral("urgent"), QStringLiteral("todo"));
    // A card still to do counts as upcoming through its priority: "plain", in the same column
    // without one, is left out. A card in the "ready" column needs no priority.
    urgent.priority = QStringLiteral("urgent");
    urgent.waitingFor = QStringLiteral("Luca");
    Card doing = cardItem(QStringLiteral("doing"), QStringLiteral("doing"));
    // The one card of the sprint, with 2 points and not done, which gives the total of 2 and done
    // 0 below.
    doing.sprintId = QStringLiteral("s1");
    doing.points = 2;
    doc.cards = {
        makeRecord<Card>(recent),
        makeRecord<Card>(old),
        makeRecord<Card>(urgent),
        makeRecord<Card>(cardItem(QStringLiteral("plain"), QStringLiteral("todo"))),
        makeRecord<Card>(cardItem(QStringLiteral("ready"), QStringLiteral("ready"))),
        makeRecord<Card>(doing),
        makeRecord<Card>(cardItem(QStringLiteral("elsewhere"), QStringLiteral("doing"), QStringLiteral("b2")))};
    doc.sprints = {makeRecord<Sprint>(sprint(QStringLiteral("s1"), QStringLiteral("b1"), QStringLiteral("active"),
                                             QStringLiteral("2026-12-07"), QStringLiteral("2026-12-18")))};
    // The heading is in capitals and is recognised all the same. The list item under it becomes a
    // decision, followed by the note's title in brackets.
    Note decided = note(QStringLiteral("n1"), QStringLiteral("Kickoff"),
                        QStringLiteral("<h2>DECISIONI</h2><ul><li>Listino nuovo</li></ul>"));
    decided.workstreamId = QStringLiteral("w1");
    decided.updatedAt = daysAgo(2);
    // A copy that differs in id and age alone, so nine days against a period of seven is what
    // keeps it out.
    Note stale = decided;
    stale.id = QStringLiteral("n2");
    stale.updatedAt = daysAgo(9);
    doc.notes = {makeRecord<Note>(decided), makeRecord<Note>(stale)};

    const QJsonObject payload = velaro::reportPayload(doc, QStringLiteral("w1"), 7, clock);
    QCOMPARE(payload.value(u"today").toString(), QStringLiteral("15 dicembre 2026"));
    // The period starts seven days before 15 December.
    QCOMPARE(payload.value(u"period").toString(), QStringLiteral("ultima settimana (dal 8 dic)"));
    QCOMPARE(payload.value(u"workstream").toObject(),
             (QJsonObject{{QStringLiteral("name"), QStringLiteral("Vendite")},
                          {QStringLiteral("owner"), QStringLiteral("Marta")}}));
    QCOMPARE(titlesOf(payload.value(u"completed")), QStringList{QStringLiteral("recent")});
    QCOMPARE(titlesOf(payload.value(u"inProgress")), QStringList{QStringLiteral("doing")});
    // "plain" is missing, and so is the card of the other board.
    QCOMPARE(titlesOf(payload.value(u"upcoming")), (QStringList{QStringLiteral("urgent"), QStringLiteral("ready")}));
    QCOMPARE(payload.value(u"upcoming").toArray().at(0).toObject().value(u"waitingFor").toString(),
             QStringLiteral("Luca"));
    // The sprint ends at midnight UTC of 18 December: 2 days and 15 hours from now, rounded.
    QCOMPARE(payload.value(u"sprint").toObject(), (QJsonObject{{QStringLiteral("name"), QStringLiteral("s1")},
                                                               {QStringLiteral("total"), 2},
                                                               {QStringLiteral("done"), 0},
                                                               {QStringLiteral("daysLeft"), 3}}));
    QCOMPARE(payload.value(u"decisions").toArray(), QJsonArray{QStringLiteral("Listino nuovo (Kickoff)")});
}

// There are two sprints, but neither fits: the report must leave the key out rather than send an
// empty sprint or one from another board.
void TestAssistant::reportWithoutActiveSprintLeavesSprintOut() {
    const ManualClock clock(now());
    WorkspaceDocument doc = createEmptyDocument();
    Board mine = board(QStringLiteral("b1"));
    mine.workstreamId = QStringLiteral("w1");
    doc.boards = {makeRecord<Board>(mine), makeRecord<Board>(board(QStringLiteral("b2")))};
    // The first belongs to the workstream's board but is closed; the second is active but on a
    // board outside the workstream.
    doc.sprints = {makeRecord<Sprint>(sprint(QStringLiteral("s1"), QStringLiteral("b1"), QStringLiteral("closed"),
                                             QStringLiteral("2026-12-01"), QStringLiteral("2026-12-10"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("s2"), QStringLiteral("b2"), QStringLiteral("active"),
                                             QStringLiteral("2026-12-07"), QStringLiteral("2026-12-18")))};
    const QJsonObject payload = velaro::reportPayload(doc, QStringLiteral("w1"), 30, clock);
    QVERIFY(!payload.contains(u"sprint"));
    // Thirty days get their own wording, and counting back from 15 December gives 15 November.
    QCOMPARE(payload.value(u"period").toString(), QStringLiteral("ultimo mese (dal 15 nov)"));
}

QTEST_GUILESS_MAIN(TestAssistant)
#include "tst_assistant.moc"
