// Start-up of the `velaro` executable: the time from starting the process to the first painted frame of the window
// with the sample workspace (or a workspace file given after the runs) loaded from its data folder, and the resident
// memory at that moment. Run it under a display, e.g. `xvfb-run -a build/bench/velaro-bench-startup 10 [FILE.json]`.
// Each run starts a fresh process on the same data folder; one run before the measured ones warms the disk cache. The
// same runs of an empty Qt window of the same size (startup_baseline.cpp) give the floor that Qt and the display set
// on this machine at this moment.

#include "core/document/DocumentJson.h"
#include "core/sample/SampleWorkspace.h"
#include "host/StorageHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace velaro;

namespace {

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Run {
    double toMainMs;  // process start to main(): loading and linking the executable
    double toFrameMs; // process start to the first painted frame
    double cpuMs;     // CPU time of the process until then
    double rssMib;
};

std::optional<Run> startOnce(const QString& program, const QString& dataDir) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELARO_DATA_DIR"), dataDir);
    environment.insert(QStringLiteral("VELARO_BENCH_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 startNs = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start and quit cleanly\n", qPrintable(program));
        return std::nullopt;
    }
    static const QRegularExpression line(
        QStringLiteral(R"(main-ns=(\d+) first-frame-ns=(\d+) cpu-ms=([\d.]+) rss-kib=(-?\d+))"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(process.readAllStandardOutput()));
    if (!match.hasMatch()) {
        std::fprintf(stderr, "%s printed no first-frame report\n", qPrintable(program));
        return std::nullopt;
    }
    return Run{double(match.captured(1).toLongLong() - startNs) / 1e6,
               double(match.captured(2).toLongLong() - startNs) / 1e6, match.captured(3).toDouble(),
               match.captured(4).toDouble() / 1024.0};
}

void report(const char* name, std::vector<double> values, const char* unit) {
    std::sort(values.begin(), values.end());
    std::printf("%-22s min %7.1f  median %7.1f  max %7.1f %s\n", name, values.front(), values[values.size() / 2],
                values.back(), unit);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // A workspace file given after the runs (a large one of velaro-genworkspace) replaces the sample.
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    QTemporaryDir dataDir;
    const StorageHost host(HostPaths{dataDir.path(), {}}, processOpener(QStringLiteral("true")));
    QByteArray json = serializeDocument(sampleWorkspace(QStringLiteral("Giulia")));
    if (!file.isEmpty()) {
        QFile given(file);
        if (!given.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        json = given.readAll();
    }
    if (const Status saved = host.saveDocumentBytes(json, std::nullopt); !saved.ok()) {
        std::fprintf(stderr, "cannot write the workspace: %s\n", qPrintable(saved.error()));
        return 1;
    }
    std::printf("%s: %lld bytes; %d runs of each after one warm-up run\n",
                file.isEmpty() ? "sample workspace" : qPrintable(file), static_cast<long long>(json.size()), runs);

    struct Series {
        std::vector<double> toMain, toFrame, cpu, rss;
    };
    const QString programs[] = {QStringLiteral(VELARO_EXECUTABLE), QStringLiteral(VELARO_BASELINE)};
    Series series[2];
    for (const QString& program : programs) {
        if (!startOnce(program, dataDir.path())) {
            return 1;
        }
    }
    // Alternating, so that both see the same load of the machine.
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < 2; ++p) {
            const std::optional<Run> run = startOnce(programs[p], dataDir.path());
            if (!run) {
                return 1;
            }
            series[p].toMain.push_back(run->toMainMs);
            series[p].toFrame.push_back(run->toFrameMs);
            series[p].cpu.push_back(run->cpuMs);
            series[p].rss.push_back(run->rssMib);
        }
    }
    const char* names[] = {"velaro, its workspace loaded and shown", "empty Qt window (floor)"};
    for (int p = 0; p < 2; ++p) {
        std::printf("\n%s\n", names[p]);
        report("start to main()", series[p].toMain, "ms");
        report("start to first frame", series[p].toFrame, p == 0 ? "ms (the loaded page)" : "ms");
        report("CPU until first frame", series[p].cpu, "ms");
        report("resident at first frame", series[p].rss, p == 0 ? "MiB (target < 120)" : "MiB");
    }
    return 0;
}
