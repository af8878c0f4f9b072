/*
 * Checks PropertyValues, the store for a card's props, with QJsonObject as the model: equality,
 * conversion to FieldValue, insert and remove must agree with what a JSON object of the same
 * members gives. Test text is wrapped in a small document and read by parseDocument, while
 * jsonObject and jsonValue build the counterpart with Qt's own parser. Entries are expected in the
 * order of their ids by UTF-16 code units, and many rows try that order. The tests share nothing
 * but a const clock.
 */
#include "core/document/DocumentJson.h"
#include "core/document/PropertyValues.h"
#include "core/json/JsonWriter.h"
#include "core/query/FieldValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace velaro;
using namespace Qt::StringLiterals;

namespace {

// Passed to every parse, so the two documents whose serialized forms are compared below are read
// with the same clock.
const ManualClock kClock(1741078800000);

// Splices the text in unparsed, which lets rows hold what a QJsonObject could not carry, such as
// duplicate keys or a props value that is no object. The text must still be valid JSON, or parse()
// aborts the run.
QByteArray documentWithCardProps(const QByteArray& props) {
    return R"({"cards":[{"id":"c","props":)" + props + "}]}";
}

WorkspaceDocument parse(const QByteArray& json) {
    DocumentParseResult result = parseDocument(json, kClock);
    if (!result.document) {
        // Ends the whole run: a helper that returns a value cannot use QVERIFY, and malformed test
        // data should not pass as an empty document.
        qFatal("not JSON: %s", qPrintable(result.error));
    }
    return *result.document;
}

// As the document reader builds them for a card.
PropertyValues readProps(const QByteArray& props) {
    // Returned by value, because the document it is taken from is a temporary.
    return parse(documentWithCardProps(props)).cards.at(0)->props;
}

QJsonValue jsonValue(const QByteArray& text) {
    // Wrapped in an array because QJsonDocument accepts just an array or an object at the top
    // level, not a bare 42 or "o1".
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

// Built member by member, as the reader built a card's props before: QJsonDocument's parser orders keys beyond the
// basic plane differently from QJsonObject::insert, and such an object compares unequal to an inserted one.
QJsonObject jsonObject(const QByteArray& text) {
    const QJsonObject parsed = QJsonDocument::fromJson(text).object();
    QJsonObject object;
    for (auto it = parsed.constBegin(); it != parsed.constEnd(); ++it) {
        object.insert(it.key(), it.value());
    }
    return object;
}

// Gives the ids in the order of iteration, which is what the order checks compare. The local list
// hides the function's name inside the body.
QStringList ids(const PropertyValues& values) {
    QStringList ids;
    for (const PropertyValues::Entry& entry : values) {
        ids.append(entry.id);
    }
    return ids;
}

} // namespace

// Qt Test calls a slot ending in _data first to fill the table, then its namesake once per row.
// fieldValueSharesTexts has no table and runs once.
class TestPropertyValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readAndWrittenBack_data();
    void readAndWrittenBack();
    void equality_data();
    void equality();
    void fieldValueAsFromJson_data();
    void fieldValueAsFromJson();
    void fieldValueSharesTexts();
    void insertAndRemoveKeepOrder_data();
    void insertAndRemoveKeepOrder();
};

void TestPropertyValues::readAndWrittenBack_data() {
    QTest::addColumn<QByteArray>("props");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("empty") << QByteArray("{}") << QByteArray("{}");
    QTest::newRow("every kind")
        << QByteArray(R"({"a":null,"b":true,"c":false,"d":3,"e":2.5,"f":"testo","g":["o1","o2"]})")
        << QByteArray(R"({"a":null,"b":true,"c":false,"d":3,"e":2.5,"f":"testo","g":["o1","o2"]})");
    // Numbers are written in one normal form, whatever the source spelling: 3.0 becomes 3, 1E3
    // becomes 1000 and 1e300 gets a plus sign in its exponent.
    QTest::newRow("numbers") << QByteArray(R"({"a":-12.75,"b":1e300,"c":1e-7,"d":3.0,"e":1E3})")
                             << QByteArray(R"({"a":-12.75,"b":1e+300,"c":1e-7,"d":3,"e":1000})");
    QTest::newRow("negative zero") << QByteArray(R"({"a":-0,"b":-0.0})") << QByteArray(R"({"a":0,"b":0})");
    // Integers come back as doubles. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // it becomes 2^53. The other two are written with the shortest digits that identify the
    // double, padded with zeros.
    QTest::newRow("big integers")
        << QByteArray(R"({"a":9007199254740993,"b":18446744073709551615,"c":-9223372036854775808})")
        << QByteArray(R"({"a":9007199254740992,"b":18446744073709552000,"c":-9223372036854776000})");
    QTest::newRow("empty text and empty array") << QByteArray(R"({"a":"","b":[]})") << QByteArray(R"({"a":"","b":[]})");
    // Members are sorted at every depth, but the elements of "k" keep their places.
    QTest::newRow("nested objects, members sorted") << QByteArray(R"({"o":{"z":1,"a":{"k":[1,"x",null],"b":{}}}})")
                                                    << QByteArray(R"({"o":{"a":{"b":{},"k":[1,"x",null]},"z":1}})");
    // In "d" a text is followed by false, so the first element does not settle whether an array is
    // a list of texts.
    QTest::newRow("arrays mixing kinds")
        << QByteArray(R"({"a":["o1",2,true,null,{"y":1,"x":2},[]],"b":[["o1"]],"c":[1.5],"d":["o1",false]})")
        << QByteArray(R"({"a":["o1",2,true,null,{"x":2,"y":1},[]],"b":[["o1"]],"c":[1.5],"d":["o1",false]})");
    // Sorting is case-sensitive: "B" (0x42) comes before "b" (0x62), and the empty id before both.
    QTest::newRow("keys out of order") << QByteArray(R"({"pz":1,"b":2,"B":3,"pa":4,"":5})")
                                       << QByteArray(R"({"":5,"B":3,"b":2,"pa":4,"pz":1})");
    // By UTF-16 code units a character beyond the basic plane (a surrogate pair) comes before U+FF21.
    QTest::newRow("non-ASCII keys and values") << QByteArray(R"({"Ａ":"città","😀":["ß","中文"],"é":"😀","z":"\u00e8"})")
                                               << QByteArray(R"({"z":"è","é":"😀","😀":["ß","中文"],"Ａ":"città"})");
    // An escaped slash is written as a plain one; quote, backslash, newline and control character
    // stay escaped.
    QTest::newRow("escapes") << QByteArray(R"({"a\"k":"a\"b\\c\n\u0001\/"})")
                             << QByteArray(R"({"a\"k":"a\"b\\c\n\u0001/"})");
    // The last value wins even when the kind changes: "r" is an empty array, then an object, then
    // a list of texts.
    QTest::newRow("duplicate ids: the last wins")
        << QByteArray(R"({"p":1,"q":"x","p":"last","r":[],"r":{"a":1},"r":["o1"]})")
        << QByteArray(R"({"p":"last","q":"x","r":["o1"]})");
    // A props value of another kind reads as no props at all, and the card itself is kept.
    QTest::newRow("array is no object") << QByteArray(R"(["a"])") << QByteArray("{}");
    QTest::newRow("text is no object") << QByteArray(R"("x")") << QByteArray("{}");
    QTest::newRow("null is no object") << QByteArray("null") << QByteArray("{}");
}

void TestPropertyValues::readAndWrittenBack() {
    QFETCH(QByteArray, props);
    QFETCH(QByteArray, written);
    const WorkspaceDocument document = parse(documentWithCardProps(props));
    // The expected text is the same document with empty props, in which the props are then
    // replaced. This way the test need not spell out the other fields, and a change to any of them
    // caused by the props would show up.
    QByteArray expected = serializeDocument(parse(documentWithCardProps("{}")));
    expected.replace(R"("props":{})", R"("props":)" + written);
    QCOMPARE(serializeDocument(document), expected);

    // The compact form read from the text is the one a JSON object of the same members converts to, and it is
    // written as that object was.
    const PropertyValues& read = document.cards.at(0)->props;
    JsonWriter asObject;
    asObject.value(QJsonValue(read.toJsonObject()));
    QCOMPARE(asObject.bytes(), written);
    // Compares with the normalized text, not the source, so -0 read from the row must equal the 0
    // written for it.
    QVERIFY(read == PropertyValues(jsonObject(written)));
}

void TestPropertyValues::equality_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("both empty") << QByteArray("{}") << QByteArray("{}") << true;
    QTest::newRow("members in another order")
        << QByteArray(R"({"a":1,"b":"x","c":["o1"]})") << QByteArray(R"({"c":["o1"],"b":"x","a":1})") << true;
    // Numbers compare by value, not by spelling; the nested and mixed rows below expect the same
    // inside objects and arrays.
    QTest::newRow("integer and double") << QByteArray(R"({"a":3})") << QByteArray(R"({"a":3.0})") << true;
    QTest::newRow("zero and negative zero") << QByteArray(R"({"a":0})") << QByteArray(R"({"a":-0.0})") << true;
    QTest::newRow("other number") << QByteArray(R"({"a":3})") << QByteArray(R"({"a":3.5})") << false;
    QTest::newRow("number and its text") << QByteArray(R"({"a":3})") << QByteArray(R"({"a":"3"})") << false;
    QTest::newRow("true and 1") << QByteArray(R"({"a":true})") << QByteArray(R"({"a":1})") << false;
    QTest::newRow("true and false") << QByteArray(R"({"a":true})") << QByteArray(R"({"a":false})") << false;
    // A null is a stored member, so an object that has one differs from an object without that id.
    QTest::newRow("null and absent") << QByteArray(R"({"a":null})") << QByteArray("{}") << false;
    QTest::newRow("null and empty text") << QByteArray(R"({"a":null})") << QByteArray(R"({"a":""})") << false;
    QTest::newRow("other id") << QByteArray(R"({"a":1})") << QByteArray(R"({"b":1})") << false;
    QTest::newRow("list order") << QByteArray(R"({"a":["o1","o2"]})") << QByteArray(R"({"a":["o2","o1"]})") << false;
    // A list of one text is not the same as the text itself, although both hold just "o1".
    QTest::newRow("list and its one text") << QByteArray(R"({"a":["o1"]})") << QByteArray(R"({"a":"o1"})") << false;
    QTest::newRow("empty array and empty object") << QByteArray(R"({"a":[]})") << QByteArray(R"({"a":{}})") << false;
    QTest::newRow("nested members in another order")
        << QByteArray(R"({"a":{"x":1,"y":[2,"t"]}})") << QByteArray(R"({"a":{"y":[2.0,"t"],"x":1}})") << true;
    QTest::newRow("nested values differ")
        << QByteArray(R"({"a":{"x":1,"y":[2,"t"]}})") << QByteArray(R"({"a":{"x":1,"y":[2,"u"]}})") << false;
    QTest::newRow("mixed arrays") << QByteArray(R"({"a":[1,"o1"]})") << QByteArray(R"({"a":[1.0,"o1"]})") << true;
    QTest::newRow("one member more") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1,"b":2})") << false;
}

void TestPropertyValues::equality() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    // What JSON objects of the same members gave.
    QCOMPARE(jsonObject(a) == jsonObject(b), equal);
    QCOMPARE(readProps(a) == readProps(b), equal);
    // The swapped order catches a comparison that looks at one side's members alone, as in the row
    // with one member more.
    QCOMPARE(readProps(b) == readProps(a), equal);
    // Values built from a QJsonObject must compare like those read from text.
    QCOMPARE(PropertyValues(jsonObject(a)) == readProps(b), equal);
}

// Lists just the input; the expected value is computed in the test by FieldValue::fromJson.
void TestPropertyValues::fieldValueAsFromJson_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("true") << QByteArray("true");
    QTest::newRow("false") << QByteArray("false");
    QTest::newRow("integer") << QByteArray("42");
    QTest::newRow("negative double") << QByteArray("-2.25");
    QTest::newRow("big integer") << QByteArray("18446744073709551615");
    QTest::newRow("text") << QByteArray(R"("o1")");
    QTest::newRow("empty text") << QByteArray(R"("")");
    QTest::newRow("texts") << QByteArray(R"(["o1","o2"])");
    QTest::newRow("empty array") << QByteArray("[]");
    QTest::newRow("array of other kinds") << QByteArray(R"([1,"a",true,null,2.5])");
    QTest::newRow("array holding containers") << QByteArray(R"(["a",[1,"b"],{"k":1}])");
    QTest::newRow("object") << QByteArray(R"({"k":"v"})");
}

void TestPropertyValues::fieldValueAsFromJson() {
    QFETCH(QByteArray, json);
    const FieldValue expected = FieldValue::fromJson(jsonValue(json));
    // Builds {"v":<json>}, so the value passes through the document reader and not through Qt's
    // parser.
    const PropertyValues read = readProps(R"({"v":)" + json + "}");
    // Also holds for the null row, where the member exists with a null value. On failure QVERIFY
    // leaves the test before the pointer is dereferenced.
    QVERIFY(read.find(u"v"));
    QCOMPARE(FieldValue::fromProperty(*read.find(u"v")), expected);

    PropertyValues inserted;
    // The second way in: insert() converts a QJsonValue, and must end in the same stored kind as
    // the reader.
    inserted.insert(QStringLiteral("v"), jsonValue(json));
    QCOMPARE(FieldValue::fromProperty(*inserted.find(u"v")), expected);

    Card card;
    card.props = read;
    // The third way looks the value up through a card, where the prefix p: selects a property by
    // its id.
    QCOMPARE(fieldValue(card, u"p:v"), expected);
    // An id the card does not have gives a null value, not an error.
    QVERIFY(fieldValue(card, u"p:w").isNull());
}

// Equal buffer addresses prove that the conversion shares Qt's implicitly shared data. A deep copy
// would compare equal as text but fail here.
void TestPropertyValues::fieldValueSharesTexts() {
    const PropertyValues read = readProps(R"({"list":["o1","o2"],"text":"una descrizione"})");
    // std::get throws if the stored kind differs, so these two lines also check that a text is
    // kept as QString and an array of texts as QStringList.
    const auto& text = std::get<QString>(*read.find(u"text"));
    const auto& list = std::get<QStringList>(*read.find(u"list"));
    // constData() does not detach; data() on a shared string would copy the buffer and change the
    // address.
    QCOMPARE(FieldValue::fromProperty(*read.find(u"text")).toText().constData(), text.constData());
    QCOMPARE(FieldValue::fromProperty(*read.find(u"list")).toList().constData(), list.constData());
}

void TestPropertyValues::insertAndRemoveKeepOrder_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("insert"); // otherwise remove
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("value"); // empty: undefined
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("insert into empty") << QByteArray("{}") << true << u"m"_s << QByteArray("1") << QStringList{"m"};
    QTest::newRow("insert first") << QByteArray(R"({"m":1,"t":2})") << true << u"a"_s << QByteArray(R"("x")")
                                  << QStringList{"a", "m", "t"};
    QTest::newRow("insert between") << QByteArray(R"({"m":1,"t":2})") << true << u"p"_s << QByteArray(R"(["o1"])")
                                    << QStringList{"m", "p", "t"};
    QTest::newRow("insert last") << QByteArray(R"({"m":1,"t":2})") << true << u"z"_s << QByteArray("null")
                                 << QStringList{"m", "t", "z"};
    // The id keeps its place while its value goes from a number to an object.
    QTest::newRow("replace with another kind")
        << QByteArray(R"({"m":1,"t":2})") << true << u"m"_s << QByteArray(R"({"k":[1]})") << QStringList{"m", "t"};
    // By code units the emoji starts with 0xD83D, below 0xFF21, so the new id goes last. By code
    // points it would go between the two.
    QTest::newRow("insert after a surrogate pair")
        << QByteArray(R"({"😀":1,"a":2})") << true << u"Ａ"_s << QByteArray("true") << QStringList{"a", "😀", "Ａ"};
    // QJsonObject::insert removes the key when given an undefined value, and PropertyValues has to
    // do likewise.
    QTest::newRow("insert undefined removes")
        << QByteArray(R"({"m":1,"t":2})") << true << u"m"_s << QByteArray() << QStringList{"t"};
    QTest::newRow("insert undefined of absent id")
        << QByteArray(R"({"m":1})") << true << u"a"_s << QByteArray() << QStringList{"m"};
    QTest::newRow("remove middle") << QByteArray(R"({"a":1,"m":2,"t":3})") << false << u"m"_s << QByteArray()
                                   << QStringList{"a", "t"};
    QTest::newRow("remove absent") << QByteArray(R"({"a":1,"t":3})") << false << u"m"_s << QByteArray()
                                   << QStringList{"a", "t"};
    QTest::newRow("remove the only") << QByteArray(R"({"a":1})") << false << u"a"_s << QByteArray() << QStringList{};
}

// Applies the same change to PropertyValues and to a QJsonObject, then compares the two through
// each accessor.
void TestPropertyValues::insertAndRemoveKeepOrder() {
    QFETCH(QByteArray, start);
    QFETCH(bool, insert);
    QFETCH(QString, id);
    QFETCH(QByteArray, value);
    QFETCH(QStringList, ids);
    PropertyValues values = readProps(start);
    QJsonObject object = jsonObject(start);
    if (insert) {
        // Undefined has no JSON spelling, so an empty column stands for it.
        const QJsonValue json = value.isEmpty() ? QJsonValue(QJsonValue::Undefined) : jsonValue(value);
        values.insert(id, json);
        object.insert(id, json);
    } else {
        values.remove(id);
        object.remove(id);
    }
    // The qualifier is needed because the fetched column hides the helper of the same name.
    QCOMPARE(::ids(values), ids);
    QCOMPARE(values.toJsonObject(), object);
    // Values changed in place must equal values built afresh from the changed object.
    QVERIFY(values == PropertyValues(object));
    QCOMPARE(values.contains(id), object.contains(id));
    // After a removal the id is absent, and both sides must then return the same undefined value.
    QCOMPARE(values.value(id), object.value(id));
    QCOMPARE(values.isEmpty(), object.isEmpty());
}

// Needs no GUI. As the test class is declared in this source file, its moc output is included
// right after.
QTEST_GUILESS_MAIN(TestPropertyValues)
#include "tst_propertyvalues.moc"
