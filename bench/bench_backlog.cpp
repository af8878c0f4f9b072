// velaro-bench-backlog: the planning screen of a scrum board whose backlog holds 2,000 cards, in a 1440 × 900
// window. Figures: a pointer move of a drag (targets, live lists, repaint), a drop into a sprint box to the
// repainted screen (the store's change, the page's query, the lists rebuilt and the repaint), next to building the
// screen afresh for the changed document, the obvious way to re-render.

#include "bench/BenchBoard.h"
#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "core/scrum/Planning.h"
#include "core/scrum/SprintOperations.h"
#include "ui/board/BoardPage.h"
#include "ui/board/backlog/BacklogView.h"
#include "ui/board/backlog/CardRowList.h"
#include "ui/board/backlog/SprintBox.h"

#include <QApplication>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtTest>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

constexpr int kRuns = 30;

// The benchmark board with scrum on, every column open (so all 2,000 cards wait in the backlog), and two sprints:
// an active one and an empty planned one.
WorkspaceDocument backlog2000() {
    WorkspaceDocument doc = bench::board2000();
    Board board = *doc.boards.first();
    board.scrumEnabled = true;
    board.statuses.last().category = QStringLiteral("doing");
    doc.boards = {makeRecord<Board>(board)};
    for (const auto& [id, state, start] :
         {std::tuple{"sp1", "active", "2025-03-03"}, {"sp2", "planned", "2025-03-17"}}) {
        Sprint sprint;
        sprint.id = QString::fromLatin1(id);
        sprint.boardId = board.id;
        sprint.name = QStringLiteral("Sprint %1").arg(sprint.id.mid(2));
        sprint.state = QString::fromLatin1(state);
        sprint.startDate = QString::fromLatin1(start);
        sprint.endDate = QDate::fromString(sprint.startDate, Qt::ISODate).addDays(13).toString(Qt::ISODate);
        doc.sprints.append(makeRecord<Sprint>(sprint));
    }
    return doc;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const WorkspaceDocument doc = backlog2000();
    bench::BenchStore bench(doc);
    AppStore& store = bench.store;

    QWidget window;
    window.resize(1440, 900);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new BoardPage(store, QStringLiteral("b1"), QStringLiteral("backlog"), &window);
    layout->addWidget(page);
    window.show();
    QTest::qWait(100);
    BacklogView* view = page->backlog();
    CardRowList* backlog = view->backlogList();

    const QList<double> paint = measure(kRuns, [&] { window.repaint(); });

    // The grip of the backlog's first row, and the empty sprint's list, in the backlog list's coordinates.
    const auto press = [&] {
        const QPoint grip = backlog->handleRect(0).center();
        QTest::mousePress(backlog, Qt::LeftButton, {}, grip);
        QTest::mouseMove(backlog, grip + QPoint(0, 6));
    };
    const auto intoSprint = [&] {
        CardRowList* sprint = view->sprintBox(QStringLiteral("sp2"))->list();
        return backlog->mapFromGlobal(sprint->mapToGlobal(sprint->rect().center()));
    };

    // One pointer move while dragging, back and forth between two rows of the backlog.
    press();
    int flip = 0;
    const QList<double> move = measure(kRuns, [&] {
        QTest::mouseMove(backlog, backlog->handleRect(++flip % 2 ? 3 : 1).center());
        window.repaint();
    });
    QTest::mouseMove(backlog, backlog->handleRect(0).center());
    QTest::mouseRelease(backlog, Qt::LeftButton, {}, backlog->handleRect(0).center());

    // A drop into the sprint box and the repaint; the card goes back to the backlog untimed.
    QString dropped;
    const QList<double> drop = measure(
        kRuns,
        [&] {
            QTest::mouseRelease(backlog, Qt::LeftButton, {}, intoSprint());
            window.repaint();
        },
        [&] {
            if (!dropped.isEmpty()) {
                planCard(store, dropped, kSprintBacklog,
                         planningLists(store.data(), QStringLiteral("b1")).cards.value(kSprintBacklog) << dropped);
            }
            dropped = backlog->cards().first();
            press();
            QTest::mouseMove(backlog, intoSprint());
            QTest::mouseMove(backlog, intoSprint());
        });
    const bool planned = findCard(store.data(), dropped)->sprintId == QStringLiteral("sp2");

    // The obvious alternative: the screen built afresh for the changed document.
    BoardPage* fresh = nullptr;
    const QList<double> rebuild = measure(kRuns, [&] {
        delete fresh;
        planCard(store, dropped, ++flip % 2 ? kSprintBacklog : QStringLiteral("sp2"), {dropped});
        fresh = new BoardPage(store, QStringLiteral("b1"), QStringLiteral("backlog"), &window);
        layout->addWidget(fresh);
        page->hide();
        fresh->show();
        window.repaint();
    });

    QTextStream out(stdout);
    out << "planning screen with a backlog of " << bench::kBoardColumns * bench::kCardsPerColumn << " cards, median of "
        << kRuns << " runs (ms)\n";
    out << "  repaint alone:                " << QString::number(median(paint), 'f', 2) << '\n';
    out << "  drag move to repaint:         " << QString::number(median(move), 'f', 2) << '\n';
    out << "  drop into a sprint box:       " << QString::number(median(drop), 'f', 2)
        << (planned ? "" : "  (the drop did not plan the card!)") << '\n';
    out << "  rebuilt screen (baseline):    " << QString::number(median(rebuild), 'f', 2) << "  ("
        << QString::number(median(rebuild) / median(drop), 'f', 1) << "× the drop)\n";
    return planned ? 0 : 1;
}
