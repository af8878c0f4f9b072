#pragma once

#include "server/storage/Records.h"

#include <QJsonValue>

#include <optional>
#include <variant>

namespace velaro::server {

// One entity change of a push, checked: a known kind, an id of the slot alphabet, and either a deletion or
// a JSON object of bounded size whose `id` is the change's.
struct IncomingChange {
    QString kind;
    QString id;
    QByteArray data;            // compact JSON; empty for a deletion
    bool markedPrivate = false; // a note whose `private` is true
};

// A change that is not stored, and why (Italian, shown to the user).
struct RejectedChange {
    QString kind;
    QString id;
    QString reason;
};

// The largest record a change may carry, in bytes of compact JSON.
constexpr qsizetype kMaxEntityBytes = 1024 * 1024;

std::variant<IncomingChange, RejectedChange> parseChange(const QJsonValue& op);

// The entity's new state when `userId` may make the change, else the reason it may not. `stored` is the
// entity's current state, if it has one; `version` is the one the change gets.
std::variant<EntityRecord, RejectedChange> applyChange(const IncomingChange& change,
                                                       const std::optional<EntityRecord>& stored, const QString& userId,
                                                       qint64 version);

// How a member sees an entity's latest change: the change itself, a deletion (it was shared and is no longer
// theirs to see), or nothing at all (it never was).
enum class Visibility { Full, Deletion, None };
Visibility visibilityFor(const EntityRecord& entity, const QString& userId);

// The change as sent on the wire for `userId`; empty when they may not see it.
QByteArray changeJsonFor(const EntityRecord& entity, const QString& userId);

} // namespace velaro::server
