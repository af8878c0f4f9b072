#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace velaro {

// Stored rich text read by a real HTML5 parser, as a small owned tree: elements (lower-case tag names) and text
// nodes (character references already decoded). Comments are left out.
struct HtmlNode {
    QString tag;  // empty for a text node
    QString text; // a text node's text
    QList<QPair<QString, QString>> attributes;
    std::vector<HtmlNode> children;

    bool isText() const { return tag.isEmpty(); }
    bool is(QStringView name) const { return tag == name; }
    bool hasAttribute(QStringView name) const;
    // The attribute's value; empty when the element has no such attribute.
    QString attribute(QStringView name) const;
    // The text of every descendant text node, in document order.
    QString textContent() const;
    // The element children, in order.
    QList<const HtmlNode*> elements() const;
};

// Parses HTML as the content of one wrapping block element and returns that element. Elements nested deeper than
// a fixed bound keep only their text, so that the readers walking the tree never recurse without limit.
HtmlNode parseHtml(const QString& html);

} // namespace velaro
