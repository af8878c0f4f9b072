#pragma once

// A small board for the board-screen tests: four columns (to do, doing with a WIP limit of 3, two done columns), a
// kanban view grouped by status, and cards placed by the test.

#include "core/domain/BoardTemplates.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/time/Scheduler.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TestSupport.h"
#include "ui/board/BoardPage.h"
#include "ui/board/kanban/KanbanColumn.h"
#include "ui/board/kanban/KanbanView.h"

#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace velaro::test {

inline Column column(const QString& id, const QString& category, std::optional<double> wip = std::nullopt) {
    Column c;
    c.id = id;
    c.name = id.toUpper();
    c.color = QStringLiteral("sky");
    c.category = category;
    c.wipLimit = wip;
    return c;
}

inline Board sampleBoard() {
    Board board;
    board.id = QStringLiteral("b1");
    board.title = QStringLiteral("Portale");
    board.statuses = {column(QStringLiteral("todo"), QStringLiteral("todo")),
                      column(QStringLiteral("doing"), QStringLiteral("doing"), 3),
                      column(QStringLiteral("done"), QStringLiteral("done")),
                      column(QStringLiteral("shipped"), QStringLiteral("done"))};
    board.views = {newView(QStringLiteral("kanban"), QStringLiteral("Kanban"),
                           [](BoardView& view) { view.id = QStringLiteral("v1"); })};
    return board;
}

inline Ptr<Card> card(const QString& id, const QString& status, double rank,
                      const std::function<void(Card&)>& more = {}) {
    Card c;
    c.id = id;
    c.boardId = QStringLiteral("b1");
    c.title = id;
    c.status = status;
    c.rank = rank;
    if (more) {
        more(c);
    }
    return makeRecord<Card>(c);
}

inline WorkspaceDocument boardDocument(const Board& board, const RecordList<Card>& cards) {
    return DocumentBuilder().add(board).add(cards);
}

// A board page in a 1440 × 900 window over memory storage, with manual time.
struct BoardFixture {
    explicit BoardFixture(const WorkspaceDocument& doc, const QString& tab = {})
        : clock(romeTime(2025, 3, 4, 10)), scheduler(clock), store(storage, clock, scheduler) {
        store.init();
        store.replaceWorkspace(doc);
        window = std::make_unique<QWidget>();
        window->resize(1440, 900);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new BoardPage(store, QStringLiteral("b1"), tab, window.get());
        layout->addWidget(page);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    KanbanView* kanban() const { return page->kanban(); }
    KanbanColumn* column(const QString& key) const { return kanban()->column(key); }
    ColumnBody* body(const QString& key) const { return column(key)->body(); }
    Ptr<Card> card(const QString& id) const { return findCard(store.data(), id); }
    const BoardView& view() const { return findBoard(store.data(), QStringLiteral("b1"))->views.first(); }
    // The centre of a card's tile, in its column body's viewport.
    QPoint tileCentre(const QString& key, const QString& id) const {
        return body(key)->tileRect(body(key)->indexOf(id)).center().toPoint();
    }
    // A point of `to`'s viewport in `from`'s viewport coordinates (drags stay with the widget pressed).
    QPoint across(const QString& from, const QString& to, const QPoint& point) const {
        return body(from)->viewport()->mapFromGlobal(body(to)->viewport()->mapToGlobal(point));
    }
    // Drags a tile with the pointer: press, pass the threshold, move so that the tile's centre lands on `target`
    // (viewport coordinates of the pressed body), release there.
    void drag(const QString& key, const QString& id, const QPoint& target) const {
        QWidget* viewport = body(key)->viewport();
        const QPoint start = tileCentre(key, id);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(0, 8));
        QTest::mouseMove(viewport, target);
        QTest::mouseMove(viewport, target);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
    }

    ManualClock clock;
    ManualScheduler scheduler;
    MemoryStorageBridge storage;
    AppStore store;
    std::unique_ptr<QWidget> window;
    BoardPage* page = nullptr;
};

} // namespace velaro::test
