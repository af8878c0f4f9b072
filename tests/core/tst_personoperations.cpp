/*
 * Checks creating, updating and deleting people through the store, together with the undo steps
 * these operations leave behind. Each case builds an OperationsFixture at a fixed time, loads a
 * document if it needs one, runs an operation on the fixture's store and then reads the data, the
 * undo count and the last label back. Two rules run through the cases: at most one person carries
 * the "me" mark, and one operation is undone as a whole.
 */
#include "core/domain/Vocabularies.h"
#include "core/operations/PersonOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// A fixed starting moment for every fixture, so nothing depends on when the tests run.
QDateTime tuesday() {
    return romeTime(2025, 3, 4, 9, 0);
}

// The id doubles as the name. The mark has three states: unset for someone who never had it, true,
// and false once it has been taken away.
Person person(const QString& id, std::optional<bool> isMe = std::nullopt) {
    Person p;
    p.id = id;
    p.name = id;
    p.isMe = isMe;
    return p;
}

// Null when nobody has the id, which the cases use to check that a person is gone.
Ptr<Person> personOf(const OperationsFixture& f, const QString& id) {
    return findPerson(f.data(), id);
}

// The ids of the people carrying the "me" mark.
QStringList marked(const OperationsFixture& f) {
    // Unset and false both count as not marked. Returning all marked ids lets a comparison catch a
    // second mark as well as a missing one.
    QStringList ids;
    for (const Ptr<Person>& p : f.data().people) {
        if (p->isMe.value_or(false))
            ids.append(p->id);
    }
    return ids;
}

// Anna (u1) owns a card, a workstream and an initiative and takes part in a note, next to Bruno (u2) who does the
// same elsewhere; a card holds Anna in a person property.
WorkspaceDocument teamWithReferences() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.people = {makeRecord<Person>(person(QStringLiteral("u1"), true)), makeRecord<Person>(person("u2"))};
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
    Card annas = card(QStringLiteral("c1"), QStringLiteral("b1"));
    annas.ownerId = QStringLiteral("u1");
    // The same id once more, as a plain property value; unlike the owner field, it is expected to
    // survive Anna's deletion.
    annas.props = {{QStringLiteral("pOwner"), QStringLiteral("u1")}};
    Card brunos = card(QStringLiteral("c2"), QStringLiteral("b1"));
    brunos.ownerId = QStringLiteral("u2");
    doc.cards = {makeRecord<Card>(annas), makeRecord<Card>(brunos)};
    Workstream ws;
    ws.id = QStringLiteral("w1");
    ws.ownerId = QStringLiteral("u1");
    doc.workstreams = {makeRecord<Workstream>(ws)};
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    Initiative first;
    first.id = QStringLiteral("i1");
    first.ownerId = QStringLiteral("u1");
    Initiative second;
    second.id = QStringLiteral("i2");
    second.ownerId = QStringLiteral("u2");
    // Both initiatives live in one roadmap record, so clearing Anna's ownership has to rewrite
    // that record without touching Bruno's entry.
    roadmap.items = {first, second};
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)};
    Note note;
    note.id = QStringLiteral("n1");
    // Anna is listed next to Bruno, so the check after deletion shows that only her entry goes and
    // the list is not emptied.
    note.participants = {QStringLiteral("u2"), QStringLiteral("u1")};
    doc.notes = {makeRecord<Note>(note)};
    return doc;
}

} // namespace

// Only the coalescing case is table-driven; its _data slot supplies the rows and has to keep the
// matching name.
class TestPersonOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createPersonDefaults();
    void createdFieldsWinButNotTheId();
    void createdMeTakesTheMark();
    void markingSecondMeClearsFirstInOneStep();
    void updateCoalescesPerPerson_data();
    void updateCoalescesPerPerson();
    void updateOfMissingPersonRecordsNothing();
    void deleteRemovesEveryReference();
    void deleteOfMissingPersonRecordsNothing();
};

void TestPersonOperations::createPersonDefaults() {
    OperationsFixture f(tuesday());
    const QString id = createPerson(f.store, {{QStringLiteral("name"), QStringLiteral("Anna")}});
    const Ptr<Person> created = personOf(f, id);
    QVERIFY(created);
    QVERIFY(id.startsWith(u'u'));
    QCOMPARE(created->name, QStringLiteral("Anna"));
    QCOMPARE(created->role, QString());
    QCOMPARE(created->email, QString());
    // No colour was given, so creation must have picked one that the palette knows.
    QVERIFY(paletteColor(created->color));
    // The mark stays unset and is not written as false, in line with a person who never had it.
    QCOMPARE(created->isMe, std::nullopt);
    // The creation time comes from the fixture's clock, which is why the two values can be
    // compared exactly.
    QCOMPARE(created->createdAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova persona “Anna”"));
    f.store.undo();
    QVERIFY(f.data().people.isEmpty());
}

void TestPersonOperations::createdFieldsWinButNotTheId() {
    OperationsFixture f(tuesday());
    const QString id = createPerson(f.store, {{QStringLiteral("name"), QStringLiteral("Bruno")},
                                              {QStringLiteral("role"), QStringLiteral("PM")},
                                              {QStringLiteral("color"), QStringLiteral("teal")},
                                              {QStringLiteral("id"), QStringLiteral("u-taken")}});
    // Role and colour given by the caller are taken over, but a given id is ignored in favour of a
    // generated one, the one createPerson returns.
    QVERIFY(id != u"u-taken");
    const Ptr<Person> created = personOf(f, id);
    QVERIFY(created);
    QCOMPARE(created->role, QStringLiteral("PM"));
    QCOMPARE(created->color, QStringLiteral("teal"));
}

void TestPersonOperations::createdMeTakesTheMark() {
    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.people = {makeRecord<Person>(person(QStringLiteral("u1"), true))};
    f.load(doc);
    const QString id =
        createPerson(f.store, {{QStringLiteral("name"), QStringLiteral("Io")}, {QStringLiteral("isMe"), true}});
    // The list holds the new id alone: creating a marked person also takes the mark from u1,
    // within the same undo step.
    QCOMPARE(marked(f), QStringList{id});
    QCOMPARE(f.undoCount(), 1);
    f.store.undo();
    // One undo both removes the new person and gives the mark back to u1.
    QCOMPARE(marked(f), QStringList{"u1"});
}

void TestPersonOperations::markingSecondMeClearsFirstInOneStep() {
    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.people = {makeRecord<Person>(person(QStringLiteral("u1"), true)), makeRecord<Person>(person("u2")),
                  makeRecord<Person>(person(QStringLiteral("u3")))};
    f.load(doc);
    // Fetched before the update so that the record can be compared with the one found afterwards.
    const Ptr<Person> untouched = personOf(f, QStringLiteral("u3"));

    updatePerson(f.store, QStringLiteral("u2"), {{QStringLiteral("isMe"), true}});
    QCOMPARE(marked(f), QStringList{"u2"});
    // The previous holder is set to false explicitly and does not return to unset.
    QCOMPARE(personOf(f, QStringLiteral("u1"))->isMe, false);
    // A person that never carried the mark is left as it was.
    QCOMPARE(personOf(f, QStringLiteral("u3")), untouched);
    // Two people changed, but as one step, so a single undo cannot leave the document with two
    // marks or none.
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Modifica persona"));

    f.store.undo();
    QCOMPARE(marked(f), QStringList{"u1"});
}

void TestPersonOperations::updateCoalescesPerPerson_data() {
    QTest::addColumn<QString>("secondPerson");
    QTest::addColumn<qint64>("pauseMs");
    QTest::addColumn<int>("undoSteps");

    // Edits to the same person merge while less than 1500 ms lie between them: 1499 gives one
    // step, exactly 1500 gives two. Another person starts a new step even after 10 ms.
    QTest::newRow("same person, quick") << "u1" << qint64(1499) << 1;
    QTest::newRow("same person, after a pause") << "u1" << qint64(1500) << 2;
    QTest::newRow("other person") << "u2" << qint64(10) << 2;
}

void TestPersonOperations::updateCoalescesPerPerson() {
    QFETCH(QString, secondPerson);
    QFETCH(qint64, pauseMs);
    QFETCH(int, undoSteps);

    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.people = {makeRecord<Person>(person(QStringLiteral("u1"))), makeRecord<Person>(person("u2"))};
    f.load(doc);
    updatePerson(f.store, QStringLiteral("u1"), {{QStringLiteral("role"), QStringLiteral("D")}});
    // Moves the fixture's simulated time forward by the pause, without any real waiting.
    f.scheduler.advance(pauseMs);
    updatePerson(f.store, secondPerson, {{QStringLiteral("role"), QStringLiteral("Dev")}});
    // The second edit must take effect whether or not it was merged; for the same person it
    // replaces "D" by "Dev".
    QCOMPARE(personOf(f, secondPerson)->role, QStringLiteral("Dev"));
    QCOMPARE(f.undoCount(), undoSteps);
}

void TestPersonOperations::updateOfMissingPersonRecordsNothing() {
    OperationsFixture f(tuesday());
    WorkspaceDocument doc = createEmptyDocument();
    doc.people = {makeRecord<Person>(person(QStringLiteral("u1"), true))};
    f.load(doc);
    const WorkspaceDocument before = f.data();
    // Asks for the mark on purpose: if the old mark were cleared before the person is looked up,
    // u1 would lose it here and the documents would differ.
    updatePerson(f.store, QStringLiteral("ghost"), {{QStringLiteral("isMe"), true}});
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(f.data() == before);
}

void TestPersonOperations::deleteRemovesEveryReference() {
    OperationsFixture f(tuesday());
    f.load(teamWithReferences());
    // Kept for two checks: that untouched records are still the same ones, and that undo restores
    // the whole document.
    const WorkspaceDocument before = f.data();

    deletePerson(f.store, QStringLiteral("u1"));
    QVERIFY(!personOf(f, QStringLiteral("u1")));
    // An owner field that held the deleted id becomes unset rather than an empty string, for the
    // card, the workstream and the initiative alike; Bruno's stay as they were.
    QCOMPARE(findCard(f.data(), QStringLiteral("c1"))->ownerId, std::nullopt);
    QCOMPARE(findCard(f.data(), QStringLiteral("c2"))->ownerId, QStringLiteral("u2"));
    QCOMPARE(findWorkstream(f.data(), QStringLiteral("w1"))->ownerId, std::nullopt);
    const Ptr<Roadmap> roadmap = findRoadmap(f.data(), QStringLiteral("r1"));
    QCOMPARE(roadmap->items[0].ownerId, std::nullopt);
    QCOMPARE(roadmap->items[1].ownerId, QStringLiteral("u2"));
    QCOMPARE(findNote(f.data(), QStringLiteral("n1"))->participants, QStringList{"u2"});
    // Property values keep the id: they show as empty.
    QCOMPARE(findCard(f.data(), QStringLiteral("c1"))->props.value(QStringLiteral("pOwner")).toString(),
             QStringLiteral("u1"));
    // Records without a reference keep their identity.
    QCOMPARE(findCard(f.data(), QStringLiteral("c2")), findCard(before, QStringLiteral("c2")));
    // The person list, a card, a workstream, a roadmap and a note all change, yet they form a
    // single undo step.
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina persona"));

    f.store.undo();
    QVERIFY(f.data() == before);
}

void TestPersonOperations::deleteOfMissingPersonRecordsNothing() {
    OperationsFixture f(tuesday());
    f.load(teamWithReferences());
    // The document is full of references, but none to this id, so the call must leave no empty
    // step in the undo history.
    deletePerson(f.store, QStringLiteral("ghost"));
    QCOMPARE(f.undoCount(), 0);
}

// A core application is enough, as no case shows any windows; the moc include belongs to the test
// class defined above.
QTEST_GUILESS_MAIN(TestPersonOperations)
#include "tst_personoperations.moc"
