/*
 * Runs the board operations on a store held in memory and checks the document they leave, the undo
 * history, the toasts and the route. Each test builds its own fixture at a fixed time and loads a
 * document with two boards: the operation is aimed at the first, and the second shows that nothing
 * else is touched. Many tests keep a copy of the document beforehand and compare it whole after an
 * undo, or after a call that should do nothing. Because the clock is manual, time stamps can be
 * compared exactly.
 */
#include "core/operations/BoardOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The start time of every fixture's clock. It lies inside the dates of both sprints, which run
// from 3 to 16 March 2025.
QDateTime tuesday() {
    return romeTime(2025, 3, 4, 9, 0);
}
// One second after the epoch, far from the fixture's clock, so a time stamp that was kept can be
// told from one that was renewed.
constexpr qint64 kEarlier = 1000;

// Gives null when no board has this id, which is how the tests see that a board is gone.
Ptr<Board> boardOf(const OperationsFixture& f, const QString& id) {
    return findBoard(f.data(), id);
}
Ptr<Card> cardOf(const OperationsFixture& f, const QString& id) {
    return findCard(f.data(), id);
}

// Lists the ids in document order, archived cards included. The test of the copied board relies on
// that order to pair each copy with its source.
QStringList cardIdsOf(const WorkspaceDocument& doc, const QString& boardId) {
    QStringList ids;
    for (const Ptr<Card>& c : doc.cards) {
        if (c->boardId == boardId)
            ids.append(c->id);
    }
    return ids;
}

// Board b1 ("Sviluppo": todo, doing, done, blocked; two views, one hiding "doing") with cards in every column,
// one archived and one in a sprint; a sprint; a note and a todo pointing at it. Board b2 with a card, a sprint, a
// note and a todo of its own.
WorkspaceDocument twoBoards() {
    WorkspaceDocument doc = createEmptyDocument();
    // The helper gives three columns and "blocked" is added below as a fourth, so deleting one
    // column must leave three.
    Board b1 = board(QStringLiteral("b1"));
    b1.title = QStringLiteral("Sviluppo");
    b1.favorite = true;
    b1.updatedAt = kEarlier;
    b1.statuses.append(column(QStringLiteral("blocked"), QStringLiteral("blocked")));
    BoardView kanban;
    kanban.id = QStringLiteral("v1");
    kanban.type = QStringLiteral("kanban");
    // "doing" is hidden in both views and "done" only in this one, so deleting a column has to
    // clean every view that names it, not just the first.
    kanban.hiddenGroups = {QStringLiteral("doing"), QStringLiteral("done")};
    BoardView table;
    table.id = QStringLiteral("v2");
    table.type = QStringLiteral("table");
    table.hiddenGroups = {QStringLiteral("doing")};
    b1.views = {kanban, table};
    doc.boards = {makeRecord<Board>(b1), makeRecord<Board>(board(QStringLiteral("b2")))};

    // This card carries what a copy must drop (sprint, comments, activity) next to what it must
    // keep (rank, tags).
    Card planned = card(QStringLiteral("cTodo"), QStringLiteral("b1"));
    planned.sprintId = QStringLiteral("sp1");
    planned.rank = 2000;
    planned.tags = {QStringLiteral("o1")};
    planned.comments = {
        CardComment{.id = QStringLiteral("m1"), .text = QStringLiteral("ok"), .createdAt = 5, .extra = {}}};
    planned.activity = {ActivityEntry{.at = 5, .text = QStringLiteral("Creata in “Sviluppo”"), .extra = {}}};
    Card doing = card(QStringLiteral("cDoing"), QStringLiteral("b1"), QStringLiteral("doing"));
    Card done = card(QStringLiteral("cDone"), QStringLiteral("b1"), QStringLiteral("done"));
    // An old completion time shows whether moving the card out of "done" clears it and whether
    // copying the board keeps it.
    done.completedAt = kEarlier;
    Card blocked = card(QStringLiteral("cBlocked"), QStringLiteral("b1"), QStringLiteral("blocked"));
    blocked.waitingFor = QStringLiteral("risposta del cliente");
    Card archived = card(QStringLiteral("cArchived"), QStringLiteral("b1"), QStringLiteral("doing"));
    archived.archived = true;
    // The order matters: tests index the copies of b1's cards by position, which gives cTodo,
    // cDoing, cDone and cBlocked once the archived card is left out.
    doc.cards = {makeRecord<Card>(planned),  makeRecord<Card>(doing),
                 makeRecord<Card>(done),     makeRecord<Card>(blocked),
                 makeRecord<Card>(archived), makeRecord<Card>(card(QStringLiteral("cOther"), QStringLiteral("b2")))};
    doc.sprints = {makeRecord<Sprint>(sprint(QStringLiteral("sp1"), QStringLiteral("b1"), QStringLiteral("active"),
                                             QStringLiteral("2025-03-03"), QStringLiteral("2025-03-16"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("sp2"), QStringLiteral("b2"), QStringLiteral("planned"),
                                             QStringLiteral("2025-03-03"), QStringLiteral("2025-03-16")))};
    Note noteOfB1;
    noteOfB1.id = QStringLiteral("n1");
    noteOfB1.boardId = QStringLiteral("b1");
    Note noteOfB2;
    noteOfB2.id = QStringLiteral("n2");
    noteOfB2.boardId = QStringLiteral("b2");
    doc.notes = {makeRecord<Note>(noteOfB1), makeRecord<Note>(noteOfB2)};
    Todo linked = todo(QStringLiteral("t1"));
    linked.cardId = QStringLiteral("cDoing");
    Todo other = todo(QStringLiteral("t2"));
    other.cardId = QStringLiteral("cOther");
    doc.todos = {makeRecord<Todo>(linked), makeRecord<Todo>(other)};
    return doc;
}

} // namespace

class TestBoardOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A slot ending in _data fills the table for the slot of the same name, which Qt Test then
    // runs once for each row.
    void createBoardFromTemplate_data();
    void createBoardFromTemplate();
    void updateBoardStampsAndCoalesces();
    void updateBoardThatChangesNothingRecordsNothing();
    void updateViewIsNotAnUndoStep();
    void deleteBoardTakesCardsAndSprints();
    void deleteOfMissingBoardDoesNothing();
    void duplicateBoard();
    void duplicateOfMissingBoardGivesNothing();
    void deleteColumnMovesCards_data();
    void deleteColumnMovesCards();
    void deleteColumnNeedsAnotherColumn_data();
    void deleteColumnNeedsAnotherColumn();
    void deletePropertyCleansViewsAndCards();
};

void TestBoardOperations::createBoardFromTemplate_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("columns");
    QTest::newRow("okr") << "okr"
                         << "Goals & OKR" << 5;
    // An unknown template id is no error: the board is made from the "Workstream Kanban" template,
    // with its five columns.
    QTest::newRow("unknown template") << "nope"
                                      << "Workstream Kanban" << 5;
    QTest::newRow("empty") << "empty"
                           << "Vuota" << 3;
}

void TestBoardOperations::createBoardFromTemplate() {
    QFETCH(QString, templateId);
    QFETCH(QString, title);
    QFETCH(int, columns);
    OperationsFixture f(tuesday());
    f.load(twoBoards());

    const QString id = createBoard(f.store, templateId);
    const Ptr<Board> created = boardOf(f, id);
    QVERIFY(created);
    // A new board goes to the end of the list, after b1 and b2.
    QCOMPARE(f.data().boards.last(), created);
    QCOMPARE(created->title, title);
    QCOMPARE(created->statuses.size(), columns);
    QCOMPARE(created->createdAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova board “%1”").arg(title));

    // The overrides decide the title of the label too.
    const QString placed = createBoard(f.store, templateId, [](Board& b) {
        // The callback has to run before the label is composed. Otherwise the label would carry
        // the template's title instead of "Marketing".
        b.title = QStringLiteral("Marketing");
        b.workstreamId = QStringLiteral("w1");
    });
    QCOMPARE(boardOf(f, placed)->workstreamId, QStringLiteral("w1"));
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova board “Marketing”"));
}

void TestBoardOperations::updateBoardStampsAndCoalesces() {
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    // The last argument is the key under which edits coalesce: renames that share it can become a
    // single undo step.
    const auto rename = [&](const QString& title) {
        updateBoard(
            f.store, QStringLiteral("b1"), QStringLiteral("Rinomina board"),
            [&](Board& b, DocumentDraft&) { b.title = title; }, QStringLiteral("board-title:b1"));
    };
    rename(QStringLiteral("S"));
    QCOMPARE(boardOf(f, QStringLiteral("b1"))->updatedAt, f.clock.nowMs());
    // The second rename comes 800 ms after the first and still joins its step, so the count stays
    // at 1 while the title and the time stamp are those of the later edit.
    f.scheduler.advance(800);
    rename(QStringLiteral("Sv"));
    QCOMPARE(boardOf(f, QStringLiteral("b1"))->title, QStringLiteral("Sv"));
    QCOMPARE(boardOf(f, QStringLiteral("b1"))->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Rinomina board"));

    // The change may edit the rest of the document in the same step.
    updateBoard(f.store, QStringLiteral("b1"), QStringLiteral("Nuova colonna"), [](Board& b, DocumentDraft& draft) {
        b.statuses.append(column(QStringLiteral("review"), QStringLiteral("doing")));
        draft.edit<Card>(QStringLiteral("cDoing"))->status = QStringLiteral("review");
    });
    // This edit passes no key, so it is a step of its own and the count goes from 1 to 2.
    QCOMPARE(f.undoCount(), 2);
    QCOMPARE(cardOf(f, QStringLiteral("cDoing"))->status, QStringLiteral("review"));
    // One undo must take back both halves of the edit. If only the board were restored, cDoing
    // would be left with the status of a column that no longer exists.
    f.store.undo();
    QCOMPARE(cardOf(f, QStringLiteral("cDoing"))->status, QStringLiteral("doing"));
    QCOMPARE(boardOf(f, QStringLiteral("b1"))->statuses.size(), 4);
}

void TestBoardOperations::updateBoardThatChangesNothingRecordsNothing() {
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    // Kept for the last check: its updatedAt is kEarlier, so even a renewed stamp alone would make
    // the board differ.
    const Ptr<Board> before = boardOf(f, QStringLiteral("b1"));
    // The title is set to the one the board already has, so the callback runs but leaves no
    // difference. The next call names a board that does not exist.
    updateBoard(f.store, QStringLiteral("b1"), QStringLiteral("Rinomina board"),
                [](Board& b, DocumentDraft&) { b.title = QStringLiteral("Sviluppo"); });
    updateBoard(f.store, QStringLiteral("ghost"), QStringLiteral("Rinomina board"),
                [](Board& b, DocumentDraft&) { b.title = QStringLiteral("X"); });
    QCOMPARE(f.undoCount(), 0);
    // Not even the stamp moves.
    QCOMPARE(boardOf(f, QStringLiteral("b1")), before);
}

void TestBoardOperations::updateViewIsNotAnUndoStep() {
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    // A rename that is undone leaves one entry to redo. Without it the redo list would be empty
    // from the start, and the test could not show that a view change leaves it alone.
    updateBoard(f.store, QStringLiteral("b1"), QStringLiteral("Rinomina board"),
                [](Board& b, DocumentDraft&) { b.title = QStringLiteral("Dev"); });
    f.store.undo();
    QCOMPARE(f.store.future().size(), size_t(1));

    updateView(f.store, QStringLiteral("b1"), QStringLiteral("v2"),
               [](BoardView& view, DocumentDraft&) { view.groupBy = QStringLiteral("owner"); });
    // v2 is the second view, at index 1. The first one must stay ungrouped.
    QCOMPARE(boardOf(f, QStringLiteral("b1"))->views[1].groupBy, QStringLiteral("owner"));
    QCOMPARE(boardOf(f, QStringLiteral("b1"))->views[0].groupBy, std::nullopt);
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.store.future().size(), size_t(1));

    // A view id that the board does not have must leave the whole document as it is.
    const WorkspaceDocument before = f.data();
    updateView(f.store, QStringLiteral("b1"), QStringLiteral("ghost"),
               [](BoardView& view, DocumentDraft&) { view.name = QStringLiteral("X"); });
    QVERIFY(f.data() == before);
}

void TestBoardOperations::deleteBoardTakesCardsAndSprints() {
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    // The deleted board has to be the one on screen, or the return to the home route further down
    // would prove nothing.
    f.store.navigate(Route::board(QStringLiteral("b1")));
    const WorkspaceDocument before = f.data();

    deleteBoard(f.store, QStringLiteral("b1"));
    QVERIFY(!boardOf(f, QStringLiteral("b1")));
    QCOMPARE(cardIdsOf(f.data(), QStringLiteral("b1")), QStringList{});
    // b1 holds five of the six cards, counting the archived one, so only cOther is left.
    QCOMPARE(f.data().cards.size(), 1);
    QCOMPARE(f.data().sprints.size(), 1);
    QCOMPARE(f.data().sprints[0]->id, QStringLiteral("sp2"));
    QCOMPARE(findNote(f.data(), QStringLiteral("n1"))->boardId, std::nullopt);
    QCOMPARE(findNote(f.data(), QStringLiteral("n2"))->boardId, QStringLiteral("b2"));
    QCOMPARE(findTodo(f.data(), QStringLiteral("t1"))->cardId, std::nullopt);
    QCOMPARE(findTodo(f.data(), QStringLiteral("t2"))->cardId, QStringLiteral("cOther"));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina board “Sviluppo”"));
    QCOMPARE(f.store.route(), Route::home());

    // Taken as a copy, so it stays valid even if running its action changes the store's list of
    // toasts.
    const Toast toast = f.store.toasts().last();
    QCOMPARE(toast.text, QStringLiteral("Board eliminata."));
    QCOMPARE(toast.actionLabel, QStringLiteral("Annulla"));
    toast.action();
    QVERIFY(f.data() == before);
}

void TestBoardOperations::deleteOfMissingBoardDoesNothing() {
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    // The route is set to a board that exists, to show that a failed deletion does not send the
    // user home.
    f.store.navigate(Route::board(QStringLiteral("b1")));
    deleteBoard(f.store, QStringLiteral("ghost"));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(f.store.toasts().isEmpty());
    QCOMPARE(f.store.route(), Route::board(QStringLiteral("b1")));
}

void TestBoardOperations::duplicateBoard() {
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    const Ptr<Board> source = boardOf(f, QStringLiteral("b1"));
    // Read before the copy is made, so that the new card ids can be checked against the old ones.
    const QStringList sourceCards = cardIdsOf(f.data(), QStringLiteral("b1"));

    // The namespace is needed because the test slot has the same name: inside the class, the plain
    // name would find the slot and not the operation.
    const std::optional<QString> id = velaro::duplicateBoard(f.store, QStringLiteral("b1"));
    QVERIFY(id);
    const Ptr<Board> copy = boardOf(f, *id);
    QVERIFY(copy);
    QVERIFY(id->startsWith(u'b'));
    QCOMPARE(copy->title, QStringLiteral("Sviluppo (copia)"));
    // The source is a favourite, so this shows that the flag is reset and not copied.
    QCOMPARE(copy->favorite, false);
    QCOMPARE(copy->createdAt, f.clock.nowMs());
    QCOMPARE(copy->updatedAt, f.clock.nowMs());
    // The columns keep their ids, so the status of the copied cards and the hidden groups of the
    // copied views still refer to columns of the new board. The views themselves get new ids.
    QCOMPARE(copy->statuses, source->statuses);
    QCOMPARE(copy->views.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(copy->views[i].id != source->views[i].id);
        QVERIFY(copy->views[i].id.startsWith(u'v'));
        QCOMPARE(copy->views[i].hiddenGroups, source->views[i].hiddenGroups);
    }
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Duplica board “Sviluppo”"));

    // The archived card stays behind; sprints are not copied.
    const QStringList copies = cardIdsOf(f.data(), *id);
    // Five cards belong to b1 and one of them is archived, which leaves four copies. The two
    // sprints are still sp1 and sp2.
    QCOMPARE(copies.size(), 4);
    QCOMPARE(f.data().sprints.size(), 2);
    for (const QString& copyId : copies) {
        const Ptr<Card> c = cardOf(f, copyId);
        QVERIFY(c->id.startsWith(u'c'));
        QVERIFY(!sourceCards.contains(copyId));
        QCOMPARE(c->sprintId, std::nullopt);
        QVERIFY(c->activity.isEmpty());
        QVERIFY(c->comments.isEmpty());
    }
    // The copies follow the order of their sources: index 0 is cTodo, 2 is cDone and 3 is
    // cBlocked.
    const Ptr<Card> plannedCopy = cardOf(f, copies[0]);
    const Ptr<Card> planned = cardOf(f, QStringLiteral("cTodo"));
    QCOMPARE(plannedCopy->status, planned->status);
    QCOMPARE(plannedCopy->rank, planned->rank);
    QCOMPARE(plannedCopy->tags, planned->tags);
    // Only the copy leaves the sprint; the source card must stay in it.
    QCOMPARE(planned->sprintId, QStringLiteral("sp1"));
    QCOMPARE(cardOf(f, copies[2])->completedAt, kEarlier);
    QCOMPARE(cardOf(f, copies[3])->waitingFor, QStringLiteral("risposta del cliente"));

    f.store.undo();
    QVERIFY(!boardOf(f, *id));
    // The four copied cards go in the same undo step as the board, so the count falls from ten to
    // the original six.
    QCOMPARE(f.data().cards.size(), 6);
}

void TestBoardOperations::duplicateOfMissingBoardGivesNothing() {
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    QCOMPARE(velaro::duplicateBoard(f.store, QStringLiteral("ghost")), std::nullopt);
    QCOMPARE(f.undoCount(), 0);
}

void TestBoardOperations::deleteColumnMovesCards_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("movedCard");
    QTest::addColumn<std::optional<qint64>>("completedAt"); // the instant expected after the move
    QTest::addColumn<QString>("waitingFor");

    // Qt Test requires the type of each value to match its column exactly, so both the empty and
    // the filled instant are given as optionals.
    const std::optional<qint64> none;
    // The test never advances the clock, so a card completed by the move gets exactly the start
    // time.
    const qint64 now = tuesday().toMSecsSinceEpoch();
    QTest::newRow("doing into todo") << "doing"
                                     << "todo"
                                     << "cDoing" << none << "";
    QTest::newRow("doing into done completes") << "doing"
                                               << "done"
                                               << "cDoing" << std::optional(now) << "";
    QTest::newRow("done into todo reopens") << "done"
                                            << "todo"
                                            << "cDone" << none << "";
    QTest::newRow("blocked into doing clears what it waits for") << "blocked"
                                                                 << "doing"
                                                                 << "cBlocked" << none << "";
}

void TestBoardOperations::deleteColumnMovesCards() {
    QFETCH(QString, column);
    QFETCH(QString, target);
    QFETCH(QString, movedCard);
    QFETCH(std::optional<qint64>, completedAt);
    QFETCH(QString, waitingFor);

    OperationsFixture f(tuesday());
    f.load(twoBoards());
    const WorkspaceDocument before = f.data();
    // The card as it was before the move, needed later to compare its activity.
    const Ptr<Card> moving = cardOf(f, movedCard);

    deleteColumn(f.store, QStringLiteral("b1"), column, target);
    const Ptr<Board> edited = boardOf(f, QStringLiteral("b1"));
    // The fetched variable hides the helper function of the same name, so the argument here is the
    // id of the deleted column.
    QVERIFY(!edited->column(column));
    QCOMPARE(edited->statuses.size(), 3);
    QCOMPARE(edited->updatedAt, f.clock.nowMs());
    for (const BoardView& view : edited->views)
        QVERIFY(!view.hiddenGroups.contains(column));

    const Ptr<Card> moved = cardOf(f, movedCard);
    QCOMPARE(moved->status, target);
    // Moving cards along with a deleted column adds no entry to their activity.
    QCOMPARE(moved->activity, moving->activity);
    QCOMPARE(moved->completedAt, completedAt);
    QCOMPARE(moved->waitingFor, waitingFor);
    // Cards of other columns and of other boards are not touched.
    QCOMPARE(cardOf(f, QStringLiteral("cOther")), findCard(before, QStringLiteral("cOther")));
    // In two of the rows cTodo is already in the target column, and even there it must stay as it
    // was.
    QCOMPARE(cardOf(f, QStringLiteral("cTodo")), findCard(before, QStringLiteral("cTodo")));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina colonna"));

    f.store.undo();
    QVERIFY(f.data() == before);
}

// Each row breaks one condition: the target differs from the column, the target exists, the column
// exists, the board exists.
void TestBoardOperations::deleteColumnNeedsAnotherColumn_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("target");
    QTest::newRow("target is the column itself") << "b1"
                                                 << "doing"
                                                 << "doing";
    QTest::newRow("target is not a column") << "b1"
                                            << "doing"
                                            << "review";
    QTest::newRow("column is not there") << "b1"
                                         << "review"
                                         << "todo";
    QTest::newRow("board is not there") << "ghost"
                                        << "doing"
                                        << "todo";
}

void TestBoardOperations::deleteColumnNeedsAnotherColumn() {
    QFETCH(QString, board);
    QFETCH(QString, column);
    QFETCH(QString, target);
    OperationsFixture f(tuesday());
    f.load(twoBoards());
    const WorkspaceDocument before = f.data();
    deleteColumn(f.store, board, column, target);
    // With no valid target the cards would have nowhere to go, so the call must change nothing at
    // all, neither the document nor the history.
    QVERIFY(f.data() == before);
    QCOMPARE(f.undoCount(), 0);
}

// Runs the tests on a QCoreApplication, so no display is needed. The member defined below still
// takes part, because its slot is declared in the class.
QTEST_GUILESS_MAIN(TestBoardOperations)
#include "tst_boardoperations.moc"

void TestBoardOperations::deletePropertyCleansViewsAndCards() {
    OperationsFixture f(tuesday());
    WorkspaceDocument doc = twoBoards();
    // A copy of the record is edited and then put back as a new one, before the document is loaded
    // into the store.
    Board b1 = *doc.boards[0];
    b1.properties = {PropertyDef{QStringLiteral("p1"), QStringLiteral("Cliente"), QStringLiteral("text"), {}, {}},
                     PropertyDef{QStringLiteral("p2"), QStringLiteral("Budget"), QStringLiteral("number"), {}, {}}};
    // Views refer to a property as "p:" followed by its id, while cards keep the value under the
    // bare id, so the deletion has to clean up both forms.
    for (BoardView& view : b1.views) {
        view.visibleFields = {QStringLiteral("owner"), QStringLiteral("p:p1"), QStringLiteral("p:p2")};
        view.columnWidths.insert(QStringLiteral("p:p1"), 200);
        view.calculations.insert(QStringLiteral("p:p1"), QStringLiteral("countNotEmpty"));
    }
    doc.boards[0] = makeRecord<Board>(b1);
    // Cards of both boards hold a value under the same property id; only this board's lose it.
    for (qsizetype i = 0; i < doc.cards.size(); ++i) {
        Card held = *doc.cards[i];
        held.props.insert(QStringLiteral("p1"), QStringLiteral("Rossi"));
        held.props.insert(QStringLiteral("p2"), 3);
        doc.cards[i] = makeRecord<Card>(held);
    }
    f.load(doc);
    const WorkspaceDocument before = f.data();

    deleteBoardProperty(f.store, QStringLiteral("b1"), QStringLiteral("p1"));
    const Ptr<Board> edited = boardOf(f, QStringLiteral("b1"));
    QCOMPARE(edited->properties.size(), 1);
    QVERIFY(!edited->property(QStringLiteral("p1")));
    for (const BoardView& view : edited->views) {
        // The remaining fields keep their order, and the built-in field and the other property are
        // not affected.
        QCOMPARE(view.visibleFields, (QStringList{QStringLiteral("owner"), QStringLiteral("p:p2")}));
        QVERIFY(!view.columnWidths.contains(QStringLiteral("p:p1")));
        QVERIFY(!view.calculations.contains(QStringLiteral("p:p1")));
    }
    for (const Ptr<Card>& c : f.data().cards) {
        // Says in one comparison that cards of b1, the archived one included, lose the value and
        // that cOther on b2 keeps it.
        QCOMPARE(c->props.contains(QStringLiteral("p1")), c->boardId != u"b1");
        QVERIFY(c->props.contains(QStringLiteral("p2")));
    }
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina proprietà"));
    // One undo restores the definition, the view settings and the card values together.
    f.store.undo();
    QVERIFY(f.data() == before);

    // A property the board does not have changes nothing.
    deleteBoardProperty(f.store, QStringLiteral("b2"), QStringLiteral("p1"));
    // cOther belongs to b2 and still holds a value under p1, so this also shows that the value
    // stays when its board does not define the property.
    QVERIFY(f.data() == before);
}
