// velaro-bench-store: what one edit costs the store on the large generated workspace — a card rename through
// `update` with history, its undo — and the memory that 120 undo steps of single-card edits hold, next to the
// memory of one whole copy of the document.

#include "bench/WorkspaceGenerator.h"
#include "core/document/DocumentJson.h"
#include "core/operations/CardOperations.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/time/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>
#include <ctime>

using namespace velaro;

namespace {

constexpr int kHistorySteps = 120;

// Bytes the allocator has handed out: steadier than the resident size, which also counts freed pages.
qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Microseconds of processor time of this thread: on a shared machine, wall time also counts waiting for a core.
double threadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mebibytes(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone("Europe/Rome")));
    ManualScheduler scheduler(clock); // never advanced: no autosave runs during the measurement
    MemoryStorageBridge storage;
    const QByteArray json = serializeDocument(generateWorkspace(WorkspaceShape{}));
    storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), json);

    AppStore store(storage, clock, scheduler);
    store.init();
    if (!store.ready() || store.data().cards.size() < kHistorySteps) {
        out << "the generated workspace did not load\n";
        return 1;
    }
    out << "workspace: " << store.data().cards.size() << " cards, " << json.size() / 1024 << " KiB of JSON\n\n";

    // One whole copy of the document, as a parse makes it: what a history without sharing would hold per step.
    const qint64 beforeCopy = heapInUse();
    std::optional<WorkspaceDocument> copy = parseDocument(json, clock).document;
    const qint64 copyBytes = heapInUse() - beforeCopy;
    copy.reset();
    // Hand the copy's freed blocks back now: otherwise the first timed edit pays for sorting them (tens of ms).
    malloc_trim(0);

    QList<double> renameUs, renameCpuUs;
    QList<double> undoUs, undoCpuUs;
    const qint64 beforeHistory = heapInUse();
    for (int step = 0; step < kHistorySteps; ++step) {
        const QString cardId = store.data().cards[step * (store.data().cards.size() / kHistorySteps)]->id;
        clock.setNow(clock.nowMs() + 2000); // past the coalescing window: every rename is its own step
        const double cpuStart = threadCpuUs();
        QElapsedTimer timer;
        timer.start();
        updateCard(store, cardId, QStringLiteral("Rinomina card"),
                   [step](Card& card, DocumentDraft&) { card.title = QStringLiteral("Rinominata %1").arg(step); });
        renameUs.append(double(timer.nsecsElapsed()) / 1e3);
        renameCpuUs.append(threadCpuUs() - cpuStart);
    }
    const qint64 historyBytes = heapInUse() - beforeHistory;
    const qsizetype steps = qsizetype(store.past().size());

    for (int step = 0; step < kHistorySteps; ++step) {
        const double cpuStart = threadCpuUs();
        QElapsedTimer timer;
        timer.start();
        store.undo();
        undoUs.append(double(timer.nsecsElapsed()) / 1e3);
        undoCpuUs.append(threadCpuUs() - cpuStart);
    }

    const auto report = [&](const char* what, const QList<double>& wall, const QList<double>& cpu) {
        out << QStringLiteral("%1 median %2 µs (cpu %3 µs), worst %4 µs\n")
                   .arg(QLatin1StringView(what), -42)
                   .arg(median(wall), 0, 'f', 1)
                   .arg(median(cpu), 0, 'f', 1)
                   .arg(*std::max_element(wall.cbegin(), wall.cend()), 0, 'f', 1);
    };
    report("card rename through update, with history:", renameUs, renameCpuUs);
    report("undo of one rename:", undoUs, undoCpuUs);
    out << QStringLiteral("memory held by %1 undo steps: %2 MiB; one whole copy of the document: %3 MiB (%4x)\n")
               .arg(steps)
               .arg(mebibytes(historyBytes), 0, 'f', 2)
               .arg(mebibytes(copyBytes), 0, 'f', 1)
               .arg(double(copyBytes) / double(std::max<qint64>(historyBytes, 1)), 0, 'f', 0);
    return 0;
}
