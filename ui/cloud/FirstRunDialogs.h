#pragma once

#include "ui/widgets/Modal.h"

namespace velaro {

class AppStore;
class Button;
class ChoiceCard;
class CloudService;
class SignInForm;

// The first run's question after the greeting: local use only, or the full application with an account. It cannot
// be dismissed; the answer is kept on this device.
class ModeChoiceDialog : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 520;

    ModeChoiceDialog(CloudService& cloud, QWidget* owner);

    ChoiceCard* localChoice() const { return m_local; }
    ChoiceCard* cloudChoice() const { return m_cloud; }

private:
    ChoiceCard* m_local;
    ChoiceCard* m_cloud;
};

// Stands over the application in cloud mode until someone signs in, or chooses to stay local.
class SignInPrompt : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 480;

    SignInPrompt(AppStore& store, CloudService& cloud, QWidget* owner);

    SignInForm* form() const { return m_form; }
    Button* localButton() const { return m_local; }

private:
    SignInForm* m_form;
    Button* m_local;
};

} // namespace velaro
