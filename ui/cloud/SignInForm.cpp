/*
 * Signs a user in or creates an account through the cloud service, with one set of fields for
 * both. The value of the tab switch is the only record of the mode: showTab adapts the fields and
 * labels to it, and updateSubmit decides whether the button is enabled. A submit validates the
 * input, sets m_busy and calls the service with one answer handler shared by both modes. That
 * handler shows the failure, or clears the password, shows a toast and runs the caller's
 * follow-up.
 */
#include "ui/cloud/SignInForm.h"

#include "cloud/CloudService.h"
#include "core/store/AppStore.h"
#include "core/util/Text.h"
#include "core/util/Validation.h"
#include "ui/cloud/CloudUi.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velaro {

namespace {

// The values behind the two tabs; creatingAccount compares the switch's value with the second.
const QString kSignInTab = QStringLiteral("login");
const QString kRegisterTab = QStringLiteral("register");

QLineEdit* formField(const QString& objectName, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    styleField(field);
    return field;
}

} // namespace

SignInForm::SignInForm(AppStore& store, CloudService& cloud, QWidget* parent)
    : QWidget(parent), m_store(store), m_cloud(cloud) {
    setObjectName(QStringLiteral("signInForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_tabs = new SegmentedSwitch({{kSignInTab, tr("Accedi")}, {kRegisterTab, tr("Crea account")}}, this);
    m_tabs->setObjectName(QStringLiteral("signInTabs"));
    m_tabs->setAccessibleName(tr("Accedi o crea un account"));
    m_tabs->setValue(kSignInTab);
    m_name = formField(QStringLiteral("signInName"), this);
    m_name->setPlaceholderText(tr("Nome e cognome"));
    m_name->setAccessibleName(tr("Nome e cognome"));
    m_name->setMaxLength(kMaxNameLength);
    m_email = formField(QStringLiteral("signInEmail"), this);
    m_email->setPlaceholderText(tr("Email"));
    m_email->setAccessibleName(tr("Email"));
    m_password = formField(QStringLiteral("signInPassword"), this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAccessibleName(tr("Password"));
    m_error = formErrorBox(QStringLiteral("signInError"), this);
    m_warning = unencryptedWarning(QStringLiteral("signInUnencrypted"), this);
    // The label stays empty until showTab fills it in at the end of the constructor.
    m_submit = new Button(QString(), Button::Style::Primary, this);
    m_submit->setObjectName(QStringLiteral("signInSubmit"));
    m_submit->setIcon(lineIcon(LineIcon::LogIn, ThemeColor::AccentInk, 14));
    m_submit->setIconSize(iconBesideLabelSize(14));

    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    auto* submitRow = new QHBoxLayout;
    submitRow->addWidget(m_submit);
    submitRow->addStretch(1);
    column->addLayout(tabRow);
    column->addWidget(m_name);
    column->addWidget(m_email);
    column->addWidget(m_password);
    column->addWidget(m_warning);
    column->addWidget(m_error);
    column->addLayout(submitRow);

    connect(m_tabs, &SegmentedSwitch::chosen, this, [this] {
        // An error from one tab says nothing about the other, so it goes; the typed text stays.
        showFormError(m_error, QString());
        showTab();
    });
    for (QLineEdit* field : {m_name, m_email, m_password}) {
        connect(field, &QLineEdit::textChanged, this, &SignInForm::updateSubmit);
        connect(field, &QLineEdit::returnPressed, this, &SignInForm::submit);
    }
    connect(m_submit, &Button::clicked, this, &SignInForm::submit);
    // Handing m_warns back unchanged refreshes the warning for the session's current server
    // without bringing it back where the caller switched it off.
    connect(&m_cloud.session(), &CloudSession::changed, this, [this] { setWarnsAboutServer(m_warns); });
    setWarnsAboutServer(true);
    showTab();
}

void SignInForm::setWarnsAboutServer(bool warns) {
    m_warns = warns;
    if (warns) {
        showUnencryptedWarning(m_warning, m_cloud.session().state().serverUrl);
    } else {
        m_warning->hide();
    }
}

bool SignInForm::creatingAccount() const {
    return m_tabs->value() == kRegisterTab;
}

// Takes the same steps as a tab chosen by the user. showTab has to come after setValue because it
// reads the mode from the switch.
void SignInForm::setCreatingAccount(bool create) {
    m_tabs->setValue(create ? kRegisterTab : kSignInTab);
    showFormError(m_error, QString());
    showTab();
}

void SignInForm::showTab() {
    const bool create = creatingAccount();
    // The hidden name keeps its text, so it is there again on return to the register tab; signing
    // in ignores it.
    m_name->setVisible(create);
    m_password->setPlaceholderText(create ? tr("Password (almeno 8 caratteri)") : tr("Password"));
    m_submit->setText(create ? tr("Crea account") : tr("Accedi"));
    // The two labels differ in width, so the layout is told to ask for the button's size again.
    m_submit->updateGeometry();
    // The tabs have different requirements, so the same text can be enough for one and not for the
    // other.
    updateSubmit();
}

// Signing in asks only for an email that is more than spaces and a password that is not empty. The
// password rule applies to new accounts alone, so an existing password that breaks it can still be
// sent.
void SignInForm::updateSubmit() {
    bool ready = !m_busy && !m_email->text().trimmed().isEmpty() && !m_password->text().isEmpty();
    if (creatingAccount()) {
        ready = ready && !validateName(m_name->text()) && !validatePassword(m_password->text());
    }
    m_submit->setEnabled(ready);
}

void SignInForm::submit() {
    if (m_busy) {
        return;
    }
    const bool create = creatingAccount();
    const QString email = m_email->text().trimmed();
    // Unlike the email, the password is not trimmed: spaces at its ends are part of it.
    const QString password = m_password->text();
    std::optional<QString> invalid;
    if (create) {
        // Only one message shows at a time: the password is looked at once the name has passed.
        invalid = validateName(m_name->text());
        if (!invalid) {
            invalid = validatePassword(password);
        }
    } else if (email.isEmpty() || password.isEmpty()) {
        invalid = tr("Inserisci email e password.");
    }
    if (invalid) {
        showFormError(m_error, *invalid);
        return;
    }
    showFormError(m_error, QString());
    // Set before updateSubmit, which reads it. Enter still reaches submit while the button is
    // disabled, and the check at the top then stops it.
    m_busy = true;
    updateSubmit();
    QPointer<SignInForm> self(this);
    // Chosen when the request goes out, so a tab switched while waiting does not change the toast.
    const QString success = create ? tr("Account creato") : tr("Accesso effettuato");
    const auto done = [self, success](const std::optional<ServerError>& error) {
        // The form may have been destroyed while the request was out.
        if (!self) {
            return;
        }
        self->m_busy = false;
        self->updateSubmit();
        if (error) {
            showFormError(self->m_error, failureText(error));
            return;
        }
        // Only the password goes; name and email stay. The change also runs updateSubmit, which
        // disables the button again.
        self->m_password->clear();
        self->m_store.toast(success);
        // The follow-up is optional, and calling an empty std::function would throw.
        if (self->m_afterSignIn) {
            self->m_afterSignIn();
        }
    };
    if (create) {
        // Validation looked at the name as typed; what is sent is its cleaned form.
        m_cloud.registerAccount(cleanName(m_name->text()), email, password, done);
    } else {
        m_cloud.login(email, password, done);
    }
}

} // namespace velaro
