#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace velaro::test {

// The built velaro-server program run as a process of its own, once its start line is out; stopped with SIGTERM at
// the end unless it ended before.
struct ServerProcess {
    std::unique_ptr<QProcess> process;
    quint16 port = 0; // 0: it did not start
    QString startLine;

    ServerProcess() = default;
    ServerProcess(ServerProcess&&) = default;
    ServerProcess& operator=(ServerProcess&&) = default;
    ~ServerProcess();
};

// Runs velaro-server in `workDirectory` with exactly `environment` and waits for its start line (or its end).
ServerProcess startServerProcess(const QString& workDirectory, const QProcessEnvironment& environment,
                                 const QStringList& arguments = {});

} // namespace velaro::test
