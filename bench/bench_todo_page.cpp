// velaro-bench-todo-page: the todo page in the application window over the generated workspace (5,000 todos among
// 20,000 cards ...). Figures: switching between lists to the repainted page, and ticking a todo of the `all` list
// by a click on its checkbox to the repainted page.

#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "bench/WorkspaceGenerator.h"
#include "core/store/AppStore.h"
#include "ui/shell/MainWindow.h"
#include "ui/todos/TodoListView.h"
#include "ui/todos/TodoPage.h"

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
    const WorkspaceDocument doc = generateWorkspace(WorkspaceShape{});
    bench::BenchWindow bench(doc);
    if (!bench.exposed()) {
        return 1;
    }
    AppStore& store = bench.store;
    MainWindow& window = bench.window;
    store.navigate(Route::todo(QStringLiteral("all")));
    QCoreApplication::processEvents();
    auto* page = window.findChild<TodoPage*>();
    if (!page) {
        return 1;
    }
    const auto paint = [&] { page->repaint(); };

    // Back and forth between the longest list and the others.
    const QStringList lists{QStringLiteral("inbox"), QStringLiteral("all"),      QStringLiteral("today"),
                            QStringLiteral("all"),   QStringLiteral("upcoming"), QStringLiteral("all")};
    int next = 0;
    const QList<double> switching = measure(kRuns, [&] {
        store.navigate(Route::todo(lists[next++ % lists.size()]));
        paint();
    });

    store.navigate(Route::todo(QStringLiteral("all")));
    paint();
    TodoListView* list = page->listView();
    const QString first = list->rowIds().first();
    const QList<double> ticking = measure(
        kRuns,
        [&] {
            // The checkbox of the first row: the todo leaves `all` once done, so each run ticks the row on top.
            const QRectF row = list->rowRect(list->rowIds().first());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(int(row.left()) + 38, int(row.top()) + 22));
            paint();
        },
        [&] { QCoreApplication::processEvents(); });

    std::printf("todo page over %lld todos (%lld open in `all`), %lld cards; median of %d runs (ms)\n",
                qlonglong(doc.todos.size()), qlonglong(list->rowIds().size()), qlonglong(doc.cards.size()), kRuns);
    std::printf("  switching lists to the repainted page:  %.2f\n", median(switching));
    std::printf("  ticking a todo to the repainted page:   %.2f\n", median(ticking));
    return first.isEmpty() ? 1 : 0;
}
