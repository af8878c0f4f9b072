/*
 * Turns stored HTML into an owned HtmlNode tree rooted at a body element, using the Gumbo parser.
 * parseHtml first estimates the nesting from the raw text; past the limit it skips the parser and
 * lets plainParagraphs build the tree. Otherwise findBody locates the body in Gumbo's output and
 * convert copies it node by node, so nothing in the result points into parser memory. The depth
 * bound in convert is what lets recursive readers such as textContent walk the tree without a
 * check of their own.
 */
#include "core/richtext/HtmlTree.h"

#include "core/util/Text.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace velaro {

namespace {

// Deep enough for any list the editor nests; hostile input nested further is flattened to its text.
constexpr int kMaxDepth = 256;
// The parser slows down with the square of the nesting depth (20,000 levels take seconds). Past this estimate the
// text is not given to it at all and reads as plain paragraphs.
constexpr int kMaxParsedNesting = 2000;

// Void elements have no closing tag, so counting them would raise the estimate with every line
// break or image. Case is ignored because the names come from the raw source.
bool isVoidTag(QStringView name) {
    static constexpr std::u16string_view voids[] = {u"area",  u"base", u"br",   u"col",   u"embed",  u"hr",    u"img",
                                                    u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
    return std::any_of(std::begin(voids), std::end(voids),
                       [&](std::u16string_view v) { return name.compare(QStringView(v), Qt::CaseInsensitive) == 0; });
}

// How deep the tags nest, counting opening tags up and closing tags down; implied closings are not known here, so
// this may overestimate, never underestimate, what the parser builds from well-formed text.
int nestingEstimate(QStringView html) {
    int depth = 0;
    int deepest = 0;
    // Stopping one short of the end keeps html[i + 1] in range. For "<div><br><p>x</p></div>" the
    // depth goes 1, 1, 2, 1, 0 and the result is 2.
    for (qsizetype i = 0; i + 1 < html.size(); ++i) {
        if (html[i] != u'<')
            continue;
        if (html[i + 1] == u'/') {
            // Stray closing tags must not push the depth below 0, or they would hide the same
            // number of later opening tags.
            depth = std::max(0, depth - 1);
            continue;
        }
        // Skips comments, the doctype and a bare "<" in text, as in "a < b".
        if (!html[i + 1].isLetter())
            continue;
        const qsizetype close = html.indexOf(u'>', i + 1);
        if (close < 0)
            break;
        qsizetype nameEnd = i + 1;
        while (nameEnd < close && html[nameEnd].isLetterOrNumber())
            ++nameEnd;
        const bool selfClosing = html[close - 1] == u'/';
        if (!selfClosing && !isVoidTag(html.sliced(i + 1, nameEnd - i - 1)))
            deepest = std::max(deepest, ++depth);
        // Resumes behind the tag, so a "<" inside an attribute value before that point is not
        // counted.
        i = close;
    }
    return deepest;
}

// Gives the same shape as a parsed document, a body with element children, so callers need not
// know which path was taken. Empty lines yield no paragraph.
HtmlNode plainParagraphs(const QString& html) {
    HtmlNode body;
    body.tag = QStringLiteral("body");
    for (const QString& line : htmlToText(html).split(u'\n', Qt::SkipEmptyParts)) {
        HtmlNode text;
        text.text = line;
        HtmlNode paragraph;
        paragraph.tag = QStringLiteral("p");
        paragraph.children.push_back(std::move(text));
        body.children.push_back(std::move(paragraph));
    }
    return body;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString tagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return utf8(gumbo_normalized_tagname(element.tag));
    }
    // Gumbo has no name for tags it does not know, and an empty tag would make the element look
    // like a text node. The name is therefore cut from the source: "<My-Tag x=1>" becomes
    // "my-tag". The call shortens the piece in place, hence the local copy.
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

// Whitespace nodes count as text, otherwise the space in "<b>a</b> <i>b</i>" would be lost.
bool isTextNode(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

bool isElementNode(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// The text below a node, gathered without recursion.
QString flatText(const GumboNode* root) {
    QString text;
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (isTextNode(node)) {
            text += utf8(node->v.text.text);
        } else if (isElementNode(node)) {
            const GumboVector& children = node->v.element.children;
            // Pushed last to first so that the first child is popped first, which keeps document
            // order. Counting from length down to 1 avoids wrapping the unsigned index below 0.
            for (unsigned i = children.length; i > 0; --i) {
                pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
            }
        }
    }
    return text;
}

// The node must be an element or a template, since v.element is read without a check. The body is
// depth 0.
HtmlNode convert(const GumboNode* node, int depth) {
    HtmlNode result;
    const GumboElement& element = node->v.element;
    result.tag = tagName(element);
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        result.attributes.append({utf8(attribute->name), utf8(attribute->value)});
    }
    // At the bound the element keeps its tag and attributes, but everything below it becomes a
    // single text child and the recursion ends.
    if (depth >= kMaxDepth) {
        HtmlNode text;
        text.text = flatText(node);
        result.children.push_back(std::move(text));
        return result;
    }
    for (unsigned i = 0; i < element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
        if (isTextNode(child)) {
            HtmlNode text;
            text.text = utf8(child->v.text.text);
            result.children.push_back(std::move(text));
        } else if (isElementNode(child)) {
            result.children.push_back(convert(child, depth + 1));
        }
    }
    return result;
}

const GumboNode* findBody(const GumboNode* html) {
    const GumboVector& children = html->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (isElementNode(child) && child->v.element.tag == GUMBO_TAG_BODY) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

// Tells a missing attribute from one with an empty value; attribute() returns empty text for both.
bool HtmlNode::hasAttribute(QStringView name) const {
    return std::any_of(attributes.cbegin(), attributes.cend(), [&](const auto& entry) { return entry.first == name; });
}

QString HtmlNode::attribute(QStringView name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Nothing is put between blocks: "<p>a</p><p>b</p>" gives "ab".
QString HtmlNode::textContent() const {
    if (isText()) {
        return text;
    }
    QString result;
    for (const HtmlNode& child : children) {
        result += child.textContent();
    }
    return result;
}

// The pointers refer into this node's own children, so they hold only while the node lives and its
// children are not changed.
QList<const HtmlNode*> HtmlNode::elements() const {
    QList<const HtmlNode*> result;
    for (const HtmlNode& child : children) {
        if (!child.isText()) {
            result.append(&child);
        }
    }
    return result;
}

HtmlNode parseHtml(const QString& html) {
    if (nestingEstimate(html) > kMaxParsedNesting)
        return plainParagraphs(html);
    // Gumbo's tags point into this buffer, and tagName reads them during convert. It must outlive
    // the output, which the order of declaration ensures.
    const QByteArray bytes = html.toUtf8();
    const std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size())),
        [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
    const GumboNode* body = output ? findBody(output->root) : nullptr;
    // Callers can count on getting a body element, if need be one without children.
    if (!body) {
        HtmlNode empty;
        empty.tag = QStringLiteral("body");
        return empty;
    }
    return convert(body, 0);
}

} // namespace velaro
