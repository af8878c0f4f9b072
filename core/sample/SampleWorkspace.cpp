/*
 * Builds a complete example workspace in memory from literal seed tables. Each add step of
 * SampleBuilder turns a table into records and appends them to m_doc, and later steps look up the
 * ids that earlier ones generated: by enum position for people, boards and sprints, by title for
 * initiatives, by name for columns and tags. The call order in build() and the row order of the
 * tables are therefore part of the logic. Seeds give dates as offsets from today, so the same
 * sprint is running whenever the sample is built.
 */
#include "core/sample/SampleWorkspace.h"

#include "core/domain/BoardTemplates.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"

#include <QHash>

namespace velaro {

using namespace Qt::StringLiterals;

namespace {

// The 64-bit type carries over into products: 40 days, the age of the oldest sprint, are
// 3,456,000,000 ms, more than a 32-bit int can hold.
constexpr qint64 kDayMs = 86'400'000;

// Values are positions in the table of addPeople and so in m_doc.people; reordering that table
// would reassign owners and participants. Nobody is not a valid position and has to be tested
// before indexing.
enum PersonIndex { Me, Elena, Tommaso, Nadia, Bruno, Nobody = -1 };
// Positions in m_doc.boards, in the order of the addBoards table.
enum BoardIndex { DealerPortal, OnboardingV2, KpiDashboard };
// Positions in m_doc.sprints. These sprints belong to DealerPortal, so card seeds of the other
// boards stay at Backlog.
enum SprintIndex { Sprint12, Sprint13, Sprint14, Sprint15, Backlog = -1 };

struct PersonSeed {
    QString name;
    QString role;
    QString color;
};

// The owner is a position here and becomes an id only in addWorkstreams, once the people exist.
struct WorkstreamSeed {
    QString name;
    QString icon;
    QString color;
    QString description;
    PersonIndex owner;
    QString role;
};

// Trailing fields can be left out: title, icon and colour alone give a board that is no favourite,
// has no description and uses scrum.
struct BoardSeed {
    QString title = {};
    QString icon = {};
    QString color = {};
    bool favorite = false;
    QString description = {};
    bool scrum = true;
};

// Start and end are offsets from today, negative in the past, while the two DaysAgo fields count
// backwards: 21 there is the same day as -21 here.
struct SprintSeed {
    QString name;
    QString goal;
    int startDay;
    int endDay;
    QString state;
    int createdDaysAgo;
    // Empty, like the two point figures below, for a sprint that has not been closed.
    std::optional<int> closedDaysAgo;
    std::optional<double> committed;
    std::optional<double> completed;
};

// The workstream is a position in m_doc.workstreams, so that table has to be filled first.
struct LaneSeed {
    QString name;
    QString color;
    int workstream;
};

// The lane is a position among the lanes of the same roadmap. The title is also the key by which
// card seeds find the initiative, so it has to be unique.
struct InitiativeSeed {
    int lane;
    QString title;
    int startDay;
    int endDay;
    QString status;
    QString horizon;
    QString description;
};

struct CheckSeed {
    QString text;
    bool done = false;
};

// The seeds use designated initialisers, which C++ accepts only in declaration order, so moving a
// field means reordering the seeds as well. Sprint and owner default to Backlog and Nobody because
// 0 would mean the first sprint and the first person.
struct CardSeed {
    BoardIndex board = {};
    QString column = {};
    QString title = {};
    QString type = {};
    std::optional<double> points = {};
    SprintIndex sprint = Backlog;
    // The exact title of an InitiativeSeed, or empty for a card without one.
    QString initiative = {};
    PersonIndex owner = Nobody;
    QString priority = {};
    std::optional<int> completedDaysAgo = {};
    // An offset from today: -1 makes a card that was due yesterday.
    std::optional<int> dueDay = {};
    QString tag = {};
    QString waitingFor = {};
    QList<CheckSeed> checklist = {};
    QString description = {};
};

struct TodoSeed {
    QString title = {};
    int list = -1; // -1: Inbox
    // Optional because 0 is a real value here, meaning due today.
    std::optional<int> dueDay = {};
    QString priority = {};
    bool fromCallNote = false;
    bool myDay = false;
    std::optional<int> doneDaysAgo = {};
};

// Task items as the editor stores them: one paragraph each.
QString taskList(const QList<CheckSeed>& items) {
    QString html = u"<ul data-type=\"taskList\">"_s;
    for (const CheckSeed& item : items) {
        // Both placeholders are filled in one call, so an item text containing %1 would stay as
        // written.
        html += u"<li data-type=\"taskItem\" data-checked=\"%1\"><p>%2</p></li>"_s.arg(
            item.done ? u"true"_s : u"false"_s, item.text);
    }
    return html + u"</ul>"_s;
}

// Items go in as HTML without escaping, which lets one of the decisions carry a mark element. A
// literal ampersand or less-than sign would have to be written as an entity.
QString htmlList(const QString& tag, const QStringList& items) {
    QString html = u"<%1>"_s.arg(tag);
    for (const QString& item : items)
        html += u"<li><p>%1</p></li>"_s.arg(item);
    return html + u"</%1>"_s.arg(tag);
}

// The level matters: decisionsOfNote looks for h2 and h3 headings, so the "Decisioni" list of the
// call note ends where the "Action item" heading begins.
QString heading(const QString& text) {
    return u"<h2>%1</h2>"_s.arg(text);
}

QString paragraph(const QString& text) {
    return u"<p>%1</p>"_s.arg(text);
}

// Shared by the call note and the to-dos so that both carry the same wording. Positions matter:
// the third text is ticked in the note and done among the to-dos.
const QString kCallTasks[] = {u"Scrivere a Bruno per le regole di cumulabilità"_s,
                              u"Preparare demo per i 5 dealer pilota"_s,
                              u"Aggiornare la roadmap con la data del pilota"_s};

// Holds the growing document and the time values its records are dated from. It keeps a reference
// to the clock, so it must not outlive it.
class SampleBuilder {
public:
    // Time is read once here, so records dated from m_now agree with each other however long the
    // build takes. A name that is empty or only spaces becomes "Io"; otherwise the outer spaces
    // are dropped.
    SampleBuilder(const QString& userName, const Clock& clock)
        : m_clock(clock), m_now(clock.nowMs()), m_today(todayIso(clock)),
          m_userName(userName.trimmed().isEmpty() ? u"Io"_s : userName.trimmed()) {}

    // The order is required: owners need people, boards and lanes need workstreams, sprints need a
    // board, cards need people, boards, sprints and initiatives, notes need people, workstreams
    // and boards, and to-dos need the first note. A step moved ahead of its source would index an
    // empty list.
    WorkspaceDocument build() {
        m_doc = createEmptyDocument();
        addPeople();
        addWorkstreams();
        addBoards();
        addSprints();
        addRoadmap();
        addCards();
        addNotes();
        addTodos();
        // The same text names the first person, so the settings and the person marked isMe agree.
        m_doc.settings.userName = m_userName;
        m_doc.settings.onboarded = true;
        return m_doc;
    }

private:
    QString id(const QString& prefix) const { return newId(prefix, m_clock); }
    // Positive n lies in the future, the reverse of daysAgo: day(-7) and daysAgo(7) mean the same
    // distance back.
    QString day(int n) const { return addDaysIso(m_today, n, m_clock); }
    // Steps back by fixed 24-hour days, so across a daylight saving change the local hour differs
    // by one.
    qint64 daysAgo(int n) const { return m_now - n * kDayMs; }
    // Valid only after addPeople. Nobody gives a null value rather than an empty id, and the test
    // has to come before the lookup because -1 is no list position.
    Nullable<QString> personId(PersonIndex who) const {
        return who == Nobody ? Nullable<QString>() : m_doc.people[who]->id;
    }

    void addPeople() {
        const QList<PersonSeed> seeds = {
            {m_userName, u"Product Owner"_s, u"periwinkle"_s},  {u"Elena Volpi"_s, u"Tech Lead"_s, u"teal"_s},
            {u"Tommaso Bassi"_s, u"UX Designer"_s, u"rose"_s},  {u"Nadia Moretti"_s, u"Data Analyst"_s, u"mint"_s},
            {u"Bruno Villa"_s, u"Sales Manager"_s, u"cream"_s},
        };
        for (const PersonSeed& seed : seeds) {
            Person person;
            person.id = id(u"u"_s);
            person.name = seed.name;
            person.role = seed.role;
            person.color = seed.color;
            // Evaluated before the append, so it is true for the first seed only, the one that Me
            // points to.
            person.isMe = m_doc.people.isEmpty();
            person.createdAt = m_now;
            m_doc.people.append(makeRecord<Person>(person));
        }
    }

    void addWorkstreams() {
        const QList<WorkstreamSeed> seeds = {
            {u"Portale Dealer"_s, u"🚗"_s, u"periwinkle"_s,
             u"Il portale usato dai concessionari per gestire lead, preventivi e ordini."_s, Me, u"owner"_s},
            {u"Onboarding clienti"_s, u"🤝"_s, u"teal"_s,
             u"Flusso di attivazione dei nuovi clienti B2B, dalla firma al primo utilizzo."_s, Elena, u"competenza"_s},
            {u"Data & Reporting"_s, u"📊"_s, u"rose"_s, u"KPI di prodotto e dashboard per il management."_s, Nadia,
             u"supporto"_s},
        };
        for (const WorkstreamSeed& seed : seeds) {
            Workstream workstream;
            workstream.id = id(u"w"_s);
            workstream.name = seed.name;
            workstream.icon = seed.icon;
            workstream.color = seed.color;
            workstream.description = seed.description;
            workstream.ownerId = personId(seed.owner);
            workstream.role = seed.role;
            workstream.status = u"attivo"_s;
            // The size before the append numbers the workstreams 0, 1, 2 in table order.
            workstream.order = m_doc.workstreams.size();
            workstream.createdAt = m_now;
            m_doc.workstreams.append(makeRecord<Workstream>(workstream));
        }
    }

    // Columns and tags are not seeded here: they come with the board template, and addCards finds
    // them by name. A template with other names would leave card statuses or tags without a match.
    void addBoards() {
        const QList<BoardSeed> seeds = {
            {u"Dealer Portal"_s, u"🚗"_s, u"periwinkle"_s, true, u"Backlog e sprint del portale dealer."_s},
            {u"Onboarding v2"_s, u"🤝"_s, u"teal"_s},
            {u"KPI & Dashboard"_s, u"📊"_s, u"rose"_s, false, {}, false},
        };
        for (qsizetype i = 0; i < seeds.size(); ++i) {
            const BoardSeed& seed = seeds[i];
            // Boards and workstreams are paired by position, so both tables have to keep the same
            // order, and a further board needs a workstream at its position.
            const QString workstreamId = m_doc.workstreams[i]->id;
            m_doc.boards.append(makeRecord<Board>(boardFromTemplate(
                u"workstream"_s,
                [&](Board& board) {
                    board.title = seed.title;
                    board.icon = seed.icon;
                    board.color = seed.color;
                    board.workstreamId = workstreamId;
                    board.favorite = seed.favorite;
                    board.description = seed.description;
                    board.scrumEnabled = seed.scrum;
                },
                m_clock)));
        }
    }

    // The sprints follow one another without gaps, 14 days each: -34 to -21, -20 to -7, -6 to 7
    // and 8 to 21. Today therefore falls into the active one. Changing the length of one means
    // shifting its neighbours, and the completion days of the cards in the past sprints with them.
    void addSprints() {
        const QList<SprintSeed> seeds = {
            {u"Sprint 12"_s, u"Preventivi in PDF"_s, -34, -21, u"closed"_s, 40, 21, 24, 19},
            {u"Sprint 13"_s, u"Notifiche lead in tempo reale"_s, -20, -7, u"closed"_s, 26, 7, 26, 24},
            {u"Sprint 14"_s, u"Configuratore preventivi pronto per il pilota"_s, -6, 7, u"active"_s, 8, {}, {}, {}},
            {u"Sprint 15"_s, {}, 8, 21, u"planned"_s, 2, {}, {}, {}},
        };
        for (const SprintSeed& seed : seeds) {
            Sprint sprint;
            sprint.id = id(u"sp"_s);
            sprint.boardId = m_doc.boards[DealerPortal]->id;
            sprint.name = seed.name;
            sprint.goal = seed.goal;
            sprint.startDate = day(seed.startDay);
            sprint.endDate = day(seed.endDay);
            sprint.state = seed.state;
            sprint.createdAt = daysAgo(seed.createdDaysAgo);
            // The seeded values match the end days, 21 with -21 and 7 with -7, so a closed sprint
            // closes on its last day.
            if (seed.closedDaysAgo)
                sprint.closedAt = daysAgo(*seed.closedDaysAgo);
            // Both figures come from the seed and are not summed from cards; Sprint 12 has them
            // although no card seed belongs to it.
            sprint.committedPoints = seed.committed;
            sprint.completedPoints = seed.completed;
            m_doc.sprints.append(makeRecord<Sprint>(sprint));
        }
    }

    // Lanes come before initiatives because each initiative takes its lane's id from the list. The
    // roadmap joins the document at the end, when it is complete.
    void addRoadmap() {
        Roadmap roadmap;
        roadmap.id = id(u"r"_s);
        roadmap.title = u"Roadmap 2026"_s;
        roadmap.icon = u"🗺️"_s;
        roadmap.description = u"Iniziative principali per flusso."_s;
        roadmap.favorite = true;
        roadmap.zoom = u"month"_s;
        roadmap.view = u"timeline"_s;
        roadmap.createdAt = m_now;
        roadmap.updatedAt = m_now;

        const QList<LaneSeed> lanes = {
            {u"Portale Dealer"_s, u"periwinkle"_s, 0},
            {u"Onboarding"_s, u"teal"_s, 1},
            {u"Dati & KPI"_s, u"rose"_s, 2},
        };
        // The order of appending defines what the lane numbers in the initiative seeds mean.
        for (const LaneSeed& seed : lanes)
            roadmap.lanes.append({id(u"l"_s), seed.name, seed.color, m_doc.workstreams[seed.workstream]->id, {}});

        roadmap.milestones = {
            {id(u"m"_s), u"Pilota con 5 dealer"_s, day(21), u"rose"_s, {}},
            {id(u"m"_s), u"Release Q1"_s, day(75), u"periwinkle"_s, {}},
        };

        // Spans within a lane do not overlap, for example -30 to 14, 20 to 70 and 80 to 160 in the
        // first, so packBarRows gives each lane a single row.
        const QList<InitiativeSeed> initiatives = {
            {0, u"Configuratore preventivi"_s, -30, 14, u"in_progress"_s, u"now"_s,
             u"Preventivi configurabili con listini, promo e PDF brandizzato."_s},
            {0, u"Lead scoring"_s, 20, 70, u"planned"_s, u"next"_s, {}},
            {0, u"App mobile venditori"_s, 80, 160, u"idea"_s, u"later"_s, {}},
            {1, u"Self-onboarding guidato"_s, -14, 35, u"at_risk"_s, u"now"_s,
             u"Wizard di attivazione senza intervento del CSM."_s},
            {1, u"SSO aziendale"_s, 40, 90, u"planned"_s, u"next"_s, {}},
            {2, u"Dashboard KPI management"_s, -45, -5, u"done"_s, u"now"_s, {}},
            {2, u"Funnel di conversione"_s, 10, 60, u"planned"_s, u"next"_s, {}},
        };
        for (const InitiativeSeed& seed : initiatives) {
            Initiative initiative;
            initiative.id = id(u"i"_s);
            initiative.title = seed.title;
            initiative.description = seed.description;
            initiative.laneId = roadmap.lanes[seed.lane].id;
            initiative.start = day(seed.startDay);
            initiative.end = day(seed.endDay);
            initiative.status = seed.status;
            initiative.horizon = seed.horizon;
            // With autoProgress on, this stored value counts only while no card is linked: "App
            // mobile venditori" has none and reads 0.
            initiative.progress = seed.status == u"done" ? 100 : 0;
            initiative.autoProgress = true;
            initiative.createdAt = m_now;
            initiative.updatedAt = m_now;
            // Kept for addCards, which knows initiatives by title. A second initiative with the
            // same title would replace this id and draw its cards away.
            m_initiatives.insert(seed.title, initiative.id);
            roadmap.items.append(initiative);
        }
        m_doc.roadmaps.append(makeRecord<Roadmap>(roadmap));
    }

    void addCards() {
        // clang-format off
        const QList<CardSeed> seeds = {
            {.board = DealerPortal, .column = u"Completed"_s, .title = u"Modello dati listini e promo"_s,
             .type = u"story"_s, .points = 5, .sprint = Sprint14, .initiative = u"Configuratore preventivi"_s,
             .owner = Elena, .priority = u"high"_s, .completedDaysAgo = 5, .tag = u"Sviluppo"_s},
            {.board = DealerPortal, .column = u"Completed"_s, .title = u"API calcolo prezzo con sconti"_s,
             .type = u"story"_s, .points = 3, .sprint = Sprint14, .initiative = u"Configuratore preventivi"_s,
             .owner = Elena, .priority = u"high"_s, .completedDaysAgo = 3},
            {.board = DealerPortal, .column = u"Completed"_s, .title = u"Fix arrotondamento IVA"_s, .type = u"bug"_s,
             .points = 1, .sprint = Sprint14, .owner = Elena, .priority = u"urgent"_s, .completedDaysAgo = 2,
             .tag = u"Sviluppo"_s},
            {.board = DealerPortal, .column = u"In Progress"_s, .title = u"UI step “Accessori” del configuratore"_s,
             .type = u"story"_s, .points = 5, .sprint = Sprint14, .initiative = u"Configuratore preventivi"_s,
             .owner = Tommaso, .priority = u"high"_s, .dueDay = 3, .tag = u"Sviluppo"_s,
             .checklist = {{u"Wireframe"_s, true}, {u"Componenti"_s, true}, {u"Responsive"_s, false}}},
            {.board = DealerPortal, .column = u"In Progress"_s, .title = u"Generazione PDF preventivo brandizzato"_s,
             .type = u"story"_s, .points = 3, .sprint = Sprint14, .initiative = u"Configuratore preventivi"_s,
             .owner = Me, .priority = u"medium"_s, .dueDay = 5},
            {.board = DealerPortal, .column = u"Need Info"_s, .title = u"Regole promo per dealer multi-brand"_s,
             .type = u"story"_s, .points = 3, .sprint = Sprint14, .initiative = u"Configuratore preventivi"_s,
             .owner = Me, .priority = u"high"_s, .tag = u"Decisione"_s,
             .waitingFor = u"Bruno (Sales): conferma regole cumulabilità promo"_s},
            {.board = DealerPortal, .column = u"Ready"_s, .title = u"Salvataggio bozza preventivo"_s,
             .type = u"story"_s, .points = 2, .sprint = Sprint14, .initiative = u"Configuratore preventivi"_s,
             .owner = Elena, .priority = u"medium"_s},
            {.board = DealerPortal, .column = u"Ready"_s, .title = u"Tracciamento eventi configuratore"_s,
             .type = u"task"_s, .points = 2, .sprint = Sprint14, .owner = Nadia, .priority = u"low"_s,
             .tag = u"Analisi"_s},
            {.board = DealerPortal, .column = u"New"_s, .title = u"Import massivo listini da Excel"_s,
             .type = u"feature"_s, .points = 8, .initiative = u"Configuratore preventivi"_s, .priority = u"medium"_s,
             .description = u"<p>I dealer caricano oggi i listini a mano: serve un import da file con validazione.</p>"_s},
            {.board = DealerPortal, .column = u"New"_s, .title = u"Punteggio lead da sorgente e comportamento"_s,
             .type = u"epic"_s, .points = 13, .initiative = u"Lead scoring"_s, .priority = u"medium"_s},
            {.board = DealerPortal, .column = u"Ready"_s, .title = u"Filtro preventivi per stato"_s,
             .type = u"story"_s, .points = 2, .owner = Tommaso, .priority = u"low"_s},
            {.board = DealerPortal, .column = u"New"_s, .title = u"Spike: firma elettronica preventivi"_s,
             .type = u"spike"_s, .points = 3, .priority = u"low"_s, .tag = u"Analisi"_s},
            {.board = DealerPortal, .column = u"Completed"_s, .title = u"Notifiche push nuovi lead"_s,
             .type = u"story"_s, .points = 8, .sprint = Sprint13, .owner = Elena, .completedDaysAgo = 9},
            {.board = DealerPortal, .column = u"Completed"_s, .title = u"Centro notifiche nel portale"_s,
             .type = u"story"_s, .points = 5, .sprint = Sprint13, .owner = Tommaso, .completedDaysAgo = 10},
            {.board = OnboardingV2, .column = u"In Progress"_s, .title = u"Wizard di attivazione — step anagrafica"_s,
             .type = u"story"_s, .points = 5, .initiative = u"Self-onboarding guidato"_s, .owner = Elena,
             .priority = u"high"_s, .dueDay = -1},
            {.board = OnboardingV2, .column = u"Need Info"_s, .title = u"Template email di benvenuto"_s,
             .type = u"task"_s, .initiative = u"Self-onboarding guidato"_s, .owner = Me, .priority = u"medium"_s,
             .waitingFor = u"Marketing: tono di voce e copy definitivi"_s},
            {.board = OnboardingV2, .column = u"Ready"_s, .title = u"Checklist documenti per tipo cliente"_s,
             .type = u"story"_s, .points = 3, .initiative = u"Self-onboarding guidato"_s, .priority = u"medium"_s},
            {.board = OnboardingV2, .column = u"New"_s, .title = u"Integrazione SSO (SAML)"_s, .type = u"epic"_s,
             .points = 13, .initiative = u"SSO aziendale"_s, .priority = u"low"_s},
            {.board = OnboardingV2, .column = u"Completed"_s, .title = u"Mappatura flusso attuale con CSM"_s,
             .type = u"task"_s, .initiative = u"Self-onboarding guidato"_s, .owner = Me, .completedDaysAgo = 12},
            {.board = KpiDashboard, .column = u"Completed"_s, .title = u"Dashboard KPI per il management"_s,
             .type = u"feature"_s, .initiative = u"Dashboard KPI management"_s, .owner = Nadia,
             .completedDaysAgo = 6},
            {.board = KpiDashboard, .column = u"In Progress"_s, .title = u"Definizione metriche di funnel"_s,
             .type = u"task"_s, .initiative = u"Funnel di conversione"_s, .owner = Nadia, .priority = u"medium"_s,
             .dueDay = 2},
            {.board = KpiDashboard, .column = u"Need Info"_s, .title = u"Accesso dati CRM"_s, .type = u"task"_s,
             .initiative = u"Funnel di conversione"_s, .owner = Me, .priority = u"high"_s,
             .waitingFor = u"IT: credenziali di sola lettura sul CRM"_s},
            {.board = KpiDashboard, .column = u"New"_s, .title = u"Report settimanale automatico via email"_s,
             .type = u"feature"_s, .priority = u"low"_s},
        };
        // clang-format on

        for (qsizetype i = 0; i < seeds.size(); ++i) {
            const CardSeed& seed = seeds[i];
            // Counts from 1, so the first card gets rank 1000 and not 0.
            const int k = int(i) + 1;
            const Board& board = *m_doc.boards[seed.board];
            // Spreads creation over 10 to 16 days ago: card 1 gives 1000 % 7 + 10 = 16, card 2
            // gives 15, card 7 gives 10. The value depends on the position in the table, and
            // completion must not come before it: card 14 is created and completed 10 days ago,
            // card 19 both 12 days ago. Check these when inserting or moving seeds.
            const qint64 created = daysAgo(k * 1000 % 7 + 10);

            Card card;
            card.id = id(u"c"_s);
            card.boardId = board.id;
            card.title = seed.title;
            // Looked up on the card's own board. A misspelt column name raises no error and leaves
            // the status empty.
            card.status = columnId(board, seed.column);
            // Ranks rise through the whole table, so the cards of one column keep their seed
            // order, with gaps where other columns come between.
            card.rank = k * 1000;
            card.ownerId = personId(seed.owner);
            if (!seed.priority.isEmpty())
                card.priority = seed.priority;
            card.type = seed.type;
            card.points = seed.points;
            if (seed.sprint != Backlog)
                card.sprintId = m_doc.sprints[seed.sprint]->id;
            // An unknown title would yield an empty id, a link that leads to no initiative. The
            // links feed initiativeProgress: "Self-onboarding guidato" has cards without points,
            // so its cards count equally there, while those of "Configuratore preventivi" are
            // weighted by points.
            if (!seed.initiative.isEmpty())
                card.epicId = m_initiatives.value(seed.initiative);
            // As with columns, the seed names the tag and the board supplies its id.
            if (!seed.tag.isEmpty())
                card.tags = {tagId(board, seed.tag)};
            // Tests whether a day is given, not whether it differs from 0.
            if (seed.dueDay)
                card.dueDate = day(*seed.dueDay);
            card.description = seed.description;
            for (const CheckSeed& check : seed.checklist)
                card.checklist.append({id(u"k"_s), check.text, check.done, {}});
            // The history entry carries the same instant as createdAt, so the two do not
            // contradict each other.
            card.activity = {{created, u"Creata in “%1”"_s.arg(board.title), {}}};
            card.waitingFor = seed.waitingFor;
            // For the cards of the past and running sprints the seeded day lies within the sprint:
            // 9 and 10 days ago fall in Sprint 13, which spans -20 to -7.
            if (seed.completedDaysAgo)
                card.completedAt = daysAgo(*seed.completedDaysAgo);
            card.createdAt = created;
            card.updatedAt = m_now;
            m_doc.cards.append(makeRecord<Card>(card));
        }
    }

    // The call note has to be appended first, because addTodos takes the first note as the source
    // of its linked to-dos.
    void addNotes() {
        const QString me = m_doc.people[Me]->id;
        const QString elena = m_doc.people[Elena]->id;
        const QString tommaso = m_doc.people[Tommaso]->id;

        Note call = newNote(u"Call con Elena — allineamento sprint 14"_s, u"call"_s, 1);
        call.workstreamId = m_doc.workstreams[0]->id;
        call.boardId = m_doc.boards[DealerPortal]->id;
        call.participants = {me, elena};
        // A text in UTC, unlike the millisecond fields, but derived from the same moment as the
        // note's createdAt.
        call.meetingAt = isoInstant(daysAgo(1));
        call.pinned = true;
        // Uses the same element structure that the note readers look for: headings split the
        // sections, and only the last list consists of task items.
        call.content =
            heading(u"Contesto"_s) +
            paragraph(u"Metà sprint: il configuratore è in linea, ma le regole promo sono bloccate lato Sales."_s) +
            heading(u"Appunti"_s) +
            htmlList(u"ul"_s,
                     {u"API prezzi chiusa, test ok su 3 listini reali"_s, u"UI accessori: manca solo il responsive"_s,
                      u"Rischio: senza regole promo il pilota slitta"_s}) +
            heading(u"Decisioni"_s) +
            htmlList(u"ul"_s, {u"Per il pilota promo <mark>non cumulabili</mark>, si rivede in Sprint 15"_s}) +
            heading(u"Action item"_s) +
            taskList({{kCallTasks[0], false}, {kCallTasks[1], false}, {kCallTasks[2], true}});
        m_doc.notes.append(makeRecord<Note>(call));

        Note refinement = newNote(u"Refinement backlog Dealer"_s, u"meeting"_s, 4);
        refinement.workstreamId = m_doc.workstreams[0]->id;
        refinement.participants = {me, elena, tommaso};
        refinement.meetingAt = isoInstant(daysAgo(4));
        refinement.content =
            heading(u"Agenda"_s) + htmlList(u"ol"_s, {u"Import listini da Excel"_s, u"Lead scoring"_s}) +
            heading(u"Discussione"_s) +
            paragraph(u"L’import è prioritario per i dealer multi-brand. Il lead scoring va dopo il pilota."_s) +
            heading(u"Action item"_s) + taskList({{u"Stimare import listini con Elena"_s, false}});
        m_doc.notes.append(makeRecord<Note>(refinement));

        Note ideas = newNote(u"Idee per la dashboard KPI"_s, u"idea"_s, 8);
        ideas.workstreamId = m_doc.workstreams[2]->id;
        ideas.content = paragraph(u"Tre numeri in alto, niente di più:"_s) +
                        htmlList(u"ul"_s, {u"Preventivi creati / settimana"_s, u"Tasso di conversione lead → ordine"_s,
                                           u"Tempo medio di onboarding"_s}) +
                        u"<blockquote>"_s +
                        paragraph(u"Se serve scrollare per capire come va, la dashboard ha fallito."_s) +
                        u"</blockquote>"_s;
        m_doc.notes.append(makeRecord<Note>(ideas));
    }

    void addTodos() {
        const QList<std::pair<QString, QString>> lists = {{u"Lavoro"_s, u"💼"_s}, {u"Follow-up"_s, u"📨"_s}};
        // Runs parallel to the lists above. It is a plain array without bounds checks, so each
        // added list needs a colour here too.
        const QString colors[] = {u"periwinkle"_s, u"rose"_s};
        for (qsizetype i = 0; i < lists.size(); ++i) {
            TodoList list;
            list.id = id(u"tl"_s);
            list.name = lists[i].first;
            list.icon = lists[i].second;
            list.color = colors[i];
            list.order = double(i);
            list.createdAt = m_now;
            m_doc.todoLists.append(makeRecord<TodoList>(list));
        }
        constexpr int kWork = 0;
        constexpr int kFollowUp = 1;
        constexpr int kInbox = -1;

        const QList<TodoSeed> seeds = {
            {kCallTasks[0], kFollowUp, 0, u"high"_s, true},
            {kCallTasks[1], kWork, 3, u"medium"_s, true},
            {u"Rivedere le stime dello Sprint 15"_s, kWork, {}, {}, false, true},
            {u"Chiedere a IT le credenziali CRM"_s, kFollowUp, 1},
            {u"Leggere il report NPS di settembre"_s, kInbox},
            {kCallTasks[2], kWork, {}, {}, false, false, 1},
        };
        // Position 0 is the call note, by the order in addNotes.
        const QString callNoteId = m_doc.notes[0]->id;
        for (qsizetype i = 0; i < seeds.size(); ++i) {
            const TodoSeed& seed = seeds[i];
            Todo todo;
            todo.id = id(u"t"_s);
            todo.title = seed.title;
            // The test guards the lookup, since -1 is no position; an Inbox to-do keeps its listId
            // unset.
            if (seed.list != kInbox)
                todo.listId = m_doc.todoLists[seed.list]->id;
            // A due day of 0 passes this test and gives today's date, as for the first seed.
            if (seed.dueDay)
                todo.dueDate = day(*seed.dueDay);
            if (!seed.priority.isEmpty())
                todo.priority = seed.priority;
            if (seed.fromCallNote)
                todo.noteId = callNoteId;
            // Stores the date rather than a flag, so the entry refers to this particular day.
            if (seed.myDay)
                todo.myDay = m_today;
            // Both fields are set together, so a done to-do has a completion time and an open one
            // does not.
            if (seed.doneDaysAgo) {
                todo.done = true;
                todo.doneAt = daysAgo(*seed.doneDaysAgo);
            }
            // Numbered across the whole table, so a single list has gaps: the to-dos of kWork get
            // 1, 2 and 5.
            todo.order = double(i);
            todo.createdAt = m_now;
            m_doc.todos.append(makeRecord<Todo>(todo));
        }
    }

    // Fills only what the notes have in common and stores nothing; the caller adds links and
    // content and then appends the note. Creation and update time are equal, so a sample note
    // looks unedited.
    Note newNote(const QString& title, const QString& kind, int daysAgoCreated) const {
        Note note;
        note.id = id(u"n"_s);
        note.title = title;
        note.kind = kind;
        note.createdAt = daysAgo(daysAgoCreated);
        note.updatedAt = note.createdAt;
        return note;
    }

    // Milliseconds are included: 0 gives 1970-01-01T00:00:00.000Z.
    static QString isoInstant(qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms).toUTC().toString(Qt::ISODateWithMs); // toUTC: the suffix Z
    }

    // Compares the exact name, including case, and takes the first match; without one the result
    // is an empty string.
    static QString columnId(const Board& board, const QString& name) {
        for (const Column& column : board.statuses) {
            if (column.name == name)
                return column.id;
        }
        return {};
    }

    // Same lookup as columnId, over the board's tags and by their value.
    static QString tagId(const Board& board, const QString& value) {
        for (const ChoiceOption& tag : board.tags) {
            if (tag.value == value)
                return tag.id;
        }
        return {};
    }

    const Clock& m_clock;
    const qint64 m_now;
    const QString m_today;
    const QString m_userName;
    // Both result and lookup source during the build: later steps read back the ids of the records
    // already in it.
    WorkspaceDocument m_doc;
    QHash<QString, QString> m_initiatives; // title -> id
};

} // namespace

// A fresh builder per call gives each workspace its own generated ids and its own reading of
// today; it ends with the expression, so the clock is needed only during the call.
WorkspaceDocument sampleWorkspace(const QString& userName, const Clock& clock) {
    return SampleBuilder(userName, clock).build();
}

} // namespace velaro
