/*
 * Checks how far along an initiative is and what a roadmap's totals come to, with one table of
 * rows for each. A progress row describes its cards in short form; they become a document with two
 * boards, which goes through the calculation for one initiative and then through the one for a
 * whole roadmap, and the two must agree. A summary row gives only statuses and stored values, so
 * it needs no cards. The rows share the initiative id "i1", which ties cards to the initiative
 * under test unless a row names another.
 */
#include "core/roadmap/InitiativeProgress.h"
#include "core/roadmap/RoadmapSummary.h"

#include <QtTest>

using namespace velaro;

namespace {

// A card linked to initiative "i1" (unless said otherwise) on board b1 or b2.
struct LinkedCard {
    // No value means a card without points, which is distinct from 0; the rows below expect either
    // one to make all linked cards weigh 1.
    Nullable<double> points = std::nullopt;
    bool done = false;
    bool archived = false;
    QString boardId = QStringLiteral("b1");
    QString epicId = QStringLiteral("i1");
};

// Both boards get the same "doing" and "done" values and differ only in their column ids, so a
// status id has a meaning only together with its board.
Board boardWithColumns(const QString& id, const QString& openColumn, const QString& doneColumn) {
    Board board;
    board.id = id;
    board.statuses = {
        Column{openColumn, QStringLiteral("Aperto"), QStringLiteral("sky"), QStringLiteral("doing"), std::nullopt, {}},
        Column{doneColumn, QStringLiteral("Chiuso"), QStringLiteral("mint"), QStringLiteral("done"), std::nullopt, {}}};
    return board;
}

// Two boards whose column ids differ, so that "done" must be read on the card's own board.
WorkspaceDocument documentWith(const QList<LinkedCard>& cards) {
    WorkspaceDocument doc;
    doc.boards = {makeRecord<Board>(boardWithColumns("b1", "b1-open", "b1-done")),
                  makeRecord<Board>(boardWithColumns("b2", "b2-open", "b2-done"))};
    int n = 0;
    for (const LinkedCard& spec : cards) {
        Card card;
        // Ids run c1, c2 and on, unique within the document.
        card.id = QStringLiteral("c%1").arg(++n);
        card.boardId = spec.boardId;
        // The status id is built from the board id, such as "b2" and "-done" giving "b2-done". A
        // row must therefore name b1 or b2, or the status matches no column.
        card.status = spec.boardId + (spec.done ? QStringLiteral("-done") : QStringLiteral("-open"));
        card.points = spec.points;
        card.epicId = spec.epicId;
        // Set only when asked for, so the other cards keep the record's own default.
        if (spec.archived)
            card.archived = true;
        doc.cards.append(makeRecord<Card>(card));
    }
    return doc;
}

// The id is fixed to "i1" to match the default link of the cards; a caller that needs a second
// initiative changes it afterwards.
Initiative initiative(const QString& status, bool autoProgress, double progress) {
    Initiative item;
    item.id = QStringLiteral("i1");
    item.status = status;
    item.autoProgress = autoProgress;
    item.progress = progress;
    return item;
}

} // namespace

class TestInitiativeProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progress_data();
    void progress();
    void summary_data();
    void summary();
};

void TestInitiativeProgress::progress_data() {
    QTest::addColumn<QList<LinkedCard>>("cards");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("autoProgress");
    QTest::addColumn<double>("stored");
    QTest::addColumn<InitiativeProgress>("expected");

    QTest::newRow("automatic, nothing linked, done: 100")
        << QList<LinkedCard>{} << "done" << true << 0.0 << InitiativeProgress{100, 0, 0};
    QTest::newRow("automatic, nothing linked, in progress: the stored value")
        << QList<LinkedCard>{} << "in_progress" << true << 0.0 << InitiativeProgress{0, 0, 0};
    QTest::newRow("automatic, nothing linked, stored 40")
        << QList<LinkedCard>{} << "planned" << true << 40.0 << InitiativeProgress{40, 0, 0};
    // By points this would be 8 of 8, or 100; the card with 0 points switches to equal weights, so
    // 2 of 3 gives 66.7, rounded to 67.
    QTest::newRow("points 5, 3 and 0 weigh 1 each: two of three done give 67")
        << QList<LinkedCard>{{5.0, true}, {3.0, true}, {0.0, false}} << "in_progress" << true << 0.0
        << InitiativeProgress{67, 2, 3};
    // Leaving out the card without points would give 5 of 5, or 100; equal weights give 1 of 2.
    QTest::newRow("a card without points makes them all weigh 1")
        << QList<LinkedCard>{{5.0, true}, {std::nullopt, false}} << "in_progress" << true << 0.0
        << InitiativeProgress{50, 1, 2};
    // Weighted by points: 5 of 8 is 62.5, which rounds up to 63, while the counts stay 1 of 2
    // cards.
    QTest::newRow("points 5 and 3 with the 5 done give 63")
        << QList<LinkedCard>{{5.0, true}, {3.0, false}} << "in_progress" << true << 0.0 << InitiativeProgress{63, 1, 2};
    // Were the archived card counted, the figures would be 13 of 16 points, or 81, and 2 of 3
    // cards.
    QTest::newRow("an archived card counts in neither figure")
        << QList<LinkedCard>{{5.0, true}, {3.0, false}, {8.0, true, true}} << "in_progress" << true << 0.0
        << InitiativeProgress{63, 1, 2};
    // The finished card sits in "b2-done", a column that b1 does not have: 2 of 4 points are done.
    QTest::newRow("done is read on the card's own board")
        << QList<LinkedCard>{{2.0, true, false, "b2"}, {2.0, false, false, "b1"}} << "in_progress" << true << 0.0
        << InitiativeProgress{50, 1, 2};
    QTest::newRow("cards of other initiatives are not linked")
        << QList<LinkedCard>{{2.0, true}, {2.0, false, false, "b1", "i2"}} << "in_progress" << true << 0.0
        << InitiativeProgress{100, 1, 1};
    // The stored 10 gives way to 100 because the status is done, and the archived card does not
    // even show in the total.
    QTest::newRow("only archived cards linked: as if nothing were linked")
        << QList<LinkedCard>{{2.0, true, true}} << "done" << true << 10.0 << InitiativeProgress{100, 0, 0};
    // One of the two cards is done, yet a manual initiative reports 0 done; only the total still
    // comes from the cards.
    QTest::newRow("manual: the stored value, done 0, total counted")
        << QList<LinkedCard>{{2.0, true}, {2.0, false}} << "in_progress" << false << 30.0
        << InitiativeProgress{30, 0, 2};
    // The counterpart of the first row: a done status yields 100 only when progress is automatic.
    QTest::newRow("manual and done with nothing linked: still the stored value")
        << QList<LinkedCard>{} << "done" << false << 30.0 << InitiativeProgress{30, 0, 0};
    // 42.5 tells rounding halves upward (43) from rounding halves to even (42).
    QTest::newRow("a stored fraction is rounded, halves upward")
        << QList<LinkedCard>{} << "planned" << false << 42.5 << InitiativeProgress{43, 0, 0};
    QTest::newRow("a stored value beyond 100 is held at 100")
        << QList<LinkedCard>{} << "planned" << false << 140.0 << InitiativeProgress{100, 0, 0};
    QTest::newRow("a negative stored value is held at 0")
        << QList<LinkedCard>{} << "planned" << false << -5.0 << InitiativeProgress{0, 0, 0};
}

void TestInitiativeProgress::progress() {
    QFETCH(QList<LinkedCard>, cards);
    QFETCH(QString, status);
    QFETCH(bool, autoProgress);
    QFETCH(double, stored);
    QFETCH(InitiativeProgress, expected);
    const WorkspaceDocument doc = documentWith(cards);
    const Initiative item = initiative(status, autoProgress, stored);
    const InitiativeProgress actual = initiativeProgress(doc, item);
    QCOMPARE(actual.pct, expected.pct);
    QCOMPARE(actual.done, expected.done);
    QCOMPARE(actual.total, expected.total);

    // The whole roadmap's figures, from one pass over the cards, agree; an initiative without cards has none.
    Roadmap roadmap;
    // A second initiative shows that the single pass keeps figures apart. Without cards it gives
    // its stored 30; in the row that links an open card to i2 it gives 0 of 1.
    Initiative other = initiative(QStringLiteral("planned"), true, 30);
    other.id = QStringLiteral("i2");
    // The initiative under test comes second, so its figures must be found by id and not by being
    // first.
    roadmap.items = {other, item};
    const QHash<QString, InitiativeProgress> all = roadmapProgress(doc, roadmap);
    QCOMPARE(all.size(), 2);
    // Compares the whole value at once; the three checks above have already shown which figure is
    // off if the single calculation fails.
    QCOMPARE(all.value(QStringLiteral("i1")), expected);
    QCOMPARE(all.value(QStringLiteral("i2")), initiativeProgress(doc, other));
}

void TestInitiativeProgress::summary_data() {
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QList<double>>("progress"); // stored, none linked, not computed
    QTest::addColumn<RoadmapSummary>("expected");

    // With nothing to average, the mean is 0 rather than a division by zero.
    QTest::newRow("no initiative: all zero") << QStringList{} << QList<double>{} << RoadmapSummary{0, 0, 0, 0};
    // The mean is 101 / 4 = 25.25, rounded to 25. The planned initiative counts in the total and
    // the mean but in neither status figure.
    QTest::newRow("counts by status, mean rounded") << QStringList{"in_progress", "at_risk", "in_progress", "planned"}
                                                    << QList<double>{10, 20, 30, 41} << RoadmapSummary{4, 2, 1, 25};
    QTest::newRow("no initiative at risk")
        << QStringList{"done", "idea"} << QList<double>{100, 0} << RoadmapSummary{2, 0, 0, 50};
}

// The two lists of a row run in parallel, so each status needs a stored value at the same index.
void TestInitiativeProgress::summary() {
    QFETCH(QStringList, statuses);
    QFETCH(QList<double>, progress);
    QFETCH(RoadmapSummary, expected);
    Roadmap roadmap;
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        // Manual progress makes the stored value the result, which is why an empty document is
        // enough for the summary below.
        Initiative item = initiative(statuses[i], false, progress[i]);
        // Distinct ids matter because figures for a roadmap are keyed by initiative id, as
        // roadmapProgress shows; repeated ids would fall together.
        item.id = QStringLiteral("i%1").arg(i);
        roadmap.items.append(item);
    }
    const RoadmapSummary actual = roadmapSummary(WorkspaceDocument{}, roadmap);
    QCOMPARE(actual.initiatives, expected.initiatives);
    QCOMPARE(actual.inProgress, expected.inProgress);
    QCOMPARE(actual.atRisk, expected.atRisk);
    QCOMPARE(actual.averagePct, expected.averagePct);
}

QTEST_GUILESS_MAIN(TestInitiativeProgress)
#include "tst_initiativeprogress.moc"
