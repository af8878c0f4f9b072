/*
 * Converts property values between JSON and a compact variant, and keeps them in a list sorted by
 * id without duplicates. Bulk input goes through fromEntries, which establishes that order; insert
 * and remove then preserve it one entry at a time. Lookups are binary searches through lowerBound,
 * so they give right answers only while the order holds. Reading back as JSON goes through toJson,
 * the counterpart of toPropertyValue.
 */
#include "core/document/PropertyValues.h"

#include <QJsonArray>

#include <algorithm>
#include <type_traits>

namespace velaro {

// Every card holds a few of these: a value no larger than one text and its kind.
static_assert(sizeof(PropertyValue) <= sizeof(QString) + sizeof(void*));

QJsonValue toJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& held) -> QJsonValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return QJsonValue::Null;
            } else if constexpr (std::is_same_v<Held, QStringList>) {
                return QJsonArray::fromStringList(held);
            } else {
                return held;
            }
        },
        value);
}

namespace {

PropertyValue toPropertyValue(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double:
        // Integers beyond 2^53 are rounded here: 9007199254740993 is held as 9007199254740992.
        return json.toDouble();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        const QJsonArray array = json.toArray();
        QStringList texts;
        texts.reserve(array.size());
        for (const QJsonValue& item : array) {
            // One item that is not a text keeps the whole array as JSON: ["a", 1] stays as it is,
            // while ["a", "b"] and [] become text lists.
            if (!item.isString()) {
                return json;
            }
            texts.append(item.toString());
        }
        return texts;
    }
    case QJsonValue::Object:
        return json;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // The empty variant holds its first alternative, std::monostate, which toJson writes as null.
    return {};
}

bool idBefore(const PropertyValues::Entry& entry, QStringView id) {
    return QStringView(entry.id) < id;
}

} // namespace

PropertyValues::PropertyValues(std::initializer_list<std::pair<QString, QJsonValue>> values) {
    for (const auto& [id, value] : values) {
        insert(id, value);
    }
}

PropertyValues::PropertyValues(const QJsonObject& object) {
    QList<Entry> entries;
    entries.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        entries.append(Entry{it.key(), toPropertyValue(it.value())});
    }
    *this = fromEntries(std::move(entries));
}

PropertyValues PropertyValues::fromEntries(QList<Entry> entries) {
    PropertyValues values;
    // Equal neighbours count as out of order too, so a list with repeated ids can't take the
    // shortcut below.
    const auto notBefore = [](const Entry& a, const Entry& b) { return !(QStringView(a.id) < QStringView(b.id)); };
    // What this app wrote is already in order: no sorting buffer for it.
    if (std::adjacent_find(entries.cbegin(), entries.cend(), notBefore) == entries.cend()) {
        values.m_entries = std::move(entries);
        return values;
    }
    // Stability keeps equal ids in the order given, so the last of a run is the last one supplied.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return QStringView(a.id) < QStringView(b.id); });
    // Of each run of equal ids the last, moved over the first slot not yet kept.
    auto kept = entries.begin();
    // For a=1, a=2, b=3 the first entry is skipped, a=2 moves to slot 0 and b=3 to slot 1, and the
    // leftover third slot is erased. The write position never passes the read position, so the
    // next entry is still intact when compared.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (std::next(it) != entries.end() && std::next(it)->id == it->id) {
            continue;
        }
        if (kept != it) {
            *kept = std::move(*it);
        }
        ++kept;
    }
    entries.erase(kept, entries.end());
    values.m_entries = std::move(entries);
    return values;
}

QList<PropertyValues::Entry>::const_iterator PropertyValues::lowerBound(QStringView id) const {
    return std::lower_bound(m_entries.cbegin(), m_entries.cend(), id, idBefore);
}

// The pointer refers into the list, so it must not be used after the entries change.
const PropertyValue* PropertyValues::find(QStringView id) const {
    const auto it = lowerBound(id);
    return it != m_entries.cend() && it->id == id ? &it->value : nullptr;
}

QJsonValue PropertyValues::value(QStringView id) const {
    const PropertyValue* value = find(id);
    return value ? toJson(*value) : QJsonValue(QJsonValue::Undefined);
}

void PropertyValues::insert(const QString& id, const QJsonValue& value) {
    if (value.isUndefined()) {
        remove(id);
        return;
    }
    // An index, unlike an iterator, stays usable when the write below detaches the list from its
    // copies.
    const qsizetype index = lowerBound(id) - m_entries.cbegin();
    if (index < m_entries.size() && m_entries.at(index).id == id) {
        m_entries[index].value = toPropertyValue(value);
    } else {
        m_entries.insert(index, Entry{id, toPropertyValue(value)});
    }
}

void PropertyValues::remove(QStringView id) {
    const qsizetype index = lowerBound(id) - m_entries.cbegin();
    if (index < m_entries.size() && m_entries.at(index).id == id) {
        m_entries.removeAt(index);
    }
}

QJsonObject PropertyValues::toJsonObject() const {
    QJsonObject object;
    for (const Entry& entry : m_entries) {
        object.insert(entry.id, toJson(entry.value));
    }
    return object;
}

} // namespace velaro
