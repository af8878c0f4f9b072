#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace velaro {

// Edits of a record's fields by their JSON member names, in the order they were given. Pages and the server
// express changes this way; the order matters for coalescing keys built from the changed field names.
using FieldChanges = QList<QPair<QString, QJsonValue>>;

// An optional text as a field's new value: the text, or null for none.
inline QJsonValue jsonOrNull(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

inline QString changedFieldNames(const FieldChanges& changes) {
    QStringList names;
    names.reserve(changes.size());
    for (const auto& change : changes) {
        names.append(change.first);
    }
    return names.join(QLatin1Char(','));
}

inline const QJsonValue* findChange(const FieldChanges& changes, QStringView name) {
    for (const auto& change : changes) {
        if (change.first == name) {
            return &change.second;
        }
    }
    return nullptr;
}

} // namespace velaro
