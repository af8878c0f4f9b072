#pragma once

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace velaro {

// The exchanged collections, in the order of every diff.
enum class EntityKind { Person, Workstream, Board, Card, Sprint, Roadmap, Note, TodoList, Todo };

// One entity change: the whole record in wire form, or none when the entity was deleted.
struct ChangeOp {
    EntityKind kind = EntityKind::Card;
    QString id;
    std::optional<QJsonObject> data; // none: deleted

    // "{kind}:{id}"
    QString key() const;
    bool operator==(const ChangeOp&) const = default;
};

QString entityKindName(EntityKind kind);
std::optional<EntityKind> entityKindFromName(const QString& name);

} // namespace velaro
