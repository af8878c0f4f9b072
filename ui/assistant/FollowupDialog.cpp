/*
 * Lets the person have a reminder written, edit it and copy it to the clipboard.
 * makeFollowupButton() creates the button that opens a new dialog per click, with the topic worked
 * out at that moment. write() sends the topic, the user's name and the channel to the action, and
 * its callback puts the answer in the text field. From then on the field is what counts: copy()
 * and the button states read its text, not the action's result. Nothing is sent to anyone from
 * here.
 */
#include "ui/assistant/FollowupDialog.h"

#include "cloud/CloudService.h"
#include "core/document/WorkspaceDocument.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velaro {

namespace {

// An upper limit, passed to setMaxWidth().
constexpr int kWidth = 520;
constexpr int kMessageMinHeight = 150;

} // namespace

// Keeps its own copy of the topic, so later edits to the card don't change a dialog that is
// already open.
FollowupDialog::FollowupDialog(AppStore& store, CloudService& cloud, const FollowupTopic& topic, QWidget* owner)
    : Modal(owner), m_store(store), m_cloud(cloud), m_topic(topic),
      m_action(new AssistantAction(&cloud, QStringLiteral("followup"), this)) {
    setObjectName(QStringLiteral("followupDialog"));
    setTitle(tr("Sollecito"));
    setMaxWidth(kWidth);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // The heading is rich text, so both card texts are escaped. The second part is formatted on
    // its own and then appended, which keeps a "%1" typed in the title from being taken as a
    // placeholder.
    QString about = QStringLiteral("<b>%1</b>").arg(topic.topic.toHtmlEscaped());
    if (!topic.waitingFor.isEmpty())
        about += tr(" · in attesa di %1").arg(topic.waitingFor.toHtmlEscaped());
    auto* heading = themedLabel(about, 14, QFont::Normal, ThemeColor::Ink, body);
    heading->setObjectName(QStringLiteral("followupTopic"));
    heading->setTextFormat(Qt::RichText);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The option values "teams" and "email" go into the payload as they are; only the labels are
    // translated.
    m_channel = new SegmentedSwitch(
        {{QStringLiteral("teams"), tr("Messaggio Teams")}, {QStringLiteral("email"), tr("Email")}}, body);
    m_channel->setObjectName(QStringLiteral("followupChannel"));
    m_channel->setNaturalWidths(true);
    m_channel->setValue(QStringLiteral("teams"));
    m_trial = makeTrialChip(body);
    m_write = new AssistantButton(tr("Scrivi"), tr("Scrivi"), AssistantButton::Size::Normal, body);
    m_write->setObjectName(QStringLiteral("followupWrite"));
    m_write->follow(m_action);
    connect(m_write, &QAbstractButton::clicked, this, &FollowupDialog::write);
    row->addWidget(m_channel);
    row->addWidget(m_trial, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_write);
    layout->addLayout(row);

    auto* error = new AssistantErrorBox(body);
    error->follow(m_action);
    layout->addWidget(error);

    m_message = new QPlainTextEdit(body);
    m_message->setObjectName(QStringLiteral("followupMessage"));
    m_message->setPlaceholderText(tr("Il messaggio comparirà qui: puoi modificarlo prima di copiarlo."));
    m_message->setMinimumHeight(kMessageMinHeight);
    // Tab moves on to the next control instead of typing a tab, so the dialog can be used from the
    // keyboard.
    m_message->setTabChangesFocus(true);
    m_message->setFont(uiFont(14));
    styleField(m_message);
    layout->addWidget(m_message);
    setBody(body);

    m_copy = new Button(tr("Copia messaggio"), Button::Style::Primary);
    m_copy->setObjectName(QStringLiteral("followupCopy"));
    m_copy->setIcon(lineIcon(LineIcon::Duplicate, ThemeColor::AccentInk, 14));
    connect(m_copy, &Button::clicked, this, &FollowupDialog::copy);
    addFooterWidget(m_copy);

    // Runs on changes of the action and of the text, because the person can edit the field at any
    // time. Emptying it by hand disables copying and turns "Rigenera" back into "Scrivi", even
    // though the action may still hold a result.
    const auto refresh = [this] {
        m_trial->setVisible(m_action->result() && m_action->mock());
        const bool hasText = !m_message->toPlainText().isEmpty();
        m_write->setLabels(hasText ? tr("Rigenera") : tr("Scrivi"), hasText ? tr("Rigenera") : tr("Scrivi"));
        m_copy->setEnabled(hasText);
    };
    connect(m_action, &AssistantAction::changed, this, refresh);
    connect(m_message, &QPlainTextEdit::textChanged, this, refresh);
    // Sets the starting state: an empty field, so copying is disabled.
    refresh();
    markAutofocus(m_write);
}

// The channel and user are read at the click, so switching the channel takes effect with the next
// run. Without a signed-in user the name is sent empty.
void FollowupDialog::write() {
    const auto& user = m_cloud.session().state().user;
    const QJsonObject payload{{QStringLiteral("topic"), m_topic.topic},
                              {QStringLiteral("waitingFor"), m_topic.waitingFor},
                              {QStringLiteral("context"), m_topic.context},
                              {QStringLiteral("myName"), user ? user->name : QString()},
                              {QStringLiteral("channel"), m_channel->value()}};
    m_action->run(payload, [this](const std::optional<QJsonObject>& result) {
        // Without a result the callback leaves the field alone, so a failed rewrite keeps the text
        // already there.
        if (!result)
            return;
        const QString subject = result->value(QStringLiteral("subject")).toString();
        const QString message = result->value(QStringLiteral("message")).toString();
        // Replaces the whole field, edits included, and the resulting textChanged refreshes the
        // buttons. The test is on the subject, not the channel: subject "Budget" and message
        // "Ciao" give "Oggetto: Budget", a blank line and "Ciao", while an empty subject leaves
        // just the message.
        m_message->setPlainText(subject.isEmpty() ? message
                                                  : tr("Oggetto: %1").arg(subject) + QStringLiteral("\n\n") + message);
    });
}

// Copies the text as edited and then closes the dialog; an empty field does neither, so the
// clipboard keeps its content.
void FollowupDialog::copy() {
    const QString text = m_message->toPlainText();
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    m_store.toast(tr("Messaggio copiato: incollalo in Teams o nella mail"));
    close();
}

// If the board can't be found, the context is still sent, as "Board: " with nothing after it.
FollowupTopic followupTopicOf(const WorkspaceDocument& doc, const Card& card) {
    const Ptr<Board> board = findBoard(doc, card.boardId);
    return {card.title, card.waitingFor, FollowupDialog::tr("Board: %1").arg(board ? board->title : QString())};
}

// The store and cloud service are captured by reference and must outlive the button. The topic is
// a function so that it is evaluated at each click rather than when the button is made.
QAbstractButton* makeFollowupButton(AppStore& store, CloudService& cloud, std::function<FollowupTopic()> topic,
                                    QWidget* parent) {
    auto* button = new AssistantButton(FollowupDialog::tr("✨ Sollecito"), FollowupDialog::tr("✨ Sollecito"),
                                       AssistantButton::Size::Small, parent);
    button->setObjectName(QStringLiteral("followupButton"));
    button->setToolTip(FollowupDialog::tr("Scrivi un sollecito con l’assistente"));
    const auto visibility = [button, &cloud] { button->setVisible(assistantAvailable(cloud.session())); };
    // With the button as context the connection ends when it is destroyed, so the captured pointer
    // isn't used after that.
    QObject::connect(&cloud.session(), &CloudSession::changed, button, visibility);
    visibility();
    QObject::connect(button, &QAbstractButton::clicked, button, [&store, &cloud, topic, button] {
        auto* dialog = new FollowupDialog(store, cloud, topic(), button);
        // Each click makes a new dialog, so each one deletes itself once closed instead of piling
        // up under its owner.
        QObject::connect(dialog, &Modal::closed, dialog, &QObject::deleteLater);
        dialog->open();
    });
    return button;
}

} // namespace velaro
