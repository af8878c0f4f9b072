// velaro-bench-kanban: the kanban of a board with 2,000 cards (500 per column) in a 1440 × 900 window. Figures: the
// frame after a single card moves (the store's change, the page's query, the columns' update and the repaint), and
// a pointer drop to the repainted board; next to rebuilding the page from scratch, the obvious way to re-render.

#include "bench/BenchBoard.h"
#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "core/operations/CardOperations.h"
#include "core/store/AppStore.h"
#include "ui/board/BoardPage.h"
#include "ui/board/kanban/KanbanColumn.h"
#include "ui/board/kanban/KanbanView.h"

#include <QApplication>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtTest>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

constexpr int kRuns = 30;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const WorkspaceDocument doc = bench::board2000();
    bench::BenchStore bench(doc);
    AppStore& store = bench.store;

    QWidget window;
    window.resize(1440, 900);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new BoardPage(store, QStringLiteral("b1"), {}, &window);
    layout->addWidget(page);
    window.show();
    QTest::qWait(100);

    // The floor: a repaint of the unchanged window.
    const QList<double> paint = measure(kRuns, [&] { window.repaint(); });

    // A card moves between the first two places of its column and back: one change, one frame.
    int flip = 0;
    const QList<double> move = measure(kRuns, [&] {
        moveCardToGroup(store, QStringLiteral("c0-0"), QStringLiteral("status"), QStringLiteral("s0"),
                        ++flip % 2 ? 2500.0 : 500.0);
        window.repaint();
    });

    // A pointer drop of the first card of column 1 under the second one, then the repaint.
    ColumnBody* body = page->kanban()->column(QStringLiteral("s1"))->body();
    const QList<double> drop = measure(
        kRuns,
        [&] {
            const QPoint target = body->tileRect(1).center().toPoint() + QPoint(0, 4);
            QTest::mouseRelease(body->viewport(), Qt::LeftButton, {}, target);
            window.repaint();
        },
        [&] {
            const QPoint start = body->tileRect(0).center().toPoint();
            QTest::mousePress(body->viewport(), Qt::LeftButton, {}, start);
            QTest::mouseMove(body->viewport(), start + QPoint(0, 8));
            QTest::mouseMove(body->viewport(), body->tileRect(1).center().toPoint() + QPoint(0, 4));
        });

    // The obvious alternative: a page built afresh for the changed document, every tile measured again.
    BoardPage* fresh = nullptr;
    const QList<double> rebuild = measure(kRuns, [&] {
        delete fresh;
        moveCardToGroup(store, QStringLiteral("c0-0"), QStringLiteral("status"), QStringLiteral("s0"),
                        ++flip % 2 ? 2500.0 : 500.0);
        fresh = new BoardPage(store, QStringLiteral("b1"), {}, &window);
        layout->addWidget(fresh);
        page->hide();
        // Shown at once, not on the next turn of the event loop: its columns lay their tiles out when they show.
        fresh->show();
        window.repaint();
    });

    QTextStream out(stdout);
    out << "kanban of " << bench::kBoardColumns * bench::kCardsPerColumn << " cards, median of " << kRuns
        << " runs (ms)\n";
    out << "  repaint alone:                " << QString::number(median(paint), 'f', 2) << '\n';
    out << "  one card moves, frame:        " << QString::number(median(move), 'f', 2) << '\n';
    out << "  pointer drop to repaint:      " << QString::number(median(drop), 'f', 2) << '\n';
    out << "  rebuilt page (baseline):      " << QString::number(median(rebuild), 'f', 2) << "  ("
        << QString::number(median(rebuild) / median(move), 'f', 1) << "× the move frame)\n";
    return 0;
}
