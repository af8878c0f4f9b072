/*
 * Drives the horizons view of the roadmap page with real mouse events and checks what reaches the
 * stored roadmap. Each test builds a fresh fixture, finds cards, columns and buttons through the
 * board's own geometry, and reads back the roadmap, the undo count or the open initiative.
 * Together the tests fix the order of cards within a column, how far a press must travel to become
 * a drag, and which lane, horizon and status a new initiative starts with.
 */
#include "tests/ui/RoadmapTestSupport.h"
#include "ui/roadmap/HorizonsBoard.h"
#include "ui/widgets/SegmentedSwitch.h"

using namespace velaro;
using namespace velaro::test;

namespace {

// The sample roadmap on its horizons board: i1 (lane l1) and i2 (lane l2, April) next, i3 (lane l2, January) next
// too, i4 now in a lane that is gone.
Roadmap horizonsRoadmap() {
    Roadmap roadmap = sampleRoadmap();
    roadmap.view = QStringLiteral("horizons");
    roadmap.items.append(initiative(QStringLiteral("i3"), QStringLiteral("l2"), "2025-01-01", "2025-01-20"));
    // No lane has the id "gone", so this initiative shows how the board treats one whose lane is
    // missing.
    Initiative lost = initiative(QStringLiteral("i4"), QStringLiteral("gone"), "2025-02-01", "2025-02-10");
    lost.horizon = QStringLiteral("now");
    roadmap.items.append(lost);
    return roadmap;
}

// The view stored in the roadmap decides what the page shows, so the board is up without a click
// on the view switch.
struct HorizonsFixture : RoadmapFixture {
    explicit HorizonsFixture(const Roadmap& roadmap = horizonsRoadmap()) : RoadmapFixture(roadmapDocument(roadmap)) {}
    HorizonsBoard* board() const { return page()->horizons(); }
};

} // namespace

class TestHorizonsBoard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnsOrderByLaneThenStart() {
        HorizonsFixture f;
        QVERIFY(f.board()->isVisible());
        QVERIFY(!f.timeline()->isVisible());
        // i3 starts first but its lane comes second, before i2 of the same lane; the lost lane counts as the first.
        QCOMPARE(f.board()->column(QStringLiteral("next")), QStringList({"i1", "i3", "i2"}));
        QCOMPARE(f.board()->column(QStringLiteral("now")), QStringList({"i4"}));
        QVERIFY(f.board()->column(QStringLiteral("later")).isEmpty());
    }

    // Starts from the sample with its view untouched. The choice is stored in the roadmap itself,
    // yet it must not become an undo step.
    void theViewSwitchShowsTheBoardWithoutHistory() {
        RoadmapFixture f;
        SegmentedSwitch* view = f.page()->viewSwitch();
        QTest::mouseClick(view, Qt::LeftButton, {}, view->segmentRect(QStringLiteral("horizons")).center());
        QCOMPARE(f.roadmap()->view, QStringLiteral("horizons"));
        QCOMPARE(f.undoCount(), 0);
        QVERIFY(f.page()->horizons()->isVisible());
        QVERIFY(!f.page()->zoomSwitch()->isVisible());
    }

    void dragsBetweenColumnsSetTheHorizon_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("horizon");
        QTest::addColumn<int>("steps");
        QTest::newRow("to later") << "later"
                                  << "later" << 1;
        QTest::newRow("to now") << "now"
                                << "now" << 1;
        // A drop on the column the card came from changes nothing, so no undo step may appear.
        QTest::newRow("within its column") << "next"
                                           << "next" << 0;
    }

    void dragsBetweenColumnsSetTheHorizon() {
        QFETCH(QString, target);
        QFETCH(QString, horizon);
        QFETCH(int, steps);
        HorizonsFixture f;
        const QPoint from = f.board()->cardRect(QStringLiteral("i2")).center().toPoint();
        const QPoint to = f.board()->columnRect(target).center().toPoint();
        QTest::mousePress(f.board(), Qt::LeftButton, {}, from);
        // The first move goes 10 px, enough to turn the press into a drag. The 4 px of
        // aShortTravelIsAClick are not enough, so the threshold lies between the two.
        QTest::mouseMove(f.board(), from + QPoint(10, 0));
        QVERIFY(f.board()->isDragging());
        QTest::mouseMove(f.board(), to);
        QTest::mouseRelease(f.board(), Qt::LeftButton, {}, to);

        QCOMPARE(f.item(QStringLiteral("i2"))->horizon, horizon);
        QCOMPARE(f.undoCount(), steps);
        // A drag must not count as a click as well, which would open the initiative.
        QVERIFY(f.page()->openInitiative().isEmpty());
        QVERIFY(f.board()->column(horizon).contains(QStringLiteral("i2")));
    }

    void aShortTravelIsAClick() {
        HorizonsFixture f;
        const QPoint at = f.board()->cardRect(QStringLiteral("i1")).center().toPoint();
        QTest::mousePress(f.board(), Qt::LeftButton, {}, at);
        QTest::mouseMove(f.board(), at + QPoint(4, 0));
        QTest::mouseRelease(f.board(), Qt::LeftButton, {}, at + QPoint(4, 0));
        QCOMPARE(f.page()->openInitiative(), QStringLiteral("i1"));
        QCOMPARE(f.undoCount(), 0);
    }

    void plusCreatesInTheFirstLane_data() {
        QTest::addColumn<QString>("horizon");
        QTest::addColumn<QString>("status");
        // The column also decides the first status: planned under now, idea under later.
        QTest::newRow("now") << "now"
                             << "planned";
        QTest::newRow("later") << "later"
                               << "idea";
    }

    void plusCreatesInTheFirstLane() {
        QFETCH(QString, horizon);
        QFETCH(QString, status);
        HorizonsFixture f;
        QTest::mouseClick(f.board()->addButton(horizon), Qt::LeftButton);
        // New initiatives are appended, so the last item is the one just made.
        const Initiative& created = f.roadmap()->items.last();
        QCOMPARE(created.horizon, horizon);
        QCOMPARE(created.status, status);
        QCOMPARE(created.laneId, QStringLiteral("l1"));
        QCOMPARE(f.page()->openInitiative(), created.id);
    }

    void withoutLanesThePlusButtonsAreDisabled() {
        Roadmap roadmap = horizonsRoadmap();
        // Without lanes there is no first lane for a new initiative to go into.
        roadmap.lanes.clear();
        HorizonsFixture f(roadmap);
        for (const QString horizon : {QStringLiteral("now"), QStringLiteral("next"), QStringLiteral("later")}) {
            QVERIFY(!f.board()->addButton(horizon)->isEnabled());
        }
        // Initiatives without their lane still show.
        QCOMPARE(f.board()->column(QStringLiteral("next")).size(), 3);
    }
};

// The .moc include below has to stay: the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_MAIN(TestHorizonsBoard)
#include "tst_horizonsboard.moc"
