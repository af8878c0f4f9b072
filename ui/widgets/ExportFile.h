#pragma once

#include "core/store/AppStore.h"

namespace velaro {

// Writes an exported file through the storage and tells how it went in a toast: `savedIn` with the path as %1 when
// the host wrote one, else `exported`; a failure shows the host's reason, so the person knows what to fix (a full
// disk, a missing folder).
void exportFileWithToast(AppStore& store, const QString& fileName, const QString& content, const QString& savedIn,
                         const QString& exported);

} // namespace velaro
