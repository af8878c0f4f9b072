/*
 * Checks the JSON form in which records and changes travel: kind names, whole records in both
 * directions, and change envelopes as they are written and as they are accepted. The slots whose
 * names end in _data fill a table, and Qt Test runs the slot of the same name once for each row,
 * fetching the columns by name. Most checks go out and back, so a writer and a reader that drift
 * apart are caught here. Refused changes are tested through the optional result together with the
 * problem text.
 */
#include "core/json/JsonWriter.h"
#include "core/sync/SyncWire.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QtTest>

using namespace velaro;

namespace {

// Text that does not parse gives an empty object rather than an error, so a typo in a literal
// shows up as missing members.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// The array around the text lets a bare string such as "card:c1" go through QJsonDocument like an
// object or an array; the single element is then taken out again.
QJsonValue value(const char* json) {
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().first();
}

} // namespace

class TestSyncWire : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kindsAndKeys_data();
    void kindsAndKeys();
    void unknownKindNames();
    void recordsTravelWithUnknownMembers();
    void receivedRecordsAreNormalised();
    void personIsMeIsStrippedAndRestored_data();
    void personIsMeIsStrippedAndRestored();
    void changesAreWrittenCompactly_data();
    void changesAreWrittenCompactly();
    void receivedChangesAreChecked_data();
    void receivedChangesAreChecked();
};

void TestSyncWire::kindsAndKeys_data() {
    QTest::addColumn<EntityKind>("kind");
    QTest::addColumn<QString>("name");

    QTest::newRow("person") << EntityKind::Person << "person";
    QTest::newRow("workstream") << EntityKind::Workstream << "workstream";
    QTest::newRow("board") << EntityKind::Board << "board";
    QTest::newRow("card") << EntityKind::Card << "card";
    QTest::newRow("sprint") << EntityKind::Sprint << "sprint";
    QTest::newRow("roadmap") << EntityKind::Roadmap << "roadmap";
    QTest::newRow("note") << EntityKind::Note << "note";
    QTest::newRow("todo list") << EntityKind::TodoList << "todoList";
    QTest::newRow("todo") << EntityKind::Todo << "todo";
}

void TestSyncWire::kindsAndKeys() {
    QFETCH(EntityKind, kind);
    QFETCH(QString, name);
    QCOMPARE(entityKindName(kind), name);
    QCOMPARE(entityKindFromName(name), kind);
    QCOMPARE((ChangeOp{kind, QStringLiteral("x_1"), std::nullopt}.key()), name + QStringLiteral(":x_1"));
}

void TestSyncWire::unknownKindNames() {
    QCOMPARE(entityKindFromName(QStringLiteral("Card")), std::nullopt);
    QCOMPARE(entityKindFromName(QStringLiteral("todolist")), std::nullopt);
    QCOMPARE(entityKindFromName(QString()), std::nullopt);
}

// Members this version does not know go out and come back: a newer colleague's fields are not lost here.
void TestSyncWire::recordsTravelWithUnknownMembers() {
    ManualClock clock(1000);
    Card card;
    card.id = QStringLiteral("c1");
    card.boardId = QStringLiteral("b1");
    card.title = QStringLiteral("Rilascio");
    card.points = 5.0;
    // One plain number and one nested object, so the round trip covers both shapes of unknown
    // member.
    card.extra.insert(QStringLiteral("estimateHours"), 12);
    card.extra.insert(QStringLiteral("reviewer"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Lia")}});

    const QJsonObject wire = recordToWire(card);
    // Members held in extra are written at the top level of the wire object, beside title and the
    // other known ones, not under a key of their own.
    QCOMPARE(wire.value(QLatin1StringView("estimateHours")).toInt(), 12);
    QCOMPARE(wire.value(QLatin1StringView("title")).toString(), QStringLiteral("Rilascio"));
    QVERIFY(wire.value(QLatin1StringView("sprintId")).isNull()); // null members are sent as null

    const Ptr<Card> back = recordFromWire<Card>(wire, clock, std::nullopt);
    // Comparing whole cards also covers extra, so a member dropped on either leg fails here.
    QCOMPARE(*back, card);
}

// A record with missing or mistyped members is still accepted and filled in: the absent title
// becomes empty, null props become an empty object, and the absent times are taken from the clock,
// here 777.
void TestSyncWire::receivedRecordsAreNormalised() {
    ManualClock clock(777);
    const Ptr<Card> card = recordFromWire<Card>(
        object(R"({"id":"c9","boardId":"b1","points":"tre","props":null,"extra":1})"), clock, std::nullopt);
    QCOMPARE(card->id, QStringLiteral("c9"));
    QCOMPARE(card->title, QString());
    QCOMPARE(card->points, std::nullopt); // a value of the wrong type reads as the default
    QVERIFY(card->props.isEmpty());
    QCOMPARE(card->createdAt, 777);
    QCOMPARE(card->updatedAt, 777);
    // A wire member that happens to be called "extra" gets no special treatment: it is one more
    // unknown member and lands in the map under its own name.
    QCOMPARE(card->extra.value(QLatin1StringView("extra")).toInt(), 1);
}

// The mark depends on comparing the record's userId with the signed-in user, and the sender's isMe
// has no say. With u7 signed in, a record of u7 sent as false becomes true, and one of u8 sent as
// true becomes false. Without a userId, or with nobody signed in, the result is false.
void TestSyncWire::personIsMeIsStrippedAndRestored_data() {
    QTest::addColumn<QString>("received");
    QTest::addColumn<std::optional<QString>>("signedInUser");
    QTest::addColumn<bool>("isMe");

    QTest::newRow("my user id, sender said no")
        << R"({"id":"p_u7","userId":"u7","isMe":false})" << std::optional<QString>(QStringLiteral("u7")) << true;
    QTest::newRow("my user id, no mark sent")
        << R"({"id":"p_u7","userId":"u7"})" << std::optional<QString>(QStringLiteral("u7")) << true;
    QTest::newRow("another user, sender said yes")
        << R"({"id":"p_u8","userId":"u8","isMe":true})" << std::optional<QString>(QStringLiteral("u7")) << false;
    QTest::newRow("no user id on the record")
        << R"({"id":"u1","isMe":true})" << std::optional<QString>(QStringLiteral("u7")) << false;
    QTest::newRow("nobody signed in") << R"({"id":"p_u7","userId":"u7","isMe":true})" << std::optional<QString>()
                                      << false;
}

void TestSyncWire::personIsMeIsStrippedAndRestored() {
    QFETCH(QString, received);
    QFETCH(std::optional<QString>, signedInUser);
    QFETCH(bool, isMe);

    ManualClock clock;
    const Ptr<Person> person =
        recordFromWire<Person>(QJsonDocument::fromJson(received.toUtf8()).object(), clock, signedInUser);
    // The expected value is a set optional, so for other people the mark has to be false and not
    // merely absent.
    QCOMPARE(person->isMe, std::optional<bool>(isMe));
    // Going out again the mark is left behind, whatever it is.
    QVERIFY(!recordToWire(*person).contains(QLatin1StringView("isMe")));
    QCOMPARE(recordToWire(*person).value(QLatin1StringView("id")).toString(), person->id);
}

void TestSyncWire::changesAreWrittenCompactly_data() {
    QTest::addColumn<ChangeOp>("change");
    QTest::addColumn<QByteArray>("text");

    // A change without data is a removal, and on the wire that is spelled out as deleted true.
    QTest::newRow("a removal") << ChangeOp{EntityKind::TodoList, QStringLiteral("tl1"), std::nullopt}
                               << QByteArray(R"({"kind":"todoList","id":"tl1","deleted":true})");
    // QJsonObject keeps its keys sorted, so done comes before id in the expected text although id
    // is inserted first.
    QTest::newRow("a record") << ChangeOp{EntityKind::Todo, QStringLiteral("t1"),
                                          QJsonObject{{QStringLiteral("id"), QStringLiteral("t1")},
                                                      {QStringLiteral("done"), true}}}
                              << QByteArray(R"({"kind":"todo","id":"t1","data":{"done":true,"id":"t1"}})");
}

void TestSyncWire::changesAreWrittenCompactly() {
    QFETCH(ChangeOp, change);
    QFETCH(QByteArray, text);
    JsonWriter writer;
    writeChange(writer, change);
    // The comparison is byte for byte, so the order kind, id, data and the lack of spaces are part
    // of what is fixed here.
    QCOMPARE(writer.bytes(), text);
    // And it reads back as the same change.
    QCOMPARE(changeFromJson(QJsonDocument::fromJson(text).object()), change);
}

void TestSyncWire::receivedChangesAreChecked_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("accepted");
    // This column matters for accepted rows alone; refused rows carry false as a filler.
    QTest::addColumn<bool>("deletion");

    QTest::newRow("a record") << R"({"kind":"card","id":"c1","data":{"id":"c1","title":"X"}})" << true << false;
    QTest::newRow("deleted true") << R"({"kind":"card","id":"c1","deleted":true})" << true << true;
    QTest::newRow("deleted true wins over data")
        << R"({"kind":"card","id":"c1","deleted":true,"data":{"id":"c1"}})" << true << true;
    // Leaving data out means a removal, while the row further down with data set to null is
    // refused. The two cases must stay apart.
    QTest::newRow("no data: a removal") << R"({"kind":"note","id":"n1"})" << true << true;
    QTest::newRow("deleted false with data")
        << R"({"kind":"note","id":"n1","deleted":false,"data":{"id":"n1"}})" << true << false;
    QTest::newRow("not an object") << R"("card:c1")" << false << false;
    QTest::newRow("an array") << R"([{"kind":"card","id":"c1"}])" << false << false;
    QTest::newRow("unknown kind") << R"({"kind":"comment","id":"m1","data":{"id":"m1"}})" << false << false;
    QTest::newRow("kind of the wrong case") << R"({"kind":"Card","id":"c1","data":{"id":"c1"}})" << false << false;
    QTest::newRow("kind missing") << R"({"id":"c1","data":{"id":"c1"}})" << false << false;
    QTest::newRow("id missing") << R"({"kind":"card","data":{"id":"c1"}})" << false << false;
    QTest::newRow("id a number") << R"({"kind":"card","id":7,"data":{"id":7}})" << false << false;
    QTest::newRow("id empty") << R"({"kind":"card","id":"","data":{"id":""}})" << false << false;
    QTest::newRow("data null") << R"({"kind":"card","id":"c1","data":null})" << false << false;
    QTest::newRow("data an array") << R"({"kind":"card","id":"c1","data":[1,2]})" << false << false;
    QTest::newRow("data a text") << R"({"kind":"card","id":"c1","data":"c1"})" << false << false;
    // The id inside data has to repeat the id of the envelope. Here c2 stands against c1, so the
    // change is refused.
    QTest::newRow("data of another id") << R"({"kind":"card","id":"c1","data":{"id":"c2"}})" << false << false;
    QTest::newRow("data without an id") << R"({"kind":"card","id":"c1","data":{"title":"X"}})" << false << false;
}

void TestSyncWire::receivedChangesAreChecked() {
    QFETCH(QString, json);
    QFETCH(bool, accepted);
    QFETCH(bool, deletion);

    QString problem;
    const std::optional<ChangeOp> change = changeFromJson(value(json.toUtf8().constData()), &problem);
    QCOMPARE(change.has_value(), accepted);
    // The problem text is filled exactly when the change is refused; an accepted change must leave
    // it empty.
    QCOMPARE(problem.isEmpty(), accepted);
    // Refused rows have no change to look into, so the deletion check is skipped for them.
    if (change)
        QCOMPARE(!change->data.has_value(), deletion);
}

// Runs the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSyncWire)
#include "tst_syncwire.moc"
