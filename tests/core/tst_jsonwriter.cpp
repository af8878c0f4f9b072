/*
 * Feeds texts, numbers and nested containers to the JSON writer and compares the exact bytes that
 * come out. One table of texts serves two tests: each text is written alone, then again at each
 * position within a stretch of plain letters. Both go through a helper that writes a text from
 * UTF-16 and, where possible, from UTF-8, so the two input paths are held to the same output.
 * Numbers and containers have tests of their own.
 */
#include "core/json/JsonWriter.h"

#include <QtTest>

#include <limits>

using namespace velaro;

// The writer must produce what a browser's JSON.stringify produces, since files written by either are read by both.
class TestJsonWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void strings_data();
    void strings();
    void stringsAmidPlainText_data();
    void stringsAmidPlainText();
    void numbers_data();
    void numbers();
    void nestedContainersCompactAndIndented();
};

// These rows also feed stringsAmidPlainText, which strips the first and last byte of the expected
// JSON, so each expected value must keep its enclosing quotes.
void TestJsonWriter::strings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QStringLiteral("Velaro") << QByteArray("\"Velaro\"");
    QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("short escapes") << QStringLiteral("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    // Control characters without a short escape take four lowercase hex digits; 0x1f is the last
    // one before the space.
    QTest::newRow("other control") << QString(QChar(0x01)) + QChar(0x1f) << QByteArray(R"("\u0001\u001f")");
    QTest::newRow("slash stays") << QStringLiteral("a/b") << QByteArray("\"a/b\"");
    QTest::newRow("accents") << QStringLiteral("perché è così") << QByteArray("\"perché è così\"");
    QTest::newRow("typographic quotes") << QStringLiteral("“x”") << QByteArray("\"“x”\"");
    QTest::newRow("emoji pair") << QStringLiteral("🗺️🧑‍💻") << QByteArray("\"🗺️🧑‍💻\"");
    // Half a pair has no UTF-8 form, so it is escaped, whereas the complete pairs in the row above
    // are written as raw UTF-8.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << QByteArray(R"("\ud800")");
    // The x after the surrogate must survive: only the unpaired unit is escaped.
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC01)) + QLatin1Char('x') << QByteArray(R"("\udc01x")");
    QTest::newRow("line separator raw") << QString(QChar(0x2028)) << QByteArray("\"\xE2\x80\xA8\"");
    QTest::newRow("delete stays raw") << QString(QChar(0x7f)) << QByteArray("\"\x7f\"");
    QTest::newRow("empty") << QString() << QByteArray("\"\"");
}

namespace {

// The text written from UTF-16 and, when UTF-8 can hold it (no lone surrogate), from its UTF-8 bytes: both must give
// the same JSON.
QList<QByteArray> writtenBothWays(const QString& text) {
    QList<QByteArray> written;
    JsonWriter fromUtf16;
    fromUtf16.value(text);
    written.append(fromUtf16.bytes());
    const QByteArray utf8 = text.toUtf8();
    // Converting a lone surrogate to UTF-8 replaces it, so the text does not come back equal and
    // only the UTF-16 result is returned. Empty text passes, since Qt treats null and empty
    // strings as equal.
    if (QString::fromUtf8(utf8) == text) {
        JsonWriter fromUtf8;
        fromUtf8.value(std::string_view(utf8.constData(), size_t(utf8.size())));
        written.append(fromUtf8.bytes());
    }
    return written;
}

} // namespace

void TestJsonWriter::strings() {
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    for (const QByteArray& written : writtenBothWays(text)) {
        QCOMPARE(written, json);
    }
}

void TestJsonWriter::stringsAmidPlainText_data() {
    strings_data();
}

// Plain text is copied in runs of several units: each case above, at every position within such runs, writes the
// same escapes.
void TestJsonWriter::stringsAmidPlainText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    const QString plain = QStringLiteral("abcdefghijklmnopqrstuvwx");
    // The expected text without its quotes, ready to be set between the plain letters.
    const QByteArray inner = json.mid(1, json.size() - 2);
    // The end is included: 24 letters give 25 positions, from the text coming first to the text
    // coming last.
    for (qsizetype at = 0; at <= plain.size(); ++at) {
        for (const QByteArray& written : writtenBothWays(plain.left(at) + text + plain.mid(at))) {
            QCOMPARE(written, '"' + plain.left(at).toLatin1() + inner + plain.mid(at).toLatin1() + '"');
        }
    }
}

void TestJsonWriter::numbers_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("integer") << 1000.0 << QByteArray("1000");
    // The sign of zero is dropped, as JSON.stringify does.
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("fraction") << 0.1 << QByteArray("0.1");
    QTest::newRow("midpoint rank") << 1500.25 << QByteArray("1500.25");
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("epoch millis") << 1741078800000.0 << QByteArray("1741078800000");
    QTest::newRow("largest exact integer") << 9007199254740992.0 << QByteArray("9007199254740992");
    // The exact value ends in 551616. The 17 digits 18446744073709552 are enough to read the same
    // double back, and zeros fill the remaining places.
    QTest::newRow("2^64, shortest digits padded") << 18446744073709551616.0 << QByteArray("18446744073709552000");
    // This value fits a signed 64-bit integer, but printing it as one would give ...775808 instead
    // of the shortest digits padded with zeros.
    QTest::newRow("-2^63") << -9223372036854775808.0 << QByteArray("-9223372036854776000");
    QTest::newRow("just below the exponent form") << 1e20 << QByteArray("100000000000000000000");
    QTest::newRow("many digits below 1e21") << 123456789012345680000.0 << QByteArray("123456789012345680000");
    // The exponent form starts here, with an explicit plus sign; 1e20 above is still written out
    // in full.
    QTest::newRow("large exponent") << 1e21 << QByteArray("1e+21");
    QTest::newRow("small exponent") << 1e-7 << QByteArray("1e-7");
    // JSON has no notation for infinity or NaN, so both become null.
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << QByteArray("null");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
}

void TestJsonWriter::numbers() {
    QFETCH(double, number);
    QFETCH(QByteArray, json);
    JsonWriter writer;
    writer.value(number);
    QCOMPARE(writer.bytes(), json);
}

void TestJsonWriter::nestedContainersCompactAndIndented() {
    // The same calls drive both writers, so commas, colons and line breaks must come from the
    // writer itself.
    auto build = [](JsonWriter& w) {
        w.beginObject();
        w.key("a");
        w.beginArray();
        w.value(qint64(1));
        w.beginObject();
        w.endObject();
        w.beginArray();
        w.endArray();
        w.endArray();
        w.key("b");
        w.null();
        w.endObject();
    };
    JsonWriter compact;
    build(compact);
    QCOMPARE(compact.bytes(), QByteArray(R"({"a":[1,{},[]],"b":null})"));
    // Two spaces per level: the items of "a" sit at four. Empty containers stay closed on one
    // line, as {} and [].
    JsonWriter indented(2);
    build(indented);
    QCOMPARE(indented.bytes(), QByteArray("{\n  \"a\": [\n    1,\n    {},\n    []\n  ],\n  \"b\": null\n}"));
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
