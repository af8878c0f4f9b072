#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"

class QAbstractButton;
class QPlainTextEdit;

namespace velaro {

class AssistantAction;
class AssistantButton;
class Button;
class Chip;
class CloudService;
class SegmentedSwitch;

// What a reminder is about: the card's title, whom it waits for and where it lives.
struct FollowupTopic {
    QString topic;
    QString waitingFor;
    QString context; // "Board: {board title}"
};

// "Sollecito": the assistant writes a reminder for Teams or by email; the person edits it and copies it.
class FollowupDialog : public Modal {
    Q_OBJECT

public:
    FollowupDialog(AppStore& store, CloudService& cloud, const FollowupTopic& topic, QWidget* owner);

    QPlainTextEdit* messageField() const { return m_message; }
    AssistantAction* action() const { return m_action; }

private:
    void write();
    void copy();

    AppStore& m_store;
    CloudService& m_cloud;
    FollowupTopic m_topic;
    AssistantAction* m_action;
    SegmentedSwitch* m_channel;
    Chip* m_trial;
    AssistantButton* m_write;
    QPlainTextEdit* m_message;
    Button* m_copy;
};

// "✨ Sollecito" on a waiting card: opens the dialog; shown only while the assistant is available.
QAbstractButton* makeFollowupButton(AppStore& store, CloudService& cloud, std::function<FollowupTopic()> topic,
                                    QWidget* parent);

// The topic of a card's reminder.
FollowupTopic followupTopicOf(const WorkspaceDocument& doc, const Card& card);

} // namespace velaro
