/*
 * Checks card filtering from the smallest piece up: the operators offered for a field kind, their
 * labels, one condition against one card, and a whole view applied to a list of cards together
 * with a search text. Most tests are tables: Qt Test runs the slot ending in _data first, then
 * calls the matching slot once for each row. Conditions carry their values as a list of strings,
 * whatever the field kind, so many rows pin how those strings are read. The last test shares one
 * search cache between two versions of a card.
 */
#include "tests/core/QueryFixture.h"

#include "core/query/CardFilter.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

class TestQueryFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void operatorsPerKind_data();
    void operatorsPerKind();
    void operatorLabels();
    void condition_data();
    void condition();
    void query_data();
    void query();
    void searchCacheFollowsEdits();
};

void TestQueryFilter::operatorsPerKind_data() {
    // The column names and types must match the QFETCH calls in operatorsPerKind exactly, as Qt
    // looks them up by name at run time and aborts on a mismatch.
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QStringList>("operators");

    // QStringList equality depends on order, so these lists fix the order in which the operators
    // are offered as well as which ones exist.
    const QStringList textOps = {"contains", "notContains", "isEmpty", "isNotEmpty"};
    const QStringList choiceOps = {"is", "isNot", "isEmpty", "isNotEmpty"};
    QTest::newRow("title") << FieldKind::Title << textOps;
    QTest::newRow("text") << FieldKind::Text << textOps;
    QTest::newRow("url") << FieldKind::Url << textOps;
    QTest::newRow("email") << FieldKind::Email << textOps;
    QTest::newRow("phone") << FieldKind::Phone << textOps;
    // Numbers share the operators of select and person fields; there is no less-than or
    // greater-than.
    QTest::newRow("number") << FieldKind::Number << choiceOps;
    QTest::newRow("select") << FieldKind::Select << choiceOps;
    QTest::newRow("person") << FieldKind::Person << choiceOps;
    QTest::newRow("multi") << FieldKind::Multi << QStringList{"includes", "notIncludes", "isEmpty", "isNotEmpty"};
    // Dates have no isNot, unlike the choice kinds.
    QTest::newRow("date") << FieldKind::Date << QStringList{"before", "after", "is", "isEmpty", "isNotEmpty"};
    // Timestamps offer neither equality nor the emptiness tests.
    QTest::newRow("timestamp") << FieldKind::Timestamp << QStringList{"before", "after"};
    // A checkbox has a single operator, and the wanted state is given by the value, "true" or
    // "false".
    QTest::newRow("checkbox") << FieldKind::Checkbox << QStringList{"is"};
    QTest::newRow("progress") << FieldKind::Progress << QStringList{"isEmpty", "isNotEmpty"};
}

void TestQueryFilter::operatorsPerKind() {
    QFETCH(FieldKind, kind);
    QFETCH(QStringList, operators);
    QCOMPARE(filterOperators(kind), operators);
}

void TestQueryFilter::operatorLabels() {
    // The last id, "like", is not offered for any kind in the table above. It shows what an
    // unknown operator gives: an empty label, but still a need for a value.
    const QStringList ids = {"is",       "isNot",       "includes", "notIncludes", "isEmpty", "isNotEmpty",
                             "contains", "notContains", "before",   "after",       "like"};
    QStringList labels;
    QStringList needValue;
    for (const QString& id : ids) {
        labels.append(operatorLabel(id));
        if (operatorNeedsValue(id))
            needValue.append(id);
    }
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(labels, (QStringList{"è", "non è", "include", "non include", "è vuoto", "non è vuoto", "contiene",
                                  "non contiene", "prima di", "dopo il", ""}));
    // Only isEmpty and isNotEmpty work without a value; everything else, the unknown id included,
    // is reported as needing one.
    QCOMPARE(needValue, (QStringList{"is", "isNot", "includes", "notIncludes", "contains", "notContains", "before",
                                     "after", "like"}));
}

// Each row is one condition, one card and the expected verdict. Row names state the rule being
// checked, and the cards are named for the one thing that sets them apart.
void TestQueryFilter::condition_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<Card>("card");
    QTest::addColumn<bool>("passes");

    // Passing {} hands queryCard an empty function, which leaves the card with no edits of its
    // own.
    const auto card = [](const std::function<void(Card&)>& edit) { return queryCard("c", 0, edit); };
    const Card noOwner = card({});
    const Card anna = card([](Card& c) { c.ownerId = "p1"; });
    const Card bruno = card([](Card& c) { c.ownerId = "p2"; });
    // A condition without a chosen value is unfinished and lets the card through, whether or not
    // the field is set. Otherwise adding a condition in a view would hide cards before a value had
    // been picked.
    QTest::newRow("owner is, no value chosen: keeps a card with owner") << "owner"
                                                                        << "is" << QStringList{} << anna << true;
    QTest::newRow("owner is, no value chosen: keeps a card without") << "owner"
                                                                     << "is" << QStringList{} << noOwner << true;
    // The value "__none" stands for an empty field, so "is" with it passes only the card that has
    // no owner, and "isNot" with it does the reverse.
    QTest::newRow("owner is (vuoto): card without owner") << "owner"
                                                          << "is" << QStringList{"__none"} << noOwner << true;
    QTest::newRow("owner is (vuoto): card with owner") << "owner"
                                                       << "is" << QStringList{"__none"} << anna << false;
    QTest::newRow("owner is Anna: Anna") << "owner"
                                         << "is" << QStringList{"p1"} << anna << true;
    QTest::newRow("owner is Anna: Bruno") << "owner"
                                          << "is" << QStringList{"p1"} << bruno << false;
    QTest::newRow("owner is Anna: nobody") << "owner"
                                           << "is" << QStringList{"p1"} << noOwner << false;
    QTest::newRow("owner is not Anna: Bruno") << "owner"
                                              << "isNot" << QStringList{"p1"} << bruno << true;
    // A missing owner counts as different from Anna, so isNot keeps cards that nobody owns.
    QTest::newRow("owner is not Anna: nobody") << "owner"
                                               << "isNot" << QStringList{"p1"} << noOwner << true;
    QTest::newRow("owner is not Anna: Anna") << "owner"
                                             << "isNot" << QStringList{"p1"} << anna << false;
    QTest::newRow("owner is not (vuoto): nobody") << "owner"
                                                  << "isNot" << QStringList{"__none"} << noOwner << false;
    QTest::newRow("owner is not (vuoto): Anna") << "owner"
                                                << "isNot" << QStringList{"__none"} << anna << true;
    QTest::newRow("owner is empty: nobody") << "owner"
                                            << "isEmpty" << QStringList{} << noOwner << true;
    QTest::newRow("owner is not empty: nobody") << "owner"
                                                << "isNotEmpty" << QStringList{} << noOwner << false;
    // The prefix "p:" addresses a custom property: "p:area" is looked up as "area" in the card's
    // props.
    QTest::newRow("select property is an option") << "p:area"
                                                  << "is" << QStringList{"o1"} << card([](Card& c) {
                                                         c.props = {{"area", "o1"}};
                                                     })
                                                  << true;

    const Card noPoints = card({});
    const Card zeroPoints = card([](Card& c) { c.points = 0; });
    const Card threePoints = card([](Card& c) { c.points = 3; });
    // For is and isNot a number that was never set compares as 0. The card without points
    // therefore passes "is 0" here and fails "isNot 0" further down.
    QTest::newRow("points is 0: no points count as 0") << "points"
                                                       << "is" << QStringList{"0"} << noPoints << true;
    QTest::newRow("points is 0: zero") << "points"
                                       << "is" << QStringList{"0"} << zeroPoints << true;
    QTest::newRow("points is 0: three") << "points"
                                        << "is" << QStringList{"0"} << threePoints << false;
    QTest::newRow("points is 3: three") << "points"
                                        << "is" << QStringList{"3"} << threePoints << true;
    // The value is parsed before comparing, so "3.0" equals 3; a comparison of texts would fail.
    QTest::newRow("points is 3.0: numbers, not texts") << "points"
                                                       << "is" << QStringList{"3.0"} << threePoints << true;
    QTest::newRow("points is not 0: no points") << "points"
                                                << "isNot" << QStringList{"0"} << noPoints << false;
    QTest::newRow("points is not 0: three") << "points"
                                            << "isNot" << QStringList{"0"} << threePoints << true;
    // Emptiness is judged apart from the value: a stored 0 is not empty, even though a missing
    // number compares equal to it.
    QTest::newRow("points is empty: zero is a value") << "points"
                                                      << "isEmpty" << QStringList{} << zeroPoints << false;
    // Properties are loosely typed, so a number may be held as text. " 4 " has to be trimmed and
    // converted before it can equal 4.
    QTest::newRow("number property stored as text") << "p:hours"
                                                    << "is" << QStringList{"4"} << card([](Card& c) {
                                                           c.props = {{"hours", " 4 "}};
                                                       })
                                                    << true;

    const Card due5 = card([](Card& c) { c.dueDate = "2025-03-05"; });
    const Card due10 = card([](Card& c) { c.dueDate = "2025-03-10"; });
    const Card noDue = card({});
    // Both before and after are strict: 2025-03-05 is before 2025-03-10, but 2025-03-10 is neither
    // before nor after itself.
    QTest::newRow("due before: earlier") << "dueDate"
                                         << "before" << QStringList{"2025-03-10"} << due5 << true;
    QTest::newRow("due before: same day") << "dueDate"
                                          << "before" << QStringList{"2025-03-10"} << due10 << false;
    // A card without a date fails before as well as after. An empty date taken as a very early one
    // would wrongly pass here.
    QTest::newRow("due before: no date") << "dueDate"
                                         << "before" << QStringList{"2025-03-10"} << noDue << false;
    QTest::newRow("due after: later") << "dueDate"
                                      << "after" << QStringList{"2025-03-05"} << due10 << true;
    QTest::newRow("due after: same day") << "dueDate"
                                         << "after" << QStringList{"2025-03-05"} << due5 << false;
    QTest::newRow("due after: no date") << "dueDate"
                                        << "after" << QStringList{"2025-03-05"} << noDue << false;
    QTest::newRow("due is: same day") << "dueDate"
                                      << "is" << QStringList{"2025-03-05"} << due5 << true;
    QTest::newRow("due is: other day") << "dueDate"
                                       << "is" << QStringList{"2025-03-05"} << due10 << false;
    // The unfinished condition wins over the missing date: this same card fails "before" once a
    // day is given, but passes while none is chosen.
    QTest::newRow("due before, no date chosen") << "dueDate"
                                                << "before" << QStringList{} << noDue << true;

    // Created at 00:30 on 5 March in Rome, still 4 March in UTC: the local day counts.
    const Card createdAfterMidnight =
        card([](Card& c) { c.createdAt = romeTime(2025, 3, 5, 0, 30).toMSecsSinceEpoch(); });
    // By the UTC day this would be 4 March against 4 March and fail, as after is strict; the Rome
    // day is 5 March and passes.
    QTest::newRow("created after the local day before")
        << "createdAt"
        << "after" << QStringList{"2025-03-04"} << createdAfterMidnight << true;
    // The mirror case: by the UTC day the card would count as before 5 March and pass, while by
    // the local day it is the same day and fails.
    QTest::newRow("created before the local day")
        << "createdAt"
        << "before" << QStringList{"2025-03-05"} << createdAfterMidnight << false;
    QTest::newRow("created before the next day")
        << "createdAt"
        << "before" << QStringList{"2025-03-06"} << createdAfterMidnight << true;

    // Three states are told apart here, stored true, stored false and no entry at all, because the
    // last two must filter alike.
    const Card checked = card([](Card& c) { c.props = {{"approved", true}}; });
    const Card unchecked = card([](Card& c) { c.props = {{"approved", false}}; });
    const Card neverSet = card({});
    // The checkbox is the exception to the rule for unfinished conditions: with no value, "is"
    // means "is checked", so unchecked and never set cards are dropped.
    QTest::newRow("checkbox, no value: checked") << "p:approved"
                                                 << "is" << QStringList{} << checked << true;
    QTest::newRow("checkbox, no value: unchecked") << "p:approved"
                                                   << "is" << QStringList{} << unchecked << false;
    QTest::newRow("checkbox, no value: never set") << "p:approved"
                                                   << "is" << QStringList{} << neverSet << false;
    QTest::newRow("checkbox true: checked") << "p:approved"
                                            << "is" << QStringList{"true"} << checked << true;
    QTest::newRow("checkbox false: unchecked") << "p:approved"
                                               << "is" << QStringList{"false"} << unchecked << true;
    // A property that was never set reads as false, so it matches an explicit "false" just as a
    // stored false does.
    QTest::newRow("checkbox false: never set") << "p:approved"
                                               << "is" << QStringList{"false"} << neverSet << true;
    QTest::newRow("checkbox false: checked") << "p:approved"
                                             << "is" << QStringList{"false"} << checked << false;

    const Card bothTags = card([](Card& c) { c.tags = {"t1", "t2"}; });
    const Card backendTag = card([](Card& c) { c.tags = {"t2"}; });
    const Card noTags = card({});
    QTest::newRow("tags include t1: both") << "tags"
                                           << "includes" << QStringList{"t1"} << bothTags << true;
    QTest::newRow("tags include t1: other") << "tags"
                                            << "includes" << QStringList{"t1"} << backendTag << false;
    QTest::newRow("tags include t1: none") << "tags"
                                           << "includes" << QStringList{"t1"} << noTags << false;
    // Several values mean any of them, not all: the card holds only t2 and still passes for t1 or
    // t2.
    QTest::newRow("tags include t1 or t2: other") << "tags"
                                                  << "includes" << QStringList{"t1", "t2"} << backendTag << true;
    // A card without tags cannot include t1, so notIncludes keeps it.
    QTest::newRow("tags do not include t1: none") << "tags"
                                                  << "notIncludes" << QStringList{"t1"} << noTags << true;
    QTest::newRow("tags do not include t1: other") << "tags"
                                                   << "notIncludes" << QStringList{"t1"} << backendTag << true;
    QTest::newRow("tags do not include t1: both") << "tags"
                                                  << "notIncludes" << QStringList{"t1"} << bothTags << false;
    QTest::newRow("tags are empty: none") << "tags"
                                          << "isEmpty" << QStringList{} << noTags << true;
    // A single string is read as a list of one, so cards saved before the property became a
    // multi-select still match.
    QTest::newRow("multi-select holding a single id (type changed)")
        << "p:channels"
        << "includes" << QStringList{"o1"} << card([](Card& c) {
               c.props = {{"channels", "o1"}};
           })
        << true;

    const Card accented = card([](Card& c) { c.title = "Perché il CHECKOUT fallisce"; });
    // Folding removes case and accents on both sides, so "perche" finds "Perché", and the next row
    // puts the accent and the capitals in the searched value instead.
    QTest::newRow("title contains, folded") << "title"
                                            << "contains" << QStringList{"perche"} << accented << true;
    QTest::newRow("title contains, accent in the value") << "title"
                                                         << "contains" << QStringList{"PERCHÉ"} << accented << true;
    QTest::newRow("title contains: missing word") << "title"
                                                  << "contains" << QStringList{"login"} << accented << false;
    QTest::newRow("title does not contain") << "title"
                                            << "notContains" << QStringList{"checkout"} << accented << false;
    QTest::newRow("title contains, unfinished") << "title"
                                                << "contains" << QStringList{} << accented << true;
    // Here an empty text is an ordinary text that contains nothing: contains fails and notContains
    // passes.
    QTest::newRow("empty text property contains") << "p:notes"
                                                  << "contains" << QStringList{"x"} << noOwner << false;
    QTest::newRow("empty text property does not contain") << "p:notes"
                                                          << "notContains" << QStringList{"x"} << noOwner << true;

    // Emptiness of the checklist depends on whether it has items, not on whether any of them is
    // done.
    const Card noChecklist = card({});
    const Card withChecklist = card([](Card& c) { c.checklist = {{"k", "a", false, {}}}; });
    QTest::newRow("checklist empty: none") << "checklist"
                                           << "isEmpty" << QStringList{} << noChecklist << true;
    QTest::newRow("checklist empty: nothing done yet") << "checklist"
                                                       << "isEmpty" << QStringList{} << withChecklist << false;

    // No field definition matches "p:gone", so the condition is ignored and the card stays. A view
    // that still refers to a removed property goes on showing its cards.
    QTest::newRow("deleted property filters nothing") << "p:gone"
                                                      << "is" << QStringList{"x"} << anna << true;
    // The value p2 would not match Anna, who is p1, so passing shows that the whole condition is
    // ignored rather than handled as some other operator.
    QTest::newRow("unknown operator filters nothing") << "owner"
                                                      << "like" << QStringList{"p2"} << anna << true;
}

// Runs one row through evaluateCondition. The field id is resolved against queryFields, and the
// fixed clock keeps the rows about local days independent of the machine's time and zone.
void TestQueryFilter::condition() {
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QStringList, values);
    QFETCH(Card, card);
    QFETCH(bool, passes);
    const ManualClock clock = queryClock();
    const ViewFilter filter{"f1", field, op, values, {}};
    QCOMPARE(evaluateCondition(card, filter, queryFields(), clock), passes);
}

// Each row combines a view and a search text with the ids expected from the four cards built in
// query. Those cards and this table have to be changed together.
void TestQueryFilter::query_data() {
    QTest::addColumn<BoardView>("view");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    // A view left at its defaults has no conditions and does not hide done cards, so it isolates
    // the effect of the search text in the rows below.
    const BoardView all;
    BoardView hideDone;
    hideDone.hideDone = true;
    BoardView bothOr;
    // Urgent holds for c1 and c3, bug for c3 and c4. The mode "or" therefore gives c1, c3 and c4,
    // while "and" leaves only c3.
    bothOr.filters = {{"f1", "priority", "is", {"urgent"}, {}}, {"f2", "type", "is", {"bug"}, {}}};
    bothOr.filterMode = "or";
    // Copying bothOr keeps the same two conditions, so only the mode differs between these views.
    BoardView bothAnd = bothOr;
    bothAnd.filterMode = "and";
    // A mode that is not recognised must behave as "and", the stricter of the two.
    BoardView unknownMode = bothOr;
    unknownMode.filterMode = "xor";
    BoardView unfinished;
    unfinished.filters = {{"f1", "owner", "is", {}, {}}};
    BoardView searchAndFilter;
    searchAndFilter.filters = {{"f1", "type", "is", {"bug"}, {}}};
    searchAndFilter.hideDone = true;

    // The second argument of queryCard falls from 4 to 1 along the list, so sorting the result by
    // it in ascending order would reverse these ids. Filtering must leave the order alone.
    QTest::newRow("no conditions keeps all in input order") << all << "" << QStringList{"c1", "c2", "c3", "c4"};
    QTest::newRow("hide done") << hideDone << "" << QStringList{"c1", "c2", "c4"};
    QTest::newRow("or: one of two is enough") << bothOr << "" << QStringList{"c1", "c3", "c4"};
    QTest::newRow("and: both are needed") << bothAnd << "" << QStringList{"c3"};
    QTest::newRow("unknown mode is and") << unknownMode << "" << QStringList{"c3"};
    QTest::newRow("an unfinished condition filters nothing") << unfinished << "" << QStringList{"c1", "c2", "c3", "c4"};
    QTest::newRow("search folds accents") << all << "perche" << QStringList{"c1"};
    // The search text is trimmed and folded before use, so outer spaces and capitals make no
    // difference.
    QTest::newRow("search is trimmed and case-blind") << all << "  PERCHÉ " << QStringList{"c1"};
    QTest::newRow("search finds a word of the description only") << all << "trimestrale" << QStringList{"c2"};
    // The description has a strong element around "budget". The phrase matches only if the tags
    // are removed first and the words keep a single space between them.
    QTest::newRow("search across a formatting tag") << all << "budget trimestrale" << QStringList{"c2"};
    // The tag name occurs in the stored HTML of c2 but not in its readable text, so nothing may
    // match.
    QTest::newRow("search does not match markup") << all << "strong" << QStringList{};
    // Only spaces are left after typing, and trimming makes that an empty search, which keeps
    // every card.
    QTest::newRow("blank search keeps all") << all << "   " << QStringList{"c1", "c2", "c3", "c4"};
    // Both c3 and c4 are bugs with "login" in the title, and c3 is dropped only because it is
    // done. The row fails if any of the three checks is skipped.
    QTest::newRow("done, search and conditions together") << searchAndFilter << "login" << QStringList{"c4"};
}

// Evaluates each row three times: once without a cache, then twice with one cache. The cache may
// only save work, so all three answers must be the same.
void TestQueryFilter::query() {
    QFETCH(BoardView, view);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);

    const RecordList<Card> cards = {
        makeRecord<Card>(queryCard("c1", 4,
                                   [](Card& c) {
                                       c.title = "Perché il pagamento fallisce";
                                       c.priority = "urgent";
                                   })),
        makeRecord<Card>(queryCard("c2", 3,
                                   [](Card& c) {
                                       c.title = "Report";
                                       // The word "trimestrale" occurs only here and not in any
                                       // title, so finding it proves that descriptions are
                                       // searched.
                                       c.description = QStringLiteral("<p>Il <strong>budget</strong> trimestrale</p>");
                                   })),
        makeRecord<Card>(queryCard("c3", 2,
                                   [](Card& c) {
                                       c.title = "Errore login";
                                       c.priority = "urgent";
                                       c.type = "bug";
                                       // This is the only card with the status "done", which makes
                                       // it the one that hideDone removes.
                                       c.status = "done";
                                   })),
        makeRecord<Card>(queryCard("c4", 1,
                                   [](Card& c) {
                                       c.title = "Login con SSO";
                                       c.type = "bug";
                                       c.priority = "low";
                                       c.status = "doing";
                                   })),
    };
    const ManualClock clock = queryClock();
    QCOMPARE(cardIds(queryCards(cards, view, queryFields(), queryBoard(), search, clock)), expected);
    // The same answer through a search cache, cold and then warm.
    CardSearchCache cache;
    // The first pass starts with an empty cache and the second reuses what the first left in it,
    // so an entry stored wrongly shows up on the second pass.
    for (int pass = 0; pass < 2; ++pass)
        QCOMPARE(cardIds(queryCards(cards, view, queryFields(), queryBoard(), search, clock, &cache)), expected);
}

// The cache keys on record identity: an edited card is a new record and is searched by its new text, while the
// old record, still held by an undo snapshot, keeps its own.
void TestQueryFilter::searchCacheFollowsEdits() {
    const ManualClock clock = queryClock();
    const Ptr<Card> before = makeRecord<Card>(queryCard("c1", 1, [](Card& c) { c.title = "Report mensile"; }));
    // The copy keeps the id c1 and changes only the title, so the two records can be told apart by
    // identity but not by id.
    Card renamed = *before;
    renamed.title = "Bilancio";
    const Ptr<Card> after = makeRecord<Card>(renamed);
    const BoardView all;
    // One cache serves all four searches below, which is what lets an entry from one record affect
    // another if the key were wrong. Both records stay alive throughout, so neither can take over
    // the other's address.
    CardSearchCache cache;
    const auto search = [&](const RecordList<Card>& cards, const QString& text) {
        return cardIds(queryCards(cards, all, queryFields(), queryBoard(), text, clock, &cache));
    };

    QCOMPARE(search({before}, "report"), QStringList{"c1"});
    // With entries stored by card id, the text cached for the old record in the previous search
    // would still match "report" here.
    QCOMPARE(search({after}, "report"), QStringList{});
    QCOMPARE(search({after}, "bilancio"), QStringList{"c1"});
    // Searching the old record again checks that the newer one did not replace its entry.
    QCOMPARE(search({before}, "report"), QStringList{"c1"});
}

// The tests need only a QCoreApplication, so they run without a display. The include after this
// line brings in the generated meta-object code, needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestQueryFilter)
#include "tst_queryfilter.moc"
