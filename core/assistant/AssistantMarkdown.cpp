/*
 * Turns markdown into HTML one line at a time. Each line is tried as a heading, then as a bullet,
 * then as a numbered item; otherwise it becomes a paragraph or, when blank, no output. The only
 * state carried between lines is the list currently open.
 */
#include "core/assistant/AssistantMarkdown.h"

#include "core/util/Text.h"

#include <QRegularExpression>

namespace velaro {

namespace {

QString inlineHtml(const QString& text) {
    static const QRegularExpression bold(QStringLiteral(R"(\*\*(.+?)\*\*)"));
    static const QRegularExpression italic(QStringLiteral(R"((?<!\*)\*(?!\s)(.+?)\*(?!\*))"));
    static const QRegularExpression code(QStringLiteral("`(.+?)`"));
    // Escaping has to come first, or it would also escape the tags added below. Bold goes before
    // italic, so its double asterisks are gone when single ones are looked for.
    QString html = escapeHtml(text);
    html.replace(bold, QStringLiteral("<strong>\\1</strong>"));
    html.replace(italic, QStringLiteral("<em>\\1</em>"));
    html.replace(code, QStringLiteral("<code>\\1</code>"));
    return html;
}

// Strips only the end of the line, including the carriage return of a CRLF text. Leading spaces
// stay, so an indented "#" is not a heading.
QString trimmedEnd(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) {
        --end;
    }
    return line.first(end);
}

} // namespace

QString renderAssistantMarkdown(const QString& text) {
    static const QRegularExpression heading(QStringLiteral(R"(^(#{1,3})\s+(.+)$)"));
    static const QRegularExpression bullet(QStringLiteral(R"(^\s*[-*•]\s+(.+)$)"));
    static const QRegularExpression numbered(QStringLiteral(R"(^\s*\d+[.)]\s+(.+)$)"));

    QString html;
    QString openList; // "ul", "ol" or empty
    const auto closeList = [&] {
        if (!openList.isEmpty()) {
            html += QStringLiteral("</") + openList + u'>';
            openList.clear();
        }
    };
    // Consecutive items of one kind share a list; a change of kind closes the old list before
    // opening the new one.
    const auto listItem = [&](const QString& kind, const QString& itemText) {
        if (openList != kind) {
            closeList();
            html += u'<' + kind + u'>';
            openList = kind;
        }
        html += QStringLiteral("<li><p>") + inlineHtml(itemText) + QStringLiteral("</p></li>");
    };

    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = trimmedEnd(rawLine);
        if (const auto match = heading.match(line); match.hasMatch()) {
            closeList();
            const QString tag = match.capturedLength(1) == 1 ? QStringLiteral("h2") : QStringLiteral("h3");
            html += u'<' + tag + u'>' + inlineHtml(match.captured(2)) + QStringLiteral("</") + tag + u'>';
        } else if (const auto item = bullet.match(line); item.hasMatch()) {
            listItem(QStringLiteral("ul"), item.captured(1));
        } else if (const auto numberedItem = numbered.match(line); numberedItem.hasMatch()) {
            listItem(QStringLiteral("ol"), numberedItem.captured(1));
        } else {
            // Blank lines end a list too, so items separated by one land in separate lists.
            closeList();
            if (!line.trimmed().isEmpty()) {
                html += QStringLiteral("<p>") + inlineHtml(line.trimmed()) + QStringLiteral("</p>");
            }
        }
    }
    // Closes a list that runs to the last line.
    closeList();
    return html;
}

} // namespace velaro
