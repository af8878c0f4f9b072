// What the collaboration server reads from clients, without a socket: a request body as the router reads it, and
// the same text as a push of the live channel, each change checked, applied by its author and then by a colleague,
// and written for a member as the wire carries it.

#include "server/api/RequestContext.h"
#include "server/sync/ChangeRules.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <variant>

using namespace velaro::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const RequestContext request(body, QStringLiteral("127.0.0.1"));
    static_cast<void>(request.hasControlCharacters());

    const QJsonArray ops = QJsonDocument::fromJson(body).object().value(QLatin1StringView("ops")).toArray();
    for (const QJsonValue& op : ops) {
        const auto parsed = parseChange(op);
        const auto* change = std::get_if<IncomingChange>(&parsed);
        if (!change) {
            continue;
        }
        const auto created = applyChange(*change, std::nullopt, QStringLiteral("u1"), 1);
        const auto* stored = std::get_if<EntityRecord>(&created);
        if (!stored) {
            continue;
        }
        static_cast<void>(changeJsonFor(*stored, QStringLiteral("u2")));
        const auto updated = applyChange(*change, *stored, QStringLiteral("u2"), 2);
        if (const auto* next = std::get_if<EntityRecord>(&updated)) {
            static_cast<void>(visibilityFor(*next, QStringLiteral("u1")));
            static_cast<void>(changeJsonFor(*next, QStringLiteral("u1")));
        }
    }
    return 0;
}
