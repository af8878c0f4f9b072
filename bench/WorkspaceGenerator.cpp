#include "bench/WorkspaceGenerator.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QTimeZone>

#include <numeric>
#include <random>
#include <span>

namespace velaro {

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kNowMs = 1741078800000; // the generated workspace's "now": 2025-03-04 10:00 in Rome
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
constexpr int kHistoryDays = 540; // how far back the oldest records go

// The calendar day of kNowMs, as dates without a time are counted from here. Both constants have
// to move together, or sprints and due dates would no longer fit the timestamps.
QDate today() {
    return QDate(2025, 3, 4);
}

using Words = std::span<const QStringView>;

// clang-format off
constexpr QStringView kColors[] = {u"stone", u"lilac", u"cream", u"blush", u"rose", u"mint", u"teal", u"sky",
                                   u"periwinkle"};
constexpr QStringView kPriorities[] = {u"urgent", u"high", u"medium", u"low"};
constexpr QStringView kCardTypes[] = {u"epic", u"feature", u"story", u"task", u"bug", u"spike"};
// The values have exact binary forms, 0.5 included, so they are stored without rounding.
constexpr double kStoryPoints[] = {0, 0.5, 1, 2, 3, 5, 8, 13, 21};
constexpr QStringView kWorkstreamRoles[] = {u"owner", u"competenza", u"supporto", u"osservatore"};
// Entries are drawn with equal chance, so repeating one weights it: "attivo" comes up in 3 of 5
// draws.
constexpr QStringView kWorkstreamStates[] = {u"attivo", u"attivo", u"attivo", u"in_pausa", u"chiuso"};
constexpr QStringView kInitiativeStates[] = {u"idea", u"planned", u"in_progress", u"at_risk", u"done"};
constexpr QStringView kHorizons[] = {u"now", u"next", u"later"};
// "month" is listed twice and so is drawn half of the time.
constexpr QStringView kZooms[] = {u"week", u"month", u"month", u"quarter"};
constexpr QStringView kTodoPriorities[] = {u"high", u"medium", u"low"};
constexpr QStringView kIcons[] = {u"🚀", u"📋", u"🧩", u"📣", u"🤝", u"⚙️", u"📊", u"🛠️", u"💡", u"🎯", u"🐞",
                                  u"📦", u"🌱", u"🔒", u"🧪", u"📱", u"💻", u"🗂️", u"🧑‍💻", u"✨"};

// The verbs, objects, qualifiers, subjects, predicates and deadlines are put into HTML without
// escaping. They must therefore contain no "&" or "<".
constexpr QStringView kVerbs[] = {
    u"Aggiornare", u"Rivedere", u"Preparare", u"Migrare", u"Correggere", u"Integrare", u"Analizzare",
    u"Documentare", u"Ottimizzare", u"Verificare", u"Definire", u"Automatizzare", u"Semplificare", u"Progettare",
    u"Testare", u"Rilasciare", u"Ridisegnare", u"Misurare"};
constexpr QStringView kObjects[] = {
    u"il flusso di onboarding", u"la pagina di checkout", u"l’esportazione CSV", u"le notifiche push",
    u"il report mensile", u"la ricerca per etichetta", u"il calendario condiviso", u"l’integrazione con Slack",
    u"i permessi dei workspace", u"la sincronizzazione offline", u"il modulo di contatto", u"la dashboard vendite",
    u"l’API degli ordini", u"il processo di fatturazione", u"la guida utente", u"i test end-to-end",
    u"la newsletter di aprile", u"il listino prezzi", u"la landing page della campagna", u"il contratto quadro",
    u"l’accesso con SSO", u"la gestione dei resi", u"il piano editoriale", u"la migrazione del database"};
// Three of the twelve entries are empty, so a quarter of the draws add no qualifier. The others
// begin with their own space, since the callers add none before them.
constexpr QStringView kQualifiers[] = {
    u"", u"", u"", u" per i clienti business", u" su mobile", u" prima del rilascio", u" in modalità scura",
    u" per il team vendite", u" (fase 2)", u" — versione \"light\"", u" per la demo di giovedì",
    u" con il fornitore"};
constexpr QStringView kSubjects[] = {
    u"Il team", u"Il cliente", u"Marketing", u"Il fornitore", u"La direzione", u"Il gruppo di supporto",
    u"L’ufficio legale", u"Il responsabile IT", u"Chi segue l’account", u"Il partner tecnologico"};
constexpr QStringView kPredicates[] = {
    u"ha confermato", u"chiede di rivedere", u"propone di anticipare", u"segnala un problema con",
    u"vuole chiarire", u"ha già validato", u"deve ancora approvare", u"suggerisce di semplificare",
    u"teme ritardi per", u"ha stimato"};
// Like the qualifiers, each non-empty entry brings its own leading space or punctuation. The
// closing full stop is added by sentence().
constexpr QStringView kDeadlines[] = {
    u"", u" entro venerdì", u" entro fine mese", u" prima della demo", u" per il prossimo sprint",
    u" dopo l’estate", u", se il budget lo consente", u": perché è così urgente?"};
// One name contains "&", so these go into plain-text fields only: titles, option names and
// waitingFor.
constexpr QStringView kClients[] = {
    u"Acme S.p.A.", u"Bottega Verde", u"Rossi & Figli", u"Studio Lumen", u"Comune di Torino", u"Ferramenta Gallo",
    u"Caffè Nero", u"Officine Meccaniche Riva"};
// Some entries contain line breaks, backslashes or characters beyond the basic plane, so the
// serialiser has to escape and encode them.
constexpr QStringView kComments[] = {
    u"Ok per me, procediamo.", u"Ho aggiunto i dettagli nella descrizione.",
    u"Serve un parere di @Marco prima di chiudere.", u"Rimandato: aspettiamo la risposta del cliente.",
    u"Fatto un primo giro di test:\n- Chrome ok\n- Safari da verificare",
    u"Il file è in \\\\server\\condivisa\\report.xlsx", u"Perché non riusiamo il componente esistente?",
    u"👍 bel lavoro!", u"Stima rivista: 3 giorni invece di 2."};
constexpr QStringView kChecklistTexts[] = {
    u"Raccogliere i requisiti", u"Bozza di design", u"Revisione con il cliente", u"Implementazione",
    u"Test su staging", u"Aggiornare la documentazione", u"Comunicare il rilascio", u"Chiudere il ticket",
    u"Verificare l’accessibilità", u"Misurare le metriche dopo una settimana"};
constexpr QStringView kBoardTitles[] = {
    u"Sviluppo app", u"Sito web", u"Campagne digitali", u"Supporto clienti", u"Design system",
    u"Infrastruttura cloud", u"Onboarding clienti", u"Selezione personale", u"Contabilità", u"Eventi e fiere",
    u"Contenuti blog", u"Integrazioni partner", u"Sicurezza", u"Ricerca utenti", u"Piano editoriale"};
constexpr QStringView kTags[] = {
    u"Frontend", u"Backend", u"Mobile", u"UX", u"Performance", u"Sicurezza", u"Debito tecnico", u"Cliente chiave",
    u"Quick win", u"Documentazione", u"Legale", u"Da discutere", u"Accessibilità", u"Dati"};
constexpr QStringView kTodoVerbs[] = {
    u"Chiamare Marco per", u"Scrivere a Chiara per", u"Rispondere alla mail per", u"Preparare le slide per",
    u"Inviare il preventivo per", u"Controllare", u"Prenotare la sala per discutere", u"Leggere la proposta per",
    u"Ricordare a Sara", u"Rivedere"};
constexpr QStringView kNoteTopics[] = {
    u"allineamento sprint", u"retrospettiva", u"kick-off progetto", u"revisione budget", u"piano di lancio",
    u"stato integrazioni", u"feedback beta", u"priorità del trimestre"};
// Used inside href attributes as they stand, so a link with a quote or "&" would have to be
// escaped first.
constexpr QStringView kLinks[] = {
    u"https://wiki.example.it/progetti/velaro?tab=specifiche", u"https://figma.example.com/file/a1B2c3/Checkout",
    u"https://docs.example.it/d/1xYz/edit#heading=h.4k2", u"https://github.example.com/acme/app/pull/482"};
// clang-format on

struct ColumnSpec {
    QStringView name;
    // Drives the generated content: "doing" columns may get a number, "blocked" cards get
    // waitingFor and "done" cards get completedAt.
    QStringView category;
    QStringView color;
};

// Used for boards with scrum enabled. Two columns share the category "doing", so code must not
// treat a category as unique within a board.
constexpr ColumnSpec kScrumColumns[] = {{u"Backlog", u"todo", u"stone"},    {u"Pronto", u"ready", u"sky"},
                                        {u"In corso", u"doing", u"cream"},  {u"In revisione", u"doing", u"lilac"},
                                        {u"Bloccato", u"blocked", u"rose"}, {u"Fatto", u"done", u"mint"}};
constexpr ColumnSpec kKanbanColumns[] = {{u"Da fare", u"todo", u"sky"},
                                         {u"In corso", u"doing", u"cream"},
                                         {u"In attesa", u"blocked", u"blush"},
                                         {u"Completato", u"done", u"mint"}};
constexpr ColumnSpec kPipelineColumns[] = {{u"Nuove richieste", u"todo", u"stone"},
                                           {u"Da valutare", u"ready", u"periwinkle"},
                                           {u"In lavorazione", u"doing", u"cream"},
                                           {u"In verifica", u"doing", u"teal"},
                                           {u"Chiuse", u"done", u"mint"}};
// Index 0 is the scrum set. addBoards draws index 1 or 2 for the other boards, so the order here
// matters, and a fourth set would need a wider draw there.
constexpr std::span<const ColumnSpec> kColumnSets[] = {kScrumColumns, kKanbanColumns, kPipelineColumns};

struct PropertySpec {
    QStringView name;
    QStringView type;
    // Filled for "select" and "multiSelect", empty for the rest. propertyValue picks from the
    // options of these two types and needs at least one.
    Words options;
};

constexpr QStringView kComponentOptions[] = {u"API", u"App iOS", u"App Android", u"Web", u"Database", u"Pagamenti"};
constexpr QStringView kRiskOptions[] = {u"Basso", u"Medio", u"Alto"};

// The types match the branches of propertyValue, with "text" taking its final fallback. A new type
// without a branch there would get a sentence as its value.
constexpr PropertySpec kProperties[] = {{u"Cliente", u"select", kClients},
                                        {u"Componenti", u"multiSelect", kComponentOptions},
                                        {u"Stima (ore)", u"number", {}},
                                        {u"Consegna al cliente", u"date", {}},
                                        {u"Revisore", u"person", {}},
                                        {u"Approvato", u"checkbox", {}},
                                        {u"Specifica", u"url", {}},
                                        {u"Referente", u"email", {}},
                                        {u"Telefono referente", u"phone", {}},
                                        {u"Note interne", u"text", {}},
                                        {u"Rischio", u"select", kRiskOptions},
                                        {u"Budget (€)", u"number", {}}};

// Some entries have an empty email or role, so the generated people include records with blank
// fields.
struct PersonSpec {
    QStringView name;
    QStringView role;
    QStringView email;
    QStringView userId; // team members only
};

// The first entry becomes the user: addPeople sets isMe on it and run() takes the user name from
// it.
constexpr PersonSpec kPeople[] = {{u"Giulia Neri", u"Product manager", u"giulia.neri@example.it", {}},
                                  {u"Marco Bianchi", u"Sviluppatore backend", u"marco.bianchi@example.it", {}},
                                  {u"Chiara Romano", u"UX designer", u"chiara.romano@example.it", {}},
                                  {u"Luca Esposito", u"Sviluppatore frontend", u"", {}},
                                  {u"Francesca Colombo", u"Marketing manager", u"f.colombo@example.it", {}},
                                  {u"Alessandro Ricci", u"Customer success", u"", {}},
                                  {u"Sara Marino", u"QA engineer", u"sara.marino@example.it", {}},
                                  {u"Elena Bruno", u"Responsabile vendite", u"elena.bruno@example.it", u"42"},
                                  {u"Paolo Gallo", u"", u"", u"57"}};

struct WorkstreamSpec {
    QStringView name;
    QStringView icon;
    QStringView description;
};

constexpr WorkstreamSpec kWorkstreams[] = {{u"Prodotto", u"🚀", u"Evoluzione dell’app e del sito"},
                                           {u"Marketing", u"📣", u"Campagne, contenuti e lanci"},
                                           {u"Clienti", u"🤝", u"Supporto e customer success"},
                                           {u"Operazioni", u"⚙️", u"Processi interni, fornitori e infrastruttura"},
                                           {u"Persone", u"👥", u"Selezione, onboarding e formazione"},
                                           {u"Finanza", u"📊", u"Budget, fatturazione e reportistica"}};

struct TodoListSpec {
    QStringView name;
    QStringView icon;
};

// The table is fixed and not empty, which lets addTodos pick a list without a check.
constexpr TodoListSpec kTodoLists[] = {{u"Lavoro", u"💼"},     {u"Personale", u"🏠"},
                                       {u"Da leggere", u"📚"}, {u"Follow-up clienti", u"📞"},
                                       {u"Idee", u"💡"},       {u"Nuova lista", u"📌"}};

// Texts made of several random draws are joined from a braced list, which is evaluated left to right (the operands
// of + are not): a seed must give the same text whatever the compiler.
QString join(std::initializer_list<QStringView> parts) {
    QString text;
    for (QStringView part : parts) {
        text += part;
    }
    return text;
}

// mt19937_64 is specified bit for bit, the standard distributions are not: drawing from the engine directly keeps
// the output identical across standard libraries.
class Random {
public:
    // The engine is the only source of randomness, so the seed alone decides the sequence.
    explicit Random(quint64 seed) : m_engine(seed) {}

    // Returns 0 to n - 1 and needs n above 0, as the remainder by zero is undefined. Each call
    // takes exactly one number from the engine, even for n = 1.
    int below(int n) { return int(m_engine() % quint64(n)); }
    // Both ends are included: between(3, 8) is 3 + below(6), so 3 to 8. between(0, 0) returns 0
    // but still uses up a draw.
    int between(int low, int high) { return low + below(high - low + 1); }
    // For spans in milliseconds, which exceed an int: 540 days are 46656000000 ms.
    qint64 below64(qint64 n) { return qint64(m_engine() % quint64(n)); }
    // percent(30) is true for the draws 0 to 29 out of 0 to 99.
    bool percent(int p) { return below(100) < p; }

    // The three overloads take one draw and return a reference into the container, valid while
    // that container is unchanged. An empty container is not allowed, since below(0) has no
    // result.
    template <class T> const T& pick(std::span<const T> items) { return items[size_t(below(int(items.size())))]; }
    template <class T> const T& pick(const QList<T>& items) { return items[below(int(items.size()))]; }
    template <class T> const Ptr<T>& pick(const RecordList<T>& items) { return items[below(int(items.size()))]; }

    // `count` different indices below n, in drawing order.
    QList<int> distinct(int n, int count) {
        QList<int> indices(n);
        std::iota(indices.begin(), indices.end(), 0);
        // Asking for more than there are gives all indices in shuffled order. With n = 0 the
        // result is empty and nothing is drawn.
        count = std::min(count, n);
        // A partial shuffle: each step swaps a random index from the rest into place i, so no
        // index repeats. With n = 5 and count = 2, draws of 3 and 3 turn 0 1 2 3 4 into 3 1 2 0 4
        // and then 3 0 2 1 4, giving 3 and 0.
        for (int i = 0; i < count; ++i) {
            std::swap(indices[i], indices[between(i, n - 1)]);
        }
        indices.resize(count);
        return indices;
    }

private:
    std::mt19937_64 m_engine;
};

// What addCards needs to know about a board but the document does not hold in this form. The
// sprint ids stay empty for boards without scrum.
struct BoardInfo {
    QStringList sprintIds;
    QHash<QString, double> nextRank; // per column: cards are appended in rank order
};

// Collects the document in m_doc while the add methods run. The ids, the ranks and the lists build
// up over one run, so an instance is meant for a single run().
class Generator {
public:
    explicit Generator(const WorkspaceShape& shape) : m_shape(shape), m_random(shape.seed) {}

    WorkspaceDocument run();

private:
    QString makeId(QStringView prefix, qint64 at);
    // Results lie after kNowMs minus the given days and up to kNowMs itself, never in the future.
    qint64 instantWithin(int days) { return kNowMs - m_random.below64(qint64(days) * kDayMs); }
    // Includes both `at` and kNowMs. `at` must not be later than kNowMs, or the range would be
    // empty or negative; for `at` equal to kNowMs it returns `at`. Chaining calls keeps times in
    // order, as in created, then updated.
    qint64 instantAfter(qint64 at) { return at + m_random.below64(kNowMs - at + 1); }
    // Negative values are past days: dateText(-3) is "2025-03-01".
    QString dateText(int daysFromToday) const { return today().addDays(daysFromToday).toString(Qt::ISODate); }
    QString color() { return m_random.pick(Words(kColors)).toString(); }
    QString icon() { return m_random.pick(Words(kIcons)).toString(); }
    // The argument is evaluated before the percentage is drawn, so its own draws are used up even
    // when the value is thrown away. The number of draws therefore does not depend on whether the
    // value is kept.
    Nullable<QString> maybe(int percent, QString value) {
        return m_random.percent(percent) ? Nullable<QString>(std::move(value)) : std::nullopt;
    }
    // Needs addPeople to have run, as an empty list cannot be picked from.
    QString personId() { return m_random.pick(m_doc.people)->id; }
    // Needs addWorkstreams to have run, for the same reason.
    QString workstreamId() { return m_random.pick(m_doc.workstreams)->id; }

    QString cardTitle();
    QString sentence();
    QString paragraph(int sentences);
    QString bulletList(QStringView tag, int items);
    QString taskList(int items);
    QString cardDescription();
    QString noteContent(QStringView kind);
    QList<ChecklistItem> checklist(int maxItems, qint64 at);
    QList<ChoiceOption> options(Words values, int count, qint64 at);

    void addPeople();
    void addWorkstreams();
    void addRoadmaps();
    void addBoards();
    QList<BoardView> views(const Board& board);
    QList<CardTemplate> cardTemplates(const Board& board);
    void addSprints(const Board& board, BoardInfo& info);
    void addCards();
    QJsonValue propertyValue(const PropertyDef& property);
    void addNotes();
    void addTodoLists();
    void addTodos();

    // A reference, so the shape has to outlive the generator; generateWorkspace uses both within
    // one expression.
    const WorkspaceShape& m_shape;
    Random m_random;
    // One counter for all prefixes, so ids made for different kinds of record also get different
    // counter values.
    int m_ids = 0;
    WorkspaceDocument m_doc;
    QList<BoardInfo> m_boards; // parallel to m_doc.boards
    // Gathered across the roadmaps, so that addCards can link a card to an initiative without
    // walking them. Empty when no roadmaps were asked for.
    QStringList m_initiativeIds;
};

QString Generator::makeId(QStringView prefix, qint64 at) {
    // The shape of newId's ids: prefix, time in base 36, a four-digit base-36 counter, five random digits.
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Padding keeps the counter at four digits: 37 is "11" in base 36 and becomes "0011". It wraps
    // after 36^4 = 1679616 ids, from where the time and the random digits have to keep ids apart.
    QString id = join(
        {prefix, QString::number(at, 36), QString::number(m_ids++ % (36 * 36 * 36 * 36), 36).rightJustified(4, u'0')});
    // One draw per digit, in separate statements, so the order of the draws is fixed.
    for (int i = 0; i < 5; ++i) {
        id += QLatin1Char(kDigits[m_random.below(36)]);
    }
    return id;
}

// Three draws. An empty qualifier leaves no stray space at the end, as in "Rivedere la guida
// utente".
QString Generator::cardTitle() {
    return join(
        {m_random.pick(Words(kVerbs)), u" ", m_random.pick(Words(kObjects)), m_random.pick(Words(kQualifiers))});
}

// Five draws, and plain text rather than HTML. It serves both as a description by itself and as
// the content of the paragraphs below.
QString Generator::sentence() {
    return join({m_random.pick(Words(kSubjects)), u" ", m_random.pick(Words(kPredicates)), u" ",
                 m_random.pick(Words(kObjects)), m_random.pick(Words(kQualifiers)), m_random.pick(Words(kDeadlines)),
                 u"."});
}

// Sentences with the marks the editor writes: bold, italic, inline code and links.
QString Generator::paragraph(int sentences) {
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < sentences; ++i) {
        if (i > 0) {
            html += u' ';
        }
        // Four of the eight outcomes add a mark or a link, so about half of the sentences stay
        // plain. The choice is drawn before the sentence itself.
        switch (m_random.below(8)) {
        case 0:
            html += join({u"<strong>", sentence(), u"</strong>"});
            break;
        case 1:
            html += join({u"<em>", sentence(), u"</em>"});
            break;
        case 2:
            // The sentence stands before the link in the list, so its five draws come first.
            html += join({sentence(), u" Vedi <a href=\"", m_random.pick(Words(kLinks)), u"\">la specifica</a>."});
            break;
        case 3:
            // The ampersand is written as an entity because this text is already HTML.
            html += join({sentence(), u" Campo <code>customer_id</code> &amp; <code>order_ref</code>."});
            break;
        default:
            html += sentence();
        }
    }
    return html + u"</p>"_s;
}

// `tag` is "ul" or "ol" and is used for both the opening and the closing tag. Each item holds a
// whole paragraph, not bare text.
QString Generator::bulletList(QStringView tag, int items) {
    QString html = join({u"<", tag, u">"});
    for (int i = 0; i < items; ++i) {
        html += join({u"<li>", paragraph(1), u"</li>"});
    }
    return html + join({u"</", tag, u">"});
}

// A task list as the rich-text editor stores it.
QString Generator::taskList(int items) {
    QString html = QStringLiteral(R"(<ul data-type="taskList">)");
    for (int i = 0; i < items; ++i) {
        // Drawn before the text, and used for both data-checked and the checkbox, so the two
        // agree.
        const bool checked = m_random.percent(40);
        html += join({checked ? QStringView(uR"(<li data-type="taskItem" data-checked="true"><label><input )"
                                            uR"(type="checkbox" checked="checked">)")
                              : QStringView(uR"(<li data-type="taskItem" data-checked="false"><label><input )"
                                            uR"(type="checkbox">)"),
                      u"<span></span></label><div><p>", m_random.pick(Words(kVerbs)), u" ",
                      m_random.pick(Words(kObjects)), u" — ", m_random.pick(m_doc.people)->name, u"</p></div></li>"});
    }
    return html + u"</ul>"_s;
}

QString Generator::cardDescription() {
    // About one card in seven has no description at all, and nothing further is drawn for it.
    if (m_random.percent(15)) {
        return {};
    }
    QString html = paragraph(m_random.between(1, 3));
    if (m_random.percent(50)) {
        html += bulletList(u"ul", m_random.between(2, 4));
    }
    if (m_random.percent(30)) {
        // The empty paragraph follows only when a task list ends the description.
        html += join({u"<h3>Criteri di accettazione</h3>", taskList(m_random.between(1, 3)), u"<p></p>"});
    }
    return html;
}

// "call" and "meeting" follow fixed outlines of headed sections. Other kinds, so "note" and
// "idea", get two to five free sections. The notes are the longest texts in the document and take
// many draws each.
QString Generator::noteContent(QStringView kind) {
    QString html;
    if (kind == u"call") {
        html += join({u"<h2>Contesto</h2>", paragraph(m_random.between(2, 4))});
        html += join({u"<h2>Appunti</h2>", bulletList(u"ul", m_random.between(4, 12))});
        html += join({u"<h2>Decisioni</h2>", bulletList(u"ul", m_random.between(1, 4))});
        html += join({u"<h2>Action item</h2>", taskList(m_random.between(2, 6))});
    } else if (kind == u"meeting") {
        html += join({u"<h2>Agenda</h2>", bulletList(u"ol", m_random.between(3, 6))});
        html += u"<h2>Discussione</h2>";
        // The count is drawn once, in the loop's initialiser. As a loop condition it would be
        // drawn again on each pass.
        for (int i = m_random.between(3, 7); i > 0; --i) {
            html += paragraph(m_random.between(2, 4));
        }
        html += join({u"<h2>Decisioni</h2>", bulletList(u"ul", m_random.between(2, 5))});
        html += join({u"<h2>Action item</h2>", taskList(m_random.between(2, 8))});
    } else {
        for (int section = m_random.between(2, 5); section > 0; --section) {
            html += join({u"<h3>", m_random.pick(Words(kObjects)), u"</h3>", paragraph(m_random.between(2, 5))});
            // A quarter each: a quotation, a code block, a task list or bullets. The code block is
            // the same fixed text each time and draws nothing more.
            switch (m_random.below(4)) {
            case 0:
                html += join({u"<blockquote>", paragraph(1), u"</blockquote>"});
                break;
            case 1:
                html += u"<pre><code>SELECT id, stato FROM ordini\nWHERE cliente = 'acme' AND totale &gt; 100;"
                        u"</code></pre><hr>";
                break;
            case 2:
                html += taskList(m_random.between(1, 4));
                break;
            default:
                html += bulletList(u"ul", m_random.between(2, 6));
            }
        }
    }
    return html + u"<p></p>"_s; // the editor always ends with a paragraph
}

// Gives 0 to `maxItems` different texts, so the list can be empty even for a positive maximum.
// With 0 it is empty but still uses one draw. `at` only goes into the ids.
QList<ChecklistItem> Generator::checklist(int maxItems, qint64 at) {
    QList<ChecklistItem> items;
    for (int index : m_random.distinct(int(std::size(kChecklistTexts)), m_random.between(0, maxItems))) {
        // The members of a braced list are evaluated left to right, so the id's five draws come
        // before the 40 percent one.
        items.append({makeId(u"k", at), kChecklistTexts[index].toString(), m_random.percent(40), {}});
    }
    return items;
}

QList<ChoiceOption> Generator::options(Words values, int count, qint64 at) {
    QList<ChoiceOption> result;
    // The values come out in drawing order. Even when `count` covers all of them, the order
    // differs from the table's.
    for (int index : m_random.distinct(int(values.size()), count)) {
        result.append({makeId(u"o", at), values[size_t(index)].toString(), color(), {}});
    }
    return result;
}

void Generator::addPeople() {
    for (const PersonSpec& spec : kPeople) {
        Person person;
        person.createdAt = instantWithin(kHistoryDays);
        // People with a user id get an id built from it, such as "p_42", which is the same for any
        // seed and takes no draws. The others get a generated one.
        person.id = spec.userId.isEmpty() ? makeId(u"u", person.createdAt) : join({u"p_", spec.userId});
        person.name = spec.name.toString();
        person.role = spec.role.toString();
        person.email = spec.email.toString();
        person.color = color();
        // True for the first person only, as the list is filled by the append below.
        if (m_doc.people.isEmpty()) {
            person.isMe = true;
        }
        if (!spec.userId.isEmpty()) {
            person.userId = spec.userId.toString();
        }
        m_doc.people.append(makeRecord<Person>(std::move(person)));
    }
}

void Generator::addWorkstreams() {
    for (const WorkstreamSpec& spec : kWorkstreams) {
        Workstream workstream;
        workstream.createdAt = instantWithin(kHistoryDays);
        workstream.id = makeId(u"w", workstream.createdAt);
        workstream.name = spec.name.toString();
        workstream.icon = spec.icon.toString();
        workstream.color = color();
        workstream.description = spec.description.toString();
        // Reads the people, so addPeople has to come first.
        workstream.ownerId = maybe(80, personId());
        workstream.role = m_random.pick(Words(kWorkstreamRoles)).toString();
        workstream.status = m_random.pick(Words(kWorkstreamStates)).toString();
        // The list's size before the append, so the order runs 0, 1, 2 without gaps.
        workstream.order = m_doc.workstreams.size();
        // Three states result: 70 percent leave the field as it is by default, 15 percent set it
        // to true and 15 percent to false.
        if (m_random.percent(30)) {
            workstream.collapsed = m_random.percent(50);
        }
        m_doc.workstreams.append(makeRecord<Workstream>(std::move(workstream)));
    }
}

void Generator::addRoadmaps() {
    for (int r = 0; r < m_shape.roadmaps; ++r) {
        Roadmap roadmap;
        roadmap.createdAt = instantWithin(kHistoryDays);
        roadmap.updatedAt = instantAfter(roadmap.createdAt);
        roadmap.id = makeId(u"r", roadmap.createdAt);
        // Six names are cycled and the year rises with each round: r = 0 is "Roadmap Prodotto
        // 2025", r = 7 is "Roadmap Marketing 2026". The divisor 6 is the size of kWorkstreams and
        // has to follow it.
        roadmap.title =
            QStringLiteral("Roadmap %1 %2").arg(kWorkstreams[r % std::size(kWorkstreams)].name).arg(2025 + r / 6);
        roadmap.icon = QStringLiteral("🗺️");
        roadmap.description = m_random.percent(60) ? sentence() : QString();
        roadmap.workstreamId = maybe(70, workstreamId());
        // At least two lanes, which the initiatives below rely on when they pick one. The lanes
        // have to be complete before that loop starts.
        for (int l = m_random.between(2, 5); l > 0; --l) {
            roadmap.lanes.append({makeId(u"l", roadmap.createdAt),
                                  m_random.pick(Words(kObjects)).toString(),
                                  color(),
                                  maybe(40, workstreamId()),
                                  {}});
        }
        for (int i = m_random.between(6, 20); i > 0; --i) {
            Initiative item;
            // Not earlier than the roadmap's own creation, and the update not earlier than this.
            item.createdAt = instantAfter(roadmap.createdAt);
            item.updatedAt = instantAfter(item.createdAt);
            item.id = makeId(u"i", item.createdAt);
            item.title = cardTitle();
            item.description = m_random.percent(50) ? paragraph(m_random.between(1, 3)) : QString();
            item.laneId = m_random.pick(roadmap.lanes).id;
            // Kept in a variable because the end is counted from it. The end lies 13 to 120 days
            // later, so it is never before the start.
            const int start = m_random.between(-180, 240);
            item.start = dateText(start);
            item.end = dateText(start + m_random.between(13, 120));
            item.status = m_random.pick(Words(kInitiativeStates)).toString();
            item.horizon = m_random.pick(Words(kHorizons)).toString();
            item.ownerId = maybe(60, personId());
            item.color = maybe(25, color());
            item.autoProgress = m_random.percent(60);
            // With automatic progress the stored value stays 0 and nothing is drawn. Otherwise it
            // is 0 to 100 in steps of 5.
            item.progress = item.autoProgress ? 0 : m_random.between(0, 20) * 5;
            // Has to come before the move on the next line, which leaves the item's strings
            // unspecified.
            m_initiativeIds.append(item.id);
            roadmap.items.append(std::move(item));
        }
        // Milestones are placed independently of the initiatives, between 90 days back and 270
        // days ahead.
        for (int m = m_random.between(2, 6); m > 0; --m) {
            roadmap.milestones.append({makeId(u"m", roadmap.createdAt),
                                       QStringLiteral("Rilascio %1.0").arg(m_random.between(1, 9)),
                                       dateText(m_random.between(-90, 270)),
                                       color(),
                                       {}});
        }
        roadmap.zoom = m_random.pick(Words(kZooms)).toString();
        roadmap.view = m_random.percent(25) ? QStringLiteral("horizons") : QStringLiteral("timeline");
        // Set only when true, so the other roadmaps keep the default value.
        if (m_random.percent(30)) {
            roadmap.favorite = true;
        }
        m_doc.roadmaps.append(makeRecord<Roadmap>(std::move(roadmap)));
    }
}

// Decides on each template separately, so a board gets from none to three. It reads the board's
// id-bearing tags, which must be filled in before.
QList<CardTemplate> Generator::cardTemplates(const Board& board) {
    QList<CardTemplate> templates;
    // The bug template refers to the board's first tag by id, so the reference resolves within the
    // same board.
    if (m_random.percent(50)) {
        templates.append({makeId(u"ct", board.createdAt),
                          QStringLiteral("Bug"),
                          QStringLiteral("🐞"),
                          QString(),
                          QStringLiteral("bug"),
                          QStringLiteral("high"),
                          QStringLiteral("<h3>Cosa succede</h3><p></p><h3>Passi per riprodurre</h3><ol><li><p></p>"
                                         "</li></ol><h3>Comportamento atteso</h3><p></p>"),
                          {QStringLiteral("Riprodotto"), QStringLiteral("Fix verificato")},
                          board.tags.isEmpty() ? QStringList() : QStringList{board.tags.first().id},
                          {}});
    }
    if (m_random.percent(50)) {
        templates.append({makeId(u"ct", board.createdAt),
                          QStringLiteral("User story"),
                          QStringLiteral("📖"),
                          QStringLiteral("Come … voglio … per …"),
                          QStringLiteral("story"),
                          QStringLiteral("medium"),
                          QStringLiteral(R"(<h3>Contesto</h3><p></p><h3>Criteri di accettazione</h3><ul )"
                                         R"(data-type="taskList"><li data-type="taskItem" data-checked="false">)"
                                         R"(<p></p></li></ul>)"),
                          {},
                          {},
                          {}});
    }
    // The rarest of the three, and the only one without a priority and with a generated
    // description.
    if (m_random.percent(20)) {
        templates.append({makeId(u"ct", board.createdAt),
                          QStringLiteral("Spike"),
                          QStringLiteral("🔬"),
                          QString(),
                          QStringLiteral("spike"),
                          std::nullopt,
                          paragraph(1),
                          {QStringLiteral("Raccogliere le opzioni"), QStringLiteral("Presentare una raccomandazione")},
                          {},
                          {}});
    }
    return templates;
}

// Reads the board's properties and its scrum flag, so both must be set before. The kanban and the
// table view are always there, in this order; the others depend on draws.
QList<BoardView> Generator::views(const Board& board) {
    QList<BoardView> views;
    // Sets what the views have in common; callers then change single fields. The visible fields
    // depend on the type: the table shows status and sprint, the others checklist and epic
    // instead.
    auto view = [&](QStringView type, QStringView name) {
        BoardView v;
        v.id = makeId(u"v", board.createdAt);
        v.name = name.toString();
        v.type = type.toString();
        v.groupBy = QStringLiteral("status");
        v.visibleFields = type == u"table" ? QStringList{u"status"_s, u"owner"_s,  u"priority"_s, u"type"_s,
                                                         u"points"_s, u"sprint"_s, u"dueDate"_s,  u"tags"_s}
                                           : QStringList{u"type"_s,   u"priority"_s, u"owner"_s,     u"dueDate"_s,
                                                         u"points"_s, u"tags"_s,     u"checklist"_s, u"epic"_s};
        return v;
    };
    views.append(view(u"kanban", u"Kanban"));

    BoardView table = view(u"table", u"Tabella");
    // One width has a fraction, so the document also holds column widths that are not whole
    // numbers.
    table.columnWidths = {{u"title"_s, 320}, {u"status"_s, 140}, {u"owner"_s, 162.5}};
    table.calculations = {{u"title"_s, u"count"_s}, {u"points"_s, u"sum"_s}};
    for (const PropertyDef& property : board.properties) {
        // Properties are named in views as "p:" plus their id, to tell them from built-in fields
        // such as "points". Each number property gets a column and an average.
        if (property.type == u"number") {
            table.visibleFields.append(u"p:"_s + property.id);
            table.calculations.insert(u"p:"_s + property.id, u"average"_s);
        }
    }
    // Moved only now, after the loop has added its columns.
    views.append(std::move(table));

    if (m_random.percent(50)) {
        BoardView calendar = view(u"calendar", u"Calendario");
        calendar.dateField = m_random.percent(30) ? u"startDate"_s : u"dueDate"_s;
        views.append(std::move(calendar));
    }
    if (m_random.percent(30)) {
        views.append(view(u"gallery", u"Galleria"));
    }
    if (m_random.percent(40)) {
        BoardView urgent = view(u"kanban", u"Urgenti");
        // Both filters get an id of their own. They are joined with "or", so a card that is urgent
        // or a bug passes.
        urgent.filters = {{makeId(u"f", board.createdAt), u"priority"_s, u"is"_s, {u"urgent"_s}, {}},
                          {makeId(u"f", board.createdAt), u"type"_s, u"is"_s, {u"bug"_s}, {}}};
        urgent.filterMode = u"or"_s;
        urgent.sort = {u"dueDate"_s, m_random.percent(50), {}};
        urgent.hideDone = true;
        views.append(std::move(urgent));
    }
    if (m_random.percent(30)) {
        BoardView byOwner = view(u"kanban", u"Per persona");
        byOwner.groupBy = u"owner"_s;
        byOwner.collapsedGroups = {u"__none"_s};
        // Points exist only on cards of scrum boards, so other boards count cards instead.
        byOwner.columnMetric = board.scrumEnabled ? u"points"_s : u"count"_s;
        views.append(std::move(byOwner));
    }
    for (const PropertyDef& property : board.properties) {
        // The percentage is drawn only for select properties, because && stops before it for the
        // rest. Two select properties can give two such views.
        if (property.type == u"select" && m_random.percent(40)) {
            BoardView bySelect = view(u"kanban", property.name);
            bySelect.groupBy = u"p:"_s + property.id;
            bySelect.hiddenGroups = {u"__none"_s};
            bySelect.filters = {{makeId(u"f", board.createdAt), u"title"_s, u"contains"_s, {u"report"_s}, {}}};
            views.append(std::move(bySelect));
        }
    }
    return views;
}

// Adds the sprints to the document and their ids to `info`, from where addCards picks them. Called
// only for scrum boards, before the board itself is appended.
void Generator::addSprints(const Board& board, BoardInfo& info) {
    // Two-week sprints back to back: the older ones closed, the current one active, one or two planned.
    const int count = m_random.between(3, 10);
    // The index of the active sprint. With 10 sprints and a draw of 2 it is 8, leaving 8 closed
    // and 1 planned. With 3 sprints and a draw of 3 it is 0, so there is no closed one.
    const int active = count - m_random.between(2, 3);
    for (int n = 0; n < count; ++n) {
        Sprint sprint;
        // In days from today. The active sprint starts 0 to 6 days ago and lasts 14 days, so today
        // falls inside it. The one before with a draw of 2 gets -14 - 2 = -16, and ends on day -3.
        // A planned one starts on day 8 at the earliest.
        const int start = (n - active) * 14 - m_random.between(0, 6);
        // A week before the start, but not in the future. Planned sprints start at least 8 days
        // ahead, so for them the cap applies and they are created at kNowMs.
        sprint.createdAt = std::min(kNowMs, kNowMs + qint64(start - 7) * kDayMs);
        sprint.id = makeId(u"sp", sprint.createdAt);
        sprint.boardId = board.id;
        sprint.name = QStringLiteral("Sprint %1").arg(n + 1);
        sprint.goal = m_random.percent(70) ? cardTitle() : QString();
        sprint.startDate = dateText(start);
        sprint.endDate = dateText(start + 13);
        if (n < active) {
            sprint.state = u"closed"_s;
            sprint.closedAt = std::min(kNowMs, kNowMs + qint64(start + 14) * kDayMs);
            // At least 10, of which at most 5 are left undone, in steps of a half. The completed
            // points therefore stay between 5 and the committed ones.
            sprint.committedPoints = m_random.between(10, 60);
            sprint.completedPoints = *sprint.committedPoints - m_random.between(0, 10) * 0.5;
        } else {
            sprint.state = n == active ? u"active"_s : u"planned"_s;
        }
        // Copied before the sprint is moved into the document.
        info.sprintIds.append(sprint.id);
        m_doc.sprints.append(makeRecord<Sprint>(std::move(sprint)));
    }
}

// Fills a board in the order its parts depend on each other: columns, tags and properties first,
// then templates and views that refer to them by id. The sprints follow because they need only the
// board's id.
void Generator::addBoards() {
    for (int b = 0; b < m_shape.boards; ++b) {
        Board board;
        BoardInfo info;
        board.createdAt = instantWithin(kHistoryDays);
        board.updatedAt = instantAfter(board.createdAt);
        board.id = makeId(u"b", board.createdAt);
        board.workstreamId = maybe(85, workstreamId());
        const int titles = int(std::size(kBoardTitles));
        board.title = kBoardTitles[b % titles].toString();
        // There are 15 titles, so a number is added from the second round on: board 15 is
        // "Sviluppo app 2" and board 31 is "Sito web 3".
        if (b >= titles) {
            board.title += QStringLiteral(" %1").arg(b / titles + 1);
        }
        board.icon = icon();
        board.description = m_random.percent(50) ? sentence() : QString();
        board.color = color();
        board.favorite = m_random.percent(15);
        board.scrumEnabled = m_random.percent(50);
        // Scrum boards take their fixed set without a draw; the others choose between the two
        // remaining sets.
        const auto columns = board.scrumEnabled ? std::span<const ColumnSpec>(kScrumColumns)
                                                : kColumnSets[size_t(m_random.between(1, 2))];
        for (const ColumnSpec& spec : columns) {
            // Only "doing" columns can carry the number from 3 to 8, and 60 percent of them do.
            // For other categories && stops before the percentage is drawn.
            board.statuses.append({makeId(u"s", board.createdAt),
                                   spec.name.toString(),
                                   spec.color.toString(),
                                   spec.category.toString(),
                                   spec.category == u"doing" && m_random.percent(60)
                                       ? Nullable<double>(m_random.between(3, 8))
                                       : std::nullopt,
                                   {}});
            // The first card of each column gets this rank.
            info.nextRank.insert(board.statuses.last().id, 1000);
        }
        board.tags = options(kTags, m_random.between(3, 8), board.createdAt);
        // Two to seven different properties out of the twelve, in drawing order.
        for (int index : m_random.distinct(int(std::size(kProperties)), m_random.between(2, 7))) {
            const PropertySpec& spec = kProperties[index];
            // For types without options the count is 0, so an empty list results without any draw.
            // For the others all options are taken, shuffled.
            board.properties.append({makeId(u"p", board.createdAt),
                                     spec.name.toString(),
                                     spec.type.toString(),
                                     options(spec.options, int(spec.options.size()), board.createdAt),
                                     {}});
        }
        // The templates use the tags added above.
        board.cardTemplates = cardTemplates(board);
        board.views = views(board);
        if (m_random.percent(5)) {
            board.archived = true;
        }
        if (board.scrumEnabled) {
            addSprints(board, info);
        }
        // The board is moved away here, so whatever reads it has to stand above. The two appends
        // belong together: addCards uses one index for both lists.
        m_doc.boards.append(makeRecord<Board>(std::move(board)));
        m_boards.append(std::move(info));
    }
}

// Returns a value in the form that the property's type stores: ids for choices and people, ISO
// text for dates, plain JSON values for the rest. The choice ids come from the property's own
// options, so they resolve on its board.
QJsonValue Generator::propertyValue(const PropertyDef& property) {
    const QStringView type = property.type;
    if (type == u"select") {
        return m_random.pick(property.options).id;
    }
    if (type == u"multiSelect") {
        QJsonArray ids;
        // One to three different ids, or fewer if the property had fewer options.
        for (int index : m_random.distinct(int(property.options.size()), m_random.between(1, 3))) {
            ids.append(property.options[index].id);
        }
        return ids;
    }
    if (type == u"number") {
        // 30 percent are eighths, such as 13 / 8.0 = 1.625. These are exact in binary, so they are
        // written with at most three decimals.
        return m_random.percent(70) ? double(m_random.between(1, 400)) : m_random.between(1, 4000) / 8.0;
    }
    if (type == u"date") {
        return dateText(m_random.between(-60, 120));
    }
    if (type == u"person") {
        return personId();
    }
    if (type == u"checkbox") {
        return m_random.percent(50);
    }
    if (type == u"url") {
        return m_random.pick(Words(kLinks)).toString();
    }
    // Can be an empty text, since some people have no address.
    if (type == u"email") {
        return m_random.pick(m_doc.people)->email;
    }
    if (type == u"phone") {
        // Chained calls evaluate their arguments in order, so the three draws keep a fixed
        // sequence.
        return QStringLiteral("+39 0%1 %2 %3")
            .arg(m_random.between(2, 99))
            .arg(m_random.between(100, 999))
            .arg(m_random.between(1000, 9999));
    }
    // Reached by "text" and by a type not handled above.
    return sentence();
}

void Generator::addCards() {
    // Nothing can be drawn from an empty list of boards. This also holds when cards were asked
    // for.
    if (m_doc.boards.isEmpty()) {
        return;
    }
    for (int c = 0; c < m_shape.cards; ++c) {
        // Drawn as an index instead of a record, because the board and its BoardInfo are found
        // under the same one.
        const int boardIndex = m_random.below(int(m_doc.boards.size()));
        const Board& board = *m_doc.boards[boardIndex];
        BoardInfo& info = m_boards[boardIndex];
        Card card;
        card.createdAt = instantAfter(board.createdAt);
        card.updatedAt = instantAfter(card.createdAt);
        card.id = makeId(u"c", card.createdAt);
        card.boardId = board.id;
        card.title = cardTitle();
        card.icon = m_random.percent(10) ? icon() : QString();
        const Column& column = m_random.pick(board.statuses);
        card.status = column.id;
        // A reference into the hash, so the increase below is kept for the next card of this
        // column. Column ids differ between boards, and each board has its own hash anyway.
        double& rank = info.nextRank[column.id];
        card.rank = rank;
        // Ranks only rise within a column, so the order of creation is the order on the board:
        // 1000, then 2000, then with a short step 2500.25.
        rank += m_random.percent(20) ? 500.25 : 1000; // some ranks are midpoints of earlier moves
        card.ownerId = maybe(75, personId());
        card.priority = maybe(70, m_random.pick(Words(kPriorities)).toString());
        card.type = maybe(80, m_random.pick(Words(kCardTypes)).toString());
        // Points and sprints are left out on other boards. A scrum board has at least three
        // sprints, so the pick below finds one.
        if (board.scrumEnabled) {
            if (m_random.percent(70)) {
                card.points = m_random.pick(std::span<const double>(kStoryPoints));
            }
            card.sprintId = maybe(60, m_random.pick(info.sprintIds));
        }
        // Without roadmaps there are no initiatives to link to, and picking from the empty list is
        // not allowed.
        if (!m_initiativeIds.isEmpty()) {
            card.epicId = maybe(30, m_random.pick(m_initiativeIds));
        }
        // Up to three different tags. A board has at least three, so the number drawn is always
        // reached.
        for (int index : m_random.distinct(int(board.tags.size()), m_random.between(0, 3))) {
            card.tags.append(board.tags[index].id);
        }
        // Drawn once and shared, so that a start date lies 1 to 20 days before the due date. Each
        // of the two is then kept or dropped independently, so a card can have either one alone.
        const int due = m_random.between(-30, 90);
        card.startDate = maybe(30, dateText(due - m_random.between(1, 20)));
        card.dueDate = maybe(55, dateText(due));
        card.description = cardDescription();
        // 60 percent of the cards get no checklist. The rest get up to six items, and a draw of 0
        // leaves some of them empty too.
        card.checklist = checklist(m_random.percent(40) ? 6 : 0, card.createdAt);
        for (int n = m_random.between(0, 3); n > 0; --n) {
            // Each comment's time is drawn by itself, so the comments are not sorted by time.
            const qint64 at = instantAfter(card.createdAt);
            card.comments.append({makeId(u"m", at), m_random.pick(Words(kComments)).toString(), at, {}});
        }
        card.activity.append({card.createdAt, join({u"Creata in “", board.title, u"”"}), {}});
        // Carried from one entry to the next, so the activity list is in time order, unlike the
        // comments.
        qint64 at = card.createdAt;
        for (int n = m_random.between(0, 4); n > 0 && board.statuses.size() > 1; --n) {
            at = instantAfter(at);
            // Two different columns, so no entry moves a card to where it was. The entries are
            // independent of each other and of the card's actual status.
            const QList<int> move = m_random.distinct(int(board.statuses.size()), 2);
            card.activity.append(
                {at, join({u"Stato: ", board.statuses[move[0]].name, u" → ", board.statuses[move[1]].name}), {}});
        }
        for (const PropertyDef& property : board.properties) {
            // One draw decides between three cases: 60 percent get a value, 10 percent an explicit
            // null, and for 30 percent the key is missing. Readers of the document have to cope
            // with all three.
            const int draw = m_random.below(100);
            if (draw < 60) {
                card.props.insert(property.id, propertyValue(property));
            } else if (draw < 70) {
                card.props.insert(property.id, QJsonValue::Null);
            }
        }
        // Follows the column's category, so the field is filled on cards in blocked columns only.
        if (column.category == u"blocked") {
            card.waitingFor =
                join({u"Risposta di ", m_random.pick(Words(kClients)), u" per ", m_random.pick(Words(kObjects))});
        }
        // Keeps the completion time in line with the column, and not before the creation.
        if (column.category == u"done") {
            card.completedAt = instantAfter(card.createdAt);
        }
        if (m_random.percent(2)) {
            card.archived = true;
        }
        m_doc.cards.append(makeRecord<Card>(std::move(card)));
    }
}

void Generator::addNotes() {
    for (int n = 0; n < m_shape.notes; ++n) {
        Note note;
        note.createdAt = instantWithin(kHistoryDays);
        note.updatedAt = instantAfter(note.createdAt);
        note.id = makeId(u"n", note.createdAt);
        const int draw = m_random.below(10);
        // Draws 0 to 2 give a call, 3 to 5 a meeting, 6 to 8 a note, and only 9 an idea.
        note.kind = draw < 3 ? u"call"_s : draw < 6 ? u"meeting"_s : draw < 9 ? u"note"_s : u"idea"_s;
        // Drawn for all kinds, though only calls and meetings use it.
        const QString topic = m_random.pick(Words(kNoteTopics)).toString();
        if (note.kind == u"call") {
            note.title = join({u"Call con ", m_random.pick(Words(kClients)), u" — ", topic});
        } else if (note.kind == u"meeting") {
            note.title = u"Riunione: "_s + topic;
        } else if (note.kind == u"idea") {
            note.title = join(
                {u"Idea: ", m_random.pick(Words(kVerbs)).toString().toLower(), u" ", m_random.pick(Words(kObjects))});
        } else {
            note.title = join({u"Appunti: ", m_random.pick(Words(kObjects))});
        }
        // Depends on the kind chosen above, and its task lists name people, who therefore have to
        // exist.
        note.content = noteContent(note.kind);
        note.workstreamId = maybe(60, workstreamId());
        // The check avoids a pick from an empty list when the shape asks for no boards.
        if (!m_doc.boards.isEmpty()) {
            note.boardId = maybe(30, m_random.pick(m_doc.boards)->id);
        }
        // Up to four different people, so nobody is listed twice.
        for (int index : m_random.distinct(int(m_doc.people.size()), m_random.between(0, 4))) {
            note.participants.append(m_doc.people[index]->id);
        }
        if (note.kind == u"call" || note.kind == u"meeting") {
            // The meeting is set to the note's creation time. The text is in UTC, ending in "Z",
            // and so does not depend on the machine's time zone.
            note.meetingAt =
                QDateTime::fromMSecsSinceEpoch(note.createdAt, QTimeZone::utc()).toString(Qt::ISODateWithMs);
        }
        note.pinned = m_random.percent(5);
        if (m_random.percent(2)) {
            note.archived = true;
        }
        m_doc.notes.append(makeRecord<Note>(std::move(note)));
    }
}

// Has to run before addTodos, which picks from these lists.
void Generator::addTodoLists() {
    for (const TodoListSpec& spec : kTodoLists) {
        TodoList list;
        list.createdAt = instantWithin(kHistoryDays);
        list.id = makeId(u"tl", list.createdAt);
        list.name = spec.name.toString();
        list.icon = spec.icon.toString();
        list.color = color();
        list.order = m_doc.todoLists.size();
        m_doc.todoLists.append(makeRecord<TodoList>(std::move(list)));
    }
}

void Generator::addTodos() {
    for (int t = 0; t < m_shape.todos; ++t) {
        Todo todo;
        todo.createdAt = instantWithin(kHistoryDays);
        todo.id = makeId(u"t", todo.createdAt);
        todo.title = join({m_random.pick(Words(kTodoVerbs)), u" ", m_random.pick(Words(kObjects))});
        todo.notes = m_random.percent(25) ? sentence() : QString();
        todo.done = m_random.percent(35);
        if (todo.done) {
            todo.doneAt = instantAfter(todo.createdAt);
        }
        todo.dueDate = maybe(40, dateText(m_random.between(-20, 60)));
        // Today or up to three days back, so some of these marks belong to a day already past.
        todo.myDay = maybe(10, dateText(-m_random.between(0, 3)));
        todo.priority = maybe(50, m_random.pick(Words(kTodoPriorities)).toString());
        todo.listId = maybe(70, m_random.pick(m_doc.todoLists)->id);
        todo.order = -t; // new todos go first
        // Cards can be missing when the shape asks for none, so the pick is guarded. When they are
        // there it draws twice, one for the card and one for keeping it.
        if (!m_doc.cards.isEmpty()) {
            todo.cardId = maybe(10, m_random.pick(m_doc.cards)->id);
        }
        if (!m_doc.notes.isEmpty()) {
            todo.noteId = maybe(10, m_random.pick(m_doc.notes)->id);
        }
        todo.subtasks = checklist(m_random.percent(40) ? 5 : 0, todo.createdAt);
        m_doc.todos.append(makeRecord<Todo>(std::move(todo)));
    }
}

WorkspaceDocument Generator::run() {
    addPeople();
    addWorkstreams();
    addRoadmaps();
    addBoards();
    addCards();
    addNotes();
    addTodoLists();
    addTodos();
    // Safe on an empty shape as well, since the people come from a fixed table and not from a
    // requested count.
    m_doc.settings.userName = m_doc.people.first()->name;
    m_doc.settings.onboarded = true;
    // The generated "today", so the document does not depend on when it was made.
    m_doc.settings.lastBackup = dateText(0);
    return m_doc;
}

} // namespace

// A fresh generator for each call, so calls share no state and equal shapes give equal documents.
WorkspaceDocument generateWorkspace(const WorkspaceShape& shape) {
    return Generator(shape).run();
}

} // namespace velaro
