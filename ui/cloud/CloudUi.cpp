/*
 * Shared pieces of the cloud screens: role and failure texts, tidying of server addresses, list
 * redrawing, form notices and the runner of server actions. A list drawn again is emptied with
 * clearRows, gets its new rows, and goes back into the focus chain through layoutRows and
 * placeInTabOrder. ActionRunner takes one action at a time and stays busy until that action calls
 * back with an error or a success toast.
 */
#include "ui/cloud/CloudUi.h"

#include "core/store/AppStore.h"
#include "ui/widgets/Painting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>

namespace velaro {

QString roleLabel(const QString& role) {
    if (role == QLatin1String("owner")) {
        return QCoreApplication::translate("velaro::CloudUi", "Owner");
    }
    if (role == QLatin1String("admin")) {
        return QCoreApplication::translate("velaro::CloudUi", "Admin");
    }
    return QCoreApplication::translate("velaro::CloudUi", "Membro");
}

QString failureText(const std::optional<ServerError>& error) {
    if (error && !error->message.isEmpty()) {
        return error->message;
    }
    return QCoreApplication::translate("velaro::CloudUi", "Operazione non riuscita.");
}

void resetServerAddress(CloudSession& session) {
    const QString url = session.state().serverUrl;
    // Matches anywhere in the text, so a scheme or port around the name makes no difference. An
    // empty address is replaced too; any other is left as it is.
    if (url.isEmpty() || url.contains(QLatin1String("localhost")) || url.contains(QLatin1String("127.0.0.1"))) {
        session.update([&session](CloudState& state) { state.serverUrl = session.defaultServerUrl(); });
    }
}

QString normalizedServerUrl(const QString& typed) {
    QString url = typed.trimmed();
    // A loop, since several slashes may end the text: " abc// " becomes "abc", and "/" alone
    // becomes empty.
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

void clearRows(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            // Detached at once, not just at the deferred deletion: MembersPanel looks its rows up
            // by object name among its children, and an old row could otherwise answer for the new
            // one of the same name.
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
}

QList<QWidget*> layoutRows(QLayout* layout) {
    QList<QWidget*> rows;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* row = layout->itemAt(i)->widget()) {
            rows.append(row);
        }
    }
    return rows;
}

QWidget* placeInTabOrder(QWidget* after, const QList<QWidget*>& rows) {
    QWidget* previous = after;
    for (QWidget* row : rows) {
        // A row's own controls only: a drop-down list's popup is a window of its own.
        for (QWidget* control : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A bit test, so that StrongFocus and WheelFocus, which include TabFocus, count too.
            // With rows [a, b] and [c] the chain becomes after, a, b, c, and c is returned.
            if (control->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(previous, control);
                previous = control;
            }
        }
    }
    return previous;
}

QLabel* formErrorBox(const QString& objectName, QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setObjectName(objectName);
    box->setWordWrap(true);
    box->setFont(uiFont(13));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setThemedStyleSheet(box, [] {
        return QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; padding: 8px 10px; }")
            .arg(theme().color(ThemeColor::DangerBg).name(QColor::HexArgb),
                 theme().color(ThemeColor::Danger).name(QColor::HexArgb))
            .arg(int(Theme::RadiusSm));
    });
    box->hide();
    return box;
}

void showFormError(QLabel* box, const QString& text) {
    box->setText(text);
    box->setVisible(!text.isEmpty());
}

QLabel* unencryptedWarning(const QString& objectName, QWidget* parent) {
    auto* warning =
        new QLabel(QCoreApplication::translate(
                       "velaro::CloudUi", "Attenzione: questo server usa http senza cifratura, quindi password e dati "
                                          "viaggerebbero in chiaro sulla rete. Usa un indirizzo https://."),
                   parent);
    warning->setObjectName(objectName);
    warning->setWordWrap(true);
    warning->setFont(uiFont(12, QFont::Medium));
    setTextColor(warning, ThemeColor::Danger);
    warning->hide();
    return warning;
}

void showUnencryptedWarning(QLabel* warning, const QString& serverUrl) {
    warning->setVisible(travelsUnencrypted(QUrl(normalizedServerUrl(serverUrl))));
}

ActionRunner::ActionRunner(AppStore& store, QObject* parent) : QObject(parent), m_store(store) {}

void ActionRunner::setBusy(bool busy) {
    if (m_busy != busy) {
        m_busy = busy;
        Q_EMIT busyChanged(busy);
    }
}

void ActionRunner::run(Action action, std::function<void()> afterSuccess) {
    if (m_busy) {
        return;
    }
    // Raised before the action starts, because an action may finish inside its own call; raised
    // afterwards, the flag would then stay set. An action has to call its finish callback, or
    // later ones keep being ignored.
    setBusy(true);
    QPointer<ActionRunner> self(this);
    // Held apart from self, since the toast is shown even when the runner is gone; the store must
    // therefore outlive an action in flight.
    AppStore* store = &m_store;
    action([self, store, afterSuccess = std::move(afterSuccess)](const std::optional<ServerError>& error,
                                                                 const QString& successToast) {
        // Opening a space shows its home page, so the screen that asked may be gone by now: the toast still
        // tells the person, only the screen's own follow-up is skipped.
        if (error) {
            store->toast(failureText(error));
        } else if (!successToast.isEmpty()) {
            store->toast(successToast);
        }
        if (!self) {
            return;
        }
        // Still busy here: an action asked for inside afterSuccess is ignored, as the flag falls
        // after it.
        if (!error && afterSuccess) {
            afterSuccess();
        }
        self->setBusy(false);
    });
}

void ActionRunner::run(std::function<void(CloudService::Done)> operation, const QString& successToast,
                       std::function<void()> afterSuccess) {
    // The second argument is a std::function, not a text, so this call picks the overload above
    // and not itself.
    run(
        [operation = std::move(operation), successToast](Finish finish) {
            operation([finish, successToast](const std::optional<ServerError>& error) { finish(error, successToast); });
        },
        std::move(afterSuccess));
}

} // namespace velaro
