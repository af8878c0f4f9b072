/*
 * Exercises sortCards and groupCards on small in-memory card lists. A sort row names a key and a
 * direction; the seven-card fixture goes through sortCards, and the resulting ids are compared
 * with the expected list, first without a text cache and then twice with one. A grouping row
 * carries its own cards, and each group that groupCards returns is flattened to one line of text,
 * so a wrong label, colour, limit or member shows in the comparison. Two further tests cover a
 * card edited between cached sorts and the input list staying as it was.
 */
#include "tests/core/QueryFixture.h"

#include "core/query/CardGroup.h"
#include "core/query/CardSearchText.h"
#include "core/query/CardSort.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Ranks are not in input order, so that rank ties and rank order show.
RecordList<Card> sortCardsFixture() {
    // The edit sets just the fields a row needs; a field it leaves out keeps what queryCard gave
    // it.
    const auto card = [](const char* id, double rank, const std::function<void(Card&)>& edit) {
        return makeRecord<Card>(queryCard(QString::fromLatin1(id), rank, edit));
    };
    return {
        card("c1", 1,
             [](Card& c) {
                 c.priority = "high";
                 c.title = "Zucca";
                 c.dueDate = "2025-03-10";
                 c.status = "doing";
                 c.points = 10;
                 c.props = {{"approved", true}, {"legacy", "b"}};
             }),
        card("c2", 2,
             [](Card& c) {
                 c.title = "écrire";
                 c.points = 9;
                 c.props = {{"approved", false}};
             }),
        card("c3", 3,
             [](Card& c) {
                 c.priority = "urgent";
                 c.title = "banana";
                 c.dueDate = "2025-03-01";
                 c.status = "gone";
             }),
        card("c4", 4,
             [](Card& c) {
                 c.priority = "low";
                 c.title = "Banana";
                 c.dueDate = "2025-03-10";
                 c.status = "done";
                 c.points = 2;
                 c.props = {{"legacy", "a"}};
             }),
        card("c5", 5,
             [](Card& c) {
                 c.priority = "medium";
                 c.title = "";
                 c.dueDate = "2025-02-01";
                 c.points = 10;
             }),
        card("c6", 0.5,
             [](Card& c) {
                 c.title = "Alfa";
                 c.status = "doing";
             }),
        card("c7", 0.2,
             [](Card& c) {
                 c.priority = "high";
                 c.title = "Mela";
                 c.points = 9;
             }),
    };
}

// Flattens a group to "key|label|color|icon|limit|ids", for example "doing|In corso|cream||3|s1".
// An empty icon leaves nothing between its bars, a group without a limit shows "-", and a group
// without cards ends in a bar.
QString describe(const CardGroup& group) {
    return QStringList{group.key,
                       group.label,
                       group.color,
                       group.icon,
                       group.wipLimit ? QString::number(*group.wipLimit) : QStringLiteral("-"),
                       cardIds(group.cards).join(u',')}
        .join(u'|');
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot the rows built by the slot of the same
// name plus _data. Renaming one of such a pair without the other would leave the test without its
// rows.
class TestQuerySort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sort_data();
    void sort();
    void sortByTitleFollowsAnEditedCard();
    void sortLeavesInputAlone();
    void group_data();
    void group();
};

void TestQuerySort::sort_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("desc");
    QTest::addColumn<QStringList>("expected");

    // Ranks are 0.2 for c7, 0.5 for c6, then 1 to 5 for c1 to c5. This order also settles ties and
    // cards without a value in the rows below.
    QTest::newRow("manual: rank order") << "manual" << false << QStringList{"c7", "c6", "c1", "c2", "c3", "c4", "c5"};
    QTest::newRow("manual ignores the direction")
        << "manual" << true << QStringList{"c7", "c6", "c1", "c2", "c3", "c4", "c5"};
    QTest::newRow("priority ascending: urgent to low, then none by rank")
        << "priority" << false << QStringList{"c3", "c7", "c1", "c5", "c4", "c6", "c2"};
    // Only the cards with a value turn round: c3, c7, c1, c5, c4 is reversed, while c6 and c2,
    // which have no priority, keep their order at the end.
    QTest::newRow("priority descending: low first, rank ties reversed, none still last by rank")
        << "priority" << true << QStringList{"c4", "c5", "c1", "c7", "c3", "c6", "c2"};
    // banana (rank 3) and Banana (rank 4) tie once case is ignored, so rank decides. écrire sorts
    // under e, before Mela, and not after Zucca as its raw character code would place it.
    QTest::newRow("title ascending: folded, empty title last")
        << "title" << false << QStringList{"c6", "c3", "c4", "c2", "c7", "c1", "c5"};
    QTest::newRow("title descending: equal folded titles in reversed rank order")
        << "title" << true << QStringList{"c1", "c7", "c2", "c4", "c3", "c6", "c5"};
    QTest::newRow("due date ascending: chronological, no date last by rank")
        << "dueDate" << false << QStringList{"c5", "c3", "c1", "c4", "c7", "c6", "c2"};
    QTest::newRow("due date descending: no date still last by rank")
        << "dueDate" << true << QStringList{"c4", "c1", "c3", "c5", "c7", "c6", "c2"};
    // c7, c2 and c5 set no status in the fixture and come ahead of the doing cards c6 and c1. Then
    // comes c4, which is done, and last c3, whose column does not exist.
    QTest::newRow("status: column order, a deleted column after the known ones")
        << "status" << false << QStringList{"c7", "c2", "c5", "c6", "c1", "c4", "c3"};
    // Compared as text, "10" would come before "2" and "9"; here 2 comes first, then the two
    // nines, then the two tens, each pair by rank.
    QTest::newRow("points ascending: as numbers")
        << "points" << false << QStringList{"c4", "c7", "c2", "c1", "c5", "c6", "c3"};
    QTest::newRow("points descending") << "points" << true << QStringList{"c5", "c1", "c2", "c7", "c4", "c6", "c3"};
    // A stored false counts as a value, so c2 leads instead of joining the cards without the
    // property.
    QTest::newRow("checkbox: unchecked before checked, unset last")
        << "p:approved" << false << QStringList{"c2", "c1", "c7", "c6", "c3", "c4", "c5"};
    QTest::newRow("key of a deleted property still reads the stored value")
        << "p:legacy" << false << QStringList{"c4", "c1", "c7", "c6", "c2", "c3", "c5"};
    QTest::newRow("no card has a value: rank order")
        << "epic" << false << QStringList{"c7", "c6", "c1", "c2", "c3", "c4", "c5"};
    QTest::newRow("no card has a value, descending: rank order")
        << "epic" << true << QStringList{"c7", "c6", "c1", "c2", "c3", "c4", "c5"};
}

// Runs each row three times against the same expectation, so a cached text that differed from the
// fresh one could show up in the title rows.
void TestQuerySort::sort() {
    QFETCH(QString, key);
    QFETCH(bool, desc);
    QFETCH(QStringList, expected);
    BoardView view;
    view.sort.key = key;
    view.sort.desc = desc;
    const RecordList<Card> cards = sortCardsFixture();
    QCOMPARE(cardIds(sortCards(cards, view, queryFields())), expected);
    // With the cache of card texts: the first sort fills it, the second reads it; the order is the same.
    CardSearchCache texts;
    QCOMPARE(cardIds(sortCards(cards, view, queryFields(), &texts)), expected);
    QCOMPARE(cardIds(sortCards(cards, view, queryFields(), &texts)), expected);
}

// A card edited after a sort is a new record: the next sort folds its new title, not the kept one.
void TestQuerySort::sortByTitleFollowsAnEditedCard() {
    RecordList<Card> cards = sortCardsFixture();
    BoardView view;
    view.sort.key = QStringLiteral("title");
    // Both sorts must share this cache. A new one for the second sort would have no kept text to
    // get wrong.
    CardSearchCache texts;
    QCOMPARE(cardIds(sortCards(cards, view, queryFields(), &texts)),
             (QStringList{"c6", "c3", "c4", "c2", "c7", "c1", "c5"}));
    // Copies the card's value, so the edit goes into a separate record and the one already sorted
    // keeps its title.
    Card renamed = *cards[0];
    renamed.title = QStringLiteral("Àncora");
    cards[0] = makeRecord<Card>(renamed);
    // Àncora now falls right after Alfa, so c1 moves from sixth place to second. With the kept
    // title Zucca it would stay sixth.
    QCOMPARE(cardIds(sortCards(cards, view, queryFields(), &texts)),
             (QStringList{"c6", "c1", "c3", "c4", "c2", "c7", "c5"}));
}

// The fixture is not in title order, so sorting the caller's list in place would make it differ
// from the copy taken before the call. The size check catches a dropped card.
void TestQuerySort::sortLeavesInputAlone() {
    const RecordList<Card> cards = sortCardsFixture();
    const RecordList<Card> before = cards;
    BoardView view;
    view.sort.key = QStringLiteral("title");
    const RecordList<Card> sorted = sortCards(cards, view, queryFields());
    QCOMPARE(cards, before);
    QCOMPARE(sorted.size(), cards.size());
}

void TestQuerySort::group_data() {
    QTest::addColumn<QString>("groupBy");
    QTest::addColumn<RecordList<Card>>("cards");
    QTest::addColumn<QStringList>("expected");

    // The cards here share rank 0, and the expected ids within a group follow input order, as in
    // "g1,g5".
    const auto card = [](const char* id, const std::function<void(Card&)>& edit) {
        return makeRecord<Card>(queryCard(QString::fromLatin1(id), 0, edit));
    };
    const RecordList<Card> typed = {
        card("g1", [](Card& c) { c.type = "bug"; }),  card("g2", {}),
        card("g3", [](Card& c) { c.type = "epic"; }), card("g4", [](Card& c) { c.type = "legacy"; }),
        card("g5", [](Card& c) { c.type = "bug"; }),
    };
    // g2 has no type and g4 names one that is not offered; both land in __none, and g4 opens no
    // group of its own. Types without cards still get their group.
    QTest::newRow("type: no-value group first, unknown type joins it")
        << "type" << typed
        << QStringList{"__none|Senza tipo|stone||-|g2,g4",
                       "epic|Epic|periwinkle|⛰️|-|g3",
                       "feature|Feature|sky|🏗️|-|",
                       "story|User story|teal|📖|-|",
                       "task|Task|mint|✅|-|",
                       "bug|Bug|rose|🐞|-|g1,g5",
                       "spike|Spike|lilac|🔬|-|"};

    const RecordList<Card> statuses = {
        card("s1", [](Card& c) { c.status = "doing"; }), card("s2", [](Card& c) { c.status = "gone"; }),
        card("s3", [](Card& c) { c.status = "todo"; }),  card("s4", [](Card& c) { c.status = "done"; }),
        card("s5", [](Card& c) { c.status = ""; }),
    };
    const QStringList byStatus = {"todo|Da fare|stone||-|s2,s3,s5", "doing|In corso|cream||3|s1",
                                  "done|Fatto|mint||-|s4"};
    QTest::newRow("status: no no-value group, deleted column joins the first") << "status" << statuses << byStatus;
    // This row and the next reach the status grouping by different ways: a property key that no
    // longer resolves, and a view whose groupBy is left alone.
    QTest::newRow("deleted property: grouped by status") << "p:gone" << statuses << byStatus;
    QTest::newRow("no grouping set: grouped by status") << "" << statuses << byStatus;

    const RecordList<Card> owned = {card("o1", [](Card& c) { c.ownerId = "p2"; }), card("o2", {}),
                                    card("o3", [](Card& c) { c.ownerId = "deleted"; })};
    QTest::newRow("owner") << "owner" << owned
                           << QStringList{"__none|Senza owner|stone||-|o2,o3", "p1|Anna|mint||-|", "p2|Bruno|sky||-|o1",
                                          "p3|Carla|rose||-|"};

    const RecordList<Card> prioritised = {card("r1", [](Card& c) { c.priority = "low"; }), card("r2", {})};
    QTest::newRow("priority") << "priority" << prioritised
                              << QStringList{"__none|Senza priorità|stone||-|r2", "urgent|Urgente|rose||-|",
                                             "high|Alta|blush||-|", "medium|Media|cream||-|", "low|Bassa|stone||-|r1"};

    const RecordList<Card> areas = {card("a1",
                                         [](Card& c) {
                                             c.props = {{"area", "o2"}};
                                         }),
                                    card("a2",
                                         [](Card& c) {
                                             c.props = {{"area", "o9"}};
                                         }),
                                    card("a3", [](Card& c) {
                                        c.props = {{"area", "o2"}};
                                    })};
    // Only o1 and o2 are options of this property, so o9 sends a2 to the no-value group, while o1
    // stays as an empty group.
    QTest::newRow("select property, deleted option joins the no-value group")
        << "p:area" << areas
        << QStringList{"__none|Senza area|stone||-|a2", "o1|Vendite|rose||-|", "o2|Supporto|sky||-|a1,a3"};

    const RecordList<Card> sprinted = {card("x1", [](Card& c) { c.sprintId = "sx"; }),
                                       card("x2", [](Card& c) { c.sprintId = "s2"; })};
    // sx is not among the board's sprints, so x1 counts as having none.
    QTest::newRow("sprint: only this board's sprints")
        << "sprint" << sprinted
        << QStringList{"__none|Senza sprint|stone||-|x1", "s1|Sprint 1|stone||-|", "s2|Sprint 2|teal||-|x2",
                       "s3|Sprint 3|sky||-|"};
}

void TestQuerySort::group() {
    QFETCH(QString, groupBy);
    QFETCH(RecordList<Card>, cards);
    QFETCH(QStringList, expected);
    BoardView view;
    // An empty value in the row means that the view keeps its own default; no empty string is
    // stored.
    if (!groupBy.isEmpty())
        view.groupBy = groupBy;
    QStringList described;
    for (const CardGroup& group : groupCards(cards, view, queryFields(), queryBoard()))
        described.append(describe(group));
    QCOMPARE(described, expected);
}

// Supplies a main with a core application and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestQuerySort)
#include "tst_querysort.moc"
