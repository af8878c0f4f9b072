// velaro-bench-remote-change: a colleague's change arriving on the live channel while the largest board of the
// generated workspace (20,000 cards) is on screen in a 1440 × 900 window. Figure: from the message reaching the
// sync engine to the end of the repaint (reading the message, the remote patch into the document and every undo
// step, the page's update and the frame); next to a repaint alone and to a local edit of the same card.

#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "bench/WorkspaceGenerator.h"
#include "core/document/DocumentJson.h"
#include "core/operations/CardOperations.h"
#include "core/sync/SyncEngine.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "tests/support/ScriptedSyncServer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <map>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

constexpr int kRuns = 30;
const QString kWorkspace = QStringLiteral("ws1");

// The board with the most cards.
QString largestBoard(const WorkspaceDocument& doc) {
    std::map<QString, int> counts;
    for (const Ptr<Card>& card : doc.cards)
        ++counts[card->boardId];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

QByteArray changesMessage(const Card& card, double version) {
    const QJsonObject change{{QStringLiteral("kind"), QStringLiteral("card")},
                             {QStringLiteral("id"), card.id},
                             {QStringLiteral("data"), recordToJson(card)}};
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("changes")},
                                     {QStringLiteral("changes"), QJsonArray{change}},
                                     {QStringLiteral("version"), version},
                                     {QStringLiteral("hasMore"), false}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    const WorkspaceDocument doc = generateWorkspace(WorkspaceShape{});
    const QString boardId = largestBoard(doc);
    bench::BenchWindow bench(doc);
    if (!bench.exposed())
        return 1;
    AppStore& store = bench.store;
    test::MemoryKeyValueStore keys;
    CloudSession session(keys, QStringLiteral("http://127.0.0.1:8787"));
    session.update([](CloudState& state) {
        state.token = QStringLiteral("token");
        state.user = CloudUser{QStringLiteral("u1"), QStringLiteral("Giulia"), QStringLiteral("g@example.com"), false};
        state.activeSpace = kWorkspace;
    });
    test::ScriptedSyncServer server;
    SyncEngine engine(store, session, server, bench.scheduler);
    engine.startSync(kWorkspace, DecodedCache{doc, 1, {}});
    server.socket->accept();
    server.socket->onMessage(changesMessage(*doc.cards.first(), 1));

    store.navigate(Route::board(boardId));
    QTest::qWait(200);
    QWidget& window = bench.window;
    window.repaint();

    // A card of the board on screen, retitled by a colleague at every run.
    Ptr<Card> shown;
    for (const Ptr<Card>& card : store.data().cards) {
        if (card->boardId == boardId) {
            shown = card;
            break;
        }
    }
    int version = 1;
    const QList<double> paint = measure(kRuns, [&] { window.repaint(); });
    QByteArray message;
    const QList<double> remote = measure(
        kRuns,
        [&] {
            server.socket->onMessage(message);
            window.repaint();
        },
        [&] {
            Card changed = *shown;
            changed.title = QStringLiteral("Dal collega %1").arg(++version);
            message = changesMessage(changed, version);
        });
    const QList<double> local = measure(kRuns, [&] {
        const QString title = QStringLiteral("Mia %1").arg(++version);
        updateCard(store, shown->id, QStringLiteral("Modifica card"),
                   [&title](Card& card, DocumentDraft&) { card.title = title; });
        window.repaint();
    });

    qsizetype boardCards = 0;
    for (const Ptr<Card>& card : store.data().cards)
        boardCards += card->boardId == boardId;
    QTextStream out(stdout);
    out << "board of " << boardCards << " cards in a workspace of " << store.data().cards.size() << " cards, median of "
        << kRuns << " runs (ms)\n";
    out << "  repaint alone:                        " << QString::number(median(paint), 'f', 2) << '\n';
    out << "  colleague's change to the repaint:    " << QString::number(median(remote), 'f', 2) << '\n';
    out << "  local edit of the card to the repaint: " << QString::number(median(local), 'f', 2) << '\n';
    engine.stopSync();
    return 0;
}
