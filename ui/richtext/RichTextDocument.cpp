/*
 * Translates between the stored HTML and a QTextDocument, in both directions. A text document is a
 * flat row of blocks, so the nesting of quotes and lists is kept on each block as a list of
 * container ids such as "quote:4" or "ul:5", outermost first. Loader walks the parsed tree with a
 * stack of these ids and hands them to setStructure(), which also derives margins, indent, marker
 * and list membership. Writer goes the other way, comparing the containers of neighbouring blocks
 * to decide which tags to close and open. The ids only tell containers apart and are not written
 * to the HTML.
 */
#include "ui/richtext/RichTextDocument.h"

#include "core/richtext/HtmlTree.h"
#include "core/util/Text.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <atomic>

namespace velaro::richtext {

// "task:12" gives "task". A string without a colon comes back whole.
QString kindOf(const QString& container) {
    return container.section(QLatin1Char(':'), 0, 0);
}

bool isListContainer(const QString& container) {
    const QString kind = kindOf(container);
    return kind == u"ul" || kind == u"ol" || kind == u"task";
}

namespace {

// Stands for a <br> within a block: inlines() inserts it and inlineHtml() splits the text on it.
constexpr QChar kLineBreak = QChar::LineSeparator;
constexpr int kQuoteMargin = 18;

bool isSafeLink(const QString& href) {
    const QString scheme = href.trimmed().section(QLatin1Char(':'), 0, 0).toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

// Such an element is dropped with its whole content, as the text of a script or style would
// otherwise turn into paragraphs.
bool isSkipped(const HtmlNode& node) {
    return node.is(u"script") || node.is(u"style") || node.is(u"template") || node.is(u"noscript") ||
           node.is(u"iframe") || node.is(u"object") || node.is(u"head") || node.is(u"title");
}

// Decides what blocks() gathers into one paragraph. A tag missing from this list is treated as a
// block and breaks the surrounding text there.
bool isInline(const HtmlNode& node) {
    static const QStringList inlineTags =
        QStringLiteral("strong b em i s strike del u code mark a br span sub sup small font "
                       "abbr label input img kbd q cite")
            .split(QLatin1Char(' '));
    return node.isText() || inlineTags.contains(node.tag);
}

// Quotes do not count: {"ul:1", "quote:2", "ol:3"} has depth 2.
int listDepth(const QStringList& containers) {
    return int(std::count_if(containers.cbegin(), containers.cend(), isListContainer));
}

// The list with that id among the blocks before and after `block`; null when none holds it yet.
QTextList* findList(const QTextBlock& block, const QString& id) {
    // Looking back comes first because a loaded item follows the earlier items of its list. The id
    // sits in the list's own format as a single string, under the same property that holds the
    // full string list on a block.
    for (QTextBlock other = block.previous(); other.isValid(); other = other.previous()) {
        if (QTextList* list = other.textList(); list && list->format().stringProperty(Containers) == id) {
            return list;
        }
    }
    // Reached when the block stands before the items its list already has.
    for (QTextBlock other = block.next(); other.isValid(); other = other.next()) {
        if (QTextList* list = other.textList(); list && list->format().stringProperty(Containers) == id) {
            return list;
        }
    }
    return nullptr;
}

// Reads the stored tree into the document, block by block.
class Loader {
public:
    // The cursor starts at the beginning of the document, which has to be empty: the first block
    // read takes over the one that is there.
    explicit Loader(QTextDocument& document) : m_document(document), m_cursor(&document) {}

    void blocks(const HtmlNode& parent) {
        std::vector<const HtmlNode*> run; // inline nodes standing between blocks make a paragraph of their own
        const auto flush = [&] {
            // Blank text between two block tags, such as the line ends and indentation of the
            // HTML, must not become a paragraph. An inline element counts even without text, so a
            // lone <br> does make one.
            bool hasText = false;
            for (const HtmlNode* node : run) {
                hasText = hasText || !node->isText() || !node->text.trimmed().isEmpty();
            }
            if (hasText) {
                startBlock(QTextBlockFormat());
                for (const HtmlNode* node : run) {
                    inlines(*node, QTextCharFormat());
                }
            }
            run.clear();
        };
        for (const HtmlNode& child : parent.children) {
            if (isSkipped(child)) {
                continue;
            }
            if (isInline(child)) {
                run.push_back(&child);
                continue;
            }
            // The text gathered so far has to go in before the block, or the order would change.
            // "a<p>b</p>c" gives three paragraphs: a, b, c.
            flush();
            block(child);
        }
        flush();
    }

    void finish() {
        // The document always ends with a plain paragraph at the top level.
        if (m_started) {
            // Without a plain last paragraph there would be no place for the caret below a final
            // list, quote, code or rule. HTML that yielded no block at all is left alone.
            const QTextBlock last = m_document.lastBlock();
            if (!containersOf(last).isEmpty() || isCodeBlock(last) || last.blockFormat().headingLevel() > 0 ||
                last.blockFormat().boolProperty(HorizontalRule) || last.textList()) {
                // The new paragraph must not inherit any container, or it would land inside the
                // last quote or list.
                m_containers.clear();
                startBlock(QTextBlockFormat());
            }
        }
    }

private:
    void block(const HtmlNode& node) {
        if (node.is(u"p")) {
            paragraph(node, QTextBlockFormat());
        } else if (node.tag.size() == 2 && node.tag[0] == u'h' && node.tag[1] >= u'1' && node.tag[1] <= u'6') {
            QTextBlockFormat format;
            const int level = node.tag[1].unicode() - u'0';
            // Headings 4 to 6 get no level and come in as ordinary paragraphs.
            if (level <= 3) {
                format.setHeadingLevel(level);
            }
            paragraph(node, format);
        } else if (node.is(u"ul") || node.is(u"ol")) {
            list(node);
        } else if (node.is(u"blockquote")) {
            // A fresh id for each quote keeps two adjacent quotes apart; with equal ids Writer
            // would join them into one.
            m_containers.append(QStringLiteral("quote:") + newId());
            blocks(node);
            m_containers.removeLast();
        } else if (node.is(u"pre")) {
            code(node);
        } else if (node.is(u"hr")) {
            QTextBlockFormat format;
            format.setProperty(HorizontalRule, true);
            startBlock(format);
        } else {
            blocks(node); // an element outside the stored forms: its content, as blocks
        }
    }

    // The block is started even when the node has no children, so empty paragraphs survive.
    void paragraph(const HtmlNode& node, const QTextBlockFormat& format) {
        startBlock(format);
        for (const HtmlNode& child : node.children) {
            inlines(child, QTextCharFormat());
        }
    }

    // Pushes the list on the container stack while its children are read, so a list nested in an
    // item gets both ids.
    void list(const HtmlNode& node) {
        const bool tasks = node.attribute(u"data-type") == u"taskList";
        const QString kind = tasks ? QStringLiteral("task") : node.tag;
        m_containers.append(kind + QLatin1Char(':') + newId());
        for (const HtmlNode& child : node.children) {
            // Text standing directly in the list, typically the line ends between items, belongs
            // to no item and is dropped.
            if (child.isText() || isSkipped(child)) {
                continue;
            }
            // Left set until startBlock() begins a block directly in a list. That first block gets
            // the marker, and later blocks of the same item are read as continuations.
            m_itemStart = true;
            // Recorded for other lists too, but setStructure() uses it only for tasks.
            m_itemChecked = child.attribute(u"data-checked") == u"true";
            if (child.is(u"li")) {
                item(child);
            } else {
                block(child);
            }
            if (m_itemStart) {
                startBlock(QTextBlockFormat()); // an empty item keeps its place
            }
        }
        m_itemStart = false;
        m_containers.removeLast();
    }

    // Unwraps the form Writer::open() gives a task item, a label with the checkbox followed by a
    // div with the content. In a plain item a label is kept as content.
    void item(const HtmlNode& li) {
        // A temporary node holding copies of the children. It has to live until blocks() returns,
        // which keeps pointers to its children while gathering text.
        HtmlNode content;
        for (const HtmlNode& child : li.children) {
            if (child.is(u"label") && li.attribute(u"data-type") == u"taskItem") {
                continue; // the checkbox
            }
            if (child.is(u"div") && li.attribute(u"data-type") == u"taskItem") {
                for (const HtmlNode& inner : child.children) {
                    content.children.push_back(inner);
                }
                continue;
            }
            content.children.push_back(child);
        }
        blocks(content);
    }

    void code(const HtmlNode& pre) {
        QString language;
        // The language comes from a class such as "language-cpp", whose first 9 characters are cut
        // off to leave "cpp". If several classes match, the last one wins.
        for (const HtmlNode* element : pre.elements()) {
            if (element->is(u"code")) {
                for (const QString& name : element->attribute(u"class").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    if (name.startsWith(u"language-")) {
                        language = name.mid(9);
                    }
                }
            }
        }
        QTextBlockFormat format;
        // Code takes one block per line. The shared id is what lets Writer put the lines back into
        // a single <pre>, and what keeps two adjacent code blocks apart.
        format.setProperty(CodeBlock, newId());
        if (!language.isEmpty()) {
            format.setProperty(CodeLanguage, language);
        }
        // An empty <pre> still splits into one empty line, so it gets a block. Taking the plain
        // text content drops tags inside the code.
        const QStringList lines = pre.textContent().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            startBlock(format);
            m_cursor.insertText(line, QTextCharFormat());
        }
    }

    void startBlock(const QTextBlockFormat& format) {
        // Only a block lying directly in the list can start its item, not one in a quote inside
        // it.
        const bool startsItem = m_itemStart && !m_containers.isEmpty() && isListContainer(m_containers.last());
        if (!m_started) {
            // A cleared document already has one empty block. Inserting another for the first
            // paragraph would leave a blank line on top.
            m_cursor.setBlockCharFormat(QTextCharFormat());
            m_started = true;
        } else {
            // Empty formats are passed on purpose, as insertBlock() without arguments would carry
            // over the format of the block before.
            m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        }
        // Goes before setStructure(), which reads the heading level and code property back from
        // the cursor to choose the margins.
        m_cursor.setBlockFormat(format);
        setStructure(m_cursor, m_containers, startsItem, m_itemChecked);
        m_itemStart = m_itemStart && !startsItem;
    }

    // The format is taken by value, so a mark set here reaches the node's descendants but not its
    // siblings. Nested tags add up: <strong><em>x</em></strong> makes x bold and italic.
    void inlines(const HtmlNode& node, QTextCharFormat format) {
        if (node.isText()) {
            QString text = node.text;
            // insertText() would turn a line feed into a new block, while in HTML it is mere white
            // space.
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            text.replace(QLatin1Char('\t'), QLatin1Char(' '));
            m_cursor.insertText(text, format);
            return;
        }
        if (isSkipped(node) || node.is(u"input") || node.is(u"img")) {
            return;
        }
        if (node.is(u"br")) {
            // A line separator breaks the line without ending the block.
            m_cursor.insertText(QString(kLineBreak), format);
            return;
        }
        if (node.is(u"strong") || node.is(u"b")) {
            format.setFontWeight(QFont::Bold);
        } else if (node.is(u"em") || node.is(u"i")) {
            format.setFontItalic(true);
        } else if (node.is(u"s") || node.is(u"strike") || node.is(u"del")) {
            format.setFontStrikeOut(true);
        } else if (node.is(u"u")) {
            format.setFontUnderline(true);
        } else if (node.is(u"code")) {
            format.setProperty(InlineCode, true);
        } else if (node.is(u"mark")) {
            format.setProperty(Highlight, true);
        } else if (node.is(u"a") && isSafeLink(node.attribute(u"href"))) {
            format.setAnchor(true);
            format.setAnchorHref(node.attribute(u"href").trimmed());
        }
        for (const HtmlNode& child : node.children) {
            inlines(child, format);
        }
    }

    QTextDocument& m_document;
    QTextCursor m_cursor;
    // False until the first block is written; finish() also takes it as the sign that something
    // was read.
    bool m_started = false;
    // The containers open at the current node, outermost first.
    QStringList m_containers;
    bool m_itemStart = false;
    bool m_itemChecked = false;
};

// The marks of a run of text, outermost first.
QStringList marksOf(const QTextCharFormat& format) {
    // The fixed order makes the output independent of how the marks were applied:
    // <em><strong>x</strong></em> is stored as <strong><em>x</em></strong>. With the link
    // outermost, a link with one bold word stays a single <a>.
    QStringList marks;
    if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        marks.append(QStringLiteral("a:") + format.anchorHref());
    }
    if (format.fontWeight() >= QFont::Bold) {
        marks.append(QStringLiteral("strong"));
    }
    if (format.fontItalic()) {
        marks.append(QStringLiteral("em"));
    }
    if (format.fontStrikeOut()) {
        marks.append(QStringLiteral("s"));
    }
    if (format.fontUnderline()) {
        marks.append(QStringLiteral("u"));
    }
    if (format.boolProperty(Highlight)) {
        marks.append(QStringLiteral("mark"));
    }
    if (format.boolProperty(InlineCode)) {
        marks.append(QStringLiteral("code"));
    }
    return marks;
}

QString openTag(const QString& mark) {
    // A link carries its address in the mark itself, so two adjacent links with different
    // addresses compare as different marks.
    if (mark.startsWith(u"a:")) {
        QString href = mark.mid(2).toHtmlEscaped();
        return QStringLiteral("<a href=\"") + href + QStringLiteral("\">");
    }
    return QLatin1Char('<') + mark + QLatin1Char('>');
}

QString closeTag(const QString& mark) {
    return QStringLiteral("</") + (mark.startsWith(u"a:") ? QStringLiteral("a") : mark) + QLatin1Char('>');
}

// Keeps a stack of open marks and changes only what differs between fragments. Runs "ab" in bold,
// "cd" in bold and italic and "ef" in italic give <strong>ab<em>cd</em></strong><em>ef</em>: for
// the third run nothing is shared from the outside in, so both tags close and <em> opens again.
QString inlineHtml(const QTextBlock& block) {
    QString html;
    QStringList open;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) {
            continue;
        }
        const QStringList marks = marksOf(fragment.charFormat());
        qsizetype common = 0;
        while (common < open.size() && common < marks.size() && open[common] == marks[common]) {
            ++common;
        }
        // Closes from the innermost mark outwards, which keeps the tags properly nested.
        while (open.size() > common) {
            html += closeTag(open.takeLast());
        }
        for (qsizetype i = common; i < marks.size(); ++i) {
            html += openTag(marks[i]);
            open.append(marks[i]);
        }
        const QStringList lines = fragment.text().split(kLineBreak);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                html += QStringLiteral("<br>");
            }
            html += escapeHtml(lines[i]);
        }
    }
    while (!open.isEmpty()) {
        html += closeTag(open.takeLast());
    }
    return html;
}

// Writes blocks, opening and closing quotes, lists and items as the containers of one block differ from the last.
class Writer {
public:
    QString write(const QTextDocument& document) {
        // The tag of the last block written if it stood at the top level, else empty. It decides
        // whether a closing paragraph is added at the end.
        QString lastTopLevel;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QStringList target = entriesFor(block);
            // Entries shared from the outside in stay open. Two items of one list give [ul:1,
            // li:0] and [ul:1, li:1], so the list stays open while the first item closes and the
            // second opens.
            qsizetype common = 0;
            while (common < m_open.size() && common < target.size() && m_open[common] == target[common]) {
                ++common;
            }
            while (m_open.size() > common) {
                close(m_open.takeLast());
            }
            for (qsizetype i = common; i < target.size(); ++i) {
                open(target, i, block);
                m_open.append(target[i]);
            }
            if (isCodeBlock(block)) {
                const QString id = block.blockFormat().stringProperty(CodeBlock);
                const QString language = block.blockFormat().stringProperty(CodeLanguage);
                QStringList lines{block.text()};
                // Joins the following lines of the same code, moving `block` along so that the
                // outer loop goes on after them. The containers must agree as well, or lines from
                // another quote or list would be pulled into this one.
                while (block.next().isValid() && block.next().blockFormat().stringProperty(CodeBlock) == id &&
                       containersOf(block.next()) == containersOf(block)) {
                    block = block.next();
                    lines.append(block.text());
                }
                m_html += (language.isEmpty() ? QStringLiteral("<pre><code>")
                                              : QStringLiteral("<pre><code class=\"language-") +
                                                    language.toHtmlEscaped() + QStringLiteral("\">")) +
                          escapeHtml(lines.join(QLatin1Char('\n'))) + QStringLiteral("</code></pre>");
                lastTopLevel = target.isEmpty() ? QStringLiteral("pre") : QString();
            } else if (block.blockFormat().boolProperty(HorizontalRule)) {
                m_html += QStringLiteral("<hr>");
                lastTopLevel = target.isEmpty() ? QStringLiteral("hr") : QString();
            } else {
                const int level = block.blockFormat().headingLevel();
                const QString tag = level >= 1 && level <= 3 ? QStringLiteral("h%1").arg(level) : QStringLiteral("p");
                m_html += QLatin1Char('<') + tag + QLatin1Char('>') + inlineHtml(block) + QStringLiteral("</") + tag +
                          QLatin1Char('>');
                lastTopLevel = target.isEmpty() ? tag : QString();
            }
        }
        while (!m_open.isEmpty()) {
            close(m_open.takeLast());
        }
        // A document with a single empty paragraph is stored as empty text, and loadStoredHtml()
        // turns empty text back into such a document.
        if (m_html == u"<p></p>") {
            return {};
        }
        // Matches what Loader::finish() adds: "<h1>T</h1>" is stored as "<h1>T</h1><p></p>", and
        // loading that adds no further paragraph.
        if (lastTopLevel != u"p") {
            m_html += QStringLiteral("<p></p>");
        }
        return m_html;
    }

private:
    // The block's containers with an item entry after each list: a new item where the block starts one, else the
    // item open at that place.
    QStringList entriesFor(const QTextBlock& block) const {
        const QStringList containers = containersOf(block);
        // setStructure() puts only the first block of an item into a QTextList, so membership
        // tells a new item from a continuation.
        const bool startsItem = block.textList() != nullptr;
        QStringList entries;
        for (qsizetype i = 0; i < containers.size(); ++i) {
            entries.append(containers[i]);
            if (!isListContainer(containers[i])) {
                continue;
            }
            const qsizetype at = entries.size();
            // An item goes on only if everything outside it is still the same and open. With
            // [ul:1, li:4] open, block 5 in {"ul:1"} becomes a second paragraph of li:4 if it
            // starts no item, and opens li:5 if it does. Starting an item in a nested list
            // {"ul:1", "ul:2"} gives [ul:1, li:4, ul:2, li:5], so the outer item stays open.
            const bool continuing =
                !(startsItem && i == containers.size() - 1) && at < m_open.size() && m_open.mid(0, at) == entries;
            entries.append(continuing ? m_open[at] : QStringLiteral("li:") + QString::number(block.blockNumber()));
        }
        return entries;
    }

    void open(const QStringList& entries, qsizetype index, const QTextBlock& block) {
        const QString& entry = entries[index];
        const QString kind = kindOf(entry);
        if (kind == u"quote") {
            m_html += QStringLiteral("<blockquote>");
        } else if (kind == u"ul") {
            m_html += QStringLiteral("<ul>");
        } else if (kind == u"ol") {
            m_html += QStringLiteral("<ol>");
        } else if (kind == u"task") {
            m_html += QStringLiteral("<ul data-type=\"taskList\">");
        } else if (kind == u"li") {
            // entriesFor() puts an item right after its list, so the entry before it exists and
            // tells the kind.
            if (kindOf(entries[index - 1]) == u"task") {
                // The checked state is read from the marker of the block that opens the item.
                const bool checked = block.blockFormat().marker() == QTextBlockFormat::MarkerType::Checked;
                m_html += checked ? QStringLiteral("<li data-type=\"taskItem\" data-checked=\"true\"><label><input "
                                                   "type=\"checkbox\" checked=\"checked\"><span></span></label><div>")
                                  : QStringLiteral("<li data-type=\"taskItem\" data-checked=\"false\"><label><input "
                                                   "type=\"checkbox\"><span></span></label><div>");
            } else {
                m_html += QStringLiteral("<li>");
            }
            m_itemOfTask.insert(entry, kindOf(entries[index - 1]) == u"task");
        }
    }

    void close(const QString& entry) {
        const QString kind = kindOf(entry);
        if (kind == u"quote") {
            m_html += QStringLiteral("</blockquote>");
        } else if (kind == u"ul" || kind == u"task") {
            m_html += QStringLiteral("</ul>");
        } else if (kind == u"ol") {
            m_html += QStringLiteral("</ol>");
        } else if (kind == u"li") {
            m_html += m_itemOfTask.take(entry) ? QStringLiteral("</div></li>") : QStringLiteral("</li>");
        }
    }

    QString m_html;
    // Entries whose tags are written but not yet closed, outermost first.
    QStringList m_open;
    QHash<QString, bool> m_itemOfTask;
};

} // namespace

void setSpacing(QTextBlockFormat& format, bool inList) {
    // Room between blocks, more above headings; only the look: none of it is stored.
    const int level = format.headingLevel();
    // Headings 1, 2 and 3 get 12, 10 and 8 above, other blocks 0. Below, code has no room so that
    // its lines, being separate blocks, stand together.
    format.setTopMargin(level >= 1 && level <= 3 ? 14 - 2 * level : 0);
    format.setBottomMargin(format.hasProperty(CodeBlock) ? 0 : inList ? 3 : 8);
}

// Makes a block's look and list membership follow from its containers. The cursor should have no
// selection: a block format goes to every selected block, but only the cursor's own block is taken
// from or added to a list here.
void setStructure(QTextCursor& cursor, const QStringList& containers, bool startsItem, bool checked) {
    // A block cannot start an item unless its innermost container is a list, whatever the caller
    // asks.
    startsItem = startsItem && !containers.isEmpty() && isListContainer(containers.last());
    QTextBlock block = cursor.block();
    // Leaves the old list before the format is read, because removal changes the block's format
    // too.
    if (QTextList* list = block.textList()) {
        list->remove(block);
    }
    QTextBlockFormat format = cursor.blockFormat();
    format.setProperty(Containers, containers);
    // Each quote around the block moves it 18 to the right, so two nested quotes give 36.
    const int quotes = int(
        std::count_if(containers.cbegin(), containers.cend(), [](const QString& c) { return kindOf(c) == u"quote"; }));
    format.setLeftMargin(quotes * kQuoteMargin);
    setSpacing(format, startsItem || listDepth(containers) > 0);
    // A paragraph continuing an item lines up with the item's text.
    format.setIndent(startsItem ? 0 : listDepth(containers));
    format.setMarker(startsItem && kindOf(containers.last()) == u"task"
                         ? (checked ? QTextBlockFormat::MarkerType::Checked : QTextBlockFormat::MarkerType::Unchecked)
                         : QTextBlockFormat::MarkerType::NoMarker);
    // The format must not name a list; the block joins one below, through the list itself.
    format.setObjectIndex(-1);
    cursor.setBlockFormat(format);
    if (!startsItem) {
        return;
    }
    const QString& id = containers.last();
    // Items with the same id share one QTextList, which is what makes the numbers of an ordered
    // list run on.
    if (QTextList* list = findList(cursor.block(), id)) {
        list->add(cursor.block());
        return;
    }
    QTextListFormat listFormat;
    listFormat.setStyle(kindOf(id) == u"ol" ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    // The list carries the depth here, while the item's own block has indent 0. At depth 2 an item
    // gets 0 + 2 and a paragraph continuing it 2 + 0, so they line up.
    listFormat.setIndent(listDepth(containers));
    // findList() recognises the list by this id when the next item arrives.
    listFormat.setProperty(Containers, id);
    cursor.createList(listFormat);
}

QString newId() {
    // Unique in the process, so that text pasted from one document never joins a list of another.
    static std::atomic<int> lastId{0};
    // Ids start at "1" and are not stored, so loading the same HTML twice gives different ones.
    // Compare documents by their HTML, not by their containers.
    return QString::number(++lastId);
}

void loadStoredHtml(QTextDocument& document, const QString& html) {
    // One edit for the whole text, so that a document on screen is laid out once rather than after every block;
    // reading is no step the person can undo.
    const bool undo = document.isUndoRedoEnabled();
    // Turning undo off also empties the undo stack, so edits made before the load cannot be undone
    // afterwards.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor edit(&document);
    edit.beginEditBlock();
    Loader loader(document);
    // Blank input leaves the cleared document with its one empty block.
    if (!html.trimmed().isEmpty()) {
        loader.blocks(parseHtml(html));
        loader.finish();
    }
    edit.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

QString storedHtml(const QTextDocument& document) {
    // A new Writer for each call, because its output and open entries build up and are not reset.
    return Writer().write(document);
}

// A block without the property gives an empty list, which means the top level.
QStringList containersOf(const QTextBlock& block) {
    return block.blockFormat().property(Containers).toStringList();
}

bool isCodeBlock(const QTextBlock& block) {
    // The presence of the id counts, not its value, and it holds for each line of the code.
    return block.blockFormat().hasProperty(CodeBlock);
}

bool isTaskItemStart(const QTextBlock& block) {
    // setStructure() sets a marker only on the first block of a task, so later paragraphs of the
    // task and items of other lists give false.
    return block.textList() && block.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker;
}

} // namespace velaro::richtext
