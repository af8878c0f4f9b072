#pragma once

#include "core/document/RecordList.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velaro {

// Conventions shared by every record of the workspace document:
// - a field that may hold JSON null is a std::optional (nullopt = null);
// - a field that may be absent altogether (`archived`, `isMe`, ...) is also a std::optional, and its schema
//   marks it so that an absent value is not written back;
// - `extra` keeps the members this version does not know, so a load and a save never lose them.
template <class T> using Nullable = std::optional<T>;

// Collections of the document hold shared immutable records (`RecordList`): copying a document copies handles,
// and a record's identity tells whether it changed.

template <class T, class... Args> Ptr<T> makeRecord(Args&&... args) {
    return std::make_shared<const T>(std::forward<Args>(args)...);
}

} // namespace velaro
