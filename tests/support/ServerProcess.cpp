/*
 * Launches the server binary, blocks until it has printed a line or ended, and reads the port out
 * of that line. The returned struct owns the process, and its destructor ends it.
 */
#include "tests/support/ServerProcess.h"

#include <QRegularExpression>

namespace velaro::test {

ServerProcess::~ServerProcess() {
    // The pointer is null in a moved-from object, which has nothing to stop.
    if (process && process->state() != QProcess::NotRunning) {
        process->terminate();
        process->waitForFinished();
    }
}

ServerProcess startServerProcess(const QString& workDirectory, const QProcessEnvironment& environment,
                                 const QStringList& arguments) {
    constexpr int kStartGuardMs = 30000;
    ServerProcess started;
    started.process = std::make_unique<QProcess>();
    started.process->setWorkingDirectory(workDirectory);
    started.process->setProcessEnvironment(environment);
    started.process->start(QStringLiteral(VELARO_SERVER_BINARY), arguments);
    started.process->waitForStarted();
    while (started.process->state() == QProcess::Running && !started.process->canReadLine())
        started.process->waitForReadyRead(kStartGuardMs);
    started.startLine = QString::fromUtf8(started.process->readLine()).trimmed();
    static const QRegularExpression port(QStringLiteral("on https?://[^ ]+:(\\d+) "));
    // ":8080" followed by a blank gives 8080; without a match the empty capture converts to 0.
    started.port = quint16(port.match(started.startLine).captured(1).toUInt());
    return started;
}

} // namespace velaro::test
