/*
 * Checks how workspace JSON becomes a document and goes back to text. Most tests feed a short JSON
 * text to the parse helper, serialize the result and inspect either the records or the saved
 * members. Together they fix the contract of the format: text that is not JSON is an error, JSON
 * of an unexpected shape falls back to defaults, unknown members survive, and members come out in
 * a fixed order. Instants missing from the input are taken from the clock passed in, so a
 * ManualClock keeps the results repeatable.
 */
#include "core/document/DocumentJson.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace velaro;

namespace {

const qint64 kNow = 1741078800000; // 2025-03-04 10:00 in Rome

// For input that must parse. qFatal ends the whole test program if it does not, so tests about
// invalid text call parseDocument themselves and look at the error.
WorkspaceDocument parse(const QByteArray& json, const Clock& clock) {
    DocumentParseResult result = parseDocument(json, clock);
    if (!result.document) {
        qFatal("not JSON: %s", qPrintable(result.error));
    }
    return *result.document;
}

// Shorthand for tests that do not care about time. The clock stands still at kNow, so a missing
// instant reads as kNow and two parses of one text can be compared. The text ends at its first
// NUL.
WorkspaceDocument parse(const char* json) {
    static const ManualClock clock(kNow);
    return parse(QByteArray(json), clock);
}

// Reads saved bytes back with Qt's parser, so members can be checked without relying on
// parseDocument. Bytes that do not hold an object give an empty one.
QJsonObject asObject(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nonObjectGivesEmptyDocument_data();
    void nonObjectGivesEmptyDocument();
    void textThatIsNotJsonIsAnError_data();
    void textThatIsNotJsonIsAnError();
    void loneSurrogatesReadAsReplacementCharacters_data();
    void loneSurrogatesReadAsReplacementCharacters();
    void emptyDocumentShape();
    void fullDocumentRoundTripsByteForByte();
    void unknownMembersSurvive();
    void versionIsAlwaysOne();
    void collectionsThatAreNotArraysBecomeEmpty();
    void recordsThatAreNotObjectsAreKept();
    void boardAndViewDefaults();
    void cardDefaultsKeepStoredNulls();
    void nullableTextsKeepNullApartFromEmpty_data();
    void nullableTextsKeepNullApartFromEmpty();
    void wrongTypesReadAsDefaults_data();
    void wrongTypesReadAsDefaults();
    void absentInstantsTakeNowOfEachLoad();
    void noteAndTodoDefaults();
    void settingsDefaultsAndPassThrough();
    void optionalMembersStayAbsent();
    void indentedOutputMatchesTwoBlankStyle();
    void normalizeFromParsedValue();
    void singleRecordIsNormalised();
    void helpersFindRecords();
};

// Valid JSON whose top level is not an object. This is accepted as an empty document, whereas text
// that is not JSON at all is refused with an error.
void TestDocument::nonObjectGivesEmptyDocument_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("number") << QByteArray("42");
    // An object inside the array does not count, even though it has a member that a document would
    // have.
    QTest::newRow("array") << QByteArray("[{\"cards\":[]}]");
    QTest::newRow("string") << QByteArray("\"velaro\"");
    QTest::newRow("boolean") << QByteArray("true");
}

void TestDocument::nonObjectGivesEmptyDocument() {
    QFETCH(QByteArray, json);
    const WorkspaceDocument document = parse(json.constData());
    // Comparing the saved bytes covers the members and the default settings in one check.
    QCOMPARE(serializeDocument(document), serializeDocument(createEmptyDocument()));
    QCOMPARE(document.version, 1);
}

// Messages give line and column counted from 1. Text that ends too early is reported one place
// after its last character.
void TestDocument::textThatIsNotJsonIsAnError_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("il file è vuoto");
    QTest::newRow("blanks only") << QByteArray(" \n\t ") << QStringLiteral("il file è vuoto");
    // The text has 11 characters, so the missing part would begin at column 12.
    QTest::newRow("cut short") << QByteArray("{\"cards\": [")
                               << QStringLiteral("testo non valido alla riga 1, colonna 12");
    // The column starts again on each line: two blanks, the name with its quotes, colon, blank,
    // quote and two letters make 17, so the end is at 18.
    QTest::newRow("open string on line 3") << QByteArray("{\n  \"version\": 1,\n  \"userName\": \"Gi")
                                           << QStringLiteral("testo non valido alla riga 3, colonna 18");
    // The first è is the 11th character but the 12th byte, because the à before it takes two bytes
    // in UTF-8.
    QTest::newRow("columns count characters")
        << QByteArray("{\"città\": è}") << QStringLiteral("testo non valido alla riga 1, colonna 11");
}

void TestDocument::textThatIsNotJsonIsAnError() {
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    // The system clock will do here: the input is refused, so no instant reaches the result.
    const DocumentParseResult result = parseDocument(json, systemClock());
    QVERIFY(!result.document);
    QCOMPARE(result.error, error);
}

void TestDocument::loneSurrogatesReadAsReplacementCharacters_data() {
    QTest::addColumn<QByteArray>("escaped");
    QTest::addColumn<QString>("title");
    const QString replacement(QChar(0xFFFD));
    // An escape has exactly four hex digits, so the b after d83d is a letter of the text and must
    // remain.
    QTest::newRow("lone high") << QByteArray(R"(a\ud83db)") << u'a' + replacement + u'b';
    QTest::newRow("lone low") << QByteArray(R"(\ude00)") << replacement;
    // The escape after the high surrogate is a plain A. It must not be swallowed as the second
    // half of a pair.
    QTest::newRow("high then a letter escape") << QByteArray(R"(\ud83d\u0041)") << replacement + u'A';
    // The first high surrogate is replaced, while the second joins the low one to make U+1F600.
    // Replacing both would destroy a valid character.
    QTest::newRow("two highs, the second paired")
        << QByteArray(R"(\ud83d\ud83d\ude00)") << replacement + QString::fromUtf8("\xF0\x9F\x98\x80");
    // Both halves are present but in the wrong order, so they form no pair and give two
    // replacement characters.
    QTest::newRow("low before high") << QByteArray(R"(\ude00\ud83d)") << replacement + replacement;
    QTest::newRow("escaped backslash before u")
        << QByteArray(R"(\\ud83d \ud83d)") << QStringLiteral("\\ud83d ") + replacement;
    // Nothing follows the surrogate but the closing quote, so looking ahead for its partner must
    // stop there.
    QTest::newRow("at the very end") << QByteArray(R"(x\udbff)") << u'x' + replacement;
}

// What our writer (and a browser's) writes for a text holding a lone surrogate reads back, instead of the whole
// file failing: only that unit changes.
void TestDocument::loneSurrogatesReadAsReplacementCharacters() {
    QFETCH(QByteArray, escaped);
    QFETCH(QString, title);
    // The second card holds a correct pair after the damaged text, to show that the rest of the
    // file is read unchanged.
    const QByteArray json =
        R"({"cards":[{"id":"c1","title":")" + escaped + R"("},{"id":"c2","title":"\ud83d\ude00"}]})";
    const WorkspaceDocument document = parse(json.constData());
    QCOMPARE(document.cards.size(), 2);
    QCOMPARE(document.cards.at(0)->title, title);
    QCOMPARE(document.cards.at(1)->title, QString::fromUtf8("\xF0\x9F\x98\x80"));
}

// Spells out the bytes of an empty document. Empty collections and default settings are written,
// not left out, and the order of the members is part of the expectation.
void TestDocument::emptyDocumentShape() {
    QCOMPARE(serializeDocument(createEmptyDocument()),
             QByteArray(R"({"version":1,"people":[],"workstreams":[],"boards":[],"cards":[],"sprints":[],)"
                        R"("roadmaps":[],"notes":[],"todoLists":[],"todos":[],"settings":{"theme":"system",)"
                        R"("userName":"","onboarded":false,"lastBackup":null,"density":"comfortable"}})"));
}

void TestDocument::fullDocumentRoundTripsByteForByte() {
    // Every record with every field, members in their written order, unknown members after them.
    const QByteArray stored = test::readTestData(QStringLiteral("workspace-full.json"));
    const WorkspaceDocument document = parse(stored, ManualClock(kNow));
    QCOMPARE(QString::fromUtf8(serializeDocument(document)), QString::fromUtf8(stored));
    QCOMPARE(document.cards.size(), 1);
    QCOMPARE(document.cards[0]->title, QStringLiteral("Perché “virgolette” \"e\" \\ barre\n"));
    // 1500.25 and the 8.5 below have exact binary forms, so writing and reading them loses
    // nothing.
    QCOMPARE(document.cards[0]->rank, 1500.25);
    // The limit is optional: std::nullopt would mean that none is set, which is different from 0.
    QCOMPARE(document.boards[0]->statuses[1].wipLimit, std::optional<double>(3));
    QCOMPARE(document.sprints[0]->completedPoints, std::optional<double>(8.5));
}

// Puts members the document types do not know at several depths: the top level, the settings, a
// card, a checklist entry and the sort of a view. Each must be found in the same place after a
// save.
void TestDocument::unknownMembersSurvive() {
    const WorkspaceDocument document =
        parse(R"({"plugins":{"a":[1,{"b":null}]},"settings":{"accent":"teal"},)"
              R"("cards":[{"id":"c1","legacyScore":7,"checklist":[{"id":"k","x":1}]}],)"
              R"("boards":[{"id":"b","views":[{"id":"v","sort":{"key":"title","nulls":"last"}}]}]})");
    const QJsonObject saved = asObject(serializeDocument(document));
    QCOMPARE(saved["plugins"].toObject()["a"].toArray()[1].toObject()["b"], QJsonValue(QJsonValue::Null));
    QCOMPARE(saved["settings"].toObject()["accent"].toString(), QStringLiteral("teal"));
    const QJsonObject card = saved["cards"].toArray()[0].toObject();
    QCOMPARE(card["legacyScore"].toInt(), 7);
    QCOMPARE(card["checklist"].toArray()[0].toObject()["x"].toInt(), 1);
    const QJsonObject sort =
        saved["boards"].toArray()[0].toObject()["views"].toArray()[0].toObject()["sort"].toObject();
    QCOMPARE(sort["nulls"].toString(), QStringLiteral("last"));
    QCOMPARE(sort["key"].toString(), QStringLiteral("title"));
    // The input has no desc. The fallback passed to toBool is true, so the check fails unless
    // false was really written.
    QCOMPARE(sort["desc"].toBool(true), false);

    // The members are written in their fixed order, other members after them.
    const QByteArray text = serializeDocument(document);
    QVERIFY(text.indexOf("\"settings\"") < text.indexOf("\"plugins\""));
    QVERIFY(text.indexOf("\"todos\"") < text.indexOf("\"settings\""));
}

// The version read from the file is ignored, whether it is a number or a text; the save says 1.
void TestDocument::versionIsAlwaysOne() {
    QCOMPARE(parse(R"({"version":7})").version, 1);
    QVERIFY(serializeDocument(parse(R"({"version":"7"})")).startsWith("{\"version\":1,"));
}

// Gives each of the nine collections a value that is not an array. They are dropped without an
// error, and the result saves like an empty document.
void TestDocument::collectionsThatAreNotArraysBecomeEmpty() {
    const WorkspaceDocument document =
        parse(R"({"people":{},"workstreams":null,"boards":"x","cards":3,"sprints":true,"roadmaps":{"a":1},)"
              R"("notes":null,"todoLists":"","todos":{}})");
    QCOMPARE(serializeDocument(document), serializeDocument(createEmptyDocument()));
}

// An entry that is not an object still takes its place as a record filled with defaults. Three
// entries give three cards, the real one stays at index 2, and the first has the clock's time as
// its creation instant.
void TestDocument::recordsThatAreNotObjectsAreKept() {
    const WorkspaceDocument document = parse(R"({"cards":[5,null,{"id":"c1"}],"people":[[]]})");
    QCOMPARE(document.cards.size(), 3);
    QCOMPARE(document.cards[2]->id, QStringLiteral("c1"));
    QCOMPARE(document.cards[0]->createdAt, kNow);
    // The inner array is an entry of the wrong type too, so it counts as one person.
    QCOMPARE(document.people.size(), 1);
}

void TestDocument::boardAndViewDefaults() {
    const WorkspaceDocument document = parse(R"({"boards":[{"id":"b1","views":[{"id":"v1","type":"table"}]}]})");
    QCOMPARE(document.boards.size(), 1);
    const Board& board = *document.boards[0];
    QVERIFY(board.statuses.isEmpty() && board.tags.isEmpty() && board.properties.isEmpty() &&
            board.cardTemplates.isEmpty());
    QCOMPARE(board.views.size(), 1);
    const QJsonObject view =
        asObject(serializeDocument(document))["boards"].toArray()[0].toObject()["views"].toArray()[0].toObject();
    // A missing groupBy stays out of the save, while the members checked below are filled in with
    // defaults.
    QVERIFY(!view.contains("groupBy"));
    QCOMPARE(view["type"].toString(), QStringLiteral("table"));
    QCOMPARE(view["filters"].toArray(), QJsonArray());
    QCOMPARE(view["filterMode"].toString(), QStringLiteral("and"));
    QCOMPARE(view["hiddenGroups"].toArray(), QJsonArray());
    QCOMPARE(view["collapsedGroups"].toArray(), QJsonArray());
    QCOMPARE(view["visibleFields"].toArray(), QJsonArray());
    QCOMPARE(view["columnWidths"].toObject(), QJsonObject());
    QCOMPARE(view["calculations"].toObject(), QJsonObject());
    QCOMPARE(view["columnMetric"].toString(), QStringLiteral("count"));
    QCOMPARE(view["dateField"].toString(), QStringLiteral("dueDate"));
    // Without a stored sort the view is in manual order, and both members of the sort are written.
    QCOMPARE(view["sort"].toObject(), QJsonObject({{"key", "manual"}, {"desc", false}}));
}

// Mixes nulls and a wrong type in one card. A null is kept where the field can hold one (points,
// sprintId); props becomes an empty map and the tags, given as a text, an empty list.
void TestDocument::cardDefaultsKeepStoredNulls() {
    const WorkspaceDocument document = parse(R"({"cards":[{"id":"c1","points":null,"props":null,"tags":"x",)"
                                             R"("priority":"high","sprintId":null}]})");
    const Card& card = *document.cards[0];
    QCOMPARE(card.points, std::nullopt);
    QCOMPARE(card.title, QString());
    QCOMPARE(card.props, PropertyValues());
    QVERIFY(card.tags.isEmpty());
    QCOMPARE(card.priority, std::optional<QString>(QStringLiteral("high")));
    // The rank has no "unset" state, so a missing one is 0.
    QCOMPARE(card.rank, 0.0);
    QCOMPARE(card.createdAt, kNow);
    QCOMPARE(card.updatedAt, kNow);
    const QJsonObject saved = asObject(serializeDocument(document))["cards"].toArray()[0].toObject();
    // isNull alone does not show that the member was written, so its presence is checked first.
    QVERIFY(saved.contains("points") && saved["points"].isNull());
    QVERIFY(saved["completedAt"].isNull());
    QCOMPARE(saved["description"].toString(), QString());
    // An optional flag that was not in the input is omitted, in contrast to completedAt, which is
    // written as null.
    QVERIFY(!saved.contains("archived"));
}

// Crosses 18 optional members of five collections with three values, 54 rows in all. A row is
// named after its collection, member and value, so a failure says which combination broke.
void TestDocument::nullableTextsKeepNullApartFromEmpty_data() {
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("stored");
    const QList<QPair<QString, QStringList>> members = {
        {"cards", {"ownerId", "priority", "type", "sprintId", "epicId", "startDate", "dueDate"}},
        {"todos", {"dueDate", "myDay", "priority", "listId", "cardId", "noteId"}},
        {"notes", {"workstreamId", "boardId", "meetingAt"}},
        {"boards", {"workstreamId"}},
        {"workstreams", {"ownerId"}},
    };
    const QList<QPair<const char*, QJsonValue>> values = {
        {"null", QJsonValue(QJsonValue::Null)}, {"empty", QJsonValue("")}, {"text", QJsonValue("x1")}};
    for (const auto& [collection, names] : members) {
        for (const QString& member : names) {
            for (const auto& [valueName, value] : values) {
                QTest::addRow("%s %s %s", qPrintable(collection), qPrintable(member), valueName)
                    << collection << member << value;
            }
        }
    }
}

// Null and "" are different values of an optional text: each is read, kept and written back as it was.
void TestDocument::nullableTextsKeepNullApartFromEmpty() {
    QFETCH(QString, collection);
    QFETCH(QString, member);
    QFETCH(QJsonValue, stored);
    // The record holds an id and the one member under test; the others come from the defaults.
    const QJsonObject record{{"id", "r1"}, {member, stored}};
    const QByteArray json = QJsonDocument(QJsonObject{{collection, QJsonArray{record}}}).toJson();
    const WorkspaceDocument document = parse(json.constData());
    const QByteArray saved = serializeDocument(document);
    const QJsonValue written = asObject(saved)[collection].toArray()[0].toObject()[member];
    // The type is compared first: a null that turned into "", or the reverse, shows up as a change
    // of type.
    QCOMPARE(written.type(), stored.type());
    QCOMPARE(written, stored);
    // Saving what was just saved must change nothing, so the filled-in defaults are stable from
    // the second load on.
    QCOMPARE(serializeDocument(parse(saved.constData())), saved);
}

// Covers members of the wrong type. They are not converted, even where the meaning seems clear,
// but replaced by the field's default: empty text, 0, false, an empty list, null, or the clock's
// time.
void TestDocument::wrongTypesReadAsDefaults_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("card title null") << QByteArray(R"({"cards":[{"title":null}]})") << "cards"
                                     << "title" << QJsonValue("");
    QTest::newRow("card title number") << QByteArray(R"({"cards":[{"title":12}]})") << "cards"
                                       << "title" << QJsonValue("");
    QTest::newRow("card rank text") << QByteArray(R"({"cards":[{"rank":"5"}]})") << "cards"
                                    << "rank" << QJsonValue(0);
    // The text "3" does not become 3. Points can be unset, so the default is null and not 0,
    // unlike rank above.
    QTest::newRow("card points text") << QByteArray(R"({"cards":[{"points":"3"}]})") << "cards"
                                      << "points" << QJsonValue(QJsonValue::Null);
    // Dates are stored as text, so a number that looks like a date is dropped.
    QTest::newRow("card dueDate number") << QByteArray(R"({"cards":[{"dueDate":20250301}]})") << "cards"
                                         << "dueDate" << QJsonValue(QJsonValue::Null);
    QTest::newRow("card checklist object") << QByteArray(R"({"cards":[{"checklist":{}}]})") << "cards"
                                           << "checklist" << QJsonValue(QJsonArray());
    // The creation instant cannot be unset, so a bad one takes the clock's time, here kNow.
    QTest::newRow("card createdAt text") << QByteArray(R"({"cards":[{"createdAt":"ieri"}]})") << "cards"
                                         << "createdAt" << QJsonValue(double(kNow));
    QTest::newRow("todo done text") << QByteArray(R"({"todos":[{"done":"yes"}]})") << "todos"
                                    << "done" << QJsonValue(false);
    QTest::newRow("todo order null") << QByteArray(R"({"todos":[{"order":null}]})") << "todos"
                                     << "order" << QJsonValue(0);
    QTest::newRow("note pinned null") << QByteArray(R"({"notes":[{"pinned":null}]})") << "notes"
                                      << "pinned" << QJsonValue(false);
    QTest::newRow("note participants text") << QByteArray(R"({"notes":[{"participants":"u1"}]})") << "notes"
                                            << "participants" << QJsonValue(QJsonArray());
    // The default of a text is not empty for each field: a roadmap without a usable zoom gets
    // "month".
    QTest::newRow("roadmap zoom null") << QByteArray(R"({"roadmaps":[{"zoom":null}]})") << "roadmaps"
                                       << "zoom" << QJsonValue("month");
    QTest::newRow("board statuses null") << QByteArray(R"({"boards":[{"statuses":null}]})") << "boards"
                                         << "statuses" << QJsonValue(QJsonArray());
    QTest::newRow("person name number") << QByteArray(R"({"people":[{"name":7}]})") << "people"
                                        << "name" << QJsonValue("");
    QTest::newRow("workstream order text") << QByteArray(R"({"workstreams":[{"order":"2"}]})") << "workstreams"
                                           << "order" << QJsonValue(0);
    // Unlike the creation instant of a card, this one may be unset, so a bad value gives null and
    // the clock is not used.
    QTest::newRow("sprint closedAt text") << QByteArray(R"({"sprints":[{"closedAt":"x"}]})") << "sprints"
                                          << "closedAt" << QJsonValue(QJsonValue::Null);
}

void TestDocument::wrongTypesReadAsDefaults() {
    QFETCH(QByteArray, json);
    QFETCH(QString, collection);
    QFETCH(QString, member);
    QFETCH(QJsonValue, expected);
    const QJsonObject saved = asObject(serializeDocument(parse(json.constData())));
    const QJsonObject record = saved[collection].toArray()[0].toObject();
    // A missing member gets its own failure, with its name as the message, before values are
    // compared.
    QVERIFY2(record.contains(member), qPrintable(member));
    QCOMPARE(record[member], expected);
}

// Loads the same text with two clocks a minute apart. A card without an instant gets the time of
// that load, so it differs from one load to the next until it is saved; a stored value, even one
// as small as 5, is kept.
void TestDocument::absentInstantsTakeNowOfEachLoad() {
    const QByteArray json = R"({"cards":[{"id":"c1"},{"id":"c2","createdAt":5}]})";
    const WorkspaceDocument first = parse(json, ManualClock(kNow));
    const WorkspaceDocument second = parse(json, ManualClock(kNow + 60000));
    QCOMPARE(first.cards[0]->createdAt, kNow);
    QCOMPARE(second.cards[0]->createdAt, kNow + 60000);
    QCOMPARE(first.cards[1]->createdAt, 5);
    QCOMPARE(second.cards[1]->createdAt, 5);
}

void TestDocument::noteAndTodoDefaults() {
    const QJsonObject saved = asObject(serializeDocument(parse(R"({"notes":[{"id":"n"}],"todos":[{"id":"t"}]})")));
    const QJsonObject note = saved["notes"].toArray()[0].toObject();
    QCOMPARE(note["kind"].toString(), QStringLiteral("note"));
    QCOMPARE(note["tags"].toArray(), QJsonArray());
    QVERIFY(note["meetingAt"].isNull() && note["workstreamId"].isNull() && note["boardId"].isNull());
    // The fallback is the opposite of the expected value, so a member that is missing fails the
    // check.
    QCOMPARE(note["pinned"].toBool(true), false);
    QVERIFY(!note.contains("private"));
    const QJsonObject todo = saved["todos"].toArray()[0].toObject();
    // These must be present and null: a reader of the file finds the member even when nothing is
    // set.
    for (const char* nullable : {"doneAt", "dueDate", "myDay", "priority", "listId", "cardId", "noteId"}) {
        QVERIFY2(todo.contains(nullable) && todo[nullable].isNull(), nullable);
    }
    QCOMPARE(todo["subtasks"].toArray(), QJsonArray());
    // The fallback of -1 tells a written 0 from a member that is missing or not a number.
    QCOMPARE(todo["order"].toInt(-1), 0);
}

void TestDocument::settingsDefaultsAndPassThrough() {
    // A null in place of the settings object counts as no settings, and gives the default ones.
    QCOMPARE(parse(R"({"settings":null})").settings, AppSettings());
    const WorkspaceDocument document = parse(R"({"settings":{"theme":"dark","sidebarWidth":280}})");
    QCOMPARE(document.settings.theme, QStringLiteral("dark"));
    // The density was not stored, so a partly filled object is completed field by field and not
    // replaced as a whole.
    QCOMPARE(document.settings.density, QStringLiteral("comfortable"));
    // A setting the type does not know is kept and written back.
    QCOMPARE(asObject(serializeDocument(document))["settings"].toObject()["sidebarWidth"].toInt(), 280);
}

// Flags and the user id that a record did not have are left out of the save, not written as false
// or null. A roadmap's view is no such member: it is filled in with "timeline".
void TestDocument::optionalMembersStayAbsent() {
    const QJsonObject saved = asObject(serializeDocument(
        parse(R"({"people":[{"id":"u"}],"workstreams":[{"id":"w"}],"boards":[{"id":"b"}],"roadmaps":[{"id":"r"}]})")));
    const QJsonObject person = saved["people"].toArray()[0].toObject();
    QVERIFY(!person.contains("isMe") && !person.contains("userId"));
    QVERIFY(!saved["workstreams"].toArray()[0].toObject().contains("collapsed"));
    QVERIFY(!saved["boards"].toArray()[0].toObject().contains("archived"));
    QVERIFY(!saved["roadmaps"].toArray()[0].toObject().contains("favorite"));
    QCOMPARE(saved["roadmaps"].toArray()[0].toObject()["view"].toString(), QStringLiteral("timeline"));
}

void TestDocument::indentedOutputMatchesTwoBlankStyle() {
    WorkspaceDocument document = createEmptyDocument();
    // The added member gives the expected text a nested object with a non-empty array, which an
    // empty document lacks.
    document.extra.insert(QStringLiteral("z"), QJsonObject({{"a", QJsonArray({1, 2})}}));
    // Two blanks per level, one array element per line, empty arrays closed on the same line, and
    // no line break after the last brace.
    const QByteArray expected = "{\n"
                                "  \"version\": 1,\n"
                                "  \"people\": [],\n"
                                "  \"workstreams\": [],\n"
                                "  \"boards\": [],\n"
                                "  \"cards\": [],\n"
                                "  \"sprints\": [],\n"
                                "  \"roadmaps\": [],\n"
                                "  \"notes\": [],\n"
                                "  \"todoLists\": [],\n"
                                "  \"todos\": [],\n"
                                "  \"settings\": {\n"
                                "    \"theme\": \"system\",\n"
                                "    \"userName\": \"\",\n"
                                "    \"onboarded\": false,\n"
                                "    \"lastBackup\": null,\n"
                                "    \"density\": \"comfortable\"\n"
                                "  },\n"
                                "  \"z\": {\n"
                                "    \"a\": [\n"
                                "      1,\n"
                                "      2\n"
                                "    ]\n"
                                "  }\n"
                                "}";
    QCOMPARE(serializeDocument(document, JsonStyle::Indented), expected);
}

// Enters through normalizeDocument with a value that Qt has already parsed. QJsonObject does not
// keep the order of its members, so the stored order has to be restored when the document is
// written.
void TestDocument::normalizeFromParsedValue() {
    const QByteArray stored = test::readTestData(QStringLiteral("workspace-full.json"));
    const ManualClock clock(kNow);
    const WorkspaceDocument fromValue = normalizeDocument(QJsonDocument::fromJson(stored).object(), clock);
    QCOMPARE(serializeDocument(fromValue), stored);
    // A null value gives an empty document here too, as it does when parsed from text.
    QCOMPARE(serializeDocument(normalizeDocument(QJsonValue(QJsonValue::Null), clock)),
             serializeDocument(createEmptyDocument()));
}

void TestDocument::singleRecordIsNormalised() {
    const ManualClock clock(kNow);
    // recordFromJson answers with an optional. If it were empty, value_or would supply a blank
    // card and the id check below would fail, with nothing dereferenced.
    const Card card =
        recordFromJson<Card>(QJsonObject({{"id", "c9"}, {"boardId", "b1"}, {"points", 5}}), clock).value_or(Card());
    QCOMPARE(card.id, QStringLiteral("c9"));
    QCOMPARE(card.points, std::optional<double>(5));
    QCOMPARE(card.createdAt, kNow);
    const QJsonObject json = recordToJson(card);
    QCOMPARE(json["boardId"].toString(), QStringLiteral("b1"));
    // The full set of members is written, so a sprint that was not given appears as null.
    QVERIFY(json["sprintId"].isNull());
    // Reading back what was written gives an equal card. That includes createdAt, which now comes
    // from the JSON and not from the clock.
    QCOMPARE(recordFromJson<Card>(json, clock), std::optional<Card>(card));
    // JSON allows an integer beyond 64 bits; the reader does not, and says so instead of reading garbage.
    QCOMPARE(recordFromJson<Card>(QJsonObject({{"id", "c9"}, {"createdAt", 179766720000444444440.0}}), clock),
             std::optional<Card>());
}

// Looks records up in the complete sample document. A search without a match gives a result that
// tests as false, so it has to be checked before use when the id may be unknown.
void TestDocument::helpersFindRecords() {
    const WorkspaceDocument document =
        parse(test::readTestData(QStringLiteral("workspace-full.json")), ManualClock(kNow));
    QCOMPARE(findMe(document)->id, QStringLiteral("u1"));
    QCOMPARE(findCard(document, QStringLiteral("c1"))->boardId, QStringLiteral("b1"));
    QVERIFY(!findCard(document, QStringLiteral("nope")));
    // The board is a reference to a record of the document, which stays alive until the end of the
    // test.
    const Board& board = *findBoard(document, QStringLiteral("b1"));
    QVERIFY(isDoneStatus(board, QStringLiteral("s2")));
    QVERIFY(!isDoneStatus(board, QStringLiteral("s1")));
    // A status id the board does not have counts as not done, and is no error.
    QVERIFY(!isDoneStatus(board, QStringLiteral("missing")));
    // The flag must be true: a person with isMe stored as false is not a match. The temporary
    // document lives until the end of this statement, long enough for the check.
    QVERIFY(!findMe(parse(R"({"people":[{"id":"u","isMe":false}]})")));
}

// Supplies main with a QCoreApplication, so the tests run without a display. The generated include
// after it must follow the class it describes.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
