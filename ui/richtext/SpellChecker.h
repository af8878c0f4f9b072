#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QTextBlock;

namespace velaro {

// Italian spell checking over the system's hunspell dictionary. One checker per process, loaded on first use and
// used from the interface thread only. Without the library or the dictionary there is no checker and nothing is
// ever flagged.
class SpellChecker {
public:
    // The process's checker, or null when spell checking is not available.
    static SpellChecker* shared();

    ~SpellChecker();

    bool isCorrect(const QString& word) const;
    // The dictionary's best replacements, at most six.
    QStringList suggestions(const QString& word) const;

    // A word of a text: where it starts and how long it is.
    struct Word {
        int start = 0;
        int length = 0;
        int end() const { return start + length; }
        bool operator==(const Word&) const = default;
    };
    // The words of a text worth checking: runs of letters, with apostrophes inside them ("dell'anno"). Words with
    // digits, single letters and addresses (web addresses, anything with an "@") are left out.
    static QList<Word> checkableWords(const QString& text);

    // The misspelt words of a block of the rich-text document: never in code blocks, inline code or links.
    QList<Word> mistakesIn(const QTextBlock& block) const;

private:
    struct Dictionary;
    explicit SpellChecker(std::unique_ptr<Dictionary> dictionary);

    std::unique_ptr<Dictionary> m_dictionary;
};

} // namespace velaro
