/*
 * Drives the calendar view with synthetic mouse and key events and checks both what the grid shows
 * and what lands in the store. Each test builds its own CalendarFixture, with no cards or with
 * cards from dated(), asks the grid for rectangles and aims its events at their centres. Edits are
 * judged by the card's dueDate and by the store's undo list, where a move should add a single
 * step. An invalid QDate stands for the tray of cards without the chosen date.
 */
#include "tests/ui/BoardTestSupport.h"
#include "ui/board/calendar/CalendarView.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QLabel>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The board of the board tests with a calendar view; the fixture's day is Tuesday 4 March 2025.
Board calendarBoard() {
    Board board = sampleBoard();
    board.views = {newView(QStringLiteral("calendar"), QStringLiteral("Calendario"),
                           [](BoardView& view) { view.id = QStringLiteral("v1"); })};
    return board;
}

// An empty due or start leaves that field unset instead of storing an empty string. The static
// rank grows by 1000 on each call and is not reset between tests, so a card made later gets a
// higher rank than the ones before it.
Ptr<Card> dated(const QString& id, const QString& due, const QString& start = {}, const QString& status = "todo") {
    static double rank = 0;
    return card(id, status, rank += 1000, [&](Card& c) {
        if (!due.isEmpty()) {
            c.dueDate = due;
        }
        if (!start.isEmpty()) {
            c.startDate = start;
        }
    });
}

struct CalendarFixture : BoardFixture {
    explicit CalendarFixture(const RecordList<Card>& cards) : BoardFixture(boardDocument(calendarBoard(), cards)) {}
    CalendarView* calendar() const { return page->calendar(); }
    CalendarGrid* grid() const { return calendar()->grid(); }
    // Falls back to an empty string when there is no undo step, since back() must not be called on
    // an empty container.
    QString lastLabel() const { return store.past().empty() ? QString() : store.past().back().label; }
    // Drags the chip so that its centre lands on `target` (grid coordinates).
    void drag(const QString& cardId, const QPoint& target) const {
        // The start point is read before the press, while the chip still sits in its cell. The
        // move of 3 by 3 pixels gives the grid more than one move event before the release at the
        // target.
        const QPoint start = grid()->chipRect(cardId).center();
        QTest::mousePress(grid(), Qt::LeftButton, {}, start);
        QTest::mouseMove(grid(), start + QPoint(3, 3));
        QTest::mouseMove(grid(), target);
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, target);
    }
};

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for its namesake,
// which then runs once per row and reads the columns with QFETCH.
class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // February 2027 has 28 days and begins on a Monday, so it fills exactly 4 weeks. March 2025
    // begins on a Saturday: the grid starts five days earlier, on Monday 24 February, and 5 + 31 =
    // 36 days need 6 rows.
    void monthGridAndHeader_data() {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("weeks");
        QTest::newRow("February 2027 starts on a Monday")
            << QDate(2027, 2, 1) << "Febbraio 2027" << QDate(2027, 2, 1) << 4;
        QTest::newRow("March 2025") << QDate(2025, 3, 1) << "Marzo 2025" << QDate(2025, 2, 24) << 6;
    }

    void monthGridAndHeader() {
        QFETCH(QDate, month);
        QFETCH(QString, title);
        QFETCH(QDate, first);
        QFETCH(int, weeks);
        CalendarFixture f({});
        QCOMPARE(f.calendar()->month(), QDate(2025, 3, 1));
        f.calendar()->showMonth(month);
        QCOMPARE(f.calendar()->monthLabel()->text(), title);
        QCOMPARE(f.grid()->firstDay(), first);
        QCOMPARE(f.grid()->weeks(), weeks);
        QVERIFY(f.grid()->cellRect(first).height() >= CalendarGrid::kMinRowHeight);
    }

    void monthButtonsMoveAndComeBack() {
        CalendarFixture f({});
        QTest::mouseClick(f.window->findChild<QWidget*>(QStringLiteral("calendarNext")), Qt::LeftButton);
        QCOMPARE(f.calendar()->month(), QDate(2025, 4, 1));
        // Two steps back from April end in February, not March, so the click on the today button
        // has a real distance to cover.
        QTest::mouseClick(f.window->findChild<QWidget*>(QStringLiteral("calendarPrevious")), Qt::LeftButton);
        QTest::mouseClick(f.window->findChild<QWidget*>(QStringLiteral("calendarPrevious")), Qt::LeftButton);
        QCOMPARE(f.calendar()->month(), QDate(2025, 2, 1));
        QTest::mouseClick(f.window->findChild<QWidget*>(QStringLiteral("calendarToday")), Qt::LeftButton);
        QCOMPARE(f.calendar()->month(), QDate(2025, 3, 1));
    }

    void sixCardsShowFourAndAButtonForTheRest() {
        RecordList<Card> cards;
        for (int i = 0; i < 6; ++i) {
            cards.append(dated(QStringLiteral("d%1").arg(i), QStringLiteral("2025-03-12")));
        }
        CalendarFixture f(cards);
        const QDate day(2025, 3, 12);
        QCOMPARE(f.grid()->chipsOf(day).size(), 4);
        QCOMPARE(f.grid()->hiddenOf(day), 2);
        QVERIFY(!f.grid()->moreRect(day).isNull());
        // A click on the button unfolds the day in place: 4 shown and 2 hidden become 6 and 0.
        QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->moreRect(day).center());
        QCOMPARE(f.grid()->chipsOf(day).size(), 6);
        QCOMPARE(f.grid()->hiddenOf(day), 0);
    }

    void startDateMovesCardsAndTraysTheRest() {
        CalendarFixture f({dated(QStringLiteral("a"), QStringLiteral("2025-03-12"), QStringLiteral("2025-03-03")),
                           dated(QStringLiteral("b"), QStringLiteral("2025-03-14"))});
        QCOMPARE(f.grid()->chipsOf(QDate(2025, 3, 12)), QStringList{QStringLiteral("a")});
        QVERIFY(f.grid()->chipsOf(QDate()).isEmpty());
        SegmentedSwitch* field = f.window->findChild<SegmentedSwitch*>(QStringLiteral("calendarField"));
        QTest::mouseClick(field, Qt::LeftButton, {}, field->segmentRect(QStringLiteral("startDate")).center());
        QCOMPARE(f.view().dateField, QStringLiteral("startDate"));
        // Choosing the date field changes the view without leaving an undo step.
        QVERIFY(f.store.past().empty());
        QCOMPARE(f.grid()->chipsOf(QDate(2025, 3, 3)), QStringList{QStringLiteral("a")});
        QVERIFY(f.grid()->chipsOf(QDate(2025, 3, 12)).isEmpty());
        // Card b has no start date, so it goes to the tray instead of keeping its due day.
        QCOMPARE(f.grid()->chipsOf(QDate()), QStringList{QStringLiteral("b")});
    }

    void dropping_data() {
        QTest::addColumn<QDate>("target"); // invalid: the tray
        QTest::addColumn<std::optional<QString>>("due");
        QTest::newRow("on another day") << QDate(2025, 3, 20) << std::optional<QString>("2025-03-20");
        // Dropping on the day the card already had keeps the value but is still expected to record
        // one step.
        QTest::newRow("on the same day it had") << QDate(2025, 3, 12) << std::optional<QString>("2025-03-12");
        QTest::newRow("on the tray clears the date") << QDate() << std::optional<QString>();
    }

    void dropping() {
        QFETCH(QDate, target);
        QFETCH(std::optional<QString>, due);
        CalendarFixture f({dated(QStringLiteral("a"), QStringLiteral("2025-03-12"))});
        f.clock.advance(60000);
        // With an invalid target cellRect() gives the tray's area, so the same drag serves the
        // third row too.
        f.drag(QStringLiteral("a"), f.grid()->cellRect(target).center());
        QCOMPARE(f.card(QStringLiteral("a"))->dueDate, due);
        QCOMPARE(f.store.past().size(), size_t(1));
        QCOMPARE(f.lastLabel(), QStringLiteral("Sposta data"));
    }

    void aClickOpensAndADropNowhereChangesNothing() {
        CalendarFixture f({dated(QStringLiteral("a"), QStringLiteral("2025-03-12"))});
        // Under the threshold it is a click.
        const QPoint at = f.grid()->chipRect(QStringLiteral("a")).center();
        QTest::mousePress(f.grid(), Qt::LeftButton, {}, at);
        QTest::mouseMove(f.grid(), at + QPoint(2, 1));
        QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, at + QPoint(2, 1));
        QCOMPARE(f.store.overlays().openCardId, std::optional<QString>(QStringLiteral("a")));
        // The click left the card open; closing it lets the drag start from the bare grid.
        f.store.openCard(std::nullopt);
        // Dropped far above every cell and the tray.
        f.drag(QStringLiteral("a"), QPoint(5, -400));
        QVERIFY(f.store.past().empty());
        QCOMPARE(f.card(QStringLiteral("a"))->dueDate, std::optional<QString>("2025-03-12"));
    }

    void theKeyboardMovesAChip() {
        CalendarFixture f({dated(QStringLiteral("a"), QStringLiteral("2025-03-12"))});
        f.grid()->setFocus();
        // The first arrow key puts the focus on the only chip. After Space picks it up, Right adds
        // one day and Down a week: 12 to 13 to 20 March.
        QTest::keyClick(f.grid(), Qt::Key_Right);
        QCOMPARE(f.grid()->focusedId(), QStringLiteral("a"));
        QTest::keyClick(f.grid(), Qt::Key_Space);
        QCOMPARE(f.grid()->carriedId(), QStringLiteral("a"));
        QTest::keyClick(f.grid(), Qt::Key_Right);
        QTest::keyClick(f.grid(), Qt::Key_Down);
        QTest::keyClick(f.grid(), Qt::Key_Return);
        QCOMPARE(f.card(QStringLiteral("a"))->dueDate, std::optional<QString>("2025-03-20"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Sposta data"));
        // Escape puts it down where it was.
        QTest::keyClick(f.grid(), Qt::Key_Space);
        QTest::keyClick(f.grid(), Qt::Key_Left);
        QTest::keyClick(f.grid(), Qt::Key_Escape);
        // Leaving the carry with Escape records nothing, so the undo list still holds just the
        // first move.
        QVERIFY(f.grid()->carriedId().isEmpty());
        QCOMPARE(f.store.past().size(), size_t(1));
    }

    void thePlusMakesACardOnTheDay() {
        CalendarFixture f({});
        const QDate day(2025, 3, 18);
        QTest::mouseMove(f.grid(), f.grid()->cellRect(day).center());
        QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->plusRect(day).center());
        QCOMPARE(f.store.data().cards.size(), 1);
        const Ptr<Card> made = f.store.data().cards.front();
        QCOMPARE(made->dueDate, std::optional<QString>("2025-03-18"));
        QCOMPARE(f.store.overlays().openCardId, std::optional<QString>(made->id));
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
