#pragma once

#include "ui/widgets/Modal.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace velaro {

class Button;

// The answer to a confirmation, once given: a small future that hands it to callbacks.
class ConfirmReply {
public:
    bool isAnswered() const;
    // True when answered yes; false while unanswered.
    bool accepted() const;
    // Calls `callback` once with the answer, at once when already answered; skipped if `context` is gone by then.
    void then(QObject* context, std::function<void(bool)> callback) const;

private:
    friend class Confirmation;
    struct State;
    ConfirmReply();
    void resolve(bool yes) const;

    std::shared_ptr<State> m_state;
};

struct ConfirmRequest {
    QString title;
    QString message;
    QString confirmLabel; // empty: "Conferma"
    bool danger = false;
};

// The one pending confirmation of the application, read by the single ConfirmationDialog. A new request while
// one is pending answers the earlier one no, so that no caller waits forever.
class Confirmation : public QObject {
    Q_OBJECT

public:
    static Confirmation& instance();

    ConfirmReply ask(const ConfirmRequest& request);
    const std::optional<ConfirmRequest>& pending() const { return m_pending; }
    // Answers the pending request (the dialog's buttons; tests answer through it too).
    void answer(bool yes);

Q_SIGNALS:
    void pendingChanged();

private:
    Confirmation() = default;

    std::optional<ConfirmRequest> m_pending;
    std::optional<ConfirmReply> m_reply;
};

// Asks the user to confirm; the reply says yes or no.
ConfirmReply confirm(const QString& title, const QString& message, const QString& confirmLabel = {},
                     bool danger = false);

// The confirmation dialog, mounted once at the window's root: a 420 px modal with the title, the muted message,
// "Annulla" (no) and the confirm button (yes), focused on opening. Closing it any other way answers no.
class ConfirmationDialog : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 420;

    explicit ConfirmationDialog(QWidget* window);

private:
    void sync();

    QLabel* m_message;
    Button* m_cancel;
    Button* m_confirm;
};

} // namespace velaro
