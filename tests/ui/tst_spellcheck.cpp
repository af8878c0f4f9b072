/*
 * Checks spell checking in the rich text editor at three levels: how text is cut into words, what
 * the shared checker suggests, and what the editor shows for it. For the last, a test loads HTML,
 * finds a word in the document, then reads the format ranges on that block's layout or the entries
 * of the menu built at that word. Tests that need the Italian dictionary begin with
 * REQUIRE_DICTIONARY, since the shared checker is null without it. Each test builds its own
 * editor, so edits in one don't reach another.
 */
#include "tests/support/SkipWithout.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/richtext/SpellChecker.h"
#include "ui/widgets/Theme.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace velaro;

// Skips (fails under VELARO_TEST_EVERYTHING) a test that needs the dictionary.
#define REQUIRE_DICTIONARY()                                                                                           \
    if (!SpellChecker::shared())                                                                                       \
    VELARO_SKIP_WITHOUT(QStringLiteral("the Italian hunspell dictionary (libhunspell-dev, hunspell-it)"))

namespace {

// Where a word stands in the editor's document: its block and its span in it.
struct Found {
    // Stays invalid when the word was not found. Check it before reading the layout, which an
    // invalid block does not have.
    QTextBlock block;
    int start = -1;
    int length = 0;
};

// Takes the first match in document order and respects case, so a page holding both "Riunone" and
// "riunone" can be asked for either one.
Found find(const RichTextEditor& editor, const QString& word) {
    const QTextCursor at = editor.document()->find(word, 0, QTextDocument::FindCaseSensitively);
    if (at.isNull()) {
        return {};
    }
    // The cursor counts from the start of the document and the layout's format ranges from the
    // start of their block, so the block's position is subtracted.
    return {at.block(), at.selectionStart() - at.block().position(), int(word.size())};
}

// The spell-check underlines the highlighter laid over each character of the span.
QList<bool> spellUnderlines(const Found& found) {
    // One flag per character rather than one per word, so an underline that covers only part of
    // the word shows up in the comparison.
    QList<bool> marked(found.length, false);
    for (const QTextLayout::FormatRange& range : found.block.layout()->formats()) {
        if (range.format.underlineStyle() != QTextCharFormat::SpellCheckUnderline) {
            continue;
        }
        for (int i = 0; i < found.length; ++i) {
            const int at = found.start + i;
            // Ranges are half open, and a word may be covered by several, so the flags add up. In
            // "La riunone di domani" the word starts at 3 with length 7, and a range of start 3
            // and length 7 sets all seven flags.
            marked[i] = marked[i] || (at >= range.start && at < range.start + range.length);
        }
    }
    return marked;
}

// Returns the whole format of the first range that covers the word's first character, and an empty
// format when there is none. Later ranges over the same character are not merged in.
QTextCharFormat formatAt(const Found& found) {
    for (const QTextLayout::FormatRange& range : found.block.layout()->formats()) {
        if (found.start >= range.start && found.start < range.start + range.length) {
            return range.format;
        }
    }
    return {};
}

// Separators have no text to compare, so they become a dash. A comparison of two lists then covers
// the position of separators too.
QStringList texts(const QList<QAction*>& actions) {
    QStringList result;
    for (const QAction* action : actions) {
        result.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    }
    return result;
}

// An editor on the screen, as a right click finds it.
struct ShownEditor {
    explicit ShownEditor(const QString& html) {
        // A fixed size gives the text a known room to be laid out in, so that a word has a place a
        // click can hit.
        editor.resize(600, 300);
        editor.setValue(html);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }
    RichTextEditor editor;
};

// A right click's menu on the first occurrence of the word.
QMenu* menuOn(RichTextEditor& editor, const QString& word) {
    // The word must be in the document. The caller owns the returned menu, and the tests hold it
    // in a unique_ptr declared after the editor, so the menu is destroyed first.
    QTextCursor at = editor.document()->find(word, 0, QTextDocument::FindCaseSensitively);
    // Drops the selection and puts the cursor between the first and second letters. At the word's
    // very start the point would lie on the border with the space before it.
    at.setPosition(at.selectionStart() + 1);
    return editor.createContextMenu(editor.cursorRect(at).center());
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs before its namesake and
// fills the rows that QFETCH reads there.
class TestSpellCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkableWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain words") << "Ciao, mondo!" << QStringList{"Ciao", "mondo"};
        // Both the straight and the curly apostrophe join the parts of a word. The "e" between the
        // two is missing from the result because single letters are skipped.
        QTest::newRow("elisions stay whole") << "dell'anno e l’altro" << QStringList{"dell'anno", "l’altro"};
        // At the edge of a word an apostrophe is left out of the span, even where it belongs to
        // the spelling, as in "po'".
        QTest::newRow("quotes are not apostrophes") << "'citazione' po'" << QStringList{"citazione", "po"};
        QTest::newRow("single letters") << "a e i è" << QStringList{};
        // A digit rules out the whole token: "abc4" does not leave "abc" behind.
        QTest::newRow("digits") << "123 abc4 4x 2026" << QStringList{};
        // The skipped part runs to the next space, so the path goes with the host and "Chiedi" is
        // not reported.
        QTest::newRow("web addresses") << "vedi https://esempio.it/pagina www.sito.it/Chiedi" << QStringList{"vedi"};
        QTest::newRow("mail addresses") << "scrivi mario.rossi@esempio.it" << QStringList{"scrivi"};
        QTest::newRow("hyphens split") << "socio-economico" << QStringList{"socio", "economico"};
        // U+2028 is how Qt stores a line break inside a paragraph, so one block's text can contain
        // it.
        QTest::newRow("line breaks split") << QStringLiteral("uno\u2028due") << QStringList{"uno", "due"};
    }
    // Needs no dictionary: splitting is a static function that looks only at the text.
    void checkableWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const SpellChecker::Word& word : SpellChecker::checkableWords(text)) {
            // The checker returns spans, not strings. Cutting them out of the text makes a wrong
            // offset fail as surely as a missing word.
            found.append(text.mid(word.start, word.length));
        }
        QCOMPARE(found, words);
    }

    void underlinesOnlyMisspeltProse_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("misspelt");
        const QString sentence = QStringLiteral("<p>La riunone di domani</p>");
        QTest::newRow("typo") << sentence << "riunone" << true;
        QTest::newRow("correct word") << sentence << "domani" << false;
        // The grave accent is the mistake here: the correct spelling is "perché".
        QTest::newRow("wrong accent") << "<p>perchè no</p>"
                                      << "perchè" << true;
        QTest::newRow("elision") << "<p>dell'anno scorso</p>"
                                 << "dell'anno" << false;
        QTest::newRow("typographic elision")
            << QStringLiteral("<p>l\u2019altro giorno</p>") << QStringLiteral("l\u2019altro") << false;
        // The bold mark ends in the middle of the word. The block's text still reads "riunone", so
        // the word must be checked as one and underlined across both formats.
        QTest::newRow("across marks") << "<p>la <strong>riu</strong>none</p>"
                                      << "riunone" << true;
        QTest::newRow("in a heading") << "<h2>Riunone</h2>"
                                      << "Riunone" << true;
        QTest::newRow("in a list item") << "<ul><li><p>riunone</p></li></ul>"
                                        << "riunone" << true;
        // Code and link rows use the same typo as the prose rows, so only the surrounding markup
        // can explain the missing underline.
        QTest::newRow("code block") << "<pre><code>riunone sbaglaito</code></pre>"
                                    << "riunone" << false;
        QTest::newRow("inline code") << "<p>il comando <code>riunone</code> parte</p>"
                                     << "riunone" << false;
        QTest::newRow("link") << "<p>vedi <a href=\"https://esempio.it\">riunone</a></p>"
                              << "riunone" << false;
    }
    void underlinesOnlyMisspeltProse() {
        REQUIRE_DICTIONARY();
        QFETCH(QString, html);
        QFETCH(QString, word);
        QFETCH(bool, misspelt);
        RichTextEditor editor;
        editor.setValue(html);
        const Found found = find(editor, word);
        // Guards the next line, which reads the layout of this block.
        QVERIFY(found.block.isValid());
        // The flags must be all true or all false. No event loop runs in between, so the
        // underlines have to be in place when setValue returns.
        QCOMPARE(spellUnderlines(found), QList<bool>(word.size(), misspelt));
    }

    // The underline joins the look the highlighter gives the text; it replaces none of it.
    void theUnderlineKeepsTheLook() {
        REQUIRE_DICTIONARY();
        RichTextEditor editor;
        editor.setValue(QStringLiteral("<h1>Riunone</h1><p><mark>riunone</mark></p>"));
        const Found heading = find(editor, QStringLiteral("Riunone"));
        const QTextCharFormat headingLook = formatAt(heading);
        QCOMPARE(headingLook.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        QCOMPARE(headingLook.underlineColor(), theme().color(ThemeColor::Danger));
        // Weight and size come from the heading's look, underline style and colour from the spell
        // check. All of them must be found in the same format.
        QCOMPARE(headingLook.fontWeight(), int(QFont::DemiBold));
        QVERIFY(headingLook.fontPointSize() > 15);
        // Finds the paragraph, not the heading, because the search respects case. The check on the
        // blocks confirms it.
        const Found marked = find(editor, QStringLiteral("riunone"));
        QVERIFY(marked.block != heading.block);
        QCOMPARE(formatAt(marked).underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        QCOMPARE(formatAt(marked).background(), QBrush(theme().tone(u"cream").background));
    }

    // Typing a typo underlines it, and correcting it takes the underline away.
    void typingRechecks() {
        REQUIRE_DICTIONARY();
        RichTextEditor editor;
        editor.setValue(QStringLiteral("<p>ciao</p>"));
        QTextCursor cursor(editor.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" riunone"));
        QCOMPARE(spellUnderlines(find(editor, QStringLiteral("riunone"))), QList<bool>(7, true));
        // The text is "ciao riunone" with the cursor at 12. Three back is 9, between "riun" and
        // "one", where an "i" makes "riunione".
        cursor.setPosition(cursor.position() - 3);
        cursor.insertText(QStringLiteral("i"));
        // The word is searched again because the edit changed its length from 7 to 8, and a span
        // found earlier would no longer fit.
        QCOMPARE(spellUnderlines(find(editor, QStringLiteral("riunione"))), QList<bool>(8, false));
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
        // The suggestion must carry the curly apostrophe of the typed word, not a straight one.
        QTest::newRow("typographic apostrophe kept")
            << QStringLiteral("l\u2019altor") << QStringLiteral("l\u2019altro");
    }
    void suggestions() {
        REQUIRE_DICTIONARY();
        QFETCH(QString, typo);
        QFETCH(QString, expected);
        const SpellChecker& checker = *SpellChecker::shared();
        // Both spellings are checked first, so that a row fails clearly if the dictionary accepts
        // the typo or rejects the correction.
        QVERIFY(!checker.isCorrect(typo));
        QVERIFY(checker.isCorrect(expected));
        const QStringList suggestions = checker.suggestions(typo);
        QVERIFY2(suggestions.contains(expected), qPrintable(suggestions.join(u", ")));
        // Six is the upper limit. The context menu lists every suggestion it gets, so this also
        // bounds the menu's length.
        QVERIFY(suggestions.size() <= 6);
    }

    void choosingASuggestionReplacesTheWord() {
        REQUIRE_DICTIONARY();
        ShownEditor shown(QStringLiteral("<p>La <strong>riunone</strong> di domani</p>"));
        RichTextEditor& editor = shown.editor;
        // Created after the initial value is set, so it counts only signals from the replacement.
        QSignalSpy changed(&editor, &RichTextEditor::changed);
        const std::unique_ptr<QMenu> menu(menuOn(editor, QStringLiteral("riunone")));
        const QList<QAction*> actions = menu->actions();
        const QStringList suggestions = SpellChecker::shared()->suggestions(QStringLiteral("riunone"));
        QVERIFY(!suggestions.isEmpty());
        // The replacements, a separator, then the standard entries.
        QCOMPARE(texts(actions.mid(0, suggestions.size())), suggestions);
        // With n suggestions the replacements fill indexes 0 to n - 1, the separator is at n and
        // the standard entries start at n + 1.
        QVERIFY(actions.at(suggestions.size())->isSeparator());
        const std::unique_ptr<QMenu> standard(editor.createStandardContextMenu());
        QCOMPARE(texts(actions.mid(suggestions.size() + 1)), texts(standard->actions()));

        // The position in the suggestion list serves as the action's index, which holds because
        // the two lists were just found equal.
        actions.at(suggestions.indexOf(QStringLiteral("riunione")))->trigger();
        // The new word keeps the bold mark of the one it replaces, and the whole replacement
        // raises a single changed signal.
        QCOMPARE(editor.value(), QStringLiteral("<p>La <strong>riunione</strong> di domani</p>"));
        QCOMPARE(changed.count(), 1);
        // One step of undo brings the typo back.
        editor.document()->undo();
        QCOMPARE(editor.value(), QStringLiteral("<p>La <strong>riunone</strong> di domani</p>"));
    }

    void menuWithoutReplacements_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("leading");
        QTest::newRow("correct word") << "<p>La riunione di domani</p>"
                                      << "domani" << QStringList{};
        QTest::newRow("typo in code") << "<p>il <code>riunone</code> parte</p>"
                                      << "riunone" << QStringList{};
        // A misspelt word without suggestions still gets a line of its own, while a correct word
        // or code gets the standard menu alone.
        QTest::newRow("nothing to suggest") << "<p>prova xqzxqzxqk qui</p>"
                                            << "xqzxqzxqk" << QStringList{"Nessun suggerimento", "—"};
    }
    void menuWithoutReplacements() {
        REQUIRE_DICTIONARY();
        QFETCH(QString, html);
        QFETCH(QString, word);
        QFETCH(QStringList, leading);
        ShownEditor shown(html);
        RichTextEditor& editor = shown.editor;
        const std::unique_ptr<QMenu> menu(menuOn(editor, word));
        const std::unique_ptr<QMenu> standard(editor.createStandardContextMenu());
        QCOMPARE(texts(menu->actions()), leading + texts(standard->actions()));
        for (int i = 0; i < leading.size(); ++i) {
            // The notice must be disabled, since choosing it would do nothing. The separator after
            // it is exempt.
            QVERIFY(!menu->actions().at(i)->isEnabled() || menu->actions().at(i)->isSeparator());
        }
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSpellCheck)
#include "tst_spellcheck.moc"
