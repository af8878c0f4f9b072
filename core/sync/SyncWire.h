#pragma once

// The wire form of records and changes: how they are written for the server and the workspace cache, and how what
// comes back is checked and read.

#include "core/document/DocumentJson.h"
#include "core/sync/ChangeOp.h"

#include <QJsonObject>

#include <type_traits>

namespace velaro {

class JsonWriter;

// A record as sent: the document's JSON of it, unknown members included; a person without `isMe`, which only
// means something on the machine that wrote it.
template <class R> QJsonObject recordToWire(const R& record) {
    QJsonObject data = recordToJson(record);
    if constexpr (std::is_same_v<R, Person>) {
        data.remove(QLatin1StringView("isMe"));
    }
    return data;
}

// A received record, read as the only record of its collection in a loaded document (absent members take their
// defaults); a person is the user exactly when its `userId` is the signed-in user's id. Null when it cannot be read.
template <class R>
Ptr<R> recordFromWire(const QJsonObject& data, const Clock& clock, const std::optional<QString>& signedInUserId) {
    std::optional<R> read = recordFromJson<R>(data, clock);
    if (!read) {
        return nullptr;
    }
    R& record = *read;
    if constexpr (std::is_same_v<R, Person>) {
        record.isMe = signedInUserId.has_value() && record.userId == signedInUserId;
    }
    return makeRecord<R>(std::move(record));
}

// The change that sends the record as it is now.
template <class R> ChangeOp changeOfRecord(EntityKind kind, const R& record) {
    return ChangeOp{kind, record.id, recordToWire(record)};
}

// {kind, id, data}, or {kind, id, deleted: true}.
void writeChange(JsonWriter& writer, const ChangeOp& change);

// A received change after its checks: an object of a known `kind` with a non-empty string `id`, and either
// `deleted` true, no `data` (both a deletion), or `data` an object carrying the same `id`. Anything else is none,
// with the reason in `problem`.
std::optional<ChangeOp> changeFromJson(const QJsonValue& value, QString* problem = nullptr);

} // namespace velaro
