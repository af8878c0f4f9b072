#include "core/util/Text.h"

#include "core/util/Dates.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace velaro {

QString plural(qint64 n, const QString& singular, const QString& pluralForm) {
    return QString::number(n) + u' ' + (n == 1 ? singular : pluralForm);
}

namespace {

bool startsWithNoCase(QStringView text, qsizetype at, QStringView prefix) {
    return text.sliced(at).startsWith(prefix, Qt::CaseInsensitive);
}

// The tags that end a line — `<br>` and the closing tags of blocks — at `at`; answers their length, or 0.
qsizetype lineBreakTagAt(QStringView html, qsizetype at) {
    if (startsWithNoCase(html, at, u"<br>"))
        return 4;
    if (!startsWithNoCase(html, at, u"</"))
        return 0;
    for (QStringView closing : {u"p>", u"li>", u"blockquote>"}) {
        if (startsWithNoCase(html, at + 2, closing))
            return 2 + closing.size();
    }
    if (at + 4 < html.size() && (html[at + 2] == u'h' || html[at + 2] == u'H') && html[at + 3] >= u'1' &&
        html[at + 3] <= u'6' && html[at + 4] == u'>')
        return 5;
    return 0;
}

// The character an entity stands for and the entity's length, for the few entities the editor writes.
std::pair<QChar, qsizetype> entityAt(QStringView text, qsizetype at) {
    static constexpr std::pair<std::u16string_view, char16_t> known[] = {
        {u"&nbsp;", u' '}, {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&#39;", u'\''}};
    const QStringView rest = text.sliced(at);
    for (const auto& [entity, character] : known) {
        if (rest.startsWith(QStringView(entity)))
            return {QChar(character), qsizetype(entity.size())};
    }
    return {QChar(), 0};
}

} // namespace

// A textual rule applied in passes, each a plain scan: first the tags that end a line become line breaks, then
// every other tag goes, then the entities are decoded in one pass (so "&amp;lt;" stays the literal "&lt;"), then
// runs of blank lines shrink to one. A self-closing `<br/>` is not a line break: it is simply dropped.
QString htmlToText(const QString& html) {
    if (html.isEmpty())
        return {};

    QString broken;
    broken.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const qsizetype length = html[i] == u'<' ? lineBreakTagAt(html, i) : 0;
        if (length > 0) {
            broken += u'\n';
            i += length - 1;
        } else {
            broken += html[i];
        }
    }

    QString untagged;
    untagged.reserve(broken.size());
    for (qsizetype i = 0; i < broken.size(); ++i) {
        if (broken[i] == u'<') {
            const qsizetype close = broken.indexOf(u'>', i + 1);
            if (close < 0) {
                untagged += QStringView(broken).sliced(i); // no tag can close any more
                break;
            }
            i = close;
        } else {
            untagged += broken[i];
        }
    }

    QString text;
    text.reserve(untagged.size());
    int newlines = 0;
    for (qsizetype i = 0; i < untagged.size(); ++i) {
        QChar c = untagged[i];
        if (c == u'&') {
            const auto [decoded, length] = entityAt(untagged, i);
            if (length > 0) {
                c = decoded;
                i += length - 1;
            }
        }
        newlines = c == u'\n' ? newlines + 1 : 0;
        if (newlines <= 2)
            text += c;
    }
    return text.trimmed();
}

QString escapeHtml(const QString& text) {
    return text.toHtmlEscaped();
}

namespace {

QString foldByDecomposition(const QString& text) {
    QString folded = text.toLower().normalized(QString::NormalizationForm_D);
    folded.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036f; });
    return folded;
}

} // namespace

QString foldText(const QString& text) {
    // Search and sorting fold every card on every keystroke, so each character of the basic plane folds through a
    // table made once by the full rule itself. Characters the table cannot stand for alone send the whole text
    // down the full rule: those whose folding is not one character, combining marks that the decomposition may
    // reorder, surrogates.
    constexpr char16_t kNotSingle = 0xffff;
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> folds(0x10000);
        for (char32_t code = 0; code < 0x10000; ++code) {
            const QChar c{char16_t(code)};
            const QString folded = c.isSurrogate() ? QString() : foldByDecomposition(QString(c));
            const bool single = folded.size() == 1 && folded[0].combiningClass() == 0 && folded[0] != QChar(kNotSingle);
            folds[code] = single ? folded[0].unicode() : kNotSingle;
        }
        return folds;
    }();

    QString folded(text.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (const QChar c : text) {
        const char16_t code = table[c.unicode()];
        if (code == kNotSingle)
            return foldByDecomposition(text);
        *out++ = QChar(code);
    }
    return folded;
}

int fuzzyScore(const QString& query, const QString& text) {
    return foldedFuzzyScore(foldText(query.trimmed()), foldText(text));
}

int foldedFuzzyScore(QStringView q, QStringView t) {
    if (q.isEmpty())
        return 1;
    const qsizetype position = t.indexOf(q);
    if (position >= 0)
        return 100 - int(std::min<qsizetype>(position, 50)) + (position == 0 ? 30 : 0);

    qsizetype gaps = 0;
    qsizetype from = 0;
    for (const QChar c : q) {
        const qsizetype found = t.indexOf(c, from);
        if (found < 0)
            return 0;
        gaps += found - from;
        from = found + 1;
    }
    return int(std::max<qsizetype>(1, 40 - gaps));
}

QString exportFileName(const QString& title, const QString& extension, const Clock& clock) {
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    QString base = foldText(title).replace(separators, QStringLiteral("-"));
    if (base.startsWith(u'-'))
        base.remove(0, 1);
    if (base.endsWith(u'-'))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("velaro");
    return base + u'-' + formatIt(clock.nowMs(), QStringLiteral("yyyy-MM-dd-HHmm"), clock) + u'.' + extension;
}

QString cleanName(const QString& text) {
    return text.simplified();
}

} // namespace velaro
