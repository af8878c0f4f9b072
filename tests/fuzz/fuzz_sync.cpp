// What the desktop client reads from the live channel: each line of the input is one message from the server,
// delivered to a sync engine whose store holds a team workspace with a local change waiting. Whatever arrives, the
// engine must not crash and the document must stay one that writes and reads back as itself.

#include "core/document/DocumentJson.h"
#include "core/sample/SampleWorkspace.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/WorkspaceCache.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "tests/support/ScriptedSyncServer.h"

#include <cstdint>
#include <cstdlib>

using namespace velaro;

namespace {

const QString kWorkspace = QStringLiteral("ws1");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each dropped message leaves a notice; millions of them would only slow the run down.
    static const QtMessageHandler quiet =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static_cast<void>(quiet);
    static const WorkspaceDocument sample = sampleWorkspace(QStringLiteral("Giulia"), ManualClock(1799049600000));
    ManualClock clock(1799049600000);
    ManualScheduler scheduler(clock);
    MemoryStorageBridge storage;
    AppStore store(storage, clock, scheduler);
    test::MemoryKeyValueStore keys;
    CloudSession session(keys, QStringLiteral("http://127.0.0.1:8787"));
    session.update([](CloudState& state) {
        state.token = QStringLiteral("token");
        state.user = CloudUser{QStringLiteral("u1"), QStringLiteral("Giulia"), QStringLiteral("g@example.com"), false};
        state.activeSpace = kWorkspace;
    });
    test::ScriptedSyncServer server;
    SyncEngine engine(store, session, server, scheduler);
    store.init(kWorkspace, [&clock](const std::optional<QByteArray>& text, QString*) {
        return std::optional<WorkspaceDocument>(decodeCache(text, clock).document);
    });
    store.setSaveTarget(kWorkspace,
                        [&engine](const WorkspaceDocument& document) { return engine.encodeCache(document); });
    store.replaceWorkspace(sample);
    engine.startSync(kWorkspace, DecodedCache{sample, 0, {}});
    if (!server.socket)
        std::abort();
    server.socket->accept();
    // A local change waits in the queue, so incoming changes of that card are held back.
    store.update(QStringLiteral("Rinomina card"), [&](DocumentDraft& draft) {
        draft.edit<Card>(sample.cards.first()->id)->title = QStringLiteral("Mia");
    });

    const QList<QByteArray> messages = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    for (const QByteArray& message : messages.first(std::min<qsizetype>(messages.size(), 32))) {
        if (server.socket && server.socket->open)
            server.socket->onMessage(message);
        scheduler.advance(SyncEngine::kFlushDelayMs);
    }

    const QByteArray written = serializeDocument(store.data());
    const DocumentParseResult read = parseDocument(written, clock, 1);
    if (!read.document || serializeDocument(*read.document) != written)
        std::abort();
    engine.stopSync();
    return 0;
}
