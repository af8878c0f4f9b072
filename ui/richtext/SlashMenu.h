#pragma once

#include "ui/widgets/LineIcons.h"

#include <QWidget>

#include <optional>
#include <span>

namespace velaro {

class RichTextEditor;

// A block command of the "/" menu.
struct SlashCommand {
    const char* id;
    const char* label;    // source text for tr()
    const char* hint;     // shown as a key cap at the right; may be empty
    const char* keywords; // lower-case search words
    LineIcon icon;
    const char* glyph; // drawn instead of the icon when set (the heading levels)
    void (*run)(RichTextEditor& editor);
};

// The twelve commands, in menu order.
std::span<const SlashCommand> slashCommands();

// Where a "/" query stands in the text of a block before the caret: the "/" at the block's start or after a blank,
// within the last 40 characters, followed by letters and digits only.
struct SlashQuery {
    int slashPosition; // in the block
    QString query;
};
std::optional<SlashQuery> slashQuery(const QString& textBeforeCaret);

// The commands whose label (lower-cased) or keywords hold the query; all for an empty query.
QList<const SlashCommand*> matchingSlashCommands(const QString& query);

// The floating menu of block commands under the caret. It never takes the focus: the editor's keys move its
// highlight, and a click runs an entry while the text keeps the focus.
class SlashMenu : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 250;
    static constexpr int kRowHeight = 34;
    static constexpr int kHeadingHeight = 28;

    explicit SlashMenu(QWidget* window);

    void setEntries(const QList<const SlashCommand*>& entries);
    const QList<const SlashCommand*>& entries() const { return m_entries; }
    int highlighted() const { return m_highlighted; }
    void setHighlighted(int index);
    // Moves the highlight, wrapping round at both ends.
    void moveHighlight(int step);
    QRect entryRect(int index) const;

Q_SIGNALS:
    void entryChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<const SlashCommand*> m_entries;
    int m_highlighted = 0;
};

} // namespace velaro
