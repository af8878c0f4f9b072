// velaro-bench-palette-window: the command palette in the application window over the generated workspace (20,000
// cards, 2,000 notes, 5,000 todos ...). Figures: opening the palette to its first painted frame, a keystroke to
// the repainted list, opening again right after a card was edited (the catalogue redoes that card only), a keystroke
// then, and the first opening after start-up (the catalogue was made while the window was idle).

#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "bench/WorkspaceGenerator.h"
#include "core/operations/CardOperations.h"
#include "core/store/AppStore.h"
#include "ui/palette/CommandPalette.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OverlayHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>

#include <cstdio>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

// Loads the generated document into a store that runs on a manual clock and memory storage, shows
// a MainWindow over it, and times three series on one and the same CommandPalette. Opening and
// closing go through the store's overlay state, not through the widget. The second lambda of each
// series brings the palette into the state that its timed lambda starts from.
constexpr int kRuns = 20;

} // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    const WorkspaceDocument doc = generateWorkspace(WorkspaceShape{});
    bench::BenchWindow bench(doc);
    if (!bench.exposed()) {
        return 1;
    }
    AppStore& store = bench.store;
    MainWindow& window = bench.window;
    const auto setOpen = [&](bool open) { store.setOverlays([open](Overlays& o) { o.paletteOpen = open; }); };
    // The first opening after start-up, once the window was idle long enough to prepare the catalogue: one run.
    QTest::qWait(800);
    QElapsedTimer firstTimer;
    firstTimer.start();
    setOpen(true);
    auto* palette = qobject_cast<CommandPalette*>(window.overlays()->overlay(OverlayKind::Palette));
    if (!palette) {
        return 1;
    }
    const auto paint = [&] { palette->list()->viewport()->repaint(); };
    paint();
    const double first = double(firstTimer.nsecsElapsed()) / 1e6;

    const QList<double> open = measure(
        kRuns,
        [&] {
            setOpen(true);
            paint();
        },
        [&] { setOpen(false); });

    // Each keystroke adds a letter to "pre" or takes it away again.
    int flip = 0;
    const QList<double> keystroke = measure(
        kRuns,
        [&] {
            QTest::keyClick(palette->field(), ++flip % 2 ? Qt::Key_V : Qt::Key_Backspace);
            paint();
        },
        [&] {
            if (palette->field()->text().isEmpty()) {
                palette->field()->setText(QStringLiteral("pre"));
            }
        });

    const QString cardId = doc.cards.first()->id;
    int edits = 0;
    const QList<double> afterEdit = measure(
        kRuns,
        [&] {
            setOpen(true);
            paint();
        },
        [&] {
            setOpen(false);
            updateCard(store, cardId, QStringLiteral("Modifica card"),
                       [&](Card& card, DocumentDraft&) { card.title = QStringLiteral("Titolo %1").arg(++edits); });
        });

    // A keystroke in the reopened palette right after a card edit.
    const QList<double> keystrokeAfterEdit = measure(
        kRuns,
        [&] {
            QTest::keyClick(palette->field(), Qt::Key_V);
            paint();
        },
        [&] {
            setOpen(false);
            updateCard(store, cardId, QStringLiteral("Modifica card"),
                       [&](Card& card, DocumentDraft&) { card.title = QStringLiteral("Titolo %1").arg(++edits); });
            setOpen(true);
            palette->field()->setText(QStringLiteral("pre"));
        });

    std::printf("palette over %lld cards, %lld notes, %lld todos; median of %d runs (ms)\n",
                qlonglong(doc.cards.size()), qlonglong(doc.notes.size()), qlonglong(doc.todos.size()), kRuns);
    std::printf("  open to first painted frame:   %.2f\n", median(open));
    std::printf("  keystroke to repainted list:   %.2f\n", median(keystroke));
    std::printf("  open right after a card edit:  %.2f\n", median(afterEdit));
    std::printf("  keystroke after a card edit:   %.2f\n", median(keystrokeAfterEdit));
    std::printf("  first opening after start-up:  %.2f (one run)\n", first);
    return 0;
}
