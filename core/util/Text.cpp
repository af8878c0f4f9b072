#include "core/util/Text.h"

#include "core/util/Dates.h"

#include <QRegularExpression>

#include <algorithm>

namespace velaro {

QString plural(qint64 n, const QString& singular, const QString& pluralForm) {
    return QString::number(n) + u' ' + (n == 1 ? singular : pluralForm);
}

QString htmlToText(const QString& html) {
    if (html.isEmpty())
        return {};
    // A textual rule: only these exact tags end a line (the editor writes `<br>`); any other tag, a self-closing
    // `<br/>` included, is simply dropped.
    static const QRegularExpression lineBreaks(QStringLiteral("<br>|</(?:p|h[1-6]|li|blockquote)>"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression entities(QStringLiteral("&(nbsp|amp|lt|gt|quot|#39);"));
    static const QRegularExpression blankRuns(QStringLiteral("\n{3,}"));

    QString text = html;
    text.replace(lineBreaks, QStringLiteral("\n"));
    text.remove(tags);

    // One pass, so that an escaped entity such as "&amp;lt;" stays the literal text "&lt;".
    QString decoded;
    decoded.reserve(text.size());
    qsizetype last = 0;
    for (auto it = entities.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        decoded += QStringView(text).sliced(last, match.capturedStart() - last);
        const QStringView name = match.capturedView(1);
        if (name == u"nbsp")
            decoded += u' ';
        else if (name == u"amp")
            decoded += u'&';
        else if (name == u"lt")
            decoded += u'<';
        else if (name == u"gt")
            decoded += u'>';
        else if (name == u"quot")
            decoded += u'"';
        else
            decoded += u'\'';
        last = match.capturedEnd();
    }
    decoded += QStringView(text).sliced(last);

    decoded.replace(blankRuns, QStringLiteral("\n\n"));
    return decoded.trimmed();
}

QString escapeHtml(const QString& text) {
    return text.toHtmlEscaped();
}

QString foldText(const QString& text) {
    QString folded = text.toLower().normalized(QString::NormalizationForm_D);
    folded.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036f; });
    return folded;
}

int fuzzyScore(const QString& query, const QString& text) {
    const QString q = foldText(query.trimmed());
    if (q.isEmpty())
        return 1;
    const QString t = foldText(text);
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
