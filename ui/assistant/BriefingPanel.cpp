/*
 * Shows a daily briefing in one of two forms: a prompt with a button, or a panel with headline,
 * focus list, watch list and tip. Both the prompt's button and the panel's refresh button start
 * the same action, whose changed signal leads to refresh, where the form is chosen. Successful
 * results also go into a cache shared by all panels and keyed by space and day, so a panel built
 * later shows the briefing without asking again. Changes of the session run the same refresh.
 */
#include "ui/assistant/BriefingPanel.h"

#include "cloud/CloudService.h"
#include "core/assistant/AssistantPayloads.h"
#include "core/util/Dates.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Panel.h"

#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace velaro {

namespace {

// The trial flag is stored with the result, so a briefing taken from the cache still shows its
// chip.
struct CachedBriefing {
    QJsonObject result;
    bool mock = false;
};

// A function-local static, created on first use and kept until the program ends, so it outlives
// any single panel. It has no lock and belongs to the interface thread.
QHash<QString, CachedBriefing>& briefingCache() {
    static QHash<QString, CachedBriefing> cache;
    return cache;
}

// Rebuilds the list from nothing. Setting the row as the holder's layout makes both labels
// children of the holder, so deleting the holder on the next call removes the whole row.
void fillList(QVBoxLayout* layout, const QJsonArray& items, bool numbered, QWidget* parent) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int number = 0;
    for (const QJsonValue& item : items) {
        const QString text = item.toString().trimmed();
        // Blank entries and values that are not strings are skipped before counting, so the
        // numbers have no gaps: "A", "", "B" gives 1. A and 2. B.
        if (text.isEmpty())
            continue;
        ++number;
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* mark = themedLabel(numbered ? QStringLiteral("%1.").arg(number) : QStringLiteral("•"), 14,
                                 QFont::DemiBold, ThemeColor::Ink3, parent);
        mark->setFixedWidth(18);
        auto* label = themedLabel(text, 14, QFont::Normal, ThemeColor::Ink, parent);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(mark, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        auto* holder = new QWidget(parent);
        holder->setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(holder);
    }
}

// Returns the inner layout only, so that fillList can empty it without deleting the column's
// title. The stretch keeps a short list at the top beside a longer one.
QVBoxLayout* column(QHBoxLayout* row, const QString& title, QWidget* parent) {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(6);
    layout->addWidget(themedLabel(title, 13, QFont::DemiBold, ThemeColor::Ink2, parent));
    auto* items = new QVBoxLayout;
    items->setSpacing(4);
    layout->addLayout(items);
    layout->addStretch(1);
    row->addLayout(layout, 1);
    return items;
}

} // namespace

// Builds both forms once; later only their visibility and contents change. Each form has its own
// error box following the same action, since the box in the hidden form cannot be seen.
BriefingPanel::BriefingPanel(AppStore& store, CloudService& cloud, QWidget* parent)
    : QWidget(parent), m_store(store), m_cloud(cloud),
      m_action(new AssistantAction(&cloud, QStringLiteral("briefing"), this)) {
    setObjectName(QStringLiteral("briefing"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_prompt = new QWidget(this);
    m_prompt->setObjectName(QStringLiteral("briefingPrompt"));
    auto* prompt = new QVBoxLayout(m_prompt);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(8);
    auto* promptRow = new QHBoxLayout;
    promptRow->setSpacing(12);
    m_generate = new AssistantButton(tr("Briefing del giorno"), tr("Preparo il briefing…"),
                                     AssistantButton::Size::Normal, m_prompt);
    m_generate->setObjectName(QStringLiteral("briefingGenerate"));
    m_generate->follow(m_action);
    connect(m_generate, &QAbstractButton::clicked, this, &BriefingPanel::generate);
    promptRow->addWidget(m_generate);
    promptRow->addWidget(themedLabel(tr("Le 3 priorità di oggi e cosa tenere d’occhio, in 10 secondi."), 13,
                                     QFont::Normal, ThemeColor::Ink3, m_prompt));
    promptRow->addStretch(1);
    prompt->addLayout(promptRow);
    m_error = new AssistantErrorBox(m_prompt);
    m_error->follow(m_action);
    prompt->addWidget(m_error);
    outer->addWidget(m_prompt);

    m_panel = new Panel(this, Theme::RadiusLg);
    m_panel->setObjectName(QStringLiteral("briefingPanel"));
    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(18, 14, 18, 16);
    panel->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    m_headline = new QLabel(m_panel);
    m_headline->setObjectName(QStringLiteral("briefingHeadline"));
    m_headline->setFont(uiDisplayFont(19, QFont::DemiBold));
    m_headline->setWordWrap(true);
    setTextColor(m_headline, ThemeColor::Ink);
    m_trial = makeTrialChip(m_panel);
    m_refresh = new Button(tr("Aggiorna"), Button::Style::Secondary, m_panel);
    m_refresh->setObjectName(QStringLiteral("briefingRefresh"));
    m_refresh->setIcon(lineIcon(LineIcon::Rotate, ThemeColor::Ink2, 14));
    connect(m_refresh, &Button::clicked, this, &BriefingPanel::generate);
    auto* close = new Button(tr("Chiudi"), Button::Style::Ghost, m_panel);
    close->setObjectName(QStringLiteral("briefingClose"));
    connect(close, &Button::clicked, this, [this] {
        // The cache entry must go first: reset signals changed at once, and refresh would find the
        // entry and show the briefing again.
        briefingCache().remove(cacheKey());
        m_action->reset();
    });
    head->addWidget(m_headline, 1);
    head->addWidget(m_trial, 0, Qt::AlignVCenter);
    head->addWidget(m_refresh, 0, Qt::AlignVCenter);
    head->addWidget(close, 0, Qt::AlignVCenter);
    panel->addLayout(head);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    m_focus = column(columns, tr("Focus di oggi"), m_panel);
    m_watch = column(columns, tr("Da tenere d’occhio"), m_panel);
    panel->addLayout(columns);
    m_tip = new QLabel(m_panel);
    m_tip->setObjectName(QStringLiteral("briefingTip"));
    m_tip->setWordWrap(true);
    m_tip->setFont(uiFont(13));
    setTextColor(m_tip, ThemeColor::Ink2);
    panel->addWidget(m_tip);
    m_panelError = new AssistantErrorBox(m_panel);
    m_panelError->follow(m_action);
    panel->addWidget(m_panelError);
    outer->addWidget(m_panel);

    connect(m_action, &AssistantAction::changed, this, &BriefingPanel::refresh);
    connect(&m_cloud.session(), &CloudSession::changed, this, &BriefingPanel::refresh);
    // Sets the first state, as neither signal has fired yet; a briefing cached earlier appears
    // here.
    refresh();
}

// Touches only the cache and signals nothing, so a panel already on screen keeps its contents.
void BriefingPanel::clearCache() {
    briefingCache().clear();
}

// The day is part of the key, so a briefing from yesterday is no longer found, and each space has
// its own.
QString BriefingPanel::cacheKey() const {
    return m_cloud.session().state().activeSpace + u':' + todayIso(m_store.clock());
}

void BriefingPanel::generate() {
    // Taken when the question is sent. If the space or the day changes before the answer comes,
    // the result is still filed under the one it was made from.
    const QString key = cacheKey();
    m_action->run(briefingPayload(m_store.data(), m_store.clock()),
                  [this, key](const std::optional<QJsonObject>& result) {
                      // By now changed has already shown the result from the action; the cache is
                      // for later panels. A failure leaves an existing entry untouched.
                      if (result)
                          briefingCache().insert(key, {*result, m_action->mock()});
                  });
}

// The action's own result wins over the cache, and with neither the prompt is shown. An action
// keeps its old result while it runs, so refreshing leaves the briefing visible with only its
// button disabled.
void BriefingPanel::refresh() {
    setVisible(assistantAvailable(m_cloud.session()));
    std::optional<CachedBriefing> shown;
    if (m_action->result()) {
        shown = CachedBriefing{*m_action->result(), m_action->mock()};
    } else if (const auto cached = briefingCache().constFind(cacheKey()); cached != briefingCache().constEnd()) {
        shown = *cached;
    }
    m_prompt->setVisible(!shown);
    m_panel->setVisible(shown.has_value());
    m_refresh->setEnabled(!m_action->loading());
    if (shown)
        showBriefing(shown->result, shown->mock);
}

// Runs on every refresh that has a briefing, so it must set everything anew. Missing fields read
// as empty text or empty lists.
void BriefingPanel::showBriefing(const QJsonObject& briefing, bool mock) {
    m_headline->setText(QStringLiteral("✨ ") + briefing.value(QStringLiteral("headline")).toString());
    m_trial->setVisible(mock);
    fillList(m_focus, briefing.value(QStringLiteral("focus")).toArray(), true, m_panel);
    fillList(m_watch, briefing.value(QStringLiteral("watch")).toArray(), false, m_panel);
    const QString tip = briefing.value(QStringLiteral("tip")).toString().trimmed();
    m_tip->setText(QStringLiteral("💡 ") + tip);
    // Tested on the trimmed tip, because the label's own text is never empty with the bulb in
    // front.
    m_tip->setVisible(!tip.isEmpty());
}

} // namespace velaro
