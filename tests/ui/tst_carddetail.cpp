/*
 * Runs the application window on a board and checks the card detail panel from opening to closing,
 * along with the editing of a card's fields. Opening goes through the store: it keeps the id of
 * the open card, and the panel with its main and side columns follows that id. Tests then send
 * clicks and keys to the widgets and read the outcome back from the store's cards, undo list and
 * open id. Popovers and menus may appear later than the click that asks for them, so they are
 * waited for before use.
 */
#include "core/operations/CardOperations.h"
#include "core/query/FieldValue.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/ui/BoardTestSupport.h"
#include "tests/ui/ShellFixture.h"
#include "ui/board/kanban/KanbanColumn.h"
#include "ui/card/FieldValueView.h"
#include "ui/carddetail/CardDetail.h"
#include "ui/carddetail/CardMainColumn.h"
#include "ui/carddetail/CardSideColumn.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/shell/OverlayHost.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SearchablePicker.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The board of the board tests with a blocked column, two tags and a card template, a second board to move cards
// to, and three cards: "a" with a checklist item and a comment, "b" waiting in the blocked column, "c" done.
WorkspaceDocument detailDocument(bool scrum = false) {
    Board board = sampleBoard();
    // Index 2 makes the blocked column the third one. Card b starts in it, and the waiting box
    // test moves that card out again.
    board.statuses.insert(2, column(QStringLiteral("waiting"), QStringLiteral("blocked")));
    board.scrumEnabled = scrum;
    board.tags = {{QStringLiteral("t1"), QStringLiteral("UI"), QStringLiteral("sky"), {}},
                  {QStringLiteral("t2"), QStringLiteral("API"), QStringLiteral("mint"), {}},
                  {QStringLiteral("t3"), QStringLiteral("Doc"), QStringLiteral("rose"), {}}};
    CardTemplate bug;
    bug.id = QStringLiteral("ct1");
    bug.name = QStringLiteral("Bug");
    bug.title = QStringLiteral("Bug: ");
    board.cardTemplates = {bug};
    Board other;
    other.id = QStringLiteral("b2");
    other.title = QStringLiteral("Marketing");
    // Both columns repeat categories of the first board, so a card moved here from doing has a
    // matching column to land in, which is not the first.
    other.statuses = {column(QStringLiteral("m-todo"), QStringLiteral("todo")),
                      column(QStringLiteral("m-doing"), QStringLiteral("doing"))};
    const Ptr<Card> a = card(QStringLiteral("a"), QStringLiteral("doing"), 1000, [](Card& c) {
        c.checklist = {{QStringLiteral("k1"), QStringLiteral("Wireframe"), false, {}}};
        c.comments = {{QStringLiteral("m1"), QStringLiteral("Prima riga\nseconda riga"), 1741078800000, {}}};
    });
    const Ptr<Card> b = card(QStringLiteral("b"), QStringLiteral("waiting"), 1000,
                             [](Card& c) { c.waitingFor = QStringLiteral("Bruno: regole promo"); });
    const Ptr<Card> c = card(QStringLiteral("c"), QStringLiteral("done"), 1000);
    return DocumentBuilder().add(board).add(other).add(RecordList<Card>{a, b, c});
}

// The application window on the board page, with the card detail reached through the store.
struct DetailFixture : ShellFixture {
    explicit DetailFixture(const WorkspaceDocument& doc = detailDocument()) : ShellFixture(doc) {
        window->resize(1440, 900);
        store.navigate(Route::board(QStringLiteral("b1")));
        // Visibility and focus checks mean little until the window is on screen, so construction
        // ends by waiting for it.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    CardDetail* detail() const {
        return qobject_cast<CardDetail*>(window->overlays()->overlay(OverlayKind::CardDetail));
    }
    // Sets the open id in the store, then lets pending events run so that the panel has caught up
    // before it is returned. The panel is not told directly which card to show.
    CardDetail* open(const QString& cardId) {
        store.openCard(cardId);
        QCoreApplication::processEvents();
        return detail();
    }
    // Asks for both sides of the state: a visible panel and an id in the store. A remotely deleted
    // card keeps the id while the panel is hidden, so the id alone would not do.
    bool shown() const { return detail() && detail()->isVisible() && store.overlays().openCardId; }
    CardMainColumn* main() const { return detail()->mainColumn(); }
    CardSideColumn* side() const { return detail()->sideColumn(); }
    Ptr<Card> card(const QString& id) const { return findCard(store.data(), id); }
    QString lastLabel() const { return store.past().empty() ? QString() : store.past().back().label; }
    // Widgets may share an object name or be hidden, so this takes the first match that is on
    // screen. It gives null when there is none, which lets QTRY_VERIFY poll it until the widget
    // appears.
    template <class T = QWidget> T* visible(const QString& name) const {
        for (T* child : window->findChildren<T*>(name)) {
            if (child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    }
    // Clicks the property row's value cell, where the editor opens.
    void clickRow(const QString& key) const {
        // The label takes the first kLabelWidth pixels; 20 more put the click inside the value
        // cell. The row must exist for the card now in the panel.
        PropertyRow* row = side()->row(key);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(PropertyRow::kLabelWidth + 20, row->height() / 2));
    }
};

} // namespace

// Each test makes its own DetailFixture, so changes to the document, the undo list or the open id
// do not reach the next one.
class TestCardDetail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two of the five ways open the existing card a; the other three make a card first, which the
    // card counts in the test tell apart.
    void everyWayIntoACardOpensThePanel_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("tile click") << "tile";
        QTest::newRow("Nuova") << "new";
        QTest::newRow("m+N") << "key";
        QTest::newRow("Apri card") << "quick";
        QTest::newRow("Nuova da template") << "template";
    }

    void everyWayIntoACardOpensThePanel() {
        QFETCH(QString, way);
        DetailFixture f;
        QVERIFY(!f.shown());
        const qsizetype before = f.store.data().cards.size();
        if (way == u"tile" || way == u"quick") {
            ColumnBody* body = nullptr;
            // The body holding card a has to be found among the columns; indexOf() is negative
            // where the card is absent. Hidden bodies are passed over because a click on them
            // would prove nothing.
            for (ColumnBody* each : f.window->findChildren<ColumnBody*>()) {
                if (each->isVisible() && each->indexOf(QStringLiteral("a")) >= 0) {
                    body = each;
                }
            }
            QVERIFY(body);
            const QPoint centre = body->tileRect(body->indexOf(QStringLiteral("a"))).center().toPoint();
            if (way == u"tile") {
                QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, centre);
            } else {
                // A context menu request is an event of its own in Qt, so it is built by hand with
                // the local and the global position and delivered directly to the viewport.
                QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, body->viewport()->mapToGlobal(centre));
                QApplication::sendEvent(body->viewport(), &menu);
                QTRY_VERIFY(f.visible(QStringLiteral("quickOpen")));
                QTest::mouseClick(f.visible(QStringLiteral("quickOpen")), Qt::LeftButton);
            }
        } else if (way == u"new") {
            QTest::mouseClick(f.visible(QStringLiteral("newCardButton")), Qt::LeftButton);
        } else if (way == u"key") {
            f.window->activateWindow();
            // Keys go to the focused widget, as they would from a keyboard; with no focus the
            // window takes them, because keyClick() needs a widget.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : f.window.get(), Qt::Key_N, Qt::ControlModifier);
        } else {
            QTest::mouseClick(f.visible(QStringLiteral("newFromTemplate")), Qt::LeftButton);
            QTRY_VERIFY(f.visible(QStringLiteral("templateMenu")));
            MenuItem* item = f.visible(QStringLiteral("templateMenu"))->findChildren<MenuItem*>().first();
            QTest::mouseClick(item, Qt::LeftButton);
        }
        QTRY_VERIFY(f.shown());
        const QString expected =
            way == u"tile" || way == u"quick" ? QStringLiteral("a") : f.store.data().cards.last()->id;
        QCOMPARE(f.detail()->cardId(), expected);
        QCOMPARE(f.store.data().cards.size(), before + (way == u"tile" || way == u"quick" ? 0 : 1));
        QCOMPARE(f.main()->titleField()->text(), f.card(expected)->title);
        // A card without a title should be ready for typing. Card a has a title, so the two rows
        // that open it skip this check.
        if (f.card(expected)->title.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), f.main()->titleField());
        }
    }

    void closesOnEscapeCloseButtonAndDeletion_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape in the title") << "escape";
        QTest::newRow("close button") << "button";
        QTest::newRow("delete from the actions") << "delete";
        QTest::newRow("navigation") << "navigate";
    }

    void closesOnEscapeCloseButtonAndDeletion() {
        QFETCH(QString, how);
        DetailFixture f;
        f.open(QStringLiteral("a"));
        QVERIFY(f.shown());
        if (how == u"escape") {
            // Escape is sent to the title field itself, so closing has to work from within an
            // input that has the focus.
            f.main()->titleField()->setFocus();
            QTest::keyClick(f.main()->titleField(), Qt::Key_Escape);
        } else if (how == u"button") {
            QTest::mouseClick(f.visible(QStringLiteral("cardClose")), Qt::LeftButton);
        } else if (how == u"delete") {
            QTest::mouseClick(f.detail()->actionsButton(), Qt::LeftButton);
            QTRY_VERIFY(f.visible(QStringLiteral("detailDelete")));
            QCOMPARE(static_cast<MenuItem*>(f.visible(QStringLiteral("detailDelete")))->text(),
                     QStringLiteral("Elimina card"));
            QTest::mouseClick(f.visible(QStringLiteral("detailDelete")), Qt::LeftButton);
            // The card is gone right after the click, with no confirmation in between.
            QVERIFY(!f.card(QStringLiteral("a")));
        } else {
            f.store.navigate(Route::home());
        }
        // However the panel was closed, the id is cleared, while the panel object stays around
        // hidden and can still be asked for its state.
        QTRY_VERIFY(!f.store.overlays().openCardId);
        QVERIFY(!f.detail()->isVisible());
    }

    void aPopoverClosesBeforeThePanel() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        f.clickRow(QStringLiteral("priority"));
        QTRY_VERIFY(Popover::anyOpen());
        // The first Escape is taken by the popover and must not reach the panel, so shown() is
        // checked before a second one is sent. By then the focus may be nowhere, which makes the
        // window the fallback target.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!Popover::anyOpen());
        QVERIFY(f.shown());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!f.store.overlays().openCardId);
    }

    void aMissingCardShowsNothingAndComesBack() {
        // A colleague deletes the open card: the open id stays and the panel hides; the card coming back shows it.
        DetailFixture f;
        f.open(QStringLiteral("c"));
        // The pointer keeps the deleted card's data alive, so that an equal card with the same id
        // can be added back.
        const Ptr<Card> removed = f.card(QStringLiteral("c"));
        f.store.applyRemotePatch([](DocumentDraft& draft) { draft.remove<Card>(QStringLiteral("c")); });
        // Unlike a deletion from the panel's own menu, a remote one leaves the id in place. That
        // id is what brings the panel back when the card returns, without another openCard().
        QCOMPARE(f.store.overlays().openCardId, QStringLiteral("c"));
        QVERIFY(!f.detail()->isVisible());
        f.store.applyRemotePatch([removed](DocumentDraft& draft) { draft.add(*removed); });
        QTRY_VERIFY(f.detail()->isVisible());
        QVERIFY(f.detail()->isOpen());
    }

    void typingTheTitleIsOneUndoStep() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        InlineField* title = f.main()->titleField();
        title->setFocus();
        // Selecting the old text makes the first key replace it. The twelve characters typed are
        // merged, so one undo below goes straight back to the old title.
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Nuovo titolo"));
        QCOMPARE(f.card(QStringLiteral("a"))->title, QStringLiteral("Nuovo titolo"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Titolo card"));
        // The board behind shows the new title too.
        f.store.undo();
        QCOMPARE(f.card(QStringLiteral("a"))->title, QStringLiteral("a"));
        // An outside change reaches the field once it has no focus.
        title->clearFocus();
        f.store.redo();
        QCOMPARE(title->text(), QStringLiteral("Nuovo titolo"));
    }

    void waitingBoxFollowsTheColumn() {
        DetailFixture f;
        f.open(QStringLiteral("b"));
        QVERIFY(f.main()->waitingBox()->isVisible());
        QCOMPARE(f.main()->waitingField()->text(), QStringLiteral("Bruno: regole promo"));
        // Leaving the blocked column does more than hide the box: the text in waitingFor is
        // removed from the card itself.
        setCardStatus(f.store, QStringLiteral("b"), QStringLiteral("doing"));
        QVERIFY(!f.main()->waitingBox()->isVisible());
        QCOMPARE(f.card(QStringLiteral("b"))->waitingFor, QString());
        QVERIFY(f.detail()->findChild<QLabel*>(QStringLiteral("cardWhere"))->text().endsWith(QStringLiteral("DOING")));
    }

    void sprintRowOnlyWithScrum_data() {
        QTest::addColumn<bool>("scrum");
        QTest::newRow("scrum") << true;
        QTest::newRow("no scrum") << false;
    }

    void sprintRowOnlyWithScrum() {
        QFETCH(bool, scrum);
        DetailFixture f(detailDocument(scrum));
        f.open(QStringLiteral("a"));
        // row() gives null when the panel has no such row, so its presence must equal the flag.
        // The ordered list below has twelve keys with scrum and eleven without.
        QCOMPARE(f.side()->row(QStringLiteral("sprint")) != nullptr, scrum);
        QStringList keys;
        for (PropertyRow* row : f.side()->rows()) {
            keys.append(row->fieldKey());
        }
        QStringList expected = {"status", "owner", "priority",  "type",    "points",    "sprint",
                                "epic",   "tags",  "startDate", "dueDate", "createdAt", "updatedAt"};
        if (!scrum) {
            expected.removeOne(QStringLiteral("sprint"));
        }
        QCOMPARE(keys, expected);
    }

    void checklistEditsAreStepsOfTheirOwn() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        ChecklistRow* row = f.main()->checklistRows().first();
        row->field()->setFocus();
        // End moves the caret behind the existing text, so Wireframe becomes Wireframe v2 and is
        // not typed over.
        QTest::keyClick(row->field(), Qt::Key_End);
        QTest::keyClicks(row->field(), QStringLiteral(" v2"));
        QCOMPARE(f.card(QStringLiteral("a"))->checklist.first().text, QStringLiteral("Wireframe v2"));
        // The count after typing is the baseline, so the test does not depend on how many steps
        // the typing took.
        const std::size_t afterTyping = f.store.past().size();
        QTest::mouseClick(row->box(), Qt::LeftButton);
        QVERIFY(f.card(QStringLiteral("a"))->checklist.first().done);
        QCOMPARE(f.store.past().size(), afterTyping + 1);
        QCOMPARE(f.lastLabel(), QStringLiteral("Checklist"));
        // Undo clears the tick but leaves the typed text, which shows that the two edits were not
        // merged even though they touch the same checklist.
        f.store.undo();
        QCOMPARE(f.card(QStringLiteral("a"))->checklist.first().text, QStringLiteral("Wireframe v2"));
        QVERIFY(!f.card(QStringLiteral("a"))->checklist.first().done);

        // A new item from its field, which empties for the next one.
        QLineEdit* add = f.main()->newItemField();
        add->setFocus();
        // The spaces around Test are trimmed: the new item stores four characters.
        QTest::keyClicks(add, QStringLiteral("  Test  "));
        QTest::keyClick(add, Qt::Key_Return);
        QCOMPARE(f.card(QStringLiteral("a"))->checklist.size(), 2);
        QCOMPARE(f.card(QStringLiteral("a"))->checklist.last().text, QStringLiteral("Test"));
        QCOMPARE(add->text(), QString());
        QCOMPARE(f.main()->checklistRows().size(), 2);
    }

    void removingAsksNothingAndUndoRestores_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("checklist item") << "item";
        QTest::newRow("comment") << "comment";
    }

    void removingAsksNothingAndUndoRestores() {
        QFETCH(QString, what);
        DetailFixture f;
        f.open(QStringLiteral("a"));
        const Ptr<Card> before = f.card(QStringLiteral("a"));
        if (what == u"item") {
            ChecklistRow* row = f.main()->checklistRows().first();
            // The remove button is not taken to be visible at the start: pointer and focus are
            // brought to the row, and the test waits for the button before clicking it.
            QTest::mouseMove(row);
            row->field()->setFocus();
            QTRY_VERIFY(row->removeButton()->isVisible());
            QTest::mouseClick(row->removeButton(), Qt::LeftButton);
            QVERIFY(f.card(QStringLiteral("a"))->checklist.isEmpty());
        } else {
            auto* remove = f.visible<QToolButton>(QStringLiteral("commentDelete"));
            QVERIFY(remove);
            QCOMPARE(remove->accessibleName(), QStringLiteral("Elimina commento"));
            QTest::mouseClick(remove, Qt::LeftButton);
            QVERIFY(f.card(QStringLiteral("a"))->comments.isEmpty());
            QVERIFY(!f.visible(QStringLiteral("comment:m1")));
        }
        // No confirmation may have opened. The panel is itself a modal, so finding it on top is
        // fine; another modal there would be a question to the user.
        QVERIFY(!Modal::topmost(f.window.get()) || Modal::topmost(f.window.get()) == f.detail());
        f.store.undo();
        QCOMPARE(f.card(QStringLiteral("a"))->checklist, before->checklist);
        QCOMPARE(f.card(QStringLiteral("a"))->comments, before->comments);
    }

    void commentsAreSentWithTheModifierAndEnter() {
        DetailFixture f;
        f.open(QStringLiteral("c"));
        QPlainTextEdit* field = f.main()->commentField();
        // Just the end of the hint is compared, which leaves the name of the modifier before the
        // plus open.
        QVERIFY(field->placeholderText().contains(QStringLiteral("+Invio per inviare")));
        QVERIFY(!f.main()->commentButton()->isVisible());
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("   "));
        QVERIFY(!f.main()->commentButton()->isVisible());
        QTest::keyClicks(field, QStringLiteral("Fatto"));
        QVERIFY(f.main()->commentButton()->isVisible());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(f.card(QStringLiteral("c"))->comments.isEmpty()); // Enter alone breaks the line
        // By now the field holds three spaces, Fatto and a line break. Sending trims both ends,
        // stores Fatto and empties the field.
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(f.card(QStringLiteral("c"))->comments.size(), 1);
        QCOMPARE(f.card(QStringLiteral("c"))->comments.first().text, QStringLiteral("Fatto"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Commento"));
        QCOMPARE(field->toPlainText(), QString());
        QTRY_VERIFY(f.visible(QStringLiteral("comment:") + f.card(QStringLiteral("c"))->comments.first().id));
    }

    void activityToggleShowsNewestFirst() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        setCardStatus(f.store, QStringLiteral("a"), QStringLiteral("todo"));
        setCardStatus(f.store, QStringLiteral("a"), QStringLiteral("done"));
        auto* toggle = f.visible<QToolButton>(QStringLiteral("activityToggle"));
        QCOMPARE(toggle->text(), QStringLiteral("Mostra attività"));
        QVERIFY(!f.visible(QStringLiteral("activity")));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->text(), QStringLiteral("Nascondi attività"));
        QWidget* activity = f.visible(QStringLiteral("activity"));
        QVERIFY(activity);
        QStringList texts;
        for (QLabel* label : activity->findChildren<QLabel*>()) {
            // Labels that do not begin with Stato are left out, so that just the status lines are
            // compared, in the order of the widget's children.
            if (label->text().startsWith(QStringLiteral("Stato"))) {
                texts.append(label->text());
            }
        }
        QCOMPARE(texts, QStringList({QStringLiteral("Stato: TODO → DONE"), QStringLiteral("Stato: DOING → TODO")}));
        // Done now: the side column ends with when.
        QVERIFY(f.visible<QLabel>(QStringLiteral("cardCompleted")));
        QCOMPARE(f.visible<QLabel>(QStringLiteral("cardCompleted"))->text(),
                 QStringLiteral("Completata oggi alle 10:00"));
    }

    void movingToAnotherBoardKeepsThePanel() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        QTest::mouseClick(f.detail()->actionsButton(), Qt::LeftButton);
        QTRY_VERIFY(f.visible(QStringLiteral("detailMove")));
        QTest::mouseClick(f.visible(QStringLiteral("detailMove")), Qt::LeftButton);
        QTRY_VERIFY(f.visible(QStringLiteral("detailMoveTo:b2")));
        QVERIFY(!f.visible(QStringLiteral("detailMoveTo:b1")));
        QTest::mouseClick(f.visible(QStringLiteral("detailMoveTo:b2")), Qt::LeftButton);
        QCOMPARE(f.card(QStringLiteral("a"))->boardId, QStringLiteral("b2"));
        QVERIFY(f.shown());
        QCOMPARE(f.detail()->findChild<QLabel*>(QStringLiteral("cardWhere"))->text(),
                 QStringLiteral("Marketing  ·  M-DOING"));
        QCOMPARE(f.store.toasts().last().text, QStringLiteral("Spostata in “Marketing”"));
    }

    void storyPoints_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("stored");
        // An empty button column means the value is typed instead. Null and 0 are separate
        // outcomes: the dash button removes the value, while Enter in the empty field writes 0.
        // The last row uses a decimal comma, so 4,5 must be read as 4.5.
        QTest::newRow("a Fibonacci button") << "points:8"
                                            << "" << QJsonValue(8);
        QTest::newRow("– clears") << "pointsNone"
                                  << "" << QJsonValue(QJsonValue::Null);
        QTest::newRow("Enter in the empty field stores 0") << ""
                                                           << "" << QJsonValue(0);
        QTest::newRow("another value") << ""
                                       << "4,5" << QJsonValue(4.5);
    }

    void storyPoints() {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QJsonValue, stored);
        DetailFixture f;
        // A first value of 3 gives the editor a current button to highlight, and makes each row a
        // real change: to 8, to nothing, to 0 or to 4.5.
        updateCard(f.store, QStringLiteral("a"), QStringLiteral("x"), [](Card& c, DocumentDraft&) { c.points = 3; });
        f.open(QStringLiteral("a"));
        f.clickRow(QStringLiteral("points"));
        QTRY_VERIFY(f.visible(QStringLiteral("storyPointsEditor")));
        // The current value is the primary button, and takes the focus.
        auto* three = f.visible<Button>(QStringLiteral("points:3"));
        QCOMPARE(three->style(), Button::Style::Primary);
        QTRY_COMPARE(QApplication::focusWidget(), three);
        if (!button.isEmpty()) {
            QTest::mouseClick(f.visible(button), Qt::LeftButton);
        } else {
            auto* other = f.visible<QLineEdit>(QStringLiteral("pointsOther"));
            QCOMPARE(other->placeholderText(), QStringLiteral("Altro valore…"));
            other->setFocus();
            QTest::keyClicks(other, typed);
            QTest::keyClick(other, Qt::Key_Return);
        }
        const Nullable<double> points = f.card(QStringLiteral("a"))->points;
        // Wrapping the number in a QJsonValue keeps an unset value apart from 0.
        QCOMPARE(points ? QJsonValue(*points) : QJsonValue(QJsonValue::Null), stored);
        QCOMPARE(f.lastLabel(), QStringLiteral("Modifica card"));
        QTRY_VERIFY(!f.visible(QStringLiteral("storyPointsEditor")));
    }

    void tagsPickerStaysOpenAndCreates() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        f.clickRow(QStringLiteral("tags"));
        QTRY_VERIFY(f.visible(QStringLiteral("multipleChoiceEditor")));
        auto* picker = f.visible<SearchablePicker>(QStringLiteral("multipleChoiceEditor"));
        // Enter picks the highlighted option, Down moves the highlight: two toggles in a row.
        QWidget* search = picker->findChild<QLineEdit*>(QStringLiteral("pickerSearch"));
        QTest::keyClick(search, Qt::Key_Return);
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Return);
        // The picker opens with t1 highlighted: the first Enter adds it, Down and Enter add t2.
        // The next Up and Enter act on t1 again and take it off, leaving t2.
        QCOMPARE(f.card(QStringLiteral("a"))->tags, QStringList({QStringLiteral("t1"), QStringLiteral("t2")}));
        QVERIFY(picker->isVisible());
        QTest::keyClick(search, Qt::Key_Up);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(f.card(QStringLiteral("a"))->tags, QStringList({QStringLiteral("t2")}));
        // Creating adds the tag to the board and to the card, still open.
        QTest::keyClicks(search, QStringLiteral("Urgente"));
        QTest::keyClick(search, Qt::Key_Return);
        const Ptr<Board> board = findBoard(f.store.data(), QStringLiteral("b1"));
        // No tag is called Urgente, so Enter creates it: the three tags become four, and the card
        // refers to the new one by its id, after t2.
        QCOMPARE(board->tags.size(), 4);
        QCOMPARE(board->tags.last().value, QStringLiteral("Urgente"));
        QCOMPARE(f.card(QStringLiteral("a"))->tags, QStringList({QStringLiteral("t2"), board->tags.last().id}));
        QCOMPARE(f.lastLabel(), QStringLiteral("Nuova etichetta"));
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->query(), QString());
    }

    void singleChoiceAndDates_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("stored");
        // Dates count from the fixture's day, 4 March 2025: tomorrow is 5 March and two weeks on
        // is 18 March. An empty entry picks the none row, and an empty stored value means the
        // field was cleared.
        QTest::newRow("priority") << "priority"
                                  << "high"
                                  << "high";
        QTest::newRow("priority none") << "priority"
                                       << ""
                                       << "";
        QTest::newRow("due tomorrow") << "dueDate"
                                      << "dateTomorrow"
                                      << "2025-03-05";
        QTest::newRow("start in two weeks") << "startDate"
                                            << "dateInTwoWeeks"
                                            << "2025-03-18";
        QTest::newRow("due removed") << "dueDate"
                                     << "dateRemove"
                                     << "";
    }

    void singleChoiceAndDates() {
        QFETCH(QString, key);
        QFETCH(QString, entry);
        QFETCH(QString, stored);
        DetailFixture f;
        // Both fields get a value first, so that clearing them has something to remove and high
        // replaces low.
        updateCard(f.store, QStringLiteral("a"), QStringLiteral("x"), [](Card& c, DocumentDraft&) {
            c.priority = QStringLiteral("low");
            c.dueDate = QStringLiteral("2025-03-10");
        });
        f.open(QStringLiteral("a"));
        f.clickRow(key);
        QTRY_VERIFY(Popover::anyOpen());
        if (key == u"priority") {
            auto* picker = f.visible<SearchablePicker>(QStringLiteral("choiceEditor"));
            QVERIFY(picker);
            // Starts from the none row and swaps it for the option whose id equals the entry, if
            // the list has one. The index into listed() is used for the option widgets as well, so
            // both must be in the same order.
            QWidget* row = picker->findChild<QWidget*>(QStringLiteral("pickerNone"));
            const QList<PickerOption> listed = picker->listed();
            for (qsizetype i = 0; i < listed.size(); ++i) {
                if (listed[i].id == entry) {
                    row = picker->findChildren<QWidget*>(QStringLiteral("pickerOption")).at(i);
                }
            }
            QVERIFY(row);
            QTest::mouseClick(row, Qt::LeftButton);
        } else {
            QTest::mouseClick(f.visible(entry), Qt::LeftButton);
        }
        // Reading by key lets one check serve priority and both dates; an empty value is turned
        // into an empty string to match the table.
        const FieldValue value = fieldValue(*f.card(QStringLiteral("a")), key);
        QCOMPARE(value.isEmpty() ? QString() : value.toText(), stored);
        QTRY_VERIFY(!Popover::anyOpen());
        QVERIFY(f.shown());
    }

    void propertyFromThePanelReachesEveryCard() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        QTest::mouseClick(f.visible(QStringLiteral("addProperty")), Qt::LeftButton);
        QTRY_VERIFY(f.visible(QStringLiteral("propertyName")));
        QLineEdit* name = f.visible<QLineEdit>(QStringLiteral("propertyName"));
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Return); // blank: nothing
        QVERIFY(findBoard(f.store.data(), QStringLiteral("b1"))->properties.isEmpty());
        // The surrounding spaces are trimmed, so the name is stored as Budget, and the type comes
        // out as text without being chosen.
        QTest::keyClicks(name, QStringLiteral(" Budget "));
        QTest::keyClick(name, Qt::Key_Return);
        const Ptr<Board> board = findBoard(f.store.data(), QStringLiteral("b1"));
        QCOMPARE(board->properties.size(), 1);
        QCOMPARE(board->properties.first().name, QStringLiteral("Budget"));
        QCOMPARE(board->properties.first().type, QStringLiteral("text"));
        // Rows of custom properties are keyed by p: and the property id, while the card's props
        // use the bare id, as the last check shows.
        const QString key = QStringLiteral("p:") + board->properties.first().id;
        QVERIFY(f.side()->row(key));
        // The property belongs to the board, so a card that was not open when it was made has the
        // row too.
        f.open(QStringLiteral("c"));
        QVERIFY(f.side()->row(key));
        // An empty text property is written from its field.
        f.clickRow(key);
        QTRY_VERIFY(f.visible(QStringLiteral("valueEditorField")));
        auto* field = f.visible<QLineEdit>(QStringLiteral("valueEditorField"));
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("  1200 EUR "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.card(QStringLiteral("c"))->props.value(board->properties.first().id).toString(),
                 QStringLiteral("1200 EUR"));
    }

    void keyboardReachesThePropertyEditors() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        PropertyRow* row = f.side()->row(QStringLiteral("type"));
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Return);
        QTRY_VERIFY(f.visible(QStringLiteral("choiceEditor")));
        // The creation date is read-only here, so its row takes no focus; NoFocus is zero, which
        // is what the negation tests.
        QVERIFY(!f.side()->row(QStringLiteral("createdAt"))->focusPolicy());
    }

    void tabWalksThroughThePanel() {
        DetailFixture f;
        f.open(QStringLiteral("a"));
        f.main()->titleField()->setFocus();
        QStringList walked;
        // The cap of 40 presses ends the walk if addProperty is never reached; the search below
        // then fails and prints the path walked.
        for (int i = 0; i < 40 && !walked.contains(QStringLiteral("addProperty")); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(QApplication::focusWidget()->objectName());
        }
        const QStringList landmarks = {"cardDescription", "checklistNew",     "commentField",
                                       "property:status", "property:dueDate", "addProperty"};
        // Starting at -1 lets the first search begin at index 0. Each later one begins just past
        // the previous hit, so other widgets may lie between landmarks but their order must hold.
        // A missing landmark gives -1, which is not greater than at and fails.
        qsizetype at = -1;
        for (const QString& landmark : landmarks) {
            const qsizetype found = walked.indexOf(landmark, at + 1);
            QVERIFY2(found > at, qPrintable(landmark + QStringLiteral(" not reached in order: ") + walked.join(u' ')));
            at = found;
        }
        // Read-only rows are passed over.
        QVERIFY(!walked.contains(QStringLiteral("property:createdAt")));
    }

    void descriptionEditorIsNewPerCard() {
        DetailFixture f;
        updateCard(f.store, QStringLiteral("a"), QStringLiteral("x"),
                   [](Card& c, DocumentDraft&) { c.description = QStringLiteral("<p>Uno</p>"); });
        f.open(QStringLiteral("a"));
        RichTextEditor* first = f.main()->descriptionEditor();
        QCOMPARE(first->value(), QStringLiteral("<p>Uno</p>"));
        // QPointer turns null when its object is destroyed, which a plain pointer would not show.
        // It proves that switching cards deletes the old editor instead of refilling it, so first
        // must not be used once the next card is open.
        QPointer<RichTextEditor> watch(first);
        f.open(QStringLiteral("c"));
        QVERIFY(!watch);
        QCOMPARE(f.main()->descriptionEditor()->value(), QString());
        f.main()->descriptionEditor()->setFocus();
        QTest::keyClicks(f.main()->descriptionEditor(), QStringLiteral("Due"));
        // Plain typing is stored as markup, with Due wrapped in a paragraph.
        QCOMPARE(f.card(QStringLiteral("c"))->description, QStringLiteral("<p>Due</p>"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Descrizione"));
    }
};

QTEST_MAIN(TestCardDetail)
#include "tst_carddetail.moc"
