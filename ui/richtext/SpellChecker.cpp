/*
 * Splits text into words worth checking and puts them to Hunspell's Italian dictionary. mistakesIn
 * collects the code and link ranges of a block, drops the words that touch them and passes the
 * rest to isCorrect. Both isCorrect and suggestions first turn the word into the dictionary's own
 * encoding, and suggestions decodes the answers back. The encoder and decoder keep state and are
 * shared by all these calls, so they are reset before use. Built without VELARO_HAVE_HUNSPELL,
 * shared() returns null and callers must be ready for that.
 */
#include "ui/richtext/SpellChecker.h"

#include "ui/richtext/RichTextDocument.h"

#include <QFile>
#include <QStringConverter>
#include <QTextBlock>

#include <algorithm>
#include <optional>

#ifdef VELARO_HAVE_HUNSPELL
#include <hunspell/hunspell.hxx>
#endif

namespace velaro {

namespace {

constexpr qsizetype kMaxSuggestions = 6;

bool isApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// Takes a whole chunk between spaces, before it is split at punctuation: once split, "anna@posta"
// would be checked as two words.
bool isAddress(QStringView chunk) {
    return chunk.startsWith(u"http://", Qt::CaseInsensitive) || chunk.startsWith(u"https://", Qt::CaseInsensitive) ||
           chunk.startsWith(u"www.", Qt::CaseInsensitive) || chunk.contains(u'@');
}

} // namespace

// Positions are offsets in the QString, so they fit text.mid and the block's own offsets. In "c'è
// 3D, ok" the result is {0, 3} and {8, 2}: "3D" is dropped for its digit.
QList<SpellChecker::Word> SpellChecker::checkableWords(const QString& text) {
    QList<Word> words;
    const int size = int(text.size());
    int i = 0;
    while (i < size) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        int chunkEnd = i;
        while (chunkEnd < size && !text[chunkEnd].isSpace()) {
            ++chunkEnd;
        }
        if (isAddress(QStringView(text).sliced(i, chunkEnd - i))) {
            i = chunkEnd;
            continue;
        }
        while (i < chunkEnd) {
            if (!text[i].isLetterOrNumber()) {
                ++i;
                continue;
            }
            int end = i;
            bool digits = false;
            while (end < chunkEnd) {
                const QChar c = text[end];
                // An apostrophe between two letters belongs to the word: Italian elides ("dell'anno", "c'è").
                const bool elision = isApostrophe(c) && end > i && end + 1 < chunkEnd && text[end - 1].isLetter() &&
                                     text[end + 1].isLetter();
                // A digit marks the run but does not end it. Ending it there would leave the
                // letters of "abc12" to be checked as a word.
                if (c.isNumber()) {
                    digits = true;
                } else if (!c.isLetter() && !elision) {
                    break;
                }
                ++end;
            }
            if (!digits && end - i > 1) {
                words.append({i, end - i});
            }
            // The character at i was a letter or a number, so end has moved past it and the loop
            // advances.
            i = end;
        }
    }
    return words;
}

QList<SpellChecker::Word> SpellChecker::mistakesIn(const QTextBlock& block) const {
    if (richtext::isCodeBlock(block)) {
        return {};
    }
    // Inline code and links are not prose.
    QList<Word> skipped;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.boolProperty(richtext::InlineCode) || format.isAnchor()) {
            // Fragment positions count from the start of the document, word positions from the
            // start of the block.
            skipped.append({fragment.position() - block.position(), fragment.length()});
        }
    }
    const QString text = block.text();
    QList<Word> mistakes;
    for (const Word& word : checkableWords(text)) {
        const bool inSkipped = std::any_of(skipped.begin(), skipped.end(), [&](const Word& range) {
            // Both ranges exclude their end. A word partly inside a link is skipped, while a word
            // at 4 after a range {0, 4} is still checked.
            return word.start < range.end() && range.start < word.end();
        });
        if (!inSkipped && !isCorrect(text.mid(word.start, word.length))) {
            mistakes.append(word);
        }
    }
    return mistakes;
}

#ifdef VELARO_HAVE_HUNSPELL

// shared() fills this as an aggregate, so the order of the fields must match the order of its
// initialisers.
struct SpellChecker::Dictionary {
    std::unique_ptr<Hunspell> hunspell;
    // The dictionary's own encoding: UTF-8 or an 8-bit one, as its affix file says.
    QStringEncoder encoder;
    QStringDecoder decoder;

    // The word as the dictionary writes it, or nothing when its 8-bit set cannot write a letter of it.
    std::optional<std::string> encode(QString word) {
        word.replace(u'\u2019', u'\''); // elisions are written with the plain apostrophe
        // Also clears the error of the previous word, which would otherwise make hasError() reject
        // this one.
        encoder.resetState();
        // encode() returns a lazy object. Storing it as a QByteArray runs the conversion, which
        // must happen before hasError() is asked.
        const QByteArray encoded = encoder.encode(word);
        if (encoder.hasError()) {
            return std::nullopt;
        }
        return encoded.toStdString();
    }
};

SpellChecker::SpellChecker(std::unique_ptr<Dictionary> dictionary) : m_dictionary(std::move(dictionary)) {}

// Defined here because unique_ptr needs the complete Dictionary to delete it, and the header only
// declares that type.
SpellChecker::~SpellChecker() = default;

SpellChecker* SpellChecker::shared() {
    // The result is kept for the life of the process, a null one too: a dictionary installed later
    // is found after a restart.
    static const std::unique_ptr<SpellChecker> checker = []() -> std::unique_ptr<SpellChecker> {
        for (const char* folder : {"/usr/share/hunspell", "/usr/local/share/hunspell"}) {
            const QString base = QString::fromLatin1(folder) + QStringLiteral("/it_IT");
            const QString aff = base + QStringLiteral(".aff");
            const QString dic = base + QStringLiteral(".dic");
            if (!QFile::exists(aff) || !QFile::exists(dic)) {
                continue;
            }
            auto hunspell =
                std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
            // Hunspell names 8-bit sets "ISO8859-15"; the converters know them as "ISO-8859-15".
            QByteArray encoding = QByteArray::fromStdString(hunspell->get_dict_encoding()).toUpper();
            if (encoding.startsWith("ISO8859")) {
                encoding.insert(3, '-');
            }
            QStringEncoder encoder(encoding.constData());
            QStringDecoder decoder(encoding.constData());
            // An encoding unknown to Qt ends the search; the next folder is not tried.
            if (!encoder.isValid() || !decoder.isValid()) {
                return nullptr;
            }
            // make_unique cannot reach the private constructor, hence the plain new.
            return std::unique_ptr<SpellChecker>(new SpellChecker(
                std::make_unique<Dictionary>(Dictionary{std::move(hunspell), std::move(encoder), std::move(decoder)})));
        }
        return nullptr;
    }();
    return checker.get();
}

// The method is const, yet it changes the encoder's state through the pointer.
bool SpellChecker::isCorrect(const QString& word) const {
    const std::optional<std::string> encoded = m_dictionary->encode(word);
    return !encoded || m_dictionary->hunspell->spell(*encoded); // what cannot be checked is not flagged
}

QStringList SpellChecker::suggestions(const QString& word) const {
    const std::optional<std::string> encoded = m_dictionary->encode(word);
    if (!encoded) {
        return {};
    }
    const bool typographic = word.contains(u'\u2019');
    QStringList result;
    for (const std::string& suggestion : m_dictionary->hunspell->suggest(*encoded)) {
        m_dictionary->decoder.resetState();
        QString text = m_dictionary->decoder.decode(QByteArray::fromStdString(suggestion));
        if (typographic) {
            text.replace(u'\'', u'\u2019'); // the replacement keeps the apostrophe the person writes
        }
        result.append(text);
        if (result.size() == kMaxSuggestions) {
            break;
        }
    }
    return result;
}

#else

// Built without hunspell: there is never a checker.
struct SpellChecker::Dictionary {};
SpellChecker::~SpellChecker() = default;
SpellChecker* SpellChecker::shared() {
    return nullptr;
}
// The stubs keep callers linking in both builds.
bool SpellChecker::isCorrect(const QString&) const {
    return true;
}
QStringList SpellChecker::suggestions(const QString&) const {
    return {};
}

#endif

} // namespace velaro
