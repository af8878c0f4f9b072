/*
 * Checks the name and password validators and the rank function at their limits with table-driven
 * Qt tests. Each _data slot fills a table, and Qt Test runs the slot of the same name once per
 * row, where QFETCH reads the columns by name and type. The validators return an optional message,
 * so an empty expected text stands for valid input.
 */
#include "core/util/Rank.h"
#include "core/util/Validation.h"

#include <QtTest>

using namespace velaro;

class TestValidation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validateName_data();
    void validateName();
    void validatePassword_data();
    void validatePassword();
    void rankBetween_data();
    void rankBetween();
};

void TestValidation::validateName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // empty: valid

    const QString missing = QStringLiteral("Inserisci il tuo nome.");
    const QString tooLong = QString::fromUtf8("Il nome è troppo lungo (max 80 caratteri).");
    QTest::newRow("empty") << "" << missing;
    QTest::newRow("two blanks") << "  " << missing;
    QTest::newRow("a name") << "Anna Rossi"
                            << "";
    QTest::newRow("80 characters") << QString(80, u'a') << "";
    QTest::newRow("81 characters") << QString(81, u'a') << tooLong;
    // The five blanks count as one: 40 + 1 + 40 = 81, one over the limit, though the raw text has
    // 85 characters.
    QTest::newRow("81 after collapsing blanks")
        << QString(40, u'a') + QStringLiteral("     ") + QString(40, u'b') << tooLong;
    QTest::newRow("80 after collapsing blanks")
        << QString(40, u'a') + QStringLiteral("     ") + QString(39, u'b') << "";
    QTest::newRow("80 with blanks around") << QStringLiteral("   ") + QString(80, u'a') + QStringLiteral("\t") << "";
}

void TestValidation::validateName() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // A missing message becomes an empty string, so valid and rejected rows share one comparison.
    QCOMPARE(velaro::validateName(name).value_or(QString()), expected);
}

void TestValidation::validatePassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("expected"); // empty: valid

    const QString tooShort = QStringLiteral("La password deve avere almeno 8 caratteri.");
    const QString tooLong = QString::fromUtf8("La password è troppo lunga.");
    QTest::newRow("empty, required") << "" << true << "Inserisci la password.";
    QTest::newRow("empty, optional") << "" << false << "";
    QTest::newRow("7 characters") << "1234567" << true << tooShort;
    QTest::newRow("7 characters, optional") << "1234567" << false << tooShort;
    QTest::newRow("8 characters") << "12345678" << true << "";
    QTest::newRow("200 characters") << QString(200, u'x') << true << "";
    QTest::newRow("201 characters") << QString(201, u'x') << true << tooLong;
    // Three blanks plus five letters make 8; trimming would leave 5 and give the too short
    // message.
    QTest::newRow("blanks count (not trimmed)") << "   abcde" << true << "";
    QTest::newRow("only blanks are a password") << "        " << true << "";
}

void TestValidation::validatePassword() {
    QFETCH(QString, password);
    QFETCH(bool, required);
    QFETCH(QString, expected);
    QCOMPARE(velaro::validatePassword(password, required).value_or(QString()), expected);
}

void TestValidation::rankBetween_data() {
    QTest::addColumn<std::optional<double>>("prev");
    QTest::addColumn<std::optional<double>>("next");
    QTest::addColumn<double>("expected");

    const std::optional<double> none;
    QTest::newRow("empty list") << none << none << 1000.0;
    // With one neighbour missing, the result lies 1000 beyond the other: 500 - 1000 = -500 here,
    // 2500 + 1000 = 3500 in the next row.
    QTest::newRow("before the first") << none << std::optional(500.0) << -500.0;
    QTest::newRow("after the last") << std::optional(2500.0) << none << 3500.0;
    QTest::newRow("between two") << std::optional(1000.0) << std::optional(2000.0) << 1500.0;
    QTest::newRow("fraction") << std::optional(1.0) << std::optional(2.0) << 1.5;
    QTest::newRow("close neighbours") << std::optional(1000.0) << std::optional(1000.0005) << 1000.00025;
    // Testing the number instead of the optional would take 0 for missing and give 1000, as for an
    // empty list.
    QTest::newRow("zero is a rank, not a missing one") << none << std::optional(0.0) << -1000.0;
}

void TestValidation::rankBetween() {
    QFETCH(std::optional<double>, prev);
    QFETCH(std::optional<double>, next);
    QFETCH(double, expected);
    // QCOMPARE on doubles tolerates a relative difference of about 1e-12, so 1000.00025 is still
    // told apart from its neighbours.
    QCOMPARE(velaro::rankBetween(prev, next), expected);
}

QTEST_GUILESS_MAIN(TestValidation)
#include "tst_validation.moc"
