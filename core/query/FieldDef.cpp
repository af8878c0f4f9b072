/*
 * Builds the list of fields that filtering, sorting, grouping and export work with: the built-in
 * ones in a fixed order, then one for each property of the board. The helpers at the top gather
 * the options of a field from the board, the workspace document or the fixed vocabularies. These
 * options are copies, so the list is a snapshot and has to be built again after a change to
 * people, columns, sprints, initiatives or properties. Other code then finds a field by key with
 * `findField` and an option by id with `optionIndex` or `option`.
 */
#include "core/query/FieldDef.h"

#include "core/domain/Vocabularies.h"

namespace velaro {

namespace {

using namespace Qt::StringLiterals;

FieldDef builtIn(QString key, QString label, FieldKind kind, bool groupable = false, QList<FieldOption> options = {}) {
    // The last member stays unset, since only a field made by `propertyField` has a property
    // definition behind it.
    return FieldDef{std::move(key), std::move(label), kind, groupable, std::move(options), std::nullopt};
}

QList<FieldOption> personOptions(const WorkspaceDocument& doc) {
    QList<FieldOption> options;
    options.reserve(doc.people.size());
    for (const Ptr<Person>& person : doc.people)
        options.append({person->id, person->name, person->color, {}});
    return options;
}

// The order of the columns carries over to the options, and through them to the groups of a view
// and to a sort by status.
QList<FieldOption> columnOptions(const Board& board) {
    QList<FieldOption> options;
    options.reserve(board.statuses.size());
    for (const Column& column : board.statuses)
        options.append({column.id, column.name, column.color, {}});
    return options;
}

QList<FieldOption> choiceOptions(const QList<ChoiceOption>& choices) {
    QList<FieldOption> options;
    options.reserve(choices.size());
    for (const ChoiceOption& choice : choices)
        options.append({choice.id, choice.value, choice.color, {}});
    return options;
}

// This order sets the order of the groups only; a sort by priority goes by the weight of each
// priority, not by its place in this list.
QList<FieldOption> priorityOptions() {
    QList<FieldOption> options;
    for (const CardPriority& priority : cardPriorities())
        options.append({priority.key.toString(), priority.label.toString(), priority.color.toString(), {}});
    return options;
}

QList<FieldOption> typeOptions() {
    QList<FieldOption> options;
    for (const IconTerm& type : cardTypes())
        options.append({type.key.toString(), type.label.toString(), type.color.toString(), type.icon.toString()});
    return options;
}

QList<FieldOption> sprintOptions(const Board& board, const WorkspaceDocument& doc) {
    QList<FieldOption> options;
    for (const Ptr<Sprint>& sprint : doc.sprints) {
        // A sprint of another board is no option here. A card that still names one falls into the
        // no-value group when grouped by sprint.
        if (sprint->boardId != board.id)
            continue;
        // Only two states are told apart; every other one gets the last color.
        const QString color = sprint->state == u"active"   ? u"teal"_s
                              : sprint->state == u"closed" ? u"stone"_s
                                                           : u"sky"_s;
        options.append({sprint->id, sprint->name, color, {}});
    }
    return options;
}

// An unknown lane gives an empty color, which the caller treats the same as a lane without one.
QString laneColor(const Roadmap& roadmap, const QString& laneId) {
    for (const Lane& lane : roadmap.lanes) {
        if (lane.id == laneId)
            return lane.color;
    }
    return {};
}

QList<FieldOption> initiativeOptions(const WorkspaceDocument& doc) {
    QList<FieldOption> options;
    // Initiatives are not tied to a board: those of all roadmaps go into one list, roadmap after
    // roadmap.
    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        for (const Initiative& item : roadmap->items) {
            // The color falls back in steps: the item's own, then that of its lane, then a fixed
            // one. An empty string counts as no color at each step, so the option ends up with one
            // in any case.
            QString color = item.color.value_or(QString());
            if (color.isEmpty())
                color = laneColor(*roadmap, item.laneId);
            if (color.isEmpty())
                color = u"periwinkle"_s;
            options.append({item.id, item.title, color, {}});
        }
    }
    return options;
}

FieldDef propertyField(const PropertyDef& property, const QList<FieldOption>& people) {
    const FieldKind kind = propertyFieldKind(property.type);
    // A multi-select stays out because its value can name several options, while `groupCards` puts
    // a card into just one group.
    const bool groupable = kind == FieldKind::Select || kind == FieldKind::Person;
    // The prefix keeps property keys apart from the built-in ones: a property with the id `status`
    // becomes `p:status` and cannot be taken for the column.
    return FieldDef{u"p:"_s + property.id,
                    property.name,
                    kind,
                    groupable,
                    kind == FieldKind::Person ? people : choiceOptions(property.options),
                    property};
}

} // namespace

QString fieldKindName(FieldKind kind) {
    // Without a default label a compiler can warn when a new kind has no name here. The return
    // after the switch is reached only by a value outside the enum.
    switch (kind) {
    case FieldKind::Title:
        return u"title"_s;
    case FieldKind::Text:
        return u"text"_s;
    case FieldKind::Number:
        return u"number"_s;
    case FieldKind::Select:
        return u"select"_s;
    case FieldKind::Person:
        return u"person"_s;
    case FieldKind::Multi:
        return u"multi"_s;
    case FieldKind::Date:
        return u"date"_s;
    case FieldKind::Timestamp:
        return u"timestamp"_s;
    case FieldKind::Checkbox:
        return u"checkbox"_s;
    case FieldKind::Progress:
        return u"progress"_s;
    case FieldKind::Url:
        return u"url"_s;
    case FieldKind::Email:
        return u"email"_s;
    case FieldKind::Phone:
        return u"phone"_s;
    }
    return {};
}

FieldKind propertyFieldKind(QStringView propertyType) {
    static constexpr std::pair<QStringView, FieldKind> kinds[] = {
        {u"number", FieldKind::Number}, {u"select", FieldKind::Select}, {u"multiSelect", FieldKind::Multi},
        {u"date", FieldKind::Date},     {u"person", FieldKind::Person}, {u"checkbox", FieldKind::Checkbox},
        {u"url", FieldKind::Url},       {u"email", FieldKind::Email},   {u"phone", FieldKind::Phone},
    };
    for (const auto& [type, kind] : kinds) {
        if (type == propertyType)
            return kind;
    }
    // Plain text properties end up here as well as types the table does not know, so every
    // property gets a kind.
    return FieldKind::Text;
}

// The index is also the position of a select or person value in a sort, and -1 tells the caller
// that the id names no option. If two options share an id the first one wins, as it does in
// `groupCards`.
qsizetype FieldDef::optionIndex(const QString& id) const {
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i].id == id)
            return i;
    }
    return -1;
}

// The pointer leads into this field's own list, so it lasts only while the field lives and its
// options stay unchanged.
const FieldOption* FieldDef::option(const QString& id) const {
    const qsizetype index = optionIndex(id);
    return index < 0 ? nullptr : &options[index];
}

QList<FieldDef> boardFields(const Board& board, const WorkspaceDocument& doc) {
    // Made once and shared by the owner field and all person properties.
    const QList<FieldOption> people = personOptions(doc);
    // The keys are more than names: grouping tests for `status`, sorting for `priority`, and the
    // filters, sort and grouping of a view refer to fields by key. A renamed key would no longer
    // be found by any of them.
    QList<FieldDef> fields = {
        builtIn(u"title"_s, u"Titolo"_s, FieldKind::Title),
        builtIn(u"status"_s, u"Stato"_s, FieldKind::Select, true, columnOptions(board)),
        builtIn(u"owner"_s, u"Owner"_s, FieldKind::Person, true, people),
        builtIn(u"priority"_s, u"Priorità"_s, FieldKind::Select, true, priorityOptions()),
        builtIn(u"type"_s, u"Tipo"_s, FieldKind::Select, true, typeOptions()),
        builtIn(u"points"_s, u"Story point"_s, FieldKind::Number),
        builtIn(u"sprint"_s, u"Sprint"_s, FieldKind::Select, true, sprintOptions(board, doc)),
        builtIn(u"epic"_s, u"Iniziativa"_s, FieldKind::Select, true, initiativeOptions(doc)),
        builtIn(u"tags"_s, u"Etichette"_s, FieldKind::Multi, false, choiceOptions(board.tags)),
        builtIn(u"startDate"_s, u"Inizio"_s, FieldKind::Date),
        builtIn(u"dueDate"_s, u"Scadenza"_s, FieldKind::Date),
        builtIn(u"checklist"_s, u"Checklist"_s, FieldKind::Progress),
        builtIn(u"createdAt"_s, u"Creata"_s, FieldKind::Timestamp),
        builtIn(u"updatedAt"_s, u"Modificata"_s, FieldKind::Timestamp),
    };
    fields.reserve(fields.size() + board.properties.size());
    for (const PropertyDef& property : board.properties)
        fields.append(propertyField(property, people));
    return fields;
}

// Null for a key that is not in the list, so callers have to test the result. The pointer leads
// into the list passed in and must not be used after that list is changed or gone.
const FieldDef* findField(const QList<FieldDef>& fields, QStringView key) {
    for (const FieldDef& field : fields) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}

} // namespace velaro
