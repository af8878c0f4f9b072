/*
 * Drives the board's table view with synthetic mouse and key events and checks both what the
 * widget shows and what reaches the store. A test builds its own fixture from a small board
 * document, asks the table for the rectangle of a header, cell, handle or footer in viewport
 * coordinates, and sends the event there. It then reads back the view settings, the cards, the
 * open overlay or the undo list. Card edits are expected to add one undo entry, while sorting,
 * hiding, resizing and calculations must add none. Data slots supply the rows for the tests that
 * repeat one gesture with different inputs.
 */
#include "core/operations/BoardOperations.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/board/table/TableView.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The board of the board tests with a table view showing status, points, creation time, a checkbox property and a
// key naming a property the board no longer has; three cards with points 3, 5 and 8.
Board tableBoard(const std::function<void(BoardView&)>& more = {}) {
    // The sample board's own properties and views are replaced, not extended, so the tests can
    // rely on exactly one property and one view.
    Board board = sampleBoard();
    PropertyDef checked;
    checked.id = QStringLiteral("pc");
    checked.name = QStringLiteral("Verificata");
    checked.type = QStringLiteral("checkbox");
    board.properties = {checked};
    board.views = {newView(QStringLiteral("table"), QStringLiteral("Tabella"), [&](BoardView& view) {
        view.id = QStringLiteral("v1");
        // The order is mixed on purpose for the column test: `title` is second here but must be
        // drawn first, and `p:gone` has no matching property. A property column is keyed by `p:`
        // plus the property's id.
        view.visibleFields = {QStringLiteral("status"),    QStringLiteral("title"),  QStringLiteral("points"),
                              QStringLiteral("createdAt"), QStringLiteral("p:gone"), QStringLiteral("p:pc"),
                              QStringLiteral("tags")};
        // The footer tests start from this stored sum: one reads its result, the other expects it
        // ticked in the menu.
        view.calculations = {{QStringLiteral("points"), QStringLiteral("sum")}};
        // Runs after the defaults are set, so a caller can override or extend them. The check is
        // needed because calling an empty std::function throws.
        if (more) {
            more(view);
        }
    })};
    return board;
}

RecordList<Card> tableCards() {
    RecordList<Card> cards;
    const double points[] = {3, 5, 8};
    for (int i = 0; i < 3; ++i) {
        cards.append(card(QStringLiteral("c%1").arg(i), i == 2 ? QStringLiteral("done") : QStringLiteral("todo"),
                          1000.0 * (i + 1), [&](Card& c) { c.points = points[i]; }));
    }
    return cards;
}

// Opens the given board and cards through the shared board fixture. The defaults are evaluated per
// construction, so no test sees the edits of another.
struct TableFixture : BoardFixture {
    explicit TableFixture(const Board& board = tableBoard(), const RecordList<Card>& cards = tableCards())
        : BoardFixture(boardDocument(board, cards)) {}

    TableView* table() const { return page->table(); }
    // Mouse events have to go here and not to the table itself: a scroll area handles them on its
    // viewport, and the table's rectangles are used in the same coordinates.
    QWidget* viewport() const { return table()->viewport(); }
    const BoardView& tableView() const { return view(); }
    // Moves the pointer first so that the table's hovered row is up to date when the button goes
    // down.
    void click(const QPoint& at, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::mouseMove(viewport(), at);
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, at);
    }
    // Finds a visible widget by object name anywhere under the window. Hidden matches are skipped,
    // so a closed menu that still exists counts as absent; null means nothing by that name is
    // visible.
    template <class W = QWidget> W* shown(const QString& name) const {
        for (W* widget : window->findChildren<W*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
};

} // namespace

// QTest runs the private slots as tests. A slot ending in `_data` is not a test itself: it fills
// the table from which the slot of the same name runs once per row.
class TestTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Seven keys are stored in the view and six columns must come out: `title` moves to the front
    // and `p:gone` drops away, while the others keep their stored order.
    void columnsAreTheTitleThenTheVisibleFieldsThatExist() {
        TableFixture f;
        QVERIFY(f.table()->isVisible());
        // The title comes first once; a key naming a deleted property shows no column.
        QCOMPARE(f.table()->columnKeys(),
                 (QStringList{QStringLiteral("title"), QStringLiteral("status"), QStringLiteral("points"),
                              QStringLiteral("createdAt"), QStringLiteral("p:pc"), QStringLiteral("tags")}));
        // The done card is among the three, since this view does not hide done cards.
        QCOMPARE(f.table()->cards().size(), 3);
        // Widths never stored take the defaults.
        QCOMPARE(f.table()->headerRect(u"title").width(), 320);
        // The default depends on the field. The resize test starts from these 140 pixels and the
        // scrolling test from the title's 320.
        QCOMPARE(f.table()->headerRect(u"status").width(), 140);
        QCOMPARE(f.table()->headerRect(u"points").width(), 80);
        QCOMPARE(f.table()->headerRect(u"p:pc").width(), 150);
    }

    void headerMenuOffersWhatTheFieldAllows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("sorts");
        QTest::addColumn<bool>("hides");
        QTest::newRow("the title sorts and cannot be hidden") << QStringLiteral("title") << true << false;
        QTest::newRow("points sort and hide") << QStringLiteral("points") << true << true;
        QTest::newRow("tags do not sort") << QStringLiteral("tags") << false << true;
    }

    // An entry that is missing and one that is merely hidden both make shown() return null, so the
    // test checks what the user can pick, not how the menu is built.
    void headerMenuOffersWhatTheFieldAllows() {
        QFETCH(QString, key);
        QFETCH(bool, sorts);
        QFETCH(bool, hides);
        TableFixture f;
        // The centre of the header keeps the press away from the resize handle, which would start
        // a resize instead of opening the menu.
        f.click(f.table()->headerRect(key).center());
        QVERIFY(f.shown(QStringLiteral("headerMenu")));
        QCOMPARE(f.shown(QStringLiteral("sortAscending")) != nullptr, sorts);
        QCOMPARE(f.shown(QStringLiteral("sortDescending")) != nullptr, sorts);
        QCOMPARE(f.shown(QStringLiteral("hideColumn")) != nullptr, hides);
    }

    // Picking an entry closes the menu, so it is opened again from the header before each of the
    // three choices.
    void headerMenuSortsBothWaysAndHides() {
        TableFixture f;
        f.click(f.table()->headerRect(u"points").center());
        QTest::mouseClick(f.shown(QStringLiteral("sortDescending")), Qt::LeftButton);
        QVERIFY(!f.shown(QStringLiteral("headerMenu")));
        QCOMPARE(f.tableView().sort.key, QStringLiteral("points"));
        QVERIFY(f.tableView().sort.desc);
        // Descending by points gives 8, 5, 3, which puts c2 first; ascending below gives 3, 5, 8
        // and brings c0 back to the top.
        QCOMPARE(f.table()->cards().first()->id, QStringLiteral("c2"));

        f.click(f.table()->headerRect(u"points").center());
        QTest::mouseClick(f.shown(QStringLiteral("sortAscending")), Qt::LeftButton);
        QVERIFY(!f.tableView().sort.desc);
        QCOMPARE(f.table()->cards().first()->id, QStringLiteral("c0"));

        f.click(f.table()->headerRect(u"points").center());
        QTest::mouseClick(f.shown(QStringLiteral("hideColumn")), Qt::LeftButton);
        QVERIFY(!f.tableView().visibleFields.contains(QStringLiteral("points")));
        // An index of -1 means the column is not shown.
        QCOMPARE(f.table()->columnIndex(u"points"), -1);
        // View settings are preferences: no undo entry.
        QVERIFY(f.store.past().empty());
    }

    // The expected widths start from the default of 140: 140 + 60 = 200 and 140 - 40 = 100. The
    // last row would reach 140 - 120 = 20 and is raised to 70.
    void resizingStoresTheWidthWithoutUndo_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("width");
        QTest::newRow("wider") << 60 << 200;
        QTest::newRow("narrower") << -40 << 100;
        QTest::newRow("under the minimum stays 70") << -120 << 70;
    }

    void resizingStoresTheWidthWithoutUndo() {
        QFETCH(int, dx);
        QFETCH(int, width);
        TableFixture f;
        // Every later position is an offset from this press, so the pointer's travel equals the
        // change in width.
        const QPoint start = f.table()->handleRect(u"status").center();
        QTest::mouseMove(f.viewport(), start);
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, start);
        // Two moves check that the width follows the distance from the press. If the moves were
        // added up, the first row would end at 140 + 30 + 60 = 230 instead of 200.
        QTest::mouseMove(f.viewport(), start + QPoint(dx / 2, 0));
        QTest::mouseMove(f.viewport(), start + QPoint(dx, 0));
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, start + QPoint(dx, 0));
        // The view stores widths as doubles while the widget reports whole pixels, hence the
        // conversion.
        QCOMPARE(f.tableView().columnWidths.value(QStringLiteral("status")), double(width));
        QCOMPARE(f.table()->headerRect(u"status").width(), width);
        QVERIFY(f.store.past().empty());
        // Pressing the handle opens no header menu.
        QVERIFY(!f.shown(QStringLiteral("headerMenu")));
    }

    void titleEditStoresOrAbandons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("Enter stores") << int(Qt::Key_Return) << QStringLiteral("c0 nuovo");
        QTest::newRow("Escape keeps the old title") << int(Qt::Key_Escape) << QStringLiteral("c0");
    }

    // Types into the title of c0 and ends with the key under test. The row's expected title also
    // tells the two cases apart further down.
    void titleEditStoresOrAbandons() {
        QFETCH(int, key);
        QFETCH(QString, title);
        TableFixture f;
        f.click(f.table()->titleTextRect(0).center());
        // This pointer is used only until the closing key is sent; afterwards the table is asked
        // again, because the editor may no longer exist.
        QLineEdit* editor = f.table()->titleEditor();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("c0"));
        // Focus can arrive a little after the click, so the check is retried while events are
        // processed.
        QTRY_VERIFY(editor->hasFocus());
        // Puts the cursor after the existing text and drops any selection, so that typing appends
        // and does not replace.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral(" nuovo"));
        QTest::keyClick(editor, Qt::Key(key));
        QVERIFY(!f.table()->titleEditor());
        QCOMPARE(f.card(QStringLiteral("c0"))->title, title);
        // An unchanged title is the Escape case and must leave no undo entry; a stored title
        // leaves exactly one.
        QCOMPARE(f.store.past().size(), size_t(title == u"c0" ? 0 : 1));
        if (!f.store.past().empty()) {
            QCOMPARE(f.store.past().back().label, QStringLiteral("Modifica card"));
        }
        // The table takes the focus back when the field closes, which lets the arrow keys go on
        // working.
        QVERIFY(f.table()->hasFocus());
    }

    // Neither Enter nor Escape is pressed here: losing the field to a click elsewhere must store
    // the text, unlike Escape.
    void leavingTheTitleFieldStoresIt() {
        TableFixture f;
        f.click(f.table()->titleTextRect(1).center());
        QLineEdit* editor = f.table()->titleEditor();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Altro"));
        // A click on another cell leaves the field.
        f.click(f.table()->cellRect(2, u"points").center());
        QCOMPARE(f.card(QStringLiteral("c1"))->title, QStringLiteral("Altro"));
    }

    void clickingACellEditsItByItsKind() {
        TableFixture f;
        // A checkbox flips at once, through the field edit.
        f.click(f.table()->cellRect(0, u"p:pc").center());
        // The card stores the value under the property's bare id `pc`, without the `p:` that the
        // column key carries.
        QCOMPARE(f.card(QStringLiteral("c0"))->props.value(QStringLiteral("pc")).toBool(), true);
        QCOMPARE(f.store.past().back().label, QStringLiteral("Modifica card"));
        QVERIFY(!f.table()->openPopover());
        // A timestamp is read-only.
        f.click(f.table()->cellRect(0, u"createdAt").center());
        QVERIFY(!f.table()->openPopover());
        // The single entry is the one from the checkbox above; clicking the timestamp added
        // nothing.
        QCOMPARE(f.store.past().size(), size_t(1));
        // Any other field opens the card detail's editor at the cell.
        f.click(f.table()->cellRect(1, u"status").center());
        Popover* editor = f.table()->openPopover();
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), QStringLiteral("propertyEditor"));
        // The cell's rectangle is in viewport coordinates and the popover's anchor is read in the
        // window's, so the corner is mapped and the size kept.
        const QRect cell(f.viewport()->mapTo(f.window.get(), f.table()->cellRect(1, u"status").topLeft()),
                         f.table()->cellRect(1, u"status").size());
        QCOMPARE(editor->anchor().boxIn(f.window.get()), cell);
    }

    void openingTheCard_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Apri on hover") << QStringLiteral("hover");
        QTest::newRow("double click on the title") << QStringLiteral("double click");
        QTest::newRow("Space on the row") << QStringLiteral("space");
        QTest::newRow("Ctrl+Enter on the row") << QStringLiteral("ctrl+enter");
    }

    // All four ways target row 1 and must end with c1 open. None may leave an undo entry, which
    // for the double click also proves that the abandoned title edit stored nothing.
    void openingTheCard() {
        QFETCH(QString, how);
        TableFixture f;
        // The pointer is put on the row before its open button is used, and the hovered row is
        // checked so that a failure shows up here.
        if (how == u"hover" || how == u"double click") {
            QTest::mouseMove(f.viewport(), f.table()->cellRect(1, u"title").center());
            QCOMPARE(f.table()->hoveredRow(), 1);
        }
        if (how == u"double click") {
            const QPoint at = f.table()->titleTextRect(1).center();
            // The first click edits the title; the double click opens the card and abandons the edit.
            f.click(at);
            QVERIFY(f.table()->titleEditor());
            // By now the editor lies over the title, so the second press goes to it. The point is
            // mapped from the viewport, an ancestor of the editor, into the editor's own
            // coordinates.
            QTest::mouseDClick(f.table()->titleEditor(), Qt::LeftButton, {},
                               f.table()->titleEditor()->mapFrom(f.viewport(), at));
            QVERIFY(!f.table()->titleEditor());
        } else if (how == u"hover") {
            f.click(f.table()->openButtonRect(1).center());
        } else {
            f.table()->setFocus();
            // From no current cell, the first Down reaches row 0 and the second row 1.
            QTest::keyClick(f.table(), Qt::Key_Down);
            QTest::keyClick(f.table(), Qt::Key_Down);
            QTest::keyClick(f.table(), Qt::Key_Right); // on a cell beside the title: still the row's card
            // Plain Enter is left out because it edits the current cell; only with Ctrl does it
            // open the card.
            if (how == u"space")
                QTest::keyClick(f.table(), Qt::Key_Space);
            else
                QTest::keyClick(f.table(), Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(!f.table()->titleEditor());
        }
        QCOMPARE(f.store.overlays().openCardId, std::optional<QString>(QStringLiteral("c1")));
        QVERIFY(f.store.past().empty());
    }

    void newCardRowCreatesAndOpensACard() {
        TableFixture f;
        f.click(f.table()->newCardRect().center());
        QCOMPARE(f.store.data().cards.size(), 4);
        // The new card is taken from the end of the list, so the test relies on creation appending
        // its record.
        const Ptr<Card> created = f.store.data().cards.back();
        QCOMPARE(created->status, QStringLiteral("todo"));
        QCOMPARE(f.store.overlays().openCardId, std::optional<QString>(created->id));
        QCOMPARE(f.table()->cards().size(), 4);
    }

    // Hiding done cards removes c2, so the sum is 3 + 5 = 8; counting the hidden card too would
    // give 16.
    void footerSumCountsOnlyTheCardsShown() {
        TableFixture f(tableBoard([](BoardView& view) { view.hideDone = true; }));
        QCOMPARE(f.table()->cards().size(), 2);
        QCOMPARE(f.table()->footerText(u"points"), (std::pair{QStringLiteral("Somma"), QStringLiteral("8")}));
        // A column with no calculation stored shows the prompt in place of a calculation's name.
        QCOMPARE(f.table()->footerText(u"status").first, QStringLiteral("Calcola"));
    }

    void footerMenuListsTheKindsCalculations() {
        TableFixture f;
        f.click(f.table()->footerRect(u"points").center());
        QVERIFY(f.shown(QStringLiteral("calculationMenu")));
        // Looked up as a MenuItem, not a plain widget, to read its tick.
        auto* sum = f.shown<MenuItem>(QStringLiteral("calculation:sum"));
        QVERIFY(sum && sum->isTicked());
        QVERIFY(!f.shown(QStringLiteral("calculation:countChecked")));
        QTest::mouseClick(f.shown(QStringLiteral("calculation:average")), Qt::LeftButton);
        QVERIFY(!f.shown(QStringLiteral("calculationMenu")));
        QCOMPARE(f.tableView().calculations.value(QStringLiteral("points")), QStringLiteral("average"));
        // The average over the three cards is (3 + 5 + 8) / 3 = 5.333..., shown with two decimals.
        QCOMPARE(f.table()->footerText(u"points").second, QStringLiteral("5.33"));

        // A checkbox offers its own; "Nessuno" removes the entry.
        f.click(f.table()->footerRect(u"p:pc").center());
        QVERIFY(f.shown(QStringLiteral("calculation:countChecked")));
        QVERIFY(!f.shown(QStringLiteral("calculation:countEmpty")));
        // The checkbox column's menu is still open at this point, so this click has to put the
        // points menu in its place before an entry is picked.
        f.click(f.table()->footerRect(u"points").center());
        QTest::mouseClick(f.shown(QStringLiteral("calculation:none")), Qt::LeftButton);
        QVERIFY(!f.tableView().calculations.contains(QStringLiteral("points")));
        QVERIFY(f.store.past().empty());
    }

    // Walks through the cells with the keyboard alone. The steps build on each other: each one
    // starts from the cell and the focus that the previous one left.
    void keysMoveBetweenCellsEditAndLeave() {
        TableFixture f;
        f.table()->setFocus();
        QTest::keyClick(f.table(), Qt::Key_Down);
        // The current cell is a point with the column as x and the row as y, so (0, 3) further
        // down is column 0 in row 3.
        QCOMPARE(f.table()->currentCell(), std::optional<QPoint>(QPoint(0, 0)));
        QTest::keyClick(f.table(), Qt::Key_Down);
        QTest::keyClick(f.table(), Qt::Key_Right);
        QCOMPARE(f.table()->currentCell(), std::optional<QPoint>(QPoint(1, 1)));
        // Enter on a field opens its editor; Escape closes it, and Escape again leaves the cells.
        QTest::keyClick(f.table(), Qt::Key_Return);
        QVERIFY(f.table()->openPopover());
        // The key goes to whichever widget has the focus, because the open editor takes it from
        // the table.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.table()->openPopover());
        // Back to the title column, where Enter edits in place and does not open a popover.
        QTest::keyClick(f.table(), Qt::Key_Left);
        QTest::keyClick(f.table(), Qt::Key_Return);
        QVERIFY(f.table()->titleEditor());
        QCOMPARE(f.table()->editingCardId(), QStringLiteral("c1"));
        QTest::keyClick(f.table()->titleEditor(), Qt::Key_Escape);
        QVERIFY(!f.table()->titleEditor());
        QTest::keyClick(f.table(), Qt::Key_Escape);
        QVERIFY(!f.table()->currentCell());
        // Down past the last card reaches the "Nuova card" row, where Enter creates a card.
        for (int i = 0; i < 5; ++i) {
            // The five presses go from no cell to rows 0, 1, 2 and 3. Row 3 is the one after the
            // three cards, and the fifth press stays there.
            QTest::keyClick(f.table(), Qt::Key_Down);
        }
        QCOMPARE(f.table()->currentCell(), std::optional<QPoint>(QPoint(0, 3)));
        QTest::keyClick(f.table(), Qt::Key_Return);
        QCOMPARE(f.store.data().cards.size(), 4);
    }

    void rightClickOpensTheQuickMenu() {
        TableFixture f;
        const QPoint at = f.table()->cellRect(2, u"points").center();
        // Qt delivers a context menu request as its own event, separate from the button press, so
        // it is built by hand with both the local and the global position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.viewport()->mapToGlobal(at));
        QApplication::sendEvent(f.viewport(), &event);
        QVERIFY(f.shown(QStringLiteral("cardQuickMenu")));
        QVERIFY(f.shown(QStringLiteral("quickMove:todo")));
    }

    void headerAndTitleColumnStayWhileScrolling() {
        RecordList<Card> many;
        // 200 rows give the vertical bar enough range to reach row 50; the six extra columns below
        // do the same for the horizontal bar.
        for (int i = 0; i < 200; ++i) {
            many.append(card(QStringLiteral("m%1").arg(i), QStringLiteral("todo"), 1000.0 * (i + 1)));
        }
        TableFixture f(tableBoard([](BoardView& view) {
                           for (const QString key :
                                {QStringLiteral("owner"), QStringLiteral("priority"), QStringLiteral("type"),
                                 QStringLiteral("sprint"), QStringLiteral("epic"), QStringLiteral("dueDate")}) {
                               view.visibleFields.append(key);
                           }
                       }),
                       many);
        // Scrolling by exactly 50 rows puts the top of row 50 right under the header, which the
        // checks below depend on.
        f.table()->verticalScrollBar()->setValue(50 * TableView::kRowHeight);
        f.table()->horizontalScrollBar()->setValue(300);
        QCOMPARE(f.table()->headerRect(u"title").topLeft(), QPoint(0, 0));
        // Unscrolled, the status column starts where the 320 pixel title ends, so after scrolling
        // by 300 it starts at 20, underneath the title.
        QCOMPARE(f.table()->headerRect(u"status").left(), 320 - 300);
        QCOMPARE(f.table()->cellRect(50, u"title").top(), TableView::kHeaderHeight);
        // What lies under the title column is the title, not the column scrolled beneath it.
        f.click(QPoint(60, TableView::kHeaderHeight + TableView::kRowHeight / 2));
        // The click at x = 60 lies within the title (0 to 320) and also within the scrolled status
        // column, which now spans 20 to 160. Column 0 shows that the fixed title wins.
        QCOMPARE(f.table()->currentCell(), std::optional<QPoint>(QPoint(0, 50)));
        // The footer stays at the bottom of the view.
        QCOMPARE(f.table()->footerRect(u"title").bottom(), f.viewport()->height() - 1);
    }
};

// The test class is declared in a source file, so its moc output is included after it; without
// that the slots could not be found.
QTEST_MAIN(TestTable)
#include "tst_table.moc"
