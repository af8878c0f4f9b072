/*
 * Drives the workstream page in a window, with mouse clicks and key presses, and checks both the
 * widgets it shows and the document left in the store. Each test builds a fixture of its own over
 * the same small document, so an edit in one test does not reach the next. The delete question
 * goes through Confirmation::instance(), which lives outside the fixture, and the delete test
 * answers it in both of its rows. Widgets are found by object name, often a prefix plus a record
 * id, as in workstreamBoard:b1.
 */
#include "core/operations/WorkstreamOperations.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/ui/BoardTestSupport.h"
#include "tests/ui/ShellFixture.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Select.h"
#include "ui/workstream/WorkstreamPage.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// A workstream with the board of the board tests (one card in each of todo, doing and done, one archived card, one
// whose column is gone), an archived board, and a lane of another workstream's roadmap linked to it.
WorkspaceDocument workstreamDocument() {
    Workstream workstream;
    workstream.id = QStringLiteral("w1");
    workstream.name = QStringLiteral("Vendite");
    workstream.color = QStringLiteral("mint");
    Board board = sampleBoard();
    board.workstreamId = QStringLiteral("w1");
    // Made by the same call as the first board; the id, the title and the archived flag set here
    // are what tell the two apart.
    Board archived = sampleBoard();
    archived.id = QStringLiteral("b2");
    archived.title = QStringLiteral("Vecchia");
    archived.workstreamId = QStringLiteral("w1");
    archived.archived = true;
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    roadmap.title = QStringLiteral("Roadmap Marketing");
    // No workstream with this id is added below: the link to w1 is in the lane alone, which is
    // what the initiative check needs.
    roadmap.workstreamId = QStringLiteral("w2");
    roadmap.lanes = {
        Lane{QStringLiteral("l1"), QStringLiteral("Vendite"), QStringLiteral("mint"), QStringLiteral("w1"), {}}};
    Initiative initiative;
    initiative.id = QStringLiteral("i1");
    initiative.title = QStringLiteral("Listini");
    initiative.laneId = QStringLiteral("l1");
    initiative.start = QStringLiteral("2025-03-01");
    initiative.end = QStringLiteral("2025-04-01");
    roadmap.items = {initiative};
    RecordList<Card> cards{
        card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
        card(QStringLiteral("b"), QStringLiteral("doing"), 1000),
        card(QStringLiteral("c"), QStringLiteral("done"), 1000),
        card(QStringLiteral("gone"), QStringLiteral("no-such-column"), 1000),
        card(QStringLiteral("old"), QStringLiteral("doing"), 2000, [](Card& c) { c.archived = true; }),
    };
    // A live card in "doing" whose board is archived. If the page counted it, the third total
    // would read 2 instead of 1. The card is copied out of its pointer so that its board can be
    // changed before it is added.
    Card onArchivedBoard = *card(QStringLiteral("x"), QStringLiteral("doing"), 1000);
    onArchivedBoard.boardId = QStringLiteral("b2");
    return DocumentBuilder().add(workstream).add(board).add(archived).add(roadmap).add(cards).add(onArchivedBoard);
}

// The document is the same whatever id is given; the id only chooses the route, so an unknown one
// opens the page on a workstream that does not exist.
struct WorkstreamFixture : ShellFixture {
    explicit WorkstreamFixture(const QString& id = QStringLiteral("w1")) : ShellFixture(workstreamDocument()) {
        window->resize(1440, 900);
        store.navigate(Route::workstream(id));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Searched anew on each call, so it follows a page replaced by navigation; null when the
    // window holds no such page.
    WorkstreamPage* page() const { return window->findChild<WorkstreamPage*>(); }
    // Looks up w1 even when the fixture was opened on another id, and reads the store at each
    // call, so a test sees the record after its edit. Null once w1 is deleted, which the delete
    // test relies on.
    Ptr<Workstream> workstream() const { return findWorkstream(store.data(), QStringLiteral("w1")); }
};

} // namespace

class TestWorkstreamPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Of the six cards, a and gone make the 2, b the first 1 and c the last 1; old is archived and
    // x lies on the archived board, so neither counts.
    void totalsCountOnlyLiveCards() {
        WorkstreamFixture f;
        QStringList totals;
        for (QLabel* label : f.page()->totalLabels()) {
            totals.append(label->text());
        }
        // Nuove (the card whose column is gone among them), Pronte, In corso, Need info, Completate.
        QCOMPARE(totals, QStringList({"2", "0", "1", "0", "1"}));
        QVERIFY(f.page()->findChild<QWidget*>(QStringLiteral("workstreamBoard:b1")));
        QVERIFY(!f.page()->findChild<QWidget*>(QStringLiteral("workstreamBoard:b2")));
        // The linked lane of another workstream's roadmap brings its initiative, not a row of its own.
        QVERIFY(f.page()->findChild<QWidget*>(QStringLiteral("workstreamInitiative:i1")));
        QVERIFY(!f.page()->findChild<QWidget*>(QStringLiteral("workstreamRoadmap:r1")));
        QVERIFY(f.page()->findChild<QWidget*>(QStringLiteral("workstreamNoNotes")));
    }

    void missingWorkstreamSaysSo() {
        WorkstreamFixture f(QStringLiteral("nope"));
        QWidget* missing = f.page()->findChild<QWidget*>(QStringLiteral("workstreamMissing"));
        QVERIFY(missing && missing->isVisible());
    }

    // Backspace over the selection and six typed letters make seven edits, yet one undo must bring
    // back "Vendite", not an empty name or "Ricav". The fallback title is display only: the stored
    // name stays empty.
    void typingTheNameIsOneStepAndAnEmptyNameShowsWorkstream() {
        WorkstreamFixture f;
        InlineField* name = f.page()->nameField();
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(f.workstream()->name, QString());
        QCOMPARE(f.page()->titleLabel()->text(), QStringLiteral("Workstream"));
        QTest::keyClicks(name, QStringLiteral("Ricavi"));
        QCOMPARE(f.workstream()->name, QStringLiteral("Ricavi"));
        QCOMPARE(f.page()->titleLabel()->text(), QStringLiteral("Ricavi"));
        f.store.undo();
        QCOMPARE(f.workstream()->name, QStringLiteral("Vendite"));
    }

    // Each row gives the object name of a Select and the item data to reach, which is the value
    // stored, not the text shown.
    void propertiesAreChosenFromTheirSelects_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("value");
        QTest::newRow("status") << "workstreamStatus"
                                << "in_pausa";
        QTest::newRow("role") << "workstreamRole"
                              << "supporto";
    }

    void propertiesAreChosenFromTheirSelects() {
        QFETCH(QString, select);
        QFETCH(QString, value);
        WorkstreamFixture f;
        auto* combo = f.page()->findChild<Select*>(select);
        const int index = combo->findData(value);
        // findData gives -1 for an unknown value; without this check the loop below would press Up
        // for ever.
        QVERIFY(index >= 0);
        combo->setFocus();
        // The keyboard walks the list; each step is a choice.
        while (combo->currentIndex() != index) {
            QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        }
        const Workstream& workstream = *f.workstream();
        QCOMPARE(select == u"workstreamStatus" ? workstream.status : workstream.role, value);
    }

    void deletingAsksAndGoesHome_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void deletingAsksAndGoesHome() {
        QFETCH(bool, confirmed);
        WorkstreamFixture f;
        QTest::mouseClick(f.page()->findChild<QWidget*>(QStringLiteral("workstreamDelete")), Qt::LeftButton);
        const std::optional<ConfirmRequest>& request = Confirmation::instance().pending();
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("Eliminare “Vendite”?"));
        QCOMPARE(request->message, QStringLiteral("Le board non vengono eliminate: finiscono in “Senza workstream”."));
        Confirmation::instance().answer(confirmed);
        // One comparison serves both rows: confirmed expects a null pointer, cancelled expects the
        // workstream still there.
        QCOMPARE(f.workstream() == nullptr, confirmed);
        QCOMPARE(f.store.route().page, confirmed ? PageId::Home : PageId::Workstream);
        if (confirmed) {
            // The board outlives its workstream and just loses the link.
            QVERIFY(!findBoard(f.store.data(), QStringLiteral("b1"))->workstreamId);
        }
    }

    void newRoadmapHasOneLaneOfTheWorkstream() {
        WorkstreamFixture f;
        QTest::mouseClick(f.page()->findChild<QWidget*>(QStringLiteral("workstreamNewRoadmap")), Qt::LeftButton);
        // The document already holds r1, so last() is the new roadmap; had the click made none,
        // the title check would meet "Roadmap Marketing" and fail.
        const Ptr<Roadmap> roadmap = f.store.data().roadmaps.last();
        QCOMPARE(roadmap->title, QStringLiteral("Roadmap Vendite"));
        QCOMPARE(roadmap->workstreamId, QStringLiteral("w1"));
        QCOMPARE(roadmap->lanes.size(), 1);
        QCOMPARE(roadmap->lanes.first().name, QStringLiteral("Vendite"));
        QCOMPARE(roadmap->lanes.first().color, QStringLiteral("mint"));
        QCOMPARE(roadmap->lanes.first().workstreamId, QStringLiteral("w1"));
        QCOMPARE(f.store.route().page, PageId::Roadmap);
        QCOMPARE(f.store.route().roadmapId, roadmap->id);
    }

    void newBoardAndCallBelongToTheWorkstream() {
        WorkstreamFixture f;
        QTest::mouseClick(f.page()->findChild<QWidget*>(QStringLiteral("workstreamNewBoard")), Qt::LeftButton);
        QVERIFY(f.store.overlays().newBoardFor);
        QCOMPARE(f.store.overlays().newBoardFor->workstreamId, QStringLiteral("w1"));
        // The board button only raises a request in the overlays, while the call button creates
        // its note at once. The request is withdrawn here so that the second click does not happen
        // under an open dialog.
        f.store.setOverlays([](Overlays& overlays) { overlays.newBoardFor.reset(); });
        QTest::mouseClick(f.page()->findChild<QWidget*>(QStringLiteral("workstreamNewCall")), Qt::LeftButton);
        const Ptr<Note> note = f.store.data().notes.last();
        QCOMPARE(note->kind, QStringLiteral("call"));
        QCOMPARE(note->workstreamId, QStringLiteral("w1"));
        QCOMPARE(f.store.route().noteId, note->id);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestWorkstreamPage)
#include "tst_workstreampage.moc"
