/*
 * Asks a new user for a name and starts the workspace from a sample or from scratch. Both cards
 * and the Enter key lead to choose(), which either shows why the name is refused or hands it to
 * startWorkspace(). The dialog does not close itself: OverlayHost closes it once the document
 * counts as onboarded. showValidation() runs at every change of the text but has nothing to report
 * until a refused attempt has set m_tried.
 */
#include "ui/shell/OnboardingDialog.h"

#include "core/operations/WorkspaceOperations.h"
#include "core/util/Validation.h"
#include "ui/shell/AppIcon.h"
#include "ui/widgets/ChoiceCard.h"
#include "ui/widgets/Painting.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kIconSide = 84;
constexpr int kMaxNameLength = 80;

} // namespace

OnboardingDialog::OnboardingDialog(AppStore& store, QWidget* owner) : Modal(owner), m_store(store) {
    setObjectName(QStringLiteral("onboarding"));
    setMaxWidth(kWidth);
    // The onboarding entry in OverlayHost has no close action, so a dismissal could not be
    // recorded in the store.
    setDismissable(false);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 8, 4, 4);
    column->setSpacing(0);

    auto* icon = new QLabel(body);
    icon->setObjectName(QStringLiteral("onboardingIcon"));
    icon->setFixedSize(kIconSide, kIconSide);
    icon->setAccessibleName(QStringLiteral("Velaro"));
    icon->setPixmap(applicationLogo(kIconSide, devicePixelRatioF()));
    auto* heading = new QLabel(tr("Benvenuto in Velaro"), body);
    heading->setObjectName(QStringLiteral("onboardingHeading"));
    heading->setFont(uiDisplayFont(26, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
    setTextColor(heading, ThemeColor::Ink);
    auto* intro = new QLabel(tr("Workstream, kanban, sprint, roadmap, note delle call e todo — tutto in un’unica app. "
                                "Al passo successivo scegli se restare solo in locale o usare l’app completa."),
                             body);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignCenter);
    intro->setFont(uiFont(13));
    setTextColor(intro, ThemeColor::Ink2);

    auto* label = new QLabel(tr("Come ti chiami?"), body);
    label->setFont(uiFont(12, QFont::DemiBold));
    setTextColor(label, ThemeColor::Ink2);
    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("onboardingName"));
    m_name->setPlaceholderText(tr("Il tuo nome"));
    // The field cuts longer input, pasted text included, so validateName() gets at most 80
    // characters from here.
    m_name->setMaxLength(kMaxNameLength);
    m_name->setAccessibleName(tr("Come ti chiami?"));
    label->setBuddy(m_name);
    styleField(m_name);
    markAutofocus(m_name);
    m_hint = new QLabel(tr("Usato sulle card e nel briefing del giorno."), body);
    m_hint->setObjectName(QStringLiteral("onboardingHint"));
    m_hint->setFont(uiFont(12));
    setTextColor(m_hint, ThemeColor::Ink3);
    m_message = new QLabel(body);
    m_message->setObjectName(QStringLiteral("onboardingMessage"));
    m_message->setFont(uiFont(12, QFont::Medium));
    m_message->setWordWrap(true);
    m_message->setAccessibleDescription(tr("Avviso"));
    setTextColor(m_message, ThemeColor::Danger);

    m_sample = new ChoiceCard(QStringLiteral("✨"), tr("Parti da un esempio"),
                              tr("3 workstream, sprint attivo con burndown, roadmap, una call con action item. Puoi "
                                 "cancellarlo quando vuoi."),
                              body);
    m_sample->setObjectName(QStringLiteral("onboardingSample"));
    // Marks the choice that Enter in the name field takes; the two should be changed together.
    m_sample->setHighlighted(true);
    m_empty = new ChoiceCard(QStringLiteral("🌱"), tr("Inizia da zero"),
                             tr("Un workstream e una board con le colonne New · Ready · In Progress · Completed · "
                                "Need Info."),
                             body);
    m_empty->setObjectName(QStringLiteral("onboardingEmpty"));
    auto* choices = new QHBoxLayout;
    choices->setSpacing(12);
    choices->addWidget(m_sample, 1);
    choices->addWidget(m_empty, 1);

    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    column->addWidget(heading);
    column->addSpacing(8);
    column->addWidget(intro);
    column->addSpacing(22);
    column->addWidget(label);
    column->addSpacing(6);
    column->addWidget(m_name);
    column->addSpacing(6);
    // The hint and the message share one place: showValidation() hides one whenever it shows the
    // other, and a hidden widget takes no room in the layout.
    column->addWidget(m_hint);
    column->addWidget(m_message);
    column->addSpacing(20);
    column->addLayout(choices);
    setBody(body);

    connect(m_sample, &ChoiceCard::clicked, this, [this] { choose(WorkspaceStart::Sample); });
    connect(m_empty, &ChoiceCard::clicked, this, [this] { choose(WorkspaceStart::Empty); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { choose(WorkspaceStart::Sample); });
    connect(m_name, &QLineEdit::textChanged, this, &OnboardingDialog::showValidation);
    // Sets the starting state, with the hint visible and the empty message hidden.
    showValidation();
}

void OnboardingDialog::showValidation() {
    // Before the first refused attempt the name counts as valid, so nobody is warned while still
    // typing it. Afterwards each edit is judged: the message goes as soon as the name is valid and
    // returns if it becomes invalid again.
    const std::optional<QString> invalid = m_tried ? validateName(m_name->text()) : std::nullopt;
    // Has to be read before setVisible() below changes it. isVisibleTo() ignores whether the
    // dialog itself is on screen, where isVisible() would be false in a hidden dialog.
    const bool wasShown = m_message->isVisibleTo(this);
    m_message->setText(invalid.value_or(QString()));
    m_message->setVisible(invalid.has_value());
    m_hint->setVisible(!invalid);
    setFieldInvalid(m_name, invalid.has_value());
    // Announced only when the message appears; otherwise every keystroke in a name that is still
    // invalid would interrupt the user with the same alert.
    if (invalid && !wasShown) {
        // Read out at once by assistive technology, as an alert.
        QAccessibleEvent alert(m_message, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void OnboardingDialog::choose(WorkspaceStart start) {
    // Validates directly, since showValidation() reports nothing while m_tried is false.
    if (validateName(m_name->text())) {
        // Must come before showValidation(), which would otherwise keep the message hidden.
        m_tried = true;
        showValidation();
        // After a click on a card the focus is no longer in the field; this lets the user correct
        // the name at once.
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The store now holds an onboarded document: the frame closes this dialog.
    startWorkspace(m_store, start, m_name->text());
}

} // namespace velaro
