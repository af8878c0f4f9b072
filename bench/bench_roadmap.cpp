// velaro-bench-roadmap: the roadmap timeline of 10 lanes × 50 initiatives (a card linked to every initiative, and
// 20,000 other cards in the workspace) in the window. Figures: a repaint of the unchanged window, one pointer move of a
// bar drag to the repainted window (each move a day further, so every frame re-packs the lane), and the release that
// writes the dates.

#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "core/util/Dates.h"
#include "ui/roadmap/RoadmapPage.h"
#include "ui/roadmap/RoadmapTimeline.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextStream>
#include <QtTest>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

// One constant sets the repeat count of all three figures. It also sets how far the first drag
// travels, as that drag goes one day further on every call.
constexpr int kRuns = 30;
constexpr int kLanes = 10;
constexpr int kPerLane = 50;
constexpr int kOtherCards = 20000; // on the board, linked to no initiative

// Builds the document in memory with one board and one roadmap, joined by ids: an initiative names
// its lane in `laneId`, and its card names the initiative in `epicId`. The linked cards come
// first, then the unlinked ones, all on board b1.
WorkspaceDocument bigRoadmap() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.settings.onboarded = true;
    Board board;
    board.id = QStringLiteral("b1");
    board.title = QStringLiteral("Board");
    // The cards below put these column ids in `status`, so an id changed here has to change there
    // too.
    board.statuses = {Column{.id = QStringLiteral("todo"),
                             .name = QStringLiteral("Da fare"),
                             .color = QStringLiteral("sky"),
                             .category = QStringLiteral("todo"),
                             .wipLimit = {},
                             .extra = {}},
                      Column{.id = QStringLiteral("done"),
                             .name = QStringLiteral("Fatto"),
                             .color = QStringLiteral("mint"),
                             .category = QStringLiteral("done"),
                             .wipLimit = {},
                             .extra = {}}};
    doc.boards = {makeRecord<Board>(board)};
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    roadmap.title = QStringLiteral("Roadmap");
    const QStringList colors{"periwinkle", "teal", "rose", "mint", "sky", "lilac", "cream", "blush", "stone"};
    const QDate first(2025, 1, 6);
    for (int l = 0; l < kLanes; ++l) {
        const QString laneId = QStringLiteral("l%1").arg(l);
        // Ten lanes share nine colours, so the modulo gives lane 9 the first colour again.
        roadmap.lanes.append(Lane{.id = laneId,
                                  .name = QStringLiteral("Flusso %1").arg(l),
                                  .color = colors[l % colors.size()],
                                  .workstreamId = std::nullopt,
                                  .extra = {}});
        for (int i = 0; i < kPerLane; ++i) {
            Initiative item;
            item.id = QStringLiteral("i%1-%2").arg(l).arg(i);
            item.title = QStringLiteral("Iniziativa %1 del flusso %2").arg(i).arg(l);
            item.laneId = laneId;
            // Staggered over the year, overlapping so that lanes take several rows.
            const QDate start = first.addDays(i * 7 + l);
            // Starts within a lane are 7 days apart and ends lie 20 to 29 days after them, so each
            // bar overlaps the next two to four where the lane has that many left. For l = 0, i =
            // 2 the bar runs from 20 January to 11 February 2025.
            item.start = start.toString(Qt::ISODate);
            item.end = start.addDays(20 + i % 10).toString(Qt::ISODate);
            item.status = i % 5 == 0 ? QStringLiteral("at_risk") : QStringLiteral("in_progress");
            roadmap.items.append(item);
            Card card;
            // The prefixes "c" and "x" keep the ids of linked and unlinked cards apart: initiative
            // i0-2 gets card ci0-2.
            card.id = QStringLiteral("c") + item.id;
            card.boardId = QStringLiteral("b1");
            card.title = item.title;
            card.status = i % 2 ? QStringLiteral("done") : QStringLiteral("todo");
            card.epicId = item.id;
            doc.cards.append(makeRecord<Card>(card));
        }
    }
    for (int c = 0; c < kOtherCards; ++c) {
        Card card;
        card.id = QStringLiteral("x%1").arg(c);
        card.boardId = QStringLiteral("b1");
        card.title = QStringLiteral("Card %1").arg(c);
        card.status = QStringLiteral("todo");
        doc.cards.append(makeRecord<Card>(card));
    }
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)};
    return doc;
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    bench::BenchWindow bench(bigRoadmap());
    if (!bench.exposed()) {
        return 1;
    }
    AppStore& store = bench.store;
    MainWindow& window = bench.window;
    store.navigate(Route::roadmap(QStringLiteral("r1")));
    // The event loop has to run here so that the page can appear: the timeline looked up next is
    // used without a null check.
    QTest::qWait(100);
    auto* timeline = window.findChild<RoadmapTimeline*>();
    QWidget* viewport = timeline->viewport();
    // Scroll before reading the bar's position: `press` is computed once and serves both drags, so
    // the view must not scroll afterwards.
    timeline->horizontalScrollBar()->setValue(0);
    QCoreApplication::processEvents();

    // `repaint()` paints before it returns, whereas `update()` would only queue the work outside
    // the timed call.
    const QList<double> paint = measure(kRuns, [&] { window.repaint(); });

    // A bar of the first lane, dragged a day further on every frame.
    const QRectF bar = timeline->barRect(QStringLiteral("i0-2"));
    const QPoint press = bar.center().toPoint();
    const double pxPerDay = timeline->range().pxPerDay;
    // The button goes down outside the timing and stays down through all the frames, so each one
    // is a step of the same drag.
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    int day = 0;
    const QList<double> frame = measure(kRuns, [&] {
        // The offset is counted from the press point, not from the last position, so rounding
        // never adds up: at 4.5 px per day the moves land at 5, 9 and 14 px.
        QTest::mouseMove(viewport, press + QPoint(int(std::round(++day * pxPerDay)), 0));
        window.repaint();
    });
    // Ends the drag where the last move left it. The first undo below takes this change back.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, press + QPoint(int(std::round(day * pxPerDay)), 0));

    // A release that writes the dates: press, move four days, release, to the repainted window.
    const QList<double> release = measure(
        kRuns,
        [&] {
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, press + QPoint(int(std::round(4 * pxPerDay)), 0));
            window.repaint();
        },
        [&] {
            // Undoing the previous release puts the bar back under `press`, which still holds its
            // original centre. Without it the bar would move on by four days per run and the press
            // would end up missing it.
            store.undo();
            QCoreApplication::processEvents();
            QTest::mousePress(viewport, Qt::LeftButton, {}, press);
            QTest::mouseMove(viewport, press + QPoint(int(std::round(4 * pxPerDay)), 0));
        });

    QTextStream out(stdout);
    // The card count includes the linked ones: 10 x 50 + 20,000 = 20,500.
    out << "roadmap timeline of " << kLanes << " lanes x " << kPerLane << " initiatives among "
        << store.data().cards.size() << " cards, median of " << kRuns << " runs (ms)\n";
    out << "  repaint alone:                 " << QString::number(median(paint), 'f', 2) << '\n';
    out << "  bar drag frame (move+repaint): " << QString::number(median(frame), 'f', 2) << '\n';
    out << "  release writing the dates:     " << QString::number(median(release), 'f', 2) << '\n';
    return 0;
}
