#pragma once

#include <QStringList>

namespace velaro::test {

// Headings and list items of parsed HTML, in document order: "h2 Title", "  [x] item" (two blanks per list depth,
// the box only for task items). Both the editor's HTML and a CommonMark parser's output reduce to it.
QStringList outlineOf(const QString& html);

} // namespace velaro::test
