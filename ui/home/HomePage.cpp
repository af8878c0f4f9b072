/*
 * Builds the start page once in the constructor, then keeps its parts in step with the store's
 * document. The store's documentChanged and the DayWatch's dayChanged both lead to refresh, which
 * derives a new HomeSummary, compares it part by part with the one kept from the last pass and
 * calls the matching show method where they differ. The show methods make new row widgets and hand
 * them to their panels, or rebuild the tile grid. Clicks do not alter the page directly: they go
 * to the store as navigation or overlay changes, or open a dialog.
 */
#include "ui/home/HomePage.h"

#include "core/operations/NoteOperations.h"
#include "core/todos/SmartLists.h"
#include "core/util/Dates.h"
#include "ui/assistant/BriefingPanel.h"
#include "ui/assistant/FollowupDialog.h"
#include "ui/assistant/TranscriptImportDialog.h"
#include "ui/home/HomePanels.h"
#include "ui/todos/QuickTodoField.h"
#include "ui/todos/TodoListView.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kWorkstreamColumns = 3;

// The four-iterator std::equal also compares lengths, so an added or removed card counts as a
// difference, and so does the same set in another order. Board and column are compared too,
// because a card can move without being edited itself.
bool sameCards(const QList<HomeCard>& a, const QList<HomeCard>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HomeCard& x, const HomeCard& y) {
        return x.card == y.card && x.board == y.board && x.column == y.column;
    });
}

// The progress figures are compared beside the sprint, since they come from its cards: when done
// goes from 3 to 4 of 8, the sprint record may be the same while its block must be redrawn.
bool sameSprints(const QList<SprintProgress>& a, const QList<SprintProgress>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SprintProgress& x, const SprintProgress& y) {
        return x.sprint == y.sprint && x.board == y.board && x.total == y.total && x.done == y.done &&
               x.cardCount == y.cardCount;
    });
}

// Takes whole summaries because one panel lists both milestones and initiatives. A difference in
// either list makes the panel redraw both.
bool sameRoadmap(const HomeSummary& a, const HomeSummary& b) {
    const auto milestone = [](const RoadmapMilestone& x, const RoadmapMilestone& y) {
        return x.roadmap == y.roadmap && x.milestone == y.milestone;
    };
    const auto initiative = [](const RoadmapInitiative& x, const RoadmapInitiative& y) {
        return x.roadmap == y.roadmap && x.initiative == y.initiative;
    };
    return std::equal(a.nextMilestones.begin(), a.nextMilestones.end(), b.nextMilestones.begin(),
                      b.nextMilestones.end(), milestone) &&
           std::equal(a.initiativesAtRisk.begin(), a.initiativesAtRisk.end(), b.initiativesAtRisk.begin(),
                      b.initiativesAtRisk.end(), initiative);
}

// The counts are part of the comparison because a tile shows more than its workstream record: work
// done on a board can change them and leave the workstream as it was.
bool sameWorkstreams(const QList<WorkstreamOverview>& a, const QList<WorkstreamOverview>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const WorkstreamOverview& x, const WorkstreamOverview& y) {
                          return x.workstream == y.workstream && x.boards == y.boards && x.counts == y.counts;
                      });
}

} // namespace

// The order matters here: the label, panel and grid pointers have no default value in the class,
// so buildHero and the panel section must have run before the closing refresh, which writes to
// them. m_cloud is set in the initialiser list, in time for buildHero to test it.
HomePage::HomePage(AppStore& store, const Route&, QWidget* parent, CloudService* cloud)
    : QWidget(parent), m_store(store), m_cloud(cloud), m_day(new DayWatch(store.clock(), this)) {
    setObjectName(QStringLiteral("homePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    // Made without a parent; the scroll area takes ownership in setWidget, called at the end once
    // the layout is in place.
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(28, 0, 28, 40);
    auto* content = new QWidget(page);
    // The content grows up to kMaxWidth and the two stretches share what is left, which centres
    // it. On a page 1400 px wide the margins take 56, the content 1180, and about 82 px remain on
    // each side.
    content->setMaximumWidth(kMaxWidth);
    centre->addStretch(0);
    centre->addWidget(content, 1);
    centre->addStretch(0);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(buildHeader());
    column->addWidget(buildHero());
    // Without a cloud service m_briefing stays null, so callers of briefing() must check it.
    if (m_cloud) {
        m_briefing = new BriefingPanel(m_store, *m_cloud, content);
        column->addWidget(m_briefing);
    }

    // Two columns of panels.
    auto* grid = new QHBoxLayout;
    grid->setSpacing(18);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(18);
    right->setSpacing(18);
    grid->addLayout(left, 1);
    grid->addLayout(right, 1);

    m_todayPanel = new HomePanel(QStringLiteral("panelToday"), LineIcon::CheckSquare, tr("Todo di oggi"), content);
    m_todayPanel->addAction(tr("Tutti"), [this] { m_store.navigate(Route::todo(QStringLiteral("today"))); });
    m_quick = new QuickTodoField(store, m_todayPanel);
    m_quick->setTarget(QuickTodoTarget{std::nullopt, true});
    m_todayPanel->body()->insertWidget(0, m_quick);
    m_todos = new TodoListView(store, m_todayPanel);
    m_todos->setObjectName(QStringLiteral("homeTodos"));
    // The list never scrolls by itself: showTodos fixes its height to its last row, and the page's
    // scroll area does the scrolling.
    m_todos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_todayPanel->body()->insertWidget(1, m_todos);
    left->addWidget(m_todayPanel);

    m_inProgress = new HomePanel(QStringLiteral("panelInProgress"), LineIcon::Lightning, tr("Card in corso"), content);
    left->addWidget(m_inProgress);
    m_blocked =
        new HomePanel(QStringLiteral("panelBlocked"), LineIcon::Hourglass, tr("Need info · in attesa"), content);
    left->addWidget(m_blocked);
    // Takes up the spare height when the other column is taller, so that the panels stay packed at
    // the top instead of spreading out.
    left->addStretch(1);

    m_sprints = new HomePanel(QStringLiteral("panelSprints"), LineIcon::Timer, tr("Sprint attivi"), content);
    right->addWidget(m_sprints);
    m_deadlines = new HomePanel(QStringLiteral("panelDeadlines"), LineIcon::CalendarClock,
                                tr("Scadenze dei prossimi 7 giorni"), content);
    right->addWidget(m_deadlines);
    m_notes = new HomePanel(QStringLiteral("panelNotes"), LineIcon::Notebook, tr("Note recenti"), content);
    m_notes->addAction(tr("Tutte"), [this] { m_store.navigate(Route::notes()); });
    right->addWidget(m_notes);
    m_roadmap = new HomePanel(QStringLiteral("panelRoadmap"), LineIcon::Diamond, tr("Roadmap"), content);
    right->addWidget(m_roadmap);
    right->addStretch(1);
    column->addLayout(grid);

    auto* workstreamsHead = new QHBoxLayout;
    workstreamsHead->setContentsMargins(0, 12, 0, 0);
    workstreamsHead->setSpacing(8);
    auto* kanban = new QLabel(content);
    kanban->setPixmap(lineIcon(LineIcon::Kanban, ThemeColor::Ink3).pixmap(16, 16));
    workstreamsHead->addWidget(kanban);
    workstreamsHead->addWidget(themedLabel(tr("I tuoi workstream"), 15, QFont::DemiBold, ThemeColor::Ink, content));
    workstreamsHead->addStretch(1);
    column->addLayout(workstreamsHead);
    m_workstreams = new QGridLayout;
    m_workstreams->setSpacing(14);
    column->addLayout(m_workstreams);
    column->addStretch(1);
    scroll->setWidget(page);

    connect(&m_store, &AppStore::documentChanged, this, &HomePage::refresh);
    connect(m_day, &DayWatch::dayChanged, this, &HomePage::refresh);
    // The first pass: nothing has been shown yet, so every part is filled here.
    refresh();
}

// The header is created as a child of the page and moves under the content widget when the
// constructor adds it to the column layout.
QWidget* HomePage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("homeHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 18, 0, 0);
    row->setSpacing(10);
    auto* sun = new QLabel(QStringLiteral("☀️"), header);
    sun->setFont(emojiFont(22));
    auto* title = new QLabel(tr("Oggi"), header);
    title->setObjectName(QStringLiteral("homeTitle"));
    title->setFont(uiDisplayFont(26, QFont::DemiBold));
    setTextColor(title, ThemeColor::Ink);
    auto* search = new Button(tr("Cerca"), Button::Style::Secondary, header);
    search->setObjectName(QStringLiteral("homeSearch"));
    search->setIcon(lineIcon(LineIcon::Search, ThemeColor::Ink2, 14));
    search->setIconSize(QSize(14, 14));
    search->setKeyCap(modifierKey() + QStringLiteral("K"));
    connect(search, &Button::clicked, this,
            [this] { m_store.setOverlays([](Overlays& overlays) { overlays.paletteOpen = true; }); });
    row->addWidget(sun);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(search);
    return header;
}

// Creates the three labels that refresh fills on each pass, and leaves them empty until then. The
// text column has the stretch, so the summary line wraps in the width the buttons leave.
QWidget* HomePage::buildHero() {
    auto* hero = new QWidget(this);
    hero->setObjectName(QStringLiteral("homeHero"));
    auto* row = new QHBoxLayout(hero);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(16);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    m_date = new QLabel(hero);
    m_date->setObjectName(QStringLiteral("homeDate"));
    QFont dateFont = uiFont(12, QFont::DemiBold);
    dateFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_date->setFont(dateFont);
    setTextColor(m_date, ThemeColor::Ink3);
    m_greeting = new QLabel(hero);
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    m_greeting->setFont(uiDisplayFont(34, QFont::DemiBold));
    setTextColor(m_greeting, ThemeColor::Ink);
    m_summaryLine = new QLabel(hero);
    m_summaryLine->setObjectName(QStringLiteral("homeSummary"));
    m_summaryLine->setFont(uiFont(15));
    m_summaryLine->setWordWrap(true);
    setTextColor(m_summaryLine, ThemeColor::Ink2);
    text->addWidget(m_date);
    text->addWidget(m_greeting);
    text->addWidget(m_summaryLine);
    row->addLayout(text, 1);

    auto* call = new Button(tr("Nuova call"), Button::Style::Primary, hero);
    call->setObjectName(QStringLiteral("homeNewCall"));
    call->setIcon(lineIcon(LineIcon::Notebook, ThemeColor::AccentInk, 14));
    call->setIconSize(QSize(14, 14));
    call->setKeyCap(modifierKey() + QStringLiteral("⇧N"));
    connect(call, &Button::clicked, this, [this] { openNewNote(m_store, QStringLiteral("call")); });
    auto* todo = new Button(tr("Nuovo todo"), Button::Style::Secondary, hero);
    todo->setObjectName(QStringLiteral("homeNewTodo"));
    todo->setIcon(lineIcon(LineIcon::CheckSquare, ThemeColor::Ink2, 14));
    todo->setIconSize(QSize(14, 14));
    connect(todo, &Button::clicked, this,
            [this] { m_store.setOverlays([](Overlays& overlays) { overlays.quickTodoOpen = true; }); });
    row->addWidget(call, 0, Qt::AlignVCenter);
    row->addWidget(todo, 0, Qt::AlignVCenter);
    if (m_cloud) {
        auto* transcript = new Button(tr("✨ Importa trascrizione"), Button::Style::Secondary, hero);
        transcript->setObjectName(QStringLiteral("homeTranscript"));
        connect(transcript, &Button::clicked, this, [this] { openTranscriptImport(m_store, m_cloud, this); });
        row->addWidget(transcript, 0, Qt::AlignVCenter);
    }
    return hero;
}

// Searches the whole widget tree below the page by object name and returns null when no panel has
// that name.
HomePanel* HomePage::panel(const QString& objectName) const {
    return findChild<HomePanel*>(objectName);
}

// Every show method runs after the summary is complete, and the shown state is stored last. A part
// that depends on something outside its list in the summary needs that thing in its condition too,
// or it will go stale.
void HomePage::refresh() {
    const WorkspaceDocument& doc = m_store.data();
    const Clock& clock = m_store.clock();
    HomeSummary summary = homeSummary(doc, clock);
    const QString day = todayIso(clock);
    const bool newDay = m_shownDay != day;
    // A copy of the last summary, or nothing on the first pass and after a change of day. With
    // nothing to compare against every part is redrawn: a page left open from Monday to Tuesday
    // rebuilds its rows even when the lists are equal.
    const std::optional<HomeSummary> before = newDay ? std::nullopt : m_shown;

    m_date->setText(heroDate(clock));
    m_greeting->setText(greetingText(doc, {}, clock));
    m_summaryLine->setText(summaryLine(summary));

    if (!before || before->todayTodos != summary.todayTodos || doc.todoLists != m_shownLists) {
        showTodos(summary);
    }
    // Set outside the comparison, because the signed-in person can become known or unknown while
    // the cards stay the same.
    m_inProgress->setTitle(summary.me ? tr("Le mie card in corso") : tr("Card in corso"));
    if (!before || !sameCards(before->inProgress, summary.inProgress)) {
        showCards(m_inProgress, summary.inProgress, kPanelCards, false);
        // The count is the full total, not the rows drawn: with 11 cards the panel has 8 rows and
        // a count of 11.
        m_inProgress->setCount(int(summary.inProgress.size()));
    }
    if (!before || !sameCards(before->blocked, summary.blocked)) {
        // The limit of -1 lists every blocked card, and the last argument asks for the waiting
        // line and its reminder button.
        showCards(m_blocked, summary.blocked, -1, true);
        m_blocked->setCount(int(summary.blocked.size()));
    }
    if (!before || !sameSprints(before->activeSprints, summary.activeSprints)) {
        showSprints(summary);
    }
    if (!before || !sameCards(before->due, summary.due)) {
        showCards(m_deadlines, summary.due, kPanelDeadlines, false);
        m_deadlines->setCount(int(summary.due.size()));
    }
    if (!before || before->recentNotes != summary.recentNotes) {
        showNotes(summary);
    }
    if (!before || !sameRoadmap(*before, summary)) {
        showRoadmap(summary);
    }
    // Tiles also show the owner, looked up by id in the people list, so an edited person must
    // redraw them although the overviews are equal.
    if (!before || !sameWorkstreams(before->workstreams, summary.workstreams) || before->me != summary.me ||
        doc.people != m_shownPeople) {
        showWorkstreams(summary);
    }
    m_shownPeople = doc.people;
    m_shownLists = doc.todoLists;
    // The summary is moved from here, so nothing below may read it.
    m_shown = std::move(summary);
    m_shownDay = day;
}

void HomePage::showTodos(const HomeSummary& summary) {
    // The summary has today's todos already: the panel's list is made from them, not derived again.
    TodoListContent content;
    content.listId = QStringLiteral("today");
    content.open = summary.todayTodos.mid(0, kPanelTodos);
    content.showsListLabels = true;
    content.hasQuickEntry = false;
    m_todos->setContent(content);
    m_todos->setVisible(!content.open.isEmpty());
    if (!content.open.isEmpty()) {
        // Needs the content set just above, since the row is looked up by its id, and a non-empty
        // list for last(). A row ending at 287.4 gives 288 plus 12, a height of 300.
        const QRectF last = m_todos->rowRect(content.open.last()->id);
        m_todos->setFixedHeight(int(std::ceil(last.bottom())) + 12);
    }
    m_todayPanel->setCount(int(summary.todayTodos.size()));
    m_todayPanel->setLines({}, content.open.isEmpty() ? tr("Giornata libera ☕") : QString());
}

// Shared by the in-progress, blocked and deadline panels. A negative limit means no limit: 11
// cards give 8 rows with a limit of 8 and 11 with -1, while 5 cards give 5 either way.
void HomePage::showCards(HomePanel* panel, const QList<HomeCard>& cards, qsizetype limit, bool waiting) {
    QList<QWidget*> lines;
    const qsizetype shown = limit < 0 ? cards.size() : std::min(limit, cards.size());
    for (qsizetype i = 0; i < shown; ++i) {
        auto* row = new HomeCardRow(m_store, cards[i],
                                    waiting ? HomeCardRow::SecondLine::Waiting : HomeCardRow::SecondLine::None, panel);
        // The plain row is enough when the panel is not the waiting one, when there is no cloud
        // service to write a reminder, or when the card names nobody; a text of spaces alone
        // counts as nobody.
        if (!waiting || !m_cloud || cards[i].card->waitingFor.trimmed().isEmpty()) {
            lines.append(row);
            continue;
        }
        // A waiting card gets the reminder button beside its row, where its click stays its own.
        auto* line = new QWidget(panel);
        line->setObjectName(QStringLiteral("waitingLine"));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        // Adding the row to this layout moves it from the panel to the line, so the panel receives
        // one widget per card.
        layout->addWidget(row, 1);
        // The button keeps the id, not the card, and looks it up when the topic is asked for. The
        // topic then reflects the card as it is at that moment, and is empty if the card has been
        // deleted.
        const QString cardId = cards[i].card->id;
        layout->addWidget(makeFollowupButton(
                              m_store, *m_cloud,
                              [this, cardId] {
                                  const Ptr<Card> card = findCard(m_store.data(), cardId);
                                  return card ? followupTopicOf(m_store.data(), *card) : FollowupTopic{};
                              },
                              line),
                          0, Qt::AlignVCenter);
        lines.append(line);
    }
    QString empty;
    // The empty text is chosen by comparing panel pointers, and the last branch takes any other
    // panel. A fourth panel using this method would show the deadlines text unless it gets its own
    // branch.
    if (panel == m_inProgress) {
        empty = tr("Nessuna card in lavorazione.");
    } else if (panel == m_blocked) {
        empty = tr("Niente di bloccato. 🎉");
    } else {
        empty = tr("Nessuna scadenza in vista.");
    }
    panel->setLines(lines, empty);
}

void HomePage::showSprints(const HomeSummary& summary) {
    QList<QWidget*> lines;
    for (const SprintProgress& sprint : summary.activeSprints) {
        lines.append(new SprintBlock(m_store, sprint, m_sprints));
    }
    m_sprints->setLines(lines, tr("Nessuno sprint attivo."));
    m_sprints->setCount(int(summary.activeSprints.size()));
}

void HomePage::showNotes(const HomeSummary& summary) {
    QList<QWidget*> lines;
    for (const Ptr<Note>& note : summary.recentNotes) {
        lines.append(new NoteLine(m_store, note, m_notes));
    }
    m_notes->setLines(lines, tr("Ancora nessuna nota."));
    m_notes->setCount(-1);
}

// Milestones come before initiatives in the panel. There is no text for the empty case; the
// summary decides whether the panel is visible at all.
void HomePage::showRoadmap(const HomeSummary& summary) {
    QList<QWidget*> lines;
    for (const RoadmapMilestone& milestone : summary.nextMilestones) {
        lines.append(new RoadmapLine(m_store, milestone, m_roadmap));
    }
    for (const RoadmapInitiative& initiative : summary.initiativesAtRisk) {
        lines.append(new RoadmapLine(m_store, initiative, m_roadmap));
    }
    m_roadmap->setLines(lines, QString());
    m_roadmap->setCount(-1);
    m_roadmap->setVisible(summary.showsRoadmapPanel());
}

void HomePage::showWorkstreams(const HomeSummary& summary) {
    // Taking an item out of the layout does not delete its widget, so both are deleted; otherwise
    // the old tiles would stay on the page beneath the new ones. takeAt returns null once the grid
    // is empty, which ends the loop.
    while (QLayoutItem* item = m_workstreams->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int index = 0;
    const auto place = [&](QWidget* tile) {
        // Fills the grid row by row: index 4 lands in row 1, column 1.
        m_workstreams->addWidget(tile, index / kWorkstreamColumns, index % kWorkstreamColumns);
        ++index;
    };
    for (const WorkstreamOverview& overview : summary.workstreams) {
        // A workstream without an owner passes null to its tile.
        const Ptr<Person> owner =
            overview.workstream->ownerId ? findPerson(m_store.data(), *overview.workstream->ownerId) : nullptr;
        place(new WorkstreamTile(m_store, overview, owner, this));
    }
    // Placed after the workstreams, so it takes the next free cell: row 1, column 0 after three of
    // them, and the first cell when there are none.
    place(new NewBoardTile(m_store, this));
    // Equal stretch on all columns, including empty ones, keeps a tile at about a third of the
    // width even when the row is not full.
    for (int c = 0; c < kWorkstreamColumns; ++c) {
        m_workstreams->setColumnStretch(c, 1);
    }
}

} // namespace velaro
