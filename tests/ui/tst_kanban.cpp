#include "core/operations/BoardOperations.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Theme.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

RecordList<Card> todoCards() {
    return {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
            card(QStringLiteral("b"), QStringLiteral("todo"), 2000),
            card(QStringLiteral("c"), QStringLiteral("todo"), 3000)};
}

Board boardWith(const std::function<void(BoardView&)>& viewChange) {
    Board board = sampleBoard();
    viewChange(board.views.first());
    return board;
}

} // namespace

class TestKanban : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { qputenv("VELARO_REDUCED_MOTION", "0"); }

    void dragDownByOnePlaceRecordsOneMove() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        const qsizetype before = f.store.past().size();
        f.drag(QStringLiteral("todo"), QStringLiteral("a"), f.tileCentre(QStringLiteral("todo"), QStringLiteral("b")));

        QCOMPARE(f.card(QStringLiteral("a"))->rank, 2500.0);
        QCOMPARE(f.store.past().size(), before + 1);
        QCOMPARE(f.store.past().back().label, QStringLiteral("Sposta card"));
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        f.store.undo();
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 1000.0);
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")).first(), QStringLiteral("a"));
    }

    void dropBackInPlaceWritesNothing() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        const WorkspaceDocument before = f.store.data();
        f.drag(QStringLiteral("todo"), QStringLiteral("a"), f.tileCentre(QStringLiteral("todo"), QStringLiteral("a")));
        QVERIFY(f.store.data() == before);
        QVERIFY(f.store.past().empty());
        QVERIFY(!f.kanban()->isDragging());
    }

    void closeRanksRenumberTheColumnFirst() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
                                                     card(QStringLiteral("b"), QStringLiteral("todo"), 1000.0004),
                                                     card(QStringLiteral("c"), QStringLiteral("todo"), 3000)}));
        f.drag(QStringLiteral("todo"), QStringLiteral("c"), f.tileCentre(QStringLiteral("todo"), QStringLiteral("b")));
        // Renumbered in steps of 1000 first, then moved between its new neighbours.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 1000.0);
        QCOMPARE(f.card(QStringLiteral("b"))->rank, 2000.0);
        QCOMPARE(f.card(QStringLiteral("c"))->rank, 1500.0);
        // The renumbering is no undo step of its own; undoing the move restores the column's order.
        QCOMPARE(f.store.past().size(), size_t(1));
        QCOMPARE(f.store.past().back().label, QStringLiteral("Sposta card"));
        f.store.undo();
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    void dragIntoDoneColumnCompletesAndCelebrates() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("d"), QStringLiteral("doing"), 1000)}));
        QVERIFY(!Celebration::of(f.window.get()).isFlashing());
        const QPoint target = f.across(QStringLiteral("doing"), QStringLiteral("done"), QPoint(140, 40));
        f.drag(QStringLiteral("doing"), QStringLiteral("d"), target);

        const Ptr<Card> moved = f.card(QStringLiteral("d"));
        QCOMPARE(moved->status, QStringLiteral("done"));
        QVERIFY(moved->completedAt.has_value());
        QVERIFY(!moved->activity.isEmpty());
        QVERIFY(moved->activity.last().text.startsWith(QStringLiteral("Stato:")));
        QVERIFY(Celebration::of(f.window.get()).isFlashing());
    }

    void dragWithinDoneColumnDoesNotCelebrate() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("x"), QStringLiteral("done"), 1000),
                                                     card(QStringLiteral("y"), QStringLiteral("done"), 2000)}));
        f.drag(QStringLiteral("done"), QStringLiteral("x"), f.tileCentre(QStringLiteral("done"), QStringLiteral("y")));
        QCOMPARE(f.card(QStringLiteral("x"))->rank, 3000.0);
        QVERIFY(!Celebration::of(f.window.get()).isFlashing());
    }

    void dropOnCollapsedColumnGoesToItsEnd() {
        const Board board = boardWith([](BoardView& view) { view.collapsedGroups = {QStringLiteral("shipped")}; });
        BoardFixture f(boardDocument(board, {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
                                             card(QStringLiteral("s"), QStringLiteral("shipped"), 5000)}));
        QVERIFY(f.column(QStringLiteral("shipped"))->isCollapsed());
        QCOMPARE(f.column(QStringLiteral("shipped"))->width(), KanbanColumn::kCollapsedWidth);
        KanbanColumn* strip = f.column(QStringLiteral("shipped"));
        const QPoint target =
            f.body(QStringLiteral("todo"))->viewport()->mapFromGlobal(strip->mapToGlobal(QPoint(22, 60)));
        f.drag(QStringLiteral("todo"), QStringLiteral("a"), target);
        QCOMPARE(f.card(QStringLiteral("a"))->status, QStringLiteral("shipped"));
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 6000.0);
    }

    void dropOnNoValueGroupClearsThePriority() {
        const Board board = boardWith([](BoardView& view) { view.groupBy = QStringLiteral("priority"); });
        BoardFixture f(boardDocument(board, {card(QStringLiteral("p"), QStringLiteral("todo"), 1000,
                                                  [](Card& c) { c.priority = QStringLiteral("high"); })}));
        QVERIFY(f.column(QStringLiteral("__none")));
        const QPoint target = f.across(QStringLiteral("high"), QStringLiteral("__none"), QPoint(140, 40));
        f.drag(QStringLiteral("high"), QStringLiteral("p"), target);
        QVERIFY(!f.card(QStringLiteral("p"))->priority.has_value());
        QCOMPARE(f.card(QStringLiteral("p"))->status, QStringLiteral("todo"));
    }

    void liveOrderFollowsTheDragAcrossColumnsAndEscapeCancels() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
                                                     card(QStringLiteral("d"), QStringLiteral("doing"), 1000)}));
        QWidget* viewport = f.body(QStringLiteral("todo"))->viewport();
        const QPoint start = f.tileCentre(QStringLiteral("todo"), QStringLiteral("a"));
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(3, 0));
        QVERIFY(!f.kanban()->isDragging()); // under the 5 px threshold a press is still a click
        const QPoint over = f.across(QStringLiteral("todo"), QStringLiteral("doing"),
                                     f.tileCentre(QStringLiteral("doing"), QStringLiteral("d")) + QPoint(0, 30));
        QTest::mouseMove(viewport, over);
        QVERIFY(f.kanban()->isDragging());
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("doing")),
                 (QStringList{QStringLiteral("d"), QStringLiteral("a")}));
        QVERIFY(f.kanban()->liveOrder(QStringLiteral("todo")).isEmpty());
        QVERIFY(f.kanban()->findChild<QWidget*>(QStringLiteral("floatingTile"))->isVisible());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.kanban()->isDragging());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")), QStringList{QStringLiteral("a")});
        QVERIFY(f.store.past().empty());
        QCOMPARE(f.card(QStringLiteral("a"))->status, QStringLiteral("todo"));
    }

    void keyboardDrag_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("rank");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("space, down, space moves one place down")
            << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Space} << "todo" << 2500.0 << true;
        QTest::newRow("enter, right, tab moves to the next column")
            << QList<int>{Qt::Key_Return, Qt::Key_Right, Qt::Key_Tab} << "doing" << 1000.0 << true;
        QTest::newRow("escape cancels") << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape} << "todo" << 1000.0
                                        << false;
        QTest::newRow("a drop in place writes nothing")
            << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter} << "todo" << 1000.0 << false;
    }

    void keyboardDrag() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, status);
        QFETCH(double, rank);
        QFETCH(bool, recorded);
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        ColumnBody* body = f.body(QStringLiteral("todo"));
        body->setFocus();
        body->focusCard(QStringLiteral("a"));
        for (const int key : keys) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        QVERIFY(!f.kanban()->isDragging());
        QCOMPARE(f.card(QStringLiteral("a"))->status, status);
        QCOMPARE(f.card(QStringLiteral("a"))->rank, rank);
        QCOMPARE(f.store.past().size(), size_t(recorded ? 1 : 0));
    }

    void quickAddInPriorityGroupUsesFirstColumn() {
        const Board board = boardWith([](BoardView& view) { view.groupBy = QStringLiteral("priority"); });
        BoardFixture f(boardDocument(board, {}));
        KanbanColumn* high = f.column(QStringLiteral("high"));
        QTest::mouseClick(high->findChild<Button*>(QStringLiteral("columnNewCard")), Qt::LeftButton);
        QVERIFY(high->inlineField() && high->inlineField()->hasFocus());
        QTest::keyClicks(high->inlineField(), QStringLiteral("  Nuova idea "));
        QTest::keyClick(high->inlineField(), Qt::Key_Return);

        QCOMPARE(f.store.data().cards.size(), 1);
        const Ptr<Card> created = f.store.data().cards.first();
        QCOMPARE(created->title, QStringLiteral("Nuova idea"));
        QCOMPARE(created->priority, QStringLiteral("high"));
        QCOMPARE(created->status, QStringLiteral("todo"));
        // The field stays open, empty, for the next title; the card detail does not open.
        QCOMPARE(high->inlinePlace(), KanbanColumn::InlinePlace::Bottom);
        QVERIFY(high->inlineField()->text().isEmpty());
        QVERIFY(!f.store.overlays().openCardId);
    }

    void inlineFieldKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("open");
        QTest::newRow("escape closes without creating") << "Bozza" << int(Qt::Key_Escape) << false;
        QTest::newRow("enter with only blanks creates nothing") << "   " << int(Qt::Key_Return) << true;
    }

    void inlineFieldKeys() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, open);
        BoardFixture f(boardDocument(sampleBoard(), {}));
        KanbanColumn* todo = f.column(QStringLiteral("todo"));
        QTest::mouseClick(todo->findChild<QToolButton*>(QStringLiteral("columnAddTop")), Qt::LeftButton);
        QCOMPARE(todo->inlinePlace(), KanbanColumn::InlinePlace::Top);
        QTest::keyClicks(todo->inlineField(), typed);
        QTest::keyClick(todo->inlineField(), Qt::Key(key));
        QVERIFY(f.store.data().cards.isEmpty());
        QCOMPARE(todo->inlinePlace() != KanbanColumn::InlinePlace::None, open);
        QCOMPARE(todo->findChild<Button*>(QStringLiteral("columnNewCard"))->isVisible(), !open);
    }

    void wipLimitOverflowIsDrawnInDanger_data() {
        QTest::addColumn<QString>("metric");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("danger");
        QTest::newRow("count over the limit") << "count" << 4 << "4/3" << true;
        QTest::newRow("count at the limit") << "count" << 3 << "3/3" << false;
        QTest::newRow("points over the limit") << "points" << 4 << "7.5 pt" << true;
    }

    void wipLimitOverflowIsDrawnInDanger() {
        QFETCH(QString, metric);
        QFETCH(int, cards);
        QFETCH(QString, total);
        QFETCH(bool, danger);
        const Board board = boardWith([&](BoardView& view) { view.columnMetric = metric; });
        RecordList<Card> list;
        for (int i = 0; i < cards; ++i) {
            // 2.5 points each, one card without points counts 0.
            list.append(card(QStringLiteral("w%1").arg(i), QStringLiteral("doing"), 1000.0 * (i + 1), [i](Card& c) {
                if (i > 0) {
                    c.points = 2.5;
                }
            }));
        }
        BoardFixture f(boardDocument(board, list));
        QLabel* label = f.column(QStringLiteral("doing"))->totalLabel();
        QCOMPARE(label->text(), total);
        QCOMPARE(label->property("danger").toBool(), danger);
        QCOMPARE(label->toolTip(), QStringLiteral("Limite WIP: 3"));
        QCOMPARE(label->palette().color(QPalette::WindowText) == theme().color(ThemeColor::Danger), danger);
    }

    void columnMenuCollapsesAndHides() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        QTest::mouseClick(f.column(QStringLiteral("todo"))->findChild<QToolButton*>(QStringLiteral("columnMenuButton")),
                          Qt::LeftButton);
        auto* hide = f.window->findChild<QAbstractButton*>(QStringLiteral("hideColumn"));
        QVERIFY(hide);
        QTest::mouseClick(hide, Qt::LeftButton);
        QCOMPARE(f.view().hiddenGroups, QStringList{QStringLiteral("todo")});
        QVERIFY(f.store.past().empty()); // view settings are no undo step
        QTRY_VERIFY(!f.column(QStringLiteral("todo")));
        auto* show = f.window->findChild<QAbstractButton*>(QStringLiteral("showColumn:todo"));
        QVERIFY(show && show->toolTip() == QStringLiteral("Mostra colonna"));
        QTest::mouseClick(show, Qt::LeftButton);
        QVERIFY(f.view().hiddenGroups.isEmpty());
        QTRY_VERIFY(f.column(QStringLiteral("todo")));
    }
};

QTEST_MAIN(TestKanban)
#include "tst_kanban.moc"
