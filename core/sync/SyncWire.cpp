#include "core/sync/SyncWire.h"

#include "core/json/JsonWriter.h"

namespace velaro {

void writeChange(JsonWriter& writer, const ChangeOp& change) {
    writer.beginObject();
    writer.key("kind");
    writer.value(entityKindName(change.kind));
    writer.key("id");
    writer.value(change.id);
    if (change.data) {
        writer.key("data");
        writer.value(QJsonValue(*change.data));
    } else {
        writer.key("deleted");
        writer.value(true);
    }
    writer.endObject();
}

std::optional<ChangeOp> changeFromJson(const QJsonValue& value, QString* problem) {
    auto reject = [problem](const char* why) -> std::optional<ChangeOp> {
        if (problem)
            *problem = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!value.isObject())
        return reject("a change that is not an object");
    const QJsonObject object = value.toObject();
    const std::optional<EntityKind> kind = entityKindFromName(object.value(QLatin1StringView("kind")).toString());
    if (!kind)
        return reject("a change of an unknown kind");
    const QJsonValue id = object.value(QLatin1StringView("id"));
    if (!id.isString() || id.toString().isEmpty())
        return reject("a change without a string id");
    ChangeOp change{*kind, id.toString(), std::nullopt};
    const QJsonValue data = object.value(QLatin1StringView("data"));
    if (object.value(QLatin1StringView("deleted")) == QJsonValue(true) || data.isUndefined())
        return change;
    if (!data.isObject())
        return reject("change data that is not an object");
    // A record filed under another id would overwrite or duplicate an unrelated entity.
    if (data.toObject().value(QLatin1StringView("id")) != id)
        return reject("change data whose id is not the change's");
    change.data = data.toObject();
    return change;
}

} // namespace velaro
