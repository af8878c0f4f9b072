#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/overview/CategoryCounts.h"
#include "core/time/Clock.h"

namespace velaro {

// A card as the home panels list it: with its board (icon) and its column (name, colour).
struct HomeCard {
    Ptr<Card> card;
    Ptr<Board> board;
    const Column* column = nullptr; // points into *board; null when the card's column is gone
};

// An active sprint with the points of its live cards.
struct SprintProgress {
    Ptr<Sprint> sprint;
    Ptr<Board> board;
    double total = 0;
    double done = 0; // points of the cards in a `done` column
    int cardCount = 0;

    // done ÷ total × 100; 0 while the sprint holds no points.
    double percent() const { return total > 0 ? done / total * 100 : 0; }
};

// The days-left label of a sprint block.
struct SprintDeadline {
    int daysLeft = 0; // calendar days from today to the end date
    QString text;     // "scaduto" or "{d} gg"
    QString color;    // rose, cream or teal

    bool operator==(const SprintDeadline&) const = default;
};
SprintDeadline sprintDeadline(const Sprint& sprint, const Clock& clock = systemClock());

struct RoadmapMilestone {
    Ptr<Roadmap> roadmap;
    Milestone milestone;
};

struct RoadmapInitiative {
    Ptr<Roadmap> roadmap;
    Initiative initiative;
};

// A workstream card of the home page.
struct WorkstreamOverview {
    Ptr<Workstream> workstream;
    RecordList<Board> boards;
    CategoryCounts counts; // over the live cards of those boards
};

// What the home page shows, computed from the document on every change.
// Live cards are the cards not archived on a board that exists and is not archived (archived boards are hidden
// from the overview pages, and so are their cards).
struct HomeSummary {
    Ptr<Person> me;              // the person marked "Sono io"
    QList<HomeCard> inProgress;  // `doing`, and mine when I am marked
    QList<HomeCard> blocked;     // `blocked`, whoever owns them
    QList<HomeCard> due;         // not done, due within 7 days or overdue, by due date
    int overdueCount = 0;        // due cards before today plus open todos due before today
    RecordList<Todo> todayTodos; // open, due by today or marked for today, by due date (undated last)
    QList<SprintProgress> activeSprints;
    RecordList<Note> recentNotes;           // the five most recently updated
    QList<RoadmapMilestone> nextMilestones; // the four soonest from today on
    QList<RoadmapInitiative> initiativesAtRisk;
    QList<WorkstreamOverview> workstreams; // in `order`

    // The title of the in-progress panel: "Le mie card in corso" once a person is marked "Sono io".
    QString inProgressTitle() const;
    // The "Roadmap" panel shows only with a milestone ahead or an initiative at risk.
    bool showsRoadmapPanel() const { return !nextMilestones.isEmpty() || !initiativesAtRisk.isEmpty(); }
};

HomeSummary homeSummary(const WorkspaceDocument& doc, const Clock& clock = systemClock());

// The first word of the name the greeting uses: the signed-in account's name, else the profile name, else the name
// of the person marked "Sono io"; a profile or person name "Io" is no name. Empty when no name is known.
QString greetingName(const WorkspaceDocument& doc, const QString& accountName = {});
// "Buongiorno, Anna." or, without a name, "Buongiorno."
QString greetingText(const WorkspaceDocument& doc, const QString& accountName = {}, const Clock& clock = systemClock());
// Today as the hero shows it: "MARTEDÌ 4 MARZO 2025".
QString heroDate(const Clock& clock = systemClock());
// "2 todo per oggi · 1 card in corso · 3 in attesa di informazioni · 2 in ritardo."
QString summaryLine(const HomeSummary& summary);

} // namespace velaro
