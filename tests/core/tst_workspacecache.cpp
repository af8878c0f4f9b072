/*
 * Checks the text form of the workspace cache in both directions. One test encodes a document, a
 * version number and a list of pending changes, inspects the raw text and decodes it again. The
 * other feeds decodeCache damaged or odd texts, row by row, and compares what could still be read.
 * A part that can't be read falls back to no cards, version 0 or no pending changes, and the rows
 * expect a usable document in every case.
 */
#include "core/document/DocumentJson.h"
#include "core/sync/WorkspaceCache.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace velaro;

namespace {

QStringList keysOf(const QList<ChangeOp>& changes) {
    QStringList keys;
    for (const ChangeOp& change : changes)
        keys.append(change.key());
    return keys;
}

WorkspaceDocument sampleDocument() {
    Card card;
    card.id = QStringLiteral("c1");
    card.boardId = QStringLiteral("b1");
    card.title = QStringLiteral("Migrazione");
    card.extra.insert(QStringLiteral("futureField"), QStringLiteral("kept"));
    Todo todo;
    todo.id = QStringLiteral("t1");
    todo.title = QStringLiteral("Scrivere a Lia");
    return test::DocumentBuilder().add(card).add(todo).settings([](AppSettings& settings) {
        settings.onboarded = true;
        settings.userName = QStringLiteral("Anna");
    });
}

QList<SharedChange> shared(const QList<ChangeOp>& changes) {
    QList<SharedChange> list;
    for (const ChangeOp& change : changes)
        list.append(std::make_shared<const ChangeOp>(change));
    return list;
}

} // namespace

class TestWorkspaceCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void encodedCacheReadsBack();
    void damagedTexts_data();
    void damagedTexts();
};

void TestWorkspaceCache::encodedCacheReadsBack() {
    const WorkspaceDocument document = sampleDocument();
    // One change with a record and one without, so both shapes go through the round trip.
    const QList<ChangeOp> pending{
        {EntityKind::Card, QStringLiteral("c1"), QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")}}},
        {EntityKind::Board, QStringLiteral("b9"), std::nullopt},
    };
    const QByteArray text = encodeWorkspaceCache(document, 42, shared(pending));

    const QJsonObject stored = QJsonDocument::fromJson(text).object();
    QCOMPARE(stored.value(QLatin1StringView("format")).toString(), QStringLiteral("velaro-ws-cache"));
    QCOMPARE(stored.value(QLatin1StringView("version")).toDouble(), 42.0);
    QCOMPARE(stored.value(QLatin1StringView("pending")).toArray().size(), 2);
    // QJsonObject does not keep the order of members, so the order is checked on the raw bytes:
    // format, version and pending first, data last.
    QVERIFY(text.startsWith(R"({"format":"velaro-ws-cache","version":42,"pending":[)"));
    // The document is written exactly as the data file writes it.
    QVERIFY(text.endsWith(",\"data\":" + serializeDocument(document) + "}"));

    const DecodedCache decoded = decodeCache(text, ManualClock());
    // Decoding builds new records, so the documents are compared as serialised text.
    QCOMPARE(serializeDocument(decoded.document), serializeDocument(document));
    QCOMPARE(decoded.version, 42.0);
    QCOMPARE(decoded.pending, pending);
}

void TestWorkspaceCache::damagedTexts_data() {
    // QTest matches each value's type against its column, so the rows spell out
    // std::optional<QByteArray> and write 0.0, not 0.
    QTest::addColumn<std::optional<QByteArray>>("text");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<double>("version");
    QTest::addColumn<QStringList>("pending");

    const QByteArray card = R"({"id":"c1","boardId":"b1"})";
    QTest::newRow("nothing stored") << std::optional<QByteArray>() << QStringList() << 0.0 << QStringList();
    QTest::newRow("an empty file") << std::optional<QByteArray>("") << QStringList() << 0.0 << QStringList();
    // The text breaks off inside data, so the version 3 that stands before the break is lost too.
    QTest::newRow("cut short") << std::optional<QByteArray>(R"({"format":"velaro-ws-cache","version":3,"data":{"ca)")
                               << QStringList() << 0.0 << QStringList();
    QTest::newRow("not JSON") << std::optional<QByteArray>("velaro") << QStringList() << 0.0 << QStringList();
    QTest::newRow("JSON null") << std::optional<QByteArray>("null") << QStringList() << 0.0 << QStringList();
    QTest::newRow("a list") << std::optional<QByteArray>(R"([{"version":3}])") << QStringList() << 0.0 << QStringList();
    // Members are read independently: without data, version 5 still counts.
    QTest::newRow("no data member") << std::optional<QByteArray>(R"({"version":5})") << QStringList() << 5.0
                                    << QStringList();
    QTest::newRow("data not an object") << std::optional<QByteArray>(R"({"version":5,"data":[1]})") << QStringList()
                                        << 5.0 << QStringList();
    // The text "7" is not converted to a number and gives 0, while the card next to it is still
    // read.
    QTest::newRow("version a text") << std::optional<QByteArray>(R"({"version":"7","data":{"cards":[)" + card + "]}}")
                                    << QStringList{QStringLiteral("c1")} << 0.0 << QStringList();
    QTest::newRow("version null") << std::optional<QByteArray>(R"({"version":null})") << QStringList() << 0.0
                                  << QStringList();
    // The version is a double and is not rounded: 12.5 stays 12.5.
    QTest::newRow("a fractional version")
        << std::optional<QByteArray>(R"({"version":12.5})") << QStringList() << 12.5 << QStringList();
    // The object would pass for a single change, but outside an array it is ignored.
    QTest::newRow("pending not a list") << std::optional<QByteArray>(
                                               R"({"version":2,"pending":{"kind":"card","id":"c1"},"data":{}})")
                                        << QStringList() << 2.0 << QStringList();
    // Six entries go in and two keys come out: the number 7, the unknown kind and the card without
    // an id leave nothing, and of the two entries for c1 one remains. Pending cards are not
    // applied to the document, so the card list stays empty.
    QTest::newRow("unreadable pending entries are dropped, the others kept in order")
        << std::optional<QByteArray>(
               R"({"version":2,"pending":[{"kind":"todo","id":"t2","deleted":true},7,{"kind":"alien","id":"a"},)"
               R"({"kind":"card"},{"kind":"card","id":"c1","data":{"id":"c2"}},{"kind":"card","id":"c1","data":)" +
               card + "}]}")
        << QStringList() << 2.0 << QStringList{QStringLiteral("todo:t2"), QStringLiteral("card:c1")};
    QTest::newRow("the format is not checked")
        << std::optional<QByteArray>(R"({"format":"other","version":1,"data":{"cards":[)" + card + "]}}")
        << QStringList{QStringLiteral("c1")} << 1.0 << QStringList();
}

void TestWorkspaceCache::damagedTexts() {
    QFETCH(std::optional<QByteArray>, text);
    QFETCH(QStringList, cards);
    QFETCH(double, version);
    QFETCH(QStringList, pending);

    const DecodedCache cache = decodeCache(text, ManualClock());
    QCOMPARE(test::recordIds(cache.document.cards), cards);
    // This is the number stored beside the document; the document's own version, checked below, is
    // a separate field and stays 1 even when this one is 12.5.
    QCOMPARE(cache.version, version);
    QCOMPARE(keysOf(cache.pending), pending);
    // Whatever was read, the document is a normalised one that saves like any other.
    QCOMPARE(cache.document.version, 1);
    QVERIFY(parseDocument(serializeDocument(cache.document)).document.has_value());
}

QTEST_GUILESS_MAIN(TestWorkspaceCache)
#include "tst_workspacecache.moc"
