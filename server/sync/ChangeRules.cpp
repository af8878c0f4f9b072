/*
 * Decides what a pushed change may do and who gets to see the result. parseChange() checks the raw
 * JSON and turns it into an IncomingChange, applyChange() sets that against the stored record to
 * build the next EntityRecord, and either step can end in a RejectedChange. On the way out,
 * visibilityFor() weighs the record's isPrivate, everShared and authorId for one user, and
 * changeJsonFor() writes the JSON that follows from it.
 */
#include "server/sync/ChangeRules.h"

#include "server/rules/Rules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace velaro::server {

namespace {

bool isKnownKind(const QString& kind) {
    static const QSet<QString> kinds = {
        QStringLiteral("person"), QStringLiteral("workstream"), QStringLiteral("board"),
        QStringLiteral("card"),   QStringLiteral("sprint"),     QStringLiteral("roadmap"),
        QStringLiteral("note"),   QStringLiteral("todoList"),   QStringLiteral("todo")};
    return kinds.contains(kind);
}

// A member's todos, and the lists they file them in, are theirs alone.
bool isAlwaysPrivate(const QString& kind) {
    return kind == u"todo" || kind == u"todoList";
}

} // namespace

std::variant<IncomingChange, RejectedChange> parseChange(const QJsonValue& op) {
    // toObject() gives an empty object for anything else, so a refusal can be built before op's
    // type is checked; its kind and id are then empty strings.
    const QJsonObject object = op.toObject();
    const QString kind = object.value(QLatin1StringView("kind")).toString();
    const QString id = object.value(QLatin1StringView("id")).toString();
    auto reject = [&](const QString& reason) { return RejectedChange{kind, id, reason}; };
    if (!op.isObject())
        return reject(QStringLiteral("modifica non valida"));
    if (!isKnownKind(kind))
        return reject(QStringLiteral("tipo di record sconosciuto"));
    // Ids travel into client storage and into messages unescaped: the slot alphabet keeps them harmless.
    if (!isWorkspaceId(id))
        return reject(QStringLiteral("id non valido"));
    // A deletion needs no data and leaves here with empty data, which is what marks it as a
    // deletion in applyChange().
    if (object.value(QLatin1StringView("deleted")).toBool())
        return IncomingChange{kind, id, {}, false};
    const QJsonValue dataValue = object.value(QLatin1StringView("data"));
    if (!dataValue.isObject())
        return reject(QStringLiteral("dati del record mancanti"));
    const QJsonObject data = dataValue.toObject();
    if (data.value(QLatin1StringView("id")).toString() != id)
        return reject(QStringLiteral("l’id dei dati non corrisponde"));
    QByteArray text = QJsonDocument(data).toJson(QJsonDocument::Compact);
    // Measured on the re-serialised compact text, so whitespace the client sent does not count;
    // exactly 1048576 bytes still pass.
    if (text.size() > kMaxEntityBytes)
        return reject(QStringLiteral("record troppo grande"));
    const bool markedPrivate = kind == u"note" && data.value(QLatin1StringView("private")).toBool();
    return IncomingChange{kind, id, std::move(text), markedPrivate};
}

std::variant<EntityRecord, RejectedChange> applyChange(const IncomingChange& change,
                                                       const std::optional<EntityRecord>& stored, const QString& userId,
                                                       qint64 version) {
    EntityRecord next{change.kind, change.id, version, userId, false, false, change.data};
    if (stored) {
        // Another member may edit or delete a shared record, but may neither touch a private one
        // nor turn a shared note private.
        if (stored->authorId != userId) {
            if (stored->isPrivate)
                return RejectedChange{change.kind, change.id, QStringLiteral("record privato di un altro membro")};
            if (change.markedPrivate) {
                return RejectedChange{change.kind, change.id,
                                      QStringLiteral("solo l’autore può rendere privata una nota")};
            }
        }
        // Editing does not move ownership: when B changes A's card, A stays the author.
        next.authorId = stored->authorId;
        next.everShared = stored->everShared;
    }
    if (isAlwaysPrivate(change.kind))
        next.isPrivate = true;
    else if (change.data.isEmpty())
        next.isPrivate = stored && stored->isPrivate; // a deletion keeps the audience the record had
    else
        next.isPrivate = change.markedPrivate;
    // Once true it stays true: a note shared at version 5 and made private at version 9 keeps
    // everShared, so visibilityFor() gives other members a deletion rather than nothing.
    next.everShared = next.everShared || !next.isPrivate;
    return next;
}

Visibility visibilityFor(const EntityRecord& entity, const QString& userId) {
    if (!entity.isPrivate || entity.authorId == userId)
        return Visibility::Full;
    return entity.everShared ? Visibility::Deletion : Visibility::None;
}

QByteArray changeJsonFor(const EntityRecord& entity, const QString& userId) {
    const Visibility visibility = visibilityFor(entity, userId);
    if (visibility == Visibility::None)
        return {};
    // Kind and id were checked against plain alphabets when stored: no escaping needed.
    QByteArray json = "{\"kind\":\"" + entity.kind.toUtf8() + "\",\"id\":\"" + entity.id.toUtf8() + "\",";
    if (visibility == Visibility::Deletion || entity.deleted())
        json += "\"deleted\":true}";
    else
        json += "\"data\":" + entity.data + '}';
    return json;
}

} // namespace velaro::server
