// velaro-bench-table: the table view of one board holding 20,000 generated cards (every kind of custom property),
// showing every field, in a 1440 × 900 window. Figures: the first frame of the page on that tab, scrolling by a
// page, a cell's edit through the field edit to the repainted table (the store's change, the page's query and sort,
// the repaint), and one step of a column resize (a view change) to the repaint.

#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "bench/WorkspaceGenerator.h"
#include "core/domain/BoardTemplates.h"
#include "core/operations/CardFieldEdit.h"
#include "core/query/FieldDef.h"
#include "ui/board/BoardPage.h"
#include "ui/board/table/TableView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtTest>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

constexpr int kRuns = 30;

// One board with every card, and a table view of every field.
WorkspaceDocument tableWorkspace() {
    WorkspaceShape shape;
    shape.boards = 1;
    WorkspaceDocument doc = generateWorkspace(shape);
    Board board = *doc.boards.front();
    board.views.prepend(newView(QStringLiteral("table"), QStringLiteral("Tabella"), [&](BoardView& view) {
        view.id = QStringLiteral("bench-table");
        view.visibleFields.clear();
        for (const FieldDef& field : boardFields(board, doc)) {
            if (field.key != u"title") {
                view.visibleFields.append(field.key);
            }
        }
    }));
    doc.boards = {makeRecord<Board>(board)};
    return doc;
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    const WorkspaceDocument doc = tableWorkspace();
    const QString boardId = doc.boards.front()->id;
    bench::BenchStore bench(doc);
    AppStore& store = bench.store;

    QWidget window;
    window.resize(1440, 900);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.show();
    QTest::qWait(50);

    // The page built on the table tab, shown and painted.
    BoardPage* page = nullptr;
    const QList<double> first = measure(10, [&] {
        delete page;
        page = new BoardPage(store, boardId, QStringLiteral("bench-table"), &window);
        layout->addWidget(page);
        page->show();
        window.repaint();
    });
    TableView* table = page->table();

    // The table's own painting, with nothing changed: every cell in view drawn again.
    const QList<double> paint = measure(kRuns, [&] { table->viewport()->repaint(); });

    // A page down, then back up the next time.
    QScrollBar* bar = table->verticalScrollBar();
    int step = 0;
    const QList<double> scroll = measure(kRuns, [&] {
        bar->setValue(++step % 2 ? bar->pageStep() * 40 : bar->pageStep() * 39);
        table->viewport()->repaint();
    });

    // Story points of the first card shown, changing each time.
    const QString cardId = table->cards().front()->id;
    int points = 0;
    const QList<double> edit = measure(kRuns, [&] {
        editCardField(store, cardId, QStringLiteral("points"), ++points % 13);
        window.repaint(); // paints what the change made dirty: the table's cells among them
    });

    // One pointer move of a column resize stores the width in the view.
    int width = 150;
    const QList<double> resize = measure(kRuns, [&] {
        const QPoint at = table->handleRect(u"status").center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(table->viewport(), at + QPoint(++width % 2 ? 5 : -5, 0));
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
        window.repaint(); // paints what the change made dirty: the table's cells among them
    });

    QTextStream out(stdout);
    out << "table of " << table->cards().size() << " cards, " << table->columns().size() << " columns, median (ms)\n";
    out << "  first frame (page built, shown, painted): " << QString::number(median(first), 'f', 2) << '\n';
    out << "  the table repainted alone:                " << QString::number(median(paint), 'f', 2) << '\n';
    out << "  scroll by a page:                         " << QString::number(median(scroll), 'f', 2) << '\n';
    out << "  a cell's edit to the repaint:             " << QString::number(median(edit), 'f', 2) << '\n';
    out << "  a resize step to the repaint:             " << QString::number(median(resize), 'f', 2) << '\n';
    return 0;
}
