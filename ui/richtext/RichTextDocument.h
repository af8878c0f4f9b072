#pragma once

#include <QString>
#include <QTextFormat>

class QTextBlock;
class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

namespace velaro {

// How stored rich text (the HTML forms of notes, card descriptions and initiative descriptions) lives in a
// QTextDocument, and back. Qt's own HTML reader and writer are not used: their forms differ from the stored ones.
//
// Blocks carry what the flat text document has no place for. Every block knows the containers it stands in
// (quotes and lists, outermost first, each with an id of its own); a block that is a member of a QTextList starts
// an item of the innermost list, any other block inside a list continues the item before it. Task items are list
// members with a checked or unchecked marker. Code blocks are runs of blocks with the same code id, one block a
// line; a horizontal rule is an empty block of its own.
namespace richtext {

enum Property {
    Containers = QTextFormat::UserProperty + 1, // QStringList: "quote:{id}", "ul:{id}", "ol:{id}", "task:{id}"
    CodeBlock,                                  // text: the code block's id
    CodeLanguage,                               // text
    HorizontalRule,                             // bool
    InlineCode,                                 // bool, a character mark
    Highlight,                                  // bool, a character mark
};

// Replaces the document's content with the stored HTML. Anything outside the stored forms keeps its text as
// paragraphs; scripts and styles are dropped, and so are links to anything but web and mail addresses.
void loadStoredHtml(QTextDocument& document, const QString& html);

// The stored HTML of the document; the empty string for an empty document. It always ends with a paragraph.
QString storedHtml(const QTextDocument& document);

// Places the cursor's block in the containers: a member of the innermost list when it starts an item there (a task
// item with its checked state), else a paragraph of the item or quote it stands in. Lists with the same id are one.
void setStructure(QTextCursor& cursor, const QStringList& containers, bool startsItem, bool checked = false);
bool isListContainer(const QString& container);
// The room around a block of that kind (headings have more above them).
void setSpacing(QTextBlockFormat& format, bool inList);
// "ul", "ol", "task" or "quote".
QString kindOf(const QString& container);

// A fresh id for a container or code block.
QString newId();

// The containers a block stands in, outermost first.
QStringList containersOf(const QTextBlock& block);
bool isCodeBlock(const QTextBlock& block);
bool isTaskItemStart(const QTextBlock& block);

} // namespace richtext

} // namespace velaro
