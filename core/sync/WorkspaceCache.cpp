#include "core/sync/WorkspaceCache.h"

#include "core/document/DocumentJson.h"
#include "core/json/JsonWriter.h"
#include "core/sync/SyncWire.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace velaro {

namespace {

Q_LOGGING_CATEGORY(lcCache, "velaro.sync.cache")

DecodedCache emptyCache() {
    return {createEmptyDocument(), 0, {}};
}

} // namespace

QByteArray encodeWorkspaceCache(const WorkspaceDocument& document, double version,
                                const QList<std::shared_ptr<const ChangeOp>>& pending) {
    JsonWriter writer;
    writer.beginObject();
    writer.key("format");
    writer.value(kWorkspaceCacheFormat);
    writer.key("version");
    writer.value(version);
    writer.key("pending");
    writer.beginArray();
    for (const std::shared_ptr<const ChangeOp>& change : pending)
        writeChange(writer, *change);
    writer.endArray();
    // The document goes in as the data file's own text rather than through the writer a second time.
    QByteArray text = writer.take();
    const QByteArray data = serializeDocument(document);
    text.reserve(text.size() + data.size() + 16);
    text.append(",\"data\":").append(data).append('}');
    return text;
}

DecodedCache decodeCache(const std::optional<QByteArray>& text, const Clock& clock) {
    if (!text)
        return emptyCache();
    EnvelopeParseResult parsed = parseDocumentEnvelope(*text, "data", clock);
    if (!parsed.document)
        return emptyCache();
    DecodedCache cache{std::move(*parsed.document), 0, {}};
    const QJsonValue version = parsed.members.value(QLatin1StringView("version"));
    if (version.isDouble())
        cache.version = version.toDouble();
    int dropped = 0;
    for (const QJsonValue& entry : parsed.members.value(QLatin1StringView("pending")).toArray()) {
        if (std::optional<ChangeOp> change = changeFromJson(entry))
            cache.pending.append(std::move(*change));
        else
            ++dropped;
    }
    if (dropped > 0)
        qCWarning(lcCache, "dropped %d unreadable pending changes of a workspace cache", dropped);
    return cache;
}

DecodedCache decodeCache(const std::optional<QByteArray>& text) {
    return decodeCache(text, systemClock());
}

} // namespace velaro
