#include "app/FirstFrameReport.h"
#include "app/bridge/HostStorageBridge.h"
#include "app/instance/SingleInstance.h"
#include "cloud/ApiClient.h"
#include "cloud/CloudService.h"
#include "cloud/FileKeyValueStore.h"
#include "cloud/KeychainSecretStore.h"
#include "cloud/WebSocketSyncServer.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/CloudSession.h"
#include "core/sync/SyncEngine.h"
#include "host/StorageHost.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkInformation>
#include <QTranslator>
#include <QUrl>

#include <cstdio>
#include <memory>

using namespace velaro;

namespace {

// Shows a folder through the platform's own opener (the file manager on every system, not only where xdg-open is).
// The storage thread calls it: the desktop services hand the address to the system and touch no widget.
Opener desktopOpener() {
    return [](const QString& path) -> Status {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            return Failure{QStringLiteral("nessun programma ha aperto %1").arg(path)};
        }
        return {};
    };
}

// The server a new installation talks to: VELARO_SERVER_URL, else the address a velaro-server listens on by default.
QString defaultServerUrl() {
    const QString configured = qEnvironmentVariable("VELARO_SERVER_URL").trimmed();
    return configured.isEmpty() ? QStringLiteral("http://127.0.0.1:8787") : configured;
}

// The server client of a run that keeps its data: account state (its token in the platform's credential store where
// there is one), requests, live channel and account operations.
struct Cloud {
    Cloud(AppStore& store, Scheduler& scheduler)
        : session(values, secrets, defaultServerUrl()), api(session, scheduler), syncServer(api),
          sync(store, session, syncServer, scheduler), service(store, session, api, sync) {}

    FileKeyValueStore values;
    KeychainSecretStore secrets;
    CloudSession session;
    ApiClient api;
    WebSocketSyncServer syncServer;
    SyncEngine sync;
    CloudService service;
};

// A live channel waiting out its back-off reconnects at once when the system says the network is back. Without a
// reachability backend the back-off alone brings it back.
void retryWhenOnline(SyncEngine& sync) {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, &sync,
                     [&sync](QNetworkInformation::Reachability reachability) {
                         if (reachability == QNetworkInformation::Reachability::Online)
                             sync.retryNow();
                     });
}

} // namespace

int main(int argc, char** argv) {
    const qint64 mainNs = monotonicNs();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velaro"));
    QApplication::setApplicationVersion(QStringLiteral(VELARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.velaro.desktop"));
    // The interface's texts are Italian at the source; a translation for the system language replaces them.
    QTranslator translator;
    if (QLocale().language() != QLocale::Italian &&
        translator.load(QLocale(), QStringLiteral("velaro"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        QApplication::installTranslator(&translator);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velaro — gestione locale di workstream, board, sprint, roadmap, note e todo"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption ephemeral(QStringLiteral("ephemeral"),
                                       QStringLiteral("Dati solo in memoria: nulla viene letto o scritto su disco."));
    parser.addOption(ephemeral);
    parser.addPositionalArgument(QStringLiteral("backup"), QStringLiteral("Un backup di Velaro da importare."),
                                 QStringLiteral("[backup.json]"));
    parser.process(app);

    const QString fileToOpen = parser.positionalArguments().value(0);
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<StorageHost> host;
    CommandRegistry registry;
    std::unique_ptr<StorageBridge> storage;
    if (parser.isSet(ephemeral)) {
        storage = std::make_unique<MemoryStorageBridge>(MemoryStorageBridge::Persistence::MemoryOnly);
    } else {
        const HostPaths paths = HostPaths::fromEnvironment();
        if (paths.dataDir.isEmpty()) {
            std::fprintf(stderr, "velaro: impossibile avviare: la cartella dei dati dell'utente non è disponibile\n");
            return 1;
        }
        // Before anything reads or writes the folder: a second window on it would overwrite the first's saves.
        QDir().mkpath(paths.dataDir);
        instance = std::make_unique<SingleInstance>(paths.dataDir);
        switch (instance->claim(fileToOpen)) {
        case SingleInstance::Role::HandedOver:
            return 0;
        case SingleInstance::Role::Failed:
            QMessageBox::critical(nullptr, QStringLiteral("Velaro"), instance->failure());
            return 1;
        case SingleInstance::Role::First:
            break;
        }
        host = std::make_unique<StorageHost>(paths, desktopOpener());
        // Before the interface can read anything.
        host->migrateLegacyData();
        host->registerCommands(registry);
        storage = std::make_unique<HostStorageBridge>(registry);
    }

    EventLoopScheduler scheduler(&app);
    AppStore store(*storage, systemClock(), scheduler);
    theme().setSystemDark(Theme::platformPrefersDark());

    // The ephemeral run keeps nothing, an account least of all.
    std::unique_ptr<Cloud> cloud;
    if (!parser.isSet(ephemeral)) {
        cloud = std::make_unique<Cloud>(store, scheduler);
        retryWhenOnline(cloud->sync);
        // The window has flushed its save by now; the socket says goodbye instead of just dropping.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &cloud->sync, [&cloud] { cloud->sync.stopSync(); });
    }

    MainWindow window(store, cloud ? &cloud->service : nullptr);
    if (qEnvironmentVariableIsSet("VELARO_BENCH_FIRST_FRAME")) {
        new FirstFrameReport(&window, mainNs, [&store] { return store.ready(); });
    }
    window.show();
    if (cloud) {
        cloud->service.bootSpaces();
    } else {
        store.init();
    }
    if (!fileToOpen.isEmpty()) {
        window.openBackup(fileToOpen);
    }
    if (instance) {
        QObject::connect(instance.get(), &SingleInstance::activationRequested, &window, [&window](const QString& path) {
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.show();
            window.raise();
            window.activateWindow();
            if (!path.isEmpty()) {
                window.openBackup(path);
            }
        });
    }
    return QApplication::exec();
}
