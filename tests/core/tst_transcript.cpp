#include "core/transcript/TranscriptImport.h"
#include "core/transcript/TranscriptReader.h"
#include "tests/core/OperationsFixture.h"
#include "tests/support/ZipContainer.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The paragraphs are inserted as raw XML and are not escaped, which lets a test add elements of
// another namespace. Text must therefore be escaped before it gets here, as paragraph() does.
QByteArray documentXml(const QStringList& paragraphs) {
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
    for (const QString& paragraph : paragraphs) {
        xml += paragraph.toUtf8();
    }
    return xml + "</w:body></w:document>";
}

// Each string becomes a run of its own, so a test can split one visible line over several runs. An
// empty list gives a paragraph that has properties but no text.
QString paragraph(const QStringList& runs) {
    QString xml = QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr>");
    for (const QString& run : runs) {
        xml +=
            QStringLiteral("<w:r><w:t xml:space=\"preserve\">") + run.toHtmlEscaped() + QStringLiteral("</w:t></w:r>");
    }
    return xml + QStringLiteral("</w:p>");
}

// A container with just two entries; the reader has to find the text in word/document.xml.
QByteArray docx(const QStringList& paragraphs) {
    return makeZip({{QStringLiteral("[Content_Types].xml"), QByteArrayLiteral("<Types/>")},
                    {QStringLiteral("word/document.xml"), documentXml(paragraphs)}});
}

Person person(const QString& id, const QString& name, bool isMe = false) {
    Person person;
    person.id = id;
    person.name = name;
    // For everyone else isMe stays unset instead of being set to false.
    if (isMe) {
        person.isMe = true;
    }
    return person;
}

// The names are chosen for the matching tests: two people called Marco make that first name
// ambiguous, and Élodie needs her accent folded to be found as "elodie".
RecordList<Person> people() {
    return {makeRecord<Person>(person(QStringLiteral("anna"), QStringLiteral("Anna Rossi"), true)),
            makeRecord<Person>(person(QStringLiteral("mb"), QStringLiteral("Marco Bianchi"))),
            makeRecord<Person>(person(QStringLiteral("mv"), QStringLiteral("Marco Verdi"))),
            makeRecord<Person>(person(QStringLiteral("elo"), QStringLiteral("Élodie Martin")))};
}

// People, workstream w1 with board b1 (and an archived board b0 before it), board b2 without workstream, card c1
// in b1's first column.
WorkspaceDocument meetingDocument() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.people = people();
    Workstream workstream;
    workstream.id = QStringLiteral("w1");
    workstream.name = QStringLiteral("Prodotto");
    doc.workstreams = {makeRecord<Workstream>(workstream)};
    // The archived board stands first in the list, so code that takes the first board of w1
    // without looking at archived would pick b0 and fail the tests.
    Board archived = board(QStringLiteral("b0"));
    archived.workstreamId = QStringLiteral("w1");
    archived.archived = true;
    Board first = board(QStringLiteral("b1"));
    first.workstreamId = QStringLiteral("w1");
    first.title = QStringLiteral("Sviluppo");
    // The second column gets a display name of its own while its id stays "doing", so a test can
    // tell a lookup by name from one by id.
    first.statuses[1].name = QStringLiteral("In corso");
    doc.boards = {makeRecord<Board>(archived), makeRecord<Board>(first),
                  makeRecord<Board>(board(QStringLiteral("b2")))};
    Card existing = card(QStringLiteral("c1"), QStringLiteral("b1"));
    existing.title = QStringLiteral("Login");
    existing.updatedAt = 5;
    // c2 is done and c3 lies on the archived board, so neither may be offered as an open card.
    Card finished = card(QStringLiteral("c2"), QStringLiteral("b1"), QStringLiteral("done"));
    Card onArchived = card(QStringLiteral("c3"), QStringLiteral("b0"));
    // The status "gone" belongs to no column of b2. With updatedAt 9 against 5 for c1, this card
    // also has to come first in a newest-first list.
    Card newer = card(QStringLiteral("c4"), QStringLiteral("b2"), QStringLiteral("gone"));
    newer.updatedAt = 9;
    doc.cards = {makeRecord<Card>(existing), makeRecord<Card>(finished), makeRecord<Card>(onArchived),
                 makeRecord<Card>(newer)};
    return doc;
}

QStringList titlesOf(const RecordList<Todo>& todos) {
    QStringList titles;
    for (const Ptr<Todo>& todo : todos) {
        titles.append(todo->title + u'|' + todo->priority.value_or(QString()) + u'|' +
                      todo->dueDate.value_or(QString()));
    }
    return titles;
}

} // namespace

class TestTranscript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTextFiles_data();
    void readsTextFiles();
    void readsDocx_data();
    void readsDocx();
    void refusesUnreadableInput_data();
    void refusesUnreadableInput();
    void readsFromDiskWithinTheLimit();
    void proposesTitleFromFileName_data();
    void proposesTitleFromFileName();

    // From here on the tests concern the import, and most of them build on people() or
    // meetingDocument().
    void matchesPeople_data();
    void matchesPeople();
    void analysisPayload();
    void takesTheResult();
    void confirmationCreatesEverythingInOrder();
    void confirmationWithoutBoardsOrAttachment();
};

void TestTranscript::readsTextFiles_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");

    // The first two cues have the same speaker and are joined with a space on one line; Marco
    // starts a new one. His name is trimmed, the align setting after the time is ignored and the
    // italic tags are removed while their text stays.
    QTest::newRow("WebVTT with voice tags, merged cues of one speaker")
        << QStringLiteral("call.vtt")
        << QByteArray("WEBVTT\n\n1\n00:00:01.000 --> 00:00:03.000\n<v Anna Rossi>Buongiorno a tutti.</v>\n\n"
                      "2\n00:00:03.500 --> 00:00:05.000\n<v Anna Rossi>Iniziamo.</v>\n\n"
                      "3\n00:00:05.000 --> 00:00:07.000 align:start\n<v  Marco >Ok, <i>partiamo</i>.\n")
        << QStringLiteral("Anna Rossi: Buongiorno a tutti. Iniziamo.\nMarco: Ok, partiamo.");
    // This row also covers an upper-case extension, CRLF line ends and times without an hour part.
    QTest::newRow("Teams cue identifiers and NOTE lines are dropped")
        << QStringLiteral("riunione.VTT")
        << QByteArray(
               "WEBVTT\r\n\r\nNOTE generato da Teams\r\n\r\n3f2a9c1e-77b0-4c1d/12-0\r\n00:01.000 --> 00:02.500\r\n"
               "<v Anna>Ciao</v>\r\n\r\n3f2a9c1e-77b0-4c1d/13-0\r\n00:03.000 --> 00:04.000\r\n<v Luca>Eccomi</v>\r\n")
        << QStringLiteral("Anna: Ciao\nLuca: Eccomi");
    // Cue 4 begins with "poi:", which is lower case and so counts as ordinary text. Cues 3 and 4
    // then both lack a speaker and join into one line, apart from Luca's.
    QTest::newRow("SRT with speaker prefixes; a lower-case start is no speaker")
        << QStringLiteral("call.srt")
        << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nLuca Bianchi: Ciao\r\n\r\n"
                      "2\r\n00:00:02,500 --> 00:00:04,000\r\nLuca Bianchi: come va?\r\n\r\n"
                      "3\r\n00:00:05,000 --> 00:00:06,000\r\ntesto libero\r\n\r\n"
                      "4\r\n00:00:06,000 --> 00:00:07,000\r\npoi: due\r\n")
        << QStringLiteral("Luca Bianchi: Ciao come va?\ntesto libero poi: due");
    // The extension says plain text, but the WEBVTT header decides. The apostrophe in D'Angelo
    // does not stop the prefix from being taken as a speaker.
    QTest::newRow("captions recognised by their header without extension")
        << QStringLiteral("incollato.txt") << QByteArray("WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nD'Angelo: Pronto\n")
        << QStringLiteral("D'Angelo: Pronto");
    // Just the two ends are trimmed. The empty line inside stays, since plain text is not joined
    // up the way cues are.
    QTest::newRow("plain text is trimmed") << QStringLiteral("appunti.txt") << QByteArray("\n  Anna: ciao\n\nfine  \n")
                                           << QStringLiteral("Anna: ciao\n\nfine");
    QTest::newRow("markdown is plain text")
        << QStringLiteral("note.md") << QByteArray("# Call\n- uno\n") << QStringLiteral("# Call\n- uno");
    // The byte e8 followed by a space is no valid UTF-8 sequence, which is what sends the reader
    // to Latin-1. In the literal the space also ends the hex escape.
    QTest::newRow("text that is not UTF-8 is read as Latin-1")
        << QStringLiteral("vecchio.txt") << QByteArray("Caff\xe8 pronto, perch\xe9 no")
        << QStringLiteral("Caffè pronto, perché no");
    // The mark stands in front of the header and must leave no trace in the result; the accented
    // letters show that the rest is still read as UTF-8.
    QTest::newRow("UTF-8 byte-order mark")
        << QStringLiteral("bom.vtt") << QByteArray("\xef\xbb\xbfWEBVTT\n\n00:01.000 --> 00:02.000\n<v Zoë>Sì</v>")
        << QStringLiteral("Zoë: Sì");
}

// Comparing with a filled optional demands that the file was accepted as well as that the text is
// right.
void TestTranscript::readsTextFiles() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QCOMPARE(readTranscript(fileName, content), std::optional<QString>(text));
}

void TestTranscript::readsDocx_data() {
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("text");

    // "Trascrizione" comes before any speaker and stays a line of its own. The name and "  0:03"
    // sit in two runs and are recognised once these are joined. The next two paragraphs become
    // Anna's single line, "12:30" and the empty paragraph leave nothing behind, and "Marco
    // 1:15:02" shows that a time with hours works too.
    QTest::newRow("name and time paragraphs set the speaker, bare times vanish")
        << QStringList{paragraph({QStringLiteral("Trascrizione")}),
                       paragraph({QStringLiteral("Anna Rossi"), QStringLiteral("  0:03")}),
                       paragraph({QStringLiteral("Buongiorno, "), QStringLiteral("iniziamo.")}),
                       paragraph({QStringLiteral(" Procediamo. ")}),
                       paragraph({QStringLiteral("12:30")}),
                       paragraph({}),
                       paragraph({QStringLiteral("Marco 1:15:02")}),
                       paragraph({QStringLiteral("Va bene & grazie.")})}
        << QStringLiteral("Trascrizione\nAnna Rossi: Buongiorno, iniziamo. Procediamo.\nMarco: Va bene & grazie.");
    // The foreign elements have the same local names, p and t, so a reader that ignores the
    // namespace would take their text as well.
    QTest::newRow("text outside the main namespace is not read")
        << QStringList{paragraph({QStringLiteral("Tenuto")}),
                       QStringLiteral("<x:p xmlns:x=\"urn:altro\"><x:t>Ignorato</x:t></x:p>")}
        << QStringLiteral("Tenuto");
}

void TestTranscript::readsDocx() {
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, text);
    const QByteArray container = docx(paragraphs);
    // Without this check a container that could not be built would look like a fault in the
    // reader.
    QVERIFY(!container.isEmpty());
    // The upper-case extension must lead to the Word reader just as the lower-case one does.
    QCOMPARE(readTranscript(QStringLiteral("Riunione.DOCX"), container), std::optional<QString>(text));
}

// Unusable input of any of these kinds gives an empty optional, so callers have one failure case
// to handle.
void TestTranscript::refusesUnreadableInput_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");

    // A good document, used below as the source of the truncated one.
    const QByteArray good = docx({paragraph({QStringLiteral("Testo della riunione")})});
    QTest::newRow("empty text") << QStringLiteral("vuoto.txt") << QByteArray();
    QTest::newRow("only blanks") << QStringLiteral("vuoto.txt") << QByteArray(" \n\t\n");
    // The cue is well formed and names a speaker, but a speaker without words is not enough to
    // make a transcript.
    QTest::newRow("captions without any cue text")
        << QStringLiteral("vuoto.vtt") << QByteArray("WEBVTT\n\n1\n00:00:01.000 --> 00:00:02.000\n<v Anna></v>\n");
    // The length is given because the data contains zero bytes; without it the array would end at
    // the first of them, after 8 of the 16 bytes.
    QTest::newRow("binary data") << QStringLiteral("foto.txt") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // One byte over the limit, so the row fails if the comparison is off by even one.
    QTest::newRow("text over 20 MB") << QStringLiteral("enorme.txt") << QByteArray(kMaxTranscriptFileBytes + 1, 'a');
    QTest::newRow("not a zip") << QStringLiteral("finto.docx") << QByteArray("questo non è uno zip");
    // The directory of a zip archive is stored at its end, so the first half alone cannot be
    // opened.
    QTest::newRow("truncated zip") << QStringLiteral("tronco.docx") << good.first(good.size() / 2);
    // The archive and the XML in it are sound; the entry merely has the wrong name.
    QTest::newRow("zip without word/document.xml")
        << QStringLiteral("altro.docx") << makeZip({{QStringLiteral("word/other.xml"), documentXml({})}});
    QTest::newRow("XML that does not parse")
        << QStringLiteral("rotto.docx")
        << makeZip({{QStringLiteral("word/document.xml"), QByteArray("<w:document><w:body><w:p>")}});
    // Each entity repeats the one before ten times: a is 10 characters, b 100, c 1,000, e 10,000
    // and f 100,000. The ten references in the paragraph would unfold to 1,000,000 characters from
    // a few hundred bytes. The document has to be refused, not expanded.
    QTest::newRow("entity expansion bomb")
        << QStringLiteral("bomba.docx")
        << makeZip(
               {{QStringLiteral("word/document.xml"),
                 QByteArray(
                     "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">"
                     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                     "<!ENTITY e \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:p><w:t>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</w:t></w:p></w:document>")}});
    // The spaces follow the closing tag, where XML allows them, so the document is valid and has
    // text. Its size is the one reason to refuse it: the padding alone equals the limit and the
    // document itself comes on top.
    QTest::newRow("document entry inflating past 50 MB")
        << QStringLiteral("zipbomb.docx")
        << makeZip({{QStringLiteral("word/document.xml"),
                     documentXml({paragraph({QStringLiteral("x")})}) + QByteArray(kMaxDocxEntryBytes, ' ')}});
    QTest::newRow("document without paragraphs") << QStringLiteral("vuoto.docx") << docx({});
}

void TestTranscript::refusesUnreadableInput() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    // This applies to the Word rows alone, because the row with empty text has empty content on
    // purpose.
    if (fileName.endsWith(u".docx")) {
        QVERIFY(!content.isEmpty()); // the fixture container was written
    }
    QCOMPARE(readTranscript(fileName, content), std::nullopt);
}

void TestTranscript::readsFromDiskWithinTheLimit() {
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("call.vtt"));
    QFile file(small);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("WEBVTT\n\n00:01.000 --> 00:02.000\n<v Anna>Ciao</v>\n");
    // Closing flushes the buffered bytes, so the reader finds the whole file on disk.
    file.close();
    QCOMPARE(readTranscriptFile(small), std::optional<QString>(QStringLiteral("Anna: Ciao")));

    const QString big = dir.filePath(QStringLiteral("big.txt"));
    QFile bigFile(big);
    QVERIFY(bigFile.open(QIODevice::WriteOnly));
    QVERIFY(bigFile.resize(kMaxTranscriptFileBytes + 1)); // sparse: nothing is written
    bigFile.close();
    // Reading from disk keeps to the same limit as reading from memory, and a missing file ends in
    // the same empty result as one that is too large.
    QCOMPARE(readTranscriptFile(big), std::nullopt);
    QCOMPARE(readTranscriptFile(dir.filePath(QStringLiteral("missing.txt"))), std::nullopt);
    QCOMPARE(transcriptReadError(),
             QStringLiteral(
                 "Non riesco a leggere questo file. Prova con .vtt, .docx, .srt o .txt, oppure incolla il testo."));
}

void TestTranscript::proposesTitleFromFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");

    // The two underscores in a row become a single space, and the hyphen becomes one too.
    QTest::newRow("underscores, hyphens and an upper-case extension")
        << QStringLiteral("Riunione__settimanale-Q1.VTT") << QStringLiteral("Riunione settimanale Q1");
    QTest::newRow("docx") << QStringLiteral("kickoff.docx") << QStringLiteral("kickoff");
    // One extension is removed and no more: "note.txt.md" loses .md and keeps .txt, although .txt
    // alone would be removed as well.
    QTest::newRow("only the final extension") << QStringLiteral("note.txt.md") << QStringLiteral("note.txt");
    // An extension that is not one of the transcript formats counts as part of the title.
    QTest::newRow("other extensions stay") << QStringLiteral("call.pdf") << QStringLiteral("call.pdf");
}

void TestTranscript::proposesTitleFromFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(titleFromFileName(fileName), title);
}

void TestTranscript::matchesPeople_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("personId");

    // Blanks around the name and its case do not matter when the full name is compared.
    QTest::newRow("full name, other case") << QStringLiteral(" anna ROSSI ") << QStringLiteral("anna");
    QTest::newRow("unique first word") << QStringLiteral("Anna") << QStringLiteral("anna");
    QTest::newRow("a surname is a word of the name") << QStringLiteral("Rossi") << QStringLiteral("anna");
    // A name that fits two people gives nobody rather than the first one found, so no work is
    // assigned by chance.
    QTest::newRow("first word shared by two people") << QStringLiteral("Marco") << QString();
    QTest::newRow("full name among namesakes") << QStringLiteral("Marco Bianchi") << QStringLiteral("mb");
    // The first word "Marco" fits two people and that settles it; the "B." is not used to choose
    // Bianchi.
    QTest::newRow("first word decides, not the rest") << QStringLiteral("Marco B.") << QString();
    QTest::newRow("accents folded") << QStringLiteral("elodie") << QStringLiteral("elo");
    // The last resort is containment: "Bianch" is a whole word of no name, but it lies inside
    // exactly one.
    QTest::newRow("part of a single name contained") << QStringLiteral("Bianch") << QStringLiteral("mb");
    QTest::newRow("unknown") << QStringLiteral("Giulia") << QString();
    // Blank input has to be caught early, since an empty string is contained in every name.
    QTest::newRow("no name") << QStringLiteral("  ") << QString();
}

void TestTranscript::matchesPeople() {
    QFETCH(QString, name);
    QFETCH(QString, personId);
    QCOMPARE(matchPerson(name, people()), personId);
}

void TestTranscript::analysisPayload() {
    // The clock stands one day after the meeting date, so mixing up "date" and "today" in the
    // payload would show.
    const ManualClock clock(romeTime(2026, 12, 15, 10, 0));
    const WorkspaceDocument doc = meetingDocument();
    // The members of the input are the text, the title, the date and the workstream id, in this
    // order.
    const QJsonObject payload = transcriptAnalysisPayload(
        doc, {QStringLiteral("Anna: ciao"), QString(), QStringLiteral("2026-12-14"), {}}, clock);
    // A title the user did not give is left out altogether and not sent as an empty string.
    QVERIFY(!payload.contains(u"title"));
    QCOMPARE(payload.value(u"date").toString(), QStringLiteral("2026-12-14"));
    QCOMPARE(payload.value(u"today").toString(), QStringLiteral("2026-12-15"));
    QCOMPARE(payload.value(u"people").toArray().size(), 4);
    QCOMPARE(payload.value(u"workstreams").toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("w1")},
                                     {QStringLiteral("name"), QStringLiteral("Prodotto")}}}));
    // The archived b0 is missing from the list. Board b2 has no workstream, so its entry lacks
    // that member, and b1 gives its workstream by name, not by id.
    QCOMPARE(payload.value(u"boards").toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("b1")},
                                     {QStringLiteral("title"), QStringLiteral("Sviluppo")},
                                     {QStringLiteral("workstream"), QStringLiteral("Prodotto")}},
                         QJsonObject{{QStringLiteral("id"), QStringLiteral("b2")},
                                     {QStringLiteral("title"), QStringLiteral("b2")}}}));
    // Not done, not archived, newest first; a column that is gone gives an empty status.
    QCOMPARE(payload.value(u"openCards").toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("c4")},
                                     {QStringLiteral("title"), QStringLiteral("Senza titolo")},
                                     {QStringLiteral("board"), QStringLiteral("b2")},
                                     {QStringLiteral("status"), QString()}},
                         QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")},
                                     {QStringLiteral("title"), QStringLiteral("Login")},
                                     {QStringLiteral("board"), QStringLiteral("Sviluppo")},
                                     {QStringLiteral("status"), QStringLiteral("todo")}}}));
}

void TestTranscript::takesTheResult() {
    const WorkspaceDocument doc = meetingDocument();
    // The result mixes good values with ones that must not get through: the archived board b0, the
    // ambiguous owner Marco, a due date in words, a priority and a card that do not exist, and a
    // blank risk.
    const QJsonObject result{
        {QStringLiteral("title"), QStringLiteral("Kickoff")},
        {QStringLiteral("workstreamId"), QStringLiteral("w1")},
        {QStringLiteral("summary"), QStringLiteral("Tutto bene")},
        {QStringLiteral("participants"), QJsonArray{QStringLiteral("Anna"), QStringLiteral("Marco")}},
        {QStringLiteral("decisions"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("Rilascio")},
                                                             {QStringLiteral("owner"), QStringLiteral("Anna")}},
                                                 QJsonObject{{QStringLiteral("text"), QStringLiteral("Budget")}}}},
        {QStringLiteral("actionItems"),
         QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("Preparare demo")},
                                {QStringLiteral("owner"), QStringLiteral("Élodie")},
                                {QStringLiteral("due"), QStringLiteral("2026-12-20")},
                                {QStringLiteral("target"), QStringLiteral("card")},
                                {QStringLiteral("boardId"), QStringLiteral("b0")},
                                {QStringLiteral("priority"), QStringLiteral("urgent")}},
                    QJsonObject{{QStringLiteral("text"), QStringLiteral("Chiamare")},
                                {QStringLiteral("owner"), QStringLiteral("Marco")},
                                {QStringLiteral("due"), QStringLiteral("venerdì")},
                                {QStringLiteral("target"), QStringLiteral("todo")},
                                {QStringLiteral("boardId"), QStringLiteral("b2")},
                                {QStringLiteral("priority"), QStringLiteral("altissima")}}}},
        {QStringLiteral("needInfo"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("Costi")},
                                                            {QStringLiteral("waitingFor"), QStringLiteral("Luca")}}}},
        {QStringLiteral("cardUpdates"), QJsonArray{QJsonObject{{QStringLiteral("cardId"), QStringLiteral("c1")},
                                                               {QStringLiteral("note"), QStringLiteral("Avviato")},
                                                               {QStringLiteral("status"), QStringLiteral("IN CORSO")}},
                                                   QJsonObject{{QStringLiteral("cardId"), QStringLiteral("c1")},
                                                               {QStringLiteral("note"), QStringLiteral("Resta")},
                                                               {QStringLiteral("status"), QStringLiteral("todo")}},
                                                   QJsonObject{{QStringLiteral("cardId"), QStringLiteral("missing")},
                                                               {QStringLiteral("note"), QStringLiteral("x")}}}},
        {QStringLiteral("risks"), QJsonArray{QStringLiteral("Ritardi"), QStringLiteral(" ")}},
    };

    // Title and workstream are empty in the input, so both are taken from the result.
    const TranscriptReview review =
        reviewFromResult(doc, {QStringLiteral("testo"), QString(), QStringLiteral("2026-12-14"), QString()}, result);
    QCOMPARE(review.title, QStringLiteral("Kickoff"));
    QCOMPARE(review.workstreamId, QStringLiteral("w1"));
    QCOMPARE(review.summary, QStringLiteral("Tutto bene"));
    QCOMPARE(review.participants, (QStringList{QStringLiteral("Anna"), QStringLiteral("Marco")}));
    // The owner of a decision is appended in brackets as it was received, without looking the
    // person up; a decision without an owner keeps its bare text. The leading true means that the
    // entry starts out selected.
    QCOMPARE(review.decisions,
             (QList<ReviewDecision>{{true, QStringLiteral("Rilascio (Anna)")}, {true, QStringLiteral("Budget")}}));
    // An action item is kept even if parts of it cannot be resolved; just those parts are left
    // empty.
    QCOMPARE(review.actionItems.size(), 2);
    // The archived board, the ambiguous owner, the date that is no date and the unknown priority stay empty.
    QCOMPARE(review.actionItems[0], (ReviewActionItem{true, QStringLiteral("Preparare demo"), QStringLiteral("elo"),
                                                      QStringLiteral("2026-12-20"), QStringLiteral("card"),
                                                      std::nullopt, QStringLiteral("urgent")}));
    QCOMPARE(review.actionItems[1], (ReviewActionItem{true, QStringLiteral("Chiamare"), std::nullopt, std::nullopt,
                                                      QStringLiteral("todo"), QStringLiteral("b2"), std::nullopt}));
    // The person being waited for stays free text: Luca is not among the people of the workspace
    // and is kept all the same.
    QCOMPARE(review.questions, (QList<ReviewQuestion>{{true, QStringLiteral("Costi"), QStringLiteral("Luca")}}));
    // The column is found by its folded name; the card's own column is no move.
    QCOMPARE(review.cardUpdates,
             (QList<ReviewCardUpdate>{{true, QStringLiteral("c1"), QStringLiteral("Avviato"), QStringLiteral("doing")},
                                      {true, QStringLiteral("c1"), QStringLiteral("Resta"), std::nullopt}}));
    // The blank risk is dropped, just as the update for the unknown card "missing" was.
    QCOMPARE(review.risks, QStringList{QStringLiteral("Ritardi")});
    QVERIFY(review.attachTranscript);

    // What the user entered wins over the result. The workstream w0 does not exist in the document
    // and is still kept, because the input's id is not checked here.
    const TranscriptReview chosen = reviewFromResult(
        doc,
        {QStringLiteral("testo"), QStringLiteral("Mio titolo"), QStringLiteral("2026-12-14"), QStringLiteral("w0")},
        result);
    QCOMPARE(chosen.title, QStringLiteral("Mio titolo"));
    QCOMPARE(chosen.workstreamId, QStringLiteral("w0"));
    // An id that comes from the result is checked: "nope" names no workstream, so the field stays
    // empty.
    QCOMPARE(
        reviewFromResult(doc, {}, QJsonObject{{QStringLiteral("workstreamId"), QStringLiteral("nope")}}).workstreamId,
        QString());
}

void TestTranscript::confirmationCreatesEverythingInOrder() {
    OperationsFixture f(romeTime(2026, 12, 15, 10, 0));
    f.load(meetingDocument());

    TranscriptReview review;
    review.title = QStringLiteral("Kickoff <Q1>");
    review.date = QStringLiteral("2026-12-10");
    review.workstreamId = QStringLiteral("w1");
    review.summary = QStringLiteral("Riassunto & basta");
    // "Anna" and "anna rossi" are the same person and must be stored once; "Marco" is ambiguous
    // and is left out. That leaves anna and elo in the note.
    review.participants = {QStringLiteral("Anna"), QStringLiteral("anna rossi"), QStringLiteral("Marco"),
                           QStringLiteral("Élodie Martin")};
    review.decisions = {{true, QStringLiteral("Sì")}, {false, QStringLiteral("No")}};
    review.actionItems = {
        {true, QStringLiteral("Demo"), QStringLiteral("anna"), QStringLiteral("2026-12-20"), QStringLiteral("card"),
         std::nullopt, QStringLiteral("urgent")},
        {true, QStringLiteral("Mail"), std::nullopt, QStringLiteral("2026-12-18"), QStringLiteral("todo"), std::nullopt,
         QStringLiteral("urgent")},
        {true, QStringLiteral("Report"), std::nullopt, std::nullopt, QStringLiteral("card"), QStringLiteral("b2"),
         QStringLiteral("low")},
        {true, QStringLiteral("  "), std::nullopt, std::nullopt, QStringLiteral("todo"), std::nullopt, std::nullopt},
        {false, QStringLiteral("Escluso"), std::nullopt, std::nullopt, QStringLiteral("todo"), std::nullopt,
         std::nullopt},
    };
    review.questions = {{true, QStringLiteral("Costi"), QStringLiteral("Luca")},
                        {true, QStringLiteral("Date"), QString()},
                        {false, QStringLiteral("Esclusa"), QString()}};
    // Two selected updates go to the same card, the first with a move and the second with a
    // comment alone.
    review.cardUpdates = {{true, QStringLiteral("c1"), QStringLiteral("Avviato"), QStringLiteral("doing")},
                          {true, QStringLiteral("c1"), QStringLiteral("Ancora"), std::nullopt},
                          {false, QStringLiteral("c1"), QStringLiteral("Escluso"), std::nullopt}};
    review.risks = {QStringLiteral("Ritardi <forti>")};

    const TranscriptOutcome outcome =
        confirmTranscript(f.store, review, QStringLiteral("Anna: ciao\n\n\nMarco: <ok>\n"));
    QCOMPARE(transcriptOutcomeText(outcome), QStringLiteral("Nota creata · 2 card · 3 todo · 2 card aggiornate"));

    // One step per creation: note, card, todo, card, two question todos, two card updates.
    QCOMPARE(f.undoCount(), 8);
    const QStringList labels = [&] {
        QStringList all;
        for (const HistoryEntry& entry : f.store.past()) {
            all.append(entry.label);
        }
        return all;
    }();
    QCOMPARE(labels.first(), QStringLiteral("Nuova nota"));
    QCOMPARE(labels.last(), QStringLiteral("Aggiornamento dalla riunione"));

    const Ptr<Note> note = findNote(f.data(), outcome.noteId);
    QVERIFY(note);
    QCOMPARE(note->kind, QStringLiteral("call"));
    QCOMPARE(note->title, QStringLiteral("Kickoff <Q1>"));
    QCOMPARE(note->workstreamId, Nullable<QString>(QStringLiteral("w1")));
    // The note takes the first live board of its workstream, skipping the archived b0 that stands
    // before it.
    QCOMPARE(note->boardId, Nullable<QString>(QStringLiteral("b1")));
    QCOMPARE(note->participants, (QStringList{QStringLiteral("anna"), QStringLiteral("elo")}));
    // The meeting is set to 09:00 in Rome on the date of the review, not on that of the clock. In
    // winter Rome is one hour ahead of UTC, which gives 08:00.
    QCOMPARE(note->meetingAt, Nullable<QString>(QStringLiteral("2026-12-10T08:00:00.000Z")));
    // The content is HTML, so text from outside has to be escaped, as with the ampersand and the
    // angle brackets here. Deselected and blank entries are missing, an action item adds its owner
    // and short date when it has them, and the transcript becomes one paragraph per line with the
    // empty lines dropped.
    QCOMPARE(
        note->content,
        QStringLiteral("<h2>Riassunto</h2><p>Riassunto &amp; basta</p>"
                       "<h2>Decisioni</h2><ul><li><p>Sì</p></li></ul>"
                       "<h2>Action item</h2><ul data-type=\"taskList\">"
                       "<li data-type=\"taskItem\" data-checked=\"false\"><p>Demo — Anna Rossi, entro 20 dic</p></li>"
                       "<li data-type=\"taskItem\" data-checked=\"false\"><p>Mail, entro 18 dic</p></li>"
                       "<li data-type=\"taskItem\" data-checked=\"false\"><p>Report</p></li></ul>"
                       "<h2>In attesa di informazioni</h2><ul><li><p>Costi (da Luca)</p></li><li><p>Date</p></li></ul>"
                       "<h2>Rischi</h2><ul><li><p>Ritardi &lt;forti&gt;</p></li></ul>"
                       "<h2>Trascrizione</h2><p>Anna: ciao</p><p>Marco: &lt;ok&gt;</p>"));

    // Cards: on the default board (first live board of the workstream) and on the item's own board.
    const Ptr<Card> demo = f.data().cards[f.data().cards.size() - 2];
    QCOMPARE(demo->boardId, QStringLiteral("b1"));
    QCOMPARE(demo->title, QStringLiteral("Demo"));
    QCOMPARE(demo->status, QStringLiteral("todo"));
    QCOMPARE(demo->ownerId, Nullable<QString>(QStringLiteral("anna")));
    QCOMPARE(demo->dueDate, Nullable<QString>(QStringLiteral("2026-12-20")));
    QCOMPARE(demo->priority, Nullable<QString>(QStringLiteral("urgent")));
    QCOMPARE(demo->type, Nullable<QString>(QStringLiteral("task")));
    // The description is HTML too, so the title is escaped here, and the date is written with its
    // year.
    QCOMPARE(demo->description,
             QStringLiteral("<p>Dalla riunione <strong>Kickoff &lt;Q1&gt;</strong> del 10 dic 2026.</p>"));
    // New cards are appended in the order of the action items, so Report is the last one and Demo
    // stands just before it.
    const Ptr<Card> report = f.data().cards.last();
    QCOMPARE(report->boardId, QStringLiteral("b2"));
    QCOMPARE(report->title, QStringLiteral("Report"));

    // Todos: the action item with its priority mapped, then the questions; all linked to the note.
    QStringList todos = titlesOf(f.data().todos);
    todos.sort();
    QCOMPARE(todos, (QStringList{QStringLiteral("Chiedere a Luca: Costi|medium|"),
                                 QStringLiteral("Chiedere: Date|medium|"), QStringLiteral("Mail|high|2026-12-18")}));
    for (const Ptr<Todo>& todo : f.data().todos) {
        QCOMPARE(todo->noteId, Nullable<QString>(outcome.noteId));
    }

    const Ptr<Card> updated = findCard(f.data(), QStringLiteral("c1"));
    // The first update moves the card to doing; the second names no column and must leave it
    // there.
    QCOMPARE(updated->status, QStringLiteral("doing"));
    QCOMPARE(updated->comments.size(), 2);
    // The fixture's clock stands still, so both comments carry the same time. The number at the
    // end of the id, 0 and then 1, is what keeps them apart.
    const QString stamp = QString::number(f.clock.nowMs());
    // Comments are plain text: the title keeps its angle brackets here, unlike in the card
    // description.
    QCOMPARE(updated->comments[0], (CardComment{QStringLiteral("m") + stamp + u'0',
                                                QStringLiteral("Dalla riunione “Kickoff <Q1>” (10 dic): Avviato"),
                                                f.clock.nowMs(),
                                                {}}));
    QCOMPARE(updated->comments[1].id, QStringLiteral("m") + stamp + u'1');
    QCOMPARE(updated->comments[1].text, QStringLiteral("Dalla riunione “Kickoff <Q1>” (10 dic): Ancora"));
}

// A workspace without boards still has to take the whole review, with nothing lost for want of a
// place to put it.
void TestTranscript::confirmationWithoutBoardsOrAttachment() {
    OperationsFixture f(romeTime(2026, 7, 1, 10, 0));
    WorkspaceDocument doc = createEmptyDocument();
    doc.people = people();
    f.load(doc);

    TranscriptReview review;
    review.date = QStringLiteral("2026-07-01");
    review.summary = QStringLiteral("Breve");
    review.attachTranscript = false;
    review.actionItems = {{true, QStringLiteral("Demo"), std::nullopt, std::nullopt, QStringLiteral("card"),
                           std::nullopt, QStringLiteral("medium")}};
    const TranscriptOutcome outcome = confirmTranscript(f.store, review, QStringLiteral("testo"));
    QCOMPARE(transcriptOutcomeText(outcome), QStringLiteral("Nota creata · 0 card · 1 todo · 0 card aggiornate"));
    const Ptr<Note> note = findNote(f.data(), outcome.noteId);
    // The review has no title, so the note gets a fixed one.
    QCOMPARE(note->title, QStringLiteral("Riunione"));
    QCOMPARE(note->boardId, Nullable<QString>());
    QCOMPARE(note->workstreamId, Nullable<QString>());
    // Summer time: 09:00 in Rome is 07:00 UTC.
    QCOMPARE(note->meetingAt, Nullable<QString>(QStringLiteral("2026-07-01T07:00:00.000Z")));
    // With attachTranscript switched off, neither the heading nor the text of the transcript may
    // reach the note.
    QVERIFY(!note->content.toString().contains(QStringLiteral("Trascrizione")));
    QCOMPARE(f.data().todos.size(), 1);
    // "medium" passes through unchanged, whereas "urgent" became "high" in the test above.
    QCOMPARE(f.data().todos[0]->priority, Nullable<QString>(QStringLiteral("medium")));

    // attachTranscript is left at its default here, which is on, so the transcript section
    // appears.
    TranscriptReview empty;
    empty.date = QStringLiteral("2026-07-01");
    empty.summary = QStringLiteral("Solo riassunto");
    const TranscriptOutcome onlyNote = confirmTranscript(f.store, empty, QStringLiteral("\n riga \n"));
    // Sections without entries get no heading, and the transcript line is trimmed, with the blank
    // lines around it dropped.
    QCOMPARE(findNote(f.data(), onlyNote.noteId)->content,
             QStringLiteral("<h2>Riassunto</h2><p>Solo riassunto</p><h2>Trascrizione</h2><p>riga</p>"));
}

// No GUI application is needed, since the reader and the import work on bytes and records alone.
QTEST_GUILESS_MAIN(TestTranscript)
#include "tst_transcript.moc"
