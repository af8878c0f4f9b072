#pragma once

#include <QString>

namespace velaro {

// HTML of an assistant answer or report written in simple markdown: headings (`#` as h2, `##` and `###` as h3),
// bullet and numbered lists, paragraphs, and bold, italic and code inside them. Every text is escaped first, so
// the answer can never inject markup.
QString renderAssistantMarkdown(const QString& text);

} // namespace velaro
