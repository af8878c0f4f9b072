#pragma once

#include "core/document/DocumentJson.h"
#include "core/time/Clock.h"

#include <QFuture>

namespace velaro {

// Reads and parses a chosen backup file on a worker thread, so that a large or slow file never stalls the window.
// At most one byte past the size limit is read: a larger file is refused without being held in memory whole.
// Normalised instants take the given clock's now at the time of the call.
QFuture<DocumentParseResult> readBackupFile(const QString& path, const Clock& clock);

} // namespace velaro
