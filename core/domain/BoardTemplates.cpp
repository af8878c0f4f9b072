/*
 * Holds the built-in board templates as compile-time tables and turns one into a new board with
 * its own ids. Each template is a set of spans over the spec arrays, and buildContents copies
 * those into the owned strings and lists of a Board. boardFromTemplate picks the template, fills
 * in the board, then resolves views that group by the first property, and lets the caller's
 * overrides run last. newView is the common way to make a view, both for templates and for callers
 * that need a single one.
 */
#include "core/domain/BoardTemplates.h"

#include "core/util/Ids.h"

#include <algorithm>
#include <array>

namespace velaro {

namespace {

// The specs hold only views of string literals and of static arrays, so they own nothing and can
// be constexpr. Text is copied when a board is built.
struct ColumnSpec {
    QStringView name;
    QStringView color;
    QStringView category;
};

struct OptionSpec {
    QStringView value;
    QStringView color;
};

struct PropertySpec {
    QStringView name;
    QStringView type;
    // Left empty for types without choices, such as url, number and text.
    std::span<const OptionSpec> options = {};
};

struct ViewSpec {
    QStringView type;
    QStringView name;
    // The empty text groups by the board's first property once the board is built.
    QStringView groupBy = u"status";
    std::span<const QStringView> visibleFields = {}; // empty: the view type's defaults
};

// An empty `type` or `priority` becomes null in the built template, whereas an empty `title` stays
// an empty text.
struct CardTemplateSpec {
    QStringView name;
    QStringView icon;
    QStringView title;
    QStringView type;
    QStringView priority;
    std::span<const QStringView> checklist;
    QStringView description;
};

// clang-format off
constexpr std::array<ColumnSpec, 5> kDefaultColumns = {{
    {u"New", u"sky", u"todo"},
    {u"Ready", u"teal", u"ready"},
    {u"In Progress", u"cream", u"doing"},
    {u"Completed", u"mint", u"done"},
    {u"Need Info", u"rose", u"blocked"},
}};

// Used by both the workstream and the project template, so an edit here changes both.
constexpr std::array<OptionSpec, 4> kDefaultTags = {{
    {u"Analisi", u"periwinkle"}, {u"Sviluppo", u"teal"}, {u"Decisione", u"rose"}, {u"Doc", u"cream"},
}};

// Used by the workstream, project and empty templates. None of these views names a grouping, so
// all of them group by status.
constexpr std::array<ViewSpec, 3> kDefaultViews = {{
    {u"kanban", u"Kanban"}, {u"table", u"Tabella"}, {u"calendar", u"Calendario"},
}};

constexpr std::array<QStringView, 2> kBugChecklist = {u"Riprodotto", u"Fix verificato"};

constexpr std::array<CardTemplateSpec, 2> kWorkstreamCardTemplates = {{
    {u"Bug", u"🐞", u"", u"bug", u"high", kBugChecklist,
     u"<h3>Cosa succede</h3><p></p><h3>Passi per riprodurre</h3><ol><li><p></p></li></ol>"
     u"<h3>Comportamento atteso</h3><p></p>"},
    {u"User story", u"📖", u"Come … voglio … per …", u"story", u"medium", {},
     u"<h3>Contesto</h3><p></p><h3>Criteri di accettazione</h3><ul data-type=\"taskList\">"
     u"<li data-type=\"taskItem\" data-checked=\"false\"><p></p></li></ul>"},
}};

// Two columns share the category `doing`: code that needs one particular column has to go by its
// id, not by its category.
constexpr std::array<ColumnSpec, 6> kSprintColumns = {{
    {u"New", u"sky", u"todo"},
    {u"Ready", u"teal", u"ready"},
    {u"In Progress", u"cream", u"doing"},
    {u"In Review", u"periwinkle", u"doing"},
    {u"Completed", u"mint", u"done"},
    {u"Need Info", u"rose", u"blocked"},
}};
constexpr std::array<OptionSpec, 4> kSprintTags = {{
    {u"Frontend", u"sky"}, {u"Backend", u"teal"}, {u"Design", u"rose"}, {u"Infra", u"lilac"},
}};
constexpr std::array<PropertySpec, 1> kSprintProperties = {{{u"Design link", u"url"}}};
// "Per tipo" groups by the card's own `type` field, a plain key like `status`; a grouping by a
// board property carries the prefix `p:` instead.
constexpr std::array<ViewSpec, 4> kSprintViews = {{
    {u"kanban", u"Kanban"}, {u"kanban", u"Per tipo", u"type"}, {u"table", u"Tabella"}, {u"calendar", u"Calendario"},
}};

// Completed and Archived both have the category `done`, so isDoneStatus holds for cards in either.
constexpr std::array<ColumnSpec, 5> kProjectColumns = {{
    {u"Not Started", u"stone", u"todo"},
    {u"In Progress", u"cream", u"doing"},
    {u"Blocked", u"rose", u"blocked"},
    {u"Completed", u"mint", u"done"},
    {u"Archived", u"lilac", u"done"},
}};
constexpr std::array<PropertySpec, 1> kProjectProperties = {{{u"Ore stimate", u"number"}}};

constexpr std::array<ColumnSpec, 3> kMeetingColumns = {{
    {u"Da discutere", u"sky", u"todo"},
    {u"Rivisitare", u"cream", u"blocked"},
    {u"Discusso", u"mint", u"done"},
}};
constexpr std::array<OptionSpec, 3> kMeetingTags = {{
    {u"Decisione", u"rose"}, {u"Info", u"teal"}, {u"Follow-up", u"periwinkle"},
}};
constexpr std::array<ViewSpec, 2> kMeetingViews = {{{u"kanban", u"Agenda"}, {u"table", u"Elenco"}}};

constexpr std::array<ColumnSpec, 4> kRetroColumns = {{
    {u"Da discutere 📣", u"sky", u"todo"},
    {u"È andata bene 👍", u"mint", u"done"},
    {u"Non è andata bene 🚫", u"rose", u"blocked"},
    {u"Action item ✅", u"cream", u"doing"},
}};
constexpr std::array<PropertySpec, 1> kRetroProperties = {{{u"Dettagli", u"text"}}};
// Replaces the eight default fields of a kanban view, so retro cards start with owner and tags
// only.
constexpr std::array<QStringView, 2> kRetroVisibleFields = {u"owner", u"tags"};
constexpr std::array<ViewSpec, 1> kRetroViews = {{{u"kanban", u"Retro", u"status", kRetroVisibleFields}}};

// A missed goal is in category `done` just like a reached one: the category tells that work has
// ended, not that it succeeded.
constexpr std::array<ColumnSpec, 5> kOkrColumns = {{
    {u"Non iniziato", u"stone", u"todo"},
    {u"In corso", u"cream", u"doing"},
    {u"A rischio", u"rose", u"blocked"},
    {u"Mancato", u"lilac", u"done"},
    {u"Raggiunto 🙌", u"mint", u"done"},
}};
constexpr std::array<OptionSpec, 3> kOkrGoals = {{
    {u"Crescita", u"teal"}, {u"Clienti felici", u"rose"}, {u"Adozione prodotto", u"periwinkle"},
}};
constexpr std::array<OptionSpec, 4> kOkrQuarters = {{
    {u"Q1", u"sky"}, {u"Q2", u"mint"}, {u"Q3", u"cream"}, {u"Q4", u"blush"},
}};
// "Obiettivo" has to stay first, because the "Per obiettivo" view groups by whichever property
// leads this list.
constexpr std::array<PropertySpec, 4> kOkrProperties = {{
    {u"Obiettivo", u"select", kOkrGoals},
    {u"Trimestre", u"select", kOkrQuarters},
    {u"Target", u"number"},
    {u"Attuale", u"number"},
}};
// The empty grouping of "Per obiettivo" stands in for a property id that does not exist until the
// board is built; boardFromTemplate replaces it.
constexpr std::array<ViewSpec, 3> kOkrViews = {{
    {u"kanban", u"Per stato"}, {u"kanban", u"Per obiettivo", u""}, {u"table", u"Tabella"},
}};

constexpr std::array<ColumnSpec, 4> kContentColumns = {{
    {u"Idea", u"lilac", u"todo"},
    {u"Bozza", u"cream", u"doing"},
    {u"In revisione", u"periwinkle", u"doing"},
    {u"Pubblicato", u"mint", u"done"},
}};
constexpr std::array<OptionSpec, 3> kContentTags = {{
    {u"Blog", u"teal"}, {u"LinkedIn", u"sky"}, {u"Newsletter", u"rose"},
}};
constexpr std::array<PropertySpec, 1> kContentProperties = {{{u"Link", u"url"}}};
constexpr std::array<ViewSpec, 3> kContentViews = {{
    {u"calendar", u"Calendario"}, {u"kanban", u"Pipeline"}, {u"table", u"Tabella"},
}};

constexpr std::array<ColumnSpec, 3> kEmptyColumns = {{
    {u"Da fare", u"sky", u"todo"},
    {u"In corso", u"cream", u"doing"},
    {u"Fatto", u"mint", u"done"},
}};
// clang-format on

} // namespace

// Stands outside the unnamed namespaces because BoardTemplate, declared elsewhere, points to this
// type; inside one it would be a different type. The spans refer to the static arrays above, so
// they stay valid for the whole run.
struct BoardTemplateContents {
    bool scrumEnabled;
    std::span<const ColumnSpec> columns;
    std::span<const OptionSpec> tags;
    std::span<const PropertySpec> properties;
    std::span<const ViewSpec> views;
    std::span<const CardTemplateSpec> cardTemplates = {};
};

namespace {

// Values go by position: scrum flag, columns, tags, properties, views, then card templates, which
// the other templates leave empty.
constexpr BoardTemplateContents kWorkstreamContents{true, kDefaultColumns, kDefaultTags,
                                                    {},   kDefaultViews,   kWorkstreamCardTemplates};
constexpr BoardTemplateContents kSprintContents{true, kSprintColumns, kSprintTags, kSprintProperties, kSprintViews};
constexpr BoardTemplateContents kProjectContents{false, kProjectColumns, kDefaultTags, kProjectProperties,
                                                 kDefaultViews};
constexpr BoardTemplateContents kMeetingContents{false, kMeetingColumns, kMeetingTags, {}, kMeetingViews};
constexpr BoardTemplateContents kRetroContents{false, kRetroColumns, {}, kRetroProperties, kRetroViews};
constexpr BoardTemplateContents kOkrContents{false, kOkrColumns, {}, kOkrProperties, kOkrViews};
constexpr BoardTemplateContents kContentContents{false, kContentColumns, kContentTags, kContentProperties,
                                                 kContentViews};
constexpr BoardTemplateContents kEmptyContents{false, kEmptyColumns, {}, {}, kDefaultViews};

// clang-format off
constexpr std::array<BoardTemplate, 8> kTemplates = {{
    {u"workstream", u"Workstream Kanban", u"🌊",
     u"Il flusso standard: New, Ready, In Progress, Completed, Need Info. Sprint attivabili.", u"velaro",
     &kWorkstreamContents},
    {u"sprint", u"Sprint Planner", u"🗓️",
     u"Pianifica sprint e release: tipo, priorità, story point e review.", u"classic", &kSprintContents},
    {u"project", u"Project Tasks", u"🎯",
     u"Attività di progetto con assegnatario, ore stimate e scadenze.", u"classic", &kProjectContents},
    {u"meeting", u"Meeting Agenda", u"🍩",
     u"Argomenti da discutere nei meeting ricorrenti, con priorità.", u"classic", &kMeetingContents},
    {u"retro", u"Team Retrospective", u"🧭",
     u"A fine sprint: cosa è andato bene, cosa no e le azioni da portare avanti.", u"classic", &kRetroContents},
    {u"okr", u"Goals & OKR", u"⛳",
     u"Obiettivi e key result per trimestre, con target e valore attuale.", u"classic", &kOkrContents},
    {u"content", u"Content Calendar", u"📅",
     u"Contenuti da produrre e pubblicare, con canali e date di uscita.", u"classic", &kContentContents},
    {u"empty", u"Vuota", u"📋", u"Tre colonne semplici: Da fare, In corso, Fatto.", u"velaro", &kEmptyContents},
}};
// clang-format on

QStringList toStringList(std::span<const QStringView> texts) {
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (QStringView text : texts) {
        list.append(text.toString());
    }
    return list;
}

// Turns the spec's empty text into null, the document's way of saying that no value is set.
Nullable<QString> keyOrNull(QStringView key) {
    return key.isEmpty() ? Nullable<QString>() : key.toString();
}

// Ids are made on each call instead of being part of the template, so boards built from one
// template do not take their option ids from a shared table.
QList<ChoiceOption> buildOptions(std::span<const OptionSpec> specs, const Clock& clock) {
    QList<ChoiceOption> options;
    for (const OptionSpec& spec : specs) {
        ChoiceOption option;
        option.id = newId(QStringLiteral("o"), clock);
        option.value = spec.value.toString();
        option.color = spec.color.toString();
        options.append(option);
    }
    return options;
}

// Expects a board whose lists are still empty, since all but the tags are appended to what is
// there. Spec order becomes the order on the board. Views may come out with an empty `groupBy`,
// which the caller has to resolve afterwards.
void buildContents(Board& board, const BoardTemplateContents& contents, const Clock& clock) {
    board.scrumEnabled = contents.scrumEnabled;
    for (const ColumnSpec& spec : contents.columns) {
        Column column;
        column.id = newId(QStringLiteral("s"), clock);
        column.name = spec.name.toString();
        column.color = spec.color.toString();
        column.category = spec.category.toString();
        board.statuses.append(column);
    }
    board.tags = buildOptions(contents.tags, clock);
    for (const PropertySpec& spec : contents.properties) {
        PropertyDef property;
        property.id = newId(QStringLiteral("p"), clock);
        property.name = spec.name.toString();
        property.type = spec.type.toString();
        // Only the choices of this property; the board's tags are a separate list built the same
        // way.
        property.options = buildOptions(spec.options, clock);
        board.properties.append(property);
    }
    for (const CardTemplateSpec& spec : contents.cardTemplates) {
        CardTemplate cardTemplate;
        cardTemplate.id = newId(QStringLiteral("ct"), clock);
        cardTemplate.name = spec.name.toString();
        cardTemplate.icon = spec.icon.toString();
        cardTemplate.title = spec.title.toString();
        cardTemplate.type = keyOrNull(spec.type);
        cardTemplate.priority = keyOrNull(spec.priority);
        cardTemplate.description = spec.description.toString();
        cardTemplate.checklist = toStringList(spec.checklist);
        board.cardTemplates.append(cardTemplate);
    }
    for (const ViewSpec& spec : contents.views) {
        board.views.append(newView(
            spec.type.toString(), spec.name.toString(),
            [&](BoardView& view) {
                // Always overwrites newView's default, also with the empty placeholder text.
                view.groupBy = spec.groupBy.toString();
                // Without fields in the spec, the defaults that newView chose for the view type
                // remain.
                if (!spec.visibleFields.empty()) {
                    view.visibleFields = toStringList(spec.visibleFields);
                }
            },
            clock));
    }
}

} // namespace

// The span covers a static table, so it and pointers to its entries never expire.
std::span<const BoardTemplate> boardTemplates() {
    return kTemplates;
}

// Null for an unknown id; the comparison is exact, case included.
const BoardTemplate* boardTemplate(QStringView id) {
    const auto it = std::find_if(kTemplates.begin(), kTemplates.end(),
                                 [id](const BoardTemplate& candidate) { return candidate.id == id; });
    return it == kTemplates.end() ? nullptr : &*it;
}

// Starts from defaults for the view type and calls `overrides` last, so it can replace any field,
// the id included. An empty function is allowed and changes nothing.
BoardView newView(const QString& type, const QString& name, const std::function<void(BoardView&)>& overrides,
                  const Clock& clock) {
    BoardView view;
    view.id = newId(QStringLiteral("v"), clock);
    view.name = name;
    view.type = type;
    view.groupBy = QStringLiteral("status");
    // Only tables start with calculations: a count on the title and a sum on the points. Every
    // other type, known or not, takes the second branch and its card fields.
    if (type == u"table") {
        view.visibleFields = {QStringLiteral("status"),  QStringLiteral("owner"),  QStringLiteral("priority"),
                              QStringLiteral("type"),    QStringLiteral("points"), QStringLiteral("sprint"),
                              QStringLiteral("dueDate"), QStringLiteral("tags")};
        view.calculations = {{QStringLiteral("title"), QStringLiteral("count")},
                             {QStringLiteral("points"), QStringLiteral("sum")}};
    } else {
        view.visibleFields = {QStringLiteral("type"),      QStringLiteral("priority"), QStringLiteral("owner"),
                              QStringLiteral("dueDate"),   QStringLiteral("points"),   QStringLiteral("tags"),
                              QStringLiteral("checklist"), QStringLiteral("epic")};
    }
    if (overrides) {
        overrides(view);
    }
    return view;
}

Board boardFromTemplate(const QString& templateId, const std::function<void(Board&)>& overrides, const Clock& clock) {
    const BoardTemplate* chosen = boardTemplate(templateId);
    if (!chosen) {
        // An unknown or empty id falls back to the first entry, the workstream template, so the
        // order of kTemplates matters.
        chosen = &kTemplates.front();
    }
    // Read once, so a new board has equal creation and update times.
    const qint64 now = clock.nowMs();
    Board board;
    board.id = newId(QStringLiteral("b"), clock);
    board.title = chosen->name.toString();
    board.icon = chosen->icon.toString();
    board.color = QStringLiteral("periwinkle");
    board.createdAt = now;
    board.updatedAt = now;
    buildContents(board, *chosen->contents, clock);
    // Property ids exist only now, after buildContents. For the OKR template, if "Obiettivo"
    // received the id `p1`, the "Per obiettivo" view gets `p:p1`, while "Per stato" keeps
    // `status`. A board without properties skips this step.
    if (!board.properties.isEmpty()) {
        const QString firstProperty = QStringLiteral("p:") + board.properties.first().id;
        for (BoardView& view : board.views) {
            // Only the empty text is a placeholder; a null grouping is left as it is.
            if (view.groupBy && view.groupBy->isEmpty()) {
                view.groupBy = firstProperty;
            }
        }
    }
    // Runs on the finished board, so the caller sees the generated ids and the resolved groupings.
    // An empty `groupBy` set here is not resolved any more.
    if (overrides) {
        overrides(board);
    }
    return board;
}

} // namespace velaro
