/*
 * Checks how a board's cards are divided between the backlog and its open sprints, which sprint a
 * tab shows, and which sprint and rank a dropped card gets. The list tests work on a document from
 * planningBoard(); the drop tests load such a document into an OperationsFixture, call planCard on
 * its store and read the result back through f.data(). Undo counts show whether a drop was written
 * as one step or not at all. The class has no fields and every test builds its own document, so
 * the tests do not depend on their order.
 */
#include "core/scrum/Planning.h"
#include "core/scrum/SprintOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Makes a card of board b1 with a chosen rank. Without a sprint id the card is unplanned and so a
// candidate for the backlog. The archived field is written just for archived cards and otherwise
// stays as card() set it.
Ptr<Card> ranked(const QString& id, const QString& status, double rank, Nullable<QString> sprintId = std::nullopt,
                 bool archived = false) {
    Card c = card(id, QStringLiteral("b1"), status);
    c.rank = rank;
    c.sprintId = sprintId;
    if (archived) {
        c.archived = true;
    }
    return makeRecord<Card>(c);
}

// Board b1: a planned sprint starting first, an active one starting later, a closed one; cards in every kind of
// place, out of rank order in the document.
WorkspaceDocument planningBoard() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1"))), makeRecord<Board>(board(QStringLiteral("b2")))};
    // Listed out of start order: 17 March, 31 March, then the active one on 3 March. The sprint of
    // b2 is planned too, so it has to be kept out of b1's lists by its board, not by its status.
    doc.sprints = {makeRecord<Sprint>(sprint(QStringLiteral("planned"), QStringLiteral("b1"), QStringLiteral("planned"),
                                             QStringLiteral("2025-03-17"), QStringLiteral("2025-03-30"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("later"), QStringLiteral("b1"), QStringLiteral("planned"),
                                             QStringLiteral("2025-03-31"), QStringLiteral("2025-04-13"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("active"), QStringLiteral("b1"), QStringLiteral("active"),
                                             QStringLiteral("2025-03-03"), QStringLiteral("2025-03-16"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("closed"), QStringLiteral("b1"), QStringLiteral("closed"),
                                             QStringLiteral("2025-02-17"), QStringLiteral("2025-03-02"))),
                   makeRecord<Sprint>(sprint(QStringLiteral("other"), QStringLiteral("b2"), QStringLiteral("planned"),
                                             QStringLiteral("2025-03-01"), QStringLiteral("2025-03-14")))};
    // Both "b" before "a" and "s2" before "s1" stand here against their ranks, so a list that kept
    // document order would fail. The ranks also feed the numbers expected by the planCard tests;
    // change them together.
    doc.cards = {ranked(QStringLiteral("b"), QStringLiteral("todo"), 2000),
                 ranked(QStringLiteral("a"), QStringLiteral("doing"), 1000),
                 ranked(QStringLiteral("doneFree"), QStringLiteral("done"), 500),
                 ranked(QStringLiteral("archived"), QStringLiteral("todo"), 100, std::nullopt, true),
                 ranked(QStringLiteral("s2"), QStringLiteral("done"), 3000, QStringLiteral("active")),
                 ranked(QStringLiteral("s1"), QStringLiteral("todo"), 1000, QStringLiteral("active")),
                 ranked(QStringLiteral("inClosed"), QStringLiteral("todo"), 1000, QStringLiteral("closed")),
                 ranked(QStringLiteral("inMissing"), QStringLiteral("todo"), 1000, QStringLiteral("gone")),
                 ranked(QStringLiteral("p1"), QStringLiteral("todo"), 1000, QStringLiteral("planned"))};
    // Has no sprint and belongs to b2, so it must not turn up in the backlog of b1.
    Card elsewhere = card(QStringLiteral("elsewhere"), QStringLiteral("b2"));
    doc.cards.append(makeRecord<Card>(elsewhere));
    return doc;
}

QStringList ids(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list.append(QString::fromUtf8(name));
    }
    return list;
}

} // namespace

class TestPlanning : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsSortSprintsAndPlaceEveryCard() {
        const PlanningLists lists = planningLists(planningBoard(), QStringLiteral("b1"));
        QStringList order;
        for (const Ptr<Sprint>& sprint : lists.openSprints) {
            order.append(sprint->id);
        }
        QCOMPARE(order, ids({"active", "planned", "later"}));
        // The backlog and the three open sprints make 4. The count matters for "later", since
        // value() gives an empty list for an absent key as well as for an empty sprint.
        QCOMPARE(lists.cards.size(), 4);
        // Two unplanned cards are left out, "archived" at rank 100 and "doneFree" at 500; both
        // would sort ahead of "a".
        QCOMPARE(lists.cards.value(kSprintBacklog), ids({"a", "b"}));
        // Done cards of a sprint stay in its list; cards of closed or missing sprints are nowhere.
        QCOMPARE(lists.cards.value(QStringLiteral("active")), ids({"s1", "s2"}));
        QCOMPARE(lists.cards.value(QStringLiteral("planned")), ids({"p1"}));
        QCOMPARE(lists.cards.value(QStringLiteral("later")), QStringList());
        QVERIFY(!lists.cards.contains(QStringLiteral("closed")));
    }

    void reopenedDoneCardReturnsToTheBacklog() {
        OperationsFixture f(romeTime(2025, 3, 6, 10));
        f.load(planningBoard());
        QVERIFY(!planningLists(f.data(), QStringLiteral("b1")).cards.value(kSprintBacklog).contains(u"doneFree"));
        // The status is all that changes. Once it is no longer done, the rank of 500 puts the card
        // ahead of "a" at 1000 and "b" at 2000.
        f.store.update(QStringLiteral("Cambia stato"), [](DocumentDraft& draft) {
            draft.edit<Card>(QStringLiteral("doneFree"))->status = QStringLiteral("todo");
        });
        QCOMPARE(planningLists(f.data(), QStringLiteral("b1")).cards.value(kSprintBacklog),
                 ids({"doneFree", "a", "b"}));
    }

    void sprintTabShowsChosenElseActiveElsePlanned_data() {
        QTest::addColumn<QStringList>("states"); // of sprints s0, s1, s2 starting a week apart
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        // Qt Test stores a plain literal as QString, which is what the text columns declare. The
        // values of a row must match the columns in type and order.
        QTest::newRow("chosen") << ids({"closed", "active", "planned"}) << "s0"
                                << "s0";
        // An id that matches no sprint falls through to the active s1, not to s2, which is newer.
        QTest::newRow("chosen gone: active") << ids({"closed", "active", "planned"}) << "gone"
                                             << "s1";
        // s0 and s2 are both planned; s2 starts two weeks later and wins.
        QTest::newRow("no active: newest planned") << ids({"planned", "closed", "planned"}) << ""
                                                   << "s2";
        QTest::newRow("all closed: newest") << ids({"closed", "closed", "closed"}) << ""
                                            << "s2";
    }

    void sprintTabShowsChosenElseActiveElsePlanned() {
        QFETCH(QStringList, states);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        WorkspaceDocument doc = createEmptyDocument();
        doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
        for (int i = 0; i < states.size(); ++i) {
            // Gives 3, 10 and 17 March for i = 0, 1 and 2. The same day serves as the end date.
            const QString start = QDate(2025, 3, 3).addDays(7 * i).toString(Qt::ISODate);
            doc.sprints.append(makeRecord<Sprint>(
                sprint(QStringLiteral("s%1").arg(i), QStringLiteral("b1"), states[i], start, start)));
        }
        const QList<Ptr<Sprint>> sprints = sprintsNewestFirst(doc, QStringLiteral("b1"));
        // shownSprint gets the list in this order, so the order is checked before the choice made
        // from it.
        QCOMPARE(sprints.first()->id, QStringLiteral("s2"));
        QCOMPARE(shownSprint(sprints, chosen)->id, shown);
        // Without sprints the result is null, whatever was chosen.
        QVERIFY(!shownSprint({}, chosen));
    }

    void planCardSetsSprintAndRankInOneStep_data() {
        QTest::addColumn<QString>("cardId");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("rank");
        QTest::addColumn<QString>("sprintId");
        // The order column is the target container as it looks after the drop, moved card
        // included. The rank follows from the neighbours there: 1000 for a lone card, (1000 +
        // 3000) / 2 = 2000 between s1 and s2, 1000 - 1000 = 0 before "a", 2000 + 1000 = 3000 after
        // "b". The ranks are written as doubles because a row value must have exactly the column's
        // type.
        QTest::newRow("into an empty sprint") << "a"
                                              << "later" << ids({"a"}) << "Pianifica nello sprint" << 1000.0 << "later";
        QTest::newRow("between two sprint cards")
            << "b"
            << "active" << ids({"s1", "b", "s2"}) << "Pianifica nello sprint" << 2000.0 << "active";
        QTest::newRow("back to the backlog's top")
            << "s1"
            << "backlog" << ids({"s1", "a", "b"}) << "Riporta nel backlog" << 0.0 << "";
        QTest::newRow("reorder in the backlog")
            << "a"
            << "backlog" << ids({"b", "a"}) << "Riporta nel backlog" << 3000.0 << "";
    }

    void planCardSetsSprintAndRankInOneStep() {
        QFETCH(QString, cardId);
        QFETCH(QString, container);
        QFETCH(QStringList, order);
        QFETCH(QString, label);
        QFETCH(double, rank);
        QFETCH(QString, sprintId);
        OperationsFixture f(romeTime(2025, 3, 6, 10));
        f.load(planningBoard());
        const Ptr<Card> before = findCard(f.data(), cardId);
        planCard(f.store, cardId, container, order);
        // Sprint and rank go into one step, so the single undo below takes back both. Loading the
        // document adds no step of its own.
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.lastLabel(), label);
        const Ptr<Card> moved = findCard(f.data(), cardId);
        QCOMPARE(moved->rank, rank);
        // value_or lets one text column cover both outcomes: a card without a sprint reads as an
        // empty text.
        QCOMPARE(moved->sprintId.value_or(QString()), sprintId);
        f.store.undo();
        QCOMPARE(findCard(f.data(), cardId), before);
    }

    void dropInPlaceWritesOnlyARankThatDiffers() {
        OperationsFixture f(romeTime(2025, 3, 6, 10));
        f.load(planningBoard());
        // "b" at 2000 after "a" at 1000 is where rankBetween puts the last card: nothing to write.
        planCard(f.store, QStringLiteral("b"), kSprintBacklog, ids({"a", "b"}));
        QCOMPARE(f.undoCount(), 0);
        // "a" at 1000 before "b" at 2000 would take 1000 too; in the middle of s1 and s2 it is not the mean.
        planCard(f.store, QStringLiteral("s1"), QStringLiteral("active"), ids({"s1", "s2"}));
        QCOMPARE(f.undoCount(), 1);
        // s1 goes before s2 at 3000 and gets 3000 - 1000 = 2000 instead of its 1000, although the
        // order of the two stays the same.
        QCOMPARE(findCard(f.data(), QStringLiteral("s1"))->rank, 2000.0);
        // The card was in this sprint already: the label goes by the target container, not by a
        // change of sprint.
        QCOMPARE(f.lastLabel(), QStringLiteral("Pianifica nello sprint"));
    }

    void tooCloseNeighboursRenumberInTheSameStep() {
        OperationsFixture f(romeTime(2025, 3, 6, 10));
        WorkspaceDocument doc = planningBoard();
        // Lies 0.0004 above s2 at 3000, too close for another rank between them.
        doc.cards.append(ranked(QStringLiteral("s3"), QStringLiteral("todo"), 3000.0004, QStringLiteral("active")));
        f.load(doc);
        planCard(f.store, QStringLiteral("a"), QStringLiteral("active"), ids({"s1", "s2", "a", "s3"}));
        QCOMPARE(f.undoCount(), 1);
        // The three neighbours end up at 1000, 2000 and 3000 in the given order, and "a" at the
        // mean of the last two, (2000 + 3000) / 2 = 2500.
        QCOMPARE(findCard(f.data(), QStringLiteral("s1"))->rank, 1000.0);
        QCOMPARE(findCard(f.data(), QStringLiteral("s2"))->rank, 2000.0);
        QCOMPARE(findCard(f.data(), QStringLiteral("s3"))->rank, 3000.0);
        QCOMPARE(findCard(f.data(), QStringLiteral("a"))->rank, 2500.0);
        QCOMPARE(findCard(f.data(), QStringLiteral("a"))->sprintId, Nullable<QString>(QStringLiteral("active")));
        // Takes back the renumbering together with the move, so s3 has its fractional rank again.
        f.store.undo();
        QCOMPARE(findCard(f.data(), QStringLiteral("s3"))->rank, 3000.0004);
        QVERIFY(!findCard(f.data(), QStringLiteral("a"))->sprintId);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPlanning)
#include "tst_planning.moc"
