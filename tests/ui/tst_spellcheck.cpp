#include "tests/support/SkipWithout.h"
#include "ui/richtext/SpellChecker.h"

#include <QtTest>

using namespace velaro;

// Skips (fails under VELARO_TEST_EVERYTHING) a test that needs the dictionary.
#define REQUIRE_DICTIONARY()                                                                                           \
    if (!SpellChecker::shared())                                                                                       \
    VELARO_SKIP_WITHOUT(QStringLiteral("the Italian hunspell dictionary (libhunspell-dev, hunspell-it)"))

class TestSpellCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkableWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain words") << "Ciao, mondo!" << QStringList{"Ciao", "mondo"};
        QTest::newRow("elisions stay whole") << "dell'anno e l’altro" << QStringList{"dell'anno", "l’altro"};
        QTest::newRow("quotes are not apostrophes") << "'citazione' po'" << QStringList{"citazione", "po"};
        QTest::newRow("single letters") << "a e i è" << QStringList{};
        QTest::newRow("digits") << "123 abc4 4x 2026" << QStringList{};
        QTest::newRow("web addresses") << "vedi https://esempio.it/pagina www.sito.it/Chiedi" << QStringList{"vedi"};
        QTest::newRow("mail addresses") << "scrivi mario.rossi@esempio.it" << QStringList{"scrivi"};
        QTest::newRow("hyphens split") << "socio-economico" << QStringList{"socio", "economico"};
        QTest::newRow("line breaks split") << QStringLiteral("uno\u2028due") << QStringList{"uno", "due"};
    }
    void checkableWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const SpellChecker::Word& word : SpellChecker::checkableWords(text)) {
            found.append(text.mid(word.start, word.length));
        }
        QCOMPARE(found, words);
    }

    void suggestions_data() {
        QTest::addColumn<QString>("typo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing letter") << "riunone"
                                        << "riunione";
        QTest::newRow("missing accent") << "citta"
                                        << "città";
        QTest::newRow("wrong accent") << "perchè"
                                      << "perché";
        QTest::newRow("elision") << "dell'amno"
                                 << "dell'anno";
        QTest::newRow("typographic apostrophe kept")
            << QStringLiteral("l\u2019altor") << QStringLiteral("l\u2019altro");
    }
    void suggestions() {
        REQUIRE_DICTIONARY();
        QFETCH(QString, typo);
        QFETCH(QString, expected);
        const SpellChecker& checker = *SpellChecker::shared();
        QVERIFY(!checker.isCorrect(typo));
        QVERIFY(checker.isCorrect(expected));
        const QStringList suggestions = checker.suggestions(typo);
        QVERIFY2(suggestions.contains(expected), qPrintable(suggestions.join(u", ")));
        QVERIFY(suggestions.size() <= 6);
    }
};

QTEST_MAIN(TestSpellCheck)
#include "tst_spellcheck.moc"
