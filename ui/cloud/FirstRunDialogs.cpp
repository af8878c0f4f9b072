/*
 * Builds the two dialogs that settle how this device works: one asks for local use or the full
 * application, the other for a sign-in or a return to local use. Both start from firstRunColumn,
 * which lays out the common head, and append their own controls to the column it returns. The mode
 * chosen goes to the CloudService as the preference "local" or "cloud"; the click handlers do not
 * close the dialogs themselves. Those handlers hold the service as a plain pointer, so it has to
 * outlive both dialogs.
 */
#include "ui/cloud/FirstRunDialogs.h"

#include "cloud/CloudService.h"
#include "ui/cloud/CloudUi.h"
#include "ui/cloud/SignInForm.h"
#include "ui/shell/AppIcon.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ChoiceCard.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kIconSide = 72;

// The icon, the heading and the text that open both dialogs.
QVBoxLayout* firstRunColumn(QWidget* body, const QString& headingText, const QString& text) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 8, 4, 4);
    // No spacing of its own, so that the gaps are just the 12, 8 and 20 pixels added below and the
    // caller's controls follow without an extra one.
    column->setSpacing(0);
    auto* icon = new QLabel(body);
    icon->setFixedSize(kIconSide, kIconSide);
    icon->setAccessibleName(QStringLiteral("Velaro"));
    // The logo is made for the pixel density the body has now; the ratio is read once, when the
    // dialog is built.
    icon->setPixmap(applicationLogo(kIconSide, body->devicePixelRatioF()));
    auto* heading = themedLabel(headingText, 24, QFont::DemiBold, ThemeColor::Ink, body);
    // The label keeps its themed colour, while its font gives way to the display one of the same
    // size and weight.
    heading->setFont(uiDisplayFont(24, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    auto* intro = themedLabel(text, 13, QFont::Normal, ThemeColor::Ink2, body);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignCenter);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(heading);
    column->addSpacing(8);
    column->addWidget(intro);
    column->addSpacing(20);
    return column;
}

} // namespace

ModeChoiceDialog::ModeChoiceDialog(CloudService& cloud, QWidget* owner) : Modal(owner) {
    setObjectName(QStringLiteral("modeChoice"));
    setMaxWidth(kWidth);
    setDismissable(false);
    auto* body = new QWidget;
    QVBoxLayout* column =
        firstRunColumn(body, tr("Come vuoi usare Velaro?"),
                       tr("La scelta resta su questo computer: non te la riproporremo. Puoi cambiarla dopo da "
                          "Impostazioni → Account e team."));
    m_local =
        new ChoiceCard(QStringLiteral("💻"), tr("Solo locale"),
                       tr("Tutto sul tuo computer, anche offline. Niente account. Niente AI né sync di team."), body);
    m_local->setObjectName(QStringLiteral("modeLocal"));
    m_cloud = new ChoiceCard(QStringLiteral("☁️"), tr("App completa"),
                             tr("Account, assistente AI, workspace condivisi e sync. I tuoi todo e le note private "
                                "restano solo tuoi."),
                             body);
    m_cloud->setObjectName(QStringLiteral("modeCloud"));
    // The full application is the suggested answer: it is highlighted and marked to take the focus
    // first.
    m_cloud->setHighlighted(true);
    markAutofocus(m_cloud);
    auto* choices = new QHBoxLayout;
    choices->setSpacing(12);
    choices->addWidget(m_local, 1);
    choices->addWidget(m_cloud, 1);
    column->addLayout(choices);
    setBody(body);

    CloudService* service = &cloud;
    connect(m_local, &ChoiceCard::clicked, this, [service] { service->setModePreference(QStringLiteral("local")); });
    connect(m_cloud, &ChoiceCard::clicked, this, [service] {
        // The address is put right before the mode changes, so that whatever reacts to cloud mode
        // already finds the corrected one. The local choice leaves the address alone.
        resetServerAddress(service->session());
        service->setModePreference(QStringLiteral("cloud"));
    });
}

SignInPrompt::SignInPrompt(AppStore& store, CloudService& cloud, QWidget* owner) : Modal(owner) {
    setObjectName(QStringLiteral("signInPrompt"));
    setMaxWidth(kWidth);
    setDismissable(false);
    auto* body = new QWidget;
    QVBoxLayout* column =
        firstRunColumn(body, tr("Crea un account o accedi"),
                       tr("Serve per AI e lavoro in team. I dati restano collegati al tuo account sul server Velaro."));
    // The form gets the store and the service it needs for signing in; the dialog itself wires
    // just the way out to local use.
    m_form = new SignInForm(store, cloud, body);
    m_local = new Button(tr("Preferisco lavorare solo in locale"), Button::Style::Ghost, body);
    m_local->setObjectName(QStringLiteral("preferLocal"));
    m_local->setIcon(lineIcon(LineIcon::Laptop, ThemeColor::Ink2, 14));
    m_local->setIconSize(iconBesideLabelSize(14));
    markAutofocus(m_form->emailField());
    column->addWidget(m_form);
    column->addSpacing(12);
    column->addWidget(m_local, 0, Qt::AlignHCenter);
    setBody(body);

    CloudService* service = &cloud;
    connect(m_local, &Button::clicked, this, [service] { service->setModePreference(QStringLiteral("local")); });
    // An address on this machine left from development gives way to the default server each time the prompt shows.
    connect(this, &Modal::opened, this, [service] { resetServerAddress(service->session()); });
}

} // namespace velaro
