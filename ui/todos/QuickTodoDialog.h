#pragma once

#include "ui/widgets/Modal.h"

namespace velaro {

class AppStore;
class QuickTodoField;

// "Nuovo todo" from anywhere: the quick entry line with the focus and a hint of its tokens. Each opening files
// into the user list on screen (the todo page showing one) and marks for today over the home page; it closes once
// a todo is created.
class QuickTodoDialog : public Modal {
    Q_OBJECT

public:
    QuickTodoDialog(AppStore& store, QWidget* owner);

    QuickTodoField* field() const { return m_field; }

private:
    AppStore& m_store;
    QuickTodoField* m_field;
};

} // namespace velaro
