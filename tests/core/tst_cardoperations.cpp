/*
 * Tests the operations that create, update, delete, duplicate and move cards, from the call on the
 * store to the stored card. A typical test puts its cards into documentWith(), which supplies the
 * same four boards each time, loads that into a fresh fixture at a fixed time, calls one operation
 * and looks the card up again. Besides the fields, the tests check the bookkeeping around a
 * change: activity lines, completion and update stamps, the undo count and the step's label. Ranks
 * order the cards within a column, and several tables fix the exact numbers the operations must
 * pick.
 */
#include "core/document/DocumentJson.h"
#include "core/operations/CardOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// A fixed start time in the Rome time zone, so that stamps can be compared exactly with the
// fixture's clock.
QDateTime tuesday() {
    return romeTime(2025, 3, 4, 9, 0);
}
// Milliseconds, like nowMs(), and far before tuesday(): a stamp that was kept cannot be mistaken
// for one written during the test.
constexpr qint64 kEarlier = 1000;

// Looks in the document as it stands at the call, so ask again after each operation. A card that
// does not exist gives a null pointer, which the delete test relies on.
Ptr<Card> cardOf(const OperationsFixture& f, const QString& id) {
    return findCard(f.data(), id);
}

Column namedColumn(const QString& id, const QString& name, const QString& category) {
    Column c = column(id, category);
    c.name = name;
    return c;
}

// "Sviluppo" (b1): New (todo), Doing (doing), Done (done), Shipped (done), Blocked (blocked), Waiting (blocked).
Board development() {
    Board b = board(QStringLiteral("b1"));
    b.title = QStringLiteral("Sviluppo");
    b.statuses = {namedColumn(QStringLiteral("todo"), QStringLiteral("New"), QStringLiteral("todo")),
                  namedColumn(QStringLiteral("doing"), QStringLiteral("Doing"), QStringLiteral("doing")),
                  namedColumn(QStringLiteral("done"), QStringLiteral("Done"), QStringLiteral("done")),
                  namedColumn(QStringLiteral("shipped"), QStringLiteral("Shipped"), QStringLiteral("done")),
                  namedColumn(QStringLiteral("blocked"), QStringLiteral("Blocked"), QStringLiteral("blocked")),
                  namedColumn(QStringLiteral("waiting"), QStringLiteral("Waiting"), QStringLiteral("blocked"))};
    return b;
}

// Boards of other shapes, for moves between boards.
Board otherBoard(const QString& id, const QString& title, const QList<Column>& columns) {
    // Replaces whatever columns board() provides, so an empty list really gives a board without
    // columns.
    Board b = board(id);
    b.title = title;
    b.statuses = columns;
    return b;
}

// The shapes of the other boards carry the board move tests. b2 has two doing columns and no
// blocked one, b3 has neither doing nor blocked, and b4 has no columns. Adding or reordering
// columns here changes which column those tests expect. The development board must stay first,
// since the template test replaces boards[0].
WorkspaceDocument documentWith(const QList<Card>& cards) {
    return DocumentBuilder()
        .add(development())
        .add(otherBoard(QStringLiteral("b2"), QStringLiteral("Marketing"),
                        {namedColumn(QStringLiteral("m-todo"), QStringLiteral("Idee"), QStringLiteral("todo")),
                         namedColumn(QStringLiteral("m-doing1"), QStringLiteral("Bozza"), QStringLiteral("doing")),
                         namedColumn(QStringLiteral("m-doing2"), QStringLiteral("Revisione"), QStringLiteral("doing")),
                         namedColumn(QStringLiteral("m-done"), QStringLiteral("Uscito"), QStringLiteral("done"))}))
        .add(otherBoard(QStringLiteral("b3"), QStringLiteral("Semplice"),
                        {namedColumn(QStringLiteral("s-first"), QStringLiteral("Da fare"), QStringLiteral("todo")),
                         namedColumn(QStringLiteral("s-done"), QStringLiteral("Fatto"), QStringLiteral("done"))}))
        .add(otherBoard(QStringLiteral("b4"), QStringLiteral("Vuota"), {}))
        .add(cards);
}

// The rank is explicit because the tests compute their expected positions from it.
Card rankedCard(const QString& id, const QString& status, double rank, const QString& boardId = QStringLiteral("b1")) {
    Card c = card(id, boardId, status);
    c.rank = rank;
    return c;
}

// Keeps the stored order, so comparing the lists also checks the order in which an operation
// writes its lines.
QStringList activityTexts(const Card& c) {
    QStringList texts;
    for (const ActivityEntry& entry : c.activity)
        texts.append(entry.text);
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`. Some slots share their name with the operation they test, which hides the free
// function inside the class: those calls need the `velaro::` qualifier.
class TestCardOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createRanks_data();
    void createRanks();
    void createDefaults();
    void createdFieldsWinButNotTheId();
    void createInDoneColumnIsCompleted();
    void createOnMissingBoardRecordsNothing();
    void statusSideEffects_data();
    void statusSideEffects();
    void updateStampsCoalescesAndSkipsNoChange();
    void updateMayEditOtherRecords();
    void movesCardDate_data();
    void movesCardDate();
    void deleteCard_data();
    void deleteCard();
    void duplicateCard();
    void duplicateStaysAboveTheNextCard();
    void duplicateInDoneColumnCompletesNow();
    void moveToBoard_data();
    void moveToBoard();
    void moveToBoardThatChangesNothing_data();
    void moveToBoardThatChangesNothing();
    void moveToGroup_data();
    void moveToGroup();
    void placeInGroup_data();
    void placeInGroup();
    void completion_data();
    void completion();
    void groupFieldChanges_data();
    void groupFieldChanges();
    void cardFromTemplate();
    void cardFromMissingTemplate_data();
    void cardFromMissingTemplate();
};

// A new card goes 1000 below the smallest rank or 1000 above the largest one in its column. An
// empty column starts at 1000 for either position.
void TestCardOperations::createRanks_data() {
    QTest::addColumn<QList<double>>("columnRanks"); // ranks of the cards already in column "todo" of b1
    QTest::addColumn<bool>("top");
    QTest::addColumn<double>("rank");

    QTest::newRow("top of empty column") << QList<double>{} << true << 1000.0;
    QTest::newRow("end of empty column") << QList<double>{} << false << 1000.0;
    // The ranks are listed out of order on purpose of the rule: the largest value counts, not the
    // last card, so 3000 + 1000 = 4000.
    QTest::newRow("below 1000 and 3000") << QList<double>{3000, 1000} << false << 4000.0;
    // The smallest rank is 1000, and 1000 - 1000 = 0: ranks may reach zero.
    QTest::newRow("above 1000 and 3000") << QList<double>{3000, 1000} << true << 0.0;
    // Ranks may also be negative and fractional: -500.5 - 1000 = -1500.5, without rounding.
    QTest::newRow("fractional ranks") << QList<double>{-500.5, 12.25} << true << -1500.5;
}

void TestCardOperations::createRanks() {
    QFETCH(QList<double>, columnRanks);
    QFETCH(bool, top);
    QFETCH(double, rank);

    // Cards of other columns and of other boards never count.
    QList<Card> cards{rankedCard(QStringLiteral("cDoing"), QStringLiteral("doing"), 9000),
                      rankedCard(QStringLiteral("cElsewhere"), QStringLiteral("todo"), -9000, QStringLiteral("b2"))};
    for (double r : columnRanks)
        cards.append(rankedCard(QStringLiteral("c%1").arg(cards.size()), QStringLiteral("todo"), r));
    // The two extra cards would show up in the result if they counted: 9000 would push the end to
    // 10000, and -9000 would pull the top to -10000.
    OperationsFixture f(tuesday());
    f.load(documentWith(cards));

    // No fields are given, so the status has to come from the board's first column and the rank
    // from the cards in it.
    const QString id = createCard(f.store, QStringLiteral("b1"), {},
                                  {.position = top ? CardPosition::Top : CardPosition::End, .open = false});
    QCOMPARE(cardOf(f, id)->rank, rank);
    QCOMPARE(cardOf(f, id)->status, QStringLiteral("todo"));
}

void TestCardOperations::createDefaults() {
    OperationsFixture f(tuesday());
    f.load(documentWith({}));
    const QString id = createCard(f.store, QStringLiteral("b1"));
    const Ptr<Card> created = cardOf(f, id);
    // Stops the test here if the card is missing, since the lines below dereference the pointer.
    QVERIFY(created);
    QVERIFY(id.startsWith(u'c'));
    QCOMPARE(created->boardId, QStringLiteral("b1"));
    QCOMPARE(created->title, QString());
    QCOMPARE(created->status, QStringLiteral("todo"));
    QCOMPARE(created->ownerId, std::nullopt);
    QCOMPARE(created->sprintId, std::nullopt);
    QCOMPARE(created->completedAt, std::nullopt);
    QVERIFY(created->tags.isEmpty());
    QVERIFY(created->props.isEmpty());
    // Creation writes a single activity line, which names the board by its title and carries the
    // same instant as createdAt and updatedAt.
    QCOMPARE(created->activity.size(), 1);
    QCOMPARE(created->activity[0].text, QStringLiteral("Creata in “Sviluppo”"));
    QCOMPARE(created->activity[0].at, f.clock.nowMs());
    QCOMPARE(created->createdAt, f.clock.nowMs());
    QCOMPARE(created->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova card"));
    // Without options the new card is not opened. Opening is asked for explicitly in the next
    // call.
    QCOMPARE(f.store.overlays().openCardId, std::nullopt);

    const QString opened = createCard(f.store, QStringLiteral("b1"), {}, {.position = CardPosition::End, .open = true});
    QCOMPARE(f.store.overlays().openCardId, opened);
    // A board without columns gives a card without column.
    QCOMPARE(cardOf(f, createCard(f.store, QStringLiteral("b4")))->status, QString());
}

void TestCardOperations::createdFieldsWinButNotTheId() {
    OperationsFixture f(tuesday());
    f.load(documentWith({rankedCard(QStringLiteral("c1"), QStringLiteral("doing"), 5000)}));
    // The fields carry the id of a card that already exists. Taking it over would leave two cards
    // answering to c1, so creation must assign its own id and still accept the other members.
    const QString id = createCard(f.store, QStringLiteral("b1"),
                                  {{QStringLiteral("id"), QStringLiteral("c1")},
                                   {QStringLiteral("title"), QStringLiteral("Login")},
                                   {QStringLiteral("status"), QStringLiteral("doing")},
                                   {QStringLiteral("priority"), QStringLiteral("high")},
                                   {QStringLiteral("tags"), QJsonArray{QStringLiteral("o1")}}});
    QVERIFY(id != u"c1");
    const Ptr<Card> created = cardOf(f, id);
    QCOMPARE(created->title, QStringLiteral("Login"));
    QCOMPARE(created->status, QStringLiteral("doing"));
    QCOMPARE(created->rank, 6000.0); // the given column's ranks count
    QCOMPARE(created->priority, QStringLiteral("high"));
    QCOMPARE(created->tags, QStringList{"o1"});
    // The existing card keeps its empty title, so the new fields did not land on it.
    QCOMPARE(cardOf(f, QStringLiteral("c1"))->title, QString());
}

void TestCardOperations::createInDoneColumnIsCompleted() {
    OperationsFixture f(tuesday());
    f.load(documentWith({}));
    // The status arrives as a given field, and the completion stamp must follow from it even
    // though the card was never moved.
    const QString id = createCard(f.store, QStringLiteral("b1"), {{QStringLiteral("status"), QStringLiteral("done")}});
    QCOMPARE(cardOf(f, id)->completedAt, f.clock.nowMs());
}

void TestCardOperations::createOnMissingBoardRecordsNothing() {
    OperationsFixture f(tuesday());
    f.load(documentWith({}));
    // The empty id is the sign of failure. Asking for the card to be opened must not open anything
    // either.
    QCOMPARE(createCard(f.store, QStringLiteral("ghost"), {}, {.position = CardPosition::End, .open = true}),
             QString());
    QVERIFY(f.data().cards.isEmpty());
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.store.overlays().openCardId, std::nullopt);
}

// Each row moves one card between two columns of b1. The expected effects depend on the categories
// of both columns: entering done stamps, leaving done clears the stamp, and leaving blocked clears
// what the card waits for.
void TestCardOperations::statusSideEffects_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<std::optional<qint64>>("completedBefore");
    QTest::addColumn<QString>("activity");  // the line written, empty for none
    QTest::addColumn<bool>("completedNow"); // else: completedAt is `completedKept`
    QTest::addColumn<std::optional<qint64>>("completedKept");
    QTest::addColumn<QString>("waitingFor");

    const std::optional<qint64> none;
    const std::optional<qint64> earlier = kEarlier;
    QTest::newRow("into done") << "doing"
                               << "done" << none << "Stato: Doing → Done" << true << none << "cliente";
    // Both columns are done, so the card was finished before this move and the original instant
    // must survive.
    QTest::newRow("between done columns keeps the first instant")
        << "done"
        << "shipped" << earlier << "Stato: Done → Shipped" << false << earlier << "cliente";
    // The old stamp has to go, otherwise a reopened card would still count as completed at
    // kEarlier.
    QTest::newRow("out of done") << "done"
                                 << "doing" << earlier << "Stato: Done → Doing" << false << none << "cliente";
    QTest::newRow("out of blocked") << "blocked"
                                    << "doing" << none << "Stato: Blocked → Doing" << false << none << "";
    // The card is still blocked after the move, so the text it waits for stays.
    QTest::newRow("between blocked columns")
        << "blocked"
        << "waiting" << none << "Stato: Blocked → Waiting" << false << none << "cliente";
    // Two effects apply in one move: the completion stamp is set and the waiting text is emptied.
    QTest::newRow("from blocked into done") << "blocked"
                                            << "done" << none << "Stato: Blocked → Done" << true << none << "";
    // Neither id is a column of b1. The target is therefore not a done column, and the earlier
    // completion stamp is cleared.
    QTest::newRow("unknown columns are named with a dash")
        << "gone"
        << "nowhere" << earlier << "Stato: — → —" << false << none << "cliente";
    // Setting the status a card already has is no move: no activity line, and the stamp stays.
    QTest::newRow("same column") << "done"
                                 << "done" << earlier << "" << false << earlier << "cliente";
}

void TestCardOperations::statusSideEffects() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(std::optional<qint64>, completedBefore);
    QFETCH(QString, activity);
    QFETCH(bool, completedNow);
    QFETCH(std::optional<qint64>, completedKept);
    QFETCH(QString, waitingFor);

    // Each row starts with the waiting text set, so a row that expects `cliente` proves it was
    // kept and not merely left unset.
    Card start = card(QStringLiteral("c1"), QStringLiteral("b1"), from);
    start.completedAt = completedBefore;
    start.waitingFor = QStringLiteral("cliente");
    OperationsFixture f(tuesday());
    f.load(documentWith({start}));
    f.scheduler.advance(60'000);

    // The callback writes just the status and the title. The activity line, the completion stamp,
    // the waiting text and updatedAt checked below are all the work of updateCard.
    updateCard(f.store, QStringLiteral("c1"), QStringLiteral("Cambia stato"), [&](Card& c, DocumentDraft&) {
        c.status = to;
        c.title = QStringLiteral("Rinominata"); // so the step records something even without a move
    });
    const Ptr<Card> moved = cardOf(f, QStringLiteral("c1"));
    QCOMPARE(moved->status, to);
    // The list is compared as a whole, so a second line or a line for an unchanged status fails
    // too.
    QCOMPARE(activityTexts(*moved), activity.isEmpty() ? QStringList{} : QStringList{activity});
    if (!activity.isEmpty())
        QCOMPARE(moved->activity[0].at, f.clock.nowMs());
    // A fresh completion must equal the clock's current instant. In the other rows the column
    // `completedKept` holds either the old stamp or none.
    QCOMPARE(moved->completedAt, completedNow ? std::optional(f.clock.nowMs()) : completedKept);
    QCOMPARE(moved->waitingFor, waitingFor);
    QCOMPARE(moved->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Cambia stato"));
}

void TestCardOperations::updateStampsCoalescesAndSkipsNoChange() {
    Card start = card(QStringLiteral("c1"), QStringLiteral("b1"));
    start.updatedAt = kEarlier;
    OperationsFixture f(tuesday());
    f.load(documentWith({start}));
    // The last argument is the key under which successive updates may merge into one undo step. It
    // names the field and the card.
    const auto setTitle = [&](const QString& title) {
        updateCard(
            f.store, QStringLiteral("c1"), QStringLiteral("Modifica titolo"),
            [&](Card& c, DocumentDraft&) { c.title = title; }, QStringLiteral("card-title:c1"));
    };
    // The title is already empty, so the callback leaves the card as it was. No step is recorded
    // and even updatedAt keeps its old value.
    setTitle(QString());
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(cardOf(f, QStringLiteral("c1"))->updatedAt, kEarlier);

    // `L` opens a step and `Lo`, 1000 ms later, joins it. `Log` comes after a further 1500 ms and
    // opens a second step although its merge key is the same.
    setTitle(QStringLiteral("L"));
    f.scheduler.advance(1000);
    setTitle(QStringLiteral("Lo"));
    QCOMPARE(f.undoCount(), 1);
    // Joining an existing step still renews the stamp: it shows the latest edit, not the first.
    QCOMPARE(cardOf(f, QStringLiteral("c1"))->updatedAt, f.clock.nowMs());
    f.scheduler.advance(1500);
    setTitle(QStringLiteral("Log"));
    QCOMPARE(f.undoCount(), 2);

    // With an unknown card there is nothing to hand to the callback, and the count stays at 2.
    updateCard(f.store, QStringLiteral("ghost"), QStringLiteral("Modifica titolo"),
               [](Card& c, DocumentDraft&) { c.title = QStringLiteral("X"); });
    QCOMPARE(f.undoCount(), 2);
}

void TestCardOperations::updateMayEditOtherRecords() {
    OperationsFixture f(tuesday());
    WorkspaceDocument doc = documentWith({card(QStringLiteral("c1"), QStringLiteral("b1"))});
    doc.todos = {makeRecord<Todo>(todo(QStringLiteral("t1")))};
    f.load(doc);
    const WorkspaceDocument before = f.data();
    updateCard(f.store, QStringLiteral("c1"), QStringLiteral("Collega todo"), [](Card& c, DocumentDraft& draft) {
        c.title = QStringLiteral("Con todo");
        draft.edit<Todo>(QStringLiteral("t1"))->cardId = c.id;
    });
    QCOMPARE(findTodo(f.data(), QStringLiteral("t1"))->cardId, QStringLiteral("c1"));
    QCOMPARE(f.undoCount(), 1);
    f.store.undo();
    QVERIFY(f.data() == before);
}

void TestCardOperations::deleteCard_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("titled") << "Login"
                            << "Elimina card “Login”";
    // An empty title would leave empty quotes in the label, so a placeholder takes its place.
    QTest::newRow("untitled") << ""
                              << "Elimina card “senza titolo”";
}

void TestCardOperations::deleteCard() {
    QFETCH(QString, title);
    QFETCH(QString, label);
    Card doomed = card(QStringLiteral("c1"), QStringLiteral("b1"));
    doomed.title = title;
    WorkspaceDocument doc = documentWith({doomed, card(QStringLiteral("c2"), QStringLiteral("b1"))});
    Todo linked = todo(QStringLiteral("t1"));
    linked.cardId = QStringLiteral("c1");
    Todo other = todo(QStringLiteral("t2"));
    other.cardId = QStringLiteral("c2");
    doc.todos = {makeRecord<Todo>(linked), makeRecord<Todo>(other)};
    OperationsFixture f(tuesday());
    f.load(doc);
    // The card is opened first so that the test can see the deletion close it.
    f.store.openCard(QStringLiteral("c1"));
    const WorkspaceDocument before = f.data();

    // The qualifier is needed: inside the class the plain name finds the test slot, which takes no
    // arguments.
    velaro::deleteCard(f.store, QStringLiteral("c1"));
    QVERIFY(!cardOf(f, QStringLiteral("c1")));
    QCOMPARE(findTodo(f.data(), QStringLiteral("t1"))->cardId, std::nullopt);
    QCOMPARE(findTodo(f.data(), QStringLiteral("t2"))->cardId, QStringLiteral("c2"));
    QCOMPARE(f.store.overlays().openCardId, std::nullopt);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), label);
    const Toast toast = f.store.toasts().last();
    QCOMPARE(toast.text, QStringLiteral("Card eliminata."));
    QCOMPARE(toast.actionLabel, QStringLiteral("Annulla"));
    toast.action();
    QVERIFY(f.data() == before);

    velaro::deleteCard(f.store, QStringLiteral("ghost"));
    // The count is 0 because the toast's action has taken back the deletion, and deleting an
    // unknown card adds no step.
    QCOMPARE(f.undoCount(), 0);
}

void TestCardOperations::duplicateCard() {
    // The source has a value in each part that is either copied or dropped, so both outcomes are
    // visible below.
    Card source = rankedCard(QStringLiteral("c1"), QStringLiteral("doing"), 2000);
    source.title = QStringLiteral("Login");
    source.sprintId = QStringLiteral("sp1");
    source.epicId = QStringLiteral("i1");
    source.createdAt = kEarlier;
    source.updatedAt = kEarlier + 1;
    source.checklist = {
        ChecklistItem{.id = QStringLiteral("k1"), .text = QStringLiteral("a"), .done = true, .extra = {}}};
    source.comments = {
        CardComment{.id = QStringLiteral("m1"), .text = QStringLiteral("ok"), .createdAt = 5, .extra = {}}};
    source.activity = {ActivityEntry{.at = 5, .text = QStringLiteral("Creata in “Sviluppo”"), .extra = {}}};
    OperationsFixture f(tuesday());
    f.load(documentWith({source, rankedCard(QStringLiteral("c2"), QStringLiteral("doing"), 3000)}));

    const std::optional<QString> id = velaro::duplicateCard(f.store, QStringLiteral("c1"));
    QVERIFY(id);
    QVERIFY(*id != u"c1");
    QVERIFY(id->startsWith(u'c'));
    const Ptr<Card> copy = cardOf(f, *id);
    QCOMPARE(copy->title, QStringLiteral("Login (copia)"));
    // The copy goes half a unit below its source in the ranking, 2000 + 0.5, well before the next
    // card at 3000.
    QCOMPARE(copy->rank, 2000.5);
    QCOMPARE(copy->status, QStringLiteral("doing"));
    QCOMPARE(copy->sprintId, QStringLiteral("sp1"));
    QCOMPARE(copy->epicId, QStringLiteral("i1"));
    // Both stamps are copied from the source and not set to the current time, unlike those of a
    // card made by createCard.
    QCOMPARE(copy->createdAt, kEarlier);
    QCOMPARE(copy->updatedAt, kEarlier + 1);
    // The checklist comes along whole, with item ids and done marks.
    QCOMPARE(copy->checklist, source.checklist);
    // Comments and history belong to the source. The copy does not even get the creation line that
    // a new card has.
    QVERIFY(copy->comments.isEmpty());
    QVERIFY(copy->activity.isEmpty());
    QCOMPARE(copy->completedAt, std::nullopt);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova card"));
    // The detail that was open stays as it was.
    QCOMPARE(f.store.overlays().openCardId, std::nullopt);

    // Each lives on its own.
    updateCard(f.store, *id, QStringLiteral("Modifica titolo"),
               [](Card& c, DocumentDraft&) { c.title = QStringLiteral("Copia"); });
    // Renaming the copy must not reach the source, and deleting the copy below must leave the
    // source in place.
    QCOMPARE(cardOf(f, QStringLiteral("c1"))->title, QStringLiteral("Login"));
    velaro::deleteCard(f.store, *id);
    QVERIFY(cardOf(f, QStringLiteral("c1")));
    QCOMPARE(f.data().cards.size(), 2);

    QCOMPARE(velaro::duplicateCard(f.store, QStringLiteral("ghost")), std::nullopt);
    // Three steps are on record: the duplication, the rename and the deletion. Duplicating an
    // unknown card returns no id and records nothing.
    QCOMPARE(f.undoCount(), 3);
}

void TestCardOperations::duplicateStaysAboveTheNextCard() {
    // After many drops ranks get close: half a step would jump past the following card.
    OperationsFixture f(tuesday());
    // The next card in the column is at 1000.25, so 1000 + 0.5 would land after it. The copy takes
    // the middle instead: (1000 + 1000.25) / 2 = 1000.125. c3 is nearer at 1000.1 but sits in
    // another column, and counting it would give 1000.05.
    f.load(documentWith({rankedCard(QStringLiteral("c1"), QStringLiteral("todo"), 1000),
                         rankedCard(QStringLiteral("c2"), QStringLiteral("todo"), 1000.25),
                         rankedCard(QStringLiteral("c3"), QStringLiteral("doing"), 1000.1)}));
    const std::optional<QString> id = velaro::duplicateCard(f.store, QStringLiteral("c1"));
    QCOMPARE(cardOf(f, *id)->rank, 1000.125);
}

void TestCardOperations::duplicateInDoneColumnCompletesNow() {
    Card done = card(QStringLiteral("c1"), QStringLiteral("b1"), QStringLiteral("done"));
    done.completedAt = kEarlier;
    OperationsFixture f(tuesday());
    f.load(documentWith({done}));
    const std::optional<QString> id = velaro::duplicateCard(f.store, QStringLiteral("c1"));
    // The copy does not inherit the source's completion instant. It counts as completed when it
    // was made, while the source keeps its own stamp.
    QCOMPARE(cardOf(f, *id)->completedAt, f.clock.nowMs());
    QCOMPARE(cardOf(f, QStringLiteral("c1"))->completedAt, kEarlier);
}

// A card that changes board needs a column there. The first column of the same category is taken,
// failing that the board's first column. In each row the old column reads as a dash, since its id
// does not exist on the target board.
void TestCardOperations::moveToBoard_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("activity");
    QTest::addColumn<bool>("completed");

    // b2 has two doing columns, `m-doing1` and `m-doing2`, and the earlier one wins.
    QTest::newRow("doing finds the first doing column")
        << "doing"
        << "b2"
        << "m-doing1" << QStringList{"Spostata da “Sviluppo” a “Marketing”", "Stato: — → Bozza"} << false;
    QTest::newRow("no doing column: the first column")
        << "doing"
        << "b3"
        << "s-first" << QStringList{"Spostata da “Sviluppo” a “Semplice”", "Stato: — → Da fare"} << false;
    // The card comes from `shipped`, the second done column: the category decides, not the id or
    // the position. It stays completed with its original instant.
    QTest::newRow("done stays done") << "shipped"
                                     << "b3"
                                     << "s-done"
                                     << QStringList{"Spostata da “Sviluppo” a “Semplice”", "Stato: — → Fatto"} << true;
    QTest::newRow("blocked has no match, keeps what it waits for")
        << "blocked"
        << "b2"
        << "m-todo" << QStringList{"Spostata da “Sviluppo” a “Marketing”", "Stato: — → Idee"} << false;
    // With no column to land in, the status becomes empty, and the activity shows a dash on both
    // sides.
    QTest::newRow("board without columns")
        << "todo"
        << "b4"
        << "" << QStringList{"Spostata da “Sviluppo” a “Vuota”", "Stato: — → —"} << false;
}

void TestCardOperations::moveToBoard() {
    QFETCH(QString, from);
    QFETCH(QString, target);
    QFETCH(QString, status);
    QFETCH(QStringList, activity);
    QFETCH(bool, completed);

    Card start = card(QStringLiteral("c1"), QStringLiteral("b1"), from);
    start.sprintId = QStringLiteral("sp1");
    start.epicId = QStringLiteral("i1");
    start.ownerId = QStringLiteral("u1");
    start.tags = {QStringLiteral("o1")};
    start.props = {{QStringLiteral("p1"), 3}};
    start.waitingFor = QStringLiteral("cliente");
    // Just the starts in a done column get a stamp, so the test begins from a consistent card. The
    // same stamp is expected again if the target column is done.
    start.completedAt = isDoneStatus(development(), from) ? std::optional<qint64>(kEarlier) : std::nullopt;
    OperationsFixture f(tuesday());
    f.load(documentWith({start}));
    const Ptr<Board> targetBoard = findBoard(f.data(), target);

    moveCardToBoard(f.store, QStringLiteral("c1"), target);
    const Ptr<Card> moved = cardOf(f, QStringLiteral("c1"));
    QCOMPARE(moved->boardId, target);
    QCOMPARE(moved->status, status);
    // Sprint, tags and property values do not follow the card to another board. The epic, the
    // owner and the waiting text do.
    QCOMPARE(moved->sprintId, std::nullopt);
    QVERIFY(moved->tags.isEmpty());
    QVERIFY(moved->props.isEmpty());
    QCOMPARE(moved->epicId, QStringLiteral("i1"));
    QCOMPARE(moved->ownerId, QStringLiteral("u1"));
    QCOMPARE(moved->waitingFor, QStringLiteral("cliente"));
    // The line about the board comes before the line about the status.
    QCOMPARE(activityTexts(*moved), activity);
    QCOMPARE(moved->completedAt, completed ? std::optional<qint64>(kEarlier) : std::nullopt);
    QCOMPARE(moved->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    // The label names the target board by its title, not its id.
    QCOMPARE(f.lastLabel(), QStringLiteral("Sposta card in “%1”").arg(targetBoard->title));
}

// An unknown card, an unknown target and the card's present board must all leave the document
// untouched.
void TestCardOperations::moveToBoardThatChangesNothing_data() {
    QTest::addColumn<QString>("cardId");
    QTest::addColumn<QString>("target");
    QTest::newRow("missing card") << "ghost"
                                  << "b2";
    QTest::newRow("missing board") << "c1"
                                   << "ghost";
    QTest::newRow("its own board") << "c1"
                                   << "b1";
}

void TestCardOperations::moveToBoardThatChangesNothing() {
    QFETCH(QString, cardId);
    QFETCH(QString, target);
    Card start = card(QStringLiteral("c1"), QStringLiteral("b1"), QStringLiteral("doing"));
    // Moving between boards empties the tags, so this one would disappear if a move to the card's
    // own board were carried out.
    start.tags = {QStringLiteral("o1")};
    OperationsFixture f(tuesday());
    f.load(documentWith({start}));
    const WorkspaceDocument before = f.data();
    moveCardToBoard(f.store, cardId, target);
    QVERIFY(f.data() == before);
    QCOMPARE(f.undoCount(), 0);
}

// Each row is a drop on a group: the grouping key picks the card field and the group key gives its
// value. `__none` stands for the group of cards without a value. groupFieldChanges() reuses these
// rows.
void TestCardOperations::moveToGroup_data() {
    QTest::addColumn<QString>("groupingKey");
    QTest::addColumn<QString>("groupKey");
    QTest::addColumn<QString>("field"); // JSON member of the card expected to change, empty: only the rank
    QTest::addColumn<QJsonValue>("value");

    // The explicit null matches how a cleared field is written to JSON, which is not the same as a
    // missing member.
    const QJsonValue null(QJsonValue::Null);
    QTest::newRow("status") << "status"
                            << "doing"
                            << "status" << QJsonValue(QStringLiteral("doing"));
    // A status is not cleared by a drop on the no-value group: the card keeps its column and
    // changes only its rank.
    QTest::newRow("status, no-value group") << "status"
                                            << "__none"
                                            << "" << null;
    QTest::newRow("owner") << "owner"
                           << "u2"
                           << "ownerId" << QJsonValue(QStringLiteral("u2"));
    QTest::newRow("owner, no-value group") << "owner"
                                           << "__none"
                                           << "ownerId" << null;
    QTest::newRow("priority") << "priority"
                              << "urgent"
                              << "priority" << QJsonValue(QStringLiteral("urgent"));
    QTest::newRow("type") << "type"
                          << "bug"
                          << "type" << QJsonValue(QStringLiteral("bug"));
    QTest::newRow("sprint") << "sprint"
                            << "sp2"
                            << "sprintId" << QJsonValue(QStringLiteral("sp2"));
    QTest::newRow("sprint, no-value group") << "sprint"
                                            << "__none"
                                            << "sprintId" << null;
    QTest::newRow("epic") << "epic"
                          << "i2"
                          << "epicId" << QJsonValue(QStringLiteral("i2"));
    QTest::newRow("property") << "p:pSel"
                              << "o2"
                              << "props" << QJsonValue(QJsonObject{{"pSel", "o2"}});
    // The property stays in props with a null value. The member is not removed.
    QTest::newRow("property, no-value group") << "p:pSel"
                                              << "__none"
                                              << "props" << QJsonValue(QJsonObject{{"pSel", null}});
    // A key that is no grouping field writes nothing, even though the card has a member of that
    // name. The new rank is still stored.
    QTest::newRow("other key") << "dueDate"
                               << "2025-03-05"
                               << "" << null;
}

void TestCardOperations::moveToGroup() {
    QFETCH(QString, groupingKey);
    QFETCH(QString, groupKey);
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);

    // Each field starts with a value different from the one in the rows, so a change or a clearing
    // cannot go unnoticed.
    Card start = rankedCard(QStringLiteral("c1"), QStringLiteral("todo"), 1000);
    start.ownerId = QStringLiteral("u1");
    start.priority = QStringLiteral("low");
    start.type = QStringLiteral("task");
    start.sprintId = QStringLiteral("sp1");
    start.epicId = QStringLiteral("i1");
    start.props = {{QStringLiteral("pSel"), QStringLiteral("o1")}};
    OperationsFixture f(tuesday());
    f.load(documentWith({start}));
    // The expected card is the starting card with the allowed differences laid over it. Comparing
    // the complete objects therefore also catches a drop that touches some other field.
    QJsonObject expected = recordToJson(start);

    // The caller passes the rank, and it must be stored as given.
    moveCardToGroup(f.store, QStringLiteral("c1"), groupingKey, groupKey, 1500);
    const Ptr<Card> moved = cardOf(f, QStringLiteral("c1"));
    expected[QStringLiteral("rank")] = 1500;
    expected[QStringLiteral("updatedAt")] = f.clock.nowMs();
    if (!field.isEmpty())
        expected[field] = value;
    QJsonObject actual = recordToJson(*moved);
    if (field == u"status") {
        // Through the card update: the status bookkeeping applies.
        QCOMPARE(activityTexts(*moved), QStringList{"Stato: New → Doing"});
        // The activity line has been checked by its text. It is taken out of both objects because
        // its time stamp is not part of the expectation built above.
        actual.remove(QStringLiteral("activity"));
        expected.remove(QStringLiteral("activity"));
    }
    QCOMPARE(actual, expected);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Sposta card"));
}

void TestCardOperations::placeInGroup_data() {
    QTest::addColumn<QList<double>>("ranks");    // of a, b, c in "todo"; x starts in "doing" at 500
    QTest::addColumn<QStringList>("order");      // the drop's new order of "todo"
    QTest::addColumn<QList<double>>("expected"); // ranks of a, b, c, x after the drop

    const QList<double> spread{1000, 2000, 3000};
    // Between a and b: (1000 + 2000) / 2 = 1500.
    QTest::newRow("between two") << spread << QStringList{"a", "x", "b", "c"} << QList<double>{1000, 2000, 3000, 1500};
    // With a neighbour on one side, the rank is 1000 away from it: 1000 - 1000 = 0 here, and 3000
    // + 1000 = 4000 in the next row.
    QTest::newRow("top") << spread << QStringList{"x", "a", "b", "c"} << QList<double>{1000, 2000, 3000, 0};
    QTest::newRow("end") << spread << QStringList{"a", "b", "c", "x"} << QList<double>{1000, 2000, 3000, 4000};
    // Neighbours closer than 0.001: the others take fresh ranks in their order, the card the middle of its new
    // neighbours.
    const QList<double> crowded{1000, 1000.0004, 1000.0008};
    // a and b are 0.0004 apart. The others become 1000, 2000 and 3000, and x takes (1000 + 2000) /
    // 2 = 1500.
    QTest::newRow("too close to split") << crowded << QStringList{"a", "x", "b", "c"}
                                        << QList<double>{1000, 2000, 3000, 1500};
    // The unknown id uses up a number: a gets 1000, `ghost` would get 2000, b gets 3000 and c gets
    // 4000. x lies between b and c, at 3500.
    QTest::newRow("too close, ids gone meanwhile still count")
        << crowded << QStringList{"a", "ghost", "b", "x", "c"} << QList<double>{1000, 3000, 4000, 3500};
    // The gap of 0.002 is above the limit, so nothing is renumbered and x gets 1000.001.
    QTest::newRow("close but splittable") << QList<double>{1000, 1000.002, 3000} << QStringList{"a", "x", "b", "c"}
                                          << QList<double>{1000, 1000.002, 3000, 1000.001};
}

void TestCardOperations::placeInGroup() {
    QFETCH(QList<double>, ranks);
    QFETCH(QStringList, order);
    QFETCH(QList<double>, expected);

    OperationsFixture f(tuesday());
    // x starts in another column, so the drop changes its status as well. The card in `done` has a
    // rank amid the crowded ones and must not be renumbered, as it belongs to another group.
    f.load(documentWith({rankedCard(QStringLiteral("a"), QStringLiteral("todo"), ranks[0]),
                         rankedCard(QStringLiteral("b"), QStringLiteral("todo"), ranks[1]),
                         rankedCard(QStringLiteral("c"), QStringLiteral("todo"), ranks[2]),
                         rankedCard(QStringLiteral("x"), QStringLiteral("doing"), 500),
                         rankedCard(QStringLiteral("elsewhere"), QStringLiteral("done"), 1000.0004)}));
    const WorkspaceDocument before = f.data();

    QVERIFY(!placeCardInGroup(f.store, QStringLiteral("x"), QStringLiteral("status"), QStringLiteral("todo"), order));
    const QStringList ids{"a", "b", "c", "x"};
    for (qsizetype i = 0; i < ids.size(); ++i)
        QCOMPARE(cardOf(f, ids[i])->rank, expected[i]);
    QCOMPARE(cardOf(f, QStringLiteral("x"))->status, QStringLiteral("todo"));
    QCOMPARE(cardOf(f, QStringLiteral("elsewhere"))->rank, 1000.0004);
    // The renumbering and the move are one step: one undo restores the group's order.
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Sposta card"));
    f.store.undo();
    QVERIFY(f.data() == before);
}

// The expected flag is true for a move from a column that is not done into one that is. Moves
// within the done columns do not count as a completion.
void TestCardOperations::completion_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("completed");

    QTest::newRow("into done") << "doing"
                               << "done" << true;
    QTest::newRow("done to another done column") << "done"
                                                 << "shipped" << false;
    QTest::newRow("out of done") << "done"
                                 << "todo" << false;
    QTest::newRow("between open columns") << "todo"
                                          << "blocked" << false;
    QTest::newRow("same column") << "done"
                                 << "done" << false;
    // The card sits in a done column but has no stamp. The category of the column it leaves
    // decides, so this is no completion even though completedAt was empty.
    QTest::newRow("done column without a completion stamp to another") << "shipped"
                                                                       << "done" << false;
}

void TestCardOperations::completion() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, completed);

    // The quick menu's change of column and a drop on the kanban follow the same rule.
    Card start = rankedCard(QStringLiteral("c1"), from, 1000);
    // Cards starting in `shipped` get no stamp, which is what the last row needs.
    if (from == u"done")
        start.completedAt = kEarlier;
    // Each way runs on its own fixture, because the first call would otherwise leave the card
    // already moved for the second.
    for (const QString& how : {QStringLiteral("status"), QStringLiteral("drop")}) {
        OperationsFixture f(tuesday());
        f.load(documentWith({start}));
        // The drop passes an order that contains just the card itself. With no neighbours it gets
        // 1000, which is also its starting rank, so one check serves both ways.
        const bool result = how == u"status" ? setCardStatus(f.store, QStringLiteral("c1"), to)
                                             : placeCardInGroup(f.store, QStringLiteral("c1"), QStringLiteral("status"),
                                                                to, {QStringLiteral("c1")});
        // The message names the way that failed, since both run within the same data row.
        QVERIFY2(result == completed, qPrintable(how));
        QCOMPARE(cardOf(f, QStringLiteral("c1"))->status, to);
        QCOMPARE(cardOf(f, QStringLiteral("c1"))->rank, 1000.0); // kept, or the rank of a group of one
    }
}

void TestCardOperations::groupFieldChanges_data() {
    // The same groupings as a drop: a card made in a group gets the value a card dropped there gets.
    moveToGroup_data();
}

void TestCardOperations::groupFieldChanges() {
    QFETCH(QString, groupingKey);
    QFETCH(QString, groupKey);
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);

    // A new card made in a group lands in that group; the no-value group and keys without a card field set nothing.
    const FieldChanges changes = velaro::groupFieldChanges(groupingKey, groupKey);
    // Rows for the no-value group may name a field, because a drop there clears it. A new card has
    // nothing to clear, so the group key is tested as well as the empty field.
    if (field.isEmpty() || groupKey == kNoValueKey) {
        QVERIFY(changes.isEmpty());
        return;
    }
    OperationsFixture f(tuesday());
    f.load(documentWith({}));
    // The changes are passed on as the fields of a new card, which shows that both functions agree
    // on the member names.
    const QString id = createCard(f.store, QStringLiteral("b1"), changes);
    QCOMPARE(recordToJson(*cardOf(f, id)).value(field), value);
}

void TestCardOperations::cardFromTemplate() {
    Board withTemplate = development();
    // The template keeps its checklist as plain texts. Creation has to turn them into items with
    // ids and done marks.
    CardTemplate bug;
    bug.id = QStringLiteral("tpl-bug");
    bug.name = QStringLiteral("Bug");
    bug.title = QStringLiteral("Bug: ");
    bug.type = QStringLiteral("bug");
    bug.priority = QStringLiteral("high");
    bug.description = QStringLiteral("<p>Passi</p>");
    bug.checklist = {QStringLiteral("Riprodurre"), QStringLiteral("Correggere")};
    bug.tags = {QStringLiteral("qa")};
    withTemplate.cardTemplates = {bug};
    WorkspaceDocument doc = documentWith({rankedCard(QStringLiteral("c1"), QStringLiteral("todo"), 1000)});
    // Replaces the plain b1, which documentWith() puts first, with the board that carries the
    // template.
    doc.boards[0] = makeRecord<Board>(withTemplate);
    OperationsFixture f(tuesday());
    f.load(doc);

    const QString id = createCardFromTemplate(f.store, QStringLiteral("b1"), QStringLiteral("tpl-bug"));
    const Ptr<Card> made = cardOf(f, id);
    QVERIFY(made);
    // The trailing space of the template's title must survive, so that typing can go on right
    // after it.
    QCOMPARE(made->title, QStringLiteral("Bug: "));
    QCOMPARE(made->type, Nullable<QString>(QStringLiteral("bug")));
    QCOMPARE(made->priority, Nullable<QString>(QStringLiteral("high")));
    QCOMPARE(made->description, QStringLiteral("<p>Passi</p>"));
    QCOMPARE(made->tags, QStringList{QStringLiteral("qa")});
    QCOMPARE(made->status, QStringLiteral("todo"));
    // The column already holds c1 at 1000, so the end is 1000 + 1000.
    QCOMPARE(made->rank, 2000.0); // at the end of the first column
    QCOMPARE(made->checklist.size(), 2);
    QCOMPARE(made->checklist[1].text, QStringLiteral("Correggere"));
    QVERIFY(!made->checklist[0].done);
    // Items need ids of their own, otherwise ticking one could not be told from ticking the other.
    QVERIFY(made->checklist[0].id != made->checklist[1].id);
    // Creation from a template opens the card without being asked, unlike createCard without
    // options.
    QCOMPARE(f.store.overlays().openCardId, Nullable<QString>(id));
    QCOMPARE(f.undoCount(), 1);
}

void TestCardOperations::cardFromMissingTemplate_data() {
    QTest::addColumn<QString>("boardId");
    QTest::addColumn<QString>("templateId");
    // The board exists but development() defines no template with this id. In the next row it is
    // the board that is missing.
    QTest::newRow("unknown template") << "b1"
                                      << "tpl-none";
    QTest::newRow("unknown board") << "b9"
                                   << "tpl-bug";
}

void TestCardOperations::cardFromMissingTemplate() {
    QFETCH(QString, boardId);
    QFETCH(QString, templateId);
    OperationsFixture f(tuesday());
    f.load(documentWith({}));
    // As with createCard, failure shows as an empty id, with no step recorded and no card opened.
    QVERIFY(createCardFromTemplate(f.store, boardId, templateId).isEmpty());
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.store.overlays().openCardId);
}

// The main function and the moc include need just the class declaration, so the two date functions
// can still be defined after them.
QTEST_GUILESS_MAIN(TestCardOperations)
#include "tst_cardoperations.moc"

void TestCardOperations::movesCardDate_data() {
    // Each row sets one date field to a day and lists both dates expected afterwards, so that a
    // change to the wrong one shows.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("day");
    QTest::addColumn<std::optional<QString>>("due");
    QTest::addColumn<std::optional<QString>>("start");
    const std::optional<QString> none;
    QTest::newRow("another day") << "dueDate"
                                 << "2025-03-12" << std::optional<QString>("2025-03-12")
                                 << std::optional<QString>("2025-03-01");
    // The same day records a step all the same: the card was dropped there.
    QTest::newRow("the same day") << "dueDate"
                                  << "2025-03-10" << std::optional<QString>("2025-03-10")
                                  << std::optional<QString>("2025-03-01");
    // An empty day stands for the tray and removes the date instead of storing an empty text.
    QTest::newRow("the tray clears") << "dueDate"
                                     << "" << none << std::optional<QString>("2025-03-01");
    // The start moves alone: the due date stays on 2025-03-10 and is not shifted by the same
    // number of days.
    QTest::newRow("the start date") << "startDate"
                                    << "2025-03-05" << std::optional<QString>("2025-03-10")
                                    << std::optional<QString>("2025-03-05");
}

void TestCardOperations::movesCardDate() {
    QFETCH(QString, field);
    QFETCH(QString, day);
    QFETCH(std::optional<QString>, due);
    QFETCH(std::optional<QString>, start);
    Card start0 = card(QStringLiteral("c1"), QStringLiteral("b1"));
    // The old stamp makes the update visible even in the row where the day stays the same.
    start0.updatedAt = kEarlier;
    start0.dueDate = QStringLiteral("2025-03-10");
    start0.startDate = QStringLiteral("2025-03-01");
    OperationsFixture f(tuesday());
    f.load(documentWith({start0}));
    moveCardDate(f.store, QStringLiteral("c1"), field, day);
    const Ptr<Card> moved = cardOf(f, QStringLiteral("c1"));
    QCOMPARE(moved->dueDate, due);
    QCOMPARE(moved->startDate, start);
    // In contrast to updateCard with an unchanged card, a drop on the same day renews the stamp
    // and adds a step.
    QCOMPARE(moved->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Sposta data"));
    // A field the calendar does not place by changes nothing.
    moveCardDate(f.store, QStringLiteral("c1"), QStringLiteral("title"), day);
    // The count is still 1 from the first call: the key `title` is refused although the card has
    // such a field.
    QCOMPARE(f.undoCount(), 1);
}
