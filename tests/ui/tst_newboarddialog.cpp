/*
 * Runs the dialog for a new board inside the whole shell, from the control that opens it to the
 * board that ends up in the store. An opener or the store's newBoardFor request brings the dialog
 * up with a workstream already selected; the tests then change the name, template or workstream,
 * and confirm or cancel. Results are read from the store: the board, the route, the cleared
 * request and the undo history. Each test builds its own fixture, so the document always starts
 * with the same two boards and an empty history.
 */
#include "core/domain/BoardTemplates.h"
#include "core/operations/WorkstreamOperations.h"
#include "tests/ui/ShellFixture.h"
#include "ui/shell/NewBoardDialog.h"
#include "ui/shell/OverlayHost.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Two workstreams (one without boards) and a board without workstream, so that every opener is on screen.
WorkspaceDocument openersDocument() {
    WorkspaceDocument doc = createEmptyDocument();
    // The two colours differ, so a new board's colour shows which workstream it was taken from.
    doc.workstreams = {workstream(QStringLiteral("w1"), 0, QStringLiteral("teal")),
                       workstream(QStringLiteral("w2"), 1, QStringLiteral("blush"))};
    // created() leaves out exactly these two ids, so a board added here must be added there as
    // well.
    doc.boards = {board(QStringLiteral("b1"), QStringLiteral("w1")), board(QStringLiteral("loose"), std::nullopt)};
    return doc;
}

// Looks the widgets up by object name on each call and keeps no pointers. A name that is not found
// gives null.
struct DialogFixture : ShellFixture {
    DialogFixture() : ShellFixture(openersDocument()) {}

    NewBoardDialog* dialog() const { return window->overlays()->newBoardDialog(); }
    QLineEdit* name() const { return dialog()->findChild<QLineEdit*>(QStringLiteral("newBoardName")); }
    QComboBox* select() const { return dialog()->findChild<QComboBox*>(QStringLiteral("newBoardWorkstream")); }
    TemplateCard* card(QStringView id) const {
        return dialog()->findChild<TemplateCard*>(QStringLiteral("template:") + id.toString());
    }
    // Writes the request to the store, as an opener would, and leaves it to the shell to show the
    // dialog. A request holding std::nullopt still opens the dialog, with no workstream selected;
    // that differs from having no request at all.
    void openFor(const Nullable<QString>& workstreamId) {
        store.setOverlays([&](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{workstreamId}; });
    }
    // The one board added since the fixture was made.
    Ptr<Board> created() const {
        // Returns the first board that is not one of the two initial ones, or a null pointer,
        // which the tests use to tell that nothing was created.
        for (const Ptr<Board>& each : store.data().boards) {
            if (each->id != QLatin1String("b1") && each->id != QLatin1String("loose")) {
                return each;
            }
        }
        return {};
    }
};

// The template a newly opened dialog is expected to have selected.
const BoardTemplate& firstTemplate() {
    return boardTemplates().front();
}

} // namespace

class TestNewBoardDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openersPreselectWorkstreamAndColour_data();
    void openersPreselectWorkstreamAndColour();
    void createsWithTrimmedNameChosenTemplateAndWorkstream();
    void enterInTheNameCreates();
    void doubleClickOnATemplateCreates();
    void closingCreatesNothing_data();
    void closingCreatesNothing();
    void workstreamDeletedWhileOpenLeavesTheBoardWithout();
    void reopeningStartsAfresh();
};

// The first three rows go through the sidebar, the last one through the store. Where no workstream
// results, the expected colour is periwinkle.
void TestNewBoardDialog::openersPreselectWorkstreamAndColour_data() {
    QTest::addColumn<QString>("opener"); // a sidebar button or row; empty: the store's request for `requested`
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("workstream"); // expected in the select and on the board; empty: none
    QTest::addColumn<QString>("color");
    QTest::newRow("workstream's plus button") << "workstreamAddBoard:w1"
                                              << ""
                                              << "w1"
                                              << "teal";
    QTest::newRow("workstream without boards: its faint row") << "workstreamFirstBoard:w2"
                                                              << ""
                                                              << "w2"
                                                              << "blush";
    QTest::newRow("Senza workstream's plus button") << "sectionLooseBoardsAdd"
                                                    << ""
                                                    << ""
                                                    << "periwinkle";
    // No workstream has the id "gone", so the dialog has to fall back to none and not keep an id
    // that leads nowhere.
    QTest::newRow("request for a deleted workstream") << ""
                                                      << "gone"
                                                      << ""
                                                      << "periwinkle";
}

void TestNewBoardDialog::openersPreselectWorkstreamAndColour() {
    QFETCH(QString, opener);
    QFETCH(QString, requested);
    QFETCH(QString, workstream);
    QFETCH(QString, color);
    DialogFixture f;
    // Three ways in: no opener name means a request through the store, a name that finds a tool
    // button is clicked, and any other name is taken as a sidebar row and activated with Return.
    if (opener.isEmpty()) {
        f.openFor(requested);
    } else if (auto* button = f.window->findChild<QToolButton*>(opener)) {
        // Shown only while the pointer is over its row: the pointer goes there first.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Makes sure that the button really starts hidden, so that the wait below proves the
        // effect of the pointer.
        QVERIFY(!button->isVisible());
        auto* row = qobject_cast<QWidget*>(button->parent());
        QTest::mouseMove(row, row->rect().center());
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        NavItem* row = f.item(opener);
        QVERIFY(row);
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Return);
    }
    QVERIFY(f.dialog());
    QTRY_VERIFY(f.dialog()->isVisible());
    // The entry for no workstream yields an empty string, which matches the empty column in the
    // table.
    QCOMPARE(f.select()->currentData().toString(), workstream);
    QCOMPARE(f.dialog()->selectedTemplate(), firstTemplate().id.toString());
    // The template's name is only a placeholder. The field stays empty, and the board created
    // below still gets that name as its title.
    QCOMPARE(f.name()->placeholderText(), firstTemplate().name.toString());
    // Retried, because the focus may arrive a little after the dialog is visible.
    QTRY_COMPARE(QApplication::focusWidget(), f.name());

    QTest::mouseClick(f.dialog()->findChild<QWidget*>(QStringLiteral("newBoardCreate")), Qt::LeftButton);
    const Ptr<Board> created = f.created();
    QVERIFY(created);
    QCOMPARE(created->workstreamId.value_or(QString()), workstream);
    QCOMPARE(created->color, color);
    QCOMPARE(created->title, firstTemplate().name.toString());
    QCOMPARE(created->icon, firstTemplate().icon.toString());
    // Creating also navigates: the new board becomes the current page.
    QCOMPARE(f.store.route(), Route::board(created->id));
    QVERIFY(!f.store.overlays().newBoardFor);
    // The request is cleared at once, while the dialog itself may take a moment to disappear,
    // hence the retry.
    QTRY_VERIFY(!f.dialog()->isVisible());
}

void TestNewBoardDialog::createsWithTrimmedNameChosenTemplateAndWorkstream() {
    DialogFixture f;
    f.openFor(QStringLiteral("w1"));
    // Needs at least three templates. It is not the default one, so the click has to change
    // something.
    const BoardTemplate& chosen = boardTemplates()[2];
    QTest::mouseClick(f.card(chosen.id), Qt::LeftButton);
    QCOMPARE(f.dialog()->selectedTemplate(), chosen.id.toString());
    QCOMPARE(f.name()->placeholderText(), chosen.name.toString());
    QTest::keyClicks(f.name(), QStringLiteral("  Lancio primavera  "));
    // Replaces the w1 from the request, to show that the selection at the time of creation is what
    // counts.
    f.select()->setCurrentIndex(f.select()->findData(QStringLiteral("w2")));

    QTest::mouseClick(f.dialog()->findChild<QWidget*>(QStringLiteral("newBoardCreate")), Qt::LeftButton);
    const Ptr<Board> created = f.created();
    QVERIFY(created);
    QCOMPARE(created->title, QStringLiteral("Lancio primavera"));
    QCOMPARE(created->icon, chosen.icon.toString());
    QCOMPARE(created->workstreamId, Nullable<QString>(QStringLiteral("w2")));
    // The colour of w2; w1 would have given teal.
    QCOMPARE(created->color, QStringLiteral("blush"));
    // The template's own contents came along: the board is the template's, not an empty one.
    QCOMPARE(created->statuses.size(), boardFromTemplate(chosen.id.toString()).statuses.size());
    // The newest history entry, which uses the trimmed title as well.
    QCOMPARE(f.store.past().back().label, QStringLiteral("Nuova board “Lancio primavera”"));
}

void TestNewBoardDialog::enterInTheNameCreates() {
    DialogFixture f;
    // No workstream is requested, so the board gets the fallback colour.
    f.openFor(std::nullopt);
    QTest::keyClicks(f.name(), QStringLiteral("Idee"));
    QTest::keyClick(f.name(), Qt::Key_Return);
    const Ptr<Board> created = f.created();
    QVERIFY(created);
    QCOMPARE(created->title, QStringLiteral("Idee"));
    QCOMPARE(created->color, QStringLiteral("periwinkle"));
    QVERIFY(!f.store.overlays().newBoardFor);
}

void TestNewBoardDialog::doubleClickOnATemplateCreates() {
    DialogFixture f;
    f.openFor(QStringLiteral("w1"));
    // The last template, so that the double click has to select it as well as create the board. No
    // name is typed, and the template's name becomes the title.
    const BoardTemplate& chosen = boardTemplates().back();
    QTest::mouseDClick(f.card(chosen.id), Qt::LeftButton);
    const Ptr<Board> created = f.created();
    QVERIFY(created);
    QCOMPARE(created->title, chosen.name.toString());
    QCOMPARE(created->icon, chosen.icon.toString());
    QCOMPARE(f.store.route(), Route::board(created->id));
}

void TestNewBoardDialog::closingCreatesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Annulla") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close button") << "close";
}

void TestNewBoardDialog::closingCreatesNothing() {
    QFETCH(QString, how);
    DialogFixture f;
    f.openFor(QStringLiteral("w1"));
    QTRY_COMPARE(QApplication::focusWidget(), f.name());
    // A name is typed first, so that each way of closing has unsaved input to drop.
    QTest::keyClicks(f.name(), QStringLiteral("Bozza"));
    if (how == QLatin1String("escape")) {
        QTest::keyClick(f.name(), Qt::Key_Escape);
    } else {
        // Cancel is the dialog's own button; modalClose is the name of the close button in the
        // modal's frame.
        const QString button =
            how == QLatin1String("cancel") ? QStringLiteral("newBoardCancel") : QStringLiteral("modalClose");
        QTest::mouseClick(f.dialog()->findChild<QWidget*>(button), Qt::LeftButton);
    }
    QTRY_VERIFY(!f.dialog()->isVisible());
    QVERIFY(!f.store.overlays().newBoardFor);
    QCOMPARE(f.store.data().boards.size(), 2);
    // Neither opening nor closing the dialog may leave a step to undo.
    QVERIFY(f.store.past().empty());
}

void TestNewBoardDialog::workstreamDeletedWhileOpenLeavesTheBoardWithout() {
    DialogFixture f;
    f.openFor(QStringLiteral("w1"));
    // The dialog still shows the selection it opened with, or has already dropped it; either way
    // the board must not refer to the deleted w1, nor take its teal colour.
    deleteWorkstream(f.store, QStringLiteral("w1"));
    QTest::mouseClick(f.dialog()->findChild<QWidget*>(QStringLiteral("newBoardCreate")), Qt::LeftButton);
    const Ptr<Board> created = f.created();
    QVERIFY(created);
    QVERIFY(!created->workstreamId);
    QCOMPARE(created->color, QStringLiteral("periwinkle"));
}

void TestNewBoardDialog::reopeningStartsAfresh() {
    DialogFixture f;
    f.openFor(QStringLiteral("w1"));
    // Changes the template and, on the next line, the name, so that both have something to reset.
    QTest::mouseClick(f.card(boardTemplates()[1].id), Qt::LeftButton);
    QTest::keyClicks(f.name(), QStringLiteral("Vecchio"));
    // Another opener while open: the request's workstream replaces the first one.
    f.openFor(QStringLiteral("w2"));
    QCOMPARE(f.select()->currentData().toString(), QStringLiteral("w2"));
    QCOMPARE(f.name()->text(), QString());
    QCOMPARE(f.dialog()->selectedTemplate(), firstTemplate().id.toString());

    // This time the dialog is really closed in between, and the w2 of the last request must not
    // survive.
    QTest::keyClick(f.name(), Qt::Key_Escape);
    f.openFor(std::nullopt);
    QTRY_VERIFY(f.dialog()->isVisible());
    QCOMPARE(f.select()->currentData().toString(), QString());
}

QTEST_MAIN(TestNewBoardDialog)
#include "tst_newboarddialog.moc"
