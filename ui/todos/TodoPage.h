#pragma once

#include "core/todos/SmartLists.h"
#include "ui/widgets/Selector.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace velaro {

class IconPicker;
class Popover;
class QuickTodoField;
class TodoListView;
class TodoNavigation;

// The personal todos: the navigation of smart and user lists, and the shown list with its head, quick entry and
// rows. The page follows the route's list while it is open, so the completed section keeps its state across lists.
class TodoPage : public QWidget {
    Q_OBJECT

public:
    TodoPage(AppStore& store, const Route& route, QWidget* parent = nullptr);

    QString listId() const { return m_listId; }
    TodoNavigation* navigation() const { return m_navigation; }
    TodoListView* listView() const { return m_list; }
    QuickTodoField* quickField() const { return m_quick; }
    QLineEdit* listNameField() const { return m_listName; }
    IconPicker* listIconPicker() const { return m_listIcon; }
    QToolButton* listMenuButton() const { return m_listMenu; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

    void openListMenu();
    void confirmDeleteList();

private:
    QWidget* buildHeader();
    QWidget* buildHead();
    void showList(const QString& listId);
    void refresh();

    AppStore& m_store;
    QString m_listId;
    TodoNavigation* m_navigation;
    QStackedWidget* m_heads;
    QWidget* m_smartHead;
    QWidget* m_userHead;
    QWidget* m_unknownHead;
    QLabel* m_smartIcon;
    QLabel* m_title;
    QLabel* m_subtitle;
    IconPicker* m_listIcon;
    QLineEdit* m_listName;
    QToolButton* m_listMenu;
    QuickTodoField* m_quick;
    TodoListView* m_list;
    QPointer<Popover> m_menu;
    // What the shown list is made of: the todos, the lists and the cards their links name.
    Selector<std::tuple<RecordList<Todo>, RecordList<TodoList>, RecordList<Card>>> m_source;
};

} // namespace velaro
