#include "server/Server.h"
#include "server/auth/Secrets.h"
#include "server/rules/Rules.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using namespace velaro::server;

namespace {

QString usage() {
    return QStringLiteral("velaro-server %1: the Velaro collaboration server (accounts, team workspaces, invites)\n"
                          "\n"
                          "Usage: velaro-server [--help | --version]\n"
                          "       velaro-server user add EMAIL NAME\n"
                          "           creates an account (for closed or invite-only sign-up) and prints its\n"
                          "           temporary password, which must be changed at the first sign-in\n"
                          "\n"
                          "Settings come from environment variables, else from a .env file in the working\n"
                          "directory (KEY=VALUE lines), else from the defaults:\n"
                          "\n")
               .arg(QStringLiteral(VELARO_VERSION)) +
           ServerConfig::settingsHelp();
}

QString readDotenv() {
    QFile file(QStringLiteral(".env"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velaro-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELARO_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.contains(u"--help") || arguments.contains(u"-h")) {
        out << usage();
        return 0;
    }
    if (arguments.contains(u"--version")) {
        out << "velaro-server " << VELARO_VERSION << "\n";
        return 0;
    }
    const bool addingUser = arguments.value(0) == u"user";
    if (addingUser && (arguments.size() != 4 || arguments.at(1) != u"add")) {
        err << "velaro-server: expected user add EMAIL NAME (see --help)\n";
        return 2;
    }
    if (!addingUser && !arguments.isEmpty()) {
        err << "velaro-server: unknown argument " << arguments.first() << " (see --help)\n";
        return 2;
    }

    QString problem;
    const auto config = ServerConfig::load(QProcessEnvironment::systemEnvironment(), readDotenv(), &problem);
    if (!config) {
        err << "velaro-server: " << problem << "\n";
        return 2;
    }
    if (!initSecrets()) {
        err << "velaro-server: libsodium cannot start\n";
        return 1;
    }
    Server server(*config);
    if (addingUser) {
        const auto added = server.addUser(arguments.at(2), arguments.at(3));
        if (const auto* failure = std::get_if<std::runtime_error>(&added)) {
            err << "velaro-server: " << QString::fromStdString(failure->what()) << "\n";
            return 1;
        }
        out << "Account " << normalizeEmail(arguments.at(2)) << " created. Temporary password, to be changed at "
            << "the first sign-in: " << std::get<QString>(added) << "\n";
        return 0;
    }
    if (const auto failure = server.start()) {
        err << "velaro-server: " << *failure << "\n";
        return 1;
    }
    const QString address = config->listenAddress.toString();
    const bool isV6 = config->listenAddress.protocol() == QAbstractSocket::IPv6Protocol;
    out << "velaro-server " << VELARO_VERSION << " on " << (config->usesTls() ? "https" : "http") << "://"
        << (isV6 ? u'[' + address + u']' : address) << ':' << server.port() << " · " << server.storageDescription()
        << " · sign-up " << signupModeName(config->signup) << Qt::endl;
    return app.exec();
}
