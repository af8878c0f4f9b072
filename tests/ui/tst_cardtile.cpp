/*
 * Checks card tiles in two ways. The drawing tests build a document, a field list and a
 * CardContext by hand, paint or measure without a window, and compare the reported tooltips,
 * heights and widths. The menu tests right-click card "a" in a BoardFixture window, press a button
 * of the quick menu found by its object name, and then read the outcome from the store: the card,
 * the newest history label, the toasts. In the data tables a CardSetup closure changes a default
 * card, so a row states just what differs from it.
 */
#include "core/domain/Vocabularies.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/card/CardTile.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/Popover.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

using CardSetup = std::function<void(Card&)>;

// The sample board with a "blocked" column and exactly one tag. The tag list is assigned, not
// appended to, so "t1" is the one id that resolves and an id such as "gone" stands for a deleted
// tag.
Board tileBoard() {
    Board board = sampleBoard();
    Column blocked = column(QStringLiteral("blocked"), QStringLiteral("blocked"));
    board.statuses.append(blocked);
    board.tags = {ChoiceOption{QStringLiteral("t1"), QStringLiteral("Backend"), QStringLiteral("mint"), {}}};
    return board;
}

// The tile's tooltips in drawing order, and its height, as the kanban draws it.
struct DrawnTile {
    QStringList tooltips;
    qreal height = 0;
};

// Paints a card and then measures it with the same context, visible fields and width, so both
// results describe the same tile. The document holds one person, "u1"; another owner id therefore
// points to nobody.
DrawnTile drawTile(const CardSetup& setup, const QStringList& visible) {
    const Board board = tileBoard();
    WorkspaceDocument doc = boardDocument(board, {});
    Person owner;
    owner.id = QStringLiteral("u1");
    owner.name = QStringLiteral("Anna Rossi");
    doc.people = {makeRecord<Person>(owner)};
    const QList<FieldDef> fields = boardFields(board, doc);
    // The context holds bare pointers to these locals, so the document, board and fields must stay
    // alive until the last tile call below.
    const CardContext context{&doc, &board, &fields, &systemClock()};
    Card c;
    c.id = QStringLiteral("c1");
    c.boardId = board.id;
    c.title = QStringLiteral("Titolo");
    c.status = QStringLiteral("todo");
    setup(c);
    // Gives the painter a device to work on. The pixels are not read afterwards; what counts is
    // the list of spots that paint fills in.
    QImage image(400, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QList<PaintedSpot> spots;
    tile::paint(painter, QRectF(0, 0, 270, 0), c, context, visible, {}, &spots);
    DrawnTile drawn;
    for (const PaintedSpot& spot : spots) {
        drawn.tooltips.append(spot.tooltip);
    }
    // 270 repeats the width of the painted rectangle, whose own height is 0. The two widths must
    // be changed together.
    drawn.height = tile::height(c, context, visible, 270);
    return drawn;
}

// A board page whose card "a" sits in `status`; `me` marks a person as the user.
WorkspaceDocument menuDocument(const QString& status, bool me, const CardSetup& setup = {}) {
    WorkspaceDocument doc = boardDocument(sampleBoard(), {card(QStringLiteral("a"), status, 1000, setup)});
    Person person;
    person.id = QStringLiteral("u1");
    person.name = QStringLiteral("Giulia");
    // Without `me` the flag keeps its default instead of being set to false, as for a person
    // nobody has marked.
    if (me) {
        person.isMe = true;
    }
    doc.people = {makeRecord<Person>(person)};
    return doc;
}

// Right-clicks card "a" and returns the quick menu.
Popover* openQuickMenu(BoardFixture& f, const QString& status) {
    // The event goes to the column's viewport, with the tile's centre as its position, so the
    // position alone tells which card was meant. sendEvent delivers it before returning, which is
    // why the menu can be looked up straight away; the result is null if none was opened.
    QWidget* viewport = f.body(status)->viewport();
    const QPoint at = f.tileCentre(status, QStringLiteral("a"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return f.window->findChild<Popover*>(QStringLiteral("cardQuickMenu"));
}

} // namespace

class TestCardTile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each data row as well as each plain test. Setting the variable
    // outright keeps a value inherited from the shell from changing the result.
    void init() { qputenv("VELARO_REDUCED_MOTION", "0"); }

    void tooltipsOfTheMetaRow_data() {
        QTest::addColumn<CardSetup>("setup");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("tooltips");
        const CardSetup comments = [](Card& c) {
            c.comments = {CardComment{QStringLiteral("m1"), QStringLiteral("ok"), 0, {}}};
        };
        // The visible list is empty on purpose: the comment mark does not depend on the chosen
        // fields.
        QTest::newRow("comments show with no field visible") << comments << QStringList() << QStringList{"Commenti"};
        QTest::newRow("points and owner when visible") << CardSetup([](Card& c) {
            c.points = 3.0;
            c.ownerId = QStringLiteral("u1");
        }) << QStringList{"points", "owner"} << QStringList{"Story point", "Anna Rossi"};
        // A dangling id must leave no spot at all, not one with an empty tooltip, hence the empty
        // expected list.
        QTest::newRow("owner that no longer exists is left out")
            << CardSetup([](Card& c) { c.ownerId = QStringLiteral("gone"); }) << QStringList{"owner"} << QStringList();
        QTest::newRow("empty checklist shows nothing")
            << CardSetup([](Card&) {}) << QStringList{"checklist"} << QStringList();
        // The description mark comes last and appears although only "type" and "checklist" are
        // visible. The expected list is in drawing order, so moving a mark on the tile changes
        // this row.
        QTest::newRow("checklist, description, type emoji") << CardSetup([](Card& c) {
            c.type = QStringLiteral("bug");
            c.description = QStringLiteral("<p>Passi</p>");
            c.checklist = {ChecklistItem{QStringLiteral("k1"), QStringLiteral("uno"), true, {}}};
        }) << QStringList{"type", "checklist"} << QStringList{"Bug", "Checklist", "Ha una descrizione"};
    }

    void tooltipsOfTheMetaRow() {
        QFETCH(CardSetup, setup);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, tooltips);
        QCOMPARE(drawTile(setup, visible).tooltips, tooltips);
    }

    void rowsAppearOnlyWhenTheyHaveSomethingToShow_data() {
        QTest::addColumn<CardSetup>("setup");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<bool>("taller");
        // The waiting box needs both a blocked column and a text. This row has both, and each of
        // the next two takes one away.
        QTest::newRow("blocked with a waiting text shows the box") << CardSetup([](Card& c) {
            c.status = QStringLiteral("blocked");
            c.waitingFor = QStringLiteral("Risposta del cliente");
        }) << QStringList() << true;
        QTest::newRow("blocked without waiting text shows no box")
            << CardSetup([](Card& c) { c.status = QStringLiteral("blocked"); }) << QStringList() << false;
        QTest::newRow("waiting text outside a blocked column shows no box")
            << CardSetup([](Card& c) { c.waitingFor = QStringLiteral("Risposta"); }) << QStringList() << false;
        QTest::newRow("a tag of the board")
            << CardSetup([](Card& c) { c.tags = {QStringLiteral("t1")}; }) << QStringList{"tags"} << true;
        QTest::newRow("a tag deleted from the board")
            << CardSetup([](Card& c) { c.tags = {QStringLiteral("gone")}; }) << QStringList{"tags"} << false;
        // All three date fields are switched on and the start date has a value, yet the tile must
        // not grow.
        QTest::newRow("start and creation dates never show")
            << CardSetup([](Card& c) { c.startDate = QStringLiteral("2025-03-01"); })
            << QStringList{"startDate", "createdAt", "updatedAt"} << false;
    }

    void rowsAppearOnlyWhenTheyHaveSomethingToShow() {
        QFETCH(CardSetup, setup);
        QFETCH(QStringList, visible);
        QFETCH(bool, taller);
        // The plain card is drawn with the same visible fields, so a difference in height can come
        // only from the setup. For the tag "t1" the tile must be higher than this baseline, for
        // "gone" it must not.
        const qreal plain = drawTile([](Card&) {}, visible).height;
        QCOMPARE(drawTile(setup, visible).height > plain, taller);
    }

    void fieldValueRenderer_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<CardSetup>("setup");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("empty value without placeholder") << "dueDate" << CardSetup([](Card&) {}) << "" << false;
        // Same empty due date as the row above; the placeholder alone turns a width of 0 into a
        // positive one.
        QTest::newRow("empty value with placeholder") << "dueDate" << CardSetup([](Card&) {}) << "Vuoto" << true;
        QTest::newRow("owner that no longer exists")
            << "owner" << CardSetup([](Card& c) { c.ownerId = QStringLiteral("gone"); }) << "" << false;
        QTest::newRow("status of a deleted column")
            << "status" << CardSetup([](Card& c) { c.status = QStringLiteral("gone"); }) << "" << false;
        QTest::newRow("existing column") << "status" << CardSetup([](Card&) {}) << "" << true;
        QTest::newRow("points") << "points" << CardSetup([](Card& c) { c.points = 5.0; }) << "" << true;
    }

    void fieldValueRenderer() {
        QFETCH(QString, key);
        QFETCH(CardSetup, setup);
        QFETCH(QString, placeholder);
        QFETCH(bool, drawn);
        const Board board = tileBoard();
        const WorkspaceDocument doc = boardDocument(board, {});
        const QList<FieldDef> fields = boardFields(board, doc);
        const CardContext context{&doc, &board, &fields, &systemClock()};
        Card c;
        c.status = QStringLiteral("todo");
        setup(c);
        // With a null painter the call serves as a measurement, and a returned width above 0 means
        // there is something to draw. The key must name one of the board's fields, as the result
        // of findField is dereferenced directly.
        const qreal width =
            paintFieldValue(nullptr, QRectF(0, 0, 300, 20), c, *findField(fields, key), context, placeholder);
        QCOMPARE(width > 0, drawn);
    }

    // Gives one view two values in a row. The first owner exists and takes up room; the second
    // does not, and the width must fall to 0 instead of keeping the size of the earlier name.
    void fieldValueViewSizesToItsValue() {
        const Board board = tileBoard();
        WorkspaceDocument doc = boardDocument(board, {});
        Person person;
        person.id = QStringLiteral("u1");
        person.name = QStringLiteral("Anna Rossi");
        doc.people = {makeRecord<Person>(person)};
        const QList<FieldDef> fields = boardFields(board, doc);
        FieldValueView view;
        view.setValue(
            doc, makeRecord<Board>(board),
            card(QStringLiteral("a"), QStringLiteral("todo"), 1000, [](Card& c) { c.ownerId = QStringLiteral("u1"); }),
            *findField(fields, u"owner"));
        QVERIFY(view.sizeHint().width() > 0);
        view.setValue(doc, makeRecord<Board>(board),
                      card(QStringLiteral("a"), QStringLiteral("todo"), 1000,
                           [](Card& c) { c.ownerId = QStringLiteral("gone"); }),
                      *findField(fields, u"owner"));
        QCOMPARE(view.sizeHint().width(), 0);
    }

    void assignToMeNeedsAUser_data() {
        QTest::addColumn<bool>("me");
        QTest::newRow("no person is the user") << false;
        QTest::newRow("a person is the user") << true;
    }

    void assignToMeNeedsAUser() {
        QFETCH(bool, me);
        BoardFixture f(menuDocument(QStringLiteral("todo"), me));
        Popover* menu = openQuickMenu(f, QStringLiteral("todo"));
        QVERIFY(menu && menu->isOpen());
        auto* assign = menu->findChild<QAbstractButton*>(QStringLiteral("quickAssignMe"));
        // Without a user the button must be absent, not just disabled: findChild then returns
        // null, which equals `me` being false.
        QCOMPARE(assign != nullptr, me);
        if (me) {
            QTest::mouseClick(assign, Qt::LeftButton);
            QCOMPARE(f.card(QStringLiteral("a"))->ownerId, QStringLiteral("u1"));
            QCOMPARE(f.store.past().back().label, QStringLiteral("Assegna a me"));
            // The menu is read after the click that closes it, so closing has to hide it and not
            // destroy it on the spot.
            QVERIFY(!menu->isVisible());
        }
    }

    void priorityChipSetsAndClears_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("result");
        QTest::newRow("another priority is set") << "medium"
                                                 << "urgent"
                                                 << "urgent";
        QTest::newRow("the current priority is cleared") << "high"
                                                         << "high"
                                                         << "";
    }

    // A priority chip works as a toggle: "urgent" on a "medium" card replaces the value, while
    // "high" on a "high" card clears it.
    void priorityChipSetsAndClears() {
        QFETCH(QString, current);
        QFETCH(QString, clicked);
        QFETCH(QString, result);
        // The closure refers to `current`, which is declared before the fixture and so outlives
        // it.
        BoardFixture f(menuDocument(QStringLiteral("todo"), false, [&](Card& c) { c.priority = current; }));
        Popover* menu = openQuickMenu(f, QStringLiteral("todo"));
        auto* chip = menu->findChild<Chip*>(QStringLiteral("quickPriority:") + clicked);
        QVERIFY(chip);
        // The current priority in its colour, the others in stone.
        QCOMPARE(menu->findChild<Chip*>(QStringLiteral("quickPriority:") + current)->color(),
                 cardPriority(current)->color.toString());
        // In the "high" row both lookups find the same chip, which must have its colour. In the
        // other row the clicked "urgent" chip is not current yet and must be stone, so this is
        // checked before the click.
        QCOMPARE(chip->color(), clicked == current ? cardPriority(current)->color.toString() : QStringLiteral("stone"));
        QTest::mouseClick(chip, Qt::LeftButton);
        // A missing priority and an empty one both read as an empty string here, so the test
        // accepts either form of cleared.
        QCOMPARE(f.card(QStringLiteral("a"))->priority.value_or(QString()), result);
        QCOMPARE(f.store.past().back().label, QStringLiteral("Priorità"));
    }

    void moveToColumnCelebratesOnlyWhenFinishing_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("celebrates");
        QTest::newRow("doing to done") << "doing"
                                       << "done" << true;
        // Both columns count as finished, so the card was done before the move and there is
        // nothing new to celebrate.
        QTest::newRow("done to another done column") << "done"
                                                     << "shipped" << false;
        QTest::newRow("done back to doing") << "done"
                                            << "doing" << false;
    }

    void moveToColumnCelebratesOnlyWhenFinishing() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, celebrates);
        BoardFixture f(menuDocument(from, false));
        Popover* menu = openQuickMenu(f, from);
        // The move buttons carry the target column's id in their object name, so `to` picks the
        // button directly.
        QTest::mouseClick(menu->findChild<QAbstractButton*>(QStringLiteral("quickMove:") + to), Qt::LeftButton);
        QCOMPARE(f.card(QStringLiteral("a"))->status, to);
        QCOMPARE(f.store.past().back().label, QStringLiteral("Cambia stato"));
        // Celebration::of gives the object belonging to this window. It is asked right after the
        // click because a flash ends by itself with time.
        QCOMPARE(Celebration::of(f.window.get()).isFlashing(), celebrates);
    }

    void linkedTodoOfUntitledCard() {
        BoardFixture f(menuDocument(QStringLiteral("todo"), false, [](Card& c) {
            c.title.clear();
            c.dueDate = QStringLiteral("2025-03-07");
        }));
        Popover* menu = openQuickMenu(f, QStringLiteral("todo"));
        QTest::mouseClick(menu->findChild<QAbstractButton*>(QStringLiteral("quickTodo")), Qt::LeftButton);
        // The count comes first because first() needs a list that is not empty.
        QCOMPARE(f.store.data().todos.size(), 1);
        const Ptr<Todo> todo = f.store.data().todos.first();
        QCOMPARE(todo->title, QStringLiteral("Card senza titolo"));
        QCOMPARE(todo->cardId, QStringLiteral("a"));
        QCOMPARE(todo->dueDate, QStringLiteral("2025-03-07"));
        QCOMPARE(f.store.toasts().last().text, QStringLiteral("Todo creato e collegato alla card"));
    }

    // A single click deletes, with no question in between; the toast offers the way back instead.
    // The card must be gone from the store and also from the order the kanban is showing.
    void deleteRemovesAtOnce() {
        BoardFixture f(menuDocument(QStringLiteral("todo"), false));
        Popover* menu = openQuickMenu(f, QStringLiteral("todo"));
        QTest::mouseClick(menu->findChild<QAbstractButton*>(QStringLiteral("quickDelete")), Qt::LeftButton);
        QVERIFY(!f.card(QStringLiteral("a")));
        QCOMPARE(f.store.toasts().last().actionLabel, QStringLiteral("Annulla"));
        QVERIFY(f.kanban()->liveOrder(QStringLiteral("todo")).isEmpty());
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCardTile)
#include "tst_cardtile.moc"
