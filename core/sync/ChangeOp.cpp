/*
 * Translates entity kinds to text names and back through one table, so both directions agree.
 */
#include "core/sync/ChangeOp.h"

namespace velaro {

namespace {

struct KindName {
    EntityKind kind;
    QLatin1StringView name;
};

// Every enumerator needs a row here, and the array size must grow with it.
constexpr std::array<KindName, 9> kKindNames{{
    {EntityKind::Person, QLatin1StringView("person")},
    {EntityKind::Workstream, QLatin1StringView("workstream")},
    {EntityKind::Board, QLatin1StringView("board")},
    {EntityKind::Card, QLatin1StringView("card")},
    {EntityKind::Sprint, QLatin1StringView("sprint")},
    {EntityKind::Roadmap, QLatin1StringView("roadmap")},
    {EntityKind::Note, QLatin1StringView("note")},
    {EntityKind::TodoList, QLatin1StringView("todoList")},
    {EntityKind::Todo, QLatin1StringView("todo")},
}};

} // namespace

QString ChangeOp::key() const {
    // A card with id "7" gives "card:7"; no kind name contains a colon, so the first one ends the
    // kind.
    return entityKindName(kind) + u':' + id;
}

QString entityKindName(EntityKind kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    // Reaching this is undefined behaviour, so callers must pass a listed kind.
    Q_UNREACHABLE();
    return {};
}

std::optional<EntityKind> entityKindFromName(const QString& name) {
    for (const KindName& entry : kKindNames) {
        if (entry.name == name)
            return entry.kind;
    }
    return std::nullopt;
}

} // namespace velaro
