/*
 * Builds the sample workspace and the starting workspace from a user name and a stopped clock,
 * then compares what they hold with tables of expected values. Each test makes its own clock and
 * document, so no test depends on another having run before it. Expected dates and timestamps are
 * computed from the same clock the document was built with, as offsets in days, and references are
 * resolved to names before they are compared. Later tests look at the document as a whole: saving
 * and reading back, unique identifiers, dates on another day, and the figures that the summaries
 * derive from it.
 */
#include "core/document/DocumentJson.h"
#include "core/overview/HomeSummary.h"
#include "core/overview/WorkstreamFigures.h"
#include "core/sample/SampleWorkspace.h"
#include "core/sample/StartingWorkspace.h"
#include "core/util/Dates.h"
#include "core/util/Text.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace velaro;
using namespace Qt::StringLiterals;

namespace {

// Kept as qint64 so that a product with a day count is done in 64 bits. The largest offset here,
// 40 days, is 3,456,000,000 ms, which does not fit in a 32-bit int.
constexpr qint64 kDayMs = 86'400'000;

// Tuesday 4 March 2025, 09:30 in Rome.
ManualClock callDay() {
    // The comparisons with clock.nowMs() are exact, so the clock must stand still between building
    // the document and checking it. A running clock would make them differ by a few milliseconds.
    return ManualClock(test::romeTime(2025, 3, 4, 9, 30));
}

// Counts calendar days, not blocks of 24 hours, so a clock change in between does not move the
// date. On the call day, -6 gives 26 February 2025 and 7 gives 11 March 2025. Timestamps in
// milliseconds are checked with kDayMs instead.
QString day(int offset, const Clock& clock) {
    return addDaysIso(todayIso(clock), offset, clock);
}

template <class T> Ptr<T> byName(const RecordList<T>& records, const QString& name, QString T::*field) {
    for (const Ptr<T>& record : records) {
        if ((*record).*field == name)
            return record;
    }
    // No match gives null, which a caller has to test before using the result. With duplicates,
    // the first record in list order wins.
    return nullptr;
}

// Turns a reference into text that a table can hold. A missing id and an id that leads to no
// person give different marks, so a broken reference cannot pass for a record that has no owner.
QString personName(const WorkspaceDocument& doc, const Nullable<QString>& id) {
    if (!id)
        return u"—"_s;
    const Ptr<Person> person = findPerson(doc, *id);
    return person ? person->name : u"?"_s;
}

// Uses the same dash as personName() for a missing value, so a table row writes "none" in one way
// for owners and priorities.
QString optionalText(const Nullable<QString>& text) {
    return text ? *text : u"—"_s;
}

// Searches the items of all roadmaps, since a card stores an initiative id without saying which
// roadmap holds it. The pointer returned leads into the document's own list: it is valid only
// while that document lives and the list is not changed.
const Initiative* findInitiative(const WorkspaceDocument& doc, const QString& id) {
    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        for (const Initiative& initiative : roadmap->items) {
            if (initiative.id == id)
                return &initiative;
        }
    }
    return nullptr;
}

// The non-empty lines of the plain text of editor HTML.
QStringList lines(const QString& html) {
    // Dropping empty parts keeps the comparison independent of how many line breaks the conversion
    // puts between blocks. Markup is lost here, so tests that care about a tag look at the raw
    // HTML as well.
    return htmlToText(html).split(u'\n', Qt::SkipEmptyParts);
}

// Task items of editor HTML: text and checked state.
QList<std::pair<QString, bool>> taskItems(const QString& html) {
    // Matches one exact shape: the two attributes in this order and a single paragraph in the
    // item. An item written in another way is skipped without an error and shows up only as a
    // shorter list. The lazy `.*?` stops at the first closing pair; a greedy match would swallow
    // the items that follow on the same line. Being static, the pattern is built once.
    static const QRegularExpression item(
        u"<li data-type=\"taskItem\" data-checked=\"(true|false)\"><p>(.*?)</p></li>"_s);
    QList<std::pair<QString, bool>> items;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Group 2 is the text and group 1 the state, so the pair is in the reverse order of the
        // HTML. Markup inside the paragraph would stay in the text, as it is not stripped here.
        items.append({match.captured(2), match.captured(1) == u"true"});
    }
    return items;
}

} // namespace

// Qt Test calls each private slot in turn. A slot whose name ends in `_data` is not a test: it
// fills the table for the slot of the same name, which then runs once per row. QFETCH finds a
// column by its name and type, so a column, its cells and the variable that reads it must change
// together.
class TestSampleWorkspace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userPerson_data();
    void userPerson();
    void people_data();
    void people();
    void workstreams_data();
    void workstreams();
    void boards_data();
    void boards();
    void sprints_data();
    void sprints();
    void roadmap();
    void initiatives_data();
    void initiatives();
    void cards_data();
    void cards();
    void cardDetails();
    void notes_data();
    void notes();
    void noteContents();
    void todos_data();
    void todos();
    void settingsAndDefaults();
    void identifiersAndReferences();
    void datesFollowTheDayOfTheCall();
    void invariants();
    void startingWorkspace_data();
    void startingWorkspace();
};

// Covers the cleaning of the given name: blanks at both ends are removed, and a name with nothing
// left becomes "Io". An empty and a blank name must end up the same.
void TestSampleWorkspace::userPerson_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a name") << u"Anna Rossi"_s << u"Anna Rossi"_s;
    QTest::newRow("blanks around") << u"  Anna  "_s << u"Anna"_s;
    QTest::newRow("empty") << QString() << u"Io"_s;
    QTest::newRow("blank") << u"   "_s << u"Io"_s;
}

void TestSampleWorkspace::userPerson() {
    QFETCH(QString, given);
    QFETCH(QString, expected);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(given, clock);
    const Ptr<Person> me = findMe(doc);
    // On failure QVERIFY returns from the test, so the lines below never dereference a null
    // person.
    QVERIFY(me);
    QCOMPARE(me->name, expected);
    QCOMPARE(me, doc.people.first());
    int marked = 0;
    // isMe can be unset, and unset counts as false. Counting over the whole list shows that no
    // second person carries the mark, which findMe() alone would not reveal.
    for (const Ptr<Person>& person : doc.people)
        marked += person->isMe.value_or(false) ? 1 : 0;
    QCOMPARE(marked, 1);
    QCOMPARE(doc.settings.userName, expected);
}

// The index is the position in the document's list, so the rows also fix the order of the people.
// The user's own row has the name that people() passes in.
void TestSampleWorkspace::people_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("color");
    QTest::newRow("the user") << 0 << u"Giulia"_s << u"Product Owner"_s << u"periwinkle"_s;
    QTest::newRow("Elena") << 1 << u"Elena Volpi"_s << u"Tech Lead"_s << u"teal"_s;
    QTest::newRow("Tommaso") << 2 << u"Tommaso Bassi"_s << u"UX Designer"_s << u"rose"_s;
    QTest::newRow("Nadia") << 3 << u"Nadia Moretti"_s << u"Data Analyst"_s << u"mint"_s;
    QTest::newRow("Bruno") << 4 << u"Bruno Villa"_s << u"Sales Manager"_s << u"cream"_s;
}

void TestSampleWorkspace::people() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(QString, color);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    // The size is compared before the index is used: QCOMPARE leaves the test on a mismatch, so a
    // shorter list cannot be read past its end.
    QCOMPARE(doc.people.size(), 5);
    const Person& person = *doc.people[index];
    QCOMPARE(person.name, name);
    QCOMPARE(person.role, role);
    QCOMPARE(person.color, color);
    QCOMPARE(person.email, QString());
    QCOMPARE(person.isMe.value_or(false), index == 0);
    // People are created at the very moment of the call, unlike cards, sprints and notes, whose
    // creation is set some days back.
    QCOMPARE(person.createdAt, clock.nowMs());
}

// Each row names the owner instead of giving an id, because ids are made with the document and
// cannot be written in a table. workstreams() resolves the id with personName().
void TestSampleWorkspace::workstreams_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("role");
    QTest::newRow("Portale Dealer") << 0 << u"Portale Dealer"_s << u"🚗"_s << u"periwinkle"_s
                                    << u"Il portale usato dai concessionari per gestire lead, preventivi e ordini."_s
                                    << u"Giulia"_s << u"owner"_s;
    QTest::newRow("Onboarding clienti")
        << 1 << u"Onboarding clienti"_s << u"🤝"_s << u"teal"_s
        << u"Flusso di attivazione dei nuovi clienti B2B, dalla firma al primo utilizzo."_s << u"Elena Volpi"_s
        << u"competenza"_s;
    QTest::newRow("Data & Reporting") << 2 << u"Data & Reporting"_s << u"📊"_s << u"rose"_s
                                      << u"KPI di prodotto e dashboard per il management."_s << u"Nadia Moretti"_s
                                      << u"supporto"_s;
}

void TestSampleWorkspace::workstreams() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(QString, color);
    QFETCH(QString, description);
    QFETCH(QString, owner);
    QFETCH(QString, role);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QCOMPARE(doc.workstreams.size(), 3);
    const Workstream& workstream = *doc.workstreams[index];
    QCOMPARE(workstream.name, name);
    QCOMPARE(workstream.icon, icon);
    QCOMPARE(workstream.color, color);
    QCOMPARE(workstream.description, description);
    QCOMPARE(personName(doc, workstream.ownerId), owner);
    QCOMPARE(workstream.role, role);
    QCOMPARE(workstream.status, u"attivo"_s);
    // The order value repeats the position in the list. It is compared as a double because that is
    // the type of the field.
    QCOMPARE(workstream.order, double(index));
}

// The first two boards have scrum switched on and the third does not; an empty description means
// that the board has none. The workstream is given by name and looked up from the board's id.
void TestSampleWorkspace::boards_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("workstream");
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("favorite");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("scrum");
    QTest::newRow("Dealer Portal") << 0 << u"Dealer Portal"_s << u"🚗"_s << u"Portale Dealer"_s << u"periwinkle"_s
                                   << true << u"Backlog e sprint del portale dealer."_s << true;
    QTest::newRow("Onboarding v2") << 1 << u"Onboarding v2"_s << u"🤝"_s << u"Onboarding clienti"_s << u"teal"_s
                                   << false << QString() << true;
    QTest::newRow("KPI & Dashboard") << 2 << u"KPI & Dashboard"_s << u"📊"_s << u"Data & Reporting"_s << u"rose"_s
                                     << false << QString() << false;
}

void TestSampleWorkspace::boards() {
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, icon);
    QFETCH(QString, workstream);
    QFETCH(QString, color);
    QFETCH(bool, favorite);
    QFETCH(QString, description);
    QFETCH(bool, scrum);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QCOMPARE(doc.boards.size(), 3);
    const Board& board = *doc.boards[index];
    QCOMPARE(board.title, title);
    QCOMPARE(board.icon, icon);
    // Must come before the next check, which dereferences the optional id.
    QVERIFY(board.workstreamId);
    QCOMPARE(findWorkstream(doc, *board.workstreamId)->name, workstream);
    QCOMPARE(board.color, color);
    QCOMPARE(board.favorite, favorite);
    QCOMPARE(board.description, description);
    QCOMPARE(board.scrumEnabled, scrum);

    // Built from the `workstream` template.
    QStringList columns;
    // Name and category are joined into one string, so a single list comparison covers the names,
    // the categories and the order of the columns. A failure then shows which entry differs.
    for (const Column& column : board.statuses)
        columns.append(column.name + u'/' + column.category);
    QCOMPARE(columns, (QStringList{u"New/todo"_s, u"Ready/ready"_s, u"In Progress/doing"_s, u"Completed/done"_s,
                                   u"Need Info/blocked"_s}));
    QStringList tags;
    for (const ChoiceOption& tag : board.tags)
        tags.append(tag.value);
    QCOMPARE(tags, (QStringList{u"Analisi"_s, u"Sviluppo"_s, u"Decisione"_s, u"Doc"_s}));
    QCOMPARE(board.views.size(), 3);
    QCOMPARE(board.cardTemplates.size(), 2);
}

// Start and end are offsets in calendar days, while the two "days ago" columns count back from the
// present instant. Numeric cells must have the exact type of their column, hence 24.0 and not 24
// for the points: Qt Test checks this while the table is being filled.
void TestSampleWorkspace::sprints_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("goal");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("createdDaysAgo");
    QTest::addColumn<int>("closedDaysAgo"); // -1: not closed
    QTest::addColumn<double>("committed");  // -1: none
    QTest::addColumn<double>("completed");
    // The four sprints follow each other without a gap, 14 days each with both ends counted: -34
    // to -21, -20 to -7, -6 to 7 and 8 to 21. Moving one boundary means moving its neighbour too.
    // Both closed sprints were closed on their last day.
    QTest::newRow("Sprint 12") << 0 << u"Sprint 12"_s << u"Preventivi in PDF"_s << -34 << -21 << u"closed"_s << 40 << 21
                               << 24.0 << 19.0;
    QTest::newRow("Sprint 13") << 1 << u"Sprint 13"_s << u"Notifiche lead in tempo reale"_s << -20 << -7 << u"closed"_s
                               << 26 << 7 << 26.0 << 24.0;
    // Today, offset 0, falls inside this sprint only, and it is the one in state "active". Neither
    // it nor the planned sprint has stored points, which the -1.0 cells express.
    QTest::newRow("Sprint 14") << 2 << u"Sprint 14"_s << u"Configuratore preventivi pronto per il pilota"_s << -6 << 7
                               << u"active"_s << 8 << -1 << -1.0 << -1.0;
    QTest::newRow("Sprint 15") << 3 << u"Sprint 15"_s << QString() << 8 << 21 << u"planned"_s << 2 << -1 << -1.0
                               << -1.0;
}

void TestSampleWorkspace::sprints() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, goal);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, state);
    QFETCH(int, createdDaysAgo);
    QFETCH(int, closedDaysAgo);
    QFETCH(double, committed);
    QFETCH(double, completed);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QCOMPARE(doc.sprints.size(), 4);
    const Sprint& sprint = *doc.sprints[index];
    // All four sprints belong to the first board; the second board has scrum enabled but no
    // sprint.
    QCOMPARE(sprint.boardId, doc.boards[0]->id);
    QCOMPARE(sprint.name, name);
    QCOMPARE(sprint.goal, goal);
    QCOMPARE(sprint.startDate, day(start, clock));
    QCOMPARE(sprint.endDate, day(end, clock));
    QCOMPARE(sprint.state, state);
    QCOMPARE(sprint.createdAt, clock.nowMs() - createdDaysAgo * kDayMs);
    // The negative marker becomes an unset value, so an open sprint must have no closing time at
    // all and not a zero. Zero days ago would still be a real time, the present one.
    QCOMPARE(sprint.closedAt, closedDaysAgo < 0 ? Nullable<qint64>() : clock.nowMs() - closedDaysAgo * kDayMs);
    QCOMPARE(sprint.committedPoints, committed < 0 ? Nullable<double>() : committed);
    QCOMPARE(sprint.completedPoints, completed < 0 ? Nullable<double>() : completed);
}

// Checks the roadmap's own fields, its lanes and its milestones. The items on it are left to
// initiatives().
void TestSampleWorkspace::roadmap() {
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QCOMPARE(doc.roadmaps.size(), 1);
    const Roadmap& roadmap = *doc.roadmaps.first();
    QCOMPARE(roadmap.title, u"Roadmap 2026"_s);
    QCOMPARE(roadmap.icon, u"🗺️"_s);
    QCOMPARE(roadmap.description, u"Iniziative principali per flusso."_s);
    QCOMPARE(roadmap.workstreamId, Nullable<QString>());
    // Comparing with an optional that holds true tells a stored true apart from an unset value.
    QCOMPARE(roadmap.favorite, std::optional<bool>(true));
    QCOMPARE(roadmap.zoom, u"month"_s);
    QCOMPARE(roadmap.view, u"timeline"_s);

    QStringList lanes;
    // A lane has a name of its own that may differ from its workstream's, as in "Onboarding" and
    // "Onboarding clienti". The third part of the string resolves the link, so a lane tied to the
    // wrong workstream is noticed even if its name is right.
    for (const Lane& lane : roadmap.lanes)
        lanes.append(lane.name + u'/' + lane.color + u'/' + findWorkstream(doc, lane.workstreamId.value())->name);
    QCOMPARE(lanes, (QStringList{u"Portale Dealer/periwinkle/Portale Dealer"_s, u"Onboarding/teal/Onboarding clienti"_s,
                                 u"Dati & KPI/rose/Data & Reporting"_s}));

    QStringList milestones;
    for (const Milestone& milestone : roadmap.milestones)
        milestones.append(milestone.title + u'/' + milestone.date + u'/' + milestone.color);
    // From the call day the offsets give 25 March and 18 May 2025. The second lies beyond the
    // spring clock change of 30 March, so both sides rely on calendar arithmetic.
    QCOMPARE(milestones, (QStringList{u"Pilota con 5 dealer/"_s + day(21, clock) + u"/rose"_s,
                                      u"Release Q1/"_s + day(75, clock) + u"/periwinkle"_s}));
}

// Rows follow the order of the roadmap's items. Three belong to the first lane, two to the second
// and two to the third; the three of the first lane are counted again in invariants().
void TestSampleWorkspace::initiatives_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("lane");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("horizon");
    QTest::addColumn<QString>("description");
    QTest::newRow("Configuratore preventivi")
        << 0 << u"Portale Dealer"_s << u"Configuratore preventivi"_s << -30 << 14 << u"in_progress"_s << u"now"_s
        << u"Preventivi configurabili con listini, promo e PDF brandizzato."_s;
    QTest::newRow("Lead scoring") << 1 << u"Portale Dealer"_s << u"Lead scoring"_s << 20 << 70 << u"planned"_s
                                  << u"next"_s << QString();
    QTest::newRow("App mobile venditori")
        << 2 << u"Portale Dealer"_s << u"App mobile venditori"_s << 80 << 160 << u"idea"_s << u"later"_s << QString();
    // The one initiative at risk. invariants() expects exactly one in the home summary, so giving
    // this status to another row changes that figure as well.
    QTest::newRow("Self-onboarding guidato")
        << 3 << u"Onboarding"_s << u"Self-onboarding guidato"_s << -14 << 35 << u"at_risk"_s << u"now"_s
        << u"Wizard di attivazione senza intervento del CSM."_s;
    QTest::newRow("SSO aziendale") << 4 << u"Onboarding"_s << u"SSO aziendale"_s << 40 << 90 << u"planned"_s
                                   << u"next"_s << QString();
    QTest::newRow("Dashboard KPI management")
        << 5 << u"Dati & KPI"_s << u"Dashboard KPI management"_s << -45 << -5 << u"done"_s << u"now"_s << QString();
    QTest::newRow("Funnel di conversione")
        << 6 << u"Dati & KPI"_s << u"Funnel di conversione"_s << 10 << 60 << u"planned"_s << u"next"_s << QString();
}

void TestSampleWorkspace::initiatives() {
    QFETCH(int, index);
    QFETCH(QString, lane);
    QFETCH(QString, title);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, status);
    QFETCH(QString, horizon);
    QFETCH(QString, description);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    const Roadmap& roadmap = *doc.roadmaps.first();
    QCOMPARE(roadmap.items.size(), 7);
    const Initiative& initiative = roadmap.items[index];
    // The item stores a lane id, so the lane is searched by id and then compared by name. The
    // check that follows keeps the end iterator from being dereferenced if the id leads nowhere.
    const auto laneIt = std::find_if(roadmap.lanes.begin(), roadmap.lanes.end(),
                                     [&](const Lane& l) { return l.id == initiative.laneId; });
    QVERIFY(laneIt != roadmap.lanes.end());
    QCOMPARE(laneIt->name, lane);
    QCOMPARE(initiative.title, title);
    QCOMPARE(initiative.start, day(start, clock));
    QCOMPARE(initiative.end, day(end, clock));
    QCOMPARE(initiative.status, status);
    QCOMPARE(initiative.horizon, horizon);
    QCOMPARE(initiative.description, description);
    QCOMPARE(initiative.ownerId, Nullable<QString>());
    QCOMPARE(initiative.color, Nullable<QString>());
    QVERIFY(initiative.autoProgress);
    // Automatic progress is on for all items, yet the stored number is 100 for the finished one
    // and 0 for the others, including those already under way.
    QCOMPARE(initiative.progress, status == u"done" ? 100.0 : 0.0);
}

// One row per card, in document order. The row names are the numbers 1 to 23 and are used as data:
// cards() reads them back to find the card and to work out its rank and age. A new row must
// continue the numbering at the matching position.
void TestSampleWorkspace::cards_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("points"); // -1: none
    QTest::addColumn<QString>("sprint");
    QTest::addColumn<QString>("initiative");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<int>("completedDaysAgo"); // -1: none
    // The marker for "no date" is 999 because -1 is a real value here: it means due yesterday, as
    // in row 15. In the completion column -1 is free to mean "none", since no card is completed in
    // the future.
    QTest::addColumn<int>("due");              // 999: none
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("waitingFor");

    const QString dp = u"Dealer Portal"_s;
    const QString ob = u"Onboarding v2"_s;
    const QString kpi = u"KPI & Dashboard"_s;
    const QString me = u"Giulia"_s;
    // The same dash that personName() and optionalText() return for a missing value. Tag and
    // waiting text have no such marker: there an empty string stands for none.
    const QString none = u"—"_s;
    const QString conf = u"Configuratore preventivi"_s;
    const QString self = u"Self-onboarding guidato"_s;
    // Rows 1 to 8 are the cards of Sprint 14. Their points, 5+3+1+5+3+3+2+2, add up to 24, and the
    // three completed ones to 5+3+1 = 9. invariants() expects these sums from the home summary, so
    // points, sprint and column of these rows cannot change alone.
    QTest::newRow("1") << dp << u"Completed"_s << u"Modello dati listini e promo"_s << u"story"_s << 5.0
                       << u"Sprint 14"_s << conf << u"Elena Volpi"_s << u"high"_s << 5 << 999 << u"Sviluppo"_s
                       << QString();
    QTest::newRow("2") << dp << u"Completed"_s << u"API calcolo prezzo con sconti"_s << u"story"_s << 3.0
                       << u"Sprint 14"_s << conf << u"Elena Volpi"_s << u"high"_s << 3 << 999 << QString() << QString();
    QTest::newRow("3") << dp << u"Completed"_s << u"Fix arrotondamento IVA"_s << u"bug"_s << 1.0 << u"Sprint 14"_s
                       << none << u"Elena Volpi"_s << u"urgent"_s << 2 << 999 << u"Sviluppo"_s << QString();
    QTest::newRow("4") << dp << u"In Progress"_s << u"UI step “Accessori” del configuratore"_s << u"story"_s << 5.0
                       << u"Sprint 14"_s << conf << u"Tommaso Bassi"_s << u"high"_s << -1 << 3 << u"Sviluppo"_s
                       << QString();
    QTest::newRow("5") << dp << u"In Progress"_s << u"Generazione PDF preventivo brandizzato"_s << u"story"_s << 3.0
                       << u"Sprint 14"_s << conf << me << u"medium"_s << -1 << 5 << QString() << QString();
    QTest::newRow("6") << dp << u"Need Info"_s << u"Regole promo per dealer multi-brand"_s << u"story"_s << 3.0
                       << u"Sprint 14"_s << conf << me << u"high"_s << -1 << 999 << u"Decisione"_s
                       << u"Bruno (Sales): conferma regole cumulabilità promo"_s;
    QTest::newRow("7") << dp << u"Ready"_s << u"Salvataggio bozza preventivo"_s << u"story"_s << 2.0 << u"Sprint 14"_s
                       << conf << u"Elena Volpi"_s << u"medium"_s << -1 << 999 << QString() << QString();
    QTest::newRow("8") << dp << u"Ready"_s << u"Tracciamento eventi configuratore"_s << u"task"_s << 2.0
                       << u"Sprint 14"_s << none << u"Nadia Moretti"_s << u"low"_s << -1 << 999 << u"Analisi"_s
                       << QString();
    QTest::newRow("9") << dp << u"New"_s << u"Import massivo listini da Excel"_s << u"feature"_s << 8.0 << none << conf
                       << none << u"medium"_s << -1 << 999 << QString() << QString();
    QTest::newRow("10") << dp << u"New"_s << u"Punteggio lead da sorgente e comportamento"_s << u"epic"_s << 13.0
                        << none << u"Lead scoring"_s << none << u"medium"_s << -1 << 999 << QString() << QString();
    QTest::newRow("11") << dp << u"Ready"_s << u"Filtro preventivi per stato"_s << u"story"_s << 2.0 << none << none
                        << u"Tommaso Bassi"_s << u"low"_s << -1 << 999 << QString() << QString();
    QTest::newRow("12") << dp << u"New"_s << u"Spike: firma elettronica preventivi"_s << u"spike"_s << 3.0 << none
                        << none << none << u"low"_s << -1 << 999 << u"Analisi"_s << QString();
    // Rows 13 and 14 are the cards of Sprint 13 and hold 8 + 5 = 13 points, while the sprint
    // stores 24 as completed. The stored figures of a closed sprint are thus values of their own
    // and not the sum of the cards present.
    QTest::newRow("13") << dp << u"Completed"_s << u"Notifiche push nuovi lead"_s << u"story"_s << 8.0 << u"Sprint 13"_s
                        << none << u"Elena Volpi"_s << none << 9 << 999 << QString() << QString();
    QTest::newRow("14") << dp << u"Completed"_s << u"Centro notifiche nel portale"_s << u"story"_s << 5.0
                        << u"Sprint 13"_s << none << u"Tommaso Bassi"_s << none << 10 << 999 << QString() << QString();
    // The one card with a due date in the past. It is not completed, and it supplies the single
    // overdue entry that invariants() expects.
    QTest::newRow("15") << ob << u"In Progress"_s << u"Wizard di attivazione — step anagrafica"_s << u"story"_s << 5.0
                        << none << self << u"Elena Volpi"_s << u"high"_s << -1 << -1 << QString() << QString();
    QTest::newRow("16") << ob << u"Need Info"_s << u"Template email di benvenuto"_s << u"task"_s << -1.0 << none << self
                        << me << u"medium"_s << -1 << 999 << QString()
                        << u"Marketing: tono di voce e copy definitivi"_s;
    QTest::newRow("17") << ob << u"Ready"_s << u"Checklist documenti per tipo cliente"_s << u"story"_s << 3.0 << none
                        << self << none << u"medium"_s << -1 << 999 << QString() << QString();
    QTest::newRow("18") << ob << u"New"_s << u"Integrazione SSO (SAML)"_s << u"epic"_s << 13.0 << none
                        << u"SSO aziendale"_s << none << u"low"_s << -1 << 999 << QString() << QString();
    QTest::newRow("19") << ob << u"Completed"_s << u"Mappatura flusso attuale con CSM"_s << u"task"_s << -1.0 << none
                        << self << me << none << 12 << 999 << QString() << QString();
    QTest::newRow("20") << kpi << u"Completed"_s << u"Dashboard KPI per il management"_s << u"feature"_s << -1.0 << none
                        << u"Dashboard KPI management"_s << u"Nadia Moretti"_s << none << 6 << 999 << QString()
                        << QString();
    QTest::newRow("21") << kpi << u"In Progress"_s << u"Definizione metriche di funnel"_s << u"task"_s << -1.0 << none
                        << u"Funnel di conversione"_s << u"Nadia Moretti"_s << u"medium"_s << -1 << 2 << QString()
                        << QString();
    QTest::newRow("22") << kpi << u"Need Info"_s << u"Accesso dati CRM"_s << u"task"_s << -1.0 << none
                        << u"Funnel di conversione"_s << me << u"high"_s << -1 << 999 << QString()
                        << u"IT: credenziali di sola lettura sul CRM"_s;
    QTest::newRow("23") << kpi << u"New"_s << u"Report settimanale automatico via email"_s << u"feature"_s << -1.0
                        << none << none << none << u"low"_s << -1 << 999 << QString() << QString();
}

void TestSampleWorkspace::cards() {
    QFETCH(QString, board);
    QFETCH(QString, column);
    QFETCH(QString, title);
    QFETCH(QString, type);
    QFETCH(double, points);
    QFETCH(QString, sprint);
    QFETCH(QString, initiative);
    QFETCH(QString, owner);
    QFETCH(QString, priority);
    QFETCH(int, completedDaysAgo);
    QFETCH(int, due);
    QFETCH(QString, tag);
    QFETCH(QString, waitingFor);

    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QCOMPARE(doc.cards.size(), 23);
    // The row name gives the card number, counted from 1, while the list counts from 0. The size
    // was checked just above, so 1 to 23 stay inside the list.
    const int k = QString::fromLatin1(QTest::currentDataTag()).toInt();
    const Card& card = *doc.cards[k - 1];
    const Ptr<Board> cardBoard = findBoard(doc, card.boardId);
    QVERIFY(cardBoard);
    QCOMPARE(cardBoard->title, board);
    // Column ids belong to a board, so the status is looked up in the card's own board. This check
    // also guards the dereference on the next line.
    QVERIFY(cardBoard->column(card.status));
    QCOMPARE(cardBoard->column(card.status)->name, column);
    QCOMPARE(card.title, title);
    QCOMPARE(card.type, Nullable<QString>(type));
    // The marker turns into an unset value, so a card without an estimate is told apart from one
    // estimated at zero points.
    QCOMPARE(card.points, points < 0 ? Nullable<double>() : points);
    QCOMPARE(card.sprintId ? findSprint(doc, *card.sprintId)->name : u"—"_s, sprint);
    QCOMPARE(card.epicId ? findInitiative(doc, *card.epicId)->title : u"—"_s, initiative);
    QCOMPARE(personName(doc, card.ownerId), owner);
    QCOMPARE(optionalText(card.priority), priority);
    QCOMPARE(card.completedAt, completedDaysAgo < 0 ? Nullable<qint64>() : clock.nowMs() - completedDaysAgo * kDayMs);
    QCOMPARE(card.dueDate, due == 999 ? Nullable<QString>() : day(due, clock));
    QStringList tagValues;
    // Tags are ids too, and each is resolved in the card's own board. One that the board does not
    // know becomes "?" and fails the comparison instead of being dropped.
    for (const QString& tagId : card.tags)
        tagValues.append(cardBoard->tag(tagId) ? cardBoard->tag(tagId)->value : u"?"_s);
    QCOMPARE(tagValues, tag.isEmpty() ? QStringList{} : QStringList{tag});
    QCOMPARE(card.waitingFor, waitingFor);

    // What every card shares.
    const qint64 created = clock.nowMs() - (k * 1000 % 7 + 10) * kDayMs;
    // Ranks are 1000 apart and run on through all the boards: card 15, the first of the second
    // board, has 15000 and does not start again at 1000.
    QCOMPARE(card.rank, k * 1000.0);
    // The age is (k * 1000) % 7 + 10 days, as both operators have the same precedence and group
    // from the left. Card 1 gives 1000 % 7 = 6, so 16 days; card 2 gives 15 and card 7 gives 10.
    // Ages therefore lie between 10 and 16 days, and the single activity entry bears the same
    // time.
    QCOMPARE(card.createdAt, created);
    QCOMPARE(card.activity.size(), 1);
    QCOMPARE(card.activity.first().at, created);
    QCOMPARE(card.activity.first().text, u"Creata in “"_s + board + u"”"_s);
    QCOMPARE(card.icon, QString());
    QCOMPARE(card.startDate, Nullable<QString>());
    QVERIFY(card.comments.isEmpty());
    QVERIFY(card.props.isEmpty());
    QVERIFY(!card.archived);
    // Only the cards of a `done` column are completed.
    QCOMPARE(card.completedAt.has_value(), isDoneStatus(*cardBoard, card.status));
}

// Covers the two cards that have more than the table shows: index 3 is row 4 with its checklist,
// index 8 is row 9 with its description.
void TestSampleWorkspace::cardDetails() {
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QStringList checklist;
    for (const ChecklistItem& item : doc.cards[3]->checklist) {
        QVERIFY(item.id.startsWith(u'k'));
        // Appending the tick to finished items lets one list comparison cover text, order and
        // state.
        checklist.append(item.text + (item.done ? u" ✓"_s : QString()));
    }
    QCOMPARE(checklist, (QStringList{u"Wireframe ✓"_s, u"Componenti ✓"_s, u"Responsive"_s}));
    QCOMPARE(doc.cards[8]->description,
             u"<p>I dealer caricano oggi i listini a mano: serve un import da file con validazione.</p>"_s);
    // Shows that the remaining cards have neither a checklist nor a description, so content added
    // to another card by mistake does not go unnoticed.
    for (qsizetype i = 0; i < doc.cards.size(); ++i) {
        if (i != 3)
            QVERIFY(doc.cards[i]->checklist.isEmpty());
        if (i != 8)
            QCOMPARE(doc.cards[i]->description, QString());
    }
}

// Participants are listed by name and in order, starting with the user where there are any. An
// idea has no participants and no meeting time.
void TestSampleWorkspace::notes_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("workstream");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QStringList>("participants");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("meeting");
    QTest::addColumn<bool>("pinned");
    QTest::newRow("call") << 0 << u"Call con Elena — allineamento sprint 14"_s << u"call"_s << u"Portale Dealer"_s
                          << u"Dealer Portal"_s << QStringList{u"Giulia"_s, u"Elena Volpi"_s} << 1 << true << true;
    QTest::newRow("meeting") << 1 << u"Refinement backlog Dealer"_s << u"meeting"_s << u"Portale Dealer"_s << u"—"_s
                             << QStringList{u"Giulia"_s, u"Elena Volpi"_s, u"Tommaso Bassi"_s} << 4 << true << false;
    QTest::newRow("idea") << 2 << u"Idee per la dashboard KPI"_s << u"idea"_s << u"Data & Reporting"_s << u"—"_s
                          << QStringList{} << 8 << false << false;
}

void TestSampleWorkspace::notes() {
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QString, workstream);
    QFETCH(QString, board);
    QFETCH(QStringList, participants);
    QFETCH(int, daysAgo);
    QFETCH(bool, meeting);
    QFETCH(bool, pinned);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QCOMPARE(doc.notes.size(), 3);
    const Note& note = *doc.notes[index];
    QCOMPARE(note.title, title);
    QCOMPARE(note.kind, kind);
    QCOMPARE(findWorkstream(doc, note.workstreamId.value())->name, workstream);
    QCOMPARE(note.boardId ? findBoard(doc, *note.boardId)->title : u"—"_s, board);
    QStringList names;
    for (const QString& id : note.participants)
        names.append(personName(doc, id));
    QCOMPARE(names, participants);
    // Notes are dated back by whole blocks of 24 hours, and creation, last change and meeting
    // share this one instant. For the call note that is 3 March 2025, 09:30 in Rome.
    const qint64 at = clock.nowMs() - daysAgo * kDayMs;
    QCOMPARE(note.createdAt, at);
    QCOMPARE(note.updatedAt, at);
    if (meeting) {
        QVERIFY(note.meetingAt);
        // The text must state UTC. Without the final Z, Qt would read the time as local, and the
        // next comparison would depend on the time zone of the machine. The call at 09:30 in Rome
        // is 08:30 in UTC.
        QVERIFY(note.meetingAt->endsWith(u'Z'));
        QCOMPARE(QDateTime::fromString(*note.meetingAt, Qt::ISODateWithMs).toMSecsSinceEpoch(), at);
    } else {
        QCOMPARE(note.meetingAt, Nullable<QString>());
    }
    QCOMPARE(note.pinned, pinned);
    QVERIFY(note.tags.isEmpty());
}

void TestSampleWorkspace::noteContents() {
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    // Each note is checked in two ways: as plain text, which fixes wording and order, and by
    // pieces of HTML, which fix the structure that the plain text loses.
    QCOMPARE(
        lines(doc.notes[0]->content),
        (QStringList{u"Contesto"_s,
                     u"Metà sprint: il configuratore è in linea, ma le regole promo sono bloccate lato Sales."_s,
                     u"Appunti"_s, u"API prezzi chiusa, test ok su 3 listini reali"_s,
                     u"UI accessori: manca solo il responsive"_s, u"Rischio: senza regole promo il pilota slitta"_s,
                     u"Decisioni"_s, u"Per il pilota promo non cumulabili, si rivede in Sprint 15"_s, u"Action item"_s,
                     u"Scrivere a Bruno per le regole di cumulabilità"_s, u"Preparare demo per i 5 dealer pilota"_s,
                     u"Aggiornare la roadmap con la data del pilota"_s}));
    // The `mark` element disappears in the plain text, so the highlight can be checked only here.
    QVERIFY(doc.notes[0]->content.toString().contains(
        u"<h2>Decisioni</h2><ul><li><p>Per il pilota promo <mark>non cumulabili</mark>"_s));
    QCOMPARE(taskItems(doc.notes[0]->content),
             (QList<std::pair<QString, bool>>{{u"Scrivere a Bruno per le regole di cumulabilità"_s, false},
                                              {u"Preparare demo per i 5 dealer pilota"_s, false},
                                              {u"Aggiornare la roadmap con la data del pilota"_s, true}}));

    QCOMPARE(lines(doc.notes[1]->content),
             (QStringList{u"Agenda"_s, u"Import listini da Excel"_s, u"Lead scoring"_s, u"Discussione"_s,
                          u"L’import è prioritario per i dealer multi-brand. Il lead scoring va dopo il pilota."_s,
                          u"Action item"_s, u"Stimare import listini con Elena"_s}));
    QVERIFY(doc.notes[1]->content.toString().startsWith(u"<h2>Agenda</h2><ol><li><p>"_s));
    QCOMPARE(taskItems(doc.notes[1]->content),
             (QList<std::pair<QString, bool>>{{u"Stimare import listini con Elena"_s, false}}));

    QCOMPARE(lines(doc.notes[2]->content),
             (QStringList{u"Tre numeri in alto, niente di più:"_s, u"Preventivi creati / settimana"_s,
                          u"Tasso di conversione lead → ordine"_s, u"Tempo medio di onboarding"_s,
                          u"Se serve scrollare per capire come va, la dashboard ha fallito."_s}));
    QVERIFY(doc.notes[2]->content.toString().endsWith(
        u"<blockquote><p>Se serve scrollare per capire come va, la dashboard ha fallito.</p></blockquote>"_s));
}

// The first, second and last titles repeat the action items of the call note. Only the first two
// are linked to that note; the last, already done, stands without a link.
void TestSampleWorkspace::todos_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("due"); // 999: none
    QTest::addColumn<QString>("priority");
    QTest::addColumn<bool>("fromCall");
    QTest::addColumn<bool>("forToday");
    QTest::addColumn<bool>("done");
    QTest::newRow("write to Bruno") << 0 << u"Scrivere a Bruno per le regole di cumulabilità"_s << u"Follow-up"_s << 0
                                    << u"high"_s << true << false << false;
    QTest::newRow("demo") << 1 << u"Preparare demo per i 5 dealer pilota"_s << u"Lavoro"_s << 3 << u"medium"_s << true
                          << false << false;
    QTest::newRow("estimates") << 2 << u"Rivedere le stime dello Sprint 15"_s << u"Lavoro"_s << 999 << u"—"_s << false
                               << true << false;
    QTest::newRow("CRM credentials") << 3 << u"Chiedere a IT le credenziali CRM"_s << u"Follow-up"_s << 1 << u"—"_s
                                     << false << false << false;
    QTest::newRow("NPS report") << 4 << u"Leggere il report NPS di settembre"_s << u"Inbox"_s << 999 << u"—"_s << false
                                << false << false;
    QTest::newRow("roadmap date") << 5 << u"Aggiornare la roadmap con la data del pilota"_s << u"Lavoro"_s << 999
                                  << u"—"_s << false << false << true;
}

void TestSampleWorkspace::todos() {
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(QString, list);
    QFETCH(int, due);
    QFETCH(QString, priority);
    QFETCH(bool, fromCall);
    QFETCH(bool, forToday);
    QFETCH(bool, done);
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);

    QStringList lists;
    // The call with three arguments fills %1 to %3 in one pass, and the second call then fills %4,
    // the lowest marker left. Replacing them together keeps a percent sign in a name from being
    // taken for a marker.
    for (const Ptr<TodoList>& todoList : doc.todoLists)
        lists.append(u"%1 %2 %3 %4"_s.arg(todoList->name, todoList->icon, todoList->color).arg(todoList->order));
    QCOMPARE(lists, (QStringList{u"Lavoro 💼 periwinkle 0"_s, u"Follow-up 📨 rose 1"_s}));

    QCOMPARE(doc.todos.size(), 6);
    const Todo& todo = *doc.todos[index];
    QCOMPARE(todo.title, title);
    QCOMPARE(todo.listId ? findTodoList(doc, *todo.listId)->name : u"Inbox"_s, list);
    QCOMPARE(todo.dueDate, due == 999 ? Nullable<QString>() : day(due, clock));
    QCOMPARE(optionalText(todo.priority), priority);
    QCOMPARE(todo.noteId, fromCall ? Nullable<QString>(doc.notes[0]->id) : Nullable<QString>());
    // The mark for today is the date itself and not a flag, so the expected value is the current
    // day in ISO form.
    QCOMPARE(todo.myDay, forToday ? Nullable<QString>(todayIso(clock)) : Nullable<QString>());
    QCOMPARE(todo.done, done);
    QCOMPARE(todo.doneAt, done ? Nullable<qint64>(clock.nowMs() - kDayMs) : Nullable<qint64>());
    QCOMPARE(todo.order, double(index));
    QCOMPARE(todo.cardId, Nullable<QString>());
    QVERIFY(todo.subtasks.isEmpty());
    QCOMPARE(todo.notes, QString());
}

void TestSampleWorkspace::settingsAndDefaults() {
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QCOMPARE(doc.version, 1);
    QCOMPARE(doc.settings.userName, u"Giulia"_s);
    QVERIFY(doc.settings.onboarded);
    QCOMPARE(doc.settings.theme, u"system"_s);
    QCOMPARE(doc.settings.density, u"comfortable"_s);
    QCOMPARE(doc.settings.lastBackup, Nullable<QString>());

    // What is saved reads back as the same document.
    const QByteArray saved = serializeDocument(doc);
    // Comparing the bytes of a second save covers all that the format writes without listing the
    // fields. It also asks that reading neither fills in nor drops anything that would be written
    // differently the next time.
    const DocumentParseResult loaded = parseDocument(saved, clock);
    QVERIFY(loaded.document);
    QCOMPARE(serializeDocument(*loaded.document), saved);
}

// Walks through the records and their nested parts and passes each id to one check with the prefix
// for its kind. It also resolves the participants of the notes.
void TestSampleWorkspace::identifiersAndReferences() {
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    QSet<QString> ids;
    // The set is shared by all kinds, so an id must be unique in the whole document and not just
    // among its own kind. QVERIFY2 returns from the lambda alone: a failure is recorded, the id is
    // not added, and the loops go on with the next record.
    const auto check = [&](const QString& id, const QString& prefix) {
        // Asks for at least ten characters after the prefix: for "sp" the length must exceed 2 + 9
        // = 11, so 12 is the shortest accepted.
        QVERIFY2(id.startsWith(prefix) && id.size() > prefix.size() + 9, qPrintable(id));
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids.insert(id);
    };
    for (const auto& person : doc.people)
        check(person->id, u"u"_s);
    for (const auto& workstream : doc.workstreams)
        check(workstream->id, u"w"_s);
    for (const auto& board : doc.boards) {
        check(board->id, u"b"_s);
        // The boards come from the same template, so this shows that each received column ids of
        // its own. Shared ids would already be in the set when the second board is reached.
        for (const Column& column : board->statuses)
            check(column.id, u"s"_s);
    }
    for (const auto& sprint : doc.sprints)
        check(sprint->id, u"sp"_s);
    for (const auto& roadmap : doc.roadmaps) {
        check(roadmap->id, u"r"_s);
        for (const Lane& lane : roadmap->lanes)
            check(lane.id, u"l"_s);
        for (const Initiative& initiative : roadmap->items)
            check(initiative.id, u"i"_s);
        for (const Milestone& milestone : roadmap->milestones)
            check(milestone.id, u"m"_s);
    }
    for (const auto& card : doc.cards) {
        check(card->id, u"c"_s);
        for (const ChecklistItem& item : card->checklist)
            check(item.id, u"k"_s);
    }
    for (const auto& note : doc.notes) {
        check(note->id, u"n"_s);
        for (const QString& participant : note->participants)
            QVERIFY(findPerson(doc, participant));
    }
    for (const auto& list : doc.todoLists)
        check(list->id, u"tl"_s);
    for (const auto& todo : doc.todos)
        check(todo->id, u"t"_s);
}

// Repeats a few date checks on two different days, to show that dates move with the clock and are
// not fixed. It measures them back with daysFromToday() instead of building the expected dates
// with day().
void TestSampleWorkspace::datesFollowTheDayOfTheCall() {
    // The second moment is ten minutes before midnight, on the day before clocks go back in Rome.
    // Counting 24-hour blocks from local midnight would then fall an hour short: 21 of them from
    // 24 October end at 23:00 on 13 November and not on the 14th.
    for (const QDateTime& at : {test::romeTime(2025, 3, 4, 9, 30), test::romeTime(2026, 10, 24, 23, 50)}) {
        const ManualClock clock(at);
        const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
        const Ptr<Sprint> active = byName(doc.sprints, u"Sprint 14"_s, &Sprint::name);
        QCOMPARE(daysFromToday(active->startDate, clock), -6);
        QCOMPARE(daysFromToday(active->endDate, clock), 7);
        QCOMPARE(daysFromToday(doc.roadmaps.first()->milestones.first().date, clock), 21);
        QCOMPARE(doc.people.first()->createdAt, clock.nowMs());
    }
}

void TestSampleWorkspace::invariants() {
    const ManualClock clock = callDay();
    const WorkspaceDocument doc = sampleWorkspace(u"Giulia"_s, clock);
    const HomeSummary summary = homeSummary(doc, clock);

    QCOMPARE(summary.activeSprints.size(), 1);
    QCOMPARE(summary.activeSprints.first().sprint->name, u"Sprint 14"_s);
    QCOMPARE(summary.activeSprints.first().total, 24.0);
    QCOMPARE(summary.activeSprints.first().done, 9.0);
    QCOMPARE(summary.activeSprints.first().cardCount, 8);

    // Four cards are in a column of category `doing`, rows 4, 5, 15 and 21, but only row 5 belongs
    // to the user. The count of one shows that the list is limited to the user's own cards.
    QCOMPARE(summary.inProgress.size(), 1);
    QCOMPARE(summary.inProgress.first().card->title, u"Generazione PDF preventivo brandizzato"_s);
    QCOMPARE(summary.inProgressTitle(), u"Le mie card in corso"_s);

    QCOMPARE(summary.initiativesAtRisk.size(), 1);
    QCOMPARE(summary.initiativesAtRisk.first().initiative.title, u"Self-onboarding guidato"_s);
    // Rows 6, 16 and 22, one on each board, all in "Need Info".
    QCOMPARE(summary.blocked.size(), 3);

    // Two open action items of three in the call note, both already todos taken from it.
    const QList<std::pair<QString, bool>> actions = taskItems(doc.notes[0]->content);
    QStringList open;
    for (const auto& [text, checked] : actions) {
        if (!checked)
            open.append(text);
    }
    QCOMPARE(actions.size(), 3);
    QCOMPARE(open.size(), 2);
    for (const QString& text : open) {
        const Ptr<Todo> todo = byName(doc.todos, text, &Todo::title);
        QVERIFY2(todo, qPrintable(text));
        QCOMPARE(todo->noteId, Nullable<QString>(doc.notes[0]->id));
        QVERIFY(!todo->done);
    }

    // Today: the todo due today and the one marked for today.
    QCOMPARE(summary.todayTodos.size(), 2);
    QCOMPARE(summary.overdueCount, 1); // the wizard card due yesterday
    QCOMPARE(summaryLine(summary),
             u"2 todo per oggi · 1 card in corso · 3 in attesa di informazioni · 1 in ritardo."_s);

    const WorkstreamFigures dealer = workstreamFigures(doc, doc.workstreams[0]->id);
    QCOMPARE(dealer.totals, (CategoryCounts{3, 3, 2, 1, 5}));
    QCOMPARE(dealer.boards.first().activeSprint->name, u"Sprint 14"_s);
    // One lane points to this workstream, and the three initiatives are the first three rows of
    // initiatives_data().
    QCOMPARE(dealer.linkedLanes.size(), 1);
    QCOMPARE(dealer.linkedLanes.first().initiatives.size(), 3);
}

// Adds inner blanks and a tab to the cases tried for the sample workspace: a run of blanks inside
// the name shrinks to one, and a name made of a space and a tab counts as empty.
void TestSampleWorkspace::startingWorkspace_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a name") << u"Luca"_s << u"Luca"_s;
    QTest::newRow("two blanks inside become one") << u"  Anna  Maria "_s << u"Anna Maria"_s;
    QTest::newRow("empty") << QString() << u"Io"_s;
    QTest::newRow("blank") << u" \t "_s << u"Io"_s;
}

void TestSampleWorkspace::startingWorkspace() {
    QFETCH(QString, given);
    QFETCH(QString, expected);
    const ManualClock clock = callDay();
    // The namespace must be written out. Inside this method the plain name would find the test
    // slot of the same name first and not the function under test.
    const WorkspaceDocument doc = velaro::startingWorkspace(given, clock);

    QCOMPARE(doc.people.size(), 1);
    // A reference into the document, which must outlive it; the same holds for the workstream,
    // board and list taken below. Each is taken after its list was found to hold exactly one
    // record.
    const Person& me = *doc.people.first();
    QCOMPARE(me.name, expected);
    QCOMPARE(me.role, QString());
    QCOMPARE(me.email, QString());
    QCOMPARE(me.color, u"periwinkle"_s);
    QCOMPARE(findMe(doc), doc.people.first());

    QCOMPARE(doc.workstreams.size(), 1);
    const Workstream& workstream = *doc.workstreams.first();
    QCOMPARE(workstream.name, u"Il mio workstream"_s);
    QCOMPARE(workstream.icon, u"🌊"_s);
    QCOMPARE(workstream.color, u"periwinkle"_s);
    QCOMPARE(workstream.description, QString());
    // The new person owns the workstream, and the board is tied to the workstream further down, so
    // the few records are already linked to each other.
    QCOMPARE(workstream.ownerId, Nullable<QString>(me.id));
    QCOMPARE(workstream.role, u"owner"_s);
    QCOMPARE(workstream.status, u"attivo"_s);
    QCOMPARE(workstream.order, 0.0);

    QCOMPARE(doc.boards.size(), 1);
    const Board& board = *doc.boards.first();
    QCOMPARE(board.title, u"Attività"_s);
    QCOMPARE(board.icon, u"📋"_s);
    QCOMPARE(board.workstreamId, Nullable<QString>(workstream.id));
    QCOMPARE(board.statuses.size(), 5);
    QCOMPARE(board.statuses.first().name, u"New"_s);
    QVERIFY(board.scrumEnabled);

    QCOMPARE(doc.todoLists.size(), 1);
    const TodoList& list = *doc.todoLists.first();
    QCOMPARE(u"%1 %2 %3 %4"_s.arg(list.name, list.icon, list.color).arg(list.order), u"Lavoro 💼 periwinkle 0"_s);

    // A new workspace starts with a place to work and no content, unlike the sample: these lists
    // must all be empty.
    QVERIFY(doc.cards.isEmpty());
    QVERIFY(doc.sprints.isEmpty());
    QVERIFY(doc.roadmaps.isEmpty());
    QVERIFY(doc.notes.isEmpty());
    QVERIFY(doc.todos.isEmpty());
    QCOMPARE(doc.settings.userName, expected);
    QVERIFY(doc.settings.onboarded);
    QCOMPARE(doc.settings.theme, u"system"_s);
    QCOMPARE(doc.settings.density, u"comfortable"_s);
}

// Runs the slots with an application object that needs no display, as nothing here opens a window.
// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it, at the end.
QTEST_GUILESS_MAIN(TestSampleWorkspace)
#include "tst_sampleworkspace.moc"
