#pragma once

#include "core/store/AppStore.h"

#include <QJsonValue>

namespace velaro {

// The one way property editors write a card's field, by the field key of the board's field list: `title`, `status`,
// `owner`, `priority`, `type`, `points`, `sprint`, `epic`, `tags`, `startDate`, `dueDate` or `p:{property id}`.
// Label "Modifica card"; edits of one field of one card in a burst are one undo step. An empty status changes
// nothing; an empty or missing value clears the other fields (the title becomes "", tags an empty list); points
// that are no number are cleared too. Unknown keys change nothing.
void editCardField(AppStore& store, const QString& cardId, const QString& fieldKey, const QJsonValue& value);

} // namespace velaro
