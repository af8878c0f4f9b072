/*
 * Builds a workspace document with one roadmap and linked cards, loads it through the shell
 * fixture and navigates the window to the roadmap. Tests then act on the page with pointer events
 * and check the outcome in the store, by its records and its undo history. The widget helpers look
 * the page up again at each call, so they need the roadmap page to be the one on show.
 */
#pragma once

// A roadmap page in a 1440 × 900 window over memory storage with manual time (4 March 2025), and the roadmap the
// roadmap tests start from.

#include "tests/support/DocumentBuilder.h"
#include "tests/ui/BoardTestSupport.h"
#include "tests/ui/ShellFixture.h"
#include "ui/roadmap/LaneColumn.h"
#include "ui/roadmap/RoadmapPage.h"
#include "ui/roadmap/RoadmapTimeline.h"
#include "ui/widgets/Popover.h"

#include <QToolButton>

#include <QScrollBar>
#include <QtTest>

namespace velaro::test {

inline Lane lane(const QString& id, const QString& name, const QString& color) {
    // Designated initialisers have to keep the order in which Lane declares its fields.
    return Lane{.id = id, .name = name, .color = color, .workstreamId = std::nullopt, .extra = {}};
}

// The title repeats the id, so a test can tell the initiative by either; the dates are ISO days
// such as "2025-03-10".
inline Initiative initiative(const QString& id, const QString& laneId, const QString& start, const QString& end) {
    Initiative item;
    item.id = id;
    item.title = id;
    item.laneId = laneId;
    item.start = start;
    item.end = end;
    return item;
}

// Roadmap r1 in month zoom (today is 4 March 2025): lane l1 with i1 (10–14 March, five days) and lane l2 with
// i2; cards a (done) and b (to do) are linked to i1.
inline Roadmap sampleRoadmap() {
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    roadmap.title = QStringLiteral("Piano");
    roadmap.icon = QStringLiteral("🗺️");
    roadmap.lanes = {lane(QStringLiteral("l1"), QStringLiteral("Prodotto"), QStringLiteral("periwinkle")),
                     lane(QStringLiteral("l2"), QStringLiteral("Piattaforma"), QStringLiteral("teal"))};
    roadmap.items = {initiative(QStringLiteral("i1"), QStringLiteral("l1"), "2025-03-10", "2025-03-14"),
                     initiative(QStringLiteral("i2"), QStringLiteral("l2"), "2025-04-01", "2025-04-20")};
    return roadmap;
}

inline WorkspaceDocument roadmapDocument(const Roadmap& roadmap = sampleRoadmap()) {
    // The sample board has to be included: card() puts its cards on board b1, and their statuses
    // are ids of that board's columns. Setting epicId to an initiative's id is what links a card
    // to it.
    return DocumentBuilder()
        .add(sampleBoard())
        .add(roadmap)
        .add(card(QStringLiteral("a"), QStringLiteral("done"), 1000, [](Card& c) { c.epicId = QStringLiteral("i1"); }))
        .add(card(QStringLiteral("b"), QStringLiteral("todo"), 2000, [](Card& c) { c.epicId = QStringLiteral("i1"); }));
}

struct RoadmapFixture : ShellFixture {
    explicit RoadmapFixture(const WorkspaceDocument& doc = roadmapDocument(), const QString& id = QStringLiteral("r1"))
        : ShellFixture(doc) {
        // The base constructor has already loaded the document and shown the window, so the size
        // is set before the roadmap page is opened.
        window->resize(1440, 900);
        store.navigate(Route::roadmap(id));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    RoadmapPage* page() const { return window->findChild<RoadmapPage*>(); }
    RoadmapTimeline* timeline() const { return page()->timeline(); }
    QWidget* viewport() const { return timeline()->viewport(); }
    // Looks up r1 whatever id the fixture was opened with, and afresh at each call, so it reflects
    // edits made since.
    Ptr<Roadmap> roadmap() const { return findRoadmap(store.data(), QStringLiteral("r1")); }
    // Points into the roadmap record's own items rather than to a copy; null when no item has the
    // id. The document must contain r1.
    const Initiative* item(const QString& id) const {
        for (const Initiative& each : roadmap()->items) {
            if (each.id == id) {
                return &each;
            }
        }
        return nullptr;
    }
    int undoCount() const { return int(store.past().size()); }
    // The newest undo step is at the back of the history; an empty history gives an empty label.
    QString lastLabel() const { return store.past().empty() ? QString() : store.past().back().label; }
    // Shows the whole range, so that no bar is scrolled out of view.
    void scrollToStart() const { timeline()->horizontalScrollBar()->setValue(0); }
    // Both points are in viewport coordinates. The pointer passes the midpoint first: from (100,
    // 40) to (300, 40) it moves to (200, 40), then to the end, and is released there.
    void drag(const QPoint& from, const QPoint& to) const {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport(), from + (to - from) / 2);
        QTest::mouseMove(viewport(), to);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    }
    void openLaneMenu(const QString& laneId) const {
        LaneRow* row = page()->laneColumn()->row(laneId);
        QTest::mouseMove(row, QPoint(20, 20));
        QTest::mouseClick(row->menuButton(), Qt::LeftButton);
        // On failure QVERIFY returns from this helper only, so the calling test runs on after it.
        QVERIFY(row->menu() && row->menu()->isOpen());
    }
};

} // namespace velaro::test
