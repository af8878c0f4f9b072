// The HTML readers of notes and descriptions on any text: the markdown writer, the task items and the decisions.

#include "core/richtext/HtmlTree.h"
#include "core/richtext/Markdown.h"
#include "core/richtext/NoteReading.h"

#include <cstdint>

using namespace velaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static_cast<void>(parseHtml(html));
    static_cast<void>(htmlToMarkdown(html));
    static_cast<void>(extractTaskItems(html));
    static_cast<void>(decisionsOfNote(html));
    return 0;
}
