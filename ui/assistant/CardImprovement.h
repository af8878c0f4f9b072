#pragma once

#include "core/store/AppStore.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velaro {

class AssistantAction;
class AssistantButton;
class AssistantErrorBox;
class Button;
class CloudService;
class TickBox;

// The card improvement in the header of the card detail's description: "Migliora con AI", then the proposal
// (title, user story, criteria, checklist, questions, estimate, type and priority) that "Applica alla card"
// writes as one undo step. Drawn only while the assistant is available.
class CardImprovement : public QWidget {
    Q_OBJECT

public:
    CardImprovement(AppStore& store, CloudService& cloud, QWidget* parent = nullptr);

    // The card the proposal is for; another card drops the proposal.
    void setCard(const QString& cardId);
    // The button for the description's heading row.
    AssistantButton* improveButton() const { return m_improve; }
    AssistantAction* action() const { return m_action; }

private:
    void request();
    void apply();
    void refresh();
    void showProposal(const QJsonObject& proposal);

    AppStore& m_store;
    CloudService& m_cloud;
    QString m_cardId;
    AssistantAction* m_action;
    AssistantButton* m_improve;
    AssistantErrorBox* m_error;
    QWidget* m_panel;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    TickBox* m_useTitle = nullptr;
    AssistantButton* m_regenerate;
    Button* m_apply;
};

} // namespace velaro
