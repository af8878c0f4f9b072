/*
 * Checks the operations that create, change, delete and reorder workstreams, together with what
 * they leave on the undo stack. Every test starts an OperationsFixture at a fixed time, loads a
 * document where it needs one, calls an operation on the fixture's store and reads the results
 * back through the fixture. Deleting also involves the route and the toasts. Undo is tried in two
 * ways, by the action of the toast and by the store itself, and both must bring back the earlier
 * state.
 */
#include "core/domain/Vocabularies.h"
#include "core/operations/WorkstreamOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

QDateTime tuesday() {
    return romeTime(2025, 3, 4, 9, 0);
}

Workstream workstream(const QString& id, double order) {
    Workstream ws;
    ws.id = id;
    ws.name = id;
    ws.order = order;
    return ws;
}

Ptr<Workstream> workstreamOf(const OperationsFixture& f, const QString& id) {
    return findWorkstream(f.data(), id);
}

// "id=order" of every workstream, in document order.
QStringList orders(const OperationsFixture& f) {
    QStringList out;
    // QString::number() writes whole doubles without a decimal part, so an order of 1.0 gives
    // "a=1" and matches the text in the rows of move_data().
    for (const Ptr<Workstream>& ws : f.data().workstreams)
        out.append(ws->id + u'=' + QString::number(ws->order));
    return out;
}

// Workstream "Prodotto" (w1) with a board, a roadmap, a lane of another roadmap and a note; w2 has its own board
// and lane, which must stay linked.
WorkspaceDocument productWorkstream() {
    WorkspaceDocument doc = createEmptyDocument();
    Workstream product = workstream(QStringLiteral("w1"), 0);
    product.name = QStringLiteral("Prodotto");
    doc.workstreams = {makeRecord<Workstream>(product), makeRecord<Workstream>(workstream(QStringLiteral("w2"), 1))};
    Board b1 = board(QStringLiteral("b1"));
    b1.workstreamId = QStringLiteral("w1");
    Board b2 = board(QStringLiteral("b2"));
    b2.workstreamId = QStringLiteral("w2");
    doc.boards = {makeRecord<Board>(b1), makeRecord<Board>(b2)};
    Roadmap linked;
    linked.id = QStringLiteral("r1");
    linked.workstreamId = QStringLiteral("w1");
    Roadmap other;
    other.id = QStringLiteral("r2");
    other.workstreamId = QStringLiteral("w2");
    // r2 belongs to w2 but holds a lane of w1, so the link of a lane has to be cleared separately
    // from the link of the roadmap around it.
    Lane laneOfW1;
    laneOfW1.id = QStringLiteral("l1");
    laneOfW1.workstreamId = QStringLiteral("w1");
    Lane laneOfW2;
    laneOfW2.id = QStringLiteral("l2");
    laneOfW2.workstreamId = QStringLiteral("w2");
    other.lanes = {laneOfW1, laneOfW2};
    doc.roadmaps = {makeRecord<Roadmap>(linked), makeRecord<Roadmap>(other)};
    Note note;
    note.id = QStringLiteral("n1");
    note.workstreamId = QStringLiteral("w1");
    doc.notes = {makeRecord<Note>(note)};
    return doc;
}

} // namespace

class TestWorkstreamOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createDefaults_data();
    void createDefaults();
    void createdFieldsWin();
    void updateCoalescing_data();
    void updateCoalescing();
    void deleteUnlinksGoesHomeAndOffersUndo();
    void deleteOfMissingWorkstreamDoesNothing();
    void move_data();
    void move();
};

void TestWorkstreamOperations::createDefaults_data() {
    QTest::addColumn<bool>("withMe");
    QTest::newRow("user known") << true;
    QTest::newRow("no user") << false;
}

void TestWorkstreamOperations::createDefaults() {
    QFETCH(bool, withMe);
    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    Person me;
    me.id = QStringLiteral("uMe");
    // The person exists in both rows and only the flag differs, so the owner is found by isMe and
    // not by being the only one there.
    me.isMe = withMe;
    doc.people = {makeRecord<Person>(me)};
    doc.workstreams = {makeRecord<Workstream>(workstream(QStringLiteral("w1"), 0)),
                       makeRecord<Workstream>(workstream(QStringLiteral("w2"), 1))};
    f.load(doc);

    const QString id = createWorkstream(f.store);
    const Ptr<Workstream> created = workstreamOf(f, id);
    QVERIFY(created);
    QVERIFY(id.startsWith(u'w'));
    QCOMPARE(created->name, QStringLiteral("Nuovo workstream"));
    QCOMPARE(created->icon, QStringLiteral("🌊"));
    QVERIFY(paletteColor(created->color));
    QCOMPARE(created->description, QString());
    // The explicit Nullable gives both branches a common type; a plain QString and std::nullopt
    // have none. Without a person marked isMe the owner stays unset.
    QCOMPARE(created->ownerId, withMe ? Nullable<QString>(QStringLiteral("uMe")) : std::nullopt);
    QCOMPARE(created->role, QStringLiteral("owner"));
    QCOMPARE(created->status, QStringLiteral("attivo"));
    // Existing orders are 0 and 1, so the new workstream goes last with 2; createdFieldsWin()
    // loads none and gets 0.
    QCOMPARE(created->order, 2.0);
    QCOMPARE(created->collapsed, std::nullopt);
    // Equality holds only because the fixture's clock does not run on by itself between the call
    // and this line.
    QCOMPARE(created->createdAt, f.clock.nowMs());
    QCOMPARE(f.data().workstreams.last()->id, id);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuovo workstream"));
}

void TestWorkstreamOperations::createdFieldsWin() {
    OperationsFixture f(tuesday());
    const QString id = createWorkstream(f.store, {{QStringLiteral("name"), QStringLiteral("Vendite")},
                                                  {QStringLiteral("ownerId"), QJsonValue::Null},
                                                  {QStringLiteral("id"), QStringLiteral("wFixed")}});
    // Passed fields replace the defaults, as the name below shows, but an id passed in is not
    // taken over. Callers must use the returned one.
    QVERIFY(id != u"wFixed");
    QCOMPARE(workstreamOf(f, id)->name, QStringLiteral("Vendite"));
    QCOMPARE(workstreamOf(f, id)->order, 0.0);
}

void TestWorkstreamOperations::updateCoalescing_data() {
    QTest::addColumn<bool>("coalesce");
    QTest::addColumn<int>("undoSteps");
    QTest::newRow("typing merges") << true << 1;
    QTest::newRow("without coalescing") << false << 2;
}

void TestWorkstreamOperations::updateCoalescing() {
    QFETCH(bool, coalesce);
    QFETCH(int, undoSteps);
    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.workstreams = {makeRecord<Workstream>(workstream(QStringLiteral("w1"), 0))};
    f.load(doc);

    updateWorkstream(f.store, QStringLiteral("w1"), {{QStringLiteral("name"), QStringLiteral("V")}}, coalesce);
    // The gap of 400 has to stay within the time in which edits merge, since the first row expects
    // one step after two updates. The second row has the same gap and gets two, so the flag alone
    // makes the difference.
    f.scheduler.advance(400);
    updateWorkstream(f.store, QStringLiteral("w1"), {{QStringLiteral("name"), QStringLiteral("Ve")}}, coalesce);
    QCOMPARE(workstreamOf(f, QStringLiteral("w1"))->name, QStringLiteral("Ve"));
    QCOMPARE(f.undoCount(), undoSteps);
    QCOMPARE(f.lastLabel(), QStringLiteral("Modifica workstream"));

    // Changing nothing, or a workstream that is not there, records nothing.
    updateWorkstream(f.store, QStringLiteral("w1"), {{QStringLiteral("name"), QStringLiteral("Ve")}}, false);
    updateWorkstream(f.store, QStringLiteral("ghost"), {{QStringLiteral("name"), QStringLiteral("X")}}, false);
    QCOMPARE(f.undoCount(), undoSteps);
}

void TestWorkstreamOperations::deleteUnlinksGoesHomeAndOffersUndo() {
    OperationsFixture f(tuesday());
    f.load(productWorkstream());
    f.store.navigate(Route::workstream(QStringLiteral("w1")));
    const WorkspaceDocument before = f.data();

    deleteWorkstream(f.store, QStringLiteral("w1"));
    QVERIFY(!workstreamOf(f, QStringLiteral("w1")));
    // Linked records are kept and only lose their link: b1, r1, lane l1 and note n1 end up without
    // a workstream, while b2, r2 and l2 stay with w2. All of this is a single undo step.
    QCOMPARE(findBoard(f.data(), QStringLiteral("b1"))->workstreamId, std::nullopt);
    QCOMPARE(findBoard(f.data(), QStringLiteral("b2"))->workstreamId, QStringLiteral("w2"));
    QCOMPARE(findRoadmap(f.data(), QStringLiteral("r1"))->workstreamId, std::nullopt);
    const Ptr<Roadmap> other = findRoadmap(f.data(), QStringLiteral("r2"));
    QCOMPARE(other->workstreamId, QStringLiteral("w2"));
    QCOMPARE(other->lanes[0].workstreamId, std::nullopt);
    QCOMPARE(other->lanes[1].workstreamId, QStringLiteral("w2"));
    QCOMPARE(findNote(f.data(), QStringLiteral("n1"))->workstreamId, std::nullopt);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina workstream “Prodotto”"));
    QCOMPARE(f.store.route(), Route::home());

    // Copied by value, so the action can still be run if it changes the store's list of toasts.
    const Toast toast = f.store.toasts().last();
    QCOMPARE(toast.text, QStringLiteral("Workstream eliminato. Le board restano in “Senza workstream”."));
    QCOMPARE(toast.actionLabel, QStringLiteral("Annulla"));
    toast.action();
    QVERIFY(f.data() == before);
    // The action takes the step back instead of adding an opposite one, so the count returns to 0.
    QCOMPARE(f.undoCount(), 0);
}

void TestWorkstreamOperations::deleteOfMissingWorkstreamDoesNothing() {
    OperationsFixture f(tuesday());
    f.load(productWorkstream());
    f.store.navigate(Route::workstream(QStringLiteral("w1")));
    deleteWorkstream(f.store, QStringLiteral("ghost"));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(f.store.toasts().isEmpty());
    QCOMPARE(f.store.route(), Route::workstream(QStringLiteral("w1")));
}

void TestWorkstreamOperations::move_data() {
    // Workstreams in document order as "id=order"; the move; the orders afterwards (empty: nothing changes).
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("expected");

    const QStringList three{"a=0", "b=1", "c=2"};
    QTest::newRow("first up") << three << "a" << -1 << QStringList{};
    QTest::newRow("last down") << three << "c" << 1 << QStringList{};
    QTest::newRow("missing") << three << "x" << 1 << QStringList{};
    QTest::newRow("middle up") << three << "b" << -1 << QStringList{"a=1", "b=0", "c=2"};
    QTest::newRow("first down") << three << "a" << 1 << QStringList{"a=1", "b=0", "c=2"};
    // Sidebar order is by `order`, not by place in the document; gaps are closed by the renumbering.
    QTest::newRow("unsorted with gaps") << QStringList{"c=7", "a=1", "b=4"} << "c" << -1
                                        << QStringList{"c=1", "a=0", "b=2"};
}

void TestWorkstreamOperations::move() {
    QFETCH(QStringList, initial);
    QFETCH(QString, id);
    QFETCH(int, step);
    QFETCH(QStringList, expected);

    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    for (const QString& entry : initial) {
        const QStringList parts = entry.split(u'=');
        doc.workstreams.append(makeRecord<Workstream>(workstream(parts[0], parts[1].toDouble())));
    }
    f.load(doc);

    moveWorkstream(f.store, id, step);
    // An empty list stands for a move with no effect: past either end, or with an unknown id. The
    // orders must then stay as they were, and no undo step may be left behind.
    if (expected.isEmpty()) {
        QCOMPARE(orders(f), initial);
        QCOMPARE(f.undoCount(), 0);
        return;
    }
    QCOMPARE(orders(f), expected);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Riordina workstream"));
    f.store.undo();
    // Undo brings back the exact earlier values, so the gapped 7, 1, 4 returns and not a
    // renumbered version.
    QCOMPARE(orders(f), initial);
}

QTEST_GUILESS_MAIN(TestWorkstreamOperations)
#include "tst_workstreamoperations.moc"
