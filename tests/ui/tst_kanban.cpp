/*
 * Runs a kanban board through simulated mouse and keyboard input and checks both what is shown and
 * what is stored. Each test builds its own BoardFixture from a board and a list of cards, acts on
 * the column bodies, then compares the preview order, the stored cards and the undo history. Slots
 * ending in _data supply the rows that the slot of the same name fetches. The reduced motion
 * setting lives in the process environment and so outlasts a test; init() resets it, and tests
 * that need it switch it on before building the fixture. Animated or delayed results are awaited
 * with the QTRY macros, while results that must be immediate are compared directly.
 */
#include "core/operations/BoardOperations.h"
#include "core/operations/CardOperations.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/FieldFrame.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Theme.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The gaps of 1000 make the expected ranks easy to work out: a card dropped between b and c gets
// (2000 + 3000) / 2 = 2500.
RecordList<Card> todoCards() {
    return {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
            card(QStringLiteral("b"), QStringLiteral("todo"), 2000),
            card(QStringLiteral("c"), QStringLiteral("todo"), 3000)};
}

// Applies the change to a fresh copy of the sample board, so no test sees another's view settings.
// Only the first view is changed, and the sample board must have one, because first() needs a
// non-empty list.
Board boardWith(const std::function<void(BoardView&)>& viewChange) {
    Board board = sampleBoard();
    viewChange(board.views.first());
    return board;
}

// Three cards to do, two in progress, none done and three shipped.
RecordList<Card> spreadCards() {
    // The empty done column is deliberate data for the focus tests, which need a gap between doing
    // and shipped.
    RecordList<Card> cards = todoCards();
    for (const QString& id : {QStringLiteral("d"), QStringLiteral("e")}) {
        // The rank is computed before the card is appended, so the size is still the old one: d
        // gets 3000 and e gets 4000. Ranks therefore rise within the column in the order of the
        // ids.
        cards.append(card(id, QStringLiteral("doing"), 1000.0 * cards.size()));
    }
    for (const QString& id : {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")}) {
        // The count carries on from the cards already there, giving s1 to s3 the ranks 5000, 6000
        // and 7000.
        cards.append(card(id, QStringLiteral("shipped"), 1000.0 * cards.size()));
    }
    return cards;
}

// Changes the environment of the whole process, so the value stays in force for later tests until
// it is set again.
void setReducedMotion(bool reduced) {
    qputenv("VELARO_REDUCED_MOTION", reduced ? "1" : "0");
}

} // namespace

// The test functions are private slots because Qt Test finds and runs them through the
// meta-object. It takes a slot with the suffix _data as the table for its namesake and not as a
// test.
class TestKanban : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a row that
    // turned reduced motion on cannot affect the next one.
    void init() { setReducedMotion(false); }

    // The basic pointer drag: dropping a on b, the tile below it, puts a after b. One undo step
    // must cover the whole gesture.
    void dragDownByOnePlaceRecordsOneMove() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        const qsizetype before = f.store.past().size();
        f.drag(QStringLiteral("todo"), QStringLiteral("a"), f.tileCentre(QStringLiteral("todo"), QStringLiteral("b")));

        // Halfway between the new neighbours, b at 2000 and c at 3000.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 2500.0);
        QCOMPARE(f.store.past().size(), before + 1);
        QCOMPARE(f.store.past().back().label, QStringLiteral("Sposta card"));
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        // Undo must bring back the stored rank and the displayed order together, so both are
        // checked.
        f.store.undo();
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 1000.0);
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")).first(), QStringLiteral("a"));
    }

    void dropBackInPlaceWritesNothing() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        // Taken by value, so the later comparison is against the document as it was before the
        // drag and covers all of it, not just the card's rank.
        const WorkspaceDocument before = f.store.data();
        f.drag(QStringLiteral("todo"), QStringLiteral("a"), f.tileCentre(QStringLiteral("todo"), QStringLiteral("a")));
        QVERIFY(f.store.data() == before);
        // An empty history shows that a drop without effect does not leave an undo step that would
        // appear to do nothing.
        QVERIFY(f.store.past().empty());
        QVERIFY(!f.kanban()->isDragging());
    }

    // Ranks a and b are only 0.0004 apart, too close to place c between them, so the column is
    // given fresh ranks before the move is worked out.
    void closeRanksRenumberTheColumnFirst() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
                                                     card(QStringLiteral("b"), QStringLiteral("todo"), 1000.0004),
                                                     card(QStringLiteral("c"), QStringLiteral("todo"), 3000)}));
        // The spy is attached after the fixture is built, so it counts only the signals caused by
        // the drag.
        QSignalSpy changes(&f.store, &AppStore::documentChanged);
        f.drag(QStringLiteral("todo"), QStringLiteral("c"), f.tileCentre(QStringLiteral("todo"), QStringLiteral("b")));
        QCOMPARE(changes.count(), 1); // the renumbering and the move are one change
        // Renumbered in steps of 1000 first, then moved between its new neighbours.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 1000.0);
        // b moves from 1000.0004 to 2000, which opens a gap of 1000 above it.
        QCOMPARE(f.card(QStringLiteral("b"))->rank, 2000.0);
        // Halfway between the renumbered a at 1000 and b at 2000. Using the old ranks would have
        // given about 1000.0002.
        QCOMPARE(f.card(QStringLiteral("c"))->rank, 1500.0);
        // The renumbering is no undo step of its own; undoing the move restores the column's order.
        QCOMPARE(f.store.past().size(), size_t(1));
        QCOMPARE(f.store.past().back().label, QStringLiteral("Sposta card"));
        f.store.undo();
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    // Completing a card has several effects beyond the status: a completion time, an activity
    // entry and the celebration. All of them must follow from the one drop.
    void dragIntoDoneColumnCompletesAndCelebrates() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("d"), QStringLiteral("doing"), 1000)}));
        // Checked before the drag so that the flash seen at the end can only come from the drop.
        QVERIFY(!Celebration::of(f.window.get()).isFlashing());
        // The drag is played on the source column's viewport, so a point in another column has to
        // be expressed in the source's coordinates first.
        const QPoint target = f.across(QStringLiteral("doing"), QStringLiteral("done"), QPoint(140, 40));
        f.drag(QStringLiteral("doing"), QStringLiteral("d"), target);

        const Ptr<Card> moved = f.card(QStringLiteral("d"));
        QCOMPARE(moved->status, QStringLiteral("done"));
        QVERIFY(moved->completedAt.has_value());
        QVERIFY(!moved->activity.isEmpty());
        // The newest activity entry is the last one, and its text begins with the prefix for a
        // status change.
        QVERIFY(moved->activity.last().text.startsWith(QStringLiteral("Stato:")));
        QVERIFY(Celebration::of(f.window.get()).isFlashing());
    }

    // Reordering cards that are already done changes no status, so the celebration must depend on
    // entering the column and not merely on a drop there.
    void dragWithinDoneColumnDoesNotCelebrate() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("x"), QStringLiteral("done"), 1000),
                                                     card(QStringLiteral("y"), QStringLiteral("done"), 2000)}));
        f.drag(QStringLiteral("done"), QStringLiteral("x"), f.tileCentre(QStringLiteral("done"), QStringLiteral("y")));
        // There is no card after y to average with, so x gets the last rank plus one step: 2000 +
        // 1000.
        QCOMPARE(f.card(QStringLiteral("x"))->rank, 3000.0);
        QVERIFY(!Celebration::of(f.window.get()).isFlashing());
    }

    // A collapsed column shows no tiles to aim between, so a drop anywhere on its strip appends
    // the card.
    void dropOnCollapsedColumnGoesToItsEnd() {
        const Board board = boardWith([](BoardView& view) { view.collapsedGroups = {QStringLiteral("shipped")}; });
        BoardFixture f(boardDocument(board, {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
                                             card(QStringLiteral("s"), QStringLiteral("shipped"), 5000)}));
        QVERIFY(f.column(QStringLiteral("shipped"))->isCollapsed());
        QCOMPARE(f.column(QStringLiteral("shipped"))->width(), KanbanColumn::kCollapsedWidth);
        KanbanColumn* strip = f.column(QStringLiteral("shipped"));
        // The target lies on the narrow strip of the column itself and not in a column body, so it
        // is mapped by hand through global coordinates into the viewport where the drag is played.
        const QPoint target =
            f.body(QStringLiteral("todo"))->viewport()->mapFromGlobal(strip->mapToGlobal(QPoint(22, 60)));
        f.drag(QStringLiteral("todo"), QStringLiteral("a"), target);
        QCOMPARE(f.card(QStringLiteral("a"))->status, QStringLiteral("shipped"));
        // One step past the last card of the column: 5000 + 1000.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 6000.0);
    }

    // With the view grouped by priority, the column keys are priority values, and __none stands
    // for cards without one. Dropping there must reset the optional value, not store the key as a
    // priority.
    void dropOnNoValueGroupClearsThePriority() {
        const Board board = boardWith([](BoardView& view) { view.groupBy = QStringLiteral("priority"); });
        BoardFixture f(boardDocument(board, {card(QStringLiteral("p"), QStringLiteral("todo"), 1000,
                                                  [](Card& c) { c.priority = QStringLiteral("high"); })}));
        QVERIFY(f.column(QStringLiteral("__none")));
        const QPoint target = f.across(QStringLiteral("high"), QStringLiteral("__none"), QPoint(140, 40));
        f.drag(QStringLiteral("high"), QStringLiteral("p"), target);
        QVERIFY(!f.card(QStringLiteral("p"))->priority.has_value());
        // The drop writes only the field the view is grouped by, so the status must stay as it
        // was.
        QCOMPARE(f.card(QStringLiteral("p"))->status, QStringLiteral("todo"));
    }

    // Plays the drag event by event instead of using the fixture's drag(), because the state
    // between press and release is what matters here.
    void liveOrderFollowsTheDragAcrossColumnsAndEscapeCancels() {
        BoardFixture f(boardDocument(sampleBoard(), {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
                                                     card(QStringLiteral("d"), QStringLiteral("doing"), 1000)}));
        QWidget* viewport = f.body(QStringLiteral("todo"))->viewport();
        const QPoint start = f.tileCentre(QStringLiteral("todo"), QStringLiteral("a"));
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(3, 0));
        QVERIFY(!f.kanban()->isDragging()); // under the 5 px threshold a press is still a click
        // The point is 30 px below the centre of d, in its lower part, so that a is previewed
        // after d and not before it.
        const QPoint over = f.across(QStringLiteral("todo"), QStringLiteral("doing"),
                                     f.tileCentre(QStringLiteral("doing"), QStringLiteral("d")) + QPoint(0, 30));
        // The event still goes to the viewport where the press happened, as it would with a real
        // mouse grab, although the pointer is now over another column.
        QTest::mouseMove(viewport, over);
        QVERIFY(f.kanban()->isDragging());
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("doing")),
                 (QStringList{QStringLiteral("d"), QStringLiteral("a")}));
        QVERIFY(f.kanban()->liveOrder(QStringLiteral("todo")).isEmpty());
        QVERIFY(f.kanban()->findChild<QWidget*>(QStringLiteral("floatingTile"))->isVisible());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.kanban()->isDragging());
        // The button is still down when Escape cancels the drag. Releasing it over the other
        // column must not count as a drop, which the checks below confirm.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")), QStringList{QStringLiteral("a")});
        QVERIFY(f.store.past().empty());
        QCOMPARE(f.card(QStringLiteral("a"))->status, QStringLiteral("todo"));
    }

    // Covers the keys that pick up (Space, Return), drop (Space, Tab, Enter) and cancel (Escape).
    // The rank column holds the final rank of a, and recorded says whether an undo step is
    // expected.
    void keyboardDrag_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("rank");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("space, down, space moves one place down")
            << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Space} << "todo" << 2500.0 << true;
        // The doing column is empty here, so the card gets the rank of a first card, 1000. That
        // equals its old rank, and only the status shows the move.
        QTest::newRow("enter, right, tab moves to the next column")
            << QList<int>{Qt::Key_Return, Qt::Key_Right, Qt::Key_Tab} << "doing" << 1000.0 << true;
        QTest::newRow("escape cancels") << QList<int>{Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape} << "todo" << 1000.0
                                        << false;
        // Down and then Up brings a back to its starting place, so the drop has nothing to record
        // even though the card moved in between.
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
        // Focusing the body is not enough: the keys act on the focused card, so it is set
        // explicitly to a.
        body->focusCard(QStringLiteral("a"));
        for (const int key : keys) {
            // The target is looked up again for each key, so the sequence still works if a key
            // moves the focus to another widget.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        QVERIFY(!f.kanban()->isDragging());
        QCOMPARE(f.card(QStringLiteral("a"))->status, status);
        QCOMPARE(f.card(QStringLiteral("a"))->rank, rank);
        QCOMPARE(f.store.past().size(), size_t(recorded ? 1 : 0));
    }

    void arrowKeysMoveTheFocusBetweenColumns_data() {
        QTest::addColumn<QStringList>("collapsed");
        QTest::addColumn<QString>("fromKey");
        QTest::addColumn<QString>("fromId");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("toKey");
        QTest::addColumn<QString>("toId");
        const QStringList none;
        QTest::newRow("down and up stay in the column")
            << none << "todo"
            << "a" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "todo"
            << "b";
        // b is at index 1, and so is e in the doing column.
        QTest::newRow("right keeps the height") << none << "todo"
                                                << "b" << QList<int>{Qt::Key_Right} << "doing"
                                                << "e";
        // c is at index 2, but doing has only the indexes 0 and 1, so the focus lands on e.
        QTest::newRow("right clamps to the last tile of a shorter column")
            << none << "todo"
            << "c" << QList<int>{Qt::Key_Right} << "doing"
            << "e";
        QTest::newRow("right skips the empty column") << none << "doing"
                                                      << "d" << QList<int>{Qt::Key_Right} << "shipped"
                                                      << "s1";
        QTest::newRow("left skips a collapsed column") << QStringList{QStringLiteral("doing")} << "shipped"
                                                       << "s2" << QList<int>{Qt::Key_Left} << "todo"
                                                       << "b";
        QTest::newRow("left at the first column stays") << none << "todo"
                                                        << "a" << QList<int>{Qt::Key_Left} << "todo"
                                                        << "a";
        QTest::newRow("right at the last column stays") << none << "shipped"
                                                        << "s3" << QList<int>{Qt::Key_Right} << "shipped"
                                                        << "s3";
    }

    void arrowKeysMoveTheFocusBetweenColumns() {
        QFETCH(QStringList, collapsed);
        QFETCH(QString, fromKey);
        QFETCH(QString, fromId);
        QFETCH(QList<int>, keys);
        QFETCH(QString, toKey);
        QFETCH(QString, toId);
        const Board board = boardWith([&](BoardView& view) { view.collapsedGroups = collapsed; });
        BoardFixture f(boardDocument(board, spreadCards()));
        f.body(fromKey)->setFocus();
        f.body(fromKey)->focusCard(fromId);
        for (const int key : keys) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        // The widget focus and the focused card are two separate states; both must arrive in the
        // target column or the next key would go to the wrong place.
        QCOMPARE(QApplication::focusWidget(), f.body(toKey));
        QCOMPARE(f.body(toKey)->focusedCardId(), toId);
        // Moving the focus picks nothing up and writes nothing.
        QVERIFY(!f.kanban()->isDragging());
        // No undo step may come from moving the focus alone.
        QVERIFY(f.store.past().empty());
        // Space then picks up the tile that has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(f.kanban()->draggedId(), toId);
    }

    // Uses 30 tiles so that the column must scroll, and one card in the next column to show that
    // the ring leaves the first.
    void focusedTileIsScrolledIntoViewAndRinged() {
        // Keeps animations out of the grabbed images, whose pixels are compared below.
        setReducedMotion(true);
        RecordList<Card> cards;
        for (int i = 0; i < 30; ++i) {
            cards.append(card(QStringLiteral("t%1").arg(i), QStringLiteral("todo"), 1000.0 * (i + 1)));
        }
        cards.append(card(QStringLiteral("d"), QStringLiteral("doing"), 1000));
        BoardFixture f(boardDocument(sampleBoard(), cards));
        ColumnBody* todo = f.body(QStringLiteral("todo"));
        // Tabbing in focuses the first tile in view without any arrow key.
        todo->setFocus(Qt::TabFocusReason);
        QCOMPARE(todo->focusedCardId(), QStringLiteral("t0"));
        for (int i = 0; i < 25; ++i) {
            QTest::keyClick(todo, Qt::Key_Down);
        }
        QCOMPARE(todo->focusedCardId(), QStringLiteral("t25"));
        // Rules out the case where the column was tall enough to show t25 without scrolling, which
        // would make the next check meaningless.
        QVERIFY(todo->verticalScrollBar()->value() > 0);
        // The rectangle is read after the scrolling, as it is given in viewport coordinates and
        // moves with the scroll position.
        const QRectF box = todo->tileRect(todo->indexOf(QStringLiteral("t25")));
        QVERIFY(QRectF(todo->viewport()->rect()).contains(box));
        // The ring is drawn just outside the tile.
        const QImage image = todo->viewport()->grab().toImage();
        // Two pixels left of the tile at half its height, where the ring's straight side runs,
        // away from the corners.
        const QPoint outside(int(box.left()) - 2, int(box.center().y()));
        // Comparing the rgb() values leaves out differences in alpha or in how the two colours are
        // stored.
        QCOMPARE(image.pixelColor(outside).rgb(), theme().color(ThemeColor::Focus).rgb());
        // Right from a tile far down lands on the only tile of the short column; the ring goes with the focus.
        QTest::keyClick(todo, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), f.body(QStringLiteral("doing")));
        QCOMPARE(f.body(QStringLiteral("doing"))->focusedCardId(), QStringLiteral("d"));
        // The same pixel is sampled again, so the ring must be gone from exactly where it was seen
        // before.
        QVERIFY(todo->viewport()->grab().toImage().pixelColor(outside).rgb() != theme().color(ThemeColor::Focus).rgb());
    }

    void tilesSlideWhileAKeyboardDragReorders_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full motion") << false;
        QTest::newRow("reduced motion") << true;
    }

    // Separates the layout (tileRect) from what is painted during a slide (drawnRect). With
    // reduced motion the two must agree at once; otherwise they agree once the animation has
    // ended.
    void tilesSlideWhileAKeyboardDragReorders() {
        QFETCH(bool, reduced);
        setReducedMotion(reduced);
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        ColumnBody* body = f.body(QStringLiteral("todo"));
        body->setFocus();
        body->focusCard(QStringLiteral("a"));
        // Measured while a is still at the top, to compare with the place b takes over after the
        // move.
        const QRectF firstPlace = body->tileRect(0);
        QTest::keyClick(body, Qt::Key_Space);
        QTest::keyClick(body, Qt::Key_Down);
        QCOMPARE(f.kanban()->liveOrder(QStringLiteral("todo")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(body->tileRect(0), firstPlace); // the layout is final at once; only the drawing moves
        if (reduced) {
            QVERIFY(!body->isAnimating());
        } else {
            // b starts where it was drawn, one place down, and slides up.
            QVERIFY(body->isAnimating());
            // A larger top means lower on screen: b is still drawn below the place the layout has
            // already given it.
            QVERIFY(body->drawnRect(0).top() > firstPlace.top());
            QTRY_VERIFY(!body->isAnimating());
        }
        for (int i = 0; i < 3; ++i) {
            // In both modes each tile must end up drawn exactly where the layout puts it, with no
            // remainder of the slide.
            QCOMPARE(body->drawnRect(i), body->tileRect(i));
        }
        QTest::keyClick(body, Qt::Key_Space);
        // The drop after the animation stores the usual midpoint of b and c, (2000 + 3000) / 2.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 2500.0);
    }

    void pointerPreviewSlidesTheTilesBetween() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        ColumnBody* body = f.body(QStringLiteral("todo"));
        QWidget* viewport = body->viewport();
        // Recorded before the drag, since the tiles shift as soon as the preview starts.
        const QRectF cPlace = body->tileRect(2);
        const QPoint start = f.tileCentre(QStringLiteral("todo"), QStringLiteral("c"));
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // A first move of 8 px exceeds the 5 px threshold and turns the press into a drag; the
        // next move then carries the tile over b.
        QTest::mouseMove(viewport, start - QPoint(0, 8));
        QTest::mouseMove(viewport, f.tileCentre(QStringLiteral("todo"), QStringLiteral("b")));
        QCOMPARE(f.kanban()->dropTargetId(), QStringLiteral("b"));
        QVERIFY(body->isAnimating());
        // b makes room for c: it ends where c was, having started from its own place.
        QTRY_VERIFY(!body->isAnimating());
        // Tile 1 ends at the bottom of what was the third place, so the second place is left open
        // for c.
        QCOMPARE(body->drawnRect(1).bottom(), cPlace.bottom());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, f.tileCentre(QStringLiteral("todo"), QStringLiteral("b")));
        // c goes between a at 1000 and b at 2000.
        QCOMPARE(f.card(QStringLiteral("c"))->rank, 1500.0);
    }

    void dropSettlesTheFloatingTile_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full motion") << false;
        QTest::newRow("reduced motion") << true;
    }

    // After a drop the floating tile glides to the card's place while settlingId() names the card.
    // The data is already written by then, so the animation is only visual.
    void dropSettlesTheFloatingTile() {
        QFETCH(bool, reduced);
        setReducedMotion(reduced);
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        QWidget* floating = f.kanban()->floatingTile();
        f.drag(QStringLiteral("todo"), QStringLiteral("a"), f.tileCentre(QStringLiteral("todo"), QStringLiteral("b")));
        // The document changes at the drop, not when the tile has landed.
        QCOMPARE(f.card(QStringLiteral("a"))->rank, 2500.0);
        QVERIFY(!f.kanban()->isDragging());
        ColumnBody* body = f.body(QStringLiteral("todo"));
        const QRectF place = body->tileRect(body->indexOf(QStringLiteral("a")));
        // The tile's place is in viewport coordinates, so it is moved into those of the kanban
        // widget, to be compared with the floating tile's geometry.
        const QPointF centre = QPointF(body->viewport()->mapTo(f.kanban(), QPoint(0, 0))) + place.center();
        if (reduced) {
            // With reduced motion there is no settling phase, so the tile is hidden and the id
            // cleared by the time the drop returns.
            QVERIFY(!floating->isVisible());
            QVERIFY(f.kanban()->settlingId().isEmpty());
            return;
        }
        QVERIFY(floating->isVisible());
        QCOMPARE(f.kanban()->settlingId(), QStringLiteral("a"));
        QTRY_VERIFY(!floating->isVisible());
        QVERIFY(f.kanban()->settlingId().isEmpty());
        // It came to rest on the card's tile.
        QVERIFY((QPointF(floating->geometry().center()) - centre).manhattanLength() <= 2);
    }

    void hoveredTileRises_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full motion") << false;
        QTest::newRow("reduced motion") << true;
    }

    // The rise of a tile runs from 0 at rest to 1 when fully raised. Both modes reach the same end
    // values; only the animation between them differs.
    void hoveredTileRises() {
        QFETCH(bool, reduced);
        setReducedMotion(reduced);
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        ColumnBody* body = f.body(QStringLiteral("todo"));
        const QString a = QStringLiteral("a");
        const QString b = QStringLiteral("b");
        QTest::mouseMove(body->viewport(), f.tileCentre(QStringLiteral("todo"), a));
        QCOMPARE(body->isAnimating(), !reduced);
        // Waits until a is fully raised, so that the check after the pointer leaves sees it on its
        // way down from 1.
        QTRY_COMPARE(body->riseOf(a), 1.0);
        QTest::mouseMove(body->viewport(), f.tileCentre(QStringLiteral("todo"), b));
        if (!reduced) {
            QVERIFY(body->riseOf(a) > 0); // sinks back over the same time
        }
        QTRY_VERIFY(!body->isAnimating());
        // Qt's fuzzy comparison of doubles gives no tolerance around zero, so the tile must come
        // back to exactly 0.
        QCOMPARE(body->riseOf(a), 0.0);
        QCOMPARE(body->riseOf(b), 1.0);
    }

    // Counts text layouts to hold the cache to its purpose: an edit costs one layout, and
    // repainting or rebuilding columns costs none.
    void singleMoveLaysOutOnlyTheMovedCard() {
        BoardFixture f(boardDocument(sampleBoard(), spreadCards()));
        TileCache& tiles = f.kanban()->tiles();
        QCOMPARE(tiles.size(), 8);
        // Counts are compared with this starting value, because building the page has already laid
        // out the tiles.
        const int before = tiles.layouts();
        moveCardToGroup(f.store, QStringLiteral("a"), QStringLiteral("status"), QStringLiteral("todo"), 2500);
        // Only the changed record of a needs a new layout; the seven other cards keep theirs.
        QCOMPARE(tiles.layouts(), before + 1);
        QCOMPARE(tiles.size(), 8); // the old record of a is gone
        f.kanban()->repaint();
        QCOMPARE(tiles.layouts(), before + 1);

        // Columns built again (one hidden) keep the tiles, the hidden column's too for when it comes back.
        f.kanban()->setHidden(QStringLiteral("doing"), true);
        // The columns are rebuilt after the call returns, so the test waits until doing is gone
        // and shipped is visible again.
        QTRY_VERIFY(!f.column(QStringLiteral("doing")) && f.body(QStringLiteral("shipped"))->isVisible());
        f.kanban()->repaint();
        QCOMPARE(tiles.layouts(), before + 1);
        QCOMPARE(tiles.size(), 8);

        deleteCard(f.store, QStringLiteral("s1"));
        // Eight less the deleted s1. The two cards of the hidden column are still among the seven.
        QCOMPARE(tiles.size(), 7);
        // Another set of visible fields lays out every tile again.
        updateView(f.store, QStringLiteral("b1"), QStringLiteral("v1"),
                   [](BoardView& view, DocumentDraft&) { view.visibleFields = {QStringLiteral("priority")}; });
        // The 1 is the earlier move of a. The 5 are the tiles on show, a, b, c, s2 and s3; d and e
        // are in the hidden column and are not laid out.
        QCOMPARE(tiles.layouts(), before + 1 + 5);
    }

    // Due labels name the day relative to today: past midnight every tile is laid out again, with no edit.
    void midnightLaysOutTheTilesAgain() {
        // Due tomorrow, today and yesterday as the page opens: each label changes at midnight.
        RecordList<Card> cards = spreadCards();
        const QStringList dues{QStringLiteral("2025-03-05"), QStringLiteral("2025-03-04"),
                               QStringLiteral("2025-03-03")};
        for (int i = 0; i < dues.size(); ++i) {
            // The record is copied, changed and wrapped again with makeRecord, which replaces the
            // entry in the list instead of editing a shared record.
            Card dated = *cards[i];
            dated.dueDate = dues[i];
            cards[i] = makeRecord<Card>(dated);
        }
        const WorkspaceDocument doc = boardDocument(sampleBoard(), cards);
        BoardFixture f(doc);
        TileCache& tiles = f.kanban()->tiles();
        const int before = tiles.layouts();
        auto* watch = f.page->findChild<DayWatch*>();
        QVERIFY(watch);
        f.clock.setNow(romeTime(2025, 3, 4, 23, 59));
        // Calling check() directly avoids waiting for real time to pass. One minute before
        // midnight the day is still the same, so nothing may be laid out.
        watch->check();
        QCOMPARE(tiles.layouts(), before);
        f.clock.setNow(romeTime(2025, 3, 5, 0, 1));
        watch->check();
        f.kanban()->repaint();
        // All eight tiles are laid out again, including the five without a due date, since the day
        // change applies to the whole cache.
        QCOMPARE(tiles.layouts(), before + 8);
        QVERIFY(f.store.past().empty());

        // The column reads as it does on a page opened after midnight: "Oggi" where it said "Domani", and so on.
        BoardFixture fresh(doc);
        fresh.clock.setNow(romeTime(2025, 3, 5, 0, 1));
        // The tiles were laid out when the page was built, before the clock was set. Without
        // clearing them the repaint would reuse the old labels.
        fresh.kanban()->tiles().clear();
        fresh.kanban()->repaint();
        const QImage afterMidnight = f.body(QStringLiteral("todo"))->viewport()->grab().toImage();
        QCOMPARE(afterMidnight, fresh.body(QStringLiteral("todo"))->viewport()->grab().toImage());
        // The counter-check: the same column drawn at 23:59 must look different, otherwise the
        // equal images above would prove nothing about the labels.
        fresh.clock.setNow(romeTime(2025, 3, 4, 23, 59));
        fresh.kanban()->tiles().clear();
        fresh.kanban()->repaint();
        QVERIFY(afterMidnight != fresh.body(QStringLiteral("todo"))->viewport()->grab().toImage());
    }

    // The button and the field that replaces it must sit right below the last tile, at most 16 px
    // away, and not at the bottom of the column.
    void newCardFieldFollowsTheLastTile() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        KanbanColumn* todo = f.column(QStringLiteral("todo"));
        ColumnBody* body = todo->body();
        // Waits for the body to grow to its full content height, since the positions measured
        // below depend on it.
        QTRY_VERIFY(body->height() >= body->contentHeight());
        // Converted to the column's coordinates, in which the button and the frame are measured
        // too.
        const int lastTileBottom = body->mapTo(todo, body->tileRect(2).bottomLeft().toPoint()).y();
        auto* button = todo->findChild<Button*>(QStringLiteral("columnNewCard"));
        QVERIFY(button->y() - lastTileBottom <= 16);
        QVERIFY(!button->icon().isNull());

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(todo->inlineField() && todo->inlineField()->hasFocus());
        // The ring is drawn by the frame around the field and not by the field itself, so the test
        // needs the field's parent.
        auto* frame = qobject_cast<FieldFrame*>(todo->inlineField()->parentWidget());
        QVERIFY(frame);
        QVERIFY(frame->showsFocusRing());
        QTRY_VERIFY(frame->isVisible());
        QVERIFY(frame->mapTo(todo, QPoint(0, 0)).y() - lastTileBottom <= 16);
        // The column's drop area reaches the open field.
        QVERIFY(todo->contentHeight() >= frame->mapTo(todo, QPoint(0, frame->height())).y());
        // Tab moves the focus out of the field, and the frame must drop its ring with it.
        QTest::keyClick(todo->inlineField(), Qt::Key_Tab);
        QVERIFY(!frame->showsFocusRing());
    }

    // A press on a tile focuses that tile, so that later keys act on what was clicked. A press on
    // an empty area must leave the focus alone.
    void pressFocusesTheTileActedOn() {
        BoardFixture f(boardDocument(sampleBoard(), spreadCards()));
        ColumnBody* todo = f.body(QStringLiteral("todo"));
        todo->setFocus();
        todo->focusCard(QStringLiteral("a"));
        // A right click on the third tile: the ring moves to it, and its quick menu opens.
        // The platform's order: the press, then the context menu request.
        const QPoint onC = f.tileCentre(QStringLiteral("todo"), QStringLiteral("c"));
        QTest::mousePress(todo->viewport(), Qt::RightButton, {}, onC);
        // QTest::mousePress sends only the press, so the context menu request has to be created
        // and sent by hand.
        QContextMenuEvent request(QContextMenuEvent::Mouse, onC, todo->viewport()->mapToGlobal(onC));
        QCoreApplication::sendEvent(todo->viewport(), &request);
        QTest::mouseRelease(todo->viewport(), Qt::RightButton, {}, onC);
        QCOMPARE(todo->focusedCardId(), QStringLiteral("c"));
        QVERIFY(todo->hasFocus());
        QTRY_VERIFY(f.window->findChild<QWidget*>(QStringLiteral("cardQuickMenu")));
        // Closes the quick menu, which would otherwise stay open during the clicks below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

        // A click on the empty part of another column takes the focus nowhere.
        todo->setFocus();
        KanbanColumn* doing = f.column(QStringLiteral("doing"));
        // A point 20 px above the bottom edge of the column, below its two tiles.
        const QPoint below(doing->width() / 2, doing->height() - 20);
        QTest::mouseClick(doing, Qt::LeftButton, {}, below);
        ColumnBody* empty = f.body(QStringLiteral("done"));
        // The second case is a click inside the body of a column without cards, where there is no
        // tile to hit.
        QTest::mouseClick(empty->viewport(), Qt::LeftButton, {}, QPoint(empty->viewport()->width() / 2, 10));
        QVERIFY(todo->hasFocus());
        QCOMPARE(todo->focusedCardId(), QStringLiteral("c"));
        QVERIFY(f.body(QStringLiteral("doing"))->focusedCardId().isEmpty());
    }

    void quickAddInPriorityGroupUsesFirstColumn() {
        const Board board = boardWith([](BoardView& view) { view.groupBy = QStringLiteral("priority"); });
        BoardFixture f(boardDocument(board, {}));
        KanbanColumn* high = f.column(QStringLiteral("high"));
        QTest::mouseClick(high->findChild<Button*>(QStringLiteral("columnNewCard")), Qt::LeftButton);
        QVERIFY(high->inlineField() && high->inlineField()->hasFocus());
        // The blanks around the title check that it is trimmed before it is stored.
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

    // The open column says whether the field is still there after the key. In both rows no card
    // may be created.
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
        // This button opens the field at the top of the column, whereas the new card button opens
        // it at the bottom.
        QTest::mouseClick(todo->findChild<QToolButton*>(QStringLiteral("columnAddTop")), Qt::LeftButton);
        QCOMPARE(todo->inlinePlace(), KanbanColumn::InlinePlace::Top);
        QTest::keyClicks(todo->inlineField(), typed);
        QTest::keyClick(todo->inlineField(), Qt::Key(key));
        QVERIFY(f.store.data().cards.isEmpty());
        QCOMPARE(todo->inlinePlace() != KanbanColumn::InlinePlace::None, open);
        // The new card button and the open field exclude each other, even when the field is at the
        // top.
        QCOMPARE(todo->findChild<Button*>(QStringLiteral("columnNewCard"))->isVisible(), !open);
    }

    // The doing column has a limit of 3. Reaching it is allowed and only going past it is marked,
    // so the rows include both 3 and 4 cards.
    void wipLimitOverflowIsDrawnInDanger_data() {
        QTest::addColumn<QString>("metric");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("danger");
        QTest::newRow("count over the limit") << "count" << 4 << "4/3" << true;
        QTest::newRow("count at the limit") << "count" << 3 << "3/3" << false;
        // Of the four cards the first has no points, so the total is 3 x 2.5 = 7.5. With this
        // metric the label shows the total without the limit.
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
        // Compares two truth values, so the row at the limit also proves that the danger colour is
        // not used there.
        QCOMPARE(label->palette().color(QPalette::WindowText) == theme().color(ThemeColor::Danger), danger);
    }

    // Hides a column through its menu and brings it back through the button that then stands for
    // it. The hidden state is stored in the view, not in the undo history.
    void columnMenuCollapsesAndHides() {
        BoardFixture f(boardDocument(sampleBoard(), todoCards()));
        QTest::mouseClick(f.column(QStringLiteral("todo"))->findChild<QToolButton*>(QStringLiteral("columnMenuButton")),
                          Qt::LeftButton);
        // Searched from the window and not from the column, as the entry belongs to the menu that
        // has just opened.
        auto* hide = f.window->findChild<QAbstractButton*>(QStringLiteral("hideColumn"));
        QVERIFY(hide);
        QTest::mouseClick(hide, Qt::LeftButton);
        QCOMPARE(f.view().hiddenGroups, QStringList{QStringLiteral("todo")});
        QVERIFY(f.store.past().empty()); // view settings are no undo step
        // The stored setting changes at once, but the column widgets are rebuilt later, so their
        // disappearance has to be awaited.
        QTRY_VERIFY(!f.column(QStringLiteral("todo")));
        // The object name ends with the group key, which tells the buttons of several hidden
        // columns apart.
        auto* show = f.window->findChild<QAbstractButton*>(QStringLiteral("showColumn:todo"));
        QVERIFY(show && show->toolTip() == QStringLiteral("Mostra colonna"));
        QTest::mouseClick(show, Qt::LeftButton);
        QVERIFY(f.view().hiddenGroups.isEmpty());
        QTRY_VERIFY(f.column(QStringLiteral("todo")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestKanban)
#include "tst_kanban.moc"
