/*
 * Exercises the roadmap operations against the store held in an OperationsFixture. A test loads a
 * small document at a fixed time, calls one or more operations on f.store, and reads the result
 * back from f.data(), mostly through the lookup helpers. Beyond the changed fields, the tests
 * check what an operation leaves around it: undo steps and their labels, updatedAt stamps, links
 * from cards to initiatives, and in some cases the route and toasts. Order matters within a test,
 * because undo counts add up from the load on.
 */
#include "core/document/DocumentJson.h"
#include "core/roadmap/RoadmapOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Fixed start time for the fixtures, Tuesday 4 March 2025. The default dates expected below count
// from this day, so moving it means changing those dates too.
QDateTime tuesday() {
    return romeTime(2025, 3, 4, 10, 0);
}

// The id doubles as the title. The initiative sits in lane l1, so the roadmap that takes it must
// have a lane with that id; both roadmaps of twoRoadmaps do.
Initiative initiative(const QString& id) {
    Initiative item;
    item.id = id;
    item.title = id;
    item.laneId = QStringLiteral("l1");
    item.start = QStringLiteral("2025-03-01");
    item.end = QStringLiteral("2025-03-28");
    return item;
}

Card linkedCard(const QString& id, const Nullable<QString>& epicId) {
    Card c = card(id, QStringLiteral("b1"));
    c.epicId = epicId;
    return c;
}

// Roadmap r1 "Piano 2025" with initiatives i1 and i2, roadmap r2 with i3; cards c1, c2, c3 linked to them and c4
// to none.
WorkspaceDocument twoRoadmaps() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
    Roadmap first;
    first.id = QStringLiteral("r1");
    first.title = QStringLiteral("Piano 2025");
    first.lanes = {Lane{.id = QStringLiteral("l1"),
                        .name = QStringLiteral("Flusso"),
                        .color = QStringLiteral("teal"),
                        .workstreamId = std::nullopt,
                        .extra = {}}};
    first.items = {initiative(QStringLiteral("i1")), initiative(QStringLiteral("i2"))};
    // A stamp of 1 lies far before the fixture's clock, so a refreshed updatedAt cannot be
    // mistaken for the loaded one.
    first.createdAt = 1;
    first.updatedAt = 1;
    // A copy of the first roadmap, so r2 also has a lane l1. The lane deletion test relies on that
    // shared id to show that only the named roadmap is changed.
    Roadmap second = first;
    second.id = QStringLiteral("r2");
    second.title = QStringLiteral("Altro");
    second.items = {initiative(QStringLiteral("i3"))};
    doc.roadmaps = {makeRecord<Roadmap>(first), makeRecord<Roadmap>(second)};
    doc.cards = {makeRecord<Card>(linkedCard(QStringLiteral("c1"), QStringLiteral("i1"))),
                 makeRecord<Card>(linkedCard(QStringLiteral("c2"), QStringLiteral("i2"))),
                 makeRecord<Card>(linkedCard(QStringLiteral("c3"), QStringLiteral("i3"))),
                 makeRecord<Card>(linkedCard(QStringLiteral("c4"), std::nullopt))};
    return doc;
}

// An unknown id gives a null pointer, which the deletion test uses to see that r1 is gone.
Ptr<Roadmap> roadmapOf(const OperationsFixture& f, const QString& id) {
    return findRoadmap(f.data(), id);
}

// Searches one roadmap only, so an initiative held by another roadmap counts as not found and
// gives nullptr. The roadmap itself must exist. The pointer leads into the stored record, so the
// tests look the initiative up after the edits they check and do not hold it across one.
const Initiative* initiativeOf(const OperationsFixture& f, const QString& roadmapId, const QString& id) {
    const Ptr<Roadmap> roadmap = roadmapOf(f, roadmapId);
    for (const Initiative& item : roadmap->items) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// The card must exist. One without a link gives an empty value, which the tests compare with
// Nullable<QString>().
Nullable<QString> epicOf(const OperationsFixture& f, const QString& cardId) {
    return findCard(f.data(), cardId)->epicId;
}

// r1 with a second lane l2 holding i2.
WorkspaceDocument twoLanes() {
    WorkspaceDocument doc = twoRoadmaps();
    // Edits a copy of the roadmap's value and wraps it in a new record, while the record of r2 is
    // carried over as it is. i1 stays in l1, so each lane of r1 ends up with one initiative.
    Roadmap first = *doc.roadmaps[0];
    first.lanes.append(Lane{.id = QStringLiteral("l2"),
                            .name = QStringLiteral("Secondo"),
                            .color = QStringLiteral("rose"),
                            .workstreamId = std::nullopt,
                            .extra = {}});
    first.items[1].laneId = QStringLiteral("l2");
    doc.roadmaps = {makeRecord<Roadmap>(first), doc.roadmaps[1]};
    return doc;
}

// Lane ids of r1 in stored order, which is what moveLane changes.
QStringList laneIds(const OperationsFixture& f) {
    QStringList ids;
    for (const Lane& lane : roadmapOf(f, QStringLiteral("r1"))->lanes) {
        ids.append(lane.id);
    }
    return ids;
}

// Makes the callback that updateRoadmap runs on the roadmap it found. The title is captured by
// value, so the callback does not depend on the caller's argument staying alive. The document
// draft, which a change reaching beyond the roadmap could use, is ignored.
RoadmapChange retitle(const QString& title) {
    return [title](Roadmap& roadmap, DocumentDraft&) { roadmap.title = title; };
}

} // namespace

// Each test slot builds its own fixture, so no store, clock or undo history carries over from one
// test or data row to the next.
class TestRoadmapOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newRoadmapDefaults();
    void givenFieldsReplaceTheLanes();
    void updateRoadmapPassesOptions_data();
    void updateRoadmapPassesOptions();
    void updateRoadmapCoalescesOnGivenKey();
    void updateThatChangesNothingRecordsNothing_data();
    void updateThatChangesNothingRecordsNothing();
    void deleteRoadmapUnlinksCardsAndOffersUndo();
    void deletingMissingRoadmapDoesNothing();
    void newInitiativeSpan_data();
    void newInitiativeSpan();
    void initiativeOnMissingRoadmapIsNotCreated();
    void initiativeEditsCoalescePerFieldSet_data();
    void initiativeEditsCoalescePerFieldSet();
    void deleteInitiativeUnlinksItsCards();
    void roadmapFieldsFollowTheirOptions();
    void lanesAreAddedAndRenamedInOneStepPerBurst();
    void moveLane_data();
    void moveLane();
    void deleteLaneTakesItsInitiativesAndUnlinksTheirCards();
    void milestonesAreAddedEditedAndDeleted();
};

void TestRoadmapOperations::newRoadmapDefaults() {
    OperationsFixture f(tuesday());
    f.load(createEmptyDocument());

    const QString id = createRoadmap(f.store);

    QVERIFY(id.startsWith(u'r'));
    const Ptr<Roadmap> roadmap = roadmapOf(f, id);
    // QVERIFY leaves the test when it fails, so this check must stay ahead of the lines that read
    // through the pointer.
    QVERIFY(roadmap);
    QCOMPARE(roadmap->title, QStringLiteral("Nuova roadmap"));
    QCOMPARE(roadmap->icon, QStringLiteral("🗺️"));
    QCOMPARE(roadmap->description, QString());
    QCOMPARE(roadmap->workstreamId, Nullable<QString>());
    QCOMPARE(roadmap->lanes.size(), 2);
    QCOMPARE(roadmap->lanes[0].name, QStringLiteral("Flusso principale"));
    QCOMPARE(roadmap->lanes[0].color, QStringLiteral("periwinkle"));
    QCOMPARE(roadmap->lanes[1].name, QStringLiteral("Abilitatori"));
    QCOMPARE(roadmap->lanes[1].color, QStringLiteral("teal"));
    for (const Lane& lane : roadmap->lanes) {
        QVERIFY(lane.id.startsWith(u'l'));
        QCOMPARE(lane.workstreamId, Nullable<QString>());
    }
    // Two lanes made in the same call must still get different ids, because initiatives refer to
    // their lane by id.
    QVERIFY(roadmap->lanes[0].id != roadmap->lanes[1].id);
    QVERIFY(roadmap->items.isEmpty() && roadmap->milestones.isEmpty());
    QCOMPARE(roadmap->zoom, QStringLiteral("month"));
    QCOMPARE(roadmap->view, QStringLiteral("timeline"));
    QVERIFY(!roadmap->favorite.has_value());
    QCOMPARE(roadmap->createdAt, f.clock.nowMs());
    QCOMPARE(roadmap->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova roadmap"));
}

// Given lanes take the place of the two default ones, hence a count of 1 and not 3. They travel as
// a JSON array within the field list, and the nested workstreamId must come through as well.
void TestRoadmapOperations::givenFieldsReplaceTheLanes() {
    OperationsFixture f(tuesday());
    f.load(createEmptyDocument());
    const QJsonArray lanes{QJsonObject{{"id", "lx"}, {"name", "Unica"}, {"color", "rose"}, {"workstreamId", "w1"}}};

    const QString id = createRoadmap(f.store, {{QStringLiteral("title"), QStringLiteral("Q3")},
                                               {QStringLiteral("lanes"), lanes},
                                               {QStringLiteral("workstreamId"), QStringLiteral("w1")}});

    const Ptr<Roadmap> roadmap = roadmapOf(f, id);
    QCOMPARE(roadmap->title, QStringLiteral("Q3"));
    QCOMPARE(roadmap->workstreamId, QStringLiteral("w1"));
    QCOMPARE(roadmap->lanes.size(), 1);
    QCOMPARE(roadmap->lanes[0].name, QStringLiteral("Unica"));
    QCOMPARE(roadmap->lanes[0].workstreamId, QStringLiteral("w1"));
}

void TestRoadmapOperations::updateRoadmapPassesOptions_data() {
    QTest::addColumn<bool>("history");
    QTest::addColumn<int>("undoEntries");
    QTest::addColumn<int>("redoEntries");

    QTest::newRow("with history: an undo step that empties redo") << true << 1 << 0;
    QTest::newRow("without history: no step, redo kept") << false << 0 << 1;
}

void TestRoadmapOperations::updateRoadmapPassesOptions() {
    QFETCH(bool, history);
    QFETCH(int, undoEntries);
    QFETCH(int, redoEntries);

    OperationsFixture f(tuesday());
    f.load(twoRoadmaps());
    // Makes and undoes a rename of r2 to leave one redo entry to watch. The update under test must
    // clear that entry when it records history, giving 1 undo and 0 redo, and must keep it
    // otherwise, giving 0 and 1.
    updateRoadmap(f.store, QStringLiteral("r2"), QStringLiteral("Rinomina"), retitle(QStringLiteral("Altro 2")));
    f.store.undo();
    QCOMPARE(f.store.future().size(), 1u);
    // Moves the clock away from the time of the load, so the updatedAt check shows that the stamp
    // is taken when the update runs.
    f.clock.advance(5000);

    const bool changed = updateRoadmap(f.store, QStringLiteral("r1"), QStringLiteral("Nuova milestone"),
                                       [](Roadmap& roadmap, DocumentDraft&) {
                                           Milestone milestone;
                                           milestone.id = QStringLiteral("m1");
                                           milestone.title = QStringLiteral("Lancio");
                                           milestone.date = QStringLiteral("2025-04-01");
                                           roadmap.milestones.append(milestone);
                                       },
                                       {.history = history, .coalesce = {}});

    QVERIFY(changed);
    const Ptr<Roadmap> roadmap = roadmapOf(f, QStringLiteral("r1"));
    QCOMPARE(roadmap->milestones.size(), 1);
    QCOMPARE(roadmap->milestones[0].title, QStringLiteral("Lancio"));
    QCOMPARE(roadmap->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), undoEntries);
    QCOMPARE(int(f.store.future().size()), redoEntries);
    // Without history no step is recorded, so there is no label to compare.
    if (history) {
        QCOMPARE(f.lastLabel(), QStringLiteral("Nuova milestone"));
    }
}

void TestRoadmapOperations::updateRoadmapCoalescesOnGivenKey() {
    OperationsFixture f(tuesday());
    f.load(twoRoadmaps());
    // With this shared key the edits fall at 0, 1200 and 2700 on the scheduler. The gap of 1200 is
    // short enough to merge and the gap of 1500 is not, so the undo count goes from 1 to 2 only at
    // the third edit. A merge window changed past either gap breaks this test.
    const UpdateOptions typing{.history = true, .coalesce = QStringLiteral("roadmap:r1:title")};

    updateRoadmap(f.store, QStringLiteral("r1"), QStringLiteral("Rinomina roadmap"), retitle(QStringLiteral("P")),
                  typing);
    f.scheduler.advance(1200);
    updateRoadmap(f.store, QStringLiteral("r1"), QStringLiteral("Rinomina roadmap"), retitle(QStringLiteral("Pi")),
                  typing);
    QCOMPARE(f.undoCount(), 1);
    f.scheduler.advance(1500);
    updateRoadmap(f.store, QStringLiteral("r1"), QStringLiteral("Rinomina roadmap"), retitle(QStringLiteral("Pia")),
                  typing);
    QCOMPARE(f.undoCount(), 2);
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->title, QStringLiteral("Pia"));
}

void TestRoadmapOperations::updateThatChangesNothingRecordsNothing_data() {
    QTest::addColumn<QString>("roadmapId");
    QTest::addColumn<QString>("title");
    // Two ways for an update to come to nothing: the callback sets the title that r1 already has,
    // or no roadmap has the id and there is nothing to run it on.
    QTest::newRow("same title") << "r1"
                                << "Piano 2025";
    QTest::newRow("missing roadmap") << "nope"
                                     << "Altro titolo";
}

void TestRoadmapOperations::updateThatChangesNothingRecordsNothing() {
    QFETCH(QString, roadmapId);
    QFETCH(QString, title);
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = twoRoadmaps();
    f.load(before);
    f.clock.advance(5000);

    // The result tells whether anything changed, so both rows expect false.
    QVERIFY(!updateRoadmap(f.store, roadmapId, QStringLiteral("Rinomina"), retitle(title)));

    QCOMPARE(f.data(), before); // not even a fresh `updatedAt`
    QCOMPARE(f.undoCount(), 0);
}

void TestRoadmapOperations::deleteRoadmapUnlinksCardsAndOffersUndo() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = twoRoadmaps();
    f.load(before);
    // Opens the roadmap first, because deleting the one on show must send the route home. The test
    // for a missing roadmap starts from the same route and expects it to stay.
    f.store.navigate(Route::roadmap(QStringLiteral("r1")));

    deleteRoadmap(f.store, QStringLiteral("r1"));

    QVERIFY(!roadmapOf(f, QStringLiteral("r1")));
    // i1 and i2 go with r1, so c1 and c2 lose their links. c3 points at i3 in r2 and keeps its
    // own, and c4 had none to lose.
    QCOMPARE(epicOf(f, QStringLiteral("c1")), Nullable<QString>());
    QCOMPARE(epicOf(f, QStringLiteral("c2")), Nullable<QString>());
    QCOMPARE(epicOf(f, QStringLiteral("c3")), QStringLiteral("i3"));
    QCOMPARE(findCard(f.data(), QStringLiteral("c4")), findCard(before, QStringLiteral("c4")));
    QCOMPARE(f.store.route(), Route::home());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina roadmap “Piano 2025”"));
    // Takes a copy, so the action can run without relying on the store's toast list staying as it
    // is.
    const Toast toast = f.store.toasts().last();
    QCOMPARE(toast.text, QStringLiteral("Roadmap eliminata."));
    QCOMPARE(toast.actionLabel, QStringLiteral("Annulla"));

    // The toast's action takes back the whole deletion as one step: the roadmap and the card links
    // return together, and the undo history is empty again.
    toast.action();

    QCOMPARE(f.data(), before);
    QCOMPARE(f.undoCount(), 0);
}

void TestRoadmapOperations::deletingMissingRoadmapDoesNothing() {
    OperationsFixture f(tuesday());
    f.load(twoRoadmaps());
    f.store.navigate(Route::roadmap(QStringLiteral("r1")));

    deleteRoadmap(f.store, QStringLiteral("nope"));

    QCOMPARE(f.data().roadmaps.size(), 2);
    QCOMPARE(f.store.route(), Route::roadmap(QStringLiteral("r1")));
    QVERIFY(f.store.toasts().isEmpty());
    QCOMPARE(f.undoCount(), 0);
}

void TestRoadmapOperations::newInitiativeSpan_data() {
    QTest::addColumn<QString>("start"); // empty: not given
    QTest::addColumn<QString>("end");   // empty: not given
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<QString>("expectedEnd");

    // The span counts both its first and last day, so the end is the start plus 27 days: 4 March
    // gives 31 March. In the next row, 20 February plus 27 gives 19 March, as February 2025 has 28
    // days.
    QTest::newRow("no start: four weeks from today") << ""
                                                     << ""
                                                     << "2025-03-04"
                                                     << "2025-03-31";
    QTest::newRow("given start across February") << "2025-02-20"
                                                 << ""
                                                 << "2025-02-20"
                                                 << "2025-03-19";
    QTest::newRow("given start and end") << "2025-05-01"
                                         << "2025-05-10"
                                         << "2025-05-01"
                                         << "2025-05-10";
}

void TestRoadmapOperations::newInitiativeSpan() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expectedStart);
    QFETCH(QString, expectedEnd);

    OperationsFixture f(tuesday());
    f.load(twoRoadmaps());
    f.clock.advance(5000);
    FieldChanges fields{{QStringLiteral("laneId"), QStringLiteral("l1")}};
    // An empty column leaves the field out of the list, so that the operation picks its default.
    // Passing an empty string would test something else.
    if (!start.isEmpty()) {
        fields.append({QStringLiteral("start"), start});
    }
    if (!end.isEmpty()) {
        fields.append({QStringLiteral("end"), end});
    }

    const QString id = createInitiative(f.store, QStringLiteral("r1"), fields);

    QVERIFY(id.startsWith(u'i'));
    const Initiative* item = initiativeOf(f, QStringLiteral("r1"), id);
    QVERIFY(item);
    QCOMPARE(item->title, QStringLiteral("Nuova iniziativa"));
    QCOMPARE(item->laneId, QStringLiteral("l1"));
    QCOMPARE(item->start, expectedStart);
    QCOMPARE(item->end, expectedEnd);
    QCOMPARE(item->status, QStringLiteral("planned"));
    QCOMPARE(item->horizon, QStringLiteral("next"));
    QCOMPARE(item->ownerId, Nullable<QString>());
    QCOMPARE(item->color, Nullable<QString>());
    QCOMPARE(item->progress, 0.0);
    QVERIFY(item->autoProgress);
    QCOMPARE(item->createdAt, f.clock.nowMs());
    QCOMPARE(item->updatedAt, f.clock.nowMs());
    // A new initiative goes to the end of the list, here after i1 and i2, and the roadmap is
    // stamped along with it.
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->items.last().id, id);
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova iniziativa"));
}

void TestRoadmapOperations::initiativeOnMissingRoadmapIsNotCreated() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = twoRoadmaps();
    f.load(before);

    // A missing roadmap gives an empty id, by which a caller can tell that nothing was created.
    QCOMPARE(createInitiative(f.store, QStringLiteral("nope"), {{QStringLiteral("laneId"), QStringLiteral("l1")}}),
             QString());
    QCOMPARE(f.data(), before);
    QCOMPARE(f.undoCount(), 0);
}

void TestRoadmapOperations::initiativeEditsCoalescePerFieldSet_data() {
    QTest::addColumn<QStringList>("firstFields");
    QTest::addColumn<QStringList>("secondFields");
    QTest::addColumn<bool>("coalesce");
    QTest::addColumn<int>("undoEntries");

    // Merging depends on the field names in the order given: title then description does not merge
    // with description then title, though the fields are the same.
    const QStringList title{"title"};
    QTest::newRow("same field merges") << title << title << true << 1;
    QTest::newRow("another field splits") << title << QStringList{"description"} << true << 2;
    QTest::newRow("same fields in another order split")
        << QStringList{"title", "description"} << QStringList{"description", "title"} << true << 2;
    QTest::newRow("without coalescing each edit is a step") << title << title << false << 2;
}

void TestRoadmapOperations::initiativeEditsCoalescePerFieldSet() {
    QFETCH(QStringList, firstFields);
    QFETCH(QStringList, secondFields);
    QFETCH(bool, coalesce);
    QFETCH(int, undoEntries);

    OperationsFixture f(tuesday());
    const WorkspaceDocument before = twoRoadmaps();
    f.load(before);
    // Builds each value from a prefix and the field's own name, such as "atitle" and then
    // "btitle". The second edit therefore changes the field, and a value written to the wrong
    // field would show.
    auto edit = [&](const QStringList& fields, const QString& value) {
        FieldChanges changes;
        for (const QString& field : fields) {
            changes.append({field, value + field});
        }
        updateInitiative(f.store, QStringLiteral("r1"), QStringLiteral("i2"), changes, coalesce);
    };

    edit(firstFields, QStringLiteral("a"));
    // This gap is shorter than the 1200 that still merges in updateRoadmapCoalescesOnGivenKey, so
    // a split here comes from the fields or the flag and not from the time passed.
    f.scheduler.advance(1000);
    edit(secondFields, QStringLiteral("b"));

    const Initiative* item = initiativeOf(f, QStringLiteral("r1"), QStringLiteral("i2"));
    // Going through JSON lets the loop look values up by the field names of the data row. Only the
    // fields of the second edit are checked, as they hold the latest values.
    const QJsonObject stored = recordToJson(*item);
    for (const QString& field : secondFields) {
        QCOMPARE(stored.value(field).toString(), QStringLiteral("b") + field);
    }
    QCOMPARE(item->updatedAt, f.clock.nowMs());
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->updatedAt, f.clock.nowMs());
    // The neighbouring initiative must be left exactly as it was loaded.
    QCOMPARE(*initiativeOf(f, QStringLiteral("r1"), QStringLiteral("i1")), before.roadmaps[0]->items[0]);
    QCOMPARE(f.undoCount(), undoEntries);
    QCOMPARE(f.lastLabel(), QStringLiteral("Modifica iniziativa"));

    // Undoing until no step is left fits rows with one step and rows with two, and shows that
    // merging lost nothing on the way back to the loaded document.
    while (!f.store.past().empty()) {
        f.store.undo();
    }
    QCOMPARE(f.data(), before);
}

void TestRoadmapOperations::deleteInitiativeUnlinksItsCards() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = twoRoadmaps();
    f.load(before);

    deleteInitiative(f.store, QStringLiteral("r1"), QStringLiteral("i1"));

    QVERIFY(!initiativeOf(f, QStringLiteral("r1"), QStringLiteral("i1")));
    QVERIFY(initiativeOf(f, QStringLiteral("r1"), QStringLiteral("i2")));
    QCOMPARE(epicOf(f, QStringLiteral("c1")), Nullable<QString>());
    QCOMPARE(epicOf(f, QStringLiteral("c2")), QStringLiteral("i2"));
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina iniziativa"));

    // An initiative of another roadmap is not this roadmap's to delete.
    deleteInitiative(f.store, QStringLiteral("r1"), QStringLiteral("i3"));
    QCOMPARE(epicOf(f, QStringLiteral("c3")), QStringLiteral("i3"));
    QCOMPARE(f.undoCount(), 1);

    // One undo is enough, because the attempt on i3 recorded no step. It brings back both the
    // initiative and the link of c1.
    f.store.undo();
    QCOMPARE(f.data(), before);
}

void TestRoadmapOperations::roadmapFieldsFollowTheirOptions() {
    OperationsFixture f(tuesday());
    f.load(twoRoadmaps());

    // With history off, the field changes but no undo step appears. The second call below passes
    // no options and its label is found on a step, so recording is the default.
    editRoadmapFields(f.store, QStringLiteral("r1"), QStringLiteral("Zoom roadmap"),
                      {{QStringLiteral("zoom"), QStringLiteral("week")}}, {.history = false, .coalesce = {}});
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->zoom, QStringLiteral("week"));
    QCOMPARE(f.undoCount(), 0);

    editRoadmapFields(f.store, QStringLiteral("r1"), QStringLiteral("Workstream roadmap"),
                      {{QStringLiteral("workstreamId"), QStringLiteral("w1")}});
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->workstreamId, QStringLiteral("w1"));
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->id, QStringLiteral("r1"));
    QCOMPARE(f.lastLabel(), QStringLiteral("Workstream roadmap"));
}

void TestRoadmapOperations::lanesAreAddedAndRenamedInOneStepPerBurst() {
    OperationsFixture f(tuesday());
    f.load(twoRoadmaps());

    const QString id = addLane(f.store, QStringLiteral("r1"), QStringLiteral("Nuovo flusso"), QStringLiteral("sky"));
    QVERIFY(id.startsWith(u'l'));
    QCOMPARE(laneIds(f), QStringList({"l1", id}));
    const Lane& lane = roadmapOf(f, QStringLiteral("r1"))->lanes[1];
    QCOMPARE(lane.name, QStringLiteral("Nuovo flusso"));
    QCOMPARE(lane.color, QStringLiteral("sky"));
    QCOMPARE(lane.workstreamId, Nullable<QString>());
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuovo flusso"));
    // A missing roadmap gives an empty id and no undo step; a step from this call would raise the
    // count checked at the end to 3.
    QVERIFY(addLane(f.store, QStringLiteral("nope"), QStringLiteral("X"), QStringLiteral("sky")).isEmpty());

    // Both renames carry the same key with no time passing between them, so they form one step,
    // which makes 2 with the addition. The key contains the lane's id, so renames of different
    // lanes would not share it.
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("Ab")}) {
        editLane(f.store, QStringLiteral("r1"), id, QStringLiteral("Rinomina flusso"), {{QStringLiteral("name"), name}},
                 {.coalesce = QStringLiteral("lane:") + id});
    }
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->lanes[1].name, QStringLiteral("Ab"));
    QCOMPARE(f.undoCount(), 2);
    QCOMPARE(f.lastLabel(), QStringLiteral("Rinomina flusso"));
}

// Here step is the direction, 1 for down and -1 for up, while steps is the number of undo entries
// expected. Starting from l1, l2, moving l1 by 1 gives l2, l1. Moving it by -1 would leave the
// list, so neither the order nor the history changes.
void TestRoadmapOperations::moveLane_data() {
    QTest::addColumn<QString>("lane");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("steps");

    QTest::newRow("first down") << "l1" << 1 << QStringList{"l2", "l1"} << 1;
    QTest::newRow("last up") << "l2" << -1 << QStringList{"l2", "l1"} << 1;
    QTest::newRow("first up: nothing") << "l1" << -1 << QStringList{"l1", "l2"} << 0;
    QTest::newRow("last down: nothing") << "l2" << 1 << QStringList{"l1", "l2"} << 0;
    QTest::newRow("missing lane: nothing") << "lx" << 1 << QStringList{"l1", "l2"} << 0;
}

void TestRoadmapOperations::moveLane() {
    QFETCH(QString, lane);
    QFETCH(int, step);
    QFETCH(QStringList, expected);
    QFETCH(int, steps);

    OperationsFixture f(tuesday());
    f.load(twoLanes());
    // The namespace is needed: inside this slot the plain name finds the slot itself, which hides
    // the free function.
    velaro::moveLane(f.store, QStringLiteral("r1"), lane, step);

    QCOMPARE(laneIds(f), expected);
    QCOMPARE(f.undoCount(), steps);
}

void TestRoadmapOperations::deleteLaneTakesItsInitiativesAndUnlinksTheirCards() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = twoLanes();
    f.load(before);

    // l1 holds i1 and l2 holds i2, so deleting l1 takes i1 along and clears the link of c1, while
    // i2 and the link of c2 stay.
    deleteLane(f.store, QStringLiteral("r1"), QStringLiteral("l1"));

    QCOMPARE(laneIds(f), QStringList({"l2"}));
    QVERIFY(!initiativeOf(f, QStringLiteral("r1"), QStringLiteral("i1")));
    QVERIFY(initiativeOf(f, QStringLiteral("r1"), QStringLiteral("i2")));
    QCOMPARE(epicOf(f, QStringLiteral("c1")), Nullable<QString>());
    QCOMPARE(epicOf(f, QStringLiteral("c2")), QStringLiteral("i2"));
    // The other roadmap's lane of the same id is not touched.
    QCOMPARE(epicOf(f, QStringLiteral("c3")), QStringLiteral("i3"));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina flusso"));

    // The lane is already gone, so the repeat adds no step and the undo below takes back the first
    // deletion, with its initiative and card link.
    deleteLane(f.store, QStringLiteral("r1"), QStringLiteral("l1"));
    QCOMPARE(f.undoCount(), 1);

    f.store.undo();
    QCOMPARE(f.data(), before);
}

void TestRoadmapOperations::milestonesAreAddedEditedAndDeleted() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = twoRoadmaps();
    f.load(before);

    const QString id = addMilestone(f.store, QStringLiteral("r1"));
    QVERIFY(id.startsWith(u'm'));
    QCOMPARE(roadmapOf(f, QStringLiteral("r1"))->milestones.size(), 1);
    // This is a copy of the milestone, so it has to be read again after the edits.
    Milestone milestone = roadmapOf(f, QStringLiteral("r1"))->milestones[0];
    QCOMPARE(milestone.title, QStringLiteral("Milestone"));
    // The default date is two weeks after the fixture's day: 4 March plus 14 days.
    QCOMPARE(milestone.date, QStringLiteral("2025-03-18"));
    QCOMPARE(milestone.color, QStringLiteral("rose"));
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova milestone"));

    // The two title edits merge without a key from the caller, giving one step, or 2 with the
    // addition. The empty date is not taken over: the old date stays and the count does not rise.
    editMilestone(f.store, QStringLiteral("r1"), id, {{QStringLiteral("title"), QStringLiteral("L")}});
    editMilestone(f.store, QStringLiteral("r1"), id, {{QStringLiteral("title"), QStringLiteral("Lancio")}});
    editMilestone(f.store, QStringLiteral("r1"), id, {{QStringLiteral("date"), QString()}});
    milestone = roadmapOf(f, QStringLiteral("r1"))->milestones[0];
    QCOMPARE(milestone.title, QStringLiteral("Lancio"));
    QCOMPARE(milestone.date, QStringLiteral("2025-03-18"));
    QCOMPARE(f.undoCount(), 2);
    QCOMPARE(f.lastLabel(), QStringLiteral("Modifica milestone"));

    // Deleting is a step of its own and does not merge with the edits just before it, so the count
    // goes from 2 to 3.
    deleteMilestone(f.store, QStringLiteral("r1"), id);
    QVERIFY(roadmapOf(f, QStringLiteral("r1"))->milestones.isEmpty());
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina milestone"));
    QCOMPARE(f.undoCount(), 3);
}

// The moc output is included last, since it needs the class definition above it.
QTEST_GUILESS_MAIN(TestRoadmapOperations)
#include "tst_roadmapoperations.moc"
