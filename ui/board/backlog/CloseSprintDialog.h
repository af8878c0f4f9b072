#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"

class QLabel;

namespace velaro {

class Button;
class Select;

// "Chiudi {name}": how many of the sprint's cards are done and, when some are not, where they go (the backlog or
// another planned sprint of the board). It deletes itself once closed.
class CloseSprintDialog : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 460;

    CloseSprintDialog(AppStore& store, const QString& sprintId, QWidget* owner);

    QLabel* message() const { return m_message; }
    // Null when every card is done.
    Select* destination() const { return m_destination; }
    Button* confirmButton() const { return m_confirm; }

private:
    AppStore& m_store;
    QString m_sprintId;
    QLabel* m_message;
    Select* m_destination = nullptr;
    Button* m_confirm;
};

} // namespace velaro
