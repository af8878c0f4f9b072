// Command palette scoring over the generated workspace (20,000 cards, 2,000 notes, 5,000 todos ...): the time
// from a typed 3-letter query to the palette's items. The catalog keeps folded search texts between keystrokes and
// skips bodies that cannot hold the query; the obvious alternative scores every candidate (plain bodies already
// made) with paletteScore, as the definition reads.

#include "bench/WorkspaceGenerator.h"
#include "core/palette/PaletteCatalog.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace velaro;

namespace {

// Wall time, and the CPU time of this thread: on a machine shared with other work the wall time also counts the
// time the thread waited for a core.
struct Timing {
    double best;
    double median;
    double cpuBest;
    double cpuMedian;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Timing measure(int runs, const std::function<void()>& work) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        work();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall.front(), wall[wall.size() / 2], cpu.front(), cpu[cpu.size() / 2]};
}

void report(const char* what, const Timing& timing) {
    std::printf("  %-40s wall best %8.2f median %8.2f ms | cpu best %8.2f median %8.2f ms\n", what, timing.best,
                timing.median, timing.cpuBest, timing.cpuMedian);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 15;
    QElapsedTimer timer;
    timer.start();
    const WorkspaceDocument doc = generateWorkspace(WorkspaceShape{});
    std::printf("generated workspace: %lld cards, %lld notes, %lld todos, %lld boards in %.0f ms; %d runs each\n\n",
                qlonglong(doc.cards.size()), qlonglong(doc.notes.size()), qlonglong(doc.todos.size()),
                qlonglong(doc.boards.size()), double(timer.elapsed()), runs);

    const QString mod = QStringLiteral("Ctrl");
    PaletteCatalog catalog(mod);
    report("catalog: first setDocument (all HTML)", measure(1, [&] { catalog.setDocument(doc); }));

    // A later document in which one card changed: only that card's text is converted again.
    WorkspaceDocument edited = doc;
    Card card = *edited.cards[100];
    card.description = card.description + QStringLiteral("<p>modifica</p>");
    edited.cards[100] = makeRecord<Card>(card);
    report("catalog: setDocument after one card edit", measure(runs, [&] {
               catalog.setDocument(doc);
               catalog.setDocument(edited);
           }));
    std::printf("    (two setDocument calls per run)\n\n");

    const QList<PaletteItem> candidates = catalog.candidates();
    // A query most labels start with, substrings inside labels and bodies, and a query that matches nothing.
    for (const char* query : {"pre", "api", "zio", "ent", "lti", "zqx"}) {
        const QString q = QString::fromLatin1(query);
        qsizetype count = 0;
        const Timing cached = measure(runs, [&] { count = catalog.items(q).size(); });
        const Timing direct = measure(std::max(3, runs / 3), [&] {
            QList<std::pair<double, const PaletteItem*>> hits;
            for (const PaletteItem& item : candidates) {
                const double score = paletteScore(q, item);
                if (score > PaletteCatalog::kMinScore)
                    hits.append({score, &item});
            }
            std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        });
        std::printf("query \"%s\" (%lld items)\n", query, qlonglong(count));
        report("catalog.items (per keystroke)", cached);
        report("paletteScore on every candidate", direct);
        std::printf("  ratio direct / catalog (cpu median): %.0fx; target 16 ms (cpu median): %s\n\n",
                    direct.cpuMedian / cached.cpuMedian, cached.cpuMedian < 16 ? "met" : "MISSED");
    }
    return 0;
}
