#pragma once

#include "core/todos/QuickTodo.h"
#include "ui/widgets/Selector.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace velaro {

// One line that becomes a todo: the due date, priority and list tokens typed into it are read as they are typed
// and shown as labels under it; Enter files the todo (the list when no token names one, marked for today where the
// field says so), empties the line and emits `created`. A line of tokens only creates nothing and stays.
class QuickTodoField : public QWidget {
    Q_OBJECT

public:
    explicit QuickTodoField(AppStore& store, QWidget* parent = nullptr);

    // Where todos go when the text names no list, and whether undated ones are marked for today.
    void setTarget(const QuickTodoTarget& target) { m_target = target; }
    const QuickTodoTarget& target() const { return m_target; }
    QLineEdit* input() const { return m_input; }
    // What the text says now.
    const ParsedQuickTodo& parsed() const { return m_parsed; }
    // The labels shown under the line, as their texts.
    QStringList tokenLabels() const;

Q_SIGNALS:
    void created(const QString& todoId);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reparse();
    void submit();

    AppStore& m_store;
    QuickTodoTarget m_target;
    ParsedQuickTodo m_parsed;
    QLineEdit* m_input;
    QLabel* m_enterHint;
    QWidget* m_tokens;
    QHBoxLayout* m_tokenRow;
    Selector<RecordList<TodoList>> m_lists;
};

} // namespace velaro
