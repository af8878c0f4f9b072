/*
 * Pulls task items and decisions out of a note's stored HTML. Both entry points return an empty
 * list for empty input, otherwise parse the text and let a recursive collector append to a list in
 * document order. Tasks are found anywhere in the tree, while decisions are taken only from the
 * section under the first "Decisioni" heading.
 */
#include "core/richtext/NoteReading.h"

#include "core/richtext/HtmlTree.h"

namespace velaro {

namespace {

bool isList(const HtmlNode& node) {
    return node.is(u"ul") || node.is(u"ol");
}

// Leaves sublists out, so a task's text does not swallow its subtasks: an item "A" holding a list
// with "B" gives just "A".
QString textOutsideLists(const HtmlNode& node) {
    if (node.isText()) {
        return node.text;
    }
    QString text;
    for (const HtmlNode& child : node.children) {
        if (!isList(child)) {
            text += textOutsideLists(child);
        }
    }
    return text;
}

void collectTaskItems(const HtmlNode& node, QList<TaskItem>& items) {
    for (const HtmlNode* child : node.elements()) {
        if (child->is(u"li") && child->attribute(u"data-type") == u"taskItem") {
            const QString text = textOutsideLists(*child).trimmed();
            if (!text.isEmpty()) {
                items.append({text, child->attribute(u"data-checked") == u"true"});
            }
        }
        // The descent goes on inside items already taken, so subtasks become entries of their own
        // right after their parent. A blank item is left out, but its subtasks are still found.
        collectTaskItems(*child, items);
    }
}

bool isSectionHeading(const HtmlNode& node) {
    return node.is(u"h2") || node.is(u"h3");
}

void collectListItemTexts(const HtmlNode& node, QStringList& texts) {
    for (const HtmlNode* child : node.elements()) {
        if (child->is(u"li")) {
            const QString text = child->textContent().trimmed();
            if (!text.isEmpty()) {
                texts.append(text);
            }
        }
        collectListItemTexts(*child, texts);
    }
}

// Finds the first decisions heading below `node` and collects the items of the siblings after it. False when the
// heading is not there.
bool collectDecisions(const HtmlNode& node, QStringList& texts) {
    const QList<const HtmlNode*> elements = node.elements();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const HtmlNode& element = *elements[i];
        if (isSectionHeading(element) &&
            element.textContent().trimmed().compare(u"Decisioni", Qt::CaseInsensitive) == 0) {
            // The section ends at the next h2 or h3 among the siblings; headings of other levels
            // do not end it.
            for (qsizetype next = i + 1; next < elements.size() && !isSectionHeading(*elements[next]); ++next) {
                collectListItemTexts(*elements[next], texts);
            }
            // The search ends here even if the section held no items, so a second heading of the
            // same name is not read.
            return true;
        }
        if (collectDecisions(element, texts)) {
            return true;
        }
    }
    return false;
}

} // namespace

QList<TaskItem> extractTaskItems(const QString& html) {
    QList<TaskItem> items;
    if (!html.isEmpty()) {
        // The parsed tree is a temporary that lives until the call returns; the collector must
        // copy texts out and keep no node pointers.
        collectTaskItems(parseHtml(html), items);
    }
    return items;
}

QStringList decisionsOfNote(const QString& html) {
    QStringList texts;
    if (!html.isEmpty()) {
        collectDecisions(parseHtml(html), texts);
    }
    return texts;
}

} // namespace velaro
