#include "ui/settings/BackupFile.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace velaro {

QFuture<DocumentParseResult> readBackupFile(const QString& path, const Clock& clock) {
    // The caller's clock lives on its thread: the worker reads a still copy of the moment.
    const ManualClock moment(clock.nowMs(), clock.timeZone());
    return QtConcurrent::run([path, moment]() -> DocumentParseResult {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {std::nullopt, file.errorString()};
        }
        const QByteArray bytes = file.read(kMaxBackupBytes + 1);
        if (file.error() != QFileDevice::NoError) {
            return {std::nullopt, file.errorString()};
        }
        return parseBackup(bytes, moment);
    });
}

} // namespace velaro
