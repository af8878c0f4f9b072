/*
 * Converts stored HTML to Markdown by walking the tree that parseHtml returns. htmlToMarkdown
 * renders each top-level element with blockMarkdown and joins the results with blank lines. Most
 * blocks pass their content to inlineText, which together with inlineElement recurses through
 * nested marks, while lists go to listMarkdown, which recurses for sublists. noteMarkdown puts the
 * title above the converted content, and noteMarkdownFileName names the exported file.
 */
#include "core/richtext/Markdown.h"

#include "core/richtext/HtmlTree.h"
#include "core/util/Text.h"

#include <QRegularExpression>

namespace velaro {

namespace {

QString inlineText(const HtmlNode& node);

// The content is rendered before its marks are added, so nesting works from the inside out: a
// strong around an em around "x" gives "**_x_**". Elements without a mark, such as span, pass
// their content through.
QString inlineElement(const HtmlNode& element) {
    const QString inner = inlineText(element);
    const auto wrapped = [&](const QString& mark) { return mark + inner + mark; };
    if (element.is(u"strong") || element.is(u"b")) {
        return wrapped(QStringLiteral("**"));
    }
    if (element.is(u"em") || element.is(u"i")) {
        return wrapped(QStringLiteral("_"));
    }
    if (element.is(u"s")) {
        return wrapped(QStringLiteral("~~"));
    }
    if (element.is(u"code")) {
        return wrapped(QStringLiteral("`"));
    }
    if (element.is(u"mark")) {
        return wrapped(QStringLiteral("=="));
    }
    if (element.is(u"a")) {
        return u'[' + inner + QStringLiteral("](") + element.attribute(u"href") + u')';
    }
    if (element.is(u"br")) {
        // Two spaces before the line break make it a hard break in Markdown; a bare one would read
        // as a space.
        return QStringLiteral("  \n");
    }
    return inner;
}

QString inlineText(const HtmlNode& node) {
    QString result;
    for (const HtmlNode& child : node.children) {
        result += child.isText() ? child.text : inlineElement(child);
    }
    return result;
}

bool isList(const HtmlNode& element) {
    return element.is(u"ul") || element.is(u"ol");
}

// Each level indents by two spaces, so an item at depth 2 starts after four. Numbering starts at 1
// in every ordered list, nested ones included.
QString listMarkdown(const HtmlNode& list, int depth) {
    const QString indent = QString(depth * 2, u' ');
    const bool taskList = list.is(u"ul") && list.attribute(u"data-type") == u"taskList";
    QStringList groups;
    int position = 0;
    for (const HtmlNode* item : list.elements()) {
        ++position;
        QString marker;
        if (taskList) {
            marker = item->attribute(u"data-checked") == u"true" ? QStringLiteral("- [x]") : QStringLiteral("- [ ]");
        } else if (list.is(u"ol")) {
            marker = QString::number(position) + u'.';
        } else {
            marker = QStringLiteral("-");
        }

        // A task item may keep its content in a div next to the checkbox label. The first div, if
        // there is one, is read in place of the item itself.
        const HtmlNode* body = item;
        for (const HtmlNode* child : item->elements()) {
            if (child->is(u"div")) {
                body = child;
                break;
            }
        }
        QStringList texts;
        QStringList nested;
        for (const HtmlNode* child : body->elements()) {
            if (isList(*child)) {
                nested.append(listMarkdown(*child, depth + 1));
            } else if (!child->is(u"label")) {
                // Labels are skipped because the marker already shows the checked state. Several
                // paragraphs in one item end up on one line, joined by spaces.
                texts.append(inlineText(*child));
            }
        }
        QString group = indent + marker + u' ' + texts.join(u' ');
        // Sublists follow the item's own text, each on new lines; their indentation is already in
        // place from the recursive call.
        for (const QString& lines : nested) {
            group += u'\n' + lines;
        }
        groups.append(group);
    }
    return groups.join(u'\n');
}

QString blockMarkdown(const HtmlNode& element) {
    static const QStringList headingPrefixes{QStringLiteral("# "), QStringLiteral("## "), QStringLiteral("### ")};
    for (int level = 1; level <= 3; ++level) {
        // Only h1 to h3 get a prefix; deeper headings fall through to the end and come out as
        // plain text.
        if (element.tag == u'h' + QString::number(level)) {
            return headingPrefixes[level - 1] + inlineText(element);
        }
    }
    if (element.is(u"blockquote")) {
        QStringList quoted;
        for (const HtmlNode* child : element.elements()) {
            quoted.append(QStringLiteral("> ") + blockMarkdown(*child));
        }
        return quoted.join(u'\n');
    }
    if (element.is(u"pre")) {
        // The plain text is used instead of inlineText, so marks inside code add no asterisks or
        // backticks.
        return QStringLiteral("```\n") + element.textContent() + QStringLiteral("\n```");
    }
    if (element.is(u"hr")) {
        return QStringLiteral("---");
    }
    if (isList(element)) {
        return listMarkdown(element, 0);
    }
    return inlineText(element);
}

} // namespace

QString htmlToMarkdown(const QString& html) {
    if (html.isEmpty()) {
        return {};
    }
    // The tree needs a name here, since the loop works with pointers into it.
    const HtmlNode root = parseHtml(html);
    QStringList blocks;
    for (const HtmlNode* element : root.elements()) {
        blocks.append(blockMarkdown(*element));
    }
    // An empty paragraph becomes an empty block: "a", "" and "b" join with four line breaks
    // between the letters, and this brings them back to two.
    static const QRegularExpression breakRuns(QStringLiteral("\n{3,}"));
    return blocks.join(QStringLiteral("\n\n")).replace(breakRuns, QStringLiteral("\n\n")).trimmed();
}

QString noteMarkdown(const Note& note) {
    // A title of spaces only counts as empty; any other title is written as stored, outer spaces
    // included.
    const QString title = note.title.trimmed().isEmpty() ? QStringLiteral("Nota") : note.title;
    return QStringLiteral("# ") + title + QStringLiteral("\n\n") + htmlToMarkdown(note.content) + u'\n';
}

QString noteMarkdownFileName(const Note& note, const Clock& clock) {
    return exportFileName(note.title.trimmed().isEmpty() ? QStringLiteral("nota") : note.title, QStringLiteral("md"),
                          clock);
}

} // namespace velaro
