// velaro-bench-home-page: the home page in the application window over the generated workspace (20,000 cards, 2,000
// notes, 5,000 todos ...). Figures: navigating to it from the todo page to the first painted frame, and its refresh
// after a one-card edit to the repainted window.

#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "bench/WorkspaceGenerator.h"
#include "core/operations/CardOperations.h"
#include "core/overview/HomeSummary.h"
#include "ui/home/HomePage.h"

#include <QApplication>
#include <QtTest>

#include <cstdio>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

constexpr int kRuns = 20;

} // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    WorkspaceDocument doc = generateWorkspace(WorkspaceShape{});
    doc.settings.onboarded = true;
    bench::BenchWindow bench(doc);
    if (!bench.exposed()) {
        return 1;
    }
    AppStore& store = bench.store;
    MainWindow& window = bench.window;
    QTest::qWait(800); // past the window's idle preparations

    // The summary alone, the floor under every refresh.
    const QList<double> summary = measure(kRuns, [&] { homeSummary(store.data(), store.clock()); });

    const QList<double> navigate = measure(
        kRuns,
        [&] {
            store.navigate(Route::home());
            window.repaint();
        },
        [&] {
            store.navigate(Route::todo());
            // The page left is deleted later; outside an event loop that needs asking.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        });

    // One card's title changes: the page derives the summary again and redraws only the panels that list it.
    store.navigate(Route::home());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const QString cardId = store.data().cards.first()->id;
    int edits = 0;
    const QList<double> edit = measure(kRuns, [&] {
        updateCard(store, cardId, QStringLiteral("Modifica card"),
                   [&](Card& card, DocumentDraft&) { card.title = QStringLiteral("Titolo %1").arg(++edits); });
        window.repaint();
    });

    std::printf("home page over %lld cards, %lld notes, %lld todos; median of %d runs (ms)\n",
                qlonglong(doc.cards.size()), qlonglong(doc.notes.size()), qlonglong(doc.todos.size()), kRuns);
    std::printf("  summary alone:                 %.2f\n", median(summary));
    std::printf("  navigation to first frame:     %.2f\n", median(navigate));
    std::printf("  refresh after a card edit:     %.2f\n", median(edit));
    return 0;
}
