/*
 * Keeps one yes or no question for the whole application and hands its answer back to the asker.
 * ask() stores the request and emits pendingChanged, on which the dialog shows it; a button or a
 * close then calls answer(), which clears the request and resolves the reply. Copies of a
 * ConfirmReply share one state, so the caller's copy sees the answer given through the copy kept
 * here.
 */
#include "ui/widgets/Confirmation.h"

#include "ui/widgets/Button.h"
#include "ui/widgets/Painting.h"

#include <QLabel>

namespace velaro {

// The answer is set once and never changes after that. Callbacks wait here with a QPointer to
// their context, which turns null when that object is destroyed.
struct ConfirmReply::State {
    std::optional<bool> answer;
    QList<std::pair<QPointer<QObject>, std::function<void(bool)>>> callbacks;
};

ConfirmReply::ConfirmReply() : m_state(std::make_shared<State>()) {}

bool ConfirmReply::isAnswered() const {
    return m_state->answer.has_value();
}

bool ConfirmReply::accepted() const {
    return m_state->answer.value_or(false);
}

void ConfirmReply::then(QObject* context, std::function<void(bool)> callback) const {
    // With the answer known, the callback runs before then() returns; a null context means it is
    // not run at all.
    if (m_state->answer) {
        if (context) {
            callback(*m_state->answer);
        }
        return;
    }
    m_state->callbacks.append({QPointer<QObject>(context), std::move(callback)});
}

void ConfirmReply::resolve(bool yes) const {
    if (m_state->answer) {
        return;
    }
    // Set before the callbacks run, so that one calling then() on this reply gets its answer at
    // once instead of joining a list that has already been emptied.
    m_state->answer = yes;
    const auto callbacks = std::exchange(m_state->callbacks, {});
    for (const auto& [context, callback] : callbacks) {
        if (context) {
            callback(yes);
        }
    }
}

Confirmation& Confirmation::instance() {
    static Confirmation confirmation;
    return confirmation;
}

ConfirmReply Confirmation::ask(const ConfirmRequest& request) {
    // The earlier request gets its no, and its callbacks run, before the new one is stored and
    // announced.
    if (m_reply) {
        std::exchange(m_reply, std::nullopt)->resolve(false);
    }
    ConfirmReply reply;
    m_pending = request;
    m_reply = reply;
    Q_EMIT pendingChanged();
    return reply;
}

void Confirmation::answer(bool yes) {
    // Closing the dialog after an answer can lead back here through Modal::closed; m_reply is
    // empty by then, so that second answer is ignored.
    if (!m_reply) {
        return;
    }
    // Cleared before the callbacks run: one of them may ask again.
    const ConfirmReply reply = *std::exchange(m_reply, std::nullopt);
    m_pending.reset();
    // The dialog hears that the request is gone before the callbacks get the answer.
    Q_EMIT pendingChanged();
    reply.resolve(yes);
}

ConfirmReply confirm(const QString& title, const QString& message, const QString& confirmLabel, bool danger) {
    return Confirmation::instance().ask(ConfirmRequest{title, message, confirmLabel, danger});
}

ConfirmationDialog::ConfirmationDialog(QWidget* window)
    : Modal(window), m_message(new QLabel), m_cancel(new Button(tr("Annulla"), Button::Style::Secondary)),
      m_confirm(new Button(tr("Conferma"), Button::Style::Primary)) {
    setObjectName(QStringLiteral("confirmationDialog"));
    setMaxWidth(kWidth);
    setTitle(QString());
    m_message->setObjectName(QStringLiteral("confirmationMessage"));
    m_message->setWordWrap(true);
    m_message->setFont(uiFont(14));
    setTextColor(m_message, ThemeColor::Ink2);
    setBody(m_message);
    m_cancel->setObjectName(QStringLiteral("confirmationCancel"));
    m_confirm->setObjectName(QStringLiteral("confirmationConfirm"));
    markAutofocus(m_confirm);
    addFooterWidget(m_cancel);
    addFooterWidget(m_confirm);

    Confirmation& state = Confirmation::instance();
    connect(m_cancel, &Button::clicked, this, [&state] { state.answer(false); });
    connect(m_confirm, &Button::clicked, this, [&state] { state.answer(true); });
    // The close button, Escape and the backdrop all answer no.
    connect(this, &Modal::closed, this, [&state] { state.answer(false); });
    connect(&state, &Confirmation::pendingChanged, this, &ConfirmationDialog::sync);
    // Picks up a request made before the dialog existed.
    sync();
}

void ConfirmationDialog::sync() {
    const std::optional<ConfirmRequest>& request = Confirmation::instance().pending();
    if (!request) {
        close();
        return;
    }
    setTitle(request->title);
    m_message->setText(request->message);
    m_message->setVisible(!request->message.isEmpty());
    m_confirm->setText(request->confirmLabel.isEmpty() ? tr("Conferma") : request->confirmLabel);
    // The dialog is reused, so label and style are set for each request; otherwise a danger button
    // would stay for the next harmless question.
    m_confirm->setStyle(request->danger ? Button::Style::Danger : Button::Style::Primary);
    m_confirm->updateGeometry();
    if (isOpen()) {
        // A request that replaced another one takes over the dialog: its own confirm button gets the focus.
        m_confirm->setFocus(Qt::OtherFocusReason);
    } else {
        open();
    }
}

} // namespace velaro
