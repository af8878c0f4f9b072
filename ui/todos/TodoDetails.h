#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velaro {

class Button;
class DateField;
class InlineField;
class Select;

// The details of an open todo row: title, due date, list, priority, the date shortcuts, subtasks and notes. Every
// edit is a todo update; typing in the title, a subtask or the notes is one undo step per burst. A change of the
// todo from elsewhere shows at once, except in the field the person is typing in.
class TodoDetails : public QWidget {
    Q_OBJECT

public:
    TodoDetails(AppStore& store, const Ptr<Todo>& todo, QWidget* parent = nullptr);

    QString todoId() const { return m_todoId; }
    void setTodo(const Ptr<Todo>& todo);

    InlineField* titleField() const { return m_title; }
    DateField* dueField() const { return m_due; }
    Select* listSelect() const { return m_list; }
    Button* priorityButton(const QString& priority) const;
    Button* dateButton(const QString& name) const; // today, tomorrow, week, clear
    QLineEdit* newSubtaskField() const { return m_newSubtask; }
    InlineField* notesField() const { return m_notes; }

Q_SIGNALS:
    // The height the details need changed (a subtask came or went, the notes grew).
    void heightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void write(const FieldChanges& changes, bool coalesce = false);
    void setDueInDays(int days);
    void fillLists();
    void rebuildSubtasks();
    void editSubtasks(const std::function<void(QJsonArray&)>& edit, bool coalesce = false);
    void addSubtask();

    AppStore& m_store;
    QString m_todoId;
    Ptr<Todo> m_todo;
    RecordList<TodoList> m_shownLists;
    QStringList m_shownSubtaskIds;

    InlineField* m_title;
    DateField* m_due;
    Select* m_list;
    QList<Button*> m_priorities;
    Button* m_today;
    Button* m_tomorrow;
    Button* m_week;
    Button* m_clearDate;
    QVBoxLayout* m_subtasks;
    QLineEdit* m_newSubtask;
    InlineField* m_notes;
};

} // namespace velaro
