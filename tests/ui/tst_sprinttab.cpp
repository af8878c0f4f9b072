/*
 * Checks the sprint tab of a board page: its summary figures, remaining-days chip, burndown chart,
 * kanban and sprint selector. The helpers build a document with a closed, an active and a planned
 * sprint, and SprintFixture opens the page on the sprint tab with it. Expected values follow from
 * the fixture's day, 4 March 2025, and from the points and status of the cards. Tests act through
 * clicks and keys or through the widgets, then read the widgets or the store. Each test has its
 * own fixture, so changes to the store stay within it.
 */
#include "core/scrum/Burndown.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/board/sprint/BurndownChartView.h"
#include "ui/board/sprint/SprintTab.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Select.h"

#include <QLabel>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The fixture's day is Tuesday 4 March 2025.
Ptr<Sprint> sprintRecord(const QString& id, const QString& state, const QString& start, const QString& end) {
    Sprint sprint;
    sprint.id = id;
    sprint.boardId = QStringLiteral("b1");
    // Drops the two-letter prefix of the id: "sp1" gives "Sprint 1". Ids passed here need that
    // prefix for the names the tests expect.
    sprint.name = QStringLiteral("Sprint ") + id.mid(2);
    sprint.state = state;
    sprint.startDate = start;
    sprint.endDate = end;
    sprint.goal = QStringLiteral("Pilota");
    return makeRecord<Sprint>(sprint);
}

// The sprint defaults to the active one, "sp1". Passing no points leaves the card unestimated,
// which is different from zero points.
Ptr<Card> inSprint(const QString& id, const QString& status, double rank, std::optional<double> points,
                   const QString& sprintId = QStringLiteral("sp1")) {
    return card(id, status, rank, [&](Card& c) {
        c.sprintId = sprintId;
        c.points = points;
        // Done cards were completed at noon on 3 March, the day before the fixture's today, so
        // they still count as remaining at the start of the burndown. Other cards have no
        // completion time.
        c.completedAt =
            status == u"done" ? std::optional<qint64>(romeTime(2025, 3, 3, 12).toMSecsSinceEpoch()) : std::nullopt;
    });
}

// Only the active sprint's dates vary. By default it starts on 24 February, so the end date alone
// decides its length and the days left.
WorkspaceDocument sprintDocument(const QString& end, const RecordList<Card>& cards,
                                 const QString& start = QStringLiteral("2025-02-24")) {
    Board board = sampleBoard();
    board.scrumEnabled = true;
    // Adds a blocked column to the sample board, so that a card in "wait" can appear in the
    // blocked figure.
    board.statuses.insert(2, column(QStringLiteral("wait"), QStringLiteral("blocked")));
    // The view hides "doing" and done cards on purpose: the sprint's kanban has to show both in
    // spite of it.
    board.views.first().hiddenGroups = {QStringLiteral("doing")};
    board.views.first().hideDone = true;
    DocumentBuilder builder;
    builder.add(board);
    builder.add(sprintRecord(QStringLiteral("sp0"), QStringLiteral("closed"), QStringLiteral("2025-02-10"),
                             QStringLiteral("2025-02-23")));
    builder.add(sprintRecord(QStringLiteral("sp1"), QStringLiteral("active"), start, end));
    builder.add(sprintRecord(QStringLiteral("sp2"), QStringLiteral("planned"), QStringLiteral("2025-03-20"),
                             QStringLiteral("2025-04-02")));
    builder.add(cards);
    // The builder converts to the document on return.
    return builder;
}

// The active sprint holds four cards worth 3 + 5 + 2 = 10 points, 2 of them done, and "w" has no
// estimate. "other" belongs to the planned sprint and "free" to none, so either one leaking in
// would change the figures.
RecordList<Card> mixedCards() {
    return {inSprint(QStringLiteral("a"), QStringLiteral("todo"), 1000, 3),
            inSprint(QStringLiteral("b"), QStringLiteral("doing"), 2000, 5),
            inSprint(QStringLiteral("w"), QStringLiteral("wait"), 3000, std::nullopt),
            inSprint(QStringLiteral("d"), QStringLiteral("done"), 4000, 2),
            inSprint(QStringLiteral("other"), QStringLiteral("todo"), 5000, 8, QStringLiteral("sp2")),
            card(QStringLiteral("free"), QStringLiteral("todo"), 6000)};
}

struct SprintFixture : BoardFixture {
    explicit SprintFixture(const WorkspaceDocument& doc) : BoardFixture(doc, QStringLiteral("sprint")) {}
    // Asks the page each time instead of keeping a pointer.
    SprintTab* tab() const { return page->sprintTab(); }
};

} // namespace

class TestSprintTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutSprintsLeadsToTheBacklog() {
        Board board = sampleBoard();
        board.scrumEnabled = true;
        // Scrum is on but the document has no sprint, which is the case that brings up the empty
        // state.
        SprintFixture f(boardDocument(board, {}));
        QVERIFY(f.tab()->emptyState()->isVisible());
        QTest::mouseClick(f.tab()->emptyState()->actionButton(), Qt::LeftButton);
        QCOMPARE(f.page->activeTab(), QStringLiteral("backlog"));
    }

    void summaryOfTheActiveSprint() {
        SprintFixture f(sprintDocument(QStringLiteral("2025-03-09"), mixedCards()));
        QCOMPARE(f.tab()->shownSprintId(), QStringLiteral("sp1"));
        // All three sprints are listed, from the latest to the earliest, yet the active one in the
        // middle is the one selected at first.
        QCOMPARE(f.tab()->sprintSelect()->count(), 3);
        QCOMPARE(f.tab()->sprintSelect()->itemText(0), QStringLiteral("Sprint 2 · pianificato"));
        QCOMPARE(f.tab()->sprintSelect()->currentText(), QStringLiteral("Sprint 1 · attivo"));
        QCOMPARE(f.tab()->sprintSelect()->itemText(2), QStringLiteral("Sprint 0 · chiuso"));
        QCOMPARE(f.tab()->dates()->text(), QStringLiteral("24 feb → 9 mar"));
        QCOMPARE(f.tab()->goal()->text(), QStringLiteral("Pilota"));
        // Done points over all points of the sprint: 2 of 3 + 5 + 2. The card without an estimate
        // adds nothing here but counts among the four cards below.
        QCOMPARE(f.tab()->pointsFigure()->text(), QStringLiteral("2 / 10 pt"));
        QCOMPARE(f.tab()->cardsFigure()->text(), QStringLiteral("1 / 4"));
        QCOMPARE(f.tab()->blockedFigure()->text(), QStringLiteral("1"));
        // In percent and based on points: 2 / 10 gives 20. By cards it would be 1 / 4, or 25.
        QCOMPARE(f.tab()->progress()->value(), 20.0);
    }

    // Days are counted from 4 March to the end date, so 5 March leaves one, 4 March is the last
    // day and 2 March is two days late. The rows also cover the singular and plural wording.
    void remainingDays_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("one day left") << "2025-03-05"
                                      << "1 giorno rimasto"
                                      << "cream";
        QTest::newRow("two days left") << "2025-03-06"
                                       << "2 giorni rimasti"
                                       << "cream";
        // The chip is teal with five days left and cream with two or fewer, and turns rose once
        // the end has passed.
        QTest::newRow("five days left") << "2025-03-09"
                                        << "5 giorni rimasti"
                                        << "teal";
        QTest::newRow("last day") << "2025-03-04"
                                  << "ultimo giorno"
                                  << "cream";
        QTest::newRow("two days late") << "2025-03-02"
                                       << "scaduto da 2 gg"
                                       << "rose";
    }

    void remainingDays() {
        QFETCH(QString, end);
        QFETCH(QString, text);
        QFETCH(QString, color);
        SprintFixture f(sprintDocument(end, mixedCards()));
        QVERIFY(f.tab()->remaining()->isVisible());
        QCOMPARE(f.tab()->remaining()->text(), text);
        QCOMPARE(f.tab()->remaining()->color(), color);
    }

    // With no estimates the points figure is 0 / 0, so progress falls back to cards: 2 done of 4
    // gives 50.
    void progressCountsCardsWithoutPoints() {
        SprintFixture f(sprintDocument(QStringLiteral("2025-03-09"),
                                       {inSprint(QStringLiteral("a"), QStringLiteral("todo"), 1000, std::nullopt),
                                        inSprint(QStringLiteral("b"), QStringLiteral("done"), 2000, std::nullopt),
                                        inSprint(QStringLiteral("c"), QStringLiteral("done"), 3000, std::nullopt),
                                        inSprint(QStringLiteral("d"), QStringLiteral("todo"), 4000, std::nullopt)}));
        QCOMPARE(f.tab()->pointsFigure()->text(), QStringLiteral("0 / 0 pt"));
        QCOMPARE(f.tab()->progress()->value(), 50.0);
        // The first dot is the sprint's start, when neither done card was completed yet, so all
        // four remain. The tooltip counts cards in place of points.
        QCOMPARE(f.tab()->burndown()->chart().dots.first().tooltip, QStringLiteral("24 feb: 4 card rimanenti"));
    }

    void burndownLabelsTheDays_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("labels");
        // Every second day is labelled, from day 0 to day 12, and the last day is added although
        // it comes only one day later.
        QTest::newRow("14 days") << "2025-03-09"
                                 << QStringList{"24/2", "26/2", "28/2", "2/3", "4/3", "6/3", "8/3", "9/3"};
        // The longer sprint steps by three days, from day 0 to day 18, and again adds the last.
        // Both lengths end up with eight labels.
        QTest::newRow("20 days") << "2025-03-15"
                                 << QStringList{"24/2", "27/2", "2/3", "5/3", "8/3", "11/3", "14/3", "15/3"};
    }

    void burndownLabelsTheDays() {
        QFETCH(QString, end);
        QFETCH(QStringList, labels);
        SprintFixture f(sprintDocument(end, mixedCards()));
        BurndownChartView* chart = f.tab()->burndown();
        QVERIFY(chart->isVisible());
        QStringList shown;
        for (const ChartText& label : chart->chart().dayLabels) {
            shown.append(label.text);
        }
        QCOMPARE(shown, labels);
        QCOMPARE(chart->chart().height, 170.0);
        // Today lies inside the sprint in both rows, so the line must be there.
        QVERIFY(chart->chart().todayLine.has_value());
        // Actual points up to today (24 February to 4 March); the last tells what remains.
        QCOMPARE(chart->chart().dots.size(), 9);
        const BurndownDot& last = chart->chart().dots.last();
        // 10 points less the 2 completed on 3 March leave 8. The dot's position is in chart
        // coordinates and has to be converted before asking for the tooltip under it.
        QCOMPARE(chart->tooltipAt(chart->toWidget(last.at)), QStringLiteral("4 mar: 8 pt rimanenti"));
        // A point near the top edge, away from the dots, gives an empty tooltip.
        QCOMPARE(chart->tooltipAt(chart->toWidget(QPointF(300, 2))), QString());
        // Hiding the chart changes the button's text to the opposite action.
        QTest::mouseClick(f.tab()->burndownToggle(), Qt::LeftButton);
        QVERIFY(!chart->isVisible());
        QCOMPARE(f.tab()->burndownToggle()->text(), QStringLiteral("Mostra"));
    }

    void kanbanShowsOnlyTheSprintsCards() {
        SprintFixture f(sprintDocument(QStringLiteral("2025-03-09"), mixedCards()));
        KanbanView* kanban = f.tab()->kanban();
        // Hidden columns and the done toggle of the board's view do not apply here.
        QCOMPARE(kanban->liveOrder(QStringLiteral("todo")), QStringList{QStringLiteral("a")});
        QCOMPARE(kanban->liveOrder(QStringLiteral("doing")), QStringList{QStringLiteral("b")});
        QCOMPARE(kanban->liveOrder(QStringLiteral("done")), QStringList{QStringLiteral("d")});
        QVERIFY(kanban->column(QStringLiteral("doing"))->isVisible());
        // The kanban works on the board's own view, not a copy with another id, which is why
        // collapsing a column below reaches the store.
        QCOMPARE(kanban->view().id, f.view().id);
        // Column actions act on the board's first kanban view, and show on both screens.
        kanban->setCollapsed(QStringLiteral("done"), true);
        QVERIFY(f.view().collapsedGroups.contains(u"done"));
        QVERIFY(f.tab()->kanban()->column(QStringLiteral("done"))->isCollapsed());
        // Saving the collapsed column must not write back the ignored filters: the hidden group
        // stays as the board's view had it.
        QCOMPARE(f.view().hiddenGroups, QStringList{QStringLiteral("doing")});

        KanbanColumn* todo = kanban->column(QStringLiteral("todo"));
        todo->openInline(KanbanColumn::InlinePlace::Bottom);
        todo->inlineField()->setText(QStringLiteral("Nuova nello sprint"));
        // Return commits the inline field and creates the card.
        QTest::keyClick(todo->inlineField(), Qt::Key_Return);
        // The new card is the last in the store. It must carry the shown sprint's id, or it would
        // not appear in this kanban.
        const Ptr<Card> created = f.store.data().cards.last();
        QCOMPARE(created->title, QStringLiteral("Nuova nello sprint"));
        QCOMPARE(created->sprintId, Nullable<QString>(QStringLiteral("sp1")));
        // The field was opened at the bottom of the column, so the card takes the last place,
        // after "a".
        QCOMPARE(kanban->liveOrder(QStringLiteral("todo")).last(), created->id);
    }

    void choosingAnotherSprint() {
        SprintFixture f(sprintDocument(QStringLiteral("2025-03-09"), mixedCards()));
        Select* select = f.tab()->sprintSelect();
        select->setFocus();
        QTest::keyClick(select, Qt::Key_Up); // from the active sprint to the newer planned one
        QCOMPARE(f.tab()->shownSprintId(), QStringLiteral("sp2"));
        // The remaining days are shown for the active sprint but not for a planned one.
        QVERIFY(!f.tab()->remaining()->isVisible());
        // The kanban follows the selector: "other" is the one card of the planned sprint, and the
        // cards of the active sprint are gone.
        QCOMPARE(f.tab()->kanban()->liveOrder(QStringLiteral("todo")), QStringList{QStringLiteral("other")});
        // Sprint 2 starts on 20 March, after the fixture's day, so there are no actual points to
        // draw.
        QVERIFY(f.tab()->burndown()->chart().dots.isEmpty()); // not started yet
    }
};

// Provides main and the application object for the widgets. The moc include has to follow the
// class it describes.
QTEST_MAIN(TestSprintTab)
#include "tst_sprinttab.moc"
