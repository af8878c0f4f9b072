#pragma once

#include "core/document/Note.h"
#include "core/time/Clock.h"

#include <QString>

namespace velaro {

// Markdown of the editor's stored HTML. Only the editor's own elements have a markdown form; anything else is
// reduced to its text. Text is written unescaped, code blocks raw. Empty input gives the empty text.
QString htmlToMarkdown(const QString& html);

// The markdown file of a note: "# " and the title ("Nota" when empty), a blank line, the content's markdown and
// a final line break.
QString noteMarkdown(const Note& note);
// Its file name: the title ("nota" when empty) as a slug with the time stamp, extension `md`.
QString noteMarkdownFileName(const Note& note, const Clock& clock = systemClock());

} // namespace velaro
