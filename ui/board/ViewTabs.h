#pragma once

#include "ui/widgets/LineIcons.h"

#include "core/store/AppStore.h"

#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;

namespace velaro {

class Popover;

// A tab button; a double click is its own gesture (it does not click twice).
class ViewTabButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

Q_SIGNALS:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The tabs of a board's saved views (and the scrum tabs), with renaming in place, the add-view menu and the view
// menu. View changes go through board updates; choosing a tab is reported to the page.
class ViewTabs : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRenameWidth = 110;

    ViewTabs(AppStore& store, QWidget* parent = nullptr);

    void setBoard(const Ptr<Board>& board, const QString& activeTab);
    void startRenaming(const QString& viewId);
    QString renamingViewId() const { return m_renaming; }

Q_SIGNALS:
    void tabChosen(const QString& tab);

private:
    void rebuild();
    ViewTabButton* addTab(const QString& tab, const QString& label, LineIcon icon);
    void openViewMenu(QWidget* anchor, const QString& viewId);
    void openAddMenu();
    void finishRenaming();

    AppStore& m_store;
    Ptr<Board> m_board;
    QString m_active;
    QString m_renaming;
    QHBoxLayout* m_row;
    QList<QWidget*> m_items;
    QLineEdit* m_renameField = nullptr;
    QToolButton* m_add;
};

} // namespace velaro
