#include "core/overview/HomeSummary.h"
#include "core/overview/NoteLines.h"
#include "core/util/Dates.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace velaro;
using test::recordIds;
using velaro::test::DocumentBuilder;
using namespace Qt::StringLiterals;

// Lets a CategoryCounts be a test data column, as categoryBar_data needs.
Q_DECLARE_METATYPE(velaro::CategoryCounts)

namespace {

// Tuesday 4 March 2025, 09:00 in Rome.
ManualClock morning() {
    return ManualClock(test::romeTime(2025, 3, 4, 9, 0));
}

// A board with one column for each of the five categories. Leaving out the workstream gives a
// board that belongs to none.
Board board(const QString& id, const Nullable<QString>& workstreamId = {}) {
    Board b;
    b.id = id;
    b.title = u"Board "_s + id;
    b.icon = u"📋"_s;
    b.workstreamId = workstreamId;
    b.statuses = {{u"new"_s, u"New"_s, u"sky"_s, u"todo"_s, {}, {}},
                  {u"ready"_s, u"Ready"_s, u"teal"_s, u"ready"_s, {}, {}},
                  {u"doing"_s, u"In Progress"_s, u"cream"_s, u"doing"_s, {}, {}},
                  {u"done"_s, u"Completed"_s, u"mint"_s, u"done"_s, {}, {}},
                  {u"wait"_s, u"Need Info"_s, u"rose"_s, u"blocked"_s, {}, {}}};
    return b;
}

// The status is a column id such as "wait", not a category. An id that the board lacks makes a
// card whose column is gone.
Card card(const QString& id, const QString& boardId, const QString& status) {
    Card c;
    c.id = id;
    c.boardId = boardId;
    c.title = u"Card "_s + id;
    c.status = status;
    return c;
}

Todo todo(const QString& id) {
    Todo t;
    t.id = id;
    t.title = u"Todo "_s + id;
    return t;
}

Person person(const QString& id, const QString& name, bool isMe) {
    Person p;
    p.id = id;
    p.name = name;
    // The mark is set only for true, so other people keep the field's default instead of an
    // explicit false.
    if (isMe)
        p.isMe = true;
    return p;
}

// Gives an ISO date counted in days from the clock's today: with morning(), an offset of -1 is
// 2025-03-03 and 7 is 2025-03-11.
QString day(int offset, const Clock& clock) {
    return addDaysIso(todayIso(clock), offset, clock);
}

// Keeps the order of the lines, so comparing the result also checks sorting.
QStringList cardIds(const QList<HomeCard>& lines) {
    QStringList ids;
    for (const HomeCard& line : lines)
        ids.append(line.card->id);
    return ids;
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name. Renaming one without the other leaves
// QFETCH with no column to read.
class TestHomeSummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardsInProgress_data();
    void cardsInProgress();
    void liveCardsOnly();
    void dueCardsAndOverdue_data();
    void dueCardsAndOverdue();
    void dueCardsSortedByDate();
    void todaysTodos_data();
    void todaysTodos();
    void todaysTodosOrder();
    void activeSprints();
    void sprintDeadline_data();
    void sprintDeadline();
    void recentNotes();
    void roadmapPanel_data();
    void roadmapPanel();
    void nextMilestonesAreTheFourSoonest();
    void workstreamCards();
    void greeting_data();
    void greeting();
    void heroDate();
    void summaryLine_data();
    void summaryLine();
    void notePreview_data();
    void notePreview();
    void noteDay_data();
    void noteDay();
    void categoryBar_data();
    void categoryBar();
};

void TestHomeSummary::cardsInProgress_data() {
    QTest::addColumn<bool>("markMe");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");

    // With nobody marked there is no one to filter by, so other people's cards and unowned ones
    // appear too, under a title without "mie".
    QTest::newRow("nobody marked: every card in a doing column")
        << false << u"Card in corso"_s << QStringList{u"mine"_s, u"theirs"_s, u"unowned"_s};
    QTest::newRow("a person marked: only that person's") << true << u"Le mie card in corso"_s << QStringList{u"mine"_s};
}

void TestHomeSummary::cardsInProgress() {
    QFETCH(bool, markMe);
    QFETCH(QString, title);
    QFETCH(QStringList, expected);

    Card mine = card(u"mine"_s, u"b1"_s, u"doing"_s);
    mine.ownerId = u"u1"_s;
    Card theirs = card(u"theirs"_s, u"b1"_s, u"doing"_s);
    theirs.ownerId = u"u2"_s;
    // Has the right owner but sits in a ready column, so ownership alone must not bring it into
    // the list.
    Card mineReady = card(u"mine-ready"_s, u"b1"_s, u"ready"_s);
    mineReady.ownerId = u"u1"_s;
    const WorkspaceDocument doc =
        DocumentBuilder()
            .add(person(u"u1"_s, u"Anna"_s, markMe))
            .add(person(u"u2"_s, u"Elena"_s, false))
            .add(board(u"b1"_s))
            .add(QList<Card>{mine, theirs, card(u"unowned"_s, u"b1"_s, u"doing"_s), mineReady});

    const ManualClock clock = morning();
    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(summary.inProgressTitle(), title);
    QCOMPARE(cardIds(summary.inProgress), expected);
    // The summary holds a person exactly when one is marked, which is also what picks the title
    // and the filter.
    QCOMPARE(summary.me != nullptr, markMe);
}

// All four cards are in the "wait" column, so the blocked list would show each of them. Three drop
// out for separate reasons: the card is archived, its board doesn't exist, or its board is
// archived.
void TestHomeSummary::liveCardsOnly() {
    Board archivedBoard = board(u"b2"_s);
    archivedBoard.archived = true;
    Card archived = card(u"archived"_s, u"b1"_s, u"wait"_s);
    archived.archived = true;
    const WorkspaceDocument doc =
        DocumentBuilder()
            .add(QList<Board>{board(u"b1"_s), archivedBoard})
            .add(QList<Card>{card(u"live"_s, u"b1"_s, u"wait"_s), archived, card(u"board-gone"_s, u"b9"_s, u"wait"_s),
                             card(u"board-archived"_s, u"b2"_s, u"wait"_s)});

    const ManualClock clock = morning();
    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(cardIds(summary.blocked), QStringList{u"live"_s});
    const HomeCard& line = summary.blocked.first();
    QCOMPARE(line.board->id, u"b1"_s);
    // The line must carry its column as well as its board. Checking the pointer first keeps a
    // missing column from crashing the next comparison.
    QVERIFY(line.column);
    QCOMPARE(line.column->name, u"Need Info"_s);
}

void TestHomeSummary::dueCardsAndOverdue_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("cardDue"); // days from today
    QTest::addColumn<int>("todoDue");
    QTest::addColumn<bool>("todoDone");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("overdue");

    QTest::newRow("card due yesterday, todo due today") << u"doing"_s << -1 << 0 << false << true << 1;
    QTest::newRow("card and todo due yesterday count twice") << u"doing"_s << -1 << -1 << false << true << 2;
    QTest::newRow("done todo due yesterday is no delay") << u"doing"_s << -1 << -1 << true << true << 1;
    QTest::newRow("card due today is not late") << u"new"_s << 0 << 3 << false << true << 0;
    // The due window includes its last day: 7 days ahead is listed and 8, in the next row, is not.
    QTest::newRow("card due in 7 days is listed") << u"wait"_s << 7 << 3 << false << true << 0;
    QTest::newRow("card due in 8 days is not") << u"ready"_s << 8 << 3 << false << false << 0;
    QTest::newRow("done card due yesterday is neither") << u"done"_s << -1 << 3 << false << false << 0;
    // The id "gone" matches no column. The card is treated as open work, not as done, so its date
    // two days ago makes it both listed and overdue.
    QTest::newRow("card in a vanished column counts as new work") << u"gone"_s << -2 << 3 << false << true << 1;
}

void TestHomeSummary::dueCardsAndOverdue() {
    QFETCH(QString, status);
    QFETCH(int, cardDue);
    QFETCH(int, todoDue);
    QFETCH(bool, todoDone);
    QFETCH(bool, listed);
    QFETCH(int, overdue);

    const ManualClock clock = morning();
    Card c = card(u"c1"_s, u"b1"_s, status);
    c.dueDate = day(cardDue, clock);
    Todo t = todo(u"t1"_s);
    t.dueDate = day(todoDue, clock);
    t.done = todoDone;
    // The second card has no due date. It must stay out of the list and the count in every row.
    const WorkspaceDocument doc =
        DocumentBuilder().add(board(u"b1"_s)).add(QList<Card>{c, card(u"c2"_s, u"b1"_s, u"doing"_s)}).add(t);

    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(cardIds(summary.due), listed ? QStringList{u"c1"_s} : QStringList{});
    QCOMPARE(summary.overdueCount, overdue);
}

void TestHomeSummary::dueCardsSortedByDate() {
    const ManualClock clock = morning();
    DocumentBuilder doc;
    doc.add(RecordList<Board>{makeRecord<Board>(board(u"b1"_s))});
    // Added out of date order, with two cards due on the same day to check that ties keep document
    // order.
    const QList<std::pair<QString, int>> dues = {
        {u"in5"_s, 5}, {u"late3"_s, -3}, {u"today"_s, 0}, {u"in5b"_s, 5}, {u"late1"_s, -1}};
    for (const auto& [id, offset] : dues) {
        Card c = card(id, u"b1"_s, u"new"_s);
        c.dueDate = day(offset, clock);
        doc.add(c);
    }
    Card malformed = card(u"malformed"_s, u"b1"_s, u"new"_s);
    // Text that isn't a date leaves the card out of the due list and out of the overdue count,
    // instead of sorting it somewhere by its letters.
    malformed.dueDate = u"presto"_s;
    doc.add(malformed);

    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(cardIds(summary.due), (QStringList{u"late3"_s, u"late1"_s, u"today"_s, u"in5"_s, u"in5b"_s}));
    // The cards late by 3 days and by 1 day. The one due today is not late yet.
    QCOMPARE(summary.overdueCount, 2);
}

void TestHomeSummary::todaysTodos_data() {
    // A QVariant can tell "no date" from offset 0: QVariant(0) is not null, so it still means
    // today.
    QTest::addColumn<QVariant>("dueOffset"); // null: no due date
    QTest::addColumn<QVariant>("myDayOffset");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("listed");

    QTest::newRow("due today") << QVariant(0) << QVariant() << false << true;
    QTest::newRow("due yesterday") << QVariant(-1) << QVariant() << false << true;
    QTest::newRow("due tomorrow") << QVariant(1) << QVariant() << false << false;
    QTest::newRow("marked for today") << QVariant() << QVariant(0) << false << true;
    QTest::newRow("marked for today yesterday") << QVariant() << QVariant(-1) << false << false;
    QTest::newRow("marked yesterday but due today") << QVariant(0) << QVariant(-1) << false << true;
    // Being done wins over both reasons to be listed.
    QTest::newRow("done and due today") << QVariant(0) << QVariant(0) << true << false;
    QTest::newRow("no date, not marked") << QVariant() << QVariant() << false << false;
}

void TestHomeSummary::todaysTodos() {
    QFETCH(QVariant, dueOffset);
    QFETCH(QVariant, myDayOffset);
    QFETCH(bool, done);
    QFETCH(bool, listed);

    const ManualClock clock = morning();
    Todo t = todo(u"t1"_s);
    if (!dueOffset.isNull())
        t.dueDate = day(dueOffset.toInt(), clock);
    if (!myDayOffset.isNull())
        t.myDay = day(myDayOffset.toInt(), clock);
    t.done = done;
    const WorkspaceDocument doc = DocumentBuilder().add(t);

    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(recordIds(summary.todayTodos), listed ? QStringList{u"t1"_s} : QStringList{});
}

void TestHomeSummary::todaysTodosOrder() {
    const ManualClock clock = morning();
    Todo markedA = todo(u"marked-a"_s);
    markedA.myDay = day(0, clock);
    Todo dueToday = todo(u"due-today"_s);
    dueToday.dueDate = day(0, clock);
    Todo markedB = todo(u"marked-b"_s);
    markedB.myDay = day(0, clock);
    Todo dueEarlier = todo(u"due-earlier"_s);
    dueEarlier.dueDate = day(-4, clock);
    const WorkspaceDocument doc = DocumentBuilder().add(QList<Todo>{markedA, dueToday, markedB, dueEarlier});

    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(recordIds(summary.todayTodos),
             (QStringList{u"due-earlier"_s, u"due-today"_s, u"marked-a"_s, u"marked-b"_s}));
}

void TestHomeSummary::activeSprints() {
    const ManualClock clock = morning();
    DocumentBuilder doc;
    doc.add(RecordList<Board>{makeRecord<Board>(board(u"b1"_s))});
    const auto sprint = [](const QString& id, const QString& boardId, const QString& state) {
        Sprint s;
        s.id = id;
        s.boardId = boardId;
        s.state = state;
        return makeRecord<Sprint>(s);
    };
    // Two sprints must drop out: one is still planned, and the other is active but names a board
    // that doesn't exist. The active sprint without cards stays.
    doc.add(RecordList<Sprint>{sprint(u"planned"_s, u"b1"_s, u"planned"_s), sprint(u"active"_s, u"b1"_s, u"active"_s),
                               sprint(u"orphan"_s, u"b9"_s, u"active"_s), sprint(u"empty"_s, u"b1"_s, u"active"_s)});
    const auto sprintCard = [](const QString& id, const QString& status, std::optional<double> points,
                               const QString& sprintId, bool archived = false) {
        Card c = card(id, u"b1"_s, status);
        c.points = points;
        c.sprintId = sprintId;
        if (archived)
            c.archived = true;
        return makeRecord<Card>(c);
    };
    // Four cards count for the active sprint: 5 + 3 + 0.5 points and one without points, 8.5 in
    // total. The done ones give 5 + 0.5 = 5.5. The archived card with 8 points and the card of the
    // planned sprint stay out.
    doc.add(RecordList<Card>{
        sprintCard(u"c1"_s, u"done"_s, 5, u"active"_s), sprintCard(u"c2"_s, u"doing"_s, 3, u"active"_s),
        sprintCard(u"c3"_s, u"done"_s, 0.5, u"active"_s), sprintCard(u"c4"_s, u"new"_s, {}, u"active"_s),
        sprintCard(u"c5"_s, u"done"_s, 8, u"active"_s, true), sprintCard(u"c6"_s, u"done"_s, 13, u"planned"_s)});

    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(summary.activeSprints.size(), 2);
    const SprintProgress& active = summary.activeSprints[0];
    QCOMPARE(active.sprint->id, u"active"_s);
    QCOMPARE(active.board->id, u"b1"_s);
    QCOMPARE(active.total, 8.5);
    QCOMPARE(active.done, 5.5);
    // The card without points adds nothing to the total but is still counted.
    QCOMPARE(active.cardCount, 4);
    QCOMPARE(active.percent(), 5.5 / 8.5 * 100);

    const SprintProgress& empty = summary.activeSprints[1];
    QCOMPARE(empty.sprint->id, u"empty"_s);
    QCOMPARE(empty.total, 0.0);
    QCOMPARE(empty.cardCount, 0);
    // With a total of 0 the share would be 0 / 0, which is not a number, so an empty sprint must
    // report 0.
    QCOMPARE(empty.percent(), 0.0);
}

void TestHomeSummary::sprintDeadline_data() {
    QTest::addColumn<int>("endOffset");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");

    // Pins the limits of the colours: rose once the end date has passed, cream from today to 2
    // days ahead, teal at 3. The last day itself still reads "0 gg", not "scaduto".
    QTest::newRow("ended yesterday") << -1 << -1 << u"scaduto"_s << u"rose"_s;
    QTest::newRow("ends today") << 0 << 0 << u"0 gg"_s << u"cream"_s;
    QTest::newRow("ends in 2 days") << 2 << 2 << u"2 gg"_s << u"cream"_s;
    QTest::newRow("ends in 3 days") << 3 << 3 << u"3 gg"_s << u"teal"_s;
}

void TestHomeSummary::sprintDeadline() {
    QFETCH(int, endOffset);
    QFETCH(int, days);
    QFETCH(QString, text);
    QFETCH(QString, color);

    // Late in the evening, so that a count in hours would round differently from a count in calendar days.
    const ManualClock clock(test::romeTime(2025, 3, 30, 23, 30));
    Sprint sprint;
    // For an offset of 3 the end date is 2 April, whose midnight is 48.5 hours away. Whole days of
    // 24 hours would give 2, while the calendar gives 3.
    sprint.endDate = day(endOffset, clock);
    // The namespace is needed because the slot of the same name hides the free function inside
    // this class. The other helpers that share a slot's name are called the same way.
    QCOMPARE(velaro::sprintDeadline(sprint, clock), (SprintDeadline{days, text, color}));
}

void TestHomeSummary::recentNotes() {
    DocumentBuilder doc;
    // Seven notes for a list of five. The archived one has the newest time and would come first if
    // it were let in, n6 is the oldest and falls off the end, and n3 and n5 tie at 300 and keep
    // document order.
    const QList<std::pair<QString, qint64>> notes = {{u"n1"_s, 100},      {u"n2"_s, 600}, {u"n3"_s, 300},
                                                     {u"n4"_s, 500},      {u"n5"_s, 300}, {u"n6"_s, 50},
                                                     {u"archived"_s, 900}};
    for (const auto& [id, updated] : notes) {
        Note note;
        note.id = id;
        note.updatedAt = updated;
        if (id == u"archived")
            note.archived = true;
        doc.add(note);
    }
    const ManualClock clock = morning();
    QCOMPARE(recordIds(homeSummary(doc, clock).recentNotes),
             (QStringList{u"n2"_s, u"n4"_s, u"n3"_s, u"n5"_s, u"n1"_s}));
}

void TestHomeSummary::roadmapPanel_data() {
    QTest::addColumn<int>("milestoneOffset");
    QTest::addColumn<QString>("initiativeStatus");
    QTest::addColumn<int>("milestones");
    QTest::addColumn<int>("atRisk");

    QTest::newRow("milestone passed, nothing at risk") << -1 << u"in_progress"_s << 0 << 0;
    // A milestone dated today is still to come, so it is listed. One dated yesterday is not.
    QTest::newRow("milestone today") << 0 << u"planned"_s << 1 << 0;
    QTest::newRow("initiative at risk") << -10 << u"at_risk"_s << 0 << 1;
}

void TestHomeSummary::roadmapPanel() {
    QFETCH(int, milestoneOffset);
    QFETCH(QString, initiativeStatus);
    QFETCH(int, milestones);
    QFETCH(int, atRisk);

    const ManualClock clock = morning();
    Roadmap roadmap;
    roadmap.id = u"r1"_s;
    roadmap.milestones = {{u"m1"_s, u"Pilota"_s, day(milestoneOffset, clock), u"rose"_s, {}}};
    Initiative initiative;
    initiative.id = u"i1"_s;
    initiative.status = initiativeStatus;
    roadmap.items = {initiative};
    const WorkspaceDocument doc = DocumentBuilder().add(roadmap);

    const HomeSummary summary = homeSummary(doc, clock);
    QCOMPARE(summary.nextMilestones.size(), milestones);
    QCOMPARE(summary.initiativesAtRisk.size(), atRisk);
    // Either list is enough to show the panel. In the first row both are empty and it stays
    // hidden.
    QCOMPARE(summary.showsRoadmapPanel(), milestones + atRisk > 0);
}

void TestHomeSummary::nextMilestonesAreTheFourSoonest() {
    const ManualClock clock = morning();
    // Across both roadmaps five milestones are not past, at 0, 2, 10, 10 and 40 days, so a limit
    // of four drops "far". Picking and sorting must span the roadmaps, since the soonest is in the
    // second one.
    Roadmap first;
    first.id = u"r1"_s;
    first.milestones = {{u"far"_s, {}, day(40, clock), {}, {}},
                        {u"soon"_s, {}, day(2, clock), {}, {}},
                        {u"past"_s, {}, day(-2, clock), {}, {}}};
    Roadmap second;
    second.id = u"r2"_s;
    second.milestones = {{u"today"_s, {}, day(0, clock), {}, {}},
                         {u"mid"_s, {}, day(10, clock), {}, {}},
                         {u"mid-too"_s, {}, day(10, clock), {}, {}}};
    const WorkspaceDocument doc = DocumentBuilder().add(QList<Roadmap>{first, second});

    QStringList ids;
    // The loop binds to a member of the temporary summary, which keeps the whole summary alive
    // until the loop ends. The roadmap id in each entry shows that a milestone stays tied to its
    // own roadmap.
    for (const RoadmapMilestone& entry : homeSummary(doc, clock).nextMilestones)
        ids.append(entry.roadmap->id + u'/' + entry.milestone.id);
    QCOMPARE(ids, (QStringList{u"r2/today"_s, u"r1/soon"_s, u"r2/mid"_s, u"r2/mid-too"_s}));
}

void TestHomeSummary::workstreamCards() {
    DocumentBuilder doc;
    const auto workstream = [](const QString& id, double order) {
        Workstream w;
        w.id = id;
        w.order = order;
        return makeRecord<Workstream>(w);
    };
    // Added out of order, so the expected sequence can come only from the order field: 0, 1, 2.
    doc.add(
        RecordList<Workstream>{workstream(u"w-late"_s, 2), workstream(u"w-first"_s, 0), workstream(u"w-empty"_s, 1)});
    Board archived = board(u"b-archived"_s, u"w-first"_s);
    archived.archived = true;
    doc.add(RecordList<Board>{makeRecord<Board>(board(u"b1"_s, u"w-first"_s)),
                              makeRecord<Board>(board(u"b2"_s, u"w-late"_s)),
                              makeRecord<Board>(board(u"b3"_s, u"w-first"_s)), makeRecord<Board>(archived),
                              makeRecord<Board>(board(u"b-lost"_s, u"w-deleted"_s))});
    // In a done column, so if it were counted the first workstream would show a done card where 0
    // is expected.
    Card archivedCard = card(u"c-archived"_s, u"b1"_s, u"done"_s);
    archivedCard.archived = true;
    doc.add(RecordList<Card>{makeRecord<Card>(card(u"c1"_s, u"b1"_s, u"doing"_s)),
                             makeRecord<Card>(card(u"c2"_s, u"b3"_s, u"wait"_s)),
                             makeRecord<Card>(card(u"c3"_s, u"b3"_s, u"column-deleted"_s)),
                             makeRecord<Card>(card(u"c4"_s, u"b2"_s, u"done"_s)), makeRecord<Card>(archivedCard),
                             makeRecord<Card>(card(u"c5"_s, u"b-archived"_s, u"done"_s)),
                             makeRecord<Card>(card(u"c-lost"_s, u"b-lost"_s, u"wait"_s))});

    const ManualClock clock = morning();
    const HomeSummary summary = homeSummary(doc, clock);
    QStringList order;
    for (const WorkstreamOverview& overview : summary.workstreams)
        order.append(overview.workstream->id + u':' + recordIds(overview.boards).join(u','));
    // A workstream without boards still gets its entry, and the archived board is missing from
    // w-first.
    QCOMPARE(order, (QStringList{u"w-first:b1,b3"_s, u"w-empty:"_s, u"w-late:b2"_s}));

    QCOMPARE(summary.workstreams[0].counts, (CategoryCounts{1, 0, 1, 1, 0}));
    QCOMPARE(summary.workstreams[0].counts.total(), 3);
    QCOMPARE(summary.workstreams[1].counts.total(), 0);
    QCOMPARE(summary.workstreams[2].counts, (CategoryCounts{0, 0, 0, 0, 1}));
    // The board of a deleted workstream has no workstream card, but its cards still count in the panels.
    QCOMPARE(cardIds(summary.blocked), (QStringList{u"c2"_s, u"c-lost"_s}));
}

void TestHomeSummary::greeting_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("meName"); // empty: nobody marked "Sono io"
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("expected");

    // Names are tried in order: account, profile, then the marked person. "Io" stands for no name
    // at all, and without a name the greeting ends in a plain full stop.
    QTest::newRow("placeholder profile, no account, nobody marked")
        << QString() << u"Io"_s << QString() << 9 << u"Buongiorno."_s;
    QTest::newRow("account name wins") << u"Anna Rossi"_s << u"Giulia"_s << u"Marta"_s << 9 << u"Buongiorno, Anna."_s;
    // An account name of spaces counts as missing, so it doesn't hide the profile name behind it.
    QTest::newRow("blank account name falls back to the profile")
        << u"  "_s << u"Giulia Neri"_s << QString() << 14 << u"Buon pomeriggio, Giulia."_s;
    QTest::newRow("placeholder profile falls back to the marked person")
        << QString() << u"Io"_s << u"Marco Bianchi"_s << 19 << u"Buonasera, Marco."_s;
    // The placeholder is refused for the marked person as well, so the last candidate is skipped
    // too and no name is left.
    QTest::newRow("empty profile, person named Io") << QString() << QString() << u"Io"_s << 3 << u"Buonanotte."_s;
    // Leading spaces must not produce an empty first word. Noon still belongs to the morning
    // greeting.
    QTest::newRow("first word of a padded profile name")
        << QString() << u"  Luca   Verdi "_s << QString() << 12 << u"Buongiorno, Luca."_s;
}

void TestHomeSummary::greeting() {
    QFETCH(QString, account);
    QFETCH(QString, userName);
    QFETCH(QString, meName);
    QFETCH(int, hour);
    QFETCH(QString, expected);

    DocumentBuilder doc;
    doc.settings([&](AppSettings& settings) { settings.userName = userName; });
    // An empty name adds no person, because a marked person with an empty name would be a
    // different case.
    if (!meName.isEmpty())
        doc.add(RecordList<Person>{makeRecord<Person>(person(u"u1"_s, meName, true))});
    const ManualClock clock(test::romeTime(2025, 3, 4, hour, 0));
    QCOMPARE(greetingText(doc, account, clock), expected);
}

void TestHomeSummary::heroDate() {
    const ManualClock clock = morning();
    // The whole date is in capitals, including the accented final letter of the weekday.
    QCOMPARE(velaro::heroDate(clock), u"MARTEDÌ 4 MARZO 2025"_s);
}

void TestHomeSummary::summaryLine_data() {
    QTest::addColumn<int>("todos");
    QTest::addColumn<int>("inProgress");
    QTest::addColumn<int>("blocked");
    QTest::addColumn<int>("overdue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a free day") << 0 << 0 << 0 << 0 << u"Nessun todo per oggi."_s;
    QTest::newRow("everything") << 2 << 1 << 3 << 4
                                << u"2 todo per oggi · 1 card in corso · 3 in attesa di informazioni · 4 in ritardo."_s;
    QTest::newRow("no todos but late") << 0 << 0 << 0 << 1 << u"Nessun todo per oggi · 1 in ritardo."_s;
    QTest::newRow("one todo, cards in progress") << 1 << 2 << 0 << 0 << u"1 todo per oggi · 2 card in corso."_s;
}

void TestHomeSummary::summaryLine() {
    QFETCH(int, todos);
    QFETCH(int, inProgress);
    QFETCH(int, blocked);
    QFETCH(int, overdue);
    QFETCH(QString, expected);

    // Filled in by hand instead of computed, so each count can be set freely without a document
    // that would produce it.
    HomeSummary summary;
    for (int i = 0; i < todos; ++i)
        summary.todayTodos.append(makeRecord<Todo>(todo(QString::number(i))));
    // The sentence needs only how many cards there are, so default-constructed entries are enough.
    summary.inProgress.resize(inProgress);
    summary.blocked.resize(blocked);
    summary.overdueCount = overdue;
    QCOMPARE(velaro::summaryLine(summary), expected);
}

void TestHomeSummary::notePreview_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    // Headings, paragraphs and list items each give one part. The two empty paragraphs give none,
    // so no doubled separator appears.
    QTest::newRow("blocks joined") << u"<h2>Contesto</h2><p>Uno</p><p></p><p></p><ul><li><p>Due</p></li></ul>"_s
                                   << u"Contesto · Uno · Due"_s;
    // The text is cut from 120 to exactly 90 characters, with no ellipsis. The limit applies to
    // the text without its tags.
    QTest::newRow("cut to 90 characters") << u"<p>"_s + QString(120, u'x') + u"</p>"_s << QString(90, u'x');
}

void TestHomeSummary::notePreview() {
    QFETCH(QString, content);
    QFETCH(QString, expected);
    Note note;
    note.content = content;
    QCOMPARE(velaro::notePreview(note), expected);
}

void TestHomeSummary::noteDay_data() {
    QTest::addColumn<QVariant>("meetingAt");
    QTest::addColumn<QString>("expected");

    // 23:30 UTC on 3 March is 00:30 on 4 March in Rome. Taking the first ten characters of the
    // text would give the wrong day.
    QTest::newRow("meeting late on the UTC evening is the next local day")
        << QVariant(u"2025-03-03T23:30:00.000Z"_s) << u"2025-03-04"_s;
    QTest::newRow("no meeting: the fallback instant") << QVariant() << u"2025-02-20"_s;
    QTest::newRow("unreadable meeting: the fallback instant") << QVariant(u"ieri"_s) << u"2025-02-20"_s;
}

void TestHomeSummary::noteDay() {
    QFETCH(QVariant, meetingAt);
    QFETCH(QString, expected);
    Note note;
    // With no value the field stays unset, which is a separate case from a text that can't be read
    // as a time.
    if (!meetingAt.isNull())
        note.meetingAt = meetingAt.toString();
    const ManualClock clock = morning();
    QCOMPARE(velaro::noteDay(note, test::romeTime(2025, 2, 20, 10, 0).toMSecsSinceEpoch(), clock), expected);
}

void TestHomeSummary::categoryBar_data() {
    QTest::addColumn<CategoryCounts>("counts");
    QTest::addColumn<QStringList>("segments"); // category:colour:count:share%

    // An empty bar still gets one full-width segment, with no category and a count of 0. This also
    // avoids dividing by a total of 0.
    QTest::newRow("no card: one stone segment") << CategoryCounts{} << QStringList{u":stone:0:100"_s};
    // The total is 4, so the shares are 1/4, 2/4 and 1/4. Empty categories are skipped and give no
    // segment of zero width.
    QTest::newRow("only categories with cards, in order")
        << CategoryCounts{1, 0, 2, 0, 1} << QStringList{u"todo:sky:1:25"_s, u"doing:cream:2:50"_s, u"done:mint:1:25"_s};
    QTest::newRow("all five") << CategoryCounts{1, 1, 1, 1, 1}
                              << QStringList{u"todo:sky:1:20"_s, u"ready:teal:1:20"_s, u"doing:cream:1:20"_s,
                                             u"blocked:rose:1:20"_s, u"done:mint:1:20"_s};
}

void TestHomeSummary::categoryBar() {
    QFETCH(CategoryCounts, counts);
    QFETCH(QStringList, segments);
    QStringList actual;
    for (const CategorySegment& segment : velaro::categoryBar(counts)) {
        // The share is a fraction of 1, shown here as a percentage. The test data use totals that
        // divide evenly, so the text has no decimals.
        actual.append(
            u"%1:%2:%3:%4"_s.arg(segment.category, segment.color).arg(segment.count).arg(segment.share * 100));
    }
    QCOMPARE(actual, segments);
}

// Runs the tests without a GUI application. The include below is needed because a Q_OBJECT class
// declared in a source file gets its meta-object code from there.
QTEST_GUILESS_MAIN(TestHomeSummary)
#include "tst_homesummary.moc"
