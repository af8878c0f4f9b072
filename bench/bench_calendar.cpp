// velaro-bench-calendar: the calendar view of the 2,000-card board (every card due in March 2025) in a 1440 × 900
// window. Figures: a repaint of the month, a card's date moved (the store's change, the page's query, the grid laid
// out again) to the repaint, and the first frame of the page on that tab.

#include "bench/BenchBoard.h"
#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "core/operations/CardOperations.h"
#include "ui/board/BoardPage.h"
#include "ui/board/calendar/CalendarView.h"

#include <QApplication>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtTest>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    WorkspaceDocument doc = bench::board2000();
    Board board = *doc.boards.front();
    board.views.prepend(newView(QStringLiteral("calendar"), QStringLiteral("Calendario"),
                                [](BoardView& view) { view.id = QStringLiteral("bench-calendar"); }));
    doc.boards = {makeRecord<Board>(board)};
    bench::BenchStore bench(doc);
    AppStore& store = bench.store;

    QWidget window;
    window.resize(1440, 900);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.show();
    QTest::qWait(50);

    BoardPage* page = nullptr;
    const QList<double> first = measure(10, [&] {
        delete page;
        page = new BoardPage(store, QStringLiteral("b1"), QStringLiteral("bench-calendar"), &window);
        layout->addWidget(page);
        page->show();
        window.repaint();
    });
    CalendarGrid* grid = page->calendar()->grid();
    const QList<double> paint = measure(30, [&] { grid->repaint(); });
    int flip = 0;
    const QList<double> move = measure(30, [&] {
        moveCardDate(store, QStringLiteral("c0-0"), QStringLiteral("dueDate"),
                     ++flip % 2 ? QStringLiteral("2025-03-20") : QStringLiteral("2025-03-10"));
        window.repaint();
    });

    QTextStream out(stdout);
    out << "calendar of " << page->viewCards().size() << " dated cards, median (ms)\n";
    out << "  first frame (page built, shown, painted): " << QString::number(median(first), 'f', 2) << '\n';
    out << "  repaint of the month:                     " << QString::number(median(paint), 'f', 2) << '\n';
    out << "  a card's date moved to the repaint:       " << QString::number(median(move), 'f', 2) << '\n';
    return 0;
}
