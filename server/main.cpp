#include "server/Server.h"
#include "server/auth/Secrets.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using namespace velaro::server;

namespace {

QString usage() {
    return QStringLiteral("velaro-server %1: the Velaro collaboration server (accounts, team workspaces, invites)\n"
                          "\n"
                          "Usage: velaro-server [--help | --version]\n"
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
    if (!arguments.isEmpty()) {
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
    if (const auto failure = server.start()) {
        err << "velaro-server: " << *failure << "\n";
        return 1;
    }
    const QString address = config->listenAddress.toString();
    const bool isV6 = config->listenAddress.protocol() == QAbstractSocket::IPv6Protocol;
    out << "velaro-server " << VELARO_VERSION << " on " << (config->usesTls() ? "https" : "http") << "://"
        << (isV6 ? u'[' + address + u']' : address) << ':' << server.port() << " · " << server.storageDescription()
        << " · sign-up " << (config->signupOpen ? "open" : "closed") << Qt::endl;
    return app.exec();
}
