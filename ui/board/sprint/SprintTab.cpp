/*
 * Shows one sprint of a board: a summary with dates, goal, figures and burndown above a kanban of
 * the sprint's cards, or an empty screen when there is no sprint to show. The widgets are built
 * once, without data, and a single refresh fills them all from the stored document, board, fields
 * and cards. New board data, a pick in the sprint list and the burndown toggle each change their
 * own piece of state and then run that refresh. The sprint asked for and the sprint shown are kept
 * apart, since the choice is resolved again on each refresh.
 */
#include "ui/board/sprint/SprintTab.h"

#include "core/domain/BoardTemplates.h"
#include "core/query/CardGroup.h"
#include "core/query/CardSort.h"
#include "core/query/FieldValue.h"
#include "core/scrum/Burndown.h"
#include "core/scrum/Planning.h"
#include "core/util/Dates.h"
#include "core/util/Text.h"
#include "ui/board/kanban/KanbanView.h"
#include "ui/board/sprint/BurndownChartView.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Any state other than active or closed reads as planned, so an unexpected value still gets a
// label.
QString stateLabel(const Sprint& sprint) {
    return sprint.state == u"active"   ? SprintTab::tr("%1 · attivo").arg(sprint.name)
           : sprint.state == u"closed" ? SprintTab::tr("%1 · chiuso").arg(sprint.name)
                                       : SprintTab::tr("%1 · pianificato").arg(sprint.name);
}

} // namespace

// Derives the view from the board's first kanban view, or from a new one if the board has none.
// The result is a copy: the overrides below leave the board's saved view as it was, while settings
// not overridden here carry over.
BoardView sprintKanbanView(const Board& board) {
    const auto first = std::find_if(board.views.begin(), board.views.end(),
                                    [](const BoardView& view) { return view.type == u"kanban"; });
    BoardView view = first != board.views.end() ? *first : newView(QStringLiteral("kanban"), QStringLiteral("Sprint"));
    view.groupBy = QStringLiteral("status");
    // Filters, hidden groups and the hiding of done cards are choices made for the saved view.
    // They are reset so that they don't hold back cards the summary counts.
    view.filters.clear();
    view.hiddenGroups.clear();
    view.hideDone = false;
    view.sort = ViewSort{};
    return view;
}

SprintTab::SprintTab(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("sprintTab"));
    // The first widget added to a stacked layout becomes the current one, so the empty screen is
    // what shows until a refresh finds a sprint.
    m_screens = new QStackedLayout(this);
    m_empty = new EmptyState(QStringLiteral("⏱️"), tr("Nessuno sprint"), this);
    m_empty->setObjectName(QStringLiteral("noSprint"));
    m_empty->setText(tr("Crea uno sprint dal backlog e trascinaci dentro le card da completare."));
    m_empty->setAction(tr("Vai al backlog"));
    m_empty->actionButton()->setStyle(Button::Style::Primary);
    connect(m_empty, &EmptyState::actionTriggered, this, &SprintTab::backlogRequested);
    m_screens->addWidget(m_empty);

    // The content widget must exist before the summary is built, because the summary takes it as
    // its parent.
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSummary());
    m_kanban = new KanbanView(store, m_content);
    m_kanban->setObjectName(QStringLiteral("sprintKanban"));
    column->addWidget(m_kanban, 1);
    m_screens->addWidget(m_content);
}

// Creates the labels, bar, selector and chart that the refresh writes to, so it has to run before
// any refresh gets past its board check. The two panels have equal stretch and share the width
// evenly.
QWidget* SprintTab::buildSummary() {
    auto* summary = new QWidget(m_content);
    auto* row = new QHBoxLayout(summary);
    row->setContentsMargins(20, 16, 20, 4);
    row->setSpacing(16);

    auto* left = new Panel(summary);
    left->setObjectName(QStringLiteral("sprintSummary"));
    auto* info = new QVBoxLayout(left);
    info->setContentsMargins(16, 14, 16, 14);
    info->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    m_select = new Select(left);
    m_select->setObjectName(QStringLiteral("sprintSelect"));
    m_select->setMinimumWidth(200);
    // The activated signal comes from a user's pick and not from setting the index in code, so
    // refilling the list can't start another refresh. The item data holds the sprint's id, which
    // stays valid if names repeat.
    connect(m_select, &QComboBox::activated, this,
            [this](int index) { chooseSprint(m_select->itemData(index).toString()); });
    top->addWidget(m_select);
    m_dates = themedLabel(QString(), 13, QFont::Medium, ThemeColor::Ink2, left);
    m_dates->setObjectName(QStringLiteral("sprintDates"));
    top->addWidget(m_dates);
    m_remaining = new Chip(QString(), QStringLiteral("teal"), left);
    m_remaining->setObjectName(QStringLiteral("sprintRemaining"));
    m_remaining->setLineIcon(LineIcon::Timer);
    top->addWidget(m_remaining);
    top->addStretch(1);
    info->addLayout(top);

    m_goalRow = new QWidget(left);
    auto* goal = new QHBoxLayout(m_goalRow);
    goal->setContentsMargins(0, 0, 0, 0);
    goal->setSpacing(6);
    auto* target = new QLabel(m_goalRow);
    target->setPixmap(lineIcon(LineIcon::Target, ThemeColor::Ink2, 14).pixmap(14, 14));
    goal->addWidget(target);
    m_goal = themedLabel(QString(), 13, QFont::Normal, ThemeColor::Ink, m_goalRow);
    m_goal->setObjectName(QStringLiteral("sprintGoalText"));
    m_goal->setWordWrap(true);
    goal->addWidget(m_goal, 1);
    info->addWidget(m_goalRow);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(28);
    // Stacks a large value over a small caption and returns only the value label: the caption is
    // fixed, while the value is rewritten at each refresh.
    const auto figure = [&](const QString& name, const QString& caption) {
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        QLabel* value = themedLabel(QString(), 20, QFont::DemiBold, ThemeColor::Ink, left);
        value->setObjectName(name);
        box->addWidget(value);
        box->addWidget(themedLabel(caption, 11, QFont::Normal, ThemeColor::Ink3, left));
        figures->addLayout(box);
        return value;
    };
    m_points = figure(QStringLiteral("sprintPoints"), tr("completati"));
    m_cardsDone = figure(QStringLiteral("sprintCardsDone"), tr("card chiuse"));
    m_blocked = figure(QStringLiteral("sprintBlocked"), tr("need info / bloccate"));
    figures->addStretch(1);
    info->addLayout(figures);
    m_progress = new ProgressBar(left);
    m_progress->setObjectName(QStringLiteral("sprintProgress"));
    m_progress->setColor(QStringLiteral("teal"));
    info->addWidget(m_progress);
    info->addStretch(1);
    row->addWidget(left, 1);

    auto* right = new Panel(summary);
    right->setObjectName(QStringLiteral("burndownPanel"));
    auto* chart = new QVBoxLayout(right);
    chart->setContentsMargins(16, 12, 16, 12);
    chart->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(themedLabel(tr("Burndown"), 13, QFont::DemiBold, ThemeColor::Ink, right));
    head->addStretch(1);
    m_toggle = new Button(tr("Nascondi"), Button::Style::Ghost, right);
    m_toggle->setObjectName(QStringLiteral("burndownToggle"));
    // The flag alone holds the shown state. The full refresh is needed because a hidden chart
    // isn't given new data, so it must be filled when it appears again.
    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        m_burndownShown = !m_burndownShown;
        refresh();
    });
    head->addWidget(m_toggle);
    chart->addLayout(head);
    m_burndown = new BurndownChartView(right);
    m_burndown->setMaxScale(1.2);
    chart->addWidget(m_burndown);
    chart->addStretch(1);
    row->addWidget(right, 1);
    return summary;
}

// Takes cards of any sprint, as the refresh picks out those that belong to the one shown. The
// user's chosen sprint is left untouched, so it survives a data update.
void SprintTab::setBoard(const WorkspaceDocument& doc, const Ptr<Board>& board, const QList<FieldDef>& fields,
                         const RecordList<Card>& cards) {
    m_doc = doc;
    m_board = board;
    m_fields = fields;
    m_cards = cards;
    refresh();
}

// Stores the wish only; the refresh decides which sprint is actually shown.
void SprintTab::chooseSprint(const QString& sprintId) {
    m_chosenId = sprintId;
    refresh();
}

void SprintTab::refresh() {
    // A pick or toggle may arrive before any board is set, and the code below dereferences the
    // board.
    if (!m_board) {
        return;
    }
    const QList<Ptr<Sprint>> sprints = sprintsNewestFirst(m_doc, m_board->id);
    const Ptr<Sprint> sprint = shownSprint(sprints, m_chosenId);
    if (!sprint) {
        // The shown id is cleared so that it doesn't keep naming a sprint that is no longer on
        // screen.
        m_shownId.clear();
        m_screens->setCurrentWidget(m_empty);
        return;
    }
    m_shownId = sprint->id;
    m_screens->setCurrentWidget(m_content);

    // Clearing and refilling the list moves its current index. The blocker keeps the selector's
    // own signals quiet until this method returns.
    const QSignalBlocker blocker(m_select);
    m_select->clear();
    for (const Ptr<Sprint>& each : sprints) {
        m_select->addItem(stateLabel(*each), each->id);
    }
    // The index is found by id because the refill has discarded the earlier selection.
    m_select->setCurrentIndex(m_select->findData(sprint->id));
    const Clock& clock = m_store.clock();
    m_dates->setText(QStringLiteral("%1 → %2").arg(dateLabel(sprint->startDate, false, clock),
                                                   dateLabel(sprint->endDate, false, clock)));
    const bool active = sprint->state == u"active";
    m_remaining->setVisible(active);
    if (active) {
        // Days are counted to the end date: -3 gives "scaduto da 3 gg" in rose, 0 gives "ultimo
        // giorno" in cream, 1 and 2 stay cream, and from 3 on the chip is teal. The sign is
        // flipped for the overdue text so that it shows a positive count.
        const int days = daysFromToday(sprint->endDate, clock);
        // One day left agrees in the singular ("1 giorno rimasto"), not "1 giorno rimasti".
        m_remaining->setText(days < 0    ? tr("scaduto da %1 gg").arg(-days)
                             : days == 0 ? tr("ultimo giorno")
                                         : plural(days, tr("giorno rimasto"), tr("giorni rimasti")));
        m_remaining->setColor(days < 0    ? QStringLiteral("rose")
                              : days <= 2 ? QStringLiteral("cream")
                                          : QStringLiteral("teal"));
    }
    // A goal made only of spaces counts as none and hides the whole row, icon included.
    m_goalRow->setVisible(!sprint->goal.trimmed().isEmpty());
    m_goal->setText(sprint->goal);

    RecordList<Card> cards;
    double total = 0;
    double done = 0;
    int doneCards = 0;
    int blocked = 0;
    for (const Ptr<Card>& card : m_cards) {
        if (card->sprintId != sprint->id) {
            continue;
        }
        cards.append(card);
        // The lookup may find no column for the card's status. Such a card still adds to the
        // totals but counts as neither done nor blocked.
        const Column* column = m_board->column(card->status);
        const bool isDone = column && column->category == u"done";
        // A card without points adds 0 here, yet it still counts among the cards.
        total += card->points.value_or(0);
        done += isDone ? card->points.value_or(0) : 0;
        doneCards += isDone ? 1 : 0;
        blocked += column && column->category == u"blocked" ? 1 : 0;
    }
    m_points->setText(tr("%1 / %2 pt").arg(numberText(done), numberText(total)));
    m_cardsDone->setText(QStringLiteral("%1 / %2").arg(doneCards).arg(cards.size()));
    m_blocked->setText(QString::number(blocked));
    setTextColor(m_blocked, blocked > 0 ? ThemeColor::Danger : ThemeColor::Ink);
    // Points lead when there are any: 8 of 20 gives 40, and cards without points don't move the
    // bar. With no points at all the share of closed cards is used, so 3 of 4 gives 75. An empty
    // sprint gives 0, which also avoids dividing by zero.
    m_progress->setValue(total > 0          ? done / total * 100
                         : !cards.isEmpty() ? double(doneCards) / double(cards.size()) * 100
                                            : 0);

    m_toggle->setText(m_burndownShown ? tr("Nascondi") : tr("Mostra"));
    m_burndown->setVisible(m_burndownShown);
    // The series is computed only while the chart is visible.
    if (m_burndownShown) {
        m_burndown->setChart(burndownChart(burndownSeries(m_doc, *sprint, clock), BurndownChartView::kSprintTabHeight));
    }

    const BoardView view = sprintKanbanView(*m_board);
    // Sorting comes before grouping, and both use the same derived view that the kanban receives.
    const RecordList<Card> sorted = sortCards(cards, view, m_fields);
    m_kanban->setData(m_doc, m_board, view, groupCards(sorted, view, m_fields, *m_board), m_fields,
                      {{QStringLiteral("sprintId"), sprint->id}});
}

} // namespace velaro
