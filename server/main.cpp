/*
 * Runs the server, or carries out one command (`user add` or `backup`) and exits. Arguments are
 * checked first, then the settings are loaded, and only then does the chosen path begin. Bad usage
 * or settings end with status 2, a failure while carrying out the work with 1. A running server is
 * stopped by a flag: the signal handler sets it, a timer on the event loop sees it, and the end of
 * the shutdown quits the loop.
 */
#include "server/Server.h"
#include "server/auth/Secrets.h"
#include "server/monitor/EventLog.h"
#include "server/rules/Rules.h"
#include "server/storage/SqliteBackup.h"
#include "server/storage/SqliteStorage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <csignal>

using namespace velaro::server;

namespace {

// `.arg` is applied to the literal before the settings are appended, so a percent sign in the
// settings text is not taken for a placeholder.
QString usage() {
    return QStringLiteral("velaro-server %1: the Velaro collaboration server (accounts, team workspaces, invites)\n"
                          "\n"
                          "Usage: velaro-server [--help | --version]\n"
                          "       velaro-server user add EMAIL NAME\n"
                          "           creates an account (for closed or invite-only sign-up) and prints its\n"
                          "           temporary password, which must be changed at the first sign-in\n"
                          "       velaro-server backup FILE\n"
                          "           copies the SQLite database to FILE while the server keeps running (to\n"
                          "           restore: stop the server and put FILE in place of velaro.sqlite in the\n"
                          "           data directory); on PostgreSQL use pg_dump\n"
                          "\n"
                          "SIGTERM stops the server gracefully. Logs are JSON lines on standard error; the\n"
                          "Prometheus metrics are at /metrics.\n"
                          "\n"
                          "Settings come from environment variables, else from a .env file in the working\n"
                          "directory (KEY=VALUE lines), else from the defaults:\n"
                          "\n")
               .arg(QStringLiteral(VELARO_VERSION)) +
           ServerConfig::settingsHelp();
}

// A missing or unreadable file counts as an empty one and is not an error. The name is relative,
// so the directory the server is started from decides which file is read.
QString readDotenv() {
    QFile file(QStringLiteral(".env"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Set by the SIGTERM and SIGINT handler, which may do nothing else; the event loop looks at it.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

// Returns the exit status of the process: 2 when the settings name a database URL, 1 when the copy
// fails, 0 when it is done.
int backup(const ServerConfig& config, const QString& file, QTextStream& out, QTextStream& err) {
    if (!config.databaseUrl.isEmpty()) {
        err << "velaro-server: backup copies the SQLite database; on PostgreSQL use pg_dump\n";
        return 2;
    }
    // The storage object is a temporary, built just to learn the path of the database; it lasts
    // until the call returns.
    const auto result = backupSqlite(SqliteStorage(config.dataDirectory).databasePath(), file);
    if (const auto* problem = std::get_if<QString>(&result)) {
        err << "velaro-server: " << *problem << "\n";
        return 1;
    }
    out << "Backup of " << std::get<BackupDone>(result).workspaces << " workspaces written to " << file << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt's plain poll dispatcher, not GLib's: GLib forgets a socket notifier by walking the list of all of
    // them, and every live-channel send turns a socket's write notifier on and off, so a change to a thousand
    // sockets cost a million steps. Chosen before the application makes its dispatcher.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velaro-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELARO_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Looked for anywhere among the arguments and before the settings are read: `backup --help`
    // prints the help instead of writing a file of that name, and help works with broken settings.
    if (arguments.contains(u"--help") || arguments.contains(u"-h")) {
        out << usage();
        return 0;
    }
    if (arguments.contains(u"--version")) {
        out << "velaro-server " << VELARO_VERSION << "\n";
        return 0;
    }
    // `value(0)` tolerates an empty list, so a start without arguments passes the checks below and
    // goes on to run the server.
    const QString command = arguments.value(0);
    // Four arguments are `user`, `add`, the email and the name, so a name with spaces has to be
    // quoted. The size is tested first, which keeps `at(1)` in range here and `at(2)` and `at(3)`
    // further down.
    if (command == u"user" && (arguments.size() != 4 || arguments.at(1) != u"add")) {
        err << "velaro-server: expected user add EMAIL NAME (see --help)\n";
        return 2;
    }
    if (command == u"backup" && arguments.size() != 2) {
        err << "velaro-server: expected backup FILE (see --help)\n";
        return 2;
    }
    if (!arguments.isEmpty() && command != u"user" && command != u"backup") {
        err << "velaro-server: unknown argument " << arguments.first() << " (see --help)\n";
        return 2;
    }

    QString problem;
    const auto config = ServerConfig::load(QProcessEnvironment::systemEnvironment(), readDotenv(), &problem);
    if (!config) {
        err << "velaro-server: " << problem << "\n";
        return 2;
    }
    // Comes before the crypto library and the `Server` are set up, as the copy needs neither.
    if (command == u"backup")
        return backup(*config, arguments.at(1), out, err);
    // libsodium has to be initialised before its functions are used, so this precedes the `Server`
    // and the making of a temporary password.
    if (!initSecrets()) {
        err << "velaro-server: libsodium cannot start\n";
        return 1;
    }
    Server server(*config);
    // The account is added on a `Server` that was never started, so the command does not enter the
    // event loop.
    if (command == u"user") {
        const auto added = server.addUser(arguments.at(2), arguments.at(3));
        if (const auto* failure = std::get_if<std::runtime_error>(&added)) {
            err << "velaro-server: " << QString::fromStdString(failure->what()) << "\n";
            return 1;
        }
        // Shows the address in its normalised form, which may differ from what was typed.
        out << "Account " << normalizeEmail(arguments.at(2)) << " created. Temporary password, to be changed at "
            << "the first sign-in: " << std::get<QString>(added) << "\n";
        return 0;
    }
    // Set after the commands have returned and before `start`, so that events written during
    // start-up already go to standard error.
    eventlog::toStandardError();
    if (const auto failure = server.start()) {
        err << "velaro-server: " << *failure << "\n";
        return 1;
    }
    // Installed only once the server has started; until then the signals keep their default effect
    // and end the process at once.
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &server, [&] {
        if (!stopRequested)
            return;
        // Stopped first, or the next tick would call `shutdown` again while the first is still in
        // progress. A second signal then only sets a flag that is no longer read.
        stopWatch.stop();
        // The loop has to keep running during the shutdown, so quitting is left to the callback.
        server.shutdown([] { QCoreApplication::quit(); });
    });
    // A signal waits up to about 100 ms before the shutdown begins.
    stopWatch.start(100);
    const QString address = config->listenAddress.toString();
    const bool isV6 = config->listenAddress.protocol() == QAbstractSocket::IPv6Protocol;
    // An IPv6 address is put in brackets so that its colons are not confused with the one before
    // the port. `Qt::endl` flushes the line; without it the text could sit in the buffer for as
    // long as the loop runs.
    out << "velaro-server " << VELARO_VERSION << " on " << (config->usesTls() ? "https" : "http") << "://"
        << (isV6 ? u'[' + address + u']' : address) << ':' << server.port() << " · " << server.storageDescription()
        << " · sign-up " << signupModeName(config->signup) << Qt::endl;
    eventlog::write(QStringLiteral("started"), {{QStringLiteral("version"), QStringLiteral(VELARO_VERSION)},
                                                {QStringLiteral("address"), address},
                                                {QStringLiteral("port"), server.port()},
                                                {QStringLiteral("storage"), server.storageDescription()},
                                                {QStringLiteral("signup"), signupModeName(config->signup)}});
    return app.exec();
}
