#pragma once

#include "host/Result.h"

#include <QString>

#include <functional>

namespace velaro {

// Where the host keeps and exports files; injected so tests work in temporary folders.
struct HostPaths {
    QString dataDir;      // the data folder itself; empty when the platform has no application-data directory
    QString downloadsDir; // empty when the platform has no downloads directory

    // VELARO_DATA_DIR when set, else the per-user application-data directory joined with
    // "com.velaro.desktop"; the per-user downloads directory.
    static HostPaths fromEnvironment();
};

// Shows a path in the system file manager without waiting for it.
using Opener = std::function<Status(const QString& path)>;

// Starts `program` detached with the path as its single argument.
Opener processOpener(const QString& program);

} // namespace velaro
