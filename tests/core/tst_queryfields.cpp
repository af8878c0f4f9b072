/*
 * Checks how a card is seen as a list of fields: which fields exist and in what order, which
 * options they offer, what raw value a card holds for a field key, when such a value counts as
 * empty, and what text is shown for it. The field list comes from the fixture and joins the
 * built-in fields with the board's custom properties, whose keys start with "p:". Raw values keep
 * ids and numbers as stored, and displayText turns them into labels, percentages and local dates
 * with the help of the field definition. The tables for the two therefore use many of the same
 * keys, with different expectations.
 */
#include "tests/core/QueryFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Flattens a field to one text, so that whole lists compare as QStringList and a failure shows the
// differing entry in readable form.
QString describe(const FieldDef& field) {
    return QStringList{field.key, field.label, fieldKindName(field.kind),
                       field.groupable ? QStringLiteral("groupable") : QStringLiteral("-")}
        .join(u'|');
}

// The icon comes last, so an option without one ends in a bare "|", as the expected texts below
// do.
QString describe(const FieldOption& option) {
    return QStringList{option.id, option.label, option.color, option.icon}.join(u'|');
}

} // namespace

// The slots fieldValue and displayText share their names with the functions they test, so calls to
// those functions from inside the class have to be qualified with velaro::.
class TestQueryFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldListOrder();
    void fieldOptions_data();
    void fieldOptions();
    void customPropertyCarriesRecord();
    void fieldValue_data();
    void fieldValue();
    void emptyTest_data();
    void emptyTest();
    void displayText_data();
    void displayText();
};

void TestQueryFields::fieldListOrder() {
    QStringList described;
    // Order is part of the check: built-in fields first, then the custom properties. In this list
    // the groupable fields are those of kind select or person. A multi field such as tags is not
    // groupable, since one card can hold several of its values.
    for (const FieldDef& field : queryFields())
        described.append(describe(field));
    const QStringList expected = {
        "title|Titolo|title|-",
        "status|Stato|select|groupable",
        "owner|Owner|person|groupable",
        "priority|Priorità|select|groupable",
        "type|Tipo|select|groupable",
        "points|Story point|number|-",
        "sprint|Sprint|select|groupable",
        "epic|Iniziativa|select|groupable",
        "tags|Etichette|multi|-",
        "startDate|Inizio|date|-",
        "dueDate|Scadenza|date|-",
        "checklist|Checklist|progress|-",
        "createdAt|Creata|timestamp|-",
        "updatedAt|Modificata|timestamp|-",
        "p:hours|Ore stimate|number|-",
        "p:area|Area|select|groupable",
        "p:channels|Canali|multi|-",
        "p:approved|Approvata|checkbox|-",
        "p:delivery|Consegna|date|-",
        "p:reviewer|Revisore|person|groupable",
        "p:notes|Note|text|-",
        "p:site|Sito|url|-",
        // A property type this version does not know is read as text.
        "p:rating|Voto|text|-",
    };
    QCOMPARE(described, expected);
}

void TestQueryFields::fieldOptions_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("status: columns in board order")
        << "status" << QStringList{"todo|Da fare|stone|", "doing|In corso|cream|", "done|Fatto|mint|"};
    // Shared by the owner field and the person property below, which must offer the same people in
    // the same order.
    const QStringList people = {"p1|Anna|mint|", "p2|Bruno|sky|", "p3|Carla|rose|"};
    QTest::newRow("owner: every person") << "owner" << people;
    QTest::newRow("priority: urgent to low")
        << "priority"
        << QStringList{"urgent|Urgente|rose|", "high|Alta|blush|", "medium|Media|cream|", "low|Bassa|stone|"};
    QTest::newRow("type: with icons") << "type"
                                      << QStringList{"epic|Epic|periwinkle|⛰️",
                                                     "feature|Feature|sky|🏗️",
                                                     "story|User story|teal|📖",
                                                     "task|Task|mint|✅",
                                                     "bug|Bug|rose|🐞",
                                                     "spike|Spike|lilac|🔬"};
    QTest::newRow("sprint: this board's, coloured by state")
        << "sprint" << QStringList{"s1|Sprint 1|stone|", "s2|Sprint 2|teal|", "s3|Sprint 3|sky|"};
    // Three epics, one for each step of the colour choice: i1 has its own colour, i2 takes that of
    // its lane, and i3 has neither and falls back to periwinkle.
    QTest::newRow("epic: own colour, lane colour, periwinkle")
        << "epic" << QStringList{"i1|Nuovo checkout|rose|", "i2|App mobile|teal|", "i3|Migrazione|periwinkle|"};
    QTest::newRow("tags") << "tags" << QStringList{"t1|frontend|lilac|", "t2|backend|teal|"};
    // Option ids are unique within one property and not across the board: p:area and p:channels
    // both use o1 and o2. An id can only be resolved together with its field.
    QTest::newRow("select property") << "p:area" << QStringList{"o1|Vendite|rose|", "o2|Supporto|sky|"};
    QTest::newRow("multi-select property") << "p:channels" << QStringList{"o1|Vendite|rose|", "o2|Supporto|sky|"};
    QTest::newRow("person property: every person") << "p:reviewer" << people;
    // An empty list here means that the field exists and offers no choices. A missing field would
    // be caught earlier, by the check on the pointer in fieldOptions.
    QTest::newRow("number property: none") << "p:hours" << QStringList{};
    QTest::newRow("points: none") << "points" << QStringList{};
}

void TestQueryFields::fieldOptions() {
    QFETCH(QString, key);
    QFETCH(QStringList, options);
    // The list must outlive the pointer found through it, so it is a named local and not a
    // temporary passed to findField.
    const QList<FieldDef> fields = queryFields();
    const FieldDef* field = findField(fields, key);
    QVERIFY(field);
    QStringList described;
    for (const FieldOption& option : field->options)
        described.append(describe(option));
    QCOMPARE(described, options);
}

void TestQueryFields::customPropertyCarriesRecord() {
    const QList<FieldDef> fields = queryFields();
    const FieldDef* area = findField(fields, u"p:area");
    // Both parts are needed before the lines below can follow the pointers: findField returns null
    // for an unknown key, and prop is null for a field that is not a custom property. QVERIFY
    // returns from the test when the condition is false.
    QVERIFY(area && area->prop);
    QCOMPARE(area->prop->id, QStringLiteral("area"));
    QCOMPARE(area->prop->type, QStringLiteral("select"));
    QVERIFY(!findField(fields, u"status")->prop);
    // A key with the right prefix but no matching property is simply not found. Views can keep
    // naming a property after it is deleted, so callers have to expect null.
    QVERIFY(!findField(fields, u"p:gone"));
}

void TestQueryFields::fieldValue_data() {
    QTest::addColumn<Card>("card");
    QTest::addColumn<QString>("key");
    QTest::addColumn<FieldValue>("expected");

    // One card with nearly all fields filled, including values that are easily mistaken for
    // missing ones: 0 points, a false checkbox and a property stored as JSON null.
    const Card full = queryCard("c1", 1, [](Card& c) {
        c.title = "Rivedere il contratto";
        c.status = "doing";
        c.ownerId = "p2";
        c.priority = "high";
        c.type = "bug";
        c.points = 0;
        c.sprintId = "s2";
        c.epicId = "i1";
        // Stored against the order of the options, where t1 comes first, so the row for tags shows
        // that the value is not sorted.
        c.tags = {"t2", "t1"};
        c.startDate = "2025-03-01";
        c.dueDate = "2025-03-10";
        // Three of the four items are done, which gives the value 3 / 4 = 0.75. It is a share from
        // 0 to 1, and becomes a percentage when displayed.
        c.checklist = {{"k1", "a", true, {}}, {"k2", "b", false, {}}, {"k3", "c", true, {}}, {"k4", "d", true, {}}};
        // Milliseconds since the epoch. The value is later compared as a double, which holds whole
        // numbers exactly up to 2^53, about 9.0e15, so nothing is lost here.
        c.createdAt = 1741000000000;
        c.updatedAt = 1741078800000;
        c.props = {{"hours", 2.5},
                   {"area", "o1"},
                   {"channels", QJsonArray{"o2", "o1"}},
                   {"approved", false},
                   {"notes", QJsonValue::Null}};
    });
    // The counterpart with no edits, for the rows that expect a null value.
    const Card bare = queryCard("c2");

    QTest::newRow("title") << full << "title" << FieldValue(QStringLiteral("Rivedere il contratto"));
    QTest::newRow("status") << full << "status" << FieldValue(QStringLiteral("doing"));
    QTest::newRow("owner reads ownerId") << full << "owner" << FieldValue(QStringLiteral("p2"));
    QTest::newRow("no owner") << bare << "owner" << FieldValue();
    QTest::newRow("priority") << full << "priority" << FieldValue(QStringLiteral("high"));
    QTest::newRow("type") << full << "type" << FieldValue(QStringLiteral("bug"));
    // Zero must stay distinct from null, or a card estimated at 0 would be taken for one without
    // an estimate.
    QTest::newRow("points 0 is a value") << full << "points" << FieldValue(0.0);
    QTest::newRow("no points") << bare << "points" << FieldValue();
    QTest::newRow("sprint reads sprintId") << full << "sprint" << FieldValue(QStringLiteral("s2"));
    QTest::newRow("epic reads epicId") << full << "epic" << FieldValue(QStringLiteral("i1"));
    QTest::newRow("tags in stored order") << full << "tags" << FieldValue(QStringList{"t2", "t1"});
    QTest::newRow("start date") << full << "startDate" << FieldValue(QStringLiteral("2025-03-01"));
    QTest::newRow("due date") << full << "dueDate" << FieldValue(QStringLiteral("2025-03-10"));
    QTest::newRow("checklist share of done items") << full << "checklist" << FieldValue(0.75);
    // Without items there is no share to compute (0 / 0), so the value is null and not 0. A
    // checklist with items but none done is a different case.
    QTest::newRow("empty checklist is null") << bare << "checklist" << FieldValue();
    QTest::newRow("created at in ms") << full << "createdAt" << FieldValue(1741000000000.0);
    QTest::newRow("updated at in ms") << full << "updatedAt" << FieldValue(1741078800000.0);
    QTest::newRow("number property") << full << "p:hours" << FieldValue(2.5);
    QTest::newRow("select property") << full << "p:area" << FieldValue(QStringLiteral("o1"));
    QTest::newRow("multi-select property") << full << "p:channels" << FieldValue(QStringList{"o2", "o1"});
    QTest::newRow("checkbox false is a value") << full << "p:approved" << FieldValue(false);
    // A stored null and an absent property, as in the next row, give the same null value, so code
    // reading a value need not tell them apart.
    QTest::newRow("property stored as null") << full << "p:notes" << FieldValue();
    QTest::newRow("property absent") << full << "p:delivery" << FieldValue();
    // An unknown key gives a null value too and is no error. A misspelt key therefore looks just
    // like an empty field.
    QTest::newRow("unknown key") << full << "colour" << FieldValue();
}

void TestQueryFields::fieldValue() {
    QFETCH(Card, card);
    QFETCH(QString, key);
    QFETCH(FieldValue, expected);
    const FieldValue value = velaro::fieldValue(card, key);
    // Compared as text first because a failed QCOMPARE prints both sides, while QVERIFY prints the
    // expression alone. The texts alone are not enough, as values of different types can read the
    // same, so the equality check follows.
    QCOMPARE(value.toText(), expected.toText());
    QVERIFY(value == expected);
}

void TestQueryFields::emptyTest_data() {
    QTest::addColumn<FieldValue>("value");
    QTest::addColumn<bool>("empty");

    QTest::newRow("null") << FieldValue() << true;
    QTest::newRow("empty text") << FieldValue(QString()) << true;
    QTest::newRow("empty list") << FieldValue(QStringList{}) << true;
    // False and zero are answers, not gaps. The counts of empty values and the isEmpty filter rest
    // on this distinction.
    QTest::newRow("false") << FieldValue(false) << false;
    QTest::newRow("zero") << FieldValue(0.0) << false;
    // No trimming takes place: a single space is content.
    QTest::newRow("blank text") << FieldValue(QStringLiteral(" ")) << false;
    QTest::newRow("list of one") << FieldValue(QStringList{"t1"}) << false;
    // An object is no kind of value a field can hold, so the conversion yields an empty one even
    // though the JSON has a member.
    QTest::newRow("JSON object") << FieldValue::fromJson(QJsonObject{{"a", 1}}) << true;
    QTest::newRow("JSON empty array") << FieldValue::fromJson(QJsonArray{}) << true;
}

void TestQueryFields::emptyTest() {
    QFETCH(FieldValue, value);
    QFETCH(bool, empty);
    QCOMPARE(value.isEmpty(), empty);
}

void TestQueryFields::displayText_data() {
    QTest::addColumn<Card>("card");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Passing {} gives an empty function, which leaves the card as the fixture makes it.
    const auto card = [](const std::function<void(Card&)>& edit) { return queryCard("c", 0, edit); };
    QTest::newRow("title") << card([](Card& c) { c.title = "Perché, no?"; }) << "title"
                           << "Perché, no?";
    QTest::newRow("status: column name") << card([](Card& c) { c.status = "doing"; }) << "status"
                                         << "In corso";
    // An id that matches no option shows as blank, so the raw id never reaches the user in this
    // row.
    QTest::newRow("status of a deleted column") << card([](Card& c) { c.status = "gone"; }) << "status"
                                                << "";
    QTest::newRow("owner: person name") << card([](Card& c) { c.ownerId = "p3"; }) << "owner"
                                        << "Carla";
    QTest::newRow("no owner") << card({}) << "owner"
                              << "";
    QTest::newRow("priority label") << card([](Card& c) { c.priority = "urgent"; }) << "priority"
                                    << "Urgente";
    QTest::newRow("type label") << card([](Card& c) { c.type = "story"; }) << "type"
                                << "User story";
    // Numbers are written in their shortest form with a point: 0.5 stays "0.5", and 13 in the next
    // row has no decimals.
    QTest::newRow("points as text") << card([](Card& c) { c.points = 0.5; }) << "points"
                                    << "0.5";
    QTest::newRow("integral points") << card([](Card& c) { c.points = 13; }) << "points"
                                     << "13";
    // Each id is looked up on its own: t2 gives backend, gone gives nothing and leaves no stray
    // comma, t1 gives frontend.
    QTest::newRow("tags: labels in stored order, unknown skipped") << card([](Card& c) {
        c.tags = {"t2", "gone", "t1"};
    }) << "tags"
                                                                   << "backend, frontend";
    QTest::newRow("date with the year, also this year") << card([](Card& c) { c.dueDate = "2025-03-04"; }) << "dueDate"
                                                        << "4 mar 2025";
    QTest::newRow("date of another year") << card([](Card& c) { c.startDate = "2024-12-31"; }) << "startDate"
                                          << "31 dic 2024";
    // 00:30 in Rome is still the day before in UTC: the cell shows the local day.
    QTest::newRow("timestamp: local date, numeric")
        << card([](Card& c) { c.createdAt = romeTime(2025, 3, 5, 0, 30).toMSecsSinceEpoch(); }) << "createdAt"
        << "5/3/2025";
    // 2 of 3 is 66.67 percent, shown as 67%. With no items, as in the next row, the text is blank
    // and not 0%.
    QTest::newRow("checklist progress rounded") << card([](Card& c) {
        c.checklist = {{"a", "a", true, {}}, {"b", "b", true, {}}, {"c", "c", false, {}}};
    }) << "checklist"
                                                << "67%";
    QTest::newRow("empty checklist") << card({}) << "checklist"
                                     << "";
    QTest::newRow("checkbox true") << card([](Card& c) {
        c.props = {{"approved", true}};
    }) << "p:approved"
                                   << "Sì";
    QTest::newRow("checkbox false") << card([](Card& c) {
        c.props = {{"approved", false}};
    }) << "p:approved"
                                    << "No";
    // A checkbox has three displayed states: Sì, No, and blank when the card has no entry for it.
    // Filters see two, since there a missing entry counts as false.
    QTest::newRow("checkbox absent") << card({}) << "p:approved"
                                     << "";
    QTest::newRow("select property label") << card([](Card& c) {
        c.props = {{"area", "o2"}};
    }) << "p:area"
                                           << "Supporto";
    QTest::newRow("multi-select labels") << card([](Card& c) {
        c.props = {{"channels", QJsonArray{"o2", "o1"}}};
    }) << "p:channels"
                                         << "Supporto, Vendite";
    // A property changed from select to multi-select leaves single texts in older cards. Such a
    // text is read as a list of one, so the label is still found.
    QTest::newRow("multi-select holding a single id (type changed)") << card([](Card& c) {
        c.props = {{"channels", "o1"}};
    }) << "p:channels"
                                                                     << "Vendite";
    QTest::newRow("person property") << card([](Card& c) {
        c.props = {{"reviewer", "p1"}};
    }) << "p:reviewer"
                                     << "Anna";
    QTest::newRow("number property") << card([](Card& c) {
        c.props = {{"hours", 1.25}};
    }) << "p:hours"
                                     << "1.25";
    QTest::newRow("date property") << card([](Card& c) {
        c.props = {{"delivery", "2025-07-01"}};
    }) << "p:delivery"
                                   << "1 lug 2025";
    // Text that does not parse as a date is shown as stored, so the user can see and correct it.
    // The date calculations leave the same text out.
    QTest::newRow("date property holding no date shows the text") << card([](Card& c) {
        c.props = {{"delivery", "presto"}};
    }) << "p:delivery"
                                                                  << "presto";
    QTest::newRow("text property") << card([](Card& c) {
        c.props = {{"notes", "a; b"}};
    }) << "p:notes"
                                   << "a; b";
    QTest::newRow("url property") << card([](Card& c) {
        c.props = {{"site", "https://x.it"}};
    }) << "p:site"
                                  << "https://x.it";
}

void TestQueryFields::displayText() {
    QFETCH(Card, card);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QList<FieldDef> fields = queryFields();
    const FieldDef* field = findField(fields, key);
    // Guards the dereference below and tells a wrong key in the table apart from a wrong text.
    QVERIFY(field);
    const ManualClock clock = queryClock();
    QCOMPARE(velaro::displayText(card, *field, clock), expected);
}

QTEST_GUILESS_MAIN(TestQueryFields)
#include "tst_queryfields.moc"
