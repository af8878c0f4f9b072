/*
 * Checks how the figures of one workstream are worked out from a whole workspace document: its
 * boards with card counts and active sprint, the totals and tiles, linked roadmap lanes, remaining
 * roadmaps and notes. Small builders make single records, and fixture() joins them into one
 * document that mixes records of the workstream with near misses. The tests of the figures build
 * that document anew, call workstreamFigures() with an id and compare ids and counts. Expected
 * values follow from the fixture, so a changed record there can affect several tests.
 */
#include "core/overview/WorkstreamFigures.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace velaro;
using test::recordIds;
using namespace Qt::StringLiterals;

namespace {

Board board(const QString& id, const Nullable<QString>& workstreamId) {
    Board b;
    b.id = id;
    b.workstreamId = workstreamId;
    b.statuses = {{u"new"_s, u"New"_s, u"sky"_s, u"todo"_s, {}, {}},
                  {u"ready"_s, u"Ready"_s, u"teal"_s, u"ready"_s, {}, {}},
                  {u"doing"_s, u"In Progress"_s, u"cream"_s, u"doing"_s, {}, {}},
                  {u"done"_s, u"Completed"_s, u"mint"_s, u"done"_s, {}, {}},
                  {u"wait"_s, u"Need Info"_s, u"rose"_s, u"blocked"_s, {}, {}}};
    return b;
}

Ptr<Card> card(const QString& id, const QString& boardId, const QString& status, bool archived = false) {
    Card c;
    c.id = id;
    c.boardId = boardId;
    c.status = status;
    if (archived)
        c.archived = true;
    return makeRecord<Card>(c);
}

Ptr<Sprint> sprint(const QString& id, const QString& boardId, const QString& state) {
    Sprint s;
    s.id = id;
    s.boardId = boardId;
    s.state = state;
    return makeRecord<Sprint>(s);
}

Lane lane(const QString& id, const Nullable<QString>& workstreamId) {
    return {id, u"Lane "_s + id, u"teal"_s, workstreamId, {}};
}

Initiative initiative(const QString& id, const QString& laneId) {
    Initiative i;
    i.id = id;
    i.laneId = laneId;
    return i;
}

Ptr<Note> note(const QString& id, const Nullable<QString>& workstreamId, qint64 updatedAt, bool archived = false) {
    Note n;
    n.id = id;
    n.workstreamId = workstreamId;
    n.updatedAt = updatedAt;
    if (archived)
        n.archived = true;
    return makeRecord<Note>(n);
}

// Workstream "w1" with two live boards, an archived one and a board of another workstream; roadmaps linking
// lanes in several ways; notes of several workstreams.
WorkspaceDocument fixture() {
    WorkspaceDocument doc;
    Workstream mine;
    mine.id = u"w1"_s;
    mine.name = u"Portale"_s;
    Workstream other;
    other.id = u"w2"_s;
    doc.workstreams = {makeRecord<Workstream>(mine), makeRecord<Workstream>(other)};

    Board archived = board(u"b-archived"_s, u"w1"_s);
    archived.archived = true;
    doc.boards = {makeRecord<Board>(board(u"b1"_s, u"w1"_s)), makeRecord<Board>(board(u"b-other"_s, u"w2"_s)),
                  makeRecord<Board>(archived), makeRecord<Board>(board(u"b2"_s, u"w1"_s))};
    doc.cards = {card(u"c1"_s, u"b1"_s, u"new"_s),
                 card(u"c2"_s, u"b1"_s, u"doing"_s),
                 card(u"c3"_s, u"b1"_s, u"column-deleted"_s),
                 card(u"c4"_s, u"b1"_s, u"done"_s, true),
                 card(u"c5"_s, u"b2"_s, u"wait"_s),
                 card(u"c6"_s, u"b2"_s, u"done"_s),
                 card(u"c7"_s, u"b2"_s, u"ready"_s),
                 card(u"c8"_s, u"b-archived"_s, u"doing"_s),
                 card(u"c9"_s, u"b-other"_s, u"doing"_s)};
    // Two sprints of b1 are active behind a planned one, so the result shows both that the state
    // is checked and that the first active one in document order is taken.
    doc.sprints = {sprint(u"s-planned"_s, u"b1"_s, u"planned"_s), sprint(u"s-first"_s, u"b1"_s, u"active"_s),
                   sprint(u"s-second"_s, u"b1"_s, u"active"_s), sprint(u"s-other"_s, u"b-other"_s, u"active"_s)};

    // Another workstream's roadmap with one lane linked here: its initiatives come, the roadmap is no row.
    Roadmap foreign;
    foreign.id = u"r-foreign"_s;
    foreign.workstreamId = u"w2"_s;
    foreign.lanes = {lane(u"l-theirs"_s, u"w2"_s), lane(u"l-ours"_s, u"w1"_s)};
    foreign.items = {initiative(u"i1"_s, u"l-ours"_s), initiative(u"i2"_s, u"l-theirs"_s),
                     initiative(u"i3"_s, u"l-ours"_s)};
    // Our reference roadmap with a linked lane: shown through its lane only.
    Roadmap referenceLinked;
    referenceLinked.id = u"r-linked"_s;
    referenceLinked.workstreamId = u"w1"_s;
    referenceLinked.lanes = {lane(u"l-linked"_s, u"w1"_s)};
    // Our reference roadmap without a linked lane: a row of its own.
    Roadmap referenceOnly;
    referenceOnly.id = u"r-reference"_s;
    referenceOnly.workstreamId = u"w1"_s;
    referenceOnly.lanes = {lane(u"l-free"_s, {})};
    doc.roadmaps = {makeRecord<Roadmap>(foreign), makeRecord<Roadmap>(referenceLinked),
                    makeRecord<Roadmap>(referenceOnly)};

    // The notes to leave out have later times than n-new (900, 800 and 700 against 500), so one
    // let in by mistake would come first in the result.
    doc.notes = {note(u"n-old"_s, u"w1"_s, 100), note(u"n-other"_s, u"w2"_s, 900), note(u"n-new"_s, u"w1"_s, 500),
                 note(u"n-archived"_s, u"w1"_s, 800, true), note(u"n-none"_s, {}, 700)};
    return doc;
}

} // namespace

class TestWorkstreamFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unknownWorkstream();
    void boards();
    void totalsAndTiles();
    void linkedLanesAndRoadmapRows();
    void noRoadmapContent();
    void notes();
    void title_data();
    void title();
};

void TestWorkstreamFigures::unknownWorkstream() {
    // fixture() is a temporary that is gone at the end of this statement, so the figures must hold
    // on to what they return and not refer into the document. Tests such as boards() read ids
    // through them after that point.
    const WorkstreamFigures figures = workstreamFigures(fixture(), u"w-missing"_s);
    QVERIFY(!figures.workstream);
    QVERIFY(figures.boards.isEmpty());
    QVERIFY(figures.notes.isEmpty());
}

void TestWorkstreamFigures::boards() {
    const WorkstreamFigures figures = workstreamFigures(fixture(), u"w1"_s);
    QCOMPARE(figures.workstream->id, u"w1"_s);

    QStringList rows;
    for (const BoardFigures& tile : figures.boards) {
        // Each arg() call replaces the lowest numbered marker left, so the calls must stay in the
        // order of the markers. A board with no active sprint has a null pointer here and prints
        // as "-".
        rows.append(u"%1 todo=%2 ready=%3 doing=%4 blocked=%5 done=%6 total=%7 sprint=%8"_s.arg(tile.board->id)
                        .arg(tile.counts.todo)
                        .arg(tile.counts.ready)
                        .arg(tile.counts.doing)
                        .arg(tile.counts.blocked)
                        .arg(tile.counts.done)
                        .arg(tile.counts.total())
                        .arg(tile.activeSprint ? tile.activeSprint->id : u"-"_s));
    }
    // The archived card of b1 and the archived board count nowhere; the card of a deleted column is new work.
    QCOMPARE(rows, (QStringList{u"b1 todo=2 ready=0 doing=1 blocked=0 done=0 total=3 sprint=s-first"_s,
                                u"b2 todo=0 ready=1 doing=0 blocked=1 done=1 total=3 sprint=-"_s}));
}

void TestWorkstreamFigures::totalsAndTiles() {
    const WorkstreamFigures figures = workstreamFigures(fixture(), u"w1"_s);
    QCOMPARE(figures.totals, (CategoryCounts{2, 1, 1, 1, 1}));
    // Tile order is fixed, with blocked before done, and the labels are not those of the board's
    // columns: the column "Completed" appears as "Completate".
    QCOMPARE(figures.tiles(), (QList<CategoryTile>{{u"todo"_s, u"sky"_s, u"Nuove"_s, 2},
                                                   {u"ready"_s, u"teal"_s, u"Pronte"_s, 1},
                                                   {u"doing"_s, u"cream"_s, u"In corso"_s, 1},
                                                   {u"blocked"_s, u"rose"_s, u"Need info"_s, 1},
                                                   {u"done"_s, u"mint"_s, u"Completate"_s, 1}}));
}

void TestWorkstreamFigures::linkedLanesAndRoadmapRows() {
    const WorkstreamFigures figures = workstreamFigures(fixture(), u"w1"_s);
    QStringList lanes;
    for (const LinkedLane& linked : figures.linkedLanes) {
        QStringList initiatives;
        for (const Initiative& item : linked.initiatives)
            initiatives.append(item.id);
        lanes.append(linked.roadmap->id + u'/' + linked.lane.id + u':' + initiatives.join(u','));
    }
    // i2 sits in a lane of w2 and stays out, though its roadmap is the same. l-linked has no
    // initiatives but is still listed, hence the text that ends in a colon.
    QCOMPARE(lanes, (QStringList{u"r-foreign/l-ours:i1,i3"_s, u"r-linked/l-linked:"_s}));
    QCOMPARE(recordIds(figures.roadmapRows), QStringList{u"r-reference"_s});

    // Seen from w2, r-foreign is its own roadmap and has a lane linked to it, so it appears
    // through l-theirs and not as a row as well.
    const WorkstreamFigures other = workstreamFigures(fixture(), u"w2"_s);
    QCOMPARE(other.linkedLanes.size(), 1);
    QCOMPARE(other.linkedLanes.first().lane.id, u"l-theirs"_s);
    QVERIFY(other.roadmapRows.isEmpty());
}

void TestWorkstreamFigures::noRoadmapContent() {
    WorkspaceDocument doc = fixture();
    // Unlike an unknown id, a workstream with nothing linked to it is found; its lists are empty
    // and its total is 0.
    Workstream lonely;
    lonely.id = u"w3"_s;
    doc.workstreams.append(makeRecord<Workstream>(lonely));
    const WorkstreamFigures figures = workstreamFigures(doc, u"w3"_s);
    QVERIFY(figures.workstream);
    QVERIFY(figures.linkedLanes.isEmpty());
    QVERIFY(figures.roadmapRows.isEmpty());
    QVERIFY(figures.boards.isEmpty());
    QCOMPARE(figures.totals.total(), 0);
}

void TestWorkstreamFigures::notes() {
    const WorkstreamFigures figures = workstreamFigures(fixture(), u"w1"_s);
    // Newest first: 500 before 100, the reverse of the document order.
    QCOMPARE(recordIds(figures.notes), (QStringList{u"n-new"_s, u"n-old"_s}));
}

void TestWorkstreamFigures::title_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named") << u"Portale Dealer"_s << u"Portale Dealer"_s;
    QTest::newRow("cleared") << QString() << u"Workstream"_s;
    // Blanks alone count as no name, so the fallback has to look past whitespace.
    QTest::newRow("blanks only") << u"   "_s << u"Workstream"_s;
}

void TestWorkstreamFigures::title() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Workstream workstream;
    workstream.name = name;
    QCOMPARE(workstreamTitle(workstream), expected);
}

QTEST_GUILESS_MAIN(TestWorkstreamFigures)
#include "tst_workstreamfigures.moc"
