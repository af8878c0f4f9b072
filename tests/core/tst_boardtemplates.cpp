/*
 * Builds boards from the template catalogue and views from newView(), then compares them with
 * fixed expected values. Small helpers flatten columns, options, properties and views into strings
 * joined by '|', so a table row can hold a whole board in readable form. Generated ids stay out of
 * those strings and are checked on their own for prefix, length and uniqueness. Further tests
 * cover the board built for an unknown id, the callbacks that change a finished board or view, and
 * the timestamps taken from a given clock. The tests share constants but no mutable state.
 */
#include "core/domain/BoardTemplates.h"
#include "tests/support/TestSupport.h"

#include <QSet>
#include <QtTest>

using namespace velaro;

namespace {

QStringList describeColumns(const Board& board) {
    QStringList out;
    for (const Column& column : board.statuses)
        out.append(column.name + u'|' + column.color + u'|' + column.category);
    return out;
}

// Joins everything into one string, such as "Blog|teal,LinkedIn|sky". An empty list gives "",
// which is what the rows of templates without tags expect.
QString describeOptions(const QList<ChoiceOption>& options) {
    QStringList out;
    for (const ChoiceOption& option : options)
        out.append(option.value + u'|' + option.color);
    return out.join(u',');
}

// The options part is added only when there are options, so a number property reads
// "Target|number" with no trailing bar, while a select reads "Trimestre|select|Q1|sky,Q2|mint,…".
QStringList describeProperties(const Board& board) {
    QStringList out;
    for (const PropertyDef& property : board.properties) {
        QString text = property.name + u'|' + property.type;
        if (!property.options.isEmpty())
            text += u'|' + describeOptions(property.options);
        out.append(text);
    }
    return out;
}

// Views as "type|name|groupBy", a property grouping written as "p:{property name}" so rows need no ids.
QStringList describeViews(const Board& board) {
    QStringList out;
    for (const BoardView& view : board.views) {
        // groupBy is optional; a missing value gets a visible marker so that it shows up in the
        // failure output and can't pass for a real key.
        QString groupBy = view.groupBy.value_or(QStringLiteral("<absent>"));
        // Swaps the generated id for the property's name: a view holding "p:" plus the id of
        // Obiettivo is written as "p:Obiettivo". An id that belongs to no property of this board
        // stays as it is, so a dangling reference makes the row differ from the expected one.
        for (const PropertyDef& property : board.properties) {
            if (groupBy == QStringLiteral("p:") + property.id)
                groupBy = QStringLiteral("p:") + property.name;
        }
        out.append(view.type + u'|' + view.name + u'|' + groupBy);
    }
    return out;
}

// Every identifier a built board holds, with the prefix its kind must carry.
QList<QPair<QString, QString>> idsWithPrefix(const Board& board) {
    QList<QPair<QString, QString>> ids{{board.id, QStringLiteral("b")}};
    for (const Column& column : board.statuses)
        ids.append({column.id, QStringLiteral("s")});
    // Board tags and the options of a select property carry the same prefix "o", so only the rest
    // of the id keeps the two kinds apart.
    for (const ChoiceOption& tag : board.tags)
        ids.append({tag.id, QStringLiteral("o")});
    for (const PropertyDef& property : board.properties) {
        ids.append({property.id, QStringLiteral("p")});
        for (const ChoiceOption& option : property.options)
            ids.append({option.id, QStringLiteral("o")});
    }
    for (const CardTemplate& cardTemplate : board.cardTemplates)
        ids.append({cardTemplate.id, QStringLiteral("ct")});
    for (const BoardView& view : board.views)
        ids.append({view.id, QStringLiteral("v")});
    return ids;
}

// Order counts in both lists, as they are compared element by element. They overlap but aren't
// interchangeable: status and sprint appear only for tables, checklist and epic only for the tile
// views.
const QStringList kTableFields = {"status", "owner", "priority", "type", "points", "sprint", "dueDate", "tags"};
const QStringList kTileFields = {"type", "priority", "owner", "dueDate", "points", "tags", "checklist", "epic"};

// Expected both for the workstream template and for the board built from an unknown id, so a
// change to those columns has to be made here once.
const QStringList kDefaultColumns = {"New|sky|todo", "Ready|teal|ready", "In Progress|cream|doing",
                                     "Completed|mint|done", "Need Info|rose|blocked"};
// Shared by the workstream and project rows, already in the format of describeOptions().
const QString kDefaultTags = QStringLiteral("Analisi|periwinkle,Sviluppo|teal,Decisione|rose,Doc|cream");
// Shared by the workstream, project and empty rows; a template with its own set of views spells it
// out in its row.
const QStringList kDefaultViews = {"kanban|Kanban|status", "table|Tabella|status", "calendar|Calendario|status"};

} // namespace

// Qt Test finds the private slots through the meta-object and calls them in declaration order. A
// slot ending in _data isn't a test itself: it fills the table for the slot of the same name,
// which then runs once per row. Each test builds its own boards, so none depends on another having
// run.
class TestBoardTemplates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void templatesInOrder();
    void templateContents_data();
    void templateContents();
    void everyBuildHasFreshIds_data();
    void everyBuildHasFreshIds();
    void okrGroupsByObjective();
    void unknownIdBuildsWorkstreamKanban_data();
    void unknownIdBuildsWorkstreamKanban();
    void retroTilesShowOwnerAndTagsOnly();
    void workstreamCardTemplates();
    void boardFieldsAndOverrides();
    void newViewDefaults_data();
    void newViewDefaults();
    void newViewOverridesRunLast();
};

// Compares the whole catalogue as one list of "id|name|icon|origin" rows, so adding, removing,
// renaming or moving a template fails here until the list is updated.
void TestBoardTemplates::templatesInOrder() {
    QStringList rows;
    for (const BoardTemplate& t : boardTemplates())
        rows.append(QStringList{t.id.toString(), t.name.toString(), t.icon.toString(), t.origin.toString()}.join(u'|'));
    QCOMPARE(rows, (QStringList{"workstream|Workstream Kanban|🌊|velaro", "sprint|Sprint Planner|🗓️|classic",
                                "project|Project Tasks|🎯|classic", "meeting|Meeting Agenda|🍩|classic",
                                "retro|Team Retrospective|🧭|classic", "okr|Goals & OKR|⛳|classic",
                                "content|Content Calendar|📅|classic", "empty|Vuota|📋|velaro"}));
    // Descriptions aren't part of the rows above, so two of them are spot-checked through the
    // lookup by id.
    QCOMPARE(boardTemplate(u"retro")->description,
             u"A fine sprint: cosa è andato bene, cosa no e le azioni da portare avanti.");
    QCOMPARE(boardTemplate(u"empty")->description, u"Tre colonne semplici: Da fare, In corso, Fatto.");
    // "kanban" is a view type and no template id; the lookup must report that with an empty
    // result, not with a fallback entry.
    QVERIFY(!boardTemplate(u"kanban"));
}

// Each row must stream its values in the order of these columns and with the same types, since
// QFETCH names a type and Qt Test aborts on a mismatch. Plain string literals are stored as
// QString, so they fit the QString columns.
void TestBoardTemplates::templateContents_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("scrum");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QStringList>("properties");
    QTest::addColumn<QStringList>("views");

    QTest::newRow("workstream") << "workstream" << true << kDefaultColumns << kDefaultTags << QStringList{}
                                << kDefaultViews;
    // Two columns share the category doing, so a category doesn't identify a column. The second
    // kanban groups by the card's own type field, hence the bare key "type" without the "p:" used
    // for custom properties.
    QTest::newRow("sprint") << "sprint" << true << QStringList{"New|sky|todo",
                                                               "Ready|teal|ready",
                                                               "In Progress|cream|doing",
                                                               "In Review|periwinkle|doing",
                                                               "Completed|mint|done",
                                                               "Need Info|rose|blocked"}
                            << "Frontend|sky,Backend|teal,Design|rose,Infra|lilac" << QStringList{"Design link|url"}
                            << QStringList{"kanban|Kanban|status", "kanban|Per tipo|type", "table|Tabella|status",
                                           "calendar|Calendario|status"};
    // Completed and Archived are both in the category done, and scrum is off even though tags and
    // views equal those of workstream.
    QTest::newRow("project") << "project" << false
                             << QStringList{"Not Started|stone|todo", "In Progress|cream|doing", "Blocked|rose|blocked",
                                            "Completed|mint|done", "Archived|lilac|done"}
                             << kDefaultTags << QStringList{"Ore stimate|number"} << kDefaultViews;
    QTest::newRow("meeting") << "meeting" << false
                             << QStringList{"Da discutere|sky|todo", "Rivisitare|cream|blocked", "Discusso|mint|done"}
                             << "Decisione|rose,Info|teal,Follow-up|periwinkle" << QStringList{}
                             << QStringList{"kanban|Agenda|status", "table|Elenco|status"};
    // The columns follow the template's own order and not that of the categories: done and blocked
    // come before doing.
    QTest::newRow("retro") << "retro" << false
                           << QStringList{"Da discutere 📣|sky|todo", "È andata bene 👍|mint|done",
                                          "Non è andata bene 🚫|rose|blocked", "Action item ✅|cream|doing"}
                           << "" << QStringList{"Dettagli|text"} << QStringList{"kanban|Retro|status"};
    // In a select row, everything after "select|" is the output of describeOptions(), so Obiettivo
    // has three options with their colors. "p:Obiettivo" stands for a grouping by that property's
    // generated id, translated by describeViews().
    QTest::newRow("okr")
        << "okr" << false
        << QStringList{"Non iniziato|stone|todo", "In corso|cream|doing", "A rischio|rose|blocked",
                       "Mancato|lilac|done", "Raggiunto 🙌|mint|done"}
        << ""
        << QStringList{"Obiettivo|select|Crescita|teal,Clienti felici|rose,Adozione prodotto|periwinkle",
                       "Trimestre|select|Q1|sky,Q2|mint,Q3|cream,Q4|blush", "Target|number", "Attuale|number"}
        << QStringList{"kanban|Per stato|status", "kanban|Per obiettivo|p:Obiettivo", "table|Tabella|status"};
    // The calendar comes first here, whereas the default views start with the kanban; the row pins
    // that order.
    QTest::newRow("content") << "content" << false
                             << QStringList{"Idea|lilac|todo", "Bozza|cream|doing", "In revisione|periwinkle|doing",
                                            "Pubblicato|mint|done"}
                             << "Blog|teal,LinkedIn|sky,Newsletter|rose" << QStringList{"Link|url"}
                             << QStringList{"calendar|Calendario|status", "kanban|Pipeline|status",
                                            "table|Tabella|status"};
    QTest::newRow("empty") << "empty" << false
                           << QStringList{"Da fare|sky|todo", "In corso|cream|doing", "Fatto|mint|done"} << ""
                           << QStringList{} << kDefaultViews;
}

void TestBoardTemplates::templateContents() {
    QFETCH(QString, id);
    QFETCH(bool, scrum);
    QFETCH(QStringList, columns);
    QFETCH(QString, tags);
    QFETCH(QStringList, properties);
    QFETCH(QStringList, views);

    const Board board = boardFromTemplate(id);
    // Title and icon are compared with the catalogue entry, whose own text is pinned in
    // templatesInOrder(), so the table needs no columns for them.
    QCOMPARE(board.title, boardTemplate(id)->name);
    QCOMPARE(board.icon, boardTemplate(id)->icon);
    QCOMPARE(board.scrumEnabled, scrum);
    QCOMPARE(describeColumns(board), columns);
    QCOMPARE(describeOptions(board.tags), tags);
    QCOMPARE(describeProperties(board), properties);
    QCOMPARE(describeViews(board), views);
    // describeColumns() leaves the limit out, so it is checked here: no template presets one, and
    // an unset limit is absent, not zero.
    for (const Column& column : board.statuses)
        QCOMPARE(column.wipLimit, std::nullopt);
    // Works in both directions: workstream must have card templates and every other row must have
    // none.
    QCOMPARE(board.cardTemplates.isEmpty(), id != u"workstream");
}

// The rows come from the catalogue itself, so a newly added template is covered without touching
// this test.
void TestBoardTemplates::everyBuildHasFreshIds_data() {
    QTest::addColumn<QString>("id");
    for (const BoardTemplate& t : boardTemplates())
        QTest::newRow(qPrintable(t.id.toString())) << t.id.toString();
}

void TestBoardTemplates::everyBuildHasFreshIds() {
    QFETCH(QString, id);
    // Declared outside both loops, so it catches an id repeated inside one board as well as one
    // shared by the two builds.
    QSet<QString> seen;
    // Building the same template twice would reveal ids that are fixed in the template or derived
    // from its contents.
    for (const Board& board : {boardFromTemplate(id), boardFromTemplate(id)}) {
        for (const auto& [identifier, prefix] : idsWithPrefix(board)) {
            // More than eight characters must follow the prefix: a board id "b…" needs at least 10
            // in total, a card template id "ct…" at least 11. A bare prefix or a short counter
            // would fail.
            QVERIFY2(identifier.startsWith(prefix) && identifier.size() > prefix.size() + 8, qPrintable(identifier));
            QVERIFY2(!seen.contains(identifier), qPrintable(identifier + QStringLiteral(" used twice")));
            seen.insert(identifier);
        }
    }
}

void TestBoardTemplates::okrGroupsByObjective() {
    const Board board = boardFromTemplate(QStringLiteral("okr"));
    const BoardView& byGoal = board.views[1];
    // Guards the index above: if the views were reordered, this fails with a clear name before the
    // grouping is looked at.
    QCOMPARE(byGoal.name, QStringLiteral("Per obiettivo"));
    QCOMPARE(board.properties.first().name, QStringLiteral("Obiettivo"));
    // The id is new in each build, so the view has to be linked to the property while the board is
    // being built; a fixed string in the template could not match.
    QCOMPARE(byGoal.groupBy, QStringLiteral("p:") + board.properties.first().id);
    // Only the view asking for a property grouping gets one.
    QCOMPARE(board.views[0].groupBy, QStringLiteral("status"));
    QCOMPARE(board.views[2].groupBy, QStringLiteral("status"));
}

// "OKR" differs from the real id "okr" only in case, so this row shows that ids are matched
// case-sensitively.
void TestBoardTemplates::unknownIdBuildsWorkstreamKanban_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("unknown") << "scrumban";
    QTest::newRow("empty") << "";
    QTest::newRow("wrong case") << "OKR";
}

// Where boardTemplate() finds nothing, boardFromTemplate() still returns a usable board. The title
// is therefore compared with a literal, as there is no catalogue entry to read for these ids.
void TestBoardTemplates::unknownIdBuildsWorkstreamKanban() {
    QFETCH(QString, id);
    const Board board = boardFromTemplate(id);
    QCOMPARE(board.title, QStringLiteral("Workstream Kanban"));
    QCOMPARE(board.icon, QStringLiteral("🌊"));
    QVERIFY(board.scrumEnabled);
    QCOMPARE(describeColumns(board), kDefaultColumns);
}

void TestBoardTemplates::retroTilesShowOwnerAndTagsOnly() {
    const Board board = boardFromTemplate(QStringLiteral("retro"));
    // QCOMPARE leaves the test on failure, so the indexing below is reached only when the view
    // exists.
    QCOMPARE(board.views.size(), 1);
    // Replaces the eight default tile fields instead of adding to them.
    QCOMPARE(board.views[0].visibleFields, (QStringList{"owner", "tags"}));
    // The other defaults of a kanban view stay.
    QCOMPARE(board.views[0].columnMetric, QStringLiteral("count"));
    QVERIFY(board.views[0].calculations.isEmpty());
}

void TestBoardTemplates::workstreamCardTemplates() {
    const Board board = boardFromTemplate(QStringLiteral("workstream"));
    // Must come before the two references below, which would be out of range on a shorter list.
    QCOMPARE(board.cardTemplates.size(), 2);
    const CardTemplate& bug = board.cardTemplates[0];
    QCOMPARE(bug.name, QStringLiteral("Bug"));
    QCOMPARE(bug.icon, QStringLiteral("🐞"));
    QCOMPARE(bug.title, QString());
    QCOMPARE(bug.type, QStringLiteral("bug"));
    QCOMPARE(bug.priority, QStringLiteral("high"));
    QCOMPARE(bug.checklist, (QStringList{"Riprodotto", "Fix verificato"}));
    // The text is compared as exact HTML, so even an added space or a changed empty paragraph
    // fails.
    QCOMPARE(bug.description, QStringLiteral("<h3>Cosa succede</h3><p></p><h3>Passi per riprodurre</h3><ol><li><p>"
                                             "</p></li></ol><h3>Comportamento atteso</h3><p></p>"));
    QVERIFY(bug.tags.isEmpty());
    const CardTemplate& story = board.cardTemplates[1];
    QCOMPARE(story.name, QStringLiteral("User story"));
    QCOMPARE(story.icon, QStringLiteral("📖"));
    QCOMPARE(story.title, QStringLiteral("Come … voglio … per …"));
    QCOMPARE(story.type, QStringLiteral("story"));
    QCOMPARE(story.priority, QStringLiteral("medium"));
    // The story keeps its criteria as a task list inside the description HTML, which is separate
    // from the checklist field; that one stays empty.
    QVERIFY(story.checklist.isEmpty());
    QCOMPARE(story.description,
             QStringLiteral("<h3>Contesto</h3><p></p><h3>Criteri di accettazione</h3><ul data-type=\"taskList\">"
                            "<li data-type=\"taskItem\" data-checked=\"false\"><p></p></li></ul>"));
    QVERIFY(story.tags.isEmpty());
}

void TestBoardTemplates::boardFieldsAndOverrides() {
    // A clock set by hand lets both timestamps be compared exactly; with the system clock, time
    // could pass between the build and the check.
    const ManualClock clock(test::romeTime(2025, 3, 4, 9, 5));
    // The empty braces mean no overrides and are needed only to reach the clock argument.
    const Board plain = boardFromTemplate(QStringLiteral("meeting"), {}, clock);
    QCOMPARE(plain.workstreamId, std::nullopt);
    QCOMPARE(plain.description, QString());
    QCOMPARE(plain.color, QStringLiteral("periwinkle"));
    QCOMPARE(plain.favorite, false);
    QCOMPARE(plain.createdAt, clock.nowMs());
    QCOMPARE(plain.updatedAt, clock.nowMs());
    QCOMPARE(plain.archived, std::nullopt);

    // The callback gets the board after the template has filled it. Meeting starts with Da
    // discutere, Rivisitare and Discusso, so removeLast() leaves two columns; on an unfilled board
    // the call would have nothing to remove. Fields it doesn't touch, such as the icon, keep the
    // template's value.
    const Board custom = boardFromTemplate(
        QStringLiteral("meeting"),
        [](Board& board) {
            board.title = QStringLiteral("Weekly");
            board.workstreamId = QStringLiteral("w1");
            board.color = QStringLiteral("mint");
            board.statuses.removeLast();
        },
        clock);
    QCOMPARE(custom.title, QStringLiteral("Weekly"));
    QCOMPARE(custom.workstreamId, QStringLiteral("w1"));
    QCOMPARE(custom.color, QStringLiteral("mint"));
    QCOMPARE(custom.icon, QStringLiteral("🍩"));
    // The overrides see the built parts.
    QCOMPARE(custom.statuses.size(), 2);
}

void TestBoardTemplates::newViewDefaults_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("visibleFields");
    QTest::addColumn<QString>("calculations");

    // Only a table starts with calculations; the other three types share the tile fields and have
    // none.
    QTest::newRow("table") << "table" << kTableFields << "points=sum,title=count";
    QTest::newRow("kanban") << "kanban" << kTileFields << "";
    QTest::newRow("calendar") << "calendar" << kTileFields << "";
    QTest::newRow("gallery") << "gallery" << kTileFields << "";
}

void TestBoardTemplates::newViewDefaults() {
    QFETCH(QString, type);
    QFETCH(QStringList, visibleFields);
    QFETCH(QString, calculations);

    const BoardView view = newView(type, QStringLiteral("Vista"));
    QVERIFY(view.id.startsWith(u'v'));
    QCOMPARE(view.name, QStringLiteral("Vista"));
    QCOMPARE(view.type, type);
    QCOMPARE(view.groupBy, QStringLiteral("status"));
    QCOMPARE(view.sort.key, QStringLiteral("manual"));
    QCOMPARE(view.sort.desc, false);
    QVERIFY(view.filters.isEmpty());
    QCOMPARE(view.filterMode, QStringLiteral("and"));
    QVERIFY(view.hiddenGroups.isEmpty());
    QVERIFY(view.collapsedGroups.isEmpty());
    QCOMPARE(view.visibleFields, visibleFields);
    QVERIFY(view.columnWidths.isEmpty());
    QStringList calcs;
    // Entries are joined in the container's iteration order, so the expected text needs points
    // before title.
    for (auto it = view.calculations.cbegin(); it != view.calculations.cend(); ++it)
        calcs.append(it.key() + u'=' + it.value());
    QCOMPARE(calcs.join(u','), calculations);
    QCOMPARE(view.columnMetric, QStringLiteral("count"));
    QCOMPARE(view.dateField, QStringLiteral("dueDate"));
    // Absent is distinct from false here: a new view has made no choice about hiding done cards.
    QCOMPARE(view.hideDone, std::nullopt);
}

void TestBoardTemplates::newViewOverridesRunLast() {
    const BoardView view = newView(QStringLiteral("table"), QStringLiteral("Per owner"), [](BoardView& v) {
        v.groupBy = QStringLiteral("owner");
        // Has an effect only because the table defaults are already in place: of points and title,
        // just title is left. The id set below likewise replaces the generated one.
        v.calculations.remove(QStringLiteral("points"));
        v.id = QStringLiteral("vFixed");
    });
    QCOMPARE(view.groupBy, QStringLiteral("owner"));
    QCOMPARE(view.calculations.keys(), QStringList{"title"});
    QCOMPARE(view.id, QStringLiteral("vFixed"));
    // Same type and same empty name, yet two ids: they don't depend on the arguments.
    QVERIFY(newView(QStringLiteral("table"), {}).id != newView(QStringLiteral("table"), {}).id);
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBoardTemplates)
#include "tst_boardtemplates.moc"
