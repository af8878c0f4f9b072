/*
 * Checks a text type that holds a string as UTF-8 where it can, and as UTF-16 units where a lone
 * surrogate makes that impossible. The first tests use the type by itself: conversion there and
 * back, and comparison between texts built from either encoding. The later ones send texts through
 * parseDocument and serializeDocument and look at the saved bytes. A slot ending in _data supplies
 * rows to the test of the same name, which reads them with QFETCH.
 */
#include "core/document/CompactText.h"
#include "core/document/DocumentJson.h"
#include "core/document/WorkspaceDocument.h"
#include "core/json/JsonWriter.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QtTest>

using namespace velaro;

class TestCompactText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryText_data();
    void keepsEveryText();
    void equalTextsCompareEqual();
    void longTextsSaveAsTheyWereRead_data();
    void longTextsSaveAsTheyWereRead();
    void loneSurrogateSavesAsItsEscape();
};

void TestCompactText::keepsEveryText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inUtf8");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("ascii html") << QStringLiteral("<p>Contesto</p>") << true;
    QTest::newRow("accents") << QStringLiteral("perché è così") << true;
    QTest::newRow("emoji and joiner") << QStringLiteral("🗺️🧑‍💻 fine") << true;
    // Three units long: a, NUL, b. Code that stopped at the first NUL would return just the a.
    QTest::newRow("nul inside") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << true;
    QTest::newRow("lone high surrogate") << QString(QStringLiteral("a") + QChar(0xD83D)) << false;
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00) + QStringLiteral("b")) << false;
    QTest::newRow("high before a letter") << QString(QChar(0xD83D) + QStringLiteral("x")) << false;
}

// Whatever the editor hands over comes back unit for unit, in the UTF-8 form unless UTF-8 cannot hold it.
void TestCompactText::keepsEveryText() {
    QFETCH(QString, text);
    QFETCH(bool, inUtf8);
    const CompactText compact(text);
    QCOMPARE(compact.toString(), text);
    QCOMPARE(QString(compact), text);
    QCOMPARE(compact.isEmpty(), text.isEmpty());
    QCOMPARE(compact.utf8().has_value(), inUtf8);
    if (inUtf8) {
        const QByteArray utf8 = text.toUtf8();
        // The view gets an explicit size, so the row with a NUL is compared over 3 bytes and not
        // cut at the second.
        QCOMPARE(*compact.utf8(), std::string_view(utf8.constData(), size_t(utf8.size())));
        QCOMPARE(CompactText::fromUtf8(*compact.utf8()), compact);
    }
}

void TestCompactText::equalTextsCompareEqual() {
    const QString lone = QStringLiteral("x") + QChar(0xD800);
    // U+00E8 is the byte pair C3 A8 in UTF-8, so one side is converted from UTF-16 and the other
    // starts as UTF-8.
    QCOMPARE(CompactText(QStringLiteral("è")), CompactText::fromUtf8("\xC3\xA8"));
    QCOMPARE(CompactText(lone), CompactText(QString(lone)));
    QVERIFY(CompactText(QStringLiteral("è")) != CompactText(QStringLiteral("e")));
    QVERIFY(CompactText(lone) != CompactText(QStringLiteral("x")));
    QVERIFY(CompactText(QStringLiteral("a")) == QStringLiteral("a"));
    QVERIFY(!(CompactText(QStringLiteral("a")) == QStringLiteral("b")));
    // A null QString and an empty one differ under isNull, yet must give equal compact texts.
    QCOMPARE(CompactText(QString()), CompactText(QStringLiteral("")));
}

void TestCompactText::longTextsSaveAsTheyWereRead_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::newRow("plain") << QByteArray(R"("<p>Testo</p>")");
    QTest::newRow("escapes") << QByteArray(R"("<p>\"a\"\\b\n\t\u0001</p>")");
    QTest::newRow("non-latin") << QByteArray("\"<p>perch\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x97\xBA</p>\"");
    QTest::newRow("line separator stays raw") << QByteArray("\"a\xE2\x80\xA8z\"");
    // Decodes to a/bA. The save is compared with what the writer makes of that text, so the
    // escapes themselves need not come back.
    QTest::newRow("escaped slash and letters") << QByteArray(R"("a\/b\u0041")");
}

// A long text goes from the file to memory and back as UTF-8 without passing through UTF-16; the saved text is the
// one UTF-16 would give, as the writer of any other text writes it.
void TestCompactText::longTextsSaveAsTheyWereRead() {
    QFETCH(QByteArray, description);
    // Each row brings its own quotes and goes in unchanged, so the parser meets exactly these
    // escapes and bytes, once in a card and once in a note.
    const QByteArray json = R"({"cards":[{"id":"c1","description":)" + description +
                            R"(}],"notes":[{"id":"n1","content":)" + description + "}]}";
    const ManualClock clock(1741078800000);
    const DocumentParseResult parsed = parseDocument(json, clock);
    QVERIFY(parsed.document);
    const QString expected = QJsonDocument::fromJson("[" + description + "]").array().at(0).toString();
    QCOMPARE(parsed.document->cards.at(0)->description.toString(), expected);
    QCOMPARE(parsed.document->notes.at(0)->content.toString(), expected);

    // The same document with its texts set from UTF-16 saves to the same bytes.
    WorkspaceDocument fromEditor = *parsed.document;
    // The card is copied, changed and put back as a new record, so parsed.document keeps the one
    // it read and can serve as the other side of the comparison.
    Card card = *fromEditor.cards.at(0);
    card.description = CompactText(expected);
    fromEditor.cards[0] = makeRecord<Card>(card);
    QCOMPARE(serializeDocument(fromEditor), serializeDocument(*parsed.document));
    JsonWriter writer;
    writer.value(expected);
    QVERIFY(serializeDocument(*parsed.document).contains(R"("description":)" + writer.bytes()));
}

// UTF-8 cannot hold it, so such a text keeps its units and is written as JSON.stringify writes it.
void TestCompactText::loneSurrogateSavesAsItsEscape() {
    WorkspaceDocument document = createEmptyDocument();
    Card card;
    card.id = QStringLiteral("c1");
    card.description = QString(QStringLiteral("a") + QChar(0xD800));
    document.cards.append(makeRecord<Card>(card));
    QVERIFY(serializeDocument(document).contains(R"("description":"a\ud800")"));
}

QTEST_GUILESS_MAIN(TestCompactText)
#include "tst_compacttext.moc"
