/*
 * Lets the user enter, test and store the address of the server. A check asks the typed address
 * for its health and shows one of two outcome lines; a pass while signed out writes that address
 * into the session. Whenever the session reports a change, showSession locks or unlocks the field
 * and, while signed in, puts the stored address back into it. Every edit also brings the warning
 * about an unencrypted address up to date.
 */
#include "ui/cloud/ServerAddressField.h"

#include "cloud/CloudService.h"
#include "ui/cloud/CloudUi.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <tuple>

namespace velaro {

ServerAddressField::ServerAddressField(CloudService& cloud, QWidget* parent) : QWidget(parent), m_cloud(cloud) {
    setObjectName(QStringLiteral("serverAddress"));
    setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = dialogFieldLabel(tr("Indirizzo del server"), this);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("serverUrl"));
    m_address->setPlaceholderText(QStringLiteral("https://velaro.azienda.it"));
    m_address->setAccessibleName(tr("Indirizzo del server"));
    m_address->setText(cloud.session().state().serverUrl);
    label->setBuddy(m_address);
    styleField(m_address);
    m_check = new Button(tr("Verifica"), Button::Style::Secondary, this);
    m_check->setObjectName(QStringLiteral("checkServer"));
    m_check->setIcon(lineIcon(LineIcon::Rotate, ThemeColor::Ink2, 14));
    m_check->setIconSize(iconBesideLabelSize(14));
    // Two lines, one per outcome, each on its own colour; at most one shows.
    for (auto [line, name, color] : {std::tuple{&m_passed, "serverCheckPassed", ThemeColor::Success},
                                     std::tuple{&m_failed, "serverCheckFailed", ThemeColor::Danger}}) {
        *line = themedLabel(QString(), 12, QFont::Medium, color, this);
        (*line)->setObjectName(QLatin1String(name));
        (*line)->setWordWrap(true);
        (*line)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*line)->hide();
    }
    m_hint = themedLabel(tr("Per cambiare server esci dall’account."), 12, QFont::Normal, ThemeColor::Ink3, this);
    m_hint->setObjectName(QStringLiteral("serverSignedInHint"));
    m_warning = unencryptedWarning(QStringLiteral("serverUnencrypted"), this);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_address, 1);
    row->addWidget(m_check);
    column->addWidget(label);
    column->addLayout(row);
    column->addWidget(m_passed);
    column->addWidget(m_failed);
    column->addWidget(m_warning);
    column->addWidget(m_hint);

    connect(m_check, &Button::clicked, this, &ServerAddressField::check);
    connect(m_address, &QLineEdit::returnPressed, this, &ServerAddressField::check);
    connect(m_address, &QLineEdit::textChanged, this,
            [this](const QString& text) { showUnencryptedWarning(m_warning, text); });
    connect(&cloud.session(), &CloudSession::changed, this, &ServerAddressField::showSession);
    // The stored address was put in before textChanged was connected, so the warning needs one
    // explicit call at the start.
    showUnencryptedWarning(m_warning, m_address->text());
    showSession();
}

void ServerAddressField::showSession() {
    const bool signedIn = m_cloud.session().signedIn();
    m_address->setEnabled(!signedIn);
    m_hint->setVisible(signedIn);
    // While signed in the field shows the server in use; signed out, what the person typed stays.
    if (signedIn && m_address->text() != m_cloud.session().state().serverUrl) {
        // This emits textChanged, so the warning follows the stored address too.
        m_address->setText(m_cloud.session().state().serverUrl);
    }
}

void ServerAddressField::check() {
    // Enter in the field gets here even while the button is disabled; the flag is what keeps it to
    // one request at a time.
    if (m_checking) {
        return;
    }
    m_checking = true;
    m_check->setEnabled(false);
    // Taken once and captured by the answer: the address stored later is the one that was tested,
    // even if the field was edited in the meantime.
    const QString typed = normalizedServerUrl(m_address->text());
    ApiOptions options;
    options.serverUrl = typed;
    options.method = "GET";
    options.auth = false;
    // The field may be gone when the answer arrives; the pointer is then null and nothing below
    // runs.
    QPointer<ServerAddressField> self(this);
    m_cloud.api().apiRequest(QStringLiteral("/api/health"), options, [self, typed](const ApiResult& result) {
        if (!self) {
            return;
        }
        self->m_checking = false;
        self->m_check->setEnabled(true);
        const auto* error = std::get_if<ServerError>(&result);
        // The outcome of the previous check stays visible while a new one runs and is replaced
        // only here. A null error pointer means the check passed, so exactly one of the two lines
        // shows.
        self->m_passed->setVisible(!error);
        self->m_failed->setVisible(error);
        if (error) {
            self->m_failed->setText(QStringLiteral("✗ %1").arg(failureText(*error)));
            return;
        }
        const QJsonObject health = std::get<QJsonObject>(result);
        // Missing keys or values of another type do not fail: the version then reads as empty and
        // both switches as false, which gives "chiuse" and "non configurata".
        self->m_passed->setText(
            tr("✓ Velaro server %1 · registrazioni %2 · AI %3")
                .arg(health.value(QLatin1String("version")).toString(),
                     health.value(QLatin1String("signup")).toBool() ? tr("aperte") : tr("chiuse"),
                     health.value(QLatin1String("ai")).toBool() ? tr("attiva") : tr("non configurata")));
        CloudSession& session = self->m_cloud.session();
        // Tested when the answer arrives, not when the check began: someone who signed in while
        // waiting keeps the server of that session.
        if (!session.signedIn()) {
            session.update([typed](CloudState& state) { state.serverUrl = typed; });
        }
    });
}

} // namespace velaro
