/*
 * Checks creating, editing, starting, closing and deleting sprints against a store that holds a
 * small document. Each case builds a fixture with its clock at Thursday 6 March 2025, loads the
 * document first because the operations work on what the store holds, then calls them and reads
 * back the data and the undo history. A call that changes something adds an undo entry or joins
 * the previous one, and a call with nothing to do leaves the history alone. Several cases finish
 * by undoing and comparing with the starting document.
 */
#include "core/scrum/SprintOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Thursday 6 March 2025.
QDateTime thursday() {
    // This is "today" for the operations: a first sprint starts here, and a planned start of 10
    // March counts as future.
    return romeTime(2025, 3, 6, 10, 0);
}

// Reads the store's data at the moment of the call and gives a null pointer when the id is not
// there, which the creation and deletion cases rely on.
Ptr<Sprint> sprintOf(const OperationsFixture& f, const QString& id) {
    return findSprint(f.data(), id);
}

// Board b1 with an active "Sprint 1" (sp1) holding cards of 3 points (todo), 5 points (done), no points (doing)
// and an archived 8-point card; sp1's neighbours: a planned sp2 with a card of its own, a closed sp0 and a
// planned sprint of board b2.
WorkspaceDocument sprintInProgress() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1"))), makeRecord<Board>(board(QStringLiteral("b2")))};
    // Kept in a variable so its name can be set before it becomes a record. "Sprint 1" is part of
    // the text that closing writes into the moved cards.
    Sprint active = sprint(QStringLiteral("sp1"), QStringLiteral("b1"), QStringLiteral("active"),
                           QStringLiteral("2025-02-24"), QStringLiteral("2025-03-09"));
    active.name = QStringLiteral("Sprint 1");
    // Later cases use these positions: sprints[0] is sp0 and sprints[1] is sp1. A new sprint in
    // front of them would break those cases.
    doc.sprints = {makeRecord<Sprint>(sprint(QStringLiteral("sp0"), QStringLiteral("b1"), QStringLiteral("closed"),
                                             QStringLiteral("2025-02-10"), QStringLiteral("2025-02-23"))),
                   makeRecord<Sprint>(active),
                   makeRecord<Sprint>(sprint(QStringLiteral("sp2"), QStringLiteral("b1"), QStringLiteral("planned"),
                                             QStringLiteral("2025-03-10"), QStringLiteral("2025-03-23"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("spx"), QStringLiteral("b2"), QStringLiteral("planned"),
                                             QStringLiteral("2025-03-10"), QStringLiteral("2025-03-23")))};
    // Each card starts with one activity entry. The closing case expects two afterwards, which
    // shows that history is added to and not replaced. Null points mean the card has no figure.
    auto planned = [](const QString& id, const QString& status, const QString& sprintId, Nullable<double> points) {
        Card c = card(id, QStringLiteral("b1"), status);
        c.sprintId = sprintId;
        c.points = points;
        c.activity = {ActivityEntry{.at = 1, .text = QStringLiteral("Creata in “b1”"), .extra = {}}};
        return makeRecord<Card>(c);
    };
    // The helper returns a finished record, so it is copied out, changed and wrapped again. Its 8
    // points make a wrong count visible: including it would raise the committed total from 8 to
    // 16.
    Card archived = *planned(QStringLiteral("cArchived"), QStringLiteral("todo"), QStringLiteral("sp1"), 8);
    archived.archived = true;
    // The points differ so that a sum tells which cards went into it: 3 + 5 gives 8 committed, 5
    // alone the completed part. cNext belongs to sp2 and shows whether an operation on sp1 reaches
    // too far.
    doc.cards = {planned(QStringLiteral("c3"), QStringLiteral("todo"), QStringLiteral("sp1"), 3),
                 planned(QStringLiteral("c5"), QStringLiteral("done"), QStringLiteral("sp1"), 5),
                 planned(QStringLiteral("cNone"), QStringLiteral("doing"), QStringLiteral("sp1"), std::nullopt),
                 makeRecord<Card>(archived),
                 planned(QStringLiteral("cNext"), QStringLiteral("todo"), QStringLiteral("sp2"), 2)};
    return doc;
}

} // namespace

// The cases share no state. Each builds its own fixture and document, so they can run alone or in
// any order.
class TestSprintOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newSprintDatesAndName_data();
    void newSprintDatesAndName();
    void createSprintOnMissingBoardRecordsNothing();
    void givenFieldsWinExceptTheId();
    void namesCountTheRemainingSprints();
    void updateSprintCoalescesPerSprint();
    void startMovesFutureSprintToToday_data();
    void startMovesFutureSprintToToday();
    void startingChangesNothing_data();
    void startingChangesNothing();
    void closeSumsPointsAndMovesUnfinished_data();
    void closeSumsPointsAndMovesUnfinished();
    void closingClosedOrMissingSprintChangesNothing_data();
    void closingClosedOrMissingSprintChangesNothing();
    void deleteSprintReturnsCardsToBacklog();
};

// A new sprint covers 14 days counting both ends, so its end is the start plus 13: 6 March gives
// 19 March. The start depends on the board's sprint with the latest end: the day after it if that
// sprint is planned or active, today if it is closed or there is none.
void TestSprintOperations::newSprintDatesAndName_data() {
    // Existing sprints as "board state endDate".
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("first sprint starts today") << QStringList{} << "Sprint 1"
                                               << "2025-03-06"
                                               << "2025-03-19";
    // 19 March plus one day is 20 March, and 13 days on is 2 April. The span crosses the clock
    // change of 30 March without losing a day.
    QTest::newRow("after a planned sprint") << QStringList{"b1 planned 2025-03-19"} << "Sprint 2"
                                            << "2025-03-20"
                                            << "2025-04-02";
    QTest::newRow("after an active sprint") << QStringList{"b1 active 2025-03-31"} << "Sprint 2"
                                            << "2025-04-01"
                                            << "2025-04-14";
    QTest::newRow("after a closed sprint") << QStringList{"b1 closed 2025-03-05"} << "Sprint 2"
                                           << "2025-03-06"
                                           << "2025-03-19";
    // The closed sprint ends later, on 30 March, and being closed it leads to today. Going by the
    // last in the list, or by the planned one, would give 13 March. The name still counts both
    // sprints, hence 3.
    QTest::newRow("latest end decides, not list order")
        << QStringList{"b1 closed 2025-03-30", "b1 planned 2025-03-12"} << "Sprint 3"
        << "2025-03-06"
        << "2025-03-19";
    // If the sprint of b2 counted, this would be "Sprint 2" starting on 1 May.
    QTest::newRow("sprints of other boards ignored") << QStringList{"b2 planned 2025-04-30"} << "Sprint 1"
                                                     << "2025-03-06"
                                                     << "2025-03-19";
}

void TestSprintOperations::newSprintDatesAndName() {
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, end);

    OperationsFixture f(thursday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1"))), makeRecord<Board>(board(QStringLiteral("b2")))};
    // Each text splits at its spaces into board, state and end date. The ids follow the number of
    // sprints so far (old0, old1), which keeps them distinct, and the start date is the same for
    // all because only the end matters here.
    for (const QString& spec : existing) {
        const QStringList parts = spec.split(u' ');
        doc.sprints.append(makeRecord<Sprint>(sprint(QStringLiteral("old%1").arg(doc.sprints.size()), parts[0],
                                                     parts[1], QStringLiteral("2025-01-01"), parts[2])));
    }
    f.load(doc);

    const QString id = createSprint(f.store, QStringLiteral("b1"));

    // The rest of the id is generated, so only its prefix can be checked.
    QVERIFY(id.startsWith(QStringLiteral("sp")));
    const Ptr<Sprint> created = sprintOf(f, id);
    QVERIFY(created);
    QCOMPARE(created->boardId, QStringLiteral("b1"));
    QCOMPARE(created->name, name);
    QCOMPARE(created->startDate, start);
    QCOMPARE(created->endDate, end);
    QCOMPARE(created->state, QStringLiteral("planned"));
    QCOMPARE(created->goal, QString());
    QCOMPARE(created->createdAt, f.clock.nowMs());
    // These stay null until the sprint is closed, so a sprint without figures differs from one
    // that closed with 0 points.
    QVERIFY(!created->closedAt && !created->committedPoints && !created->completedPoints);
    QCOMPARE(f.data().sprints.last(), created);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuovo sprint"));
}

// An empty id tells the caller that no sprint was made. The history must stay empty too, or undo
// would offer a step that does nothing.
void TestSprintOperations::createSprintOnMissingBoardRecordsNothing() {
    OperationsFixture f(thursday());
    f.load(createEmptyDocument());

    QCOMPARE(createSprint(f.store, QStringLiteral("nope")), QString());
    QVERIFY(f.data().sprints.isEmpty());
    QCOMPARE(f.undoCount(), 0);
}

// Fields passed in replace the computed defaults, and those left out are still filled in, so the
// start date is today. The id is the exception and is always generated here, as a given one might
// repeat an id already in use.
void TestSprintOperations::givenFieldsWinExceptTheId() {
    OperationsFixture f(thursday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
    f.load(doc);

    const QString id = createSprint(f.store, QStringLiteral("b1"),
                                    {{QStringLiteral("id"), QStringLiteral("sp-taken")},
                                     {QStringLiteral("name"), QStringLiteral("Rilascio")},
                                     {QStringLiteral("goal"), QStringLiteral("Beta pubblica")}});

    QVERIFY(id != QStringLiteral("sp-taken"));
    QVERIFY(!sprintOf(f, QStringLiteral("sp-taken")));
    QCOMPARE(sprintOf(f, id)->name, QStringLiteral("Rilascio"));
    QCOMPARE(sprintOf(f, id)->goal, QStringLiteral("Beta pubblica"));
    QCOMPARE(sprintOf(f, id)->startDate, QStringLiteral("2025-03-06"));
}

// The number in the name is the count of the board's sprints plus one, not a running counter. With
// only "Sprint 3" left, the next one is "Sprint 2".
void TestSprintOperations::namesCountTheRemainingSprints() {
    OperationsFixture f(thursday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
    f.load(doc);
    // Each new sprint follows the one before: 6 to 19 March, 20 March to 2 April, 3 to 16 April.
    // That is why the fourth starts on 17 April.
    const QString first = createSprint(f.store, QStringLiteral("b1"));
    const QString second = createSprint(f.store, QStringLiteral("b1"));
    const QString third = createSprint(f.store, QStringLiteral("b1"));
    QCOMPARE(sprintOf(f, third)->name, QStringLiteral("Sprint 3"));

    deleteSprint(f.store, first);
    deleteSprint(f.store, second);
    const QString fourth = createSprint(f.store, QStringLiteral("b1"));

    QCOMPARE(sprintOf(f, fourth)->name, QStringLiteral("Sprint 2"));
    QCOMPARE(sprintOf(f, fourth)->startDate, QStringLiteral("2025-04-17")); // after "Sprint 3", still planned
    // Three creations, two deletions and one more creation, each with its own entry.
    QCOMPARE(f.undoCount(), 6);
}

// Edits of one sprint in quick succession share an undo entry, so typing a goal does not fill the
// history. The second edit comes 1000 ms later on the scheduler and still joins the first.
void TestSprintOperations::updateSprintCoalescesPerSprint() {
    OperationsFixture f(thursday());
    const WorkspaceDocument before = sprintInProgress();
    f.load(before);

    updateSprint(f.store, QStringLiteral("sp1"), {{QStringLiteral("goal"), QStringLiteral("Ch")}});
    f.scheduler.advance(1000);
    updateSprint(f.store, QStringLiteral("sp1"), {{QStringLiteral("goal"), QStringLiteral("Checkout")}});
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Modifica sprint"));

    // No time passes before this edit, so it is the change of sprint that starts a second entry.
    updateSprint(f.store, QStringLiteral("sp2"), {{QStringLiteral("goal"), QStringLiteral("Pagamenti")}});
    QCOMPARE(f.undoCount(), 2);
    // After a further 1500 ms an edit of sp2 no longer joins the earlier one and gets its own
    // entry.
    f.scheduler.advance(1500);
    updateSprint(f.store, QStringLiteral("sp2"), {{QStringLiteral("name"), QStringLiteral("Sprint 2b")}});
    QCOMPARE(f.undoCount(), 3);
    updateSprint(f.store, QStringLiteral("missing"), {{QStringLiteral("goal"), QStringLiteral("x")}});
    QCOMPARE(f.undoCount(), 3);

    QCOMPARE(sprintOf(f, QStringLiteral("sp1"))->goal, QStringLiteral("Checkout"));
    // Four edits took effect but made three entries, so three undos reach the start. The last of
    // them takes back "Ch" and "Checkout" together.
    f.store.undo();
    f.store.undo();
    f.store.undo();
    QCOMPARE(f.data(), before);
}

// A future start moves to today and the end moves by the same number of days: 10 to 23 March is 13
// days apart, which gives 6 to 19 March. A start of today or earlier is left as it is.
void TestSprintOperations::startMovesFutureSprintToToday_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<QString>("expectedEnd");

    QTest::newRow("planned for next Monday moves to today") << "2025-03-10"
                                                            << "2025-03-23"
                                                            << "2025-03-06"
                                                            << "2025-03-19";
    // Clocks go forward on 30 March, so these 13 days last 311 hours instead of 312. Dividing by
    // 24 hours and dropping the remainder would give 12 days and an end on 18 March, so the length
    // has to be counted in calendar days.
    QTest::newRow("span across daylight saving keeps its days") << "2025-03-24"
                                                                << "2025-04-06"
                                                                << "2025-03-06"
                                                                << "2025-03-19";
    // Four days apart before and after: the length comes from the sprint itself, not from the 14
    // days of a new one.
    QTest::newRow("short sprint keeps its length") << "2025-04-01"
                                                   << "2025-04-05"
                                                   << "2025-03-06"
                                                   << "2025-03-10";
    QTest::newRow("starting today keeps its dates") << "2025-03-06"
                                                    << "2025-03-19"
                                                    << "2025-03-06"
                                                    << "2025-03-19";
    QTest::newRow("started in the past keeps its dates") << "2025-03-01"
                                                         << "2025-03-14"
                                                         << "2025-03-01"
                                                         << "2025-03-14";
}

void TestSprintOperations::startMovesFutureSprintToToday() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expectedStart);
    QFETCH(QString, expectedEnd);

    OperationsFixture f(thursday());
    WorkspaceDocument doc = sprintInProgress();
    // Added at the end, so sp1 keeps index 1 for the check below. Board b1 now holds an active
    // sprint already, and starting another one is not refused.
    doc.sprints.append(makeRecord<Sprint>(
        sprint(QStringLiteral("spNew"), QStringLiteral("b1"), QStringLiteral("planned"), start, end)));
    f.load(doc);

    startSprint(f.store, QStringLiteral("spNew"));

    const Ptr<Sprint> started = sprintOf(f, QStringLiteral("spNew"));
    QCOMPARE(started->state, QStringLiteral("active"));
    QCOMPARE(started->startDate, expectedStart);
    QCOMPARE(started->endDate, expectedEnd);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Avvia sprint"));
    // The sprint already active is left to the page, which offers "Avvia" only when none is.
    QCOMPARE(sprintOf(f, QStringLiteral("sp1")), doc.sprints[1]);
}

// A sprint has to be planned to be started. Closed, active and unknown ones are ignored without an
// error.
void TestSprintOperations::startingChangesNothing_data() {
    QTest::addColumn<QString>("sprintId");
    QTest::newRow("closed") << "sp0";
    QTest::newRow("already active") << "sp1";
    QTest::newRow("missing") << "nope";
}

void TestSprintOperations::startingChangesNothing() {
    QFETCH(QString, sprintId);
    OperationsFixture f(thursday());
    const WorkspaceDocument doc = sprintInProgress();
    f.load(doc);

    startSprint(f.store, sprintId);

    // Comparing the whole list also covers the missing id, where there is no single sprint to look
    // up.
    QCOMPARE(f.data().sprints, doc.sprints);
    QCOMPARE(f.undoCount(), 0);
}

// A destination counts only if it exists, is on the same board, is not closed and is not the
// sprint being closed. sp2 meets all of this; sp1, nope, sp0 and spx each fail one condition, and
// the cards then go to the backlog.
void TestSprintOperations::closeSumsPointsAndMovesUnfinished_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("expectedSprint"); // empty: the backlog
    QTest::addColumn<QString>("where");

    QTest::newRow("to the backlog") << "backlog"
                                    << ""
                                    << "nel backlog";
    QTest::newRow("to the next sprint") << "sp2"
                                        << "sp2"
                                        << "nello sprint successivo";
    QTest::newRow("to itself falls back to the backlog") << "sp1"
                                                         << ""
                                                         << "nel backlog";
    QTest::newRow("to a missing sprint falls back to the backlog") << "nope"
                                                                   << ""
                                                                   << "nel backlog";
    QTest::newRow("to a closed sprint falls back to the backlog") << "sp0"
                                                                  << ""
                                                                  << "nel backlog";
    QTest::newRow("to another board's sprint falls back to the backlog") << "spx"
                                                                         << ""
                                                                         << "nel backlog";
}

void TestSprintOperations::closeSumsPointsAndMovesUnfinished() {
    QFETCH(QString, destination);
    QFETCH(QString, expectedSprint);
    QFETCH(QString, where);

    OperationsFixture f(thursday());
    const WorkspaceDocument before = sprintInProgress();
    f.load(before);
    // Has to exist before the call below, because a spy records only signals sent after it was
    // created.
    QSignalSpy celebrations(&f.store, &AppStore::celebrationRequested);
    // Moves the clock a minute past the time the fixture was built, so stamps set by closing
    // differ from that earlier time. now must be read after this step.
    f.clock.advance(60'000);
    const qint64 now = f.clock.nowMs();

    closeSprint(f.store, QStringLiteral("sp1"), destination);

    const Ptr<Sprint> closed = sprintOf(f, QStringLiteral("sp1"));
    QCOMPARE(closed->state, QStringLiteral("closed"));
    QCOMPARE(closed->closedAt, now);
    QCOMPARE(closed->committedPoints, 8.0); // 3 + 5 + none; the archived card does not count
    QCOMPARE(closed->completedPoints, 5.0);

    // The table writes the backlog as an empty string, but a card in the backlog has a null sprint
    // id, so the value is converted before comparing.
    const Nullable<QString> target = expectedSprint.isEmpty() ? Nullable<QString>() : expectedSprint;
    // The text follows where the cards really went, not what was asked for: with destination
    // "nope" it has to say "nel backlog".
    const ActivityEntry moved{
        .at = now, .text = QStringLiteral("Riportata %1 alla chiusura di “Sprint 1”").arg(where), .extra = {}};
    for (const QString& id : {QStringLiteral("c3"), QStringLiteral("cNone")}) {
        const Ptr<Card> c = findCard(f.data(), id);
        QCOMPARE(c->sprintId, target);
        QCOMPARE(c->activity.size(), 2);
        QCOMPARE(c->activity.last(), moved);
        QCOMPARE(c->updatedAt, now);
    }
    // Done and archived cards stay in the closed sprint, untouched.
    QCOMPARE(findCard(f.data(), QStringLiteral("c5")), findCard(before, QStringLiteral("c5")));
    QCOMPARE(findCard(f.data(), QStringLiteral("cArchived")), findCard(before, QStringLiteral("cArchived")));
    // cNext already sits in sp2 and must not get an activity entry, even when sp2 receives the
    // moved cards.
    QCOMPARE(findCard(f.data(), QStringLiteral("cNext")), findCard(before, QStringLiteral("cNext")));

    // One signal for the whole close, not one for each card, with "sprint" as its first argument.
    QCOMPARE(celebrations.size(), 1);
    QCOMPARE(celebrations.first().first().toString(), QStringLiteral("sprint"));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Chiudi sprint"));

    // The sprint and its cards change under one entry, so a single undo has to bring back both.
    f.store.undo();
    QCOMPARE(f.data(), before);
}

void TestSprintOperations::closingClosedOrMissingSprintChangesNothing_data() {
    QTest::addColumn<QString>("sprintId");
    QTest::newRow("already closed keeps its figures") << "sp0";
    QTest::newRow("missing") << "nope";
}

void TestSprintOperations::closingClosedOrMissingSprintChangesNothing() {
    QFETCH(QString, sprintId);
    OperationsFixture f(thursday());
    WorkspaceDocument doc = sprintInProgress();
    // sp0 has no cards, so a recount would give 0. The figures 13 and 8 and the stamp 42 therefore
    // survive only if closing leaves the sprint alone. The record is replaced by a changed copy
    // before the document is loaded.
    Sprint closed = *doc.sprints[0];
    closed.committedPoints = 13;
    closed.completedPoints = 8;
    closed.closedAt = 42;
    doc.sprints[0] = makeRecord<Sprint>(closed);
    f.load(doc);
    QSignalSpy celebrations(&f.store, &AppStore::celebrationRequested);

    closeSprint(f.store, sprintId, QStringLiteral("backlog"));

    QCOMPARE(f.data(), doc);
    QCOMPARE(f.undoCount(), 0);
    // Nothing was closed, so there is nothing to celebrate either.
    QCOMPARE(celebrations.size(), 0);
}

// Unlike closing, deleting also releases done and archived cards, because no sprint record remains
// for them to point to.
void TestSprintOperations::deleteSprintReturnsCardsToBacklog() {
    OperationsFixture f(thursday());
    const WorkspaceDocument before = sprintInProgress();
    f.load(before);

    deleteSprint(f.store, QStringLiteral("sp1"));

    QVERIFY(!sprintOf(f, QStringLiteral("sp1")));
    for (const QString& id :
         {QStringLiteral("c3"), QStringLiteral("c5"), QStringLiteral("cNone"), QStringLiteral("cArchived")}) {
        QCOMPARE(findCard(f.data(), id)->sprintId, Nullable<QString>());
    }
    QCOMPARE(findCard(f.data(), QStringLiteral("cNext"))->sprintId, QStringLiteral("sp2"));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina sprint"));

    // The second call finds no sprint and adds no entry, so the one undo below still reverses the
    // first deletion.
    deleteSprint(f.store, QStringLiteral("sp1"));
    QCOMPARE(f.undoCount(), 1);

    f.store.undo();
    QCOMPARE(f.data(), before);
}

// The class with Q_OBJECT is declared in this .cpp, so the generated moc code has to be included
// after it for the test to link.
QTEST_GUILESS_MAIN(TestSprintOperations)
#include "tst_sprintoperations.moc"
