#pragma once

#include "ui/richtext/EditorBars.h"

#include <QTextEdit>

class QMenu;
class QSyntaxHighlighter;
class QTimer;

namespace velaro {

class SlashMenu;

// Edits one stored rich text (a note's content, a card's or initiative's description). Every change reaches
// `changed` at once with the stored HTML ("" for an empty document); the host passes a coalescing key to the store.
// A new value from outside (undo, a colleague, another view) replaces the content only when it differs and the
// editor does not have the focus: while the person types, their text wins.
//
// Keys (Mod is Ctrl, ⌘ on macOS): Mod-B/I/U bold, italic, underline, Mod-Shift-S strike, Mod-E inline code,
// Mod-Shift-H highlight, Mod-Alt-1/2/3 headings, Mod-Alt-0 paragraph, Mod-Shift-7/8/9 ordered, bullet and task
// lists, Mod-Shift-B quote, Mod-Alt-C code block, Shift-Enter and Mod-Enter a line break (Mod-Enter leaves a code
// block), Enter in an empty item leaves the list, Tab and Shift-Tab nest and un-nest items. Markdown marks typed at
// the start of a block ("# ", "- ", "1. ", "> ", "[ ] ", "```", "---") and "==text==" format as they are typed.
// A "/" at the start of a block or after a blank opens the menu of block commands, narrowed by what follows it.
class RichTextEditor : public QTextEdit {
    Q_OBJECT

public:
    explicit RichTextEditor(QWidget* parent = nullptr);

    // The stored HTML the editor shows now.
    QString value() const;
    // An outside value: taken when it differs from what the editor holds and the editor does not have the focus.
    void setValue(const QString& html);

    enum class Mark { Bold, Italic, Strike, Underline, Code, Highlight };
    void toggleMark(Mark mark);
    bool isMarkActive(Mark mark) const;
    // 0 makes a paragraph; pressing the level a heading already has makes it a paragraph again.
    void toggleHeading(int level);
    void setParagraph();
    // `ul`, `ol` or `task`.
    void toggleList(const QString& kind);
    void toggleQuote();
    void toggleCodeBlock();
    void insertRule();
    void insertLineBreak();
    // Nests the current item under the item before it, or takes it out one level.
    void indentItem();
    void outdentItem();

    // The host's actions on selected text, shown in the selection bubble after the marks.
    void setSelectionActions(const QList<SelectionAction>& actions);
    // The bubble while it is shown, else null.
    SelectionBubble* selectionBubble() const;
    // The block toolbar above the text.
    void setToolbarShown(bool shown);
    // As tall as its text (and toolbar), at least `minimumHeight`: the page around it scrolls, not the editor.
    void setGrowsWithText(int minimumHeight);
    EditorToolbar* toolbar() const { return m_toolbar; }

    // The "/" menu while it shows entries, else null.
    SlashMenu* slashMenu() const;
    // Runs a shown entry of the "/" menu: the "/" and the query go, the command acts where they stood.
    void runSlashEntry(int index);

    // Pasted or dropped content: HTML reduced to the stored forms, anything else as plain text.
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

    // The menu of a right click at a point of the viewport: on a misspelt word the dictionary's replacements come
    // first, then the standard entries. The caller owns it.
    QMenu* createContextMenu(const QPoint& position);

Q_SIGNALS:
    void changed(const QString& html);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Web addresses in the text between the positions become links.
    void linkAddresses(int from, int to);
    void updateSlashMenu();
    void updateBubble();
    void closeSlashMenu();
    void commit();
    bool applyBlockShortcut();
    bool applyHighlightShortcut();
    bool handleEnter();
    void setContainersOfSelection(const std::function<QStringList(const QStringList&)>& change, bool startsItem);

    QSyntaxHighlighter* m_highlighter;
    SlashMenu* m_slash = nullptr;
    int m_slashPosition = -1;  // document position of the "/" the menu answers
    int m_slashDismissed = -1; // the "/" whose menu Escape closed
    QString m_slashQuery;
    QTimer* m_slashCloser;
    SelectionBubble* m_bubble = nullptr;
    QList<SelectionAction> m_selectionActions;
    EditorToolbar* m_toolbar = nullptr;
    QString m_lastHtml;
    bool m_loading = false;
};

} // namespace velaro
