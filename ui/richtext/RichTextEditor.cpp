/*
 * Turns typing, shortcuts, pastes and menu choices into changes to a QTextDocument, and hands the
 * result on as stored HTML. Edits end in the document's contentsChanged signal, which runs commit;
 * that writes the document out and emits changed when the HTML differs from m_lastHtml. Loading
 * through setValue raises m_loading so that the same path stays quiet. Structural commands work
 * out a new list of containers for a block and hand it to setStructure, while inline marks are
 * character properties. The looks of marks, code and quotes come from the highlighter and
 * paintEvent, not from the document. Cursor and selection signals drive the "/" menu and the
 * selection bubble.
 */
#include "ui/richtext/RichTextEditor.h"

#include "ui/richtext/EditorBars.h"
#include "ui/richtext/RichTextDocument.h"
#include "ui/richtext/SlashMenu.h"
#include "ui/richtext/SpellChecker.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTimer>

#include <cmath>

namespace velaro {

using namespace richtext;

namespace {

// Pixel sizes indexed by heading level; entry 0 only fills the place of "no heading". The reader
// checks that the level lies in 1 to 3 before indexing, so a new level needs both an entry here
// and a wider check there.
constexpr int kHeadingPx[] = {0, 26, 21, 17};

bool isHeading(const QTextBlock& block) {
    return block.blockFormat().headingLevel() > 0;
}

// The containers one level out (the innermost list or quote left).
QStringList withoutInnermost(QStringList containers) {
    // removeLast must not be called on an empty list, so a block outside every container stays as
    // it is.
    if (!containers.isEmpty()) {
        containers.removeLast();
    }
    return containers;
}

// Three backticks and an optional language, typed at a block's start.
const QRegularExpression& codeFence() {
    // The match covers everything before the caret: "```cpp" captures "cpp", and bare backticks
    // match with an empty capture. A space or any other text before the caret makes it fail.
    static const QRegularExpression fence(QStringLiteral("^```([A-Za-z0-9_+-]*)$"));
    return fence;
}

bool isRule(const QTextBlock& block) {
    return block.blockFormat().boolProperty(HorizontalRule);
}

// How the stored marks and blocks look: only the display changes, never the document, so nothing of it is ever
// written back.
class Highlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Builds one shown format for each fragment from its stored properties. Later checks override
    // earlier ones where they set the same attribute, so a link's colour replaces that of inline
    // code, and a checked item's grey replaces both.
    void highlightBlock(const QString& text) override {
        const Theme& t = theme();
        const QTextBlock block = currentBlock();
        if (isCodeBlock(block)) {
            QTextCharFormat code;
            code.setFont(t.monoFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
            code.setFontFamilies(t.monoFont().families());
            code.setForeground(t.color(ThemeColor::Ink));
            setFormat(0, int(text.size()), code);
            // Leaving here keeps inline marks and spelling underlines out of code.
            return;
        }
        const int level = block.blockFormat().headingLevel();
        const bool checked = block.blockFormat().marker() == QTextBlockFormat::MarkerType::Checked;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat stored = fragment.charFormat();
            QTextCharFormat shown;
            if (level >= 1 && level <= 3) {
                // Converts pixels to points at 96 dots per inch: level 1 gives 26 * 0.75 = 19.5
                // points.
                shown.setFontPointSize(kHeadingPx[level] * 0.75);
                shown.setFontWeight(QFont::DemiBold);
            }
            if (stored.boolProperty(InlineCode)) {
                shown.setFontFamilies(t.monoFont().families());
                shown.setBackground(t.color(ThemeColor::BgSunken));
                shown.setForeground(t.tone(u"rose").ink);
            }
            if (stored.boolProperty(Highlight)) {
                shown.setBackground(t.tone(u"cream").background);
            }
            if (stored.isAnchor()) {
                shown.setForeground(t.color(ThemeColor::Link));
                shown.setFontUnderline(true);
            }
            if (checked) {
                shown.setFontStrikeOut(true);
                shown.setForeground(t.color(ThemeColor::Ink3));
            }
            // Fragment positions count from the start of the document, but setFormat counts from
            // the start of the block: a fragment at 126 in a block at 120 starts at 6.
            const int start = fragment.position() - block.position();
            setFormat(start, fragment.length(), shown);
        }
        // Runs after the marks are set, because the underline is merged into the formats they
        // left. Without a shared checker the text is just shown without underlines.
        if (const SpellChecker* checker = SpellChecker::shared()) {
            QTextCharFormat misspelt;
            misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            misspelt.setUnderlineColor(t.color(ThemeColor::Danger));
            for (const SpellChecker::Word& word : checker->mistakesIn(block)) {
                // Per character: a word can span fragments of different looks.
                for (int i = word.start; i < word.end(); ++i) {
                    QTextCharFormat merged = format(i);
                    merged.merge(misspelt);
                    setFormat(i, 1, merged);
                }
            }
        }
    }
};

} // namespace

// The highlighter is tied to the document that exists at this point, and so is the contentsChanged
// connection below. Replacing the document later would leave both on the old one.
RichTextEditor::RichTextEditor(QWidget* parent) : QTextEdit(parent), m_highlighter(new Highlighter(document())) {
    setObjectName(QStringLiteral("richTextEditor"));
    setAcceptRichText(true);
    setFrameShape(QFrame::NoFrame);
    setPlaceholderText(tr("Scrivi, oppure digita “/” per i comandi…"));
    setFont(uiFont(15));
    document()->setDocumentMargin(2);
    viewport()->setCursor(Qt::IBeamCursor);
    setThemedStyleSheet(this, [] {
        return QStringLiteral("QTextEdit { background: transparent; color: %1; selection-background-color: %2; }")
            .arg(theme().color(ThemeColor::Ink).name(), theme().color(ThemeColor::Accent).name());
    });
    connect(document(), &QTextDocument::contentsChanged, this, &RichTextEditor::commit);
    // Started when the text loses the focus and stopped when it returns. The delay matters because
    // closeSlashMenu clears m_slashPosition, and runSlashEntry refuses to run without it: closing
    // at once would make a mouse click on an entry do nothing.
    m_slashCloser = new QTimer(this);
    m_slashCloser->setSingleShot(true);
    m_slashCloser->setInterval(150);
    connect(m_slashCloser, &QTimer::timeout, this, &RichTextEditor::closeSlashMenu);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::updateSlashMenu);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextEditor::updateSlashMenu);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextEditor::updateBubble);
    // The highlighter writes theme colours into the shown formats, so they stay at the old theme
    // until every block is highlighted again.
    connect(&theme(), &Theme::changed, this, [this] { m_highlighter->rehighlight(); });
}

QString RichTextEditor::value() const {
    return storedHtml(*document());
}

// Loads a value from outside without reporting it as an edit. While the editor has the focus the
// call does nothing, so text being typed is not replaced; the value is not kept for later either.
void RichTextEditor::setValue(const QString& html) {
    if (html == m_lastHtml || hasFocus()) {
        return;
    }
    // Loading changes the document, and commit would otherwise emit changed for a value that came
    // from the caller.
    m_loading = true;
    loadStoredHtml(*document(), html);
    // Otherwise undo could step back into the content of the value shown before.
    document()->clearUndoRedoStacks();
    // Takes the HTML as the document writes it, not as it was passed in, since the two can differ,
    // for instance in the closing paragraph. Comparing with the passed form would make a later
    // change signal look like an edit.
    m_lastHtml = value();
    m_loading = false;
}

void RichTextEditor::commit() {
    if (m_loading) {
        return;
    }
    const QString html = value();
    // contentsChanged can also fire when the stored form stays the same, for example when a format
    // is set again, so the HTML is compared before anything is emitted.
    if (html != m_lastHtml) {
        // Stored before the signal goes out, so a receiver that passes the same HTML back to
        // setValue is stopped by the comparison there.
        m_lastHtml = html;
        Q_EMIT changed(html);
    }
}

void RichTextEditor::setSelectionActions(const QList<SelectionAction>& actions) {
    // Kept as well as passed on, because the bubble is only created at the first selection and
    // takes its actions from here.
    m_selectionActions = actions;
    if (m_bubble) {
        m_bubble->setActions(actions);
    }
}

SelectionBubble* RichTextEditor::selectionBubble() const {
    return m_bubble && m_bubble->isVisible() ? m_bubble : nullptr;
}

// Runs on each selection change: without a selection it hides the bubble, otherwise it creates the
// bubble if needed and lets it follow the selection.
void RichTextEditor::updateBubble() {
    if (!textCursor().hasSelection()) {
        if (m_bubble) {
            m_bubble->hide();
        }
        return;
    }
    if (!m_bubble) {
        m_bubble = new SelectionBubble(*this, window());
        m_bubble->setActions(m_selectionActions);
    }
    m_bubble->follow();
}

// The toolbar is created the first time it is shown, so hiding one that never existed only resets
// the margin.
void RichTextEditor::setToolbarShown(bool shown) {
    if (shown && !m_toolbar) {
        m_toolbar = new EditorToolbar(*this, this);
    }
    if (m_toolbar) {
        m_toolbar->setVisible(shown);
    }
    // The top margin keeps a strip free for the toolbar, which resizeEvent places there. The
    // height worked out in setGrowsWithText counts the same margin.
    setViewportMargins(0, shown ? EditorToolbar::kHeight : 0, 0, 0);
}

// Makes the editor as tall as its text, so it has no need of a scroll bar of its own. The height
// follows the layout's size signal and never goes below the minimum.
void RichTextEditor::setGrowsWithText(int minimumHeight) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumHeight(minimumHeight);
    const auto fit = [this, minimumHeight] {
        // With a frame width of 0 and no toolbar, a document 100.2 high gives 101 + 0 + 4 + 0 =
        // 105. Rounding up keeps the last line from being cut.
        const int height = int(std::ceil(document()->size().height())) + 2 * frameWidth() + 4 + viewportMargins().top();
        setFixedHeight(std::max(minimumHeight, height));
    };
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, fit);
    // The signal only reports later changes, so the present text is fitted here.
    fit();
}

void RichTextEditor::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    if (m_toolbar) {
        // The toolbar is a plain child outside any layout, so its width has to be set by hand on
        // each resize.
        m_toolbar->setGeometry(0, 0, width(), EditorToolbar::kHeight);
    }
}

// Null also when the menu exists but is hidden; keyPressEvent and focusNextPrevChild rely on this
// to tell whether the menu takes the keys.
SlashMenu* RichTextEditor::slashMenu() const {
    return m_slash && m_slash->isVisible() ? m_slash : nullptr;
}

void RichTextEditor::closeSlashMenu() {
    if (m_slash) {
        m_slash->hide();
    }
    // A position of -1 means no open slash, and runSlashEntry then refuses to act.
    // m_slashDismissed is left alone so that a menu closed with Escape stays closed.
    m_slashPosition = -1;
}

// Works out the menu's state afresh from the text before the caret, on every cursor or selection
// change. A selection, a code block, a lost focus, or a query that matches no command all close
// it.
void RichTextEditor::updateSlashMenu() {
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    std::optional<SlashQuery> query;
    if (!cursor.hasSelection() && !isCodeBlock(block) && hasFocus()) {
        query = slashQuery(block.text().left(cursor.positionInBlock()));
    }
    // The query gives the slash's offset in its block, while the members hold document positions:
    // offset 6 in a block at 40 is 46.
    const int slashAt = query ? block.position() + query->slashPosition : -1;
    // Escape silences a single slash. Typing on after it keeps the same position and the menu
    // stays closed; a query that starts at another position lifts the dismissal.
    if (query && slashAt != m_slashDismissed) {
        m_slashDismissed = -1;
    }
    const QList<const SlashCommand*> entries =
        query && slashAt != m_slashDismissed ? matchingSlashCommands(query->query) : QList<const SlashCommand*>{};
    if (entries.isEmpty()) {
        closeSlashMenu();
        return;
    }
    if (!m_slash) {
        m_slash = new SlashMenu(window());
        connect(m_slash, &SlashMenu::entryChosen, this, &RichTextEditor::runSlashEntry);
    }
    // Compared with the old query and position before they are overwritten below. Closing sets the
    // position to -1, so a reopened menu also starts from the first entry.
    if (query->query != m_slashQuery || slashAt != m_slashPosition) {
        m_slash->setHighlighted(0); // a new query starts from the first entry
    }
    m_slashQuery = query->query;
    m_slashPosition = slashAt;
    m_slash->setEntries(entries);
    // Under the caret, kept inside the window.
    const QRect caret = cursorRect(cursor);
    const QPoint below = viewport()->mapTo(window(), QPoint(caret.left(), caret.bottom() + 6));
    // std::clamp needs an upper bound that is not below the lower one. In a window 200 wide, 200 -
    // 262 is negative, and the inner max turns it into 0.
    m_slash->move(std::clamp(below.x(), 0, std::max(0, window()->width() - 262)),
                  std::clamp(below.y(), 0, std::max(0, window()->height() - 340)));
    m_slash->show();
    m_slash->raise();
}

// Removes the typed "/query" and runs the chosen command in its place. An index outside the
// entries, or a menu that has been closed meanwhile, does nothing.
void RichTextEditor::runSlashEntry(int index) {
    if (!m_slash || index < 0 || index >= m_slash->entries().size() || m_slashPosition < 0) {
        return;
    }
    // Fetched before the text changes: setTextCursor below triggers updateSlashMenu, which can
    // close the menu or give it other entries.
    const SlashCommand* command = m_slash->entries()[index];
    QTextCursor cursor = textCursor();
    // The block stays open until the command has run, so a single undo brings back the typed text
    // and takes away the command's effect.
    cursor.beginEditBlock();
    // Moves the caret end back to the slash and leaves the anchor where the caret was, which
    // selects the slash and the query after it.
    cursor.setPosition(m_slashPosition, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    closeSlashMenu();
    command->run(*this);
    cursor.endEditBlock();
    // Choosing an entry with the mouse can have taken the focus from the text.
    setFocus();
}

void RichTextEditor::focusInEvent(QFocusEvent* event) {
    // The focus came back in time, so an open menu stays.
    m_slashCloser->stop();
    QTextEdit::focusInEvent(event);
}

void RichTextEditor::focusOutEvent(QFocusEvent* event) {
    m_slashCloser->start(); // the menu closes a little after the text loses the focus
    // A popup such as the context menu takes the focus only for a while, so the bubble stays up
    // for it.
    if (m_bubble && event->reason() != Qt::PopupFocusReason) {
        m_bubble->hide();
    }
    QTextEdit::focusOutEvent(event);
}

// Reads the format at the cursor's position, so for a selection with mixed formatting one
// character decides whether the mark counts as active.
bool RichTextEditor::isMarkActive(Mark mark) const {
    const QTextCharFormat format = textCursor().charFormat();
    switch (mark) {
    case Mark::Bold:
        return format.fontWeight() >= QFont::Bold;
    case Mark::Italic:
        return format.fontItalic();
    case Mark::Strike:
        return format.fontStrikeOut();
    case Mark::Underline:
        return format.fontUnderline();
    case Mark::Code:
        return format.boolProperty(InlineCode);
    case Mark::Highlight:
        return format.boolProperty(Highlight);
    }
    return false;
}

// The new state is decided once and merged over the whole selection, so a mixed selection ends up
// uniform. Merging leaves the other marks as they are; without a selection the change applies to
// what is typed next.
void RichTextEditor::toggleMark(Mark mark) {
    if (isCodeBlock(textCursor().block())) {
        return; // code is plain text
    }
    const bool on = !isMarkActive(mark);
    QTextCharFormat change;
    switch (mark) {
    case Mark::Bold:
        change.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case Mark::Italic:
        change.setFontItalic(on);
        break;
    case Mark::Strike:
        change.setFontStrikeOut(on);
        break;
    case Mark::Underline:
        change.setFontUnderline(on);
        break;
    case Mark::Code:
        // Switching off writes false instead of clearing the property, because a merge can only
        // add or overwrite. The readers here use boolProperty, which gives false for a missing
        // property too.
        change.setProperty(InlineCode, on);
        break;
    case Mark::Highlight:
        change.setProperty(Highlight, on);
        break;
    }
    mergeCurrentCharFormat(change);
}

// Asking for the level the block already has turns it back into a paragraph: 2 on a level 2
// heading gives 0. The rest of the block format is kept, so a heading in a quote stays in the
// quote.
void RichTextEditor::toggleHeading(int level) {
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    // A block cannot be heading and code at once, so both code properties go.
    format.clearProperty(CodeBlock);
    format.clearProperty(CodeLanguage);
    format.setHeadingLevel(format.headingLevel() == level ? 0 : level);
    // Must follow setHeadingLevel, as the spacing depends on whether the block is a heading.
    setSpacing(format, cursor.block().textList() || !containersOf(cursor.block()).isEmpty());
    cursor.setBlockFormat(format);
}

void RichTextEditor::setParagraph() {
    // Level 0 gives 0 whatever the block was, and toggleHeading also drops the code properties, so
    // headings and code blocks both become paragraphs.
    toggleHeading(0);
}

// The shared path of the list, quote and indent commands: change receives each selected block's
// containers and returns the new ones. Without a selection only the caret's block is handled. A
// selection that ends at the very start of a block includes that block.
void RichTextEditor::setContainersOfSelection(const std::function<QStringList(const QStringList&)>& change,
                                              bool startsItem) {
    QTextCursor cursor = textCursor();
    const int first = document()->findBlock(cursor.selectionStart()).blockNumber();
    const int last = document()->findBlock(cursor.selectionEnd()).blockNumber();
    cursor.beginEditBlock();
    for (int number = first; number <= last; ++number) {
        QTextCursor at(document()->findBlockByNumber(number));
        const QTextBlock block = at.block();
        const bool checked = block.blockFormat().marker() == QTextBlockFormat::MarkerType::Checked;
        // A block that already starts an item keeps doing so even when startsItem is false, and
        // its checked state, read before the structure changes, is carried over.
        setStructure(at, change(containersOf(block)), startsItem || block.textList(), checked);
    }
    cursor.endEditBlock();
}

// The caret's block decides between leaving and joining, and the outcome applies to all selected
// blocks. An innermost list of another kind is replaced, not nested.
void RichTextEditor::toggleList(const QString& kind) {
    const QTextBlock block = textCursor().block();
    const QStringList containers = containersOf(block);
    if (!containers.isEmpty() && kindOf(containers.last()) == kind) {
        // The same list again: the blocks leave it.
        setContainersOfSelection(withoutInnermost, false);
        return;
    }
    // Joins a list of the same kind just above, else starts one.
    QStringList base = containers;
    if (!base.isEmpty() && isListContainer(base.last())) {
        base.removeLast();
    }
    QString id;
    const QTextBlock above = document()->findBlock(textCursor().selectionStart()).previous();
    if (above.isValid()) {
        const QStringList aboveContainers = containersOf(above);
        // The block above must stand in the same outer containers plus one list of the wanted
        // kind. With base {"quote:a"} and kind "ol", a block above in {"quote:a", "ol:c"} matches
        // and its "ol:c" is reused whole, prefix included.
        if (aboveContainers.size() == base.size() + 1 && aboveContainers.mid(0, base.size()) == base &&
            kindOf(aboveContainers.last()) == kind) {
            id = aboveContainers.last();
        }
    }
    if (id.isEmpty()) {
        id = kind + QLatin1Char(':') + newId();
    }
    setContainersOfSelection(
        [&](QStringList c) {
            // Only a list is taken off; an innermost quote stays and the new list goes inside it.
            if (!c.isEmpty() && isListContainer(c.last())) {
                c.removeLast();
            }
            c.append(id);
            return c;
        },
        true);
    // The format is read again after the structure change, because one read earlier would write
    // the old list membership back.
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    if (format.headingLevel() > 0) {
        format.setHeadingLevel(0);
        cursor.setBlockFormat(format);
    }
}

// Leaves the quote only when it is the innermost container. A list item inside a quote therefore
// gets a further quote within the item.
void RichTextEditor::toggleQuote() {
    const QStringList containers = containersOf(textCursor().block());
    if (!containers.isEmpty() && kindOf(containers.last()) == u"quote") {
        setContainersOfSelection(withoutInnermost, false);
        return;
    }
    // Made once, outside the function passed on, so all the selected blocks share a single quote
    // instead of getting one each.
    const QString id = QStringLiteral("quote:") + newId();
    setContainersOfSelection(
        [&](QStringList c) {
            c.append(id);
            return c;
        },
        false);
}

void RichTextEditor::toggleCodeBlock() {
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    if (format.hasProperty(CodeBlock)) {
        format.clearProperty(CodeBlock);
        format.clearProperty(CodeLanguage);
    } else {
        const QTextBlock above = cursor.block().previous();
        // Taking the id of the code block just above makes this line part of that block, since
        // neighbouring blocks with one id form one code block.
        format.setHeadingLevel(0);
        format.setProperty(
            CodeBlock, above.isValid() && isCodeBlock(above) ? above.blockFormat().stringProperty(CodeBlock) : newId());
    }
    setSpacing(format, !containersOf(cursor.block()).isEmpty());
    cursor.setBlockFormat(format);
}

void RichTextEditor::insertRule() {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // Read first, because setBlockFormat below replaces the whole format and the containers with
    // it; setStructure then puts them back.
    const QStringList containers = containersOf(cursor.block());
    // A rule needs an empty block of its own. An empty current block is used itself; otherwise a
    // new one is opened after the text.
    if (!cursor.block().text().isEmpty()) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock();
    }
    QTextBlockFormat rule;
    rule.setProperty(HorizontalRule, true);
    cursor.setBlockFormat(rule);
    setStructure(cursor, containers, false);
    // The text goes on in a paragraph under the rule.
    cursor.insertBlock(QTextBlockFormat());
    setStructure(cursor, containers, false);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void RichTextEditor::insertLineBreak() {
    // A line separator breaks the line inside the same block, so the paragraph or list item goes
    // on and no new item starts.
    textCursor().insertText(QString(QChar::LineSeparator));
}

bool RichTextEditor::focusNextPrevChild(bool next) {
    // Tab nests items and picks from the "/" menu; anywhere else a keyboard user must not be held in the text.
    const QTextBlock block = textCursor().block();
    // Returning false lets the key reach keyPressEvent. The conditions must match the Tab and
    // Backtab cases there: Tab needs a list member, Backtab any container.
    if (slashMenu() || (next ? block.textList() != nullptr : !containersOf(block).isEmpty())) {
        return false;
    }
    // Calls the QWidget version on purpose: QTextEdit's own keeps Tab for the text unless
    // tabChangesFocus is set.
    return QWidget::focusNextPrevChild(next);
}

void RichTextEditor::indentItem() {
    const QTextBlock block = textCursor().block();
    const QStringList containers = containersOf(block);
    if (!block.textList() || containers.isEmpty()) {
        return;
    }
    // Only under an item before it in the same list.
    const QTextBlock above = block.previous();
    // The path above must begin with this block's whole path. Under {"ul:1", "ul:2"} an item in
    // {"ul:1"} passes; the first item of a list, or one below another list, fails and stays where
    // it is.
    if (!above.isValid() || containersOf(above).mid(0, containers.size()) != containers) {
        return;
    }
    const QStringList aboveContainers = containersOf(above);
    const QString kind = kindOf(containers.last());
    QString nested = kind + QLatin1Char(':') + newId();
    // When the item above is already nested one deeper in the same kind of list, its list is
    // joined; otherwise the new id starts a nested list.
    if (aboveContainers.size() == containers.size() + 1 && kindOf(aboveContainers.last()) == kind) {
        nested = aboveContainers.last();
    }
    setContainersOfSelection(
        [&](QStringList c) {
            c.append(nested);
            return c;
        },
        true);
}

// Moves one list level out, and does nothing when the innermost container is a quote.
void RichTextEditor::outdentItem() {
    const QStringList containers = containersOf(textCursor().block());
    if (containers.isEmpty() || !isListContainer(containers.last())) {
        return;
    }
    setContainersOfSelection(withoutInnermost, false);
    // In an outer list it becomes an item of its own.
    const QStringList now = containersOf(textCursor().block());
    // {"ul:1", "ul:2"} has become {"ul:1"}. This step also turns a paragraph that only continued
    // an item into an item; with no outer list left, the block stays as the first step placed it.
    if (!now.isEmpty() && isListContainer(now.last())) {
        QTextCursor cursor = textCursor();
        setStructure(cursor, now, true);
    }
}

// Returns true when Enter has been dealt with; false leaves it to QTextEdit. The empty item is
// tested first, otherwise Enter on an empty task would keep adding tasks.
bool RichTextEditor::handleEnter() {
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QStringList containers = containersOf(block);
    if (block.textList() && block.text().isEmpty()) {
        outdentItem(); // Enter on an empty item leaves the list
        return true;
    }
    if (isHeading(block) && cursor.atBlockEnd()) {
        // insertBlock copies the heading level to the new block, so it is cleared right after.
        // Only Enter at the heading's end comes here.
        cursor.insertBlock();
        QTextBlockFormat format = cursor.blockFormat();
        format.setHeadingLevel(0);
        cursor.setBlockFormat(format);
        setTextCursor(cursor);
        return true;
    }
    if (block.textList() && block.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker) {
        // A new task item starts open.
        cursor.beginEditBlock();
        cursor.insertBlock();
        // The inserted block copies the marker of the one before it, so the item is set up again
        // as unchecked.
        setStructure(cursor, containers, true, false);
        cursor.endEditBlock();
        setTextCursor(cursor);
        return true;
    }
    return false;
}

// "# ", "- ", "1. ", "> ", "[ ] ", "```lang" and "---" at the start of a plain block.
bool RichTextEditor::applyBlockShortcut() {
    // The text before the caret must be the whole marker. What follows the caret stays and becomes
    // the content: a space typed between "##" and "Title" makes a level 2 heading "Title".
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (isCodeBlock(block) || block.textList() || cursor.hasSelection()) {
        return false;
    }
    const QString typed = block.text().left(cursor.positionInBlock());
    static const QRegularExpression ordered(QStringLiteral("^\\d+\\.$"));
    std::function<void()> apply;
    if (typed == u"#" || typed == u"##" || typed == u"###") {
        // The number of signs is the level: "##" gives 2.
        const int level = int(typed.size());
        apply = [this, level] { toggleHeading(level); };
    } else if (typed == u"-" || typed == u"+" || typed == u"*") {
        apply = [this] { toggleList(QStringLiteral("ul")); };
    } else if (ordered.match(typed).hasMatch()) {
        apply = [this] { toggleList(QStringLiteral("ol")); };
    } else if (typed == u">") {
        apply = [this] { toggleQuote(); };
    } else if (typed == u"[ ]" || typed == u"[]" || typed == u"[x]" || typed == u"[X]") {
        const bool checked = typed.contains(u'x', Qt::CaseInsensitive);
        apply = [this, checked] {
            toggleList(QStringLiteral("task"));
            QTextCursor at = textCursor();
            // toggleList keeps the block's former state, which was unchecked, so the state typed
            // in the brackets is set afterwards.
            setStructure(at, containersOf(at.block()), true, checked);
        };
    } else if (const QRegularExpressionMatch match = codeFence().match(typed); match.hasMatch()) {
        const QString language = match.captured(1);
        apply = [this, language] {
            // Comes before the language is set, because toggleCodeBlock is what makes the block
            // code. Code blocks were ruled out at the top, so it can only switch on here.
            toggleCodeBlock();
            if (!language.isEmpty()) {
                QTextCursor at = textCursor();
                QTextBlockFormat format = at.blockFormat();
                format.setProperty(CodeLanguage, language);
                at.setBlockFormat(format);
            }
        };
    } else if (typed == u"---") {
        apply = [this] { insertRule(); };
    }
    // No marker matched, so the caller goes on and the key is typed as usual.
    if (!apply) {
        return false;
    }
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The commands read the editor's own cursor, so it has to be updated after the marker is
    // removed and before they run. The edit block around both makes them one undo step.
    setTextCursor(cursor);
    apply();
    cursor.endEditBlock();
    return true;
}

// "==text==" just typed becomes highlighted text.
bool RichTextEditor::applyHighlightShortcut() {
    // Relies on the last "=" already being in the text. The pattern is anchored at the caret and
    // allows no "=" between the marks.
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (isCodeBlock(block)) {
        return false;
    }
    static const QRegularExpression marked(QStringLiteral("==([^=]+)==$"));
    const QString typed = block.text().left(cursor.positionInBlock());
    const QRegularExpressionMatch match = marked.match(typed);
    if (!match.hasMatch()) {
        return false;
    }
    // In a block at 100 holding "a ==hi==", the match starts at 2, so positions 102 to 108 are
    // replaced by "hi".
    const int start = block.position() + int(match.capturedStart(0));
    const QString inner = match.captured(1);
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(block.position() + int(typed.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format = cursor.charFormat();
    format.setProperty(Highlight, true);
    cursor.insertText(inner, format);
    // Without this the next typed character would take over the highlight. It keeps the other
    // marks and is set on the editor too, as the format for coming input.
    QTextCharFormat after = format;
    after.setProperty(Highlight, false);
    cursor.setCharFormat(after);
    cursor.endEditBlock();
    setTextCursor(cursor);
    setCurrentCharFormat(after);
    return true;
}

// The order of the checks matters: the "/" menu takes keys before the text does, shortcuts come
// before plain keys, and what nobody claims goes to QTextEdit. The two shortcuts at the end need
// the typed character in the text, so they run after that.
void RichTextEditor::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool mod = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const int key = event->key();
    const auto handled = [event] { event->accept(); };

    // Runs before the key is handled, so the caret still stands right behind the address and the
    // space or new block stays outside the link.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !isCodeBlock(textCursor().block())) {
        // An address just typed becomes a link, and what follows it is plain text.
        const QTextCursor at = textCursor();
        linkAddresses(at.block().position(), at.position());
        QTextCharFormat plain = currentCharFormat();
        if (plain.isAnchor()) {
            plain.setAnchor(false);
            plain.setAnchorHref(QString());
            setCurrentCharFormat(plain);
        }
    }
    // Keys not listed here fall through to the text, where they extend or change the query.
    if (SlashMenu* menu = slashMenu(); menu && !mod) {
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            menu->moveHighlight(key == Qt::Key_Down ? 1 : -1);
            return handled();
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            runSlashEntry(menu->highlighted());
            return handled();
        }
        if (key == Qt::Key_Escape) {
            // Copied before closeSlashMenu resets the position to -1.
            m_slashDismissed = m_slashPosition;
            closeSlashMenu();
            return handled();
        }
    }

    if (mod && !alt) {
        const std::optional<Mark> mark = [&]() -> std::optional<Mark> {
            if (!shift && key == Qt::Key_B)
                return Mark::Bold;
            if (!shift && key == Qt::Key_I)
                return Mark::Italic;
            if (!shift && key == Qt::Key_U)
                return Mark::Underline;
            if (!shift && key == Qt::Key_E)
                return Mark::Code;
            if (shift && key == Qt::Key_S)
                return Mark::Strike;
            if (shift && key == Qt::Key_H)
                return Mark::Highlight;
            return std::nullopt;
        }();
        if (mark) {
            toggleMark(*mark);
            return handled();
        }
        // With Shift held, the key can arrive as the digit or as the symbol above it, depending on
        // the keyboard layout; an Italian one has "/", "(" and ")" on 7, 8 and 9.
        if (shift && (key == Qt::Key_7 || key == Qt::Key_Slash)) {
            toggleList(QStringLiteral("ol"));
            return handled();
        }
        if (shift && (key == Qt::Key_8 || key == Qt::Key_ParenLeft)) {
            toggleList(QStringLiteral("ul"));
            return handled();
        }
        if (shift && (key == Qt::Key_9 || key == Qt::Key_ParenRight)) {
            toggleList(QStringLiteral("task"));
            return handled();
        }
        if (shift && key == Qt::Key_B) {
            toggleQuote();
            return handled();
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (isCodeBlock(textCursor().block())) {
                // Leaves the code block: the text goes on in a paragraph under it.
                QTextCursor cursor = textCursor();
                cursor.movePosition(QTextCursor::EndOfBlock);
                cursor.insertBlock();
                // The new block has copied the code properties; with them it would still belong to
                // the code block.
                QTextBlockFormat format = cursor.blockFormat();
                format.clearProperty(CodeBlock);
                format.clearProperty(CodeLanguage);
                cursor.setBlockFormat(format);
                setTextCursor(cursor);
            } else {
                insertLineBreak();
            }
            return handled();
        }
    }
    if (mod && alt) {
        if (key >= Qt::Key_1 && key <= Qt::Key_3) {
            // The digit key codes are consecutive, so Key_2 - Key_0 is 2.
            toggleHeading(key - Qt::Key_0);
            return handled();
        }
        if (key == Qt::Key_0) {
            setParagraph();
            return handled();
        }
        if (key == Qt::Key_C) {
            toggleCodeBlock();
            return handled();
        }
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift && !mod) {
        insertLineBreak();
        return handled();
    }
    // applyBlockShortcut would accept the other markers too. Testing for the fence first keeps
    // Enter after a lone "-" or "#" an ordinary Enter.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !mod && !shift) {
        // Three backticks and Enter open a code block too.
        if (codeFence().match(textCursor().block().text().left(textCursor().positionInBlock())).hasMatch() &&
            applyBlockShortcut()) {
            return handled();
        }
        if (handleEnter()) {
            return handled();
        }
    }
    // The key is consumed even when indentItem finds nothing to nest under, so no tab character
    // enters the item.
    if (key == Qt::Key_Tab && !mod && textCursor().block().textList()) {
        indentItem();
        return handled();
    }
    if (key == Qt::Key_Backtab && !mod && !containersOf(textCursor().block()).isEmpty()) {
        outdentItem();
        return handled();
    }
    // The space that triggers a shortcut is swallowed, so the new block does not begin with it.
    if (key == Qt::Key_Space && !mod && applyBlockShortcut()) {
        return handled();
    }
    QTextEdit::keyPressEvent(event);
    if (event->text() == u"=") {
        applyHighlightShortcut();
    } else if (event->text() == u"-" && textCursor().block().text() == u"---" && textCursor().positionInBlock() == 3) {
        applyBlockShortcut();
    }
}

void RichTextEditor::mousePressEvent(QMouseEvent* event) {
    // A click on a task item's checkbox (left of its text) flips it; links never open from inside the editor.
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    const QTextBlock block = at.block();
    if (event->button() == Qt::LeftButton && isTaskItemStart(block)) {
        // The layout gives document coordinates and the mouse event viewport ones: a block at 500
        // with the view scrolled by 300 is at 200.
        const QRectF box = document()->documentLayout()->blockBoundingRect(block).translated(
            -horizontalScrollBar()->value(), -verticalScrollBar()->value());
        const QTextLine line = block.layout()->lineCount() > 0 ? block.layout()->lineAt(0) : QTextLine();
        const qreal textLeft = box.left() + (line.isValid() ? line.x() : 0);
        const QPointF pos = event->position();
        // Only the 28 pixels left of the first line's text react: with the text at 40, x must lie
        // between 12 and 40. Beside later lines of a wrapped item a click places the caret as
        // usual.
        if (pos.x() < textLeft && pos.x() > textLeft - 28 && pos.y() >= box.top() &&
            pos.y() <= box.top() + (line.isValid() ? line.height() : box.height()) + 4) {
            QTextCursor cursor(block);
            const bool checked = block.blockFormat().marker() == QTextBlockFormat::MarkerType::Checked;
            QTextBlockFormat format = block.blockFormat();
            format.setMarker(checked ? QTextBlockFormat::MarkerType::Unchecked : QTextBlockFormat::MarkerType::Checked);
            cursor.setBlockFormat(format);
            // Strike-out and grey come from the highlighter, which reads the marker, so the block
            // is highlighted again after the change.
            m_highlighter->rehighlightBlock(block);
            event->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasHtml() || source->hasText();
}

void RichTextEditor::insertFromMimeData(const QMimeData* source) {
    // Pasted HTML is reduced to the stored forms; anything else arrives as plain text.
    QTextCursor cursor = textCursor();
    // A paste replaces the selection, so the new text begins at the selection's start, wherever
    // the caret was.
    const int start = cursor.selectionStart();
    cursor.beginEditBlock();
    bool inserted = false;
    // Inside a code block the plain text form is taken even when HTML is offered.
    if (source->hasHtml() && !isCodeBlock(cursor.block())) {
        QTextDocument pasted;
        loadStoredHtml(pasted, source->html());
        // HTML that leaves nothing after reduction falls back to the plain text form below.
        if (!pasted.isEmpty()) {
            cursor.insertFragment(QTextDocumentFragment(&pasted));
            inserted = true;
        }
    }
    if (!inserted) {
        cursor.insertText(source->text());
    }
    // The cursor now stands at the end of the pasted text. Linking inside the edit block makes
    // paste and links a single undo step.
    linkAddresses(start, cursor.position());
    cursor.endEditBlock();
}

// Looks through the blocks between two document positions and makes links of web addresses that
// touch the range. Code blocks are skipped.
void RichTextEditor::linkAddresses(int from, int to) {
    static const QRegularExpression address(QStringLiteral("(?:https?://|www\\.)[^\\s<>\"]+"));
    static const QRegularExpression trailing(QStringLiteral("[.,;:!?)\\]'\"]+$"));
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (isCodeBlock(block)) {
            continue;
        }
        const QString text = block.text();
        for (auto it = address.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QString href = match.captured(0);
            // Punctuation at the end counts as part of the sentence: a match of 20 characters
            // ending in ")." becomes 18. When nothing trails, the captured length is 0 and nothing
            // is cut.
            href.chop(trailing.match(href).capturedLength());
            const int begin = block.position() + int(match.capturedStart(0));
            const int end = begin + int(href.size());
            if (end < from || begin > to || href.size() < 5) {
                continue;
            }
            QTextCursor word(document());
            word.setPosition(begin);
            word.setPosition(end, QTextCursor::KeepAnchor);
            // An existing link keeps its target, and inline code stays plain.
            if (word.charFormat().isAnchor() || word.charFormat().boolProperty(InlineCode)) {
                continue;
            }
            QTextCharFormat link;
            link.setAnchor(true);
            // Only the target gets the scheme; the visible text stays as typed.
            link.setAnchorHref(href.startsWith(u"www.") ? QStringLiteral("https://") + href : href);
            word.mergeCharFormat(link);
        }
    }
}

void RichTextEditor::paintEvent(QPaintEvent* event) {
    // Quotes get a bar at their left, code blocks a sunken ground, under the text.
    {
        // The inner scope ends this painter before QTextEdit paints, since a widget can have only
        // one active painter at a time.
        QPainter painter(viewport());
        const Theme& t = theme();
        const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const QRectF box = layout->blockBoundingRect(block).translated(offset);
            // Blocks come in order from top to bottom: those above the view are skipped, and the
            // first one below it ends the loop.
            if (box.bottom() < 0) {
                continue;
            }
            if (box.top() > viewport()->height()) {
                break;
            }
            if (isCodeBlock(block)) {
                painter.fillRect(QRectF(box.left() - 2, box.top(), viewport()->width() - box.left(), box.height()),
                                 t.color(ThemeColor::BgSunken));
            }
            if (isRule(block)) {
                // The half pixel centres the one pixel pen on a pixel row: a centre of 40.3
                // becomes 40.5.
                const qreal y = std::round(box.center().y()) + 0.5;
                painter.setPen(QPen(t.color(ThemeColor::Line), 1));
                painter.drawLine(QPointF(box.left(), y), QPointF(viewport()->width() - box.left(), y));
            }
            int quotes = 0;
            for (const QString& container : containersOf(block)) {
                if (kindOf(container) == u"quote") {
                    // One bar for each quote, outermost first: with the margin of 2 the first
                    // stands at 4 and the second at 22. Lists in between do not move the bars.
                    painter.fillRect(QRectF(document()->documentMargin() + quotes * 18 + 2, box.top(), 3, box.height()),
                                     t.color(ThemeColor::LineStrong));
                    ++quotes;
                }
            }
        }
    }
    QTextEdit::paintEvent(event);
}

// Takes a viewport position and returns a menu the caller must delete. Without a spell checker, or
// away from a misspelt word, it is just the standard menu.
QMenu* RichTextEditor::createContextMenu(const QPoint& position) {
    // createStandardContextMenu expects document coordinates, unlike cursorForPosition below,
    // which takes the viewport position as it is.
    const QPoint inDocument = position + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QMenu* menu = createStandardContextMenu(inDocument);
    const SpellChecker* checker = SpellChecker::shared();
    if (!checker) {
        return menu;
    }
    const QTextCursor at = cursorForPosition(position);
    const QTextBlock block = at.block();
    const int offset = at.positionInBlock();
    const QList<SpellChecker::Word> mistakes = checker->mistakesIn(block);
    const auto clicked = std::find_if(mistakes.begin(), mistakes.end(), [offset](const SpellChecker::Word& word) {
        // The end is included, so a click at the right edge of the last letter still finds the
        // word.
        return word.start <= offset && offset <= word.end();
    });
    if (clicked == mistakes.end()) {
        return menu;
    }
    // The dictionary's replacements first, then the usual entries.
    const SpellChecker::Word word = *clicked;
    QList<QAction*> replacements;
    const QString misspelt = block.text().mid(word.start, word.length);
    for (const QString& suggestion : checker->suggestions(misspelt)) {
        QAction* action = new QAction(suggestion, menu);
        connect(action, &QAction::triggered, this, [this, misspelt, from = block.position() + word.start, suggestion] {
            QTextCursor cursor(document());
            cursor.setPosition(from);
            cursor.setPosition(from + int(misspelt.size()), QTextCursor::KeepAnchor);
            if (cursor.selectedText() == misspelt) { // the text may have changed while the menu was open
                cursor.insertText(suggestion);       // one step of undo
            }
        });
        replacements.append(action);
    }
    if (replacements.isEmpty()) {
        replacements.append(new QAction(tr("Nessun suggerimento"), menu));
        replacements.first()->setEnabled(false);
    }
    // Null for an empty menu, in which case the insert calls simply append.
    QAction* standard = menu->actions().value(0);
    menu->insertActions(standard, replacements);
    menu->insertSeparator(standard);
    return menu;
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent* event) {
    // exec returns only once the menu has closed, so the menu and the actions it owns live until
    // the choice has been handled.
    const std::unique_ptr<QMenu> menu(createContextMenu(event->pos()));
    menu->exec(event->globalPos());
}

} // namespace velaro
