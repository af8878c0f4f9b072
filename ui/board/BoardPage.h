#pragma once

#include "core/query/BoardViewModel.h"
#include "core/query/FieldDef.h"
#include "core/store/AppStore.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QStackedWidget;
class QToolButton;

namespace velaro {

class BacklogView;
class BoardSettingsDialog;
class BoardToolbar;
class IconPicker;
class CalendarView;
class EmptyState;
class GalleryView;
class KanbanView;
class TableView;
class Popover;
class SprintTab;
class ViewTabs;

// The page of one board: header, view tabs, the active view's toolbar and the view itself. Recomputes its query
// only when the board, the cards or the records the tiles show change.
class BoardPage : public QWidget {
    Q_OBJECT

public:
    BoardPage(AppStore& store, const QString& boardId, const QString& tab = {}, QWidget* parent = nullptr);

    QString boardId() const { return m_boardId; }
    // A view id, `backlog` or `sprint`.
    QString activeTab() const { return m_tab; }
    void chooseTab(const QString& tab);
    QString searchText() const { return m_search; }
    // The board-settings section open (`general`, `columns`, `tags`, `properties`, `templates`), or empty.
    QString settingsSection() const { return m_settingsSection; }
    // Opens the board settings on that section.
    void openSettings(const QString& section);
    BoardSettingsDialog* settings() const { return m_settings; }

    // The active view's cards, filtered and sorted.
    const RecordList<Card>& viewCards() const { return m_model.viewCards(); }
    KanbanView* kanban() const { return m_kanban; }
    BacklogView* backlog() const { return m_backlog; }
    SprintTab* sprintTab() const { return m_sprint; }
    TableView* table() const { return m_table; }
    GalleryView* gallery() const { return m_gallery; }
    CalendarView* calendar() const { return m_calendar; }
    BoardToolbar* toolbar() const { return m_toolbar; }

    // "Nuova" (and the modifier with N): an empty card at the end of the first column, opened.
    void createCardAndOpen();
    void createFromTemplate(const QString& templateId);
    void exportCsv();
    void duplicate();
    void confirmDelete();

    // The tab last chosen per board while the application runs.
    static QHash<QString, QString>& rememberedTabs();

private:
    QWidget* buildHeader();
    void openBoardMenu();
    void refresh(bool force);
    void refreshHeader();

    AppStore& m_store;
    QString m_boardId;
    QString m_tab;
    QString m_search;
    QString m_settingsSection;

    BoardViewModel m_model;
    Ptr<Board> m_board;
    RecordList<Workstream> m_workstreams; // as the header last showed them

    QStackedLayout* m_screens;
    QWidget* m_missing;
    QWidget* m_content;
    QWidget* m_breadcrumb;
    QToolButton* m_workstream;
    IconPicker* m_icon;
    QLineEdit* m_title;
    QToolButton* m_star;
    QToolButton* m_menuButton;
    ViewTabs* m_tabs;
    BoardToolbar* m_toolbar;
    QStackedWidget* m_body;
    KanbanView* m_kanban;
    BacklogView* m_backlog;
    SprintTab* m_sprint;
    TableView* m_table;
    GalleryView* m_gallery;
    CalendarView* m_calendar;
    EmptyState* m_emptyView; // the views and tabs whose screens are not built yet
    QPointer<Popover> m_menu;
    BoardSettingsDialog* m_settings = nullptr; // made when first opened
};

} // namespace velaro
