/*
 * Opens the command palette with its shortcut in the full shell and works it by keyboard and
 * mouse. Typed text narrows the list, the arrow keys move the highlight, and Return or a click
 * runs an item. What an item did is read from the store: the route for a board, openCardId for a
 * card, an overlay flag for an action. In each case the palette's own flag must be cleared too.
 * The fixture opens the palette in its constructor, so every test starts with it already open.
 */
#include "tests/support/DocumentBuilder.h"
#include "tests/ui/ShellFixture.h"
#include "ui/palette/CommandPalette.h"
#include "ui/shell/OverlayHost.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Sets only what the palette tests look at; the other fields keep their defaults.
Card namedCard(const QString& id, const QString& title, const QString& boardId, qint64 updatedAt) {
    Card c;
    c.id = id;
    c.title = title;
    c.boardId = boardId;
    c.updatedAt = updatedAt;
    return c;
}

// Two boards and three cards, the Preventivo card the most recently updated.
WorkspaceDocument paletteDocument() {
    // Copies the built board, so that its title can be changed before it goes into the document.
    Board dealer = *board(QStringLiteral("b1"), std::nullopt);
    dealer.title = QStringLiteral("Dealer Portal");
    Board marketing = *board(QStringLiteral("b2"), std::nullopt);
    marketing.title = QStringLiteral("Marketing");
    return DocumentBuilder()
        .add(QList<Board>{dealer, marketing})
        .add(QList<Card>{namedCard(QStringLiteral("c1"), QStringLiteral("Preventivo Rossi"), QStringLiteral("b1"), 300),
                         namedCard(QStringLiteral("c2"), QStringLiteral("Newsletter"), QStringLiteral("b2"), 200),
                         namedCard(QStringLiteral("c3"), QStringLiteral("Listino"), QStringLiteral("b1"), 100)});
}

struct PaletteFixture : ShellFixture {
    PaletteFixture() : ShellFixture(paletteDocument()) {
        // Has to come before the lookup, which takes the overlay that the shortcut has just
        // opened. If the cast fails, palette stays null; the first test checks for that.
        open();
        palette = qobject_cast<CommandPalette*>(window->overlays()->overlay(OverlayKind::Palette));
    }
    // Mod+K where the keys go now.
    void open() const {
        // Without a focused widget the window itself takes the shortcut.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_K, Qt::ControlModifier);
    }
    // Reads the list afresh on each call, in the order shown, so the result follows the current
    // query.
    QStringList labels() const {
        QStringList all;
        for (int i = 0; i < palette->list()->itemCount(); ++i) {
            all.append(palette->list()->item(i)->label);
        }
        return all;
    }
    // Text, arrows and Return all go to the field, which keeps the focus while the list follows.
    void type(const QString& text) const { QTest::keyClicks(palette->field(), text); }
    void key(Qt::Key key) const { QTest::keyClick(palette->field(), key); }

    CommandPalette* palette = nullptr;
};

} // namespace

class TestPalette : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheFieldFocusedAndTheDefaultItems() {
        PaletteFixture f;
        QVERIFY(f.palette);
        QVERIFY(f.store.overlays().paletteOpen);
        QTRY_COMPARE(QApplication::focusWidget(), f.palette->field());
        // The recent cards, most recently updated first, in their own group.
        const QStringList labels = f.labels();
        const qsizetype recent = labels.indexOf(QStringLiteral("Preventivo Rossi"));
        // Covers two things: the card was found (otherwise the index is -1), and other items come
        // before the recent cards.
        QVERIFY(recent > 0);
        QCOMPARE(labels.mid(recent, 3), (QStringList{"Preventivo Rossi", "Newsletter", "Listino"}));
        QCOMPARE(f.palette->list()->item(int(recent))->section, QStringLiteral("Card recenti"));
        QCOMPARE(labels.first(), QStringLiteral("Nuova nota di call"));
        QCOMPARE(f.palette->list()->highlighted(), 0);
    }

    void typingNarrowsAndEndsStopTheHighlight() {
        PaletteFixture f;
        f.type(QStringLiteral("listino"));
        QCOMPARE(f.labels().first(), QStringLiteral("Listino"));
        QVERIFY(f.labels().size() < 5);
        // Typing appends to what is there, so the field is emptied before each new query.
        f.palette->field()->clear();
        f.type(QStringLiteral("zzzqqq"));
        QCOMPARE(f.palette->list()->itemCount(), 1); // only the question for the assistant
        f.palette->field()->clear();
        // A query this short brings no question for the assistant either, so the list is really
        // empty and shows its message.
        f.type(QStringLiteral("xq"));
        QCOMPARE(f.palette->list()->itemCount(), 0);
        QCOMPARE(f.palette->list()->emptyText(), QStringLiteral("Nessun risultato per “xq”."));

        f.palette->field()->clear();
        const int count = f.palette->list()->itemCount();
        // From item 0, count - 1 presses reach the last item and the other four must do nothing:
        // the highlight neither wraps round nor leaves the list.
        for (int i = 0; i < count + 3; ++i) {
            f.key(Qt::Key_Down);
        }
        QCOMPARE(f.palette->list()->highlighted(), count - 1);
        for (int i = 0; i < count + 3; ++i) {
            f.key(Qt::Key_Up);
        }
        QCOMPARE(f.palette->list()->highlighted(), 0);
        // A new query puts the highlight back on the first item.
        f.key(Qt::Key_Down);
        f.type(QStringLiteral("a"));
        QCOMPARE(f.palette->list()->highlighted(), 0);
    }

    void enterOnABoardGoesThere() {
        PaletteFixture f;
        f.type(QStringLiteral("marketing"));
        QCOMPARE(f.palette->list()->item(0)->label, QStringLiteral("Marketing"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.store.route(), Route::board(QStringLiteral("b2")));
        // The palette may close slightly later than the route changes, so this is retried.
        QTRY_VERIFY(!f.palette->isOpen());
        QVERIFY(!f.store.overlays().paletteOpen);
    }

    void enterOnACardOpensItOverThePage() {
        PaletteFixture f;
        f.type(QStringLiteral("preventivo"));
        QCOMPARE(f.palette->list()->item(0)->label, QStringLiteral("Preventivo Rossi"));
        f.key(Qt::Key_Return);
        QCOMPARE(f.store.overlays().openCardId, Nullable<QString>(QStringLiteral("c1")));
        // A card opens as an overlay, so the page underneath stays home.
        QCOMPARE(f.store.route(), Route::home());
        QVERIFY(!f.store.overlays().paletteOpen);
    }

    void clickRunsAndEscapeClosesOnlyThePalette() {
        PaletteFixture f;
        f.type(QStringLiteral("newsletter"));
        PaletteList* list = f.palette->list();
        // itemRect() is in list coordinates, while clicks go to the viewport. The scroll offset is
        // taken off: with the list scrolled by 40, a centre at y = 60 is clicked at 20.
        const QPoint centre = list->itemRect(0).center() - QPoint(0, list->verticalScrollBar()->value());
        QTest::mouseMove(list->viewport(), centre);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(f.store.overlays().openCardId, Nullable<QString>(QStringLiteral("c2")));
        QVERIFY(!f.store.overlays().paletteOpen);

        // Closes the card that the click opened, so that only the palette is left for Escape. The
        // same palette object is used again after reopening.
        f.store.openCard(std::nullopt);
        f.open();
        QTRY_VERIFY(f.palette->isOpen());
        f.key(Qt::Key_Escape);
        QTRY_VERIFY(!f.palette->isOpen());
        QVERIFY(!f.store.overlays().paletteOpen);
        QCOMPARE(f.store.route(), Route::home());
    }

    // Each query must put its action first, since Return is pressed without moving the highlight.
    // The second column names the flag that should be set.
    void actionsRunAfterClosing_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new todo") << "nuovo todo"
                                  << "quickTodo";
        QTest::newRow("new board") << "nuova board"
                                   << "newBoard";
        QTest::newRow("shortcuts") << "scorciatoie"
                                   << "shortcuts";
    }

    void actionsRunAfterClosing() {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        PaletteFixture f;
        f.type(query);
        f.key(Qt::Key_Return);
        const Overlays& overlays = f.store.overlays();
        QVERIFY(!overlays.paletteOpen);
        // All three flags are compared in every row, so an action that opened a second overlay as
        // well would fail.
        QCOMPARE(expected == u"quickTodo", overlays.quickTodoOpen);
        QCOMPARE(expected == u"newBoard", overlays.newBoardFor.has_value());
        QCOMPARE(expected == u"shortcuts", overlays.shortcutsOpen);
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
