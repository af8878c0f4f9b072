/*
 * Checks the CSV text that cardsToCsv builds from cards and field definitions. Three sample cards
 * feed both an exact comparison, line by line, and a round trip in which Python's csv module
 * parses the written file. The exact test pins labels, formats and quoting, while the round trip
 * only needs each parsed cell to equal what displayText and htmlToText give for it. A fixed clock
 * goes into both so that rendered dates are repeatable.
 */
#include "tests/core/QueryFixture.h"

#include "core/query/CsvExport.h"
#include "core/util/Text.h"
#include "tests/support/SkipWithout.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The first card fills many kinds of field, the second collects text that is awkward in CSV, and
// the third has only a title, so its row is nearly all empty cells.
RecordList<Card> csvCards() {
    return {
        makeRecord<Card>(queryCard("c1", 1,
                                   [](Card& c) {
                                       // The comma is the separator, yet a semicolon is also
                                       // expected to put the cell in quotes.
                                       c.title = "Budget; Q3";
                                       c.status = "doing";
                                       c.ownerId = "p1";
                                       c.priority = "high";
                                       // Several tags become one cell joined with a comma and a
                                       // space, which is why that cell is quoted.
                                       c.tags = {"t1", "t2"};
                                       c.dueDate = "2025-03-10";
                                       c.checklist = {{"k", "a", true, {}}};
                                       c.createdAt = romeTime(2025, 3, 1, 9).toMSecsSinceEpoch();
                                       c.updatedAt = romeTime(2025, 3, 2, 9).toMSecsSinceEpoch();
                                       c.props = {{"area", "o1"}, {"approved", true}};
                                       c.description = QStringLiteral("<p>Disse \"ok\"</p>");
                                   })),
        makeRecord<Card>(queryCard("c2", 2,
                                   [](Card& c) {
                                       c.title = "Riga\r\ncon a capo, e \"virgolette\"";
                                       c.points = 2.5;
                                       // Outer spaces must survive and do not cause quoting; the
                                       // comma in the address does.
                                       c.props = {{"notes", "  spazi  "}, {"site", "https://x.it/?a=1,2"}};
                                       // Each paragraph becomes its own line of plain text, so
                                       // this cell spans two lines.
                                       c.description = QStringLiteral("<p>Primo</p><p>Secondo; terzo</p>");
                                   })),
        makeRecord<Card>(queryCard("c3", 3, [](Card& c) { c.title = "Semplice"; })),
    };
}

} // namespace

class TestQueryCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerAndQuoting();
    void noCards();
    void readBackByPython();
};

void TestQueryCsv::headerAndQuoting() {
    const ManualClock clock = queryClock();
    // Splitting on the line feed gives six pieces for four records: the header, one for c1, three
    // for c2 (a break in its title, another in its description) and one for c3.
    const QStringList lines = cardsToCsv(csvCards(), queryFields(), clock).split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Titolo,Stato,Owner,Priorità,Tipo,Story point,Sprint,Iniziativa,Etichette,"
                                            "Inizio,Scadenza,Creata,Modificata,Ore stimate,Area,Canali,Approvata,"
                                            "Consegna,Revisore,Note,Sito,Voto,Descrizione"));
    // The due date prints as 10 mar 2025 but the two timestamps as 1/3/2025 and 2/3/2025. The
    // checklist set on this card has no column.
    QCOMPARE(lines.value(1), QStringLiteral("\"Budget; Q3\",In corso,Anna,Alta,,,,,\"frontend, backend\",,10 mar 2025,"
                                            "1/3/2025,2/3/2025,,Vendite,,Sì,,,,,,\"Disse \"\"ok\"\"\""));
    // The line break inside the quoted title splits the text here, not the record.
    QCOMPARE(lines.value(2), QStringLiteral("\"Riga\r"));
    QCOMPARE(lines.value(3),
             QStringLiteral("con a capo, e \"\"virgolette\"\"\",Da fare,,,,2.5,,,,,,1/1/1970,1/1/1970,,,,,,,"
                            "  spazi  ,\"https://x.it/?a=1,2\",,\"Primo"));
    QCOMPARE(lines.value(4), QStringLiteral("Secondo; terzo\""));
    QCOMPARE(lines.value(5), QStringLiteral("Semplice,Da fare,,,,,,,,,,1/1/1970,1/1/1970,,,,,,,,,,"));
    QCOMPARE(lines.size(), 6); // no line feed after the last line
}

void TestQueryCsv::noCards() {
    // With no cards the result is the header alone, with no line feed after it.
    const QString csv = cardsToCsv({}, queryFields());
    QVERIFY(csv.startsWith(QStringLiteral("Titolo,Stato,")));
    QVERIFY(csv.endsWith(QStringLiteral(",Descrizione")));
}

void TestQueryCsv::readBackByPython() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        VELARO_SKIP_WITHOUT(QStringLiteral("python3"));

    const ManualClock clock = queryClock();
    const QList<FieldDef> fields = queryFields();
    const RecordList<Card> cards = csvCards();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("cards.csv")));
    // Opened without QIODevice::Text, since newline translation on Windows would change the breaks
    // inside quoted cells.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cardsToCsv(cards, fields, clock).toUtf8());
    // Closing flushes the buffer; the other process could otherwise read a partial file.
    file.close();

    QProcess reader;
    // newline='' stops Python from turning the CR LF inside the title into LF before the csv
    // reader sees it. json.dump escapes non-ASCII characters by default, so accented text does not
    // depend on the encoding of stdout.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv, json, sys\n"
                                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                         "    json.dump(list(csv.reader(f)), sys.stdout)\n"),
                          file.fileName()});
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();

    QList<QStringList> expected;
    QStringList header;
    for (const FieldDef& field : fields) {
        // Progress fields have no CSV column, so both the header and the rows expected here must
        // skip them.
        if (field.kind != FieldKind::Progress)
            header.append(field.label);
    }
    // The description is not one of the field definitions and is appended as the last column.
    expected.append(header + QStringList{QStringLiteral("Descrizione")});
    for (const Ptr<Card>& card : cards) {
        QStringList cells;
        for (const FieldDef& field : fields) {
            if (field.kind != FieldKind::Progress)
                cells.append(displayText(*card, field, clock));
        }
        expected.append(cells + QStringList{htmlToText(card->description)});
    }

    // Comparing the sizes first keeps expected[i] in range; output that is not valid JSON gives an
    // empty array and stops here.
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList cells;
        for (const QJsonValue& cell : rows[i].toArray())
            cells.append(cell.toString());
        QCOMPARE(cells, expected[i]);
    }
    // Index 2 is c2, after the header and c1. This confirms that the expected side itself still
    // holds the CR LF and the quotes.
    QCOMPARE(expected[2].first(), QStringLiteral("Riga\r\ncon a capo, e \"virgolette\""));
}

QTEST_GUILESS_MAIN(TestQueryCsv)
#include "tst_querycsv.moc"
