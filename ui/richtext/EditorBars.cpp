/*
 * Builds the two button bars of the rich text editor: a bubble that floats over a selection and a
 * fixed row for block forms. Both hold a reference to the editor, so the editor must outlive them,
 * and both change the text only through it. A click first acts on the editor and then reads the
 * state back, so the pressed look shows what the text has and not what the button assumed. The
 * toolbar also refreshes itself on caret moves, while the bubble is placed, shown or hidden by
 * calls to follow().
 */
#include "ui/richtext/EditorBars.h"

#include "ui/richtext/RichTextDocument.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/richtext/SlashMenu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>

namespace velaro {

namespace {

// The colours are read inside the lambda, so each evaluation takes those of the theme in force at
// that moment. The radius fills %1 first, and the two-argument call then fills %2 and %3. HexArgb
// keeps the alpha of the hover and checked colours, which a plain name() would drop.
void styleEditorButton(QToolButton* button) {
    setThemedStyleSheet(button, [] {
        return QStringLiteral("QToolButton { border: none; border-radius: %1px; padding: 3px; }"
                              "QToolButton:hover { background: %2; }"
                              "QToolButton:checked { background: %3; }")
            .arg(int(Theme::RadiusXs))
            .arg(theme().color(ThemeColor::BgHover).name(QColor::HexArgb),
                 theme().color(ThemeColor::BgActive).name(QColor::HexArgb));
    });
}

QWidget* separator(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedSize(1, 18);
    line->setAutoFillBackground(false);
    line->setObjectName(QStringLiteral("editorSeparator"));
    setThemedStyleSheet(
        line, [] { return QStringLiteral("QWidget { background: %1; }").arg(theme().color(ThemeColor::Line).name()); });
    return line;
}

// The selected text with a blank between blocks, trimmed.
QString selectionText(const RichTextEditor& editor) {
    // Qt returns U+2029 between blocks and U+2028 for a line break inside one. Two selected
    // paragraphs "Milk" and "Bread" become "Milk Bread", and a selection of nothing but blanks
    // becomes empty.
    QString text = editor.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

QToolButton* editorButton(const QString& name, LineIcon icon, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // With focus on the button the editor would lose it, and follow() hides the bubble when the
    // editor has no focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setIcon(lineIcon(icon, ThemeColor::Ink2));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    // Buttons that show only an icon have no text for a screen reader, so the tooltip serves as
    // their name.
    button->setAccessibleName(toolTip);
    setTextColor(button, ThemeColor::Ink2);
    styleEditorButton(button);
    return button;
}

// `window` becomes the parent and the coordinate system for move(). It must be an ancestor of the
// editor, because follow() maps viewport points to it with mapTo().
SelectionBubble::SelectionBubble(RichTextEditor& editor, QWidget* window) : QWidget(window), m_editor(editor) {
    setObjectName(QStringLiteral("selectionBubble"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(5, 4, 5, 4);
    m_row->setSpacing(2);
    const QString mod = modifierKey();
    // The order matters: refreshActive() pairs its own list of marks with the buttons by index,
    // and the letters below are set on positions 0 and 1. A new mark has to be added at the same
    // place in both lists.
    const struct {
        const char* name;
        LineIcon icon;
        QString tip;
        RichTextEditor::Mark mark;
    } marks[] = {
        {"bold", LineIcon::Text, tr("Grassetto %1B").arg(mod), RichTextEditor::Mark::Bold},
        {"italic", LineIcon::Pencil, tr("Corsivo %1I").arg(mod), RichTextEditor::Mark::Italic},
        {"strike", LineIcon::Strike, tr("Barrato"), RichTextEditor::Mark::Strike},
        {"highlight", LineIcon::Highlighter, tr("Evidenzia"), RichTextEditor::Mark::Highlight},
        {"code", LineIcon::Code, tr("Codice"), RichTextEditor::Mark::Code},
    };
    for (const auto& mark : marks) {
        QToolButton* button =
            editorButton(QStringLiteral("bubble_") + QLatin1String(mark.name), mark.icon, mark.tip, this);
        button->setCheckable(true);
        // Copied because `marks` is gone once the constructor returns, while the click handler
        // lives on.
        const RichTextEditor::Mark which = mark.mark;
        connect(button, &QToolButton::clicked, this, [this, which] {
            // Qt has already flipped the checkable button when clicked arrives. The refresh after
            // the toggle replaces that with the state the editor reports.
            m_editor.toggleMark(which);
            refreshActive();
        });
        m_row->addWidget(button);
        m_markButtons.append(button);
    }
    // Bold and italic read better as letters than as line icons.
    m_markButtons[0]->setIcon({});
    // A tool button without an icon falls back to showing its text, so the icon has to be cleared
    // for the letter to appear.
    m_markButtons[0]->setText(QStringLiteral("B"));
    m_markButtons[0]->setFont(uiFont(13, QFont::Bold));
    m_markButtons[1]->setIcon({});
    m_markButtons[1]->setText(QStringLiteral("I"));
    QFont italic = uiFont(13);
    italic.setItalic(true);
    m_markButtons[1]->setFont(italic);
    hide();
    repaintOnThemeChange(this);
}

// Finds the button by its object name, so "bold" matches "bubble_bold". An unknown name gives
// null.
QToolButton* SelectionBubble::markButton(const QString& name) const {
    for (QToolButton* button : m_markButtons) {
        if (button->objectName() == QStringLiteral("bubble_") + name) {
            return button;
        }
    }
    return nullptr;
}

// Replaces the whole set of host actions. Deleting a button also takes it out of the row, so the
// marks stay in front and the new buttons are appended after them.
void SelectionBubble::setActions(const QList<SelectionAction>& actions) {
    qDeleteAll(m_actionButtons);
    m_actionButtons.clear();
    delete m_separator;
    // Must be null again, since an empty list returns early and the next call deletes this pointer
    // once more.
    m_separator = nullptr;
    if (actions.isEmpty()) {
        adjustSize();
        return;
    }
    m_separator = separator(this);
    m_row->addWidget(m_separator);
    for (const SelectionAction& action : actions) {
        QToolButton* button = editorButton(QStringLiteral("bubbleAction"), action.icon, action.label, this);
        button->setText(action.label);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(iconBesideLabelSize(16));
        button->setFont(uiFont(12));
        // The handler keeps its own copy of the callback, as `actions` belongs to the caller and
        // may be gone by the time of a click.
        const auto run = action.run;
        connect(button, &QToolButton::clicked, this, [this, run] {
            // The selection is read at the click, not when the action was set. Blank text never
            // reaches the host.
            const QString text = selectionText(m_editor);
            if (!text.isEmpty()) {
                run(text);
            }
        });
        m_row->addWidget(button);
        m_actionButtons.append(button);
    }
    adjustSize();
}

// Buttons and marks correspond by position. setChecked() emits no clicked signal, so this cannot
// set off toggleMark() again.
void SelectionBubble::refreshActive() {
    const RichTextEditor::Mark marks[] = {RichTextEditor::Mark::Bold, RichTextEditor::Mark::Italic,
                                          RichTextEditor::Mark::Strike, RichTextEditor::Mark::Highlight,
                                          RichTextEditor::Mark::Code};
    for (int i = 0; i < m_markButtons.size(); ++i) {
        m_markButtons[i]->setChecked(m_editor.isMarkActive(marks[i]));
    }
}

void SelectionBubble::follow() {
    const QTextCursor cursor = m_editor.textCursor();
    // The block at the cursor's position, the moving end of the selection, decides whether it
    // counts as code.
    if (!cursor.hasSelection() || !m_editor.hasFocus() || richtext::isCodeBlock(cursor.block())) {
        hide();
        return;
    }
    refreshActive();
    // The size must be settled before the position, which is computed from height() and width().
    adjustSize();
    QTextCursor start = cursor;
    // Anchors the bubble at the start of the selection, whichever way it was dragged.
    start.setPosition(cursor.selectionStart());
    const QRect caret = m_editor.cursorRect(start);
    QWidget* window = parentWidget();
    const QPoint above = m_editor.viewport()->mapTo(window, QPoint(caret.left(), caret.top() - height() - 8));
    // Keeps 8 pixels to the window's edges. With a window of 600 and a bubble of 200, x stays
    // within 8 and 392. In a window of 150 the upper bound would be -58, so the inner max lifts it
    // to 8, because std::clamp needs its bounds in order. At the top edge y stops at 8, and the
    // bubble may then cover the text.
    move(std::clamp(above.x(), 8, std::max(8, window->width() - width() - 8)), std::max(8, above.y()));
    show();
    raise();
}

void SelectionBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgRaised));
    // The half pixel inset centres the one pixel outline on the pixels, so it is sharp and not cut
    // off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusSm, Theme::RadiusSm);
}

EditorToolbar::EditorToolbar(RichTextEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("editorToolbar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 6);
    row->setSpacing(2);
    // Makes a button, appends it to the row and wires it. The refresh after `act` is needed
    // because a change of block format need not move the caret, and so may not reach the
    // cursorPositionChanged connection below.
    const auto add = [&](const QString& name, LineIcon icon, const QString& tip, const std::function<void()>& act) {
        QToolButton* button = editorButton(QStringLiteral("toolbar_") + name, icon, tip, this);
        // These two insert something and have no state to show, so they stay uncheckable and
        // refreshActive() leaves them out.
        button->setCheckable(name != u"hr" && name != u"time");
        connect(button, &QToolButton::clicked, this, [this, act] {
            act();
            refreshActive();
        });
        row->addWidget(button);
        m_buttons.append(button);
        return button;
    };
    for (int level = 1; level <= 3; ++level) {
        QToolButton* button = add(QStringLiteral("h%1").arg(level), LineIcon::Text, tr("Titolo %1").arg(level),
                                  [this, level] { m_editor.toggleHeading(level); });
        button->setIcon({});
        button->setText(QStringLiteral("H%1").arg(level));
        button->setFont(uiFont(11, QFont::Bold));
    }
    row->addWidget(separator(this));
    add(QStringLiteral("todo"), LineIcon::CheckSquare, tr("Lista di cose da fare"),
        [this] { m_editor.toggleList(QStringLiteral("task")); });
    add(QStringLiteral("ul"), LineIcon::List, tr("Elenco puntato"),
        [this] { m_editor.toggleList(QStringLiteral("ul")); });
    add(QStringLiteral("ol"), LineIcon::ListOrdered, tr("Elenco numerato"),
        [this] { m_editor.toggleList(QStringLiteral("ol")); });
    add(QStringLiteral("quote"), LineIcon::Quote, tr("Citazione"), [this] { m_editor.toggleQuote(); });
    add(QStringLiteral("hr"), LineIcon::Minus, tr("Divisore"), [this] { m_editor.insertRule(); });
    row->addWidget(separator(this));
    add(QStringLiteral("time"), LineIcon::Clock, tr("Inserisci ora"), [this] {
        // Reuses the slash command with this id, looked up at the click. If there is none, the
        // button does nothing.
        for (const SlashCommand& command : slashCommands()) {
            if (qstrcmp(command.id, "time") == 0) {
                command.run(m_editor);
            }
        }
    });
    row->addStretch(1);
    connect(&m_editor, &QTextEdit::cursorPositionChanged, this, &EditorToolbar::refreshActive);
}

QToolButton* EditorToolbar::button(const QString& name) const {
    for (QToolButton* button : m_buttons) {
        if (button->objectName() == QStringLiteral("toolbar_") + name) {
            return button;
        }
    }
    return nullptr;
}

// Lists light up by the innermost container only, a quote at any depth. In a list inside a quote,
// {"quote:4", "ul:5"}, both "ul" and "quote" are lit; in a quote inside a list only "quote" is.
void EditorToolbar::refreshActive() {
    const QTextBlock block = m_editor.textCursor().block();
    const int level = block.blockFormat().headingLevel();
    const QStringList containers = richtext::containersOf(block);
    const QString innermost = containers.isEmpty() ? QString() : richtext::kindOf(containers.last());
    const auto set = [this](const QString& name, bool active) {
        if (QToolButton* b = button(name)) {
            b->setChecked(active);
        }
    };
    set(QStringLiteral("h1"), level == 1);
    set(QStringLiteral("h2"), level == 2);
    set(QStringLiteral("h3"), level == 3);
    set(QStringLiteral("todo"), innermost == u"task");
    set(QStringLiteral("ul"), innermost == u"ul");
    set(QStringLiteral("ol"), innermost == u"ol");
    set(QStringLiteral("quote"), std::any_of(containers.cbegin(), containers.cend(),
                                             [](const QString& c) { return richtext::kindOf(c) == u"quote"; }));
}

} // namespace velaro
