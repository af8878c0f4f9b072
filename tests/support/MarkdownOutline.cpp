/*
 * Reduces HTML to comparable text lines: the parsed tree is walked depth first, and one list,
 * passed down by reference, collects a line per h1 to h3 heading or list item. Depth grows only on
 * entering a list item, so wrapping elements leave the indent alone.
 */
#include "tests/support/MarkdownOutline.h"

#include "core/richtext/HtmlTree.h"

namespace velaro::test {

namespace {

void outline(const HtmlNode& node, int depth, QStringList& lines) {
    for (const HtmlNode* child : node.elements()) {
        if (child->is(u"h1") || child->is(u"h2") || child->is(u"h3")) {
            lines.append(child->tag + u' ' + child->textContent().trimmed());
        } else if (child->is(u"li")) {
            // The item's own text leaves out nested lists, which get their lines through the
            // recursion below; a div is opened one level to leave out lists directly inside it.
            QString own;
            QString box;
            for (const HtmlNode& part : child->children) {
                if (part.is(u"input")) {
                    box = part.hasAttribute(u"checked") ? QStringLiteral("[x] ") : QStringLiteral("[ ] ");
                } else if (!part.is(u"ul") && !part.is(u"ol") && !part.is(u"label")) {
                    if (part.is(u"div")) {
                        for (const HtmlNode& inner : part.children) {
                            if (!inner.is(u"ul") && !inner.is(u"ol")) {
                                own += inner.textContent();
                            }
                        }
                    } else {
                        own += part.textContent();
                    }
                }
            }
            // Comes after the loop, so for a taskItem data-checked decides the box, even when an
            // input has set it.
            if (child->attribute(u"data-type") == u"taskItem") {
                box = child->attribute(u"data-checked") == u"true" ? QStringLiteral("[x] ") : QStringLiteral("[ ] ");
            }
            lines.append(QString(depth * 2, u' ') + box + own.simplified());
            outline(*child, depth + 1, lines);
            continue;
        }
        outline(*child, depth, lines);
    }
}

} // namespace

QStringList outlineOf(const QString& html) {
    QStringList lines;
    outline(parseHtml(html), 0, lines);
    return lines;
}

} // namespace velaro::test
