#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace velaro {

class AppStore;
class Button;
class CloudService;
class SegmentedSwitch;

// "Accedi" or "Crea account" on the stored server: the fields, the error box and the submit button. A failure keeps
// everything typed; Enter in any field submits.
class SignInForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 80;

    SignInForm(AppStore& store, CloudService& cloud, QWidget* parent = nullptr);

    // What the caller does once signed in, after the toast.
    void setAfterSignIn(std::function<void()> follow) { m_afterSignIn = std::move(follow); }

    // Where the server's address shows beside the form, that field warns about it instead.
    void setWarnsAboutServer(bool warns);

    bool creatingAccount() const;
    void setCreatingAccount(bool create);
    SegmentedSwitch* tabs() const { return m_tabs; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QLabel* errorBox() const { return m_error; }
    QLabel* warning() const { return m_warning; }
    Button* submitButton() const { return m_submit; }

private:
    void showTab();
    void updateSubmit();
    void submit();

    AppStore& m_store;
    CloudService& m_cloud;
    SegmentedSwitch* m_tabs;
    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QLabel* m_error;
    QLabel* m_warning;
    Button* m_submit;
    std::function<void()> m_afterSignIn;
    bool m_busy = false;
    bool m_warns = true;
};

} // namespace velaro
