#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Selector.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <tuple>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace velaro {

class CloudService;

// One row of the sidebar: icon, label cut with an ellipsis, an optional count and action buttons shown on hover.
class NavItem : public QWidget {
    Q_OBJECT

public:
    NavItem(const QString& icon, const QString& label, QWidget* parent = nullptr);

    void setCount(int count);
    void setActive(bool active);
    void setFaint(bool faint);
    // A section header: a small upper-case faint label, not an item.
    void setHeading(bool heading);
    // Drawn as a bordered field (the search button).
    void setBoxed(bool boxed);
    // A key hint at the right, such as "CtrlK".
    void setHint(const QString& hint);
    // A small square in this palette colour behind the icon (workstreams).
    void setIconTone(const QString& colorId);
    void setIndent(int pixels);
    // A chevron before the icon; a click on it runs `toggle` instead of navigating.
    void setChevron(bool collapsed, std::function<void()> toggle);
    // Draws a line icon instead of the text icon.
    void setLineIcon(LineIcon icon);
    QToolButton* addAction(const QString& objectName, LineIcon icon, const QString& tooltip, std::function<void()> run);

    QString label() const { return m_label; }
    int count() const { return m_count; }
    bool isActive() const { return m_active; }
    bool showsFocusRing() const { return m_keyboardFocus; }

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect chevronRect() const;
    void showActions(bool shown);

    QString m_icon;
    std::optional<LineIcon> m_lineIcon;
    QString m_label;
    QString m_hint;
    std::optional<QString> m_iconTone;
    int m_count = 0;
    int m_indent = 0;
    bool m_active = false;
    bool m_faint = false;
    bool m_heading = false;
    bool m_boxed = false;
    bool m_hovered = false;
    bool m_keyboardFocus = false; // focused other than by a click: the ring shows
    std::optional<bool> m_collapsed;
    std::function<void()> m_toggle;
    QList<QToolButton*> m_actions;
};

// The left column: top bar with history buttons, navigation, favourites, the workstream tree, roadmaps and the foot
// bar with settings, theme and save status. The rows are rebuilt only when the workstreams, boards or roadmaps
// change; a change of cards or todos updates the counts, a change of route the active row.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 252;
    static constexpr int kBarHeight = 52;

    // `cloud`: the server client, when the application has one; the space switcher shows only then.
    explicit Sidebar(AppStore& store, CloudService* cloud = nullptr, QWidget* parent = nullptr);

    // The todos not done that are due today or earlier, or are in today's list.
    static int todoCount(const WorkspaceDocument& doc, const Clock& clock);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshCardCounts();
    void onStateChanged();
    void rebuild();
    void refreshBars();
    QWidget* buildTopBar();
    QWidget* buildFootBar();
    void addSection(const QString& objectName, const QString& title, const QString& addTooltip,
                    std::function<void()> add);
    NavItem* addItem(const QString& objectName, const QString& icon, const QString& label, const Route& route);
    void addBoard(const Board& board, int indent);
    void addWorkstream(const Workstream& workstream);
    void showWorkstreamMenu(const Workstream& workstream, QWidget* anchor);
    void cycleTheme();

    AppStore& m_store;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_content = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_undo = nullptr;
    QToolButton* m_redo = nullptr;
    QToolButton* m_theme = nullptr;
    QLabel* m_saveDot = nullptr;
    QLabel* m_saveText = nullptr;
    // What the rows show, kept to update them in place.
    QList<std::pair<NavItem*, Route>> m_routedItems;
    QList<std::pair<NavItem*, QString>> m_boardItems;
    NavItem* m_todoItem = nullptr;
    QHash<QString, int> m_cardCounts;
    // The parts of the document the sidebar shows: the rows (rebuilt), the open-card counts, the Todo count and the
    // theme setting (updated in place).
    std::unique_ptr<Selector<std::tuple<RecordList<Workstream>, RecordList<Board>, RecordList<Roadmap>>>> m_rows;
    std::unique_ptr<Selector<RecordList<Card>>> m_cards;
    std::unique_ptr<Selector<RecordList<Todo>>> m_todos;
    std::unique_ptr<Selector<QString>> m_themeSetting;
};

} // namespace velaro
