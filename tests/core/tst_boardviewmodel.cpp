/*
 * Checks that BoardViewModel turns a document, a board id, a view id, a search text and a clock
 * into the cards, groups and fields of one board view, and that it keeps its result while what it
 * reads stays the same. Tests build the document with viewDocument(), pass it to update() and then
 * read the accessors, which reflect the last update() rather than later edits of the document. The
 * return value of update() says whether the model took in something new; that is a separate
 * question from whether the card list was rebuilt.
 */
#include "core/domain/BoardTemplates.h"
#include "core/query/BoardViewModel.h"
#include "tests/core/QueryFixture.h"

#include <QtTest>

#include <functional>

using namespace velaro;
using namespace velaro::test;

namespace {

// The query board with a kanban "v1" and a table "v2" filtered to Bruno's cards; cards a (todo), b (doing, Bruno),
// c (done), an archived one and one of another board.
WorkspaceDocument viewDocument() {
    WorkspaceDocument doc = queryDocument();
    Board board = queryBoard();
    board.views = {
        newView(QStringLiteral("kanban"), QStringLiteral("Kanban"),
                [](BoardView& view) { view.id = QStringLiteral("v1"); }),
        newView(QStringLiteral("table"), QStringLiteral("Di Bruno"), [](BoardView& view) {
            view.id = QStringLiteral("v2");
            view.filters = {ViewFilter{
                QStringLiteral("f1"), QStringLiteral("owner"), QStringLiteral("is"), {QStringLiteral("p2")}, {}}};
        })};
    // Replaces the boards and cards of the base document but leaves its people in place; a later
    // test renames people[1].
    doc.boards = {makeRecord<Board>(board)};
    // The numbers 1000, 2000 and 500 do not follow the list order, so document order (a, b, c) and
    // view order (c, a, b) can be told apart.
    doc.cards = {
        makeRecord<Card>(queryCard(QStringLiteral("a"), 1000)),
        makeRecord<Card>(queryCard(QStringLiteral("b"), 2000,
                                   [](Card& c) {
                                       c.status = QStringLiteral("doing");
                                       c.ownerId = QStringLiteral("p2");
                                   })),
        makeRecord<Card>(queryCard(QStringLiteral("c"), 500, [](Card& c) { c.status = QStringLiteral("done"); })),
        makeRecord<Card>(queryCard(QStringLiteral("old"), 0, [](Card& c) { c.archived = true; })),
        makeRecord<Card>(queryCard(QStringLiteral("elsewhere"), 0, [](Card& c) { c.boardId = QStringLiteral("b9"); }))};
    return doc;
}

QStringList groupKeys(const QList<CardGroup>& groups) {
    QStringList keys;
    for (const CardGroup& group : groups)
        keys.append(group.key + QLatin1Char('=') + cardIds(group.cards).join(QLatin1Char(',')));
    return keys;
}

} // namespace

// Lets the function type serve as a test data column that QFETCH can read back. The macro
// specialises a Qt template and so has to stand outside the namespaces, hence the full name of
// Board.
Q_DECLARE_METATYPE(std::function<void(velaro::Board&)>)

class TestBoardViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheViewsCards_data() {
        QTest::addColumn<QString>("viewId");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("viewCards");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("kanban") << "v1"
                                << "" << QStringList{"c", "a", "b"} << QStringList{"todo=a", "doing=b", "done=c"};
        // The search narrows the groups as well, but the emptied ones remain as columns instead of
        // disappearing.
        QTest::newRow("kanban, searched") << "v1"
                                          << "B" << QStringList{"b"} << QStringList{"todo=", "doing=b", "done="};
        QTest::newRow("filtered table, no groups") << "v2"
                                                   << "" << QStringList{"b"} << QStringList{};
        // An unknown view id still counts as an update: view() is null and the view's cards and
        // groups are empty, while board cards and fields are filled.
        QTest::newRow("unknown view") << "v9"
                                      << "" << QStringList{} << QStringList{};
    }

    void showsTheViewsCards() {
        QFETCH(QString, viewId);
        QFETCH(QString, search);
        QFETCH(QStringList, viewCards);
        QFETCH(QStringList, groups);
        const ManualClock clock = queryClock();
        BoardViewModel model;
        QVERIFY(model.update(viewDocument(), QStringLiteral("b1"), viewId, search, clock));
        // Neither view nor search affects the board cards, so one expectation fits every row:
        // document order, without the archived card and the one on b9.
        QCOMPARE(cardIds(model.boardCards()), (QStringList{"a", "b", "c"}));
        QCOMPARE(model.view() != nullptr, viewId != u"v9");
        QCOMPARE(cardIds(model.viewCards()), viewCards);
        QCOMPARE(groupKeys(model.groups()), groups);
        QCOMPARE(model.fields().isEmpty(), false);
    }

    // One model goes through a chain of updates, and each is judged against the state the previous
    // one left, so the order of the steps matters.
    void keepsItsResultWhileNothingItReadsChanged() {
        ManualClock clock = queryClock();
        WorkspaceDocument doc = viewDocument();
        BoardViewModel model;
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v1"), {}, clock));
        const RecordList<Card> shown = model.viewCards();

        // Edits of what the board does not show: nothing to do.
        doc.todos.append(makeRecord<Todo>(Todo{.id = QStringLiteral("t1"), .title = QStringLiteral("Chiamare")}));
        doc.settings.theme = QStringLiteral("dark");
        QVERIFY(!model.update(doc, QStringLiteral("b1"), QStringLiteral("v1"), {}, clock));
        QVERIFY(model.viewCards() == shown);

        // A card edit, a person renamed (fields list people), another search, another view, another day: each counts.
        Card renamed = *doc.cards[0];
        renamed.title = QStringLiteral("Alfa");
        doc.cards[0] = makeRecord<Card>(renamed);
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v1"), {}, clock));
        // Index 1, because the view order is c, a, b; a new title does not move the card.
        QCOMPARE(model.viewCards()[1]->title, QStringLiteral("Alfa"));
        // No card changes here, just the record of a person.
        Person bruno = *doc.people[1];
        bruno.name = QStringLiteral("Bruno R.");
        doc.people[1] = makeRecord<Person>(bruno);
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v1"), {}, clock));
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v1"), QStringLiteral("alfa"), clock));
        QCOMPARE(cardIds(model.viewCards()), QStringList{"a"});
        // The search matched only a, and v2 keeps only b, so the two together leave no card.
        // Switching the view still counts as a change.
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v2"), QStringLiteral("alfa"), clock));
        QVERIFY(!model.update(doc, QStringLiteral("b1"), QStringLiteral("v2"), QStringLiteral("alfa"), clock));
        // 24 * 3600 * 1000 is 86,400,000 ms, one day, which fits in an int. Document and arguments
        // stay as they were, so the clock alone brings on this update.
        clock.advance(24 * 3600 * 1000);
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v2"), QStringLiteral("alfa"), clock));
    }

    // The rows edit v2, which is views[1] and the view being shown, or the board around it. "kept"
    // tells whether the card list must survive the edit.
    void boardEditsTheQueryDoesNotReadKeepTheCards_data() {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<std::function<void(Board&)>>("edit");
        using Edit = std::function<void(Board&)>;
        QTest::newRow("a column width") << true << Edit([](Board& b) { b.views[1].columnWidths["status"] = 90; });
        QTest::newRow("a calculation") << true << Edit([](Board& b) { b.views[1].calculations["points"] = "sum"; });
        QTest::newRow("the visible fields") << true << Edit([](Board& b) { b.views[1].visibleFields = {"owner"}; });
        QTest::newRow("the board's title") << true << Edit([](Board& b) { b.title = "Altro"; });
        // v2 shows b alone, so reversing the sort gives an equal list. Comparing contents could
        // not reveal the rebuild, which is why the test looks at shared storage.
        QTest::newRow("the sort") << false << Edit([](Board& b) { b.views[1].sort.desc = true; });
        QTest::newRow("the filters") << false << Edit([](Board& b) { b.views[1].filters.clear(); });
        QTest::newRow("the done toggle") << false << Edit([](Board& b) { b.views[1].hideDone = true; });
        QTest::newRow("a column's category") << false << Edit([](Board& b) { b.statuses[0].category = "done"; });
        QTest::newRow("a property (a field)") << false << Edit([](Board& b) { b.properties.append(PropertyDef{}); });
    }

    void boardEditsTheQueryDoesNotReadKeepTheCards() {
        QFETCH(bool, kept);
        QFETCH(std::function<void(Board&)>, edit);
        const ManualClock clock = queryClock();
        WorkspaceDocument doc = viewDocument();
        BoardViewModel model;
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v2"), {}, clock));
        // Copying the list shares its storage with the model's list, and holding the copy keeps
        // that storage alive for the isSharedWith() check below.
        const RecordList<Card> shown = model.viewCards();
        Board board = *doc.boards[0];
        edit(board);
        doc.boards[0] = makeRecord<Board>(board);
        // The new board is taken in either way (the table needs its widths); only a kept result shares its list.
        QVERIFY(model.update(doc, QStringLiteral("b1"), QStringLiteral("v2"), {}, clock));
        QCOMPARE(model.board(), doc.boards[0]);
        QCOMPARE(model.viewCards().isSharedWith(shown), kept);
    }

    void boardThatIsGoneShowsNothing() {
        const ManualClock clock = queryClock();
        BoardViewModel model;
        QVERIFY(model.update(viewDocument(), QStringLiteral("b1"), QStringLiteral("v1"), {}, clock));
        // The cards remain in this document without their board, so the empty lists below come
        // from the missing board and not from missing cards.
        WorkspaceDocument without = viewDocument();
        without.boards.clear();
        QVERIFY(model.update(without, QStringLiteral("b1"), QStringLiteral("v1"), {}, clock));
        QVERIFY(!model.board());
        QVERIFY(!model.view());
        QVERIFY(model.boardCards().isEmpty() && model.viewCards().isEmpty() && model.groups().isEmpty());
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBoardViewModel)
#include "tst_boardviewmodel.moc"
