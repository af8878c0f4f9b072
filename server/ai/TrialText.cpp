/*
 * Helpers that read payload members leniently and phrase Italian text for the trial answers. A
 * missing or mistyped member comes out empty instead of failing, and the marker and word searches
 * compare text as given, so callers pass both sides already folded.
 */
#include "server/ai/TrialText.h"

#include <QRegularExpression>

#include <algorithm>

namespace velaro::server {

QString textOf(const QJsonObject& object, const char* key) {
    return object.value(QLatin1StringView(key)).toString().trimmed();
}

QList<QJsonObject> objectsOf(const QJsonObject& object, const char* key) {
    QList<QJsonObject> objects;
    for (const QJsonValue& value : object.value(QLatin1StringView(key)).toArray()) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

QString joinItalian(const QStringList& items) {
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + items.last();
}

QString capitalized(const QString& text) {
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString counted(qsizetype n, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

QString firstName(const QString& name) {
    return name.trimmed().section(u' ', 0, 0);
}

QStringList sentencesOf(const QString& text) {
    // The lookbehind leaves the mark with its sentence and wants white space after it, so "alle
    // 12.30" stays whole.
    static const QRegularExpression boundary(QStringLiteral("(?<=[.!?])\\s+|\\n+"));
    QStringList sentences;
    for (const QString& piece : text.split(boundary, Qt::SkipEmptyParts)) {
        const QString sentence = piece.trimmed();
        if (!sentence.isEmpty())
            sentences.append(sentence);
    }
    return sentences;
}

bool containsAny(const QString& foldedText, const QStringList& markers) {
    return std::any_of(markers.begin(), markers.end(),
                       [&](const QString& marker) { return foldedText.contains(marker); });
}

bool containsWord(const QString& foldedText, const QString& foldedWord) {
    // An empty word would turn the pattern below into a match on bare separators.
    if (foldedWord.isEmpty())
        return false;
    // Letters and digits bound a word, so "anna" is found in "anna, puoi" but not in "annata";
    // escaping keeps a dot in a name literal.
    const QRegularExpression word(
        QStringLiteral("(^|[^\\p{L}\\d])%1($|[^\\p{L}\\d])").arg(QRegularExpression::escape(foldedWord)));
    return word.match(foldedText).hasMatch();
}

int priorityWeight(const QString& priority) {
    static const QStringList order = {QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high"),
                                      QStringLiteral("urgent")};
    // indexOf gives -1 for an unknown key, which the added 1 turns into 0.
    return int(order.indexOf(priority) + 1);
}

} // namespace velaro::server
