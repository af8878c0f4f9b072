#pragma once

#include "ui/widgets/LineIcons.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QToolButton;

namespace velaro {

class RichTextEditor;

// Something the host does with selected text ("Todo", "Card" on the notes page).
struct SelectionAction {
    QString label;
    LineIcon icon;
    std::function<void(const QString& selectedText)> run;
};

// The floating bar over a selection: the five marks with their active state, then the host's actions. Its buttons
// never take the focus, so the selection stays.
class SelectionBubble : public QWidget {
    Q_OBJECT

public:
    SelectionBubble(RichTextEditor& editor, QWidget* window);

    void setActions(const QList<SelectionAction>& actions);
    // Shown over the selection while there is one outside code, else hidden.
    void follow();
    QToolButton* markButton(const QString& name) const; // bold, italic, strike, highlight, code
    QList<QToolButton*> actionButtons() const { return m_actionButtons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshActive();

    RichTextEditor& m_editor;
    QHBoxLayout* m_row;
    QList<QToolButton*> m_markButtons;
    QList<QToolButton*> m_actionButtons;
    QWidget* m_separator = nullptr;
};

// The row of block buttons above the text (the notes page asks for it).
class EditorToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 34;

    explicit EditorToolbar(RichTextEditor& editor, QWidget* parent = nullptr);

    QToolButton* button(const QString& name) const;
    // The active states follow the block the caret is in.
    void refreshActive();

private:
    RichTextEditor& m_editor;
    QList<QToolButton*> m_buttons;
};

// A small square button that acts without taking the focus from the text.
QToolButton* editorButton(const QString& name, LineIcon icon, const QString& toolTip, QWidget* parent);

} // namespace velaro
