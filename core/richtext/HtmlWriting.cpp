/*
 * Builds the HTML of a list from plain texts. The attributes of the task form are the ones
 * extractTaskItems and the Markdown export look for, so the three must change together.
 */
#include "core/richtext/HtmlWriting.h"

#include "core/util/Text.h"

namespace velaro {

QString escapedHtmlList(const QStringList& texts, HtmlListKind kind) {
    const bool tasks = kind == HtmlListKind::OpenTasks;
    QString html = tasks ? QStringLiteral("<ul data-type=\"taskList\">") : QStringLiteral("<ul>");
    const QString itemStart =
        tasks ? QStringLiteral("<li data-type=\"taskItem\" data-checked=\"false\">") : QStringLiteral("<li>");
    // No texts give an empty list element, and an empty text still gets its own item.
    for (const QString& text : texts) {
        html += itemStart + QStringLiteral("<p>") + escapeHtml(text) + QStringLiteral("</p></li>");
    }
    return html + QStringLiteral("</ul>");
}

} // namespace velaro
