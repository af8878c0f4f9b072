#pragma once

#include "core/assistant/AskSources.h"
#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velaro {

class AssistantAction;
class AssistantButton;
class AssistantTextView;
class Chip;
class CloudService;

// "Chiedi a Velaro": a question answered from the notes, cards and roadmap initiatives chosen locally, with the
// sources it read, each opening where it lives.
class AskDialog : public Modal {
    Q_OBJECT

public:
    AskDialog(AppStore& store, CloudService* cloud, const QString& question, QWidget* owner);

    QLineEdit* questionField() const { return m_question; }
    AssistantButton* askButton() const { return m_ask; }
    AssistantTextView* answerView() const { return m_answer; }
    AssistantAction* action() const { return m_action; }
    // The source rows, in their order.
    QList<QAbstractButton*> sourceRows() const;

private:
    void ask();
    void refresh();
    void showSources();
    void openSource(const AskSource& source);

    AppStore& m_store;
    AssistantAction* m_action;
    QLineEdit* m_question;
    AssistantButton* m_ask;
    QLabel* m_hint;
    QWidget* m_answerBox;
    Chip* m_confidence;
    Chip* m_trial;
    AssistantTextView* m_answer;
    QLabel* m_sourcesHeading;
    QVBoxLayout* m_sources;
    QList<AskSource> m_asked;
};

// Opens the question dialog over the window of `owner`, asking at once when a question of three characters or more
// is given.
void openAsk(AppStore& store, CloudService* cloud, QWidget* owner, const QString& question = {});

} // namespace velaro
