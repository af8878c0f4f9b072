#include "core/operations/CardOperations.h"
#include "core/operations/PersonOperations.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/ui/BoardTestSupport.h"
#include "tests/ui/ShellFixture.h"
#include "ui/carddetail/CardDetail.h"
#include "ui/home/HomePage.h"
#include "ui/home/HomePanels.h"
#include "ui/shell/OverlayHost.h"
#include "ui/todos/QuickTodoField.h"
#include "ui/todos/TodoListView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Only the id, name and colour are set. Nobody is marked as me here, which the tests of the
// greeting and of the cards in progress depend on.
Ptr<Person> person(const QString& id, const QString& name) {
    Person p;
    p.id = id;
    p.name = name;
    p.color = QStringLiteral("sky");
    return makeRecord<Person>(p);
}

// The board of the board tests in a workstream, with a blocked column, an active sprint ending today, two people and
// cards: "mine" and "theirs" in progress, "stuck" blocked without a waiting text, "late" due yesterday, "done".
WorkspaceDocument homeDocument() {
    Board board = sampleBoard();
    board.icon = QStringLiteral("🚗");
    board.workstreamId = QStringLiteral("w1");
    // The new column goes in at index 2, so it becomes the third and the later ones move back. Its
    // id differs from the word "blocked", so a match on the id alone would not find it.
    board.statuses.insert(2, column(QStringLiteral("waiting"), QStringLiteral("blocked")));
    Workstream workstream;
    workstream.id = QStringLiteral("w1");
    workstream.name = QStringLiteral("Vendite");
    workstream.color = QStringLiteral("mint");
    Sprint sprint;
    sprint.id = QStringLiteral("s1");
    sprint.boardId = QStringLiteral("b1");
    sprint.name = QStringLiteral("Sprint 7");
    sprint.state = QStringLiteral("active");
    sprint.startDate = QStringLiteral("2025-02-25");
    sprint.endDate = QStringLiteral("2025-03-04");
    // Returns an editing function for a card. It holds the points by value because it runs after
    // this call has returned. It can be passed on as it is, as for "done", or called inside
    // another edit, as for "mine".
    const auto inSprint = [](double points) {
        return [points](Card& c) {
            c.sprintId = QStringLiteral("s1");
            c.points = points;
        };
    };
    RecordList<Card> cards{
        card(QStringLiteral("mine"), QStringLiteral("doing"), 1000,
             [&](Card& c) {
                 inSprint(3)(c);
                 c.ownerId = QStringLiteral("p1");
             }),
        card(QStringLiteral("theirs"), QStringLiteral("doing"), 2000,
             [](Card& c) { c.ownerId = QStringLiteral("p2"); }),
        card(QStringLiteral("stuck"), QStringLiteral("waiting"), 1000),
        card(QStringLiteral("late"), QStringLiteral("todo"), 1000,
             [](Card& c) { c.dueDate = QStringLiteral("2025-03-03"); }),
        card(QStringLiteral("done"), QStringLiteral("done"), 1000, inSprint(5)),
    };
    return DocumentBuilder()
        .add(board)
        .add(workstream)
        .add(makeRecord<Sprint>(sprint))
        .add(RecordList<Person>{person(QStringLiteral("p1"), QStringLiteral("Anna Neri")),
                                person(QStringLiteral("p2"), QStringLiteral("Bruno Villa"))})
        .add(cards);
}

struct HomeFixture : ShellFixture {
    explicit HomeFixture(const WorkspaceDocument& doc = homeDocument()) : ShellFixture(doc) {
        window->resize(1440, 900);
        store.navigate(Route::home());
        // Visibility checks and clicks need a window that is really on screen, so the fixture
        // waits for it here.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    HomePage* page() const { return window->findChild<HomePage*>(); }
    HomePanel* panel(const QString& name) const { return page()->panel(name); }
    // Reads the object names of a panel's lines, a prefix and a record id such as "homeCard:mine".
    // The lines are fetched anew on each call, so a test can call it again after changing the
    // store without holding on to old widgets.
    QStringList lineNames(const QString& panelName) const {
        QStringList names;
        for (QWidget* line : panel(panelName)->lines()) {
            names.append(line->objectName());
        }
        return names;
    }
};

} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test turns the plain literals into QString from UTF-8, which keeps the emoji intact in
    // the columns below.
    void emptyPanelsSaySo_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("empty");
        QTest::newRow("today") << "panelToday"
                               << "Giornata libera ☕";
        QTest::newRow("in progress") << "panelInProgress"
                                     << "Nessuna card in lavorazione.";
        QTest::newRow("blocked") << "panelBlocked"
                                 << "Niente di bloccato. 🎉";
        QTest::newRow("sprints") << "panelSprints"
                                 << "Nessuno sprint attivo.";
        QTest::newRow("deadlines") << "panelDeadlines"
                                   << "Nessuna scadenza in vista.";
        QTest::newRow("notes") << "panelNotes"
                               << "Ancora nessuna nota.";
    }

    void emptyPanelsSaySo() {
        QFETCH(QString, panel);
        QFETCH(QString, empty);
        HomeFixture f(createEmptyDocument());
        // The page is checked first because the panel lookups below go through its pointer.
        QVERIFY(f.page());
        // isVisible() also needs every parent to be shown, so this covers the panel as well as its
        // label.
        QVERIFY(f.panel(panel)->emptyLabel()->isVisible());
        QCOMPARE(f.panel(panel)->emptyLabel()->text(), empty);
        // Without a milestone ahead or an initiative at risk there is no roadmap panel at all.
        QVERIFY(!f.panel(QStringLiteral("panelRoadmap"))->isVisible());
        QCOMPARE(f.page()->summaryLabel()->text(), QStringLiteral("Nessun todo per oggi."));
        // An empty document has nobody marked as me, so the greeting stands without a name.
        QCOMPARE(f.page()->greetingLabel()->text(), QStringLiteral("Buongiorno."));
    }

    void inProgressFollowsWhoIAm() {
        HomeFixture f;
        HomePanel* panel = f.panel(QStringLiteral("panelInProgress"));
        // As long as nobody is marked as me, the panel lists everyone's cards in progress.
        QCOMPARE(f.lineNames(QStringLiteral("panelInProgress")),
                 QStringList({QStringLiteral("homeCard:mine"), QStringLiteral("homeCard:theirs")}));
        QCOMPARE(panel->countBadge()->text(), QStringLiteral("2"));
        updatePerson(f.store, QStringLiteral("p1"), {{QStringLiteral("isMe"), true}});
        // No events are processed in between, so the page has to follow the store within the
        // update call itself. The panel pointer taken above is used again below, so the panel must
        // outlive the change of its lines.
        QCOMPARE(f.lineNames(QStringLiteral("panelInProgress")), QStringList({QStringLiteral("homeCard:mine")}));
        // The heading is searched for among all the panel's labels, so the test does not depend on
        // where it sits.
        bool titled = false;
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            titled = titled || label->text() == QStringLiteral("Le mie card in corso");
        }
        QVERIFY(titled);
        // The greeting takes my name's first word, the summary counts what is mine.
        QCOMPARE(f.page()->greetingLabel()->text(), QStringLiteral("Buongiorno, Anna."));
        // "mine" is the one card in progress, "stuck" the one waiting and "late" the one overdue.
        // The last two are given no owner in this document and are counted all the same.
        QCOMPARE(
            f.page()->summaryLabel()->text(),
            QStringLiteral("Nessun todo per oggi · 1 card in corso · 1 in attesa di informazioni · 1 in ritardo."));
    }

    void panelsListTheDay() {
        HomeFixture f;
        QCOMPARE(f.lineNames(QStringLiteral("panelBlocked")), QStringList({QStringLiteral("homeCard:stuck")}));
        QCOMPARE(f.lineNames(QStringLiteral("panelDeadlines")), QStringList({QStringLiteral("homeCard:late")}));
        QCOMPARE(f.lineNames(QStringLiteral("panelSprints")), QStringList({QStringLiteral("homeSprint:s1")}));
        // A line follows its card at once.
        updateCard(f.store, QStringLiteral("late"), QStringLiteral("x"),
                   [](Card& c, DocumentDraft&) { c.dueDate = QStringLiteral("2025-04-01"); });
        // The new date, 1 April, is 28 days after 4 March. It is neither overdue nor near enough
        // to be listed, so the panel falls back to its empty text.
        QVERIFY(f.lineNames(QStringLiteral("panelDeadlines")).isEmpty());
        QVERIFY(f.panel(QStringLiteral("panelDeadlines"))->emptyLabel()->isVisible());
    }

    // The first column is the object name of the button to click. The second is a short phrase
    // that the test builds from the state it finds after the click.
    void linesAndActionsGoWhereTheySay_data() {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("card line") << "homeCard:stuck"
                                   << "card stuck";
        QTest::newRow("sprint block") << "homeSprint:s1"
                                      << "board b1 sprint";
        QTest::newRow("workstream card") << "homeWorkstream:w1"
                                         << "workstream w1";
        QTest::newRow("Nuova board") << "homeNewBoard"
                                     << "new board";
        QTest::newRow("Cerca") << "homeSearch"
                               << "palette";
        QTest::newRow("Nuovo todo") << "homeNewTodo"
                                    << "quick todo";
        QTest::newRow("Nuova call") << "homeNewCall"
                                    << "notes call";
    }

    void linesAndActionsGoWhereTheySay() {
        QFETCH(QString, clicked);
        QFETCH(QString, expected);
        HomeFixture f;
        // The lookup asks for a button of that name, so a line turned into another kind of widget
        // would fail here.
        auto* target = f.page()->findChild<QAbstractButton*>(clicked);
        QVERIFY2(target, qPrintable(clicked));
        QTest::mouseClick(target, Qt::LeftButton);
        // Lets posted events run before the state is read, so work put off until after the click
        // is included.
        QCoreApplication::processEvents();
        const Overlays& overlays = f.store.overlays();
        const Route& route = f.store.route();
        QString got;
        // Overlays are looked at before the route, because one can open while the page underneath
        // stays the same.
        if (overlays.openCardId) {
            auto* detail = qobject_cast<CardDetail*>(f.window->overlays()->overlay(OverlayKind::CardDetail));
            // An open id in the store is not enough: if the detail is missing or not visible, "
            // hidden" is added and the comparison fails.
            got = QStringLiteral("card ") + *overlays.openCardId + (detail && detail->isVisible() ? "" : " hidden");
        } else if (overlays.newBoardFor) {
            // The home page's button must ask for a board without a workstream; one that carried
            // an id would give the longer phrase.
            got = overlays.newBoardFor->workstreamId ? QStringLiteral("new board in a workstream")
                                                     : QStringLiteral("new board");
        } else if (overlays.paletteOpen) {
            got = QStringLiteral("palette");
        } else if (overlays.quickTodoOpen) {
            got = QStringLiteral("quick todo");
        } else if (route.page == PageId::Board) {
            got = QStringLiteral("board %1 %2").arg(route.boardId, route.tab);
        } else if (route.page == PageId::Workstream) {
            got = QStringLiteral("workstream ") + route.workstreamId;
        } else if (route.page == PageId::Notes) {
            // homeDocument() adds no notes, so the last one is taken to be the one the click made.
            const Ptr<Note> note = f.store.data().notes.isEmpty() ? nullptr : f.store.data().notes.last();
            // The route has to point at that very note; otherwise a question mark stands in for
            // its kind and "notes call" is not matched.
            got = QStringLiteral("notes ") + (note && route.noteId == note->id ? note->kind : QStringLiteral("?"));
        }
        // A click that changes nothing matches no branch, so the phrase stays empty and differs
        // from every row.
        QCOMPARE(got, expected);
    }

    void quickTodoGoesOnTodaysList() {
        HomeFixture f;
        QLineEdit* input = f.page()->quickTodoField()->input();
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("Chiamare Bruno"));
        QTest::keyClick(input, Qt::Key_Return);
        // This also guards the next line: a failed comparison leaves the test before first() can
        // be called on an empty list.
        QCOMPARE(f.store.data().todos.size(), 1);
        const Ptr<Todo> todo = f.store.data().todos.first();
        QCOMPARE(todo->myDay, QStringLiteral("2025-03-04"));
        QVERIFY(!todo->listId);
        QVERIFY(f.page()->todoList()->isVisible());
        QCOMPARE(f.page()->todoList()->rowIds(), QStringList({todo->id}));
        QCOMPARE(f.panel(QStringLiteral("panelToday"))->countBadge()->text(), QStringLiteral("1"));
        // Both sides of the switch are checked: the list appears above and the empty text goes
        // away here.
        QVERIFY(!f.panel(QStringLiteral("panelToday"))->emptyLabel()->isVisible());
    }
};

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
