#pragma once

#include "core/document/NullableText.h"
#include "core/document/RecordList.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velaro {

// Conventions shared by every record of the workspace document:
// - a field that may hold JSON null is a Nullable: a std::optional (nullopt = null), or for a text the smaller
//   NullableText, which reads the same;
// - a field that may be absent altogether (`archived`, `isMe`, ...) is also a std::optional, and its schema
//   marks it so that an absent value is not written back;
// - `extra` keeps the members this version does not know, so a load and a save never lose them.
template <class T> struct NullableOf { using type = std::optional<T>; };
template <> struct NullableOf<QString> { using type = NullableText; };
template <class T> using Nullable = typename NullableOf<T>::type;

// Collections of the document hold shared immutable records (`RecordList`): copying a document copies handles,
// and a record's identity tells whether it changed.

template <class T, class... Args> Ptr<T> makeRecord(Args&&... args) {
    return std::make_shared<const T>(std::forward<Args>(args)...);
}

} // namespace velaro
