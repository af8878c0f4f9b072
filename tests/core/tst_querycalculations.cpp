/*
 * Checks the summary figures computed over a set of cards for one field: which calculation ids a
 * field kind offers, that these ids have labels, and what text each calculation yields. The
 * helpers at the top each return a small edit, and cardsWith turns a list of edits into card
 * records, so a table row reads as the values under test. Each row then goes through the fixture's
 * field list to find the field definition, and the result is compared as finished display text,
 * rounding and Italian dates included.
 */
#include "tests/core/QueryFixture.h"

#include "core/domain/Vocabularies.h"
#include "core/query/Calculations.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

using CardEdit = std::function<void(Card&)>;

// Builds one record per edit, in the order given. The id comes from the list size before the
// append, so three edits give c0, c1 and c2 and no id repeats within a list.
RecordList<Card> cardsWith(const QList<CardEdit>& edits) {
    RecordList<Card> cards;
    for (const CardEdit& edit : edits)
        cards.append(makeRecord<Card>(queryCard(QStringLiteral("c%1").arg(cards.size()), 0, edit)));
    return cards;
}

// The value is captured by copy because the returned closure runs later, inside cardsWith, when
// this function's parameter is already gone. The same holds for the helpers below.
CardEdit points(double value) {
    return [value](Card& c) { c.points = value; };
}

// Takes a raw JSON value rather than a double, so that a row can store a text such as "circa 3" in
// a numeric property.
CardEdit hours(const QJsonValue& value) {
    return [value](Card& c) { c.props.insert(QStringLiteral("hours"), value); };
}

CardEdit approved(bool value) {
    return [value](Card& c) { c.props.insert(QStringLiteral("approved"), value); };
}

CardEdit due(const QString& date) {
    return [date](Card& c) { c.dueDate = date; };
}

CardEdit tags(const QStringList& ids) {
    return [ids](Card& c) { c.tags = ids; };
}

// An empty std::function, standing for a card left as the fixture makes it. Calling an empty
// std::function throws, so queryCard has to test the edit before applying it.
const CardEdit kBare = {};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// _data, which fills its table. Renaming one of a pair without the other breaks the link.
class TestQueryCalculations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offered_data();
    void offered();
    void labelsExist();
    void calculate_data();
    void calculate();
};

void TestQueryCalculations::offered_data() {
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QStringList>("ids");

    // The lists are compared as sequences, so the order of the ids counts as much as their
    // presence.
    const QStringList base = {"none", "count", "countEmpty", "countNotEmpty", "percentNotEmpty"};
    QTest::newRow("title") << FieldKind::Title << base;
    QTest::newRow("text") << FieldKind::Text << base;
    QTest::newRow("progress") << FieldKind::Progress << base;
    QTest::newRow("number") << FieldKind::Number << base + QStringList{"sum", "average", "min", "max"};
    QTest::newRow("date") << FieldKind::Date << base + QStringList{"earliest", "latest"};
    QTest::newRow("timestamp") << FieldKind::Timestamp << base + QStringList{"earliest", "latest"};
    QTest::newRow("select") << FieldKind::Select << base + QStringList{"countUnique"};
    QTest::newRow("person") << FieldKind::Person << base + QStringList{"countUnique"};
    QTest::newRow("multi") << FieldKind::Multi << base + QStringList{"countUnique"};
    // Checkbox does not build on the shared base: it has no countEmpty, countNotEmpty or
    // percentNotEmpty, and counts ticks instead.
    QTest::newRow("checkbox") << FieldKind::Checkbox << QStringList{"none", "count", "countChecked", "percentChecked"};
}

void TestQueryCalculations::offered() {
    QFETCH(FieldKind, kind);
    QFETCH(QStringList, ids);
    QCOMPARE(calculationsFor(kind), ids);
}

void TestQueryCalculations::labelsExist() {
    // Every id offered has its label in the shared vocabulary.
    for (FieldKind kind : {FieldKind::Number, FieldKind::Date, FieldKind::Select, FieldKind::Checkbox}) {
        // These four kinds together offer each id named in the offered table, so the remaining
        // kinds would add no new label to look up. The id is the failure message, since QVERIFY2
        // stops at the first one missing.
        for (const QString& id : calculationsFor(kind))
            QVERIFY2(calculation(id), qPrintable(id));
    }
}

void TestQueryCalculations::calculate_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("calculation");
    QTest::addColumn<RecordList<Card>>("cards");
    QTest::addColumn<QString>("expected");

    const RecordList<Card> none;
    // The middle title is empty, which gives a count of 3, 1 empty and 2 not empty, hence 2 / 3 =
    // 66.7, shown as 67%.
    const RecordList<Card> someTitles =
        cardsWith({[](Card& c) { c.title = "a"; }, [](Card& c) { c.title = ""; }, [](Card& c) { c.title = "b"; }});
    QTest::newRow("none is blank") << "title"
                                   << "none" << someTitles << "";
    QTest::newRow("unknown id is blank") << "title"
                                         << "median" << someTitles << "";
    QTest::newRow("count") << "title"
                           << "count" << someTitles << "3";
    QTest::newRow("count of no cards") << "title"
                                       << "count" << none << "0";
    QTest::newRow("count empty") << "title"
                                 << "countEmpty" << someTitles << "1";
    QTest::newRow("count not empty") << "title"
                                     << "countNotEmpty" << someTitles << "2";
    QTest::newRow("percent not empty, rounded") << "title"
                                                << "percentNotEmpty" << someTitles << "67%";
    // A share of zero cards has no value, so the result is a dash and not 0%. Plain counts and
    // sums over nothing do give 0.
    QTest::newRow("percent not empty of no cards") << "title"
                                                   << "percentNotEmpty" << none << "—";
    QTest::newRow("zero points are not empty") << "points"
                                               << "countEmpty" << cardsWith({points(0), kBare}) << "1";

    QTest::newRow("sum") << "points"
                         << "sum" << cardsWith({points(1), points(2), kBare, points(0.5)}) << "3.5";
    QTest::newRow("sum of no cards") << "points"
                                     << "sum" << none << "0";
    QTest::newRow("sum without numbers") << "points"
                                         << "sum" << cardsWith({kBare, kBare}) << "0";
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so this row fails if the sum is printed without
    // rounding.
    QTest::newRow("sum rounded to two decimals") << "points"
                                                 << "sum" << cardsWith({points(0.1), points(0.2)}) << "0.3";
    QTest::newRow("average of 1, 2 and 2") << "points"
                                           << "average" << cardsWith({points(1), points(2), points(2)}) << "1.67";
    // The divisor is the number of values present: (2 + 3) / 2 = 2.5. Dividing by all three cards
    // would give 1.67.
    QTest::newRow("average leaves empty values out") << "points"
                                                     << "average" << cardsWith({points(2), kBare, points(3)}) << "2.5";
    QTest::newRow("average of no numbers") << "points"
                                           << "average" << cardsWith({kBare}) << "—";
    QTest::newRow("average of no cards") << "points"
                                         << "average" << none << "—";
    QTest::newRow("min") << "points"
                         << "min" << cardsWith({points(5), points(0.333), kBare}) << "0.33";
    // The comparison has to be numeric: as texts, "5" would sort after "13" and win.
    QTest::newRow("max") << "points"
                         << "max" << cardsWith({points(5), points(13), kBare}) << "13";
    QTest::newRow("min of no numbers") << "points"
                                       << "min" << none << "—";
    QTest::newRow("max of no numbers") << "points"
                                       << "max" << cardsWith({kBare}) << "—";
    QTest::newRow("numeric texts count, other texts are dropped")
        << "p:hours"
        << "sum" << cardsWith({hours("4"), hours("circa 3"), hours(1.5)}) << "5.5";
    // 0.125 is exact in binary, so this is a true half: 12.5 hundredths go up to 13.
    QTest::newRow("halves round up") << "p:hours"
                                     << "sum" << cardsWith({hours(0.125)}) << "0.13";
    // -12.5 hundredths go to -12. Rounding halves away from zero, as std::round does, would give
    // -0.13.
    QTest::newRow("negative halves round towards +∞") << "p:hours"
                                                      << "sum" << cardsWith({hours(-0.125)}) << "-0.12";

    // Counts distinct ids across the cards, t1 and t2. Counting distinct tag lists instead would
    // give 3, or 4 with the empty one.
    const RecordList<Card> tagged = cardsWith({tags({"t1", "t2"}), tags({"t2"}), tags({}), tags({"t1"})});
    QTest::newRow("unique tags counted one by one") << "tags"
                                                    << "countUnique" << tagged << "2";
    QTest::newRow("unique owners") << "owner"
                                   << "countUnique"
                                   << cardsWith({[](Card& c) { c.ownerId = "p1"; }, kBare,
                                                 [](Card& c) { c.ownerId = "p1"; }, [](Card& c) { c.ownerId = "p2"; }})
                                   << "2";

    // The card without the property stays in the total: 2 ticked of 4 is 50%, whereas leaving it
    // out would give 67%.
    const RecordList<Card> checks = cardsWith({approved(true), approved(false), kBare, approved(true)});
    QTest::newRow("checked") << "p:approved"
                             << "countChecked" << checks << "2";
    QTest::newRow("percent checked") << "p:approved"
                                     << "percentChecked" << checks << "50%";
    QTest::newRow("percent checked of no cards") << "p:approved"
                                                 << "percentChecked" << none << "—";

    // The latest date comes first, the earliest last, and a card without a date sits between them,
    // so neither answer can come from taking an end of the list.
    const RecordList<Card> dated = cardsWith({due("2025-04-09"), kBare, due("2025-03-02"), due("2024-12-20")});
    QTest::newRow("earliest, with the year") << "dueDate"
                                             << "earliest" << dated << "20 dic 2024";
    QTest::newRow("latest, with the year") << "dueDate"
                                           << "latest" << dated << "9 apr 2025";
    QTest::newRow("earliest of no dates") << "dueDate"
                                          << "earliest" << cardsWith({kBare}) << "—";
    QTest::newRow("latest of no cards") << "dueDate"
                                        << "latest" << none << "—";
    QTest::newRow("a text that is no date is left out") << "p:delivery"
                                                        << "earliest"
                                                        << cardsWith({[](Card& c) {
                                                                          c.props = {{"delivery", "presto"}};
                                                                      },
                                                                      [](Card& c) {
                                                                          c.props = {{"delivery", "2025-05-01"}};
                                                                      }})
                                                        << "1 mag 2025";
    // 00:30 on 1 March in Rome is 28 February in UTC: the local day is the one shown.
    QTest::newRow("earliest instant by its local date")
        << "createdAt"
        << "earliest"
        << cardsWith({[](Card& c) { c.createdAt = romeTime(2025, 3, 1, 0, 30).toMSecsSinceEpoch(); },
                      [](Card& c) { c.createdAt = romeTime(2025, 3, 2).toMSecsSinceEpoch(); }})
        << "1 mar 2025";
}

void TestQueryCalculations::calculate() {
    QFETCH(QString, field);
    QFETCH(QString, calculation);
    QFETCH(RecordList<Card>, cards);
    QFETCH(QString, expected);
    // Held in a local because queryFields() returns a list by value and def is a plain pointer
    // found through it. A temporary list would be gone before def is used.
    const QList<FieldDef> fields = queryFields();
    const FieldDef* def = findField(fields, field);
    QVERIFY(def);
    const ManualClock clock = queryClock();
    // The qualification is needed: inside this class the plain name calculate finds the test slot,
    // not the function under test.
    QCOMPARE(velaro::calculate(cards, *def, calculation, clock), expected);
}

QTEST_GUILESS_MAIN(TestQueryCalculations)
#include "tst_querycalculations.moc"
