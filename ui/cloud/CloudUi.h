#pragma once

#include "cloud/CloudService.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLayout;
class QWidget;

namespace velaro {

class AppStore;

// "Owner", "Admin", "Membro".
QString roleLabel(const QString& role);
// What a failed action tells the person: the server's message, else a plain failure.
QString failureText(const std::optional<ServerError>& error);
// A server address on this machine is a developer's: choosing the full application starts on the session's default
// server.
void resetServerAddress(CloudSession& session);
// The address as it is stored: trimmed and without a trailing slash.
QString normalizedServerUrl(const QString& typed);

// Takes every row out of a list that is drawn again. The rows go later: one of them may be the sender of the signal
// that asked for the new drawing.
void clearRows(QLayout* layout);

// The widgets of a list's rows, top to bottom.
QList<QWidget*> layoutRows(QLayout* layout);
// Puts the Tab-reachable controls of `rows` (their direct children), in their order, right after `after` in the focus
// chain, and returns the last one placed (or `after`). Rows drawn again would otherwise be reached last, wherever they
// stand.
QWidget* placeInTabOrder(QWidget* after, const QList<QWidget*>& rows);

// The boxed error line of a form, hidden while empty.
QLabel* formErrorBox(const QString& objectName, QWidget* parent);
void showFormError(QLabel* box, const QString& text);
// The warning under forms that send a password to a server reached in clear; hidden for other addresses.
QLabel* unencryptedWarning(const QString& objectName, QWidget* parent);
void showUnencryptedWarning(QLabel* warning, const QString& serverUrl);

// The one runner of a screen's server actions: a busy flag while one runs, the success toast, the failure's text as
// a toast. The flag only ever covers one action; a second one asked for meanwhile is ignored.
class ActionRunner : public QObject {
    Q_OBJECT

public:
    // What an action hands back when it ends: the error, or the success toast (empty: none).
    using Finish = std::function<void(const std::optional<ServerError>& error, const QString& successToast)>;
    using Action = std::function<void(Finish finish)>;

    ActionRunner(AppStore& store, QObject* parent);

    bool busy() const { return m_busy; }
    // `afterSuccess` runs after the toast, only when the action succeeded.
    void run(Action action, std::function<void()> afterSuccess = {});
    // The common case: an operation with a fixed success toast.
    void run(std::function<void(CloudService::Done)> operation, const QString& successToast,
             std::function<void()> afterSuccess = {});

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy);

    AppStore& m_store;
    bool m_busy = false;
};

} // namespace velaro
