/*
 * Holds NullableText to the behaviour of std::optional<QString> when read, compared and assigned.
 * Expected results come from putting a real optional through the same operation, so the rows list
 * inputs only. One rule goes beyond the optional: a text that is held is never a null QString,
 * even when it was made from one.
 */
#include "core/document/NullableText.h"

#include <QtTest>

using namespace velaro;

using OptionalText = std::optional<QString>;

class TestNullableText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsTheOptionalItHolds_data();
    void readsAsTheOptionalItHolds();
    void comparesAsOptionalsCompare_data();
    void comparesAsOptionalsCompare();
    void assignmentsReplaceTheValue();
};

namespace {

// Qt counts a null and an empty QString as equal, but an optional without a value differs from
// both. The first three rows keep these states apart.
void addValueRows() {
    QTest::newRow("null") << OptionalText();
    QTest::newRow("null QString held") << OptionalText(QString());
    QTest::newRow("empty") << OptionalText(QStringLiteral(""));
    QTest::newRow("text") << OptionalText(QStringLiteral("2025-03-04"));
    QTest::newRow("accents") << OptionalText(QStringLiteral("perché"));
}

} // namespace

void TestNullableText::readsAsTheOptionalItHolds_data() {
    QTest::addColumn<OptionalText>("optional");
    addValueRows();
}

// Made from an optional, from its text, or assigned either over another text: the same reading every time, and a
// held text, an empty one included, is never a null QString.
void TestNullableText::readsAsTheOptionalItHolds() {
    QFETCH(OptionalText, optional);
    // Starting from another text shows that assigning an optional without a value clears the old
    // one instead of leaving it.
    NullableText assigned = QStringLiteral("before");
    assigned = optional;
    // When the optional has no value, this stays as constructed, which checks that a default
    // NullableText holds nothing.
    NullableText fromText;
    if (optional) {
        fromText = *optional;
    }
    for (const NullableText& text : {NullableText(optional), assigned, fromText}) {
        QCOMPARE(text.has_value(), optional.has_value());
        QCOMPARE(bool(text), optional.has_value());
        QCOMPARE(text.value_or(QStringLiteral("none")), optional.value_or(QStringLiteral("none")));
        QCOMPARE(OptionalText(text), optional);
        QVERIFY(text == optional);
        if (optional) {
            // For a held null QString this still passes, since null equals empty; the isNull check
            // below is what proves the conversion to an empty text.
            QCOMPARE(*text, *optional);
            QCOMPARE(text.value(), *optional);
            QVERIFY(!text->isNull());
        } else {
            QVERIFY(text == std::nullopt);
            // Reading an absent value throws the same exception as std::optional does.
            QVERIFY_THROWS_EXCEPTION(std::bad_optional_access, text.value());
        }
    }
}

void TestNullableText::comparesAsOptionalsCompare_data() {
    QTest::addColumn<OptionalText>("a");
    QTest::addColumn<OptionalText>("b");
    QTest::newRow("null, null") << OptionalText() << OptionalText();
    QTest::newRow("null, empty") << OptionalText() << OptionalText(QStringLiteral(""));
    QTest::newRow("empty, null") << OptionalText(QStringLiteral("")) << OptionalText();
    QTest::newRow("null, null QString held") << OptionalText() << OptionalText(QString());
    QTest::newRow("empty, null QString held") << OptionalText(QStringLiteral("")) << OptionalText(QString());
    QTest::newRow("empty, empty") << OptionalText(QStringLiteral("")) << OptionalText(QStringLiteral(""));
    QTest::newRow("same text") << OptionalText(QStringLiteral("high")) << OptionalText(QStringLiteral("high"));
    QTest::newRow("other text") << OptionalText(QStringLiteral("high")) << OptionalText(QStringLiteral("low"));
    QTest::newRow("text, null") << OptionalText(QStringLiteral("high")) << OptionalText();
    QTest::newRow("empty, text") << OptionalText(QStringLiteral("")) << OptionalText(QStringLiteral("high"));
}

void TestNullableText::comparesAsOptionalsCompare() {
    QFETCH(OptionalText, a);
    QFETCH(OptionalText, b);
    // The optional's own answer is the reference, so null against empty is unequal, while empty
    // against a held null QString is equal.
    const bool equal = a == b;
    QCOMPARE(NullableText(a) == NullableText(b), equal);
    QCOMPARE(NullableText(a) != NullableText(b), !equal);
    QCOMPARE(NullableText(a) == b, equal);
    QCOMPARE(b == NullableText(a), equal);
    QCOMPARE(NullableText(a) != b, !equal);
    // Comparison with a bare QString needs a text on that side. If only a is without a value, the
    // expected answer is unequal.
    if (b) {
        QCOMPARE(NullableText(a) == *b, a == *b);
        QCOMPARE(*b == NullableText(a), a == *b);
        QCOMPARE(NullableText(a) != *b, a != *b);
    }
}

void TestNullableText::assignmentsReplaceTheValue() {
    NullableText text = "high";
    QCOMPARE(*text, QStringLiteral("high"));
    // A null QString is still a value and becomes an empty text; only std::nullopt or reset()
    // takes the value away.
    text = QString();
    QVERIFY(text.has_value());
    QVERIFY(text->isEmpty() && !text->isNull());
    text = std::nullopt;
    QVERIFY(!text.has_value());
    text = OptionalText(QStringLiteral("low"));
    QCOMPARE(*text, QStringLiteral("low"));
    text.reset();
    QVERIFY(!text.has_value());
    QCOMPARE(text, NullableText());
}

// No application object is created, as these checks need neither an event loop nor a GUI.
QTEST_APPLESS_MAIN(TestNullableText)
#include "tst_nullabletext.moc"
