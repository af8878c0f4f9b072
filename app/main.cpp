#include "core/store/AppStore.h"
#include "core/store/HostStorageBridge.h"
#include "core/store/MemoryStorageBridge.h"
#include "host/StorageHost.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace velaro;

namespace {

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Resident memory of this process in KiB, -1 where /proc is missing.
qint64 residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// For the start-up benchmark (bench/bench_startup.cpp, VELARO_BENCH_FIRST_FRAME set): once the window has painted
// the loaded frame, prints when that happened on the monotonic clock and the resident memory, then quits.
class FirstFrameReport : public QObject {
public:
    FirstFrameReport(const AppStore& store, qint64 mainNs, QWidget* window)
        : QObject(window), m_store(store), m_mainNs(mainNs) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_store.ready() && !m_reported) {
            m_reported = true;
            // After this event the painted frame is flushed to the screen.
            QTimer::singleShot(0, this, [this] {
                // The CPU time tells the work apart from waiting for a core on a busy machine.
                const double cpuMs = 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
                std::printf("main-ns=%lld first-frame-ns=%lld cpu-ms=%.1f rss-kib=%lld\n",
                            static_cast<long long>(m_mainNs), static_cast<long long>(monotonicNs()), cpuMs,
                            static_cast<long long>(residentKib()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const AppStore& m_store;
    qint64 m_mainNs;
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv) {
    const qint64 mainNs = monotonicNs();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velaro"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QApplication::setDesktopFileName(QStringLiteral("com.velaro.desktop"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velaro — gestione locale di workstream, board, sprint, roadmap, note e todo"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption ephemeral(QStringLiteral("ephemeral"),
                                       QStringLiteral("Dati solo in memoria: nulla viene letto o scritto su disco."));
    parser.addOption(ephemeral);
    parser.process(app);

    std::unique_ptr<StorageHost> host;
    CommandRegistry registry;
    std::unique_ptr<StorageBridge> storage;
    if (parser.isSet(ephemeral)) {
        storage = std::make_unique<MemoryStorageBridge>();
    } else {
        const HostPaths paths = HostPaths::fromEnvironment();
        if (paths.dataDir.isEmpty()) {
            std::fprintf(stderr, "velaro: impossibile avviare: la cartella dei dati dell'utente non è disponibile\n");
            return 1;
        }
        host = std::make_unique<StorageHost>(paths, systemOpener());
        // Before the interface can read anything.
        host->migrateLegacyData();
        host->registerCommands(registry);
        storage = std::make_unique<HostStorageBridge>(registry);
    }

    EventLoopScheduler scheduler(&app);
    AppStore store(*storage, systemClock(), scheduler);
    theme().setSystemDark(Theme::platformPrefersDark());

    MainWindow window(store);
    if (qEnvironmentVariableIsSet("VELARO_BENCH_FIRST_FRAME")) {
        new FirstFrameReport(store, mainNs, &window);
    }
    window.show();
    store.init();
    return QApplication::exec();
}
