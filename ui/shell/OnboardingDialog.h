#pragma once

#include "ui/widgets/Modal.h"

class QLabel;
class QLineEdit;

namespace velaro {

class AppStore;
class ChoiceCard;
enum class WorkspaceStart;

// The greeting of a new workspace: the user's name and the choice between the sample and an empty start. It cannot
// be dismissed; the chosen workspace is onboarded, so the dialog goes once the document holds it. The name's message
// shows only after a first attempt to go on with an invalid name, and then follows the text as it changes.
class OnboardingDialog : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 520;

    OnboardingDialog(AppStore& store, QWidget* owner);

    QLineEdit* nameField() const { return m_name; }
    QLabel* hintLabel() const { return m_hint; }
    // The name's validation message, shown in place of the hint.
    QLabel* messageLabel() const { return m_message; }
    ChoiceCard* sampleChoice() const { return m_sample; }
    ChoiceCard* emptyChoice() const { return m_empty; }

private:
    void choose(WorkspaceStart start);
    void showValidation();

    AppStore& m_store;
    QLineEdit* m_name;
    QLabel* m_hint;
    QLabel* m_message;
    ChoiceCard* m_sample;
    ChoiceCard* m_empty;
    bool m_tried = false;
};

} // namespace velaro
