#pragma once

#include "core/document/WorkspaceDocument.h"

#include <QHash>

namespace velaro {

// Per board id: its cards that are not archived and not in a `done` column. One pass over the cards.
QHash<QString, int> openCardCounts(const WorkspaceDocument& doc);

// The live boards that belong to no workstream, or to one that no longer exists, in document order.
RecordList<Board> boardsWithoutWorkstream(const WorkspaceDocument& doc);

} // namespace velaro
