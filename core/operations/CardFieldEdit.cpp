/*
 * Maps a field key and a JSON value to a write on one card. The key picks a small writer function,
 * the value is converted to the field's type inside it, and one `updateCard` call at the end runs
 * it, so every field gets the same label, stamp and status bookkeeping. Keys that are not known
 * return before the store is touched.
 */
#include "core/operations/CardFieldEdit.h"

#include "core/operations/CardOperations.h"

#include <QJsonArray>

namespace velaro {

namespace {

// A text value, or none for a missing, null or empty one.
Nullable<QString> textOrNull(const QJsonValue& value) {
    if (value.isString() && !value.toString().isEmpty()) {
        return value.toString();
    }
    return std::nullopt;
}

Nullable<double> numberOrNull(const QJsonValue& value) {
    if (value.isDouble()) {
        return value.toDouble();
    }
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok) {
            return number;
        }
    }
    return std::nullopt;
}

} // namespace

void editCardField(AppStore& store, const QString& cardId, const QString& fieldKey, const QJsonValue& value) {
    // The writers capture the parameters by reference, so they must run before this function
    // returns.
    std::function<void(Card&)> write;
    if (fieldKey == u"title") {
        write = [&](Card& card) { card.title = value.isString() ? value.toString() : QString(); };
    } else if (fieldKey == u"status") {
        if (!textOrNull(value)) {
            return; // a card always stands in a column
        }
        // `updateCard` compares the column before and after, so this plain assignment also brings
        // the activity line and the completion time.
        write = [&](Card& card) { card.status = value.toString(); };
    } else if (fieldKey == u"owner") {
        write = [&](Card& card) { card.ownerId = textOrNull(value); };
    } else if (fieldKey == u"priority") {
        write = [&](Card& card) { card.priority = textOrNull(value); };
    } else if (fieldKey == u"type") {
        write = [&](Card& card) { card.type = textOrNull(value); };
    } else if (fieldKey == u"sprint") {
        write = [&](Card& card) { card.sprintId = textOrNull(value); };
    } else if (fieldKey == u"epic") {
        write = [&](Card& card) { card.epicId = textOrNull(value); };
    } else if (fieldKey == u"points") {
        write = [&](Card& card) { card.points = numberOrNull(value); };
    } else if (fieldKey == u"tags") {
        write = [&](Card& card) {
            // The value replaces the whole list. Anything but an array reads as empty, and entries
            // that are not text are skipped.
            card.tags.clear();
            for (const QJsonValue& tag : value.toArray()) {
                if (tag.isString()) {
                    card.tags.append(tag.toString());
                }
            }
        };
    } else if (fieldKey == u"startDate") {
        write = [&](Card& card) { card.startDate = textOrNull(value); };
    } else if (fieldKey == u"dueDate") {
        write = [&](Card& card) { card.dueDate = textOrNull(value); };
    } else if (fieldKey.startsWith(u"p:") && fieldKey.size() > 2) {
        const QString propertyId = fieldKey.mid(2);
        // `propertyId` is captured by copy because it goes out of scope before the writer runs.
        write = [&, propertyId](Card& card) {
            // Inserting an undefined value into a `QJsonObject` would remove the key; null keeps
            // the key with an empty value.
            card.props.insert(propertyId, value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
        };
    } else {
        return;
    }
    updateCard(
        store, cardId, QStringLiteral("Modifica card"), [&](Card& card, DocumentDraft&) { write(card); },
        QStringLiteral("card:%1:%2").arg(cardId, fieldKey));
}

} // namespace velaro
