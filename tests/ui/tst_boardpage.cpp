/*
 * Drives a whole board page in its window with simulated clicks and keys, then checks both the
 * widgets and the store behind them. Each test builds its own BoardFixture from a document,
 * reaches widgets mostly by object name, and reads the result from the store's data, undo history,
 * route or toasts. Some state lives outside the fixture: the remembered tabs, which are emptied
 * before each test, the pending confirmation and the theme mode, which the tests using them settle
 * themselves. A plain comparison demands that the effect is there at once, while the QTRY forms
 * let the event loop run until it is.
 */
#include "core/operations/BoardOperations.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/board/BoardToolbar.h"
#include "ui/board/ViewTabs.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// A board with two kanban views and three cards.
WorkspaceDocument twoViews() {
    // The sample board already brings one view, v1, which the tests expect to come first and to be
    // named “Kanban”.
    Board board = sampleBoard();
    // The fixed id gives the second tab the predictable widget name “viewTab:v2”.
    board.views.append(newView(QStringLiteral("kanban"), QStringLiteral("Seconda"),
                               [](BoardView& view) { view.id = QStringLiteral("v2"); }));
    return boardDocument(board, {card(QStringLiteral("a"), QStringLiteral("todo"), 1000),
                                 card(QStringLiteral("b"), QStringLiteral("doing"), 1000),
                                 card(QStringLiteral("c"), QStringLiteral("done"), 1000)});
}

// Searches the whole widget tree under the window and returns null when no widget of type T has
// that name. Hidden widgets are found too, so a test that cares about visibility has to ask for it
// separately.
template <class T = QWidget> T* find(const BoardFixture& f, const QString& name) {
    return f.window->findChild<T*>(name);
}

} // namespace

// Qt Test runs each private slot as a test, apart from init, which runs before every test and
// every data row, and the slots ending in _data, which supply the rows for the test of the same
// name.
class TestBoardPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The remembered tabs are static and outlive the pages. Left in place, a test that chose v2
    // would make the next page for board b1 open on v2 instead of v1.
    void init() { BoardPage::rememberedTabs().clear(); }

    void missingBoardShowsEmptyState() {
        BoardFixture f(twoViews());
        // The page stacks its screens in one layout, so the layout's current widget tells which
        // screen is showing. The cast is unchecked and relies on the page using a QStackedLayout.
        auto* screens = static_cast<QStackedLayout*>(f.page->layout());
        QVERIFY(screens->currentWidget()->objectName() != QStringLiteral("boardMissing"));
        // The board is deleted through the store, not through the page, so the page has to notice
        // the change by itself. The next line does not wait, so the switch must happen during this
        // call, and the undo below must reverse it just as directly.
        deleteBoard(f.store, QStringLiteral("b1"));
        QCOMPARE(screens->currentWidget()->objectName(), QStringLiteral("boardMissing"));
        f.store.undo();
        QVERIFY(screens->currentWidget()->objectName() != QStringLiteral("boardMissing"));
    }

    void chosenTabIsRememberedWhileTheAppRuns() {
        {
            // This scope destroys the first page and its window before the next fixture is built,
            // so the v2 seen afterwards can come only from the remembered tabs and not from a live
            // page.
            BoardFixture f(twoViews());
            QCOMPARE(f.page->activeTab(), QStringLiteral("v1"));
            QTest::mouseClick(find<QToolButton>(f, QStringLiteral("viewTab:v2")), Qt::LeftButton);
            QCOMPARE(f.page->activeTab(), QStringLiteral("v2"));
        }
        BoardFixture again(twoViews());
        QCOMPARE(again.page->activeTab(), QStringLiteral("v2"));
        // The route's tab wins over the remembered one.
        BoardFixture routed(twoViews(), QStringLiteral("v1"));
        QCOMPARE(routed.page->activeTab(), QStringLiteral("v1"));
    }

    void rememberedTabOfDeletedViewFallsBackToFirst() {
        // “gone” matches neither v1 nor v2, as happens when a view is deleted after its tab was
        // remembered.
        BoardPage::rememberedTabs().insert(QStringLiteral("b1"), QStringLiteral("gone"));
        BoardFixture f(twoViews());
        QCOMPARE(f.page->activeTab(), QStringLiteral("v1"));
    }

    void renamingAView_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("recorded");
        // The columns are the typed text, the resulting name, and whether an undo step is
        // expected. The outer blanks are cut, while the one between the words stays.
        QTest::newRow("a new name, trimmed") << "  Sprint corrente "
                                             << "Sprint corrente" << true;
        // Three blanks trim to nothing, so the name stays “Kanban” and the undo history stays
        // empty.
        QTest::newRow("blanks keep the old name") << "   "
                                                  << "Kanban" << false;
    }

    void renamingAView() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, recorded);
        BoardFixture f(twoViews());
        // A double click on the tab puts an edit field in its place, already holding the current
        // name.
        QTest::mouseDClick(find<QToolButton>(f, QStringLiteral("viewTab:v1")), Qt::LeftButton);
        auto* field = find<QLineEdit>(f, QStringLiteral("viewRename"));
        QVERIFY(field);
        QCOMPARE(field->width(), ViewTabs::kRenameWidth);
        QCOMPARE(field->text(), QStringLiteral("Kanban"));
        // Typing has to replace the old name. Without the selection the typed text would be added
        // to “Kanban”.
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.view().name, name);
        // The history starts empty, so its size shows that opening the field records nothing and
        // that an accepted name records exactly one step.
        QCOMPARE(f.store.past().size(), size_t(recorded ? 1 : 0));
        if (recorded) {
            QCOMPARE(f.store.past().back().label, QStringLiteral("Rinomina vista"));
        }
        // The field may leave the widget tree only when later events are processed, so this check
        // waits for it.
        QTRY_VERIFY(!find<QLineEdit>(f, QStringLiteral("viewRename")));
    }

    void deleteViewNeedsTwoViews_data() {
        QTest::addColumn<bool>("second");
        QTest::newRow("one view") << false;
        QTest::newRow("two views") << true;
    }

    void deleteViewNeedsTwoViews() {
        QFETCH(bool, second);
        WorkspaceDocument doc = twoViews();
        if (!second) {
            // The board is copied out, edited and wrapped in a new record, instead of being
            // changed inside the document. Removing the last view takes v2 and leaves v1 alone.
            Board board = *doc.boards.first();
            board.views.removeLast();
            doc.boards = {makeRecord<Board>(board)};
        }
        BoardFixture f(doc);
        // A click on the active tab opens its menu.
        QTest::mouseClick(find<QToolButton>(f, QStringLiteral("viewTab:v1")), Qt::LeftButton);
        auto* remove = find<MenuItem>(f, QStringLiteral("deleteView"));
        QVERIFY(remove);
        // The entry is in the menu in both rows. With a single view it is only disabled, so a
        // board cannot lose its last view this way.
        QCOMPARE(remove->isEnabled(), second);
        if (second) {
            QTest::mouseClick(remove, Qt::LeftButton);
            // Deleting the active v1 leaves one view, and the page has to move to v2 by itself
            // because its tab no longer exists.
            QCOMPARE(findBoard(f.store.data(), QStringLiteral("b1"))->views.size(), 1);
            QCOMPARE(f.page->activeTab(), QStringLiteral("v2"));
            QCOMPARE(f.store.past().back().label, QStringLiteral("Elimina vista"));
        }
    }

    void addedConditionWithoutValueChangesNothingButCounts() {
        BoardFixture f(twoViews());
        QCOMPARE(f.page->viewCards().size(), 3);
        QTest::mouseClick(f.page->toolbar()->filtersButton(), Qt::LeftButton);
        QVERIFY(find<QLabel>(f, QStringLiteral("noFilters")));
        QTest::mouseClick(find<QAbstractButton>(f, QStringLiteral("addFilter")), Qt::LeftButton);

        const BoardView& view = f.view();
        // A new condition starts as “owner is” with an empty value list.
        QCOMPARE(view.filters.size(), 1);
        QCOMPARE(view.filters.first().field, QStringLiteral("owner"));
        QCOMPARE(view.filters.first().op, QStringLiteral("is"));
        QVERIFY(view.filters.first().values.isEmpty());
        QVERIFY(view.filters.first().id.startsWith(QLatin1Char('f')));
        // A condition with no value filters nothing out, so all three cards remain, yet the badge
        // counts it and shows 1.
        QCOMPARE(f.page->viewCards().size(), 3);
        QVERIFY(f.page->toolbar()->filtersBadge()->isVisible());
        QCOMPARE(f.page->toolbar()->filtersBadge()->text(), QStringLiteral("1"));
        QVERIFY(f.store.past().empty()); // view settings are no undo step
        // The popover stays open and now lists the condition.
        QTRY_VERIFY(find<QWidget>(f, QStringLiteral("filterRow:") + view.filters.first().id));
    }

    void exportFromEmptyFilteredViewExportsWholeBoard() {
        BoardFixture f(twoViews());
        // The filter is set through the store operation, which is shorter than building it in the
        // popover. No card title contains its text, so the view shows no cards.
        updateView(f.store, QStringLiteral("b1"), QStringLiteral("v1"), [](BoardView& view, DocumentDraft&) {
            view.filters = {ViewFilter{QStringLiteral("f1"),
                                       QStringLiteral("title"),
                                       QStringLiteral("contains"),
                                       {QStringLiteral("nessuna card")},
                                       {}}};
        });
        QVERIFY(f.page->viewCards().isEmpty());
        f.page->exportCsv();
        QString exported;
        // The storage is scanned because only the start and the end of the key are known here. If
        // nothing was exported, the text stays empty and the line count below fails.
        for (auto it = f.storage.items().cbegin(); it != f.storage.items().cend(); ++it) {
            if (it.key().startsWith(QStringLiteral("export:"))) {
                QVERIFY(it.key().endsWith(QStringLiteral(".csv")));
                exported = QString::fromUtf8(it.value());
            }
        }
        // Splitting one header and three rows gives 4 parts only if the text has no final line
        // break, which would add an empty fifth part.
        const QStringList lines = exported.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4); // header and the three cards
        QVERIFY(lines.first().startsWith(QStringLiteral("Titolo,Stato")));
        // Memory storage returns no path, as the browser fallback does.
        QCOMPARE(f.store.toasts().last().text, QStringLiteral("CSV esportato"));
    }

    void sortMenuFlipsAndReturnsToAscending() {
        BoardFixture f(twoViews());
        QToolButton* sort = find<QToolButton>(f, QStringLiteral("sortButton"));
        QCOMPARE(sort->text(), QStringLiteral("Ordina"));
        QTest::mouseClick(sort, Qt::LeftButton);
        // The expected button label after each of three clicks on the same entry: the first sorts
        // by title ascending, the second flips to descending, the third flips back.
        const QStringList expected{QStringLiteral("Titolo ↑"), QStringLiteral("Titolo ↓"), QStringLiteral("Titolo ↑")};
        for (const QString& text : expected) {
            // The menu stays open and is rebuilt: find the entry again each time.
            auto* title = find<MenuItem>(f, QStringLiteral("sortBy:title"));
            QVERIFY(title);
            QTest::mouseClick(title, Qt::LeftButton);
            QTRY_COMPARE(sort->text(), text);
        }
        // The label alone could be right by chance of drawing, so the order stored in the view is
        // checked as well.
        QCOMPARE(f.view().sort.key, QStringLiteral("title"));
        QVERIFY(!f.view().sort.desc);
    }

    void changingTheGroupingShowsEveryColumnExpanded() {
        Board board = sampleBoard();
        board.views.first().hiddenGroups = {QStringLiteral("todo")};
        board.views.first().collapsedGroups = {QStringLiteral("doing")};
        // The board has no cards, so the columns counted at the end are there even though each
        // group is empty.
        BoardFixture f(boardDocument(board, {}));
        QTest::mouseClick(find<QToolButton>(f, QStringLiteral("groupButton")), Qt::LeftButton);
        QTest::mouseClick(find<MenuItem>(f, QStringLiteral("groupBy:priority")), Qt::LeftButton);
        QCOMPARE(f.view().groupBy, QStringLiteral("priority"));
        QVERIFY(f.view().hiddenGroups.isEmpty());
        QVERIFY(f.view().collapsedGroups.isEmpty());
        QCOMPARE(find<QToolButton>(f, QStringLiteral("groupButton"))->text(), QStringLiteral("Raggruppa: Priorità"));
        QCOMPARE(f.kanban()->columns().size(), 5); // the no-value group and the four priorities
    }

    void searchNarrowsTheCount() {
        BoardFixture f(twoViews());
        auto* count = find<QLabel>(f, QStringLiteral("cardCount"));
        QCOMPARE(count->text(), QStringLiteral("3 card"));
        // One of the three cards matches “b”. The label is compared right after the key press, so
        // the count has to follow the typing without a delay.
        QTest::keyClicks(find<QLineEdit>(f, QStringLiteral("boardSearch")), QStringLiteral("b"));
        QCOMPARE(count->text(), QStringLiteral("1 card"));
        // The search text belongs to the page and survives a change of tab.
        QTest::mouseClick(find<QToolButton>(f, QStringLiteral("viewTab:v2")), Qt::LeftButton);
        QCOMPARE(count->text(), QStringLiteral("1 card"));
    }

    void aRouteNamingATabShowsItOnTheOpenPage() {
        BoardFixture f(twoViews());
        QTRY_VERIFY(f.kanban()->isVisible());
        // The route names the board already on screen, so the open page changes its tab instead of
        // being replaced: f.page is still the object built with the fixture.
        f.store.navigate(Route::board(QStringLiteral("b1"), QStringLiteral("v2")));
        QCOMPARE(f.page->activeTab(), QStringLiteral("v2"));
        // A route without a tab leaves the chosen one.
        f.store.navigate(Route::board(QStringLiteral("b1")));
        QCOMPARE(f.page->activeTab(), QStringLiteral("v2"));
    }

    void aBoardWithoutViewsSaysHowToAddOne() {
        Board board = sampleBoard();
        board.views.clear();
        // The one card shows that the message depends on the missing views and not on an empty
        // board.
        BoardFixture f(boardDocument(board, {card(QStringLiteral("a"), QStringLiteral("todo"), 1000)}));
        auto* placeholder = find<EmptyState>(f, QStringLiteral("viewPlaceholder"));
        QVERIFY(placeholder);
        QTRY_VERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->findChild<QLabel*>(QStringLiteral("emptyStateText"))->text(),
                 QStringLiteral("Questa board non ha viste: aggiungine una con il pulsante “+”."));
    }

    void themeSwitchReachesEveryStyledPart() {
        // Style sheets carry colours as text: made once, they kept the light theme's colours after a switch.
        theme().setMode(ThemeMode::Light);
        BoardFixture f(twoViews());
        // Hiding a column brings up the hiddenColumns widget, one of the parts whose style is
        // checked.
        f.kanban()->setHidden(QStringLiteral("doing"), true);
        QTRY_VERIFY(find(f, QStringLiteral("hiddenColumns")));
        // Looks for the colour of the current mode in the widget's style sheet, written as
        // #AARRGGBB. The sheet must spell it in the same form for the text search to succeed.
        const auto styledWith = [&](const char* name, ThemeColor color) {
            return find(f, QString::fromLatin1(name))
                ->styleSheet()
                .contains(theme().color(color).name(QColor::HexArgb));
        };
        QVERIFY(styledWith("hiddenColumns", ThemeColor::LineStrong));
        QVERIFY(styledWith("configureButton", ThemeColor::BgHover));
        const QColor lightLine = theme().color(ThemeColor::LineStrong);
        theme().setMode(ThemeMode::Dark);
        // If both themes had the same line colour, a sheet left over from the light theme would
        // also pass the checks below.
        QVERIFY(theme().color(ThemeColor::LineStrong) != lightLine);
        QVERIFY(styledWith("hiddenColumns", ThemeColor::LineStrong));
        QVERIFY(styledWith("configureButton", ThemeColor::BgHover));
        QVERIFY(styledWith("favoriteButton", ThemeColor::BgHover));
        // Later tests share the theme, so the light mode is put back.
        theme().setMode(ThemeMode::Light);
    }

    void filtersButtonOpensThePanel() {
        BoardFixture f(twoViews());
        QTest::mouseClick(find<QToolButton>(f, QStringLiteral("filtersButton")), Qt::LeftButton);
        // The first lookup guards the second: while the panel does not exist, the condition is
        // simply false and the wait goes on.
        QTRY_VERIFY(find(f, QStringLiteral("filtersPanel")) && find(f, QStringLiteral("filtersPanel"))->isVisible());
        QTest::mouseClick(find(f, QStringLiteral("addFilter")), Qt::LeftButton);
        QTRY_VERIFY(find<QComboBox>(f, QStringLiteral("filterField")));
        // Escape goes to whichever widget has the focus, as a real key press would, so this also
        // needs the focus to be inside the panel after a condition was added.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Closing hides the panel but keeps it in the window, which is why it can still be looked
        // up here.
        QTRY_VERIFY(!find(f, QStringLiteral("filtersPanel"))->isVisible());
    }

    void labelledButtonsKeepAGapAfterTheirIcon() {
        Board board = sampleBoard();
        board.scrumEnabled = true;
        BoardFixture f(boardDocument(board, {}));
        int checked = 0;
        for (const QToolButton* button : f.page->findChildren<QToolButton*>()) {
            // Only buttons showing both an icon and a text beside it are of interest. The others
            // have nothing to keep apart.
            if (button->toolButtonStyle() != Qt::ToolButtonTextBesideIcon || button->text().isEmpty() ||
                button->icon().isNull()) {
                continue;
            }
            ++checked;
            // The gap is part of the icon's own width: for an icon 16 high, the width has to be at
            // least 16 plus kIconLabelGap. A failure reports the button's object name.
            QVERIFY2(button->iconSize().width() - button->iconSize().height() >= kIconLabelGap,
                     qPrintable(button->objectName()));
        }
        // Without a lower bound the test would pass even if the loop had skipped every button.
        QVERIFY(checked >= 8); // the tabs, the toolbar's buttons and "Configura"
    }

    void menusDrawLineIcons() {
        BoardFixture f(twoViews());
        QTest::mouseClick(find<QToolButton>(f, QStringLiteral("boardMenuButton")), Qt::LeftButton);
        QTRY_VERIFY(find(f, QStringLiteral("boardMenu")) && find(f, QStringLiteral("boardMenu"))->isVisible());
        // Each menu is closed before the next one opens, so the next click reaches its button and
        // not an open popup.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::mouseClick(find<QToolButton>(f, QStringLiteral("addView")), Qt::LeftButton);
        QTRY_VERIFY(find(f, QStringLiteral("addViewMenu")) && find(f, QStringLiteral("addViewMenu"))->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The card menu is opened by a direct call with a card id and a position, with no need to
        // find the card on screen.
        f.kanban()->openQuickMenu(QStringLiteral("a"), QPoint(300, 300));
        QTRY_VERIFY(find(f, QStringLiteral("cardQuickMenu")));
        // The first two menus are closed by now but still found by name, with their entries in
        // place.
        for (const char* name : {"boardMenu", "addViewMenu", "cardQuickMenu"}) {
            const auto items = find(f, QString::fromLatin1(name))->findChildren<MenuItem*>();
            QVERIFY(!items.isEmpty());
            for (const MenuItem* item : items) {
                // An entry needs a line icon and must carry no emoji. The entry's text names the
                // culprit on failure.
                QVERIFY2(item->lineIcon() && item->emoji().isEmpty(), qPrintable(item->text()));
            }
        }
    }

    void newCardGoesToFirstColumnAndOpens() {
        BoardFixture f(twoViews());
        QTest::mouseClick(find<QAbstractButton>(f, QStringLiteral("newCardButton")), Qt::LeftButton);
        QCOMPARE(f.store.data().cards.size(), 4);
        // The new card is expected at the end of the document's card list.
        const Ptr<Card> created = f.store.data().cards.last();
        QCOMPARE(created->status, QStringLiteral("todo"));
        // Card a holds rank 1000 in the same column, so a higher rank places the new card after
        // it.
        QVERIFY(created->rank > 1000);
        QCOMPARE(f.store.overlays().openCardId, created->id);
    }

    void deleteBoardAsksFirst_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void deleteBoardAsksFirst() {
        QFETCH(bool, confirmed);
        BoardFixture f(twoViews());
        // This only raises a request. The board stays until the request is answered.
        f.page->confirmDelete();
        // Bound by reference to the shared confirmation, so the fields are read before the answer
        // below settles the request.
        const std::optional<ConfirmRequest>& request = Confirmation::instance().pending();
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("Eliminare “Portale”?"));
        QVERIFY(
            request->message.startsWith(QStringLiteral("Verranno eliminate anche 3 card e gli sprint della board.")));
        QCOMPARE(request->confirmLabel, QStringLiteral("Elimina board"));
        QVERIFY(request->danger);
        Confirmation::instance().answer(confirmed);
        // The lookup gives null exactly when the deletion was confirmed, so one comparison covers
        // both rows.
        QCOMPARE(findBoard(f.store.data(), QStringLiteral("b1")) == nullptr, confirmed);
    }

    void duplicateBoardOpensTheCopy() {
        BoardFixture f(twoViews());
        f.page->duplicate();
        QCOMPARE(f.store.data().boards.size(), 2);
        QCOMPARE(f.store.route().page, PageId::Board);
        // The copy is appended to the boards, and the route must carry the copy's id, not b1.
        QCOMPARE(f.store.route().boardId, f.store.data().boards.last()->id);
    }

    void windowMakesOnePagePerBoard() {
        WorkspaceDocument doc = twoViews();
        // The second board is a copy with another id. Its views are still v1 and v2, so only the
        // board id tells the two pages apart.
        Board other = *doc.boards.first();
        other.id = QStringLiteral("b2");
        doc.boards.append(makeRecord<Board>(other));
        BoardFixture f(doc);
        // A second window on the same store, built by MainWindow itself, so that its own handling
        // of routes is tested.
        MainWindow window(f.store);
        window.show();
        f.store.navigate(Route::board(QStringLiteral("b1")));
        // A QPointer turns null when its object is destroyed, so the later wait can see the page
        // go without touching freed memory.
        QPointer<BoardPage> first = window.findChild<BoardPage*>();
        QVERIFY(first);
        QCOMPARE(first->boardId(), QStringLiteral("b1"));
        f.store.toast(QStringLiteral("altro stato")); // a state change on the same route keeps the page
        // Comparing addresses shows that it is the same page and not a new one for the same board.
        QCOMPARE(window.findChild<BoardPage*>(), first.data());
        f.store.navigate(Route::board(QStringLiteral("b2")));
        QTRY_VERIFY(!first);
        QCOMPARE(window.findChild<BoardPage*>()->boardId(), QStringLiteral("b2"));
        f.store.navigate(Route::home());
        QTRY_VERIFY(!window.findChild<BoardPage*>());
    }

    void doneToggleHidesCompletedCards() {
        BoardFixture f(twoViews());
        auto* toggle = find<QToolButton>(f, QStringLiteral("doneToggle"));
        QCOMPARE(toggle->text(), QStringLiteral("Mostra completate"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->text(), QStringLiteral("Completate nascoste"));
        // Only c is in the “done” column, so 3 cards become 2. As a view setting, the toggle
        // leaves the undo history empty.
        QCOMPARE(f.page->viewCards().size(), 2);
        QVERIFY(f.store.past().empty());
    }
};

// Supplies the main function that creates the application and runs the class. The class is
// declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestBoardPage)
#include "tst_boardpage.moc"
