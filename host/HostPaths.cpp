/*
 * Settles which folders the host works in and builds the function that hands a path to an external
 * program. A folder the platform cannot name stays an empty string, so callers test for empty.
 */
#include "host/HostPaths.h"

#include "host/FileSystem.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace velaro {

HostPaths HostPaths::fromEnvironment() {
    HostPaths paths;
    // Unset and set but empty look the same here, and both fall back to the platform folder.
    const QString overridden = qEnvironmentVariable("VELARO_DATA_DIR");
    if (!overridden.isEmpty()) {
        paths.dataDir = overridden;
    } else {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!base.isEmpty()) {
            paths.dataDir = QDir(base).filePath(QStringLiteral("com.velaro.desktop"));
        }
    }
    paths.downloadsDir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return paths;
}

Opener processOpener(const QString& program) {
    return [program](const QString& path) -> Status {
        // Resolved first so that a missing opener reads like any other system error.
        const QString executable = QStandardPaths::findExecutable(program);
        if (executable.isEmpty()) {
            return Failure{osErrorText(ENOENT)};
        }
        QProcess process;
        process.setProgram(executable);
        process.setArguments({path});
        // The child outlives this local QProcess; success means it started, not that it showed the
        // path.
        if (!process.startDetached()) {
            return Failure{process.errorString()};
        }
        return {};
    };
}

} // namespace velaro
