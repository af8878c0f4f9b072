/*
 * Changes the signed-in user's password through the cloud service, in a dialog that is either
 * opened by choice or forced. Every edit runs updateSave, which enables the button only when all
 * three fields would pass, and save goes through the same conditions one by one to find the
 * message to show. While a request is out, m_busy blocks a second one. The answer lifts it, then
 * shows the failure or a toast, and only the voluntary dialog closes itself.
 */
#include "ui/cloud/PasswordDialog.h"

#include "cloud/CloudService.h"
#include "core/store/AppStore.h"
#include "core/util/Validation.h"
#include "ui/cloud/CloudUi.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Painting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velaro {

namespace {

// QLineEdit cuts longer input without a message. A pasted text of 210 characters leaves its first
// 200 in both new-password fields, so the two still match.
constexpr int kMaxPasswordLength = 200;

QLineEdit* passwordField(const QString& objectName, const QString& placeholder, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    // The placeholder vanishes once something is typed; the accessible name still tells a screen
    // reader which field this is.
    field->setAccessibleName(placeholder);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(kMaxPasswordLength);
    styleField(field);
    return field;
}

} // namespace

PasswordDialog::PasswordDialog(AppStore& store, CloudService& cloud, Kind kind, QWidget* owner)
    : Modal(owner), m_store(store), m_cloud(cloud), m_kind(kind) {
    const bool forced = kind == Kind::Forced;
    setObjectName(forced ? QStringLiteral("forcedPasswordDialog") : QStringLiteral("passwordDialog"));
    setMaxWidth(kWidth);
    setTitle(forced ? tr("Imposta una nuova password") : tr("Cambia password"));
    setDismissable(!forced);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (forced) {
        auto* intro = themedLabel(tr("Stai usando una password temporanea: scegline una tua per continuare."), 13,
                                  QFont::Normal, ThemeColor::Ink2, body);
        intro->setObjectName(QStringLiteral("forcedPasswordIntro"));
        intro->setWordWrap(true);
        column->addWidget(intro);
    }
    m_current = passwordField(QStringLiteral("currentPassword"),
                              forced ? tr("Password temporanea") : tr("Password attuale"), body);
    m_next = passwordField(QStringLiteral("newPassword"), tr("Nuova password (almeno 8 caratteri)"), body);
    m_repeat = passwordField(QStringLiteral("repeatPassword"), tr("Ripeti la nuova password"), body);
    markAutofocus(m_current);
    m_error = formErrorBox(QStringLiteral("passwordError"), body);
    column->addWidget(m_current);
    column->addWidget(m_next);
    column->addWidget(m_repeat);
    column->addWidget(m_error);
    setBody(body);

    m_cancel = new Button(forced ? tr("Esci") : tr("Annulla"), Button::Style::Secondary);
    m_cancel->setObjectName(QStringLiteral("passwordCancel"));
    m_save = new Button(tr("Salva password"), Button::Style::Primary);
    m_save->setObjectName(QStringLiteral("savePassword"));
    addFooterWidget(m_cancel);
    addFooterWidget(m_save);

    connect(m_cancel, &Button::clicked, this, [this] {
        if (m_kind == Kind::Forced) {
            // Signing out clears the token: the frame then takes this dialog away.
            m_cloud.logout();
        } else {
            close();
        }
    });
    connect(m_save, &Button::clicked, this, &PasswordDialog::save);
    for (QLineEdit* field : {m_current, m_next, m_repeat}) {
        connect(field, &QLineEdit::textChanged, this, &PasswordDialog::updateSave);
        // Enter calls save directly, even while the button is disabled, so save cannot rely on
        // updateSave having approved the fields.
        connect(field, &QLineEdit::returnPressed, this, &PasswordDialog::save);
    }
    // A dialog opened again starts empty: a password never stays in a field longer than needed.
    connect(this, &Modal::opened, this, [this] {
        for (QLineEdit* field : {m_current, m_next, m_repeat}) {
            field->clear();
        }
        // Clearing the fields updates the button through textChanged, but the message of the last
        // attempt has to be reset on its own.
        showFormError(m_error, QString());
    });
    // No signal has fired yet, so the first state is set by hand: with empty fields the button
    // starts disabled.
    updateSave();
}

// validatePassword returns a message when it refuses a password and nothing when it accepts it,
// hence the negation.
void PasswordDialog::updateSave() {
    m_save->setEnabled(!m_busy && !m_current->text().isEmpty() && !validatePassword(m_next->text()) &&
                       m_next->text() == m_repeat->text());
}

void PasswordDialog::save() {
    // During a request the button is disabled but Enter still arrives here; without this check a
    // second change could go out before the first is answered.
    if (m_busy) {
        return;
    }
    // The first failure in the order the fields are filled in.
    const std::optional<QString> invalid = [this]() -> std::optional<QString> {
        if (m_current->text().isEmpty()) {
            return m_kind == Kind::Forced ? tr("Inserisci la password temporanea.")
                                          : tr("Inserisci la password attuale.");
        }
        if (std::optional<QString> weak = validatePassword(m_next->text())) {
            return weak;
        }
        if (m_next->text() != m_repeat->text()) {
            return tr("Le due password non coincidono.");
        }
        return std::nullopt;
    }();
    if (invalid) {
        showFormError(m_error, *invalid);
        return;
    }
    showFormError(m_error, QString());
    // Set before updateSave, which reads it to disable the button.
    m_busy = true;
    updateSave();
    // The dialog can be destroyed before the answer comes; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<PasswordDialog> self(this);
    m_cloud.changePassword(m_current->text(), m_next->text(), [self](const std::optional<ServerError>& error) {
        if (!self) {
            return;
        }
        // Lifted for both outcomes. After a failure the fields still hold what was typed, so the
        // button comes back and the user can try again.
        self->m_busy = false;
        self->updateSave();
        if (error) {
            showFormError(self->m_error, failureText(error));
            return;
        }
        self->m_store.toast(tr("Password aggiornata"));
        // The forced dialog goes once the user no longer must change the password; the other one closes here.
        if (self->m_kind == Kind::Voluntary) {
            self->close();
        }
    });
}

} // namespace velaro
