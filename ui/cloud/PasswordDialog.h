#pragma once

#include "ui/widgets/Modal.h"

class QLabel;
class QLineEdit;

namespace velaro {

class AppStore;
class Button;
class CloudService;

// "Cambia password", or, forced over everything while the signed-in user holds a temporary password, "Imposta una
// nuova password": then it cannot be dismissed and offers "Esci" instead of "Annulla". What was typed stays when the
// server refuses it.
class PasswordDialog : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 420;
    enum class Kind { Voluntary, Forced };

    PasswordDialog(AppStore& store, CloudService& cloud, Kind kind, QWidget* owner);

    QLineEdit* currentField() const { return m_current; }
    QLineEdit* nextField() const { return m_next; }
    QLineEdit* repeatField() const { return m_repeat; }
    QLabel* errorBox() const { return m_error; }
    Button* saveButton() const { return m_save; }
    Button* cancelButton() const { return m_cancel; }

private:
    void updateSave();
    void save();

    AppStore& m_store;
    CloudService& m_cloud;
    Kind m_kind;
    QLineEdit* m_current;
    QLineEdit* m_next;
    QLineEdit* m_repeat;
    QLabel* m_error;
    Button* m_save;
    Button* m_cancel;
    bool m_busy = false;
};

} // namespace velaro
