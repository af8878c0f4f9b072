/*
 * Asks the assistant for a better version of one card and shows the answer as a proposal that can
 * be regenerated, discarded or applied. setCard() picks the card, request() builds a payload from
 * the store and runs the action, and the action's changed signal leads to refresh(), which shows
 * or hides the panel and has showProposal() fill it. The result is held by the AssistantAction
 * rather than here, so resetting the action is how a proposal is dropped. apply() hands the result
 * to applyCardProposal() and then resets.
 */
#include "ui/assistant/CardImprovement.h"

#include "cloud/CloudService.h"
#include "core/assistant/CardImprovement.h"
#include "core/domain/Vocabularies.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/TickBox.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Mouse selection is on so that parts of a proposal can be copied without applying it.
QLabel* wrapped(const QString& text, int px, QFont::Weight weight, ThemeColor color, QWidget* parent) {
    auto* label = themedLabel(text, px, weight, color, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Adds a title and one bullet per usable entry. A missing key or a value that isn't an array
// converts to an empty array, so callers can pass the proposal's fields unchecked.
void addList(QVBoxLayout* layout, const QString& title, const QJsonValue& items, QWidget* parent) {
    QStringList texts;
    // toString() gives an empty string for anything that isn't a JSON string, so such entries drop
    // out together with blank ones: ["Login", "  ", 3] leaves the single bullet "Login".
    for (const QJsonValue& item : items.toArray()) {
        if (!item.toString().trimmed().isEmpty())
            texts.append(item.toString().trimmed());
    }
    // Checked before the title is added, so an empty list leaves no heading without bullets.
    if (texts.isEmpty())
        return;
    layout->addWidget(themedLabel(title, 13, QFont::DemiBold, ThemeColor::Ink2, parent));
    for (const QString& text : texts)
        layout->addWidget(wrapped(QStringLiteral("• ") + text, 13, QFont::Normal, ThemeColor::Ink, parent));
}

} // namespace

CardImprovement::CardImprovement(AppStore& store, CloudService& cloud, QWidget* parent)
    : QWidget(parent), m_store(store), m_cloud(cloud),
      m_action(new AssistantAction(&cloud, QStringLiteral("card"), this)) {
    setObjectName(QStringLiteral("cardImprovement"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    // Made without a parent and left out of this widget's layout, because improveButton() hands it
    // out to be placed in another row. Its visibility is still managed here.
    m_improve = new AssistantButton(tr("Migliora con AI"), tr("Sto scrivendo…"), AssistantButton::Size::Small);
    m_improve->setObjectName(QStringLiteral("cardImprove"));
    m_improve->follow(m_action);
    connect(m_improve, &QAbstractButton::clicked, this, &CardImprovement::request);

    m_error = new AssistantErrorBox(this);
    m_error->follow(m_action);
    outer->addWidget(m_error);

    m_panel = new Panel(this, Theme::RadiusMd);
    m_panel->setObjectName(QStringLiteral("cardProposal"));
    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(14, 12, 14, 12);
    panel->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* sparkles = new QLabel(m_panel);
    sparkles->setPixmap(lineIcon(LineIcon::Sparkles, ThemeColor::Ink2, 16).pixmap(16));
    head->addWidget(sparkles);
    head->addWidget(themedLabel(tr("Proposta dell’assistente"), 14, QFont::DemiBold, ThemeColor::Ink, m_panel));
    auto* trial = makeTrialChip(m_panel);
    head->addWidget(trial);
    head->addStretch(1);
    // Discarding only resets the action; the panel then hides through the changed signal, the same
    // path a new result takes.
    QToolButton* discard = iconButton(QStringLiteral("cardProposalDiscard"), LineIcon::Close, tr("Scarta"), m_panel);
    connect(discard, &QToolButton::clicked, m_action, &AssistantAction::reset);
    head->addWidget(discard);
    panel->addLayout(head);
    m_content = new QWidget(m_panel);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(6);
    panel->addWidget(m_content);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // Runs the same request() as the first button, which is hidden once there is a result.
    m_regenerate = new AssistantButton(tr("Rigenera"), tr("Sto scrivendo…"), AssistantButton::Size::Small, m_panel);
    m_regenerate->setObjectName(QStringLiteral("cardProposalRegenerate"));
    m_regenerate->follow(m_action);
    connect(m_regenerate, &QAbstractButton::clicked, this, &CardImprovement::request);
    m_apply = new Button(tr("Applica alla card"), Button::Style::Primary, m_panel);
    m_apply->setObjectName(QStringLiteral("cardProposalApply"));
    connect(m_apply, &Button::clicked, this, &CardImprovement::apply);
    actions->addWidget(m_regenerate);
    actions->addWidget(m_apply);
    panel->addLayout(actions);
    panel->addWidget(wrapped(tr("Stima, tipo e priorità vengono usati solo se la card non li ha già. La descrizione "
                                "attuale resta sotto “Note precedenti”."),
                             12, QFont::Normal, ThemeColor::Ink3, m_panel));
    outer->addWidget(m_panel);

    // The chip is set before refresh() so the panel appears with the right trial mark. Capturing
    // the local pointer is sound because the chip is a child of m_panel and lives as long as this
    // widget's contents.
    connect(m_action, &AssistantAction::changed, this, [this, trial] {
        trial->setVisible(m_action->mock());
        refresh();
    });
    // Depends on both the session and the action, hence the two connections below. The first
    // button gives way to "Rigenera" as soon as a result exists, while the whole widget follows
    // the assistant's availability.
    const auto visibility = [this] {
        const bool available = assistantAvailable(m_cloud.session());
        m_improve->setVisible(available && !m_action->result());
        setVisible(available);
    };
    connect(&m_cloud.session(), &CloudSession::changed, this, visibility);
    connect(m_action, &AssistantAction::changed, this, visibility);
    visibility();
    refresh();
}

// Calling this again with the same id keeps the current proposal, so the owner may call it on each
// of its own refreshes.
void CardImprovement::setCard(const QString& cardId) {
    if (cardId == m_cardId)
        return;
    // Stored before the reset, so that any refresh the reset sets off looks up the new card and
    // not the old one.
    m_cardId = cardId;
    m_action->reset();
}

// The card is looked up by id at each click, so the payload carries its present content; if the
// card no longer exists, nothing is sent.
void CardImprovement::request() {
    const Ptr<Card> card = findCard(m_store.data(), m_cardId);
    if (!card)
        return;
    m_action->run(cardImprovementPayload(m_store.data(), *card));
}

void CardImprovement::apply() {
    if (!m_action->result())
        return;
    // m_useTitle is null when no title was offered, and that counts as not ticked. The reset has
    // to come afterwards, since the result is still being read here.
    applyCardProposal(m_store, m_cardId, *m_action->result(), m_useTitle && m_useTitle->isChecked());
    m_action->reset();
}

// Brings the panel in line with the action; also called once by the constructor to set the
// starting state.
void CardImprovement::refresh() {
    const bool shown = m_action->result().has_value();
    m_panel->setVisible(shown);
    // While a new answer is on its way, the proposal on screen can't be applied.
    m_apply->setEnabled(!m_action->loading());
    if (shown)
        showProposal(*m_action->result());
}

// Rebuilds the content from nothing each time, so rows of an earlier proposal can't mix with the
// new ones.
void CardImprovement::showProposal(const QJsonObject& proposal) {
    // takeAt() only detaches an item, so widget and item are deleted by hand. The title and chip
    // rows are nested layouts whose widgets belong to m_content, and deleting the layout alone
    // would leave them on screen. The clearing goes one level deep, so a row with a further layout
    // inside would need more.
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        if (item->layout()) {
            while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    // The tick box was deleted with the old rows, and apply() tests this pointer.
    m_useTitle = nullptr;
    const Ptr<Card> card = findCard(m_store.data(), m_cardId);
    const QString title = proposal.value(u"title").toString();
    // The title is offered only when it isn't blank and differs from the card's: "Login" for a
    // card already called "Login" adds no row.
    if (card && !title.trimmed().isEmpty() && title != card->title) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        m_useTitle = new TickBox(TickBox::Shape::Square, m_content);
        m_useTitle->setObjectName(QStringLiteral("cardProposalUseTitle"));
        m_useTitle->setFixedSize(m_useTitle->sizeHint());
        m_useTitle->setAccessibleName(tr("Usa il titolo: %1").arg(title));
        auto* label = wrapped(tr("Usa il titolo: %1").arg(title), 13, QFont::Medium, ThemeColor::Ink, m_content);
        label->setBuddy(m_useTitle);
        row->addWidget(m_useTitle, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        m_contentLayout->addLayout(row);
    }
    const QString story = proposal.value(u"userStory").toString();
    if (!story.isEmpty()) {
        // Shown as rich text for the bold label, so the assistant's text is escaped: "a < b" must
        // appear as written and not start a tag.
        auto* label = wrapped(QStringLiteral("<b>%1</b> %2").arg(tr("User story:"), story.toHtmlEscaped()), 13,
                              QFont::Normal, ThemeColor::Ink, m_content);
        label->setTextFormat(Qt::RichText);
        m_contentLayout->addWidget(label);
    }
    addList(m_contentLayout, tr("Criteri di accettazione"), proposal.value(u"acceptanceCriteria"), m_content);
    addList(m_contentLayout, tr("Checklist"), proposal.value(u"checklist"), m_content);
    addList(m_contentLayout, tr("Domande aperte"), proposal.value(u"openQuestions"), m_content);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    // Only a JSON number makes a chip: 3 gives "Stima: 3 pt", while the string "3" or a missing
    // value gives none.
    const QJsonValue points = proposal.value(u"points");
    if (points.isDouble())
        chips->addWidget(new Chip(tr("Stima: %1 pt").arg(points.toDouble()), QStringLiteral("periwinkle"), m_content));
    // A type for which the lookup returns null gets no chip; the priority below works the same
    // way.
    if (const IconTerm* type = cardType(proposal.value(u"type").toString())) {
        auto* chip = new Chip(type->label.toString(), type->color.toString(), m_content);
        chip->setEmoji(type->icon.toString());
        chips->addWidget(chip);
    }
    if (const CardPriority* priority = cardPriority(proposal.value(u"priority").toString()))
        chips->addWidget(new Chip(priority->label.toString(), priority->color.toString(), m_content));
    chips->addStretch(1);
    m_contentLayout->addLayout(chips);
}

} // namespace velaro
