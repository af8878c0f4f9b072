/*
 * Checks how an edit of one card field, named by a key, ends up in the stored card. Each test
 * builds a fresh fixture, whose constructor loads a document with one board and one filled card,
 * then calls editCardField on the fixture's store and looks at the result. Keys and JSON members
 * can differ: `owner` is written to `ownerId`, and a key starting with `p:` goes into `props`. The
 * later tests look at the undo history: which edits merge into one step and which record nothing.
 */
#include "core/document/DocumentJson.h"
#include "core/operations/CardFieldEdit.h"
#include "tests/core/OperationsFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// A card with every field set, so that each edit shows what it stores.
Card fullCard() {
    Card c = card(QStringLiteral("c1"), QStringLiteral("b1"));
    c.title = QStringLiteral("Prima");
    c.ownerId = QStringLiteral("p1");
    c.priority = QStringLiteral("high");
    c.type = QStringLiteral("story");
    c.points = 3;
    c.sprintId = QStringLiteral("sp1");
    c.epicId = QStringLiteral("i1");
    c.tags = {QStringLiteral("t1")};
    c.startDate = QStringLiteral("2025-03-01");
    c.dueDate = QStringLiteral("2025-03-10");
    c.props = {{QStringLiteral("x"), QStringLiteral("vecchio")}};
    return c;
}

// Loading happens in the constructor, so a test starts with c1 stored and an undo count of 0.
struct FieldEditFixture : OperationsFixture {
    FieldEditFixture() : OperationsFixture(romeTime(2025, 3, 4, 9)) {
        WorkspaceDocument doc = createEmptyDocument();
        doc.boards.append(makeRecord<Board>(board(QStringLiteral("b1"))));
        doc.cards.append(makeRecord<Card>(fullCard()));
        load(doc);
    }
    // Reads the current document on each call, so it also shows the card after an undo. The lookup
    // is dereferenced unchecked: c1 must exist.
    QJsonObject stored() const { return recordToJson(*findCard(data(), QStringLiteral("c1"))); }
};

} // namespace

class TestCardFieldEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What each key stores for a value, read back from the card as stored.
    void storesByKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("member"); // the card's JSON member written
        QTest::addColumn<QJsonValue>("stored");

        QTest::newRow("title") << "title" << QJsonValue("Nuova") << "title" << QJsonValue("Nuova");
        QTest::newRow("title cleared") << "title" << QJsonValue() << "title" << QJsonValue("");
        QTest::newRow("status") << "status" << QJsonValue("doing") << "status" << QJsonValue("doing");
        QTest::newRow("empty status changes nothing") << "status" << QJsonValue("") << "status" << QJsonValue("todo");
        QTest::newRow("owner") << "owner" << QJsonValue("p2") << "ownerId" << QJsonValue("p2");
        // A default QJsonValue is null, while a member absent from the object reads as undefined.
        // The two do not compare equal, so a cleared field must be present with null.
        QTest::newRow("owner cleared") << "owner" << QJsonValue() << "ownerId" << QJsonValue();
        QTest::newRow("priority cleared by an empty text")
            << "priority" << QJsonValue("") << "priority" << QJsonValue();
        QTest::newRow("type") << "type" << QJsonValue("bug") << "type" << QJsonValue("bug");
        QTest::newRow("sprint") << "sprint" << QJsonValue("sp2") << "sprintId" << QJsonValue("sp2");
        QTest::newRow("epic cleared") << "epic" << QJsonValue() << "epicId" << QJsonValue();
        QTest::newRow("points as a number") << "points" << QJsonValue(8) << "points" << QJsonValue(8);
        QTest::newRow("points from a text") << "points" << QJsonValue("0.5") << "points" << QJsonValue(0.5);
        // Zero is a value of its own and must not be taken for a cleared field.
        QTest::newRow("points zero") << "points" << QJsonValue("0") << "points" << QJsonValue(0);
        QTest::newRow("points cleared by an empty text") << "points" << QJsonValue("") << "points" << QJsonValue();
        // Text that does not parse as a number clears the field: the 3 from fullCard() is gone,
        // not kept.
        QTest::newRow("points that are no number") << "points" << QJsonValue("tre") << "points" << QJsonValue();
        QTest::newRow("tags") << "tags" << QJsonValue(QJsonArray{"t2", "t3"}) << "tags"
                              << QJsonValue(QJsonArray{"t2", "t3"});
        // Tags clear to an empty array, not to null as the owner or the epic do.
        QTest::newRow("tags cleared") << "tags" << QJsonValue() << "tags" << QJsonValue(QJsonArray{});
        QTest::newRow("start date") << "startDate" << QJsonValue("2025-03-05") << "startDate"
                                    << QJsonValue("2025-03-05");
        QTest::newRow("due date cleared") << "dueDate" << QJsonValue("") << "dueDate" << QJsonValue();
    }
    void storesByKey() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, member);
        QFETCH(QJsonValue, stored);
        FieldEditFixture f;
        editCardField(f.store, QStringLiteral("c1"), key, value);
        QCOMPARE(f.stored().value(member), stored);
    }

    void customPropertiesGoIntoProps_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("text") << QJsonValue("nuovo") << QJsonValue("nuovo");
        QTest::newRow("number") << QJsonValue(4.5) << QJsonValue(4.5);
        QTest::newRow("options") << QJsonValue(QJsonArray{"o1"}) << QJsonValue(QJsonArray{"o1"});
        QTest::newRow("cleared") << QJsonValue() << QJsonValue(QJsonValue::Null);
    }
    void customPropertiesGoIntoProps() {
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, stored);
        FieldEditFixture f;
        editCardField(f.store, QStringLiteral("c1"), QStringLiteral("p:x"), value);
        const QJsonObject props = f.stored().value(QStringLiteral("props")).toObject();
        // Clearing keeps the key with a null value instead of removing it from props.
        QVERIFY(props.contains(QStringLiteral("x")));
        QCOMPARE(props.value(QStringLiteral("x")), stored);
    }

    void aBurstOnOneFieldIsOneUndoStep() {
        FieldEditFixture f;
        // The test lets no time pass between the three edits, so they merge into one step.
        for (const QString& title : {QStringLiteral("N"), QStringLiteral("Nu"), QStringLiteral("Nuo")}) {
            editCardField(f.store, QStringLiteral("c1"), QStringLiteral("title"), title);
        }
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.lastLabel(), QStringLiteral("Modifica card"));
        // Another field is a step of its own.
        editCardField(f.store, QStringLiteral("c1"), QStringLiteral("points"), 5);
        QCOMPARE(f.undoCount(), 2);
        // The first undo takes back the points, the second the whole burst, so the title goes from
        // `Nuo` straight to `Prima`.
        f.store.undo();
        f.store.undo();
        QCOMPARE(f.stored().value(QStringLiteral("title")), QJsonValue("Prima"));
    }

    void nothingToEdit_data() {
        QTest::addColumn<QString>("cardId");
        QTest::addColumn<QString>("key");
        QTest::newRow("unknown key") << "c1"
                                     << "colour";
        // The prefix alone names no property, so nothing may be stored under an empty key.
        QTest::newRow("property without id") << "c1"
                                             << "p:";
        QTest::newRow("missing card") << "c9"
                                      << "title";
    }
    void nothingToEdit() {
        QFETCH(QString, cardId);
        QFETCH(QString, key);
        FieldEditFixture f;
        const WorkspaceDocument before = f.data();
        editCardField(f.store, cardId, key, QJsonValue("x"));
        QVERIFY(f.data().cards == before.cards);
        QCOMPARE(f.undoCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCardFieldEdit)
#include "tst_cardfieldedit.moc"
