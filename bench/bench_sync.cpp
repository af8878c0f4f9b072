// velaro-bench-sync-client: what live synchronisation costs on the large generated workspace — finding the changes of a
// one-card edit (the diff every document change runs in a team workspace), and writing the workspace's cache slot
// (the save serialiser of a team workspace), with a few pending changes and with every entity pending, as after
// bringing a whole local document into a new workspace.

#include "bench/WorkspaceGenerator.h"
#include "core/store/DocumentDraft.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/WorkspaceCache.h"

#include <benchmark/benchmark.h>

using namespace velaro;

namespace {

const WorkspaceDocument& workspace() {
    static const WorkspaceDocument document = generateWorkspace(WorkspaceShape{});
    return document;
}

// The document after one card's title changed, made as the store makes it.
WorkspaceDocument withOneCardEdited(const WorkspaceDocument& before, qsizetype index) {
    DocumentDraft draft(before);
    draft.edit<Card>(before.cards[index]->id)->title = QStringLiteral("Rinominata");
    return std::move(draft).finish();
}

QList<SharedChange> pendingOf(const QList<ChangeOp>& changes) {
    QList<SharedChange> pending;
    for (const ChangeOp& change : changes)
        pending.append(std::make_shared<const ChangeOp>(change));
    return pending;
}

void BM_DiffAfterOneCardEdit(benchmark::State& state) {
    const WorkspaceDocument& before = workspace();
    const WorkspaceDocument after = withOneCardEdited(before, before.cards.size() / 2);
    for (auto _ : state) {
        QList<ChangeOp> changes = diffDocuments(before, after);
        benchmark::DoNotOptimize(changes);
    }
    state.counters["cards"] = double(before.cards.size());
}
BENCHMARK(BM_DiffAfterOneCardEdit)->Unit(benchmark::kMicrosecond);

void BM_EncodeCache(benchmark::State& state) {
    const WorkspaceDocument& document = workspace();
    const QList<SharedChange> pending = state.range(0) == 0
                                            ? pendingOf(diffDocuments(document, withOneCardEdited(document, 0)))
                                            : pendingOf(documentOps(document));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = encodeWorkspaceCache(document, 1234, pending);
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["pending"] = double(pending.size());
    state.counters["MiB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_EncodeCache)->Arg(0)->Arg(1)->ArgNames({"everythingPending"})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
