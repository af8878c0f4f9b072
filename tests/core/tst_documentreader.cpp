/*
 * Runs one table of JSON texts through documentread::parseSplit, parseWhole and parse, and
 * compares what they return. Each text becomes one row per entry of kReadings, so it is tried
 * under several thread counts and chunk sizes. The first test holds texts that the split reading
 * must take, and measures all three functions against a one-thread whole reading instead of a
 * document written out by hand. The second holds texts for which parseSplit must return an empty
 * optional, with parse giving the same document or error as parseWhole. The third looks at string
 * buffers rather than values, to see that repeated texts share memory.
 */
#include "core/document/DocumentJson.h"
#include "core/document/DocumentReadPaths.h"

#include <QtTest>

#include <algorithm>
#include <array>

using namespace velaro;

namespace {

// All the readings take this one clock, so two documents that are compared were built from the
// same source of time.
const ManualClock kClock(1741078800000);

// Collections of three records or more are large in these texts, so that a few records take the split reading.
constexpr size_t kLarge = 3;

// Each text is read on one to four threads, the records handed over one by one, two by two (chunks that split the
// collections unevenly) or all at once.
struct Reading {
    // The field types must stay int and size_t: addReadings streams them into test columns
    // declared with exactly these types.
    int threads;
    size_t chunk;
};
// 1024 is more than the records of any collection below, so that entry hands them over in a single
// chunk.
constexpr std::array kReadings{Reading{1, 2}, Reading{2, 2}, Reading{3, 2},   Reading{4, 2},
                               Reading{3, 1}, Reading{4, 1}, Reading{2, 1024}};

// Adds one row per reading, seven for each text. The fold streams `values` first, then the thread
// count and the chunk, so a data function must declare its own columns in the order of the values
// and end with "threads" and "chunk". Texts that are a plain literal are wrapped in QByteArray by
// the callers, because a value must have its column's type. The reading is part of the row's name,
// which keeps names distinct and tells which combination failed.
template <class... Values> void addReadings(const char* name, const Values&... values) {
    for (const Reading& reading : kReadings) {
        ((QTest::addRow("%s; %d threads, chunks of %zu", name, reading.threads, reading.chunk) << ... << values)
         << reading.threads << reading.chunk);
    }
}

// Record by record: list equality looks at record identity, and these are two readings.
bool sameDocument(const WorkspaceDocument& a, const WorkspaceDocument& b) {
    // Whatever lies outside the collections is compared here; a new top-level field of the
    // document needs a term of its own, or a difference in it goes unnoticed.
    bool same = a.version == b.version && a.settings == b.settings && a.extra == b.extra;
    // `list` is a pointer to member whose type changes with the collection, hence the generic
    // lambda.
    forEachCollection([&](const char*, auto list) {
        const auto& x = a.*list;
        const auto& y = b.*list;
        // The sizes are compared before the elements because std::equal with three iterators reads
        // as many elements from `y` as `x` has, and would run past the end of a shorter `y`. Once
        // `same` is false the later collections are skipped.
        same = same && x.size() == y.size() &&
               std::equal(x.begin(), x.end(), y.begin(), [](const auto& r, const auto& s) { return *r == *s; });
    });
    return same;
}

// Repeats one record as it is, ids included: records("{}", 3) gives [{},{},{}], and a count of 0
// gives [].
QByteArray records(const QByteArray& record, int count) {
    QByteArrayList list;
    for (int i = 0; i < count; ++i) {
        list.append(record);
    }
    return '[' + list.join(',') + ']';
}

// Cards numbered c0, c1 ...: enough of them to be a large collection, one of them replaced by `record` when given.
QByteArray cards(int count = 4, int at = -1, const QByteArray& record = {}) {
    // With the default `at` of -1 no index matches and each card is a generated one. cards(7, 6,
    // r) gives c0 to c5 followed by r, still seven elements; `record` goes in unchecked, so it may
    // be broken JSON on purpose.
    QByteArrayList list;
    for (int i = 0; i < count; ++i) {
        list.append(i == at ? record
                            : R"({"id":"c)" + QByteArray::number(i) + R"(","title":"Card )" + QByteArray::number(i) +
                                  R"("})");
    }
    return '[' + list.join(',') + ']';
}

// A record nesting `levels` deep: the record, its props, then arrays within arrays.
QByteArray nested(int levels) {
    // The record and its props are two of the levels, so levels - 2 arrays follow: nested(4) holds
    // "p":[[]]. `levels` must be at least 3, as with 2 there is no array left and "p" has no
    // value.
    return R"({"id":"deep","props":{"p":)" + QByteArray(levels - 2, '[') + QByteArray(levels - 2, ']') + "}}";
}

} // namespace

// Loading a large file parses the records of its large collections one by one (the split reading) rather than the
// whole text at once: both must give the same document, or the same error.
class TestDocumentReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the data function by its name, the test's name plus _data, and then runs the
    // test once per row; renaming one without the other leaves the test without its rows.
    void splitReadingGivesTheWholeDocument_data();
    void splitReadingGivesTheWholeDocument();
    void textsTheSplitReadingRefusesReadWhole_data();
    void textsTheSplitReadingRefusesReadWhole();
    void repeatedTextsAreSharedAcrossRecords_data();
    void repeatedTextsAreSharedAcrossRecords();
};

void TestDocumentReader::splitReadingGivesTheWholeDocument_data() {
    // Each text added here needs at least one collection of kLarge elements, since the test
    // requires parseSplit to return a document.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("threads");
    QTest::addColumn<size_t>("chunk");
    addReadings("several collections",
                R"({"version":1,"people":[{"id":"p1","name":"Ada"}],"cards":)" + cards() +
                    R"(,"notes":[{"id":"n1"},{"id":"n2","pinned":true},{"id":"n3","tags":["a","b"]}],"todos":)" +
                    records(R"({"id":"t","title":"Call","done":true,"subtasks":[{"id":"s","text":"x"}]})", 5) +
                    R"(,"settings":{"theme":"dark"}})");
    addReadings("unknown members at the top and inside records",
                QByteArray(R"({"future":{"a":[1,2,{"b":null}]},"cards":[{"id":"a","later":[1,{"x":"y"}]},)"
                           R"({"id":"b","title":"T","props":{"p1":"v","p2":[1,"a"],"p3":{"k":2.5}}},{"x":true}],)"
                           R"("zzz":"last"})"));
    addReadings("version and settings as stored, defaults for the rest",
                QByteArray(R"({"settings":{"userName":"Gio","extra":1},"version":7,"todos":[{},{},{"title":5}]})"));
    addReadings("a later small member replaces a large one", R"({"cards":)" + cards() + R"(,"cards":[{"id":"only"}]})");
    addReadings("a later large member replaces a small one", R"({"cards":[{"id":"first"}],"cards":)" + cards(5) + "}");
    // The second list is the shorter one and its ids also occur in the first, so records left over
    // from the first would show only in the count, six instead of three.
    addReadings("a later large member replaces a large one",
                R"({"cards":)" + cards(6) + R"(,"cards":)" + cards(3) + "}");
    addReadings("a later member that is no array empties a large one", R"({"cards":)" + cards() + R"(,"cards":5})");
    addReadings("a later member with an escaped name replaces a large one",
                R"({"cards":)" + cards() + R"(,"c\u0061rds":[{"id":"escaped"}]})");
    addReadings("a large member with an escaped name", R"({"c\u0061rds":)" + cards() + "}");
    addReadings("elements that are not objects",
                QByteArray(R"({"cards":[1,"two",null,true,false,-3.5,{"id":"a"},[{"id":"b"}],{},[]]})"));
    addReadings("empty objects and arrays as elements", QByteArray(R"({"cards":[{},[],{},[],{}]})"));
    // None of the four elements is an object, yet the split reading must accept the text: the size
    // of a collection goes by its elements of whatever kind.
    addReadings("nested arrays as elements", QByteArray(R"({"todos":[[1,[2,[3]]],[[]],[{"id":"x"}],[[[{}]]]]})"));
    addReadings("a collection that is no array next to a large one",
                R"({"boards":{"id":"b"},"people":"none","cards":)" + cards() + R"(,"notes":null})");
    addReadings("empty collections next to a large one",
                R"({"people":[],"cards":)" + cards() + R"(,"notes":[],"todos":[]})");
    // An ordinary literal, not a raw one, so that \n, \t and \r are real blanks in the text.
    addReadings("blanks between every token",
                QByteArray(" \n{ \"cards\" :\t[ {\"id\" : \"a\" } ,\n\r {\"id\":\"b\"}\t,{\"id\":\"c\"}\n ] , \"x\" : "
                           "[ 1 , 2 ]\n}\n\t "));
    addReadings("escapes, non-ASCII and paired surrogates in records",
                QByteArray(R"({"cards":[{"id":"a","title":"quote \" slash \\ tab \t"},{"id":"b","title":"città 🚀"},)"
                           R"({"id":"c","title":"\u00e9\ud83d\ude00\n"},{"id":"d","tags":["\u0041",""]}]})"));
    // The integers reach the edges of 64 bits, 2^64 - 1 and -2^63, and 1e300 lies far beyond them,
    // but all are still finite as a double. 1e999, which is not, stands among the refused texts.
    addReadings("numbers of every kind",
                QByteArray(R"({"cards":[{"id":"a","points":1.5,"rank":-0},{"id":"b","points":1e3,)"
                           R"("createdAt":18446744073709551615},{"id":"c","points":-9223372036854775808,)"
                           R"("updatedAt":1e300},{"id":"d","points":0.1e-5}]})"));
    addReadings("a long text in a record",
                R"({"notes":[{"id":"n1","content":")" + QByteArray(100000, 'x') + R"("},{"id":"n2"},{"id":"n3"}]})");
    // The root object and the cards array are two levels themselves, so 1022 more make 1024 in
    // all, the deepest nesting accepted. nested(1023) is the refused counterpart.
    addReadings("records as deep as a whole text may nest", R"({"cards":)" + records(nested(1022), 3) + "}");
    addReadings("large collections of records no multiple of the chunk",
                R"({"cards":)" + cards(7) + R"(,"todos":)" + records(R"({"id":"t","title":"Call"})", 9) + "}");
}

// Each against the whole reading on one thread, which builds every record in turn.
void TestDocumentReader::splitReadingGivesTheWholeDocument() {
    QFETCH(QByteArray, json);
    QFETCH(int, threads);
    QFETCH(size_t, chunk);
    // The reference is read on one thread whatever the row says; the row's thread count applies to
    // the readings compared with it.
    const DocumentParseResult serial = documentread::parseWhole(json, kClock, 1, kLarge, chunk);
    QVERIFY2(serial.document, qPrintable(serial.error));
    const DocumentParseResult whole = documentread::parseWhole(json, kClock, threads, kLarge, chunk);
    QVERIFY(whole.document);
    QVERIFY(sameDocument(*whole.document, *serial.document));
    // An empty optional here means that the split reading gave up, which parse would hide by still
    // returning the right document. That is why parseSplit is called directly as well.
    const std::optional<WorkspaceDocument> split = documentread::parseSplit(json, kClock, threads, kLarge, chunk);
    QVERIFY(split);
    // Comes before sameDocument because QCOMPARE reports the values that differ, while the other
    // check can only say that something does.
    QCOMPARE(serializeDocument(*split), serializeDocument(*serial.document));
    QVERIFY(sameDocument(*split, *serial.document));
    const DocumentParseResult read = documentread::parse(json, kClock, threads, kLarge, chunk);
    QVERIFY(read.document);
    QVERIFY(sameDocument(*read.document, *serial.document));
}

void TestDocumentReader::textsTheSplitReadingRefusesReadWhole_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error"); // the whole reading's, empty when it gives a document
    QTest::addColumn<int>("threads");
    QTest::addColumn<size_t>("chunk");
    // Every text expected to fail with this message is on a single line, so only the column
    // varies.
    const QString invalid = QStringLiteral("testo non valido alla riga 1, colonna %1");
    // The column counts from 1, and here it lies just past the character at fault: the brace after
    // the stray comma is the 32nd character, and 33 is reported. Other faults are reported on the
    // character itself, as the x of the element that is no value, the 22nd.
    addReadings("a broken record in the middle of a large collection",
                QByteArray(R"({"cards":[{"id":"a"},{"id":"b",},{"id":"c"}]})"), invalid.arg(33));
    addReadings("a missing comma between records", QByteArray(R"({"cards":[{"id":"a"} {"id":"b"},{"id":"c"}]})"),
                invalid.arg(23));
    addReadings("a trailing comma after the last record",
                QByteArray(R"({"cards":[{"id":"a"},{"id":"b"},{"id":"c"},]})"), invalid.arg(45));
    addReadings("a colon and a brace between records, which a walk skipping a text takes for a key",
                QByteArray(R"({"cards":["":},{},{},{}]})"), invalid.arg(14));
    addReadings("an element that is no value", QByteArray(R"({"cards":[{"id":"a"},x,{"id":"b"},{"id":"c"}]})"),
                invalid.arg(22));
    addReadings("a missing colon in a record", QByteArray(R"({"cards":[{"id":"a"},{"id" "b"},{"id":"c"}]})"),
                invalid.arg(29));
    addReadings("an unclosed large collection", QByteArray(R"({"cards":[{"id":"a"},{"id":"b"},{"id":"c"})"),
                invalid.arg(43));
    addReadings("an unclosed root", QByteArray(R"({"cards":[{"id":"a"},{"id":"b"},{"id":"c"}])"), invalid.arg(44));
    addReadings("trailing garbage after the root", R"({"cards":)" + cards() + "} x", invalid.arg(129));
    addReadings("a second value after the root", R"({"cards":)" + cards() + "} {}", invalid.arg(129));
    addReadings("a broken value in a member the walk skips", R"({"x":[1,2},"cards":)" + cards() + "}", invalid.arg(11));
    addReadings("a missing colon between root members", R"({"cards":)" + cards() + R"(,"x" 1})", invalid.arg(133));
    // The message expected here has no position, so it is not built from `invalid`.
    addReadings("a control character inside a record's text",
                QByteArray("{\"cards\":[{\"id\":\"a\"},{\"id\":\"b\x01\"},{\"id\":\"c\"}]}"),
                QStringLiteral("testo non valido"));
    addReadings("invalid UTF-8 inside a record's long text",
                R"({"cards":[{"id":"a"},{"id":"b","description":")" + QByteArray(300, 'x') + "\xff" +
                    QByteArray(300, 'y') + R"("},{"id":"c"}]})",
                invalid.arg(347));
    addReadings("invalid UTF-8 in a small member", "{\"x\":\"\xc3\x28\",\"cards\":" + cards() + "}", invalid.arg(7));
    addReadings("a number beyond what a record may hold",
                QByteArray(R"({"cards":[{"id":"a"},{"id":"b","points":1e999},{"id":"c"}]})"), invalid.arg(46));
    // Now the containers add up to 1025. The innermost bracket, the one too many, is character
    // 1057, and the column is the next one.
    addReadings("records nested deeper than a whole text may", R"({"cards":)" + records(nested(1023), 3) + "}",
                invalid.arg(1058));
    // JSON that the split reading leaves to the whole one: the documents must still be the same.
    addReadings("a lone surrogate escape inside a record",
                QByteArray(R"({"cards":[{"id":"a"},{"id":"b","title":"x\ud83dy"},{"id":"c"}]})"), QString());
    addReadings("a lone surrogate escape in a small member", R"({"x":"\ude00","cards":)" + cards() + "}", QString());
    addReadings("a root that is no object", "[" + cards() + "]", QString());
    addReadings("a root that is a text", QByteArray(R"("cards")"), QString());
    // Two records in each list stay below kLarge; four in total do not make up for it, as
    // collections are measured one by one.
    addReadings("no large collection", R"({"cards":)" + cards(2) + R"(,"todos":)" + cards(2) + "}", QString());
    // The first chunks may be built, or being built, by the time a fault is found: the reading must still give up.
    const QByteArray broken = R"({"id":"x",})";
    const QByteArray first = R"({"cards":)" + cards(7, 0, broken) + "}";
    // The column is worked out from the text: the comma of ",}" is at index 19, its brace is the
    // 21st character, and the error is reported one further, at 22, hence + 3. The search is sound
    // because no other record contains ",}".
    addReadings("a broken record in the first chunk", first, invalid.arg(first.indexOf(",}") + 3));
    const QByteArray last = R"({"cards":)" + cards(7, 6, broken) + "}";
    addReadings("a broken record in the last chunk", last, invalid.arg(last.indexOf(",}") + 3));
    // chopped(1) takes off the closing bracket, so the ninth record follows the eighth with only a
    // blank between them. With small chunks the eight good records are handed over before the
    // fault is met.
    const QByteArray walkedOn = R"({"cards":)" + cards(8).chopped(1) + R"( {"id":"x"}]})";
    addReadings("a missing comma the walk finds after chunks were handed over", walkedOn,
                invalid.arg(walkedOn.indexOf("} {") + 4));
}

void TestDocumentReader::textsTheSplitReadingRefusesReadWhole() {
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    QFETCH(int, threads);
    QFETCH(size_t, chunk);
    // parseSplit reports no reason for refusing; the error that the user of parse gets has to come
    // from the whole reading.
    QVERIFY(!documentread::parseSplit(json, kClock, threads, kLarge, chunk));
    // Read with the row's thread count, so the message and its column must not depend on how many
    // threads were at work.
    const DocumentParseResult whole = documentread::parseWhole(json, kClock, threads, kLarge, chunk);
    QCOMPARE(whole.error, error);
    QCOMPARE(bool(whole.document), error.isEmpty());
    const DocumentParseResult read = documentread::parse(json, kClock, threads, kLarge, chunk);
    QCOMPARE(read.error, error);
    QCOMPARE(bool(read.document), error.isEmpty());
    // Rows that expect an error have no document to compare. When there is one, the check above
    // has already made sure that read.document can be dereferenced, since a failed QCOMPARE leaves
    // the function.
    if (whole.document) {
        QCOMPARE(serializeDocument(*read.document), serializeDocument(*whole.document));
        QVERIFY(sameDocument(*read.document, *whole.document));
    }
}

void TestDocumentReader::repeatedTextsAreSharedAcrossRecords_data() {
    QTest::addColumn<bool>("split");
    QTest::newRow("whole reading") << false;
    QTest::newRow("split reading") << true;
}

// A short text that records repeat is held once, also when each record is parsed on its own and the parser's buffer
// holds another record's texts by the time the next one repeats it, and when each is a chunk of its own: the thread
// keeps its texts from one chunk to the next.
void TestDocumentReader::repeatedTextsAreSharedAcrossRecords() {
    QFETCH(bool, split);
    const QByteArray json = R"({"cards":[{"id":"a","boardId":"b1"},{"id":"b","description":"a longer text","boardId":)"
                            R"("b1"},{"id":"c","tags":["t1","t2"],"title":"x","boardId":"b1"}]})";
    // One thread on purpose: sharing is expected among the records that one thread reads, and
    // nothing is asked here of texts read by different threads.
    const std::optional<WorkspaceDocument> document =
        split ? documentread::parseSplit(json, kClock, 1, kLarge, 1)
              : documentread::parseWhole(json, kClock, 1, kLarge, 1).document;
    QVERIFY(document);
    // Must precede at(0), which needs a record to be there.
    QCOMPARE(document->cards.size(), 3);
    const QString& first = document->cards.at(0)->boardId;
    for (const Ptr<Card>& card : document->cards) {
        QCOMPARE(card->boardId, QStringLiteral("b1"));
        // Equal strings may still own separate buffers, so the addresses are compared: QString
        // shares its data between copies, and the same constData() means that "b1" is stored once.
        QCOMPARE(card->boardId.constData(), first.constData());
    }
}

// No window system is needed. The .moc file is included below because the class with Q_OBJECT is
// defined in this source file, and its meta-object code needs to see that definition.
QTEST_GUILESS_MAIN(TestDocumentReader)
#include "tst_documentreader.moc"
