/*
 * Drives the shell's main window with simulated key presses and compares the resulting store
 * state, open layers and toasts with what each key should cause. Every test builds its own
 * KeyFixture, whose boards, card and one undoable workstream give the keys something to act on.
 * The first tests check which keys the window answers and which a focused text field keeps; the
 * later ones check what Escape closes, how dialogs and toasts stack, and that the shortcut sheet
 * agrees with the key table. Confirmations go through a shared instance outside the fixture, so a
 * test that raises one also gets it answered.
 */
#include "core/operations/WorkstreamOperations.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/ui/ShellFixture.h"
#include "ui/shell/GlobalKeys.h"
#include "ui/shell/NewBoardDialog.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/ShortcutSheet.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

Column column(const QString& id, const QString& category) {
    Column c;
    c.id = id;
    c.name = id;
    c.category = category;
    return c;
}

// A board with two columns, one without any, and a workstream made by an operation (one undo step).
struct KeyFixture : ShellFixture {
    // The workstream is created after the document is in place, so its creation is the latest undo
    // step: one undo takes the count from 1 to 0 and one redo brings it back to 1.
    KeyFixture() {
        Board withColumns = *board(QStringLiteral("b1"), std::nullopt);
        withColumns.statuses = {column(QStringLiteral("ready"), QStringLiteral("todo")),
                                column(QStringLiteral("shipped"), QStringLiteral("done"))};
        Card card;
        card.id = QStringLiteral("c1");
        card.boardId = QStringLiteral("b1");
        card.status = QStringLiteral("ready");
        store.replaceWorkspace(DocumentBuilder()
                                   .add(withColumns)
                                   .add(board(QStringLiteral("b0"), std::nullopt))
                                   .add(card)
                                   .settings([](AppSettings& settings) { settings.onboarded = true; }));
        createWorkstream(store, {{QStringLiteral("name"), QStringLiteral("Vendite")}});
        // Qt's parent link gives the field to the page area, so the fixture never deletes it. It
        // has to be shown explicitly, because a child added to a visible parent stays hidden, and
        // a hidden widget cannot take the focus.
        field = new QLineEdit(window->findChild<QWidget*>(QStringLiteral("pageArea")));
        field->setObjectName(QStringLiteral("pageField"));
        field->show();
        QCoreApplication::processEvents();
    }

    // The state the keys act on, in one comparable line.
    QString describe() const {
        // Parts come in a fixed order and a closed layer adds nothing, so the home page with the
        // workstream and nothing open reads "page=home ws=1". A palette or note opened by mistake
        // lengthens the line and fails the comparison.
        QStringList parts;
        const Overlays& overlays = store.overlays();
        if (overlays.paletteOpen) {
            parts << QStringLiteral("palette");
        }
        if (overlays.quickTodoOpen) {
            parts << QStringLiteral("quickTodo");
        }
        if (overlays.shortcutsOpen) {
            parts << QStringLiteral("shortcuts");
        }
        // A card is described by status and board instead of id, so a row can be written without
        // knowing the id of a card the key creates. A card with an empty status reads "card( on
        // b0)", and "?" appears if the open id matches no card.
        if (overlays.openCardId) {
            const Ptr<Card> card = findCard(store.data(), *overlays.openCardId);
            parts << QStringLiteral("card(%1 on %2)")
                         .arg(card ? card->status : QStringLiteral("?"), card ? card->boardId : QStringLiteral("?"));
        }
        // Notes are listed whether or not they are on screen; ", shown" marks the one the route
        // points at.
        for (const Ptr<Note>& note : store.data().notes) {
            parts << QStringLiteral("note(%1%2)")
                         .arg(note->kind, store.route().noteId == note->id ? QStringLiteral(", shown") : QString());
        }
        parts << QStringLiteral("page=") + pageName(store.route().page);
        parts << QStringLiteral("ws=%1").arg(store.data().workstreams.size());
        return parts.join(u' ');
    }

    QLineEdit* field = nullptr;
};

} // namespace

class TestShellKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void globalKeys_data();
    void globalKeys();
    void textTypedInFieldIsKeptByTheFieldUndo();
    void escapeClosesOnlyTheTopmostLayer_data();
    void escapeClosesOnlyTheTopmostLayer();
    void storeOverlaysStackInTheirFixedOrder();
    void toastsStayAboveDialogs();
    void shortcutSheetListsEveryDispatchedKey();
};

void TestShellKeys::globalKeys_data() {
    QTest::addColumn<QString>("start"); // the page shown, `board:{id}` for a board
    QTest::addColumn<bool>("undoneFirst");
    QTest::addColumn<bool>("inField");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    const int ctrl = Qt::ControlModifier;
    const int meta = Qt::MetaModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // clang-format off
    QTest::newRow("m+K opens the palette") << "home" << false << false << int(Qt::Key_K) << ctrl << "palette page=home ws=1";
    QTest::newRow("Command+K opens it too") << "home" << false << false << int(Qt::Key_K) << meta << "palette page=home ws=1";
    QTest::newRow("m+K inside a field") << "home" << false << true << int(Qt::Key_K) << ctrl << "palette page=home ws=1";
    QTest::newRow("m+Shift+N writes a call note") << "home" << false << false << int(Qt::Key_N) << ctrlShift << "note(call, shown) page=notes ws=1";
    QTest::newRow("m+Shift+T opens the quick todo") << "home" << false << true << int(Qt::Key_T) << ctrlShift << "quickTodo page=home ws=1";
    QTest::newRow("m+T alone does nothing") << "home" << false << false << int(Qt::Key_T) << ctrl << "page=home ws=1";
    // Ctrl+N depends on the page shown. On b1 the new card takes the first column, ready; on b0
    // there is no column to take, so its status stays empty.
    QTest::newRow("m+N on a board opens a new card") << "board:b1" << false << false << int(Qt::Key_N) << ctrl << "card(ready on b1) page=board ws=1";
    QTest::newRow("m+N on a board without columns") << "board:b0" << false << false << int(Qt::Key_N) << ctrl << "card( on b0) page=board ws=1";
    QTest::newRow("m+N on a board, inside a field") << "board:b1" << false << true << int(Qt::Key_N) << ctrl << "card(ready on b1) page=board ws=1";
    QTest::newRow("m+N on the notes page writes a note") << "notes" << false << false << int(Qt::Key_N) << ctrl << "note(note, shown) page=notes ws=1";
    QTest::newRow("m+N elsewhere opens the quick todo") << "home" << false << false << int(Qt::Key_N) << ctrl << "quickTodo page=home ws=1";
    QTest::newRow("m+N on a board that is gone") << "board:gone" << false << false << int(Qt::Key_N) << ctrl << "quickTodo page=board ws=1";
    QTest::newRow("m+/ opens the shortcut sheet") << "home" << false << true << int(Qt::Key_Slash) << ctrl << "shortcuts page=home ws=1";
    QTest::newRow("m+, goes to the settings") << "home" << false << true << int(Qt::Key_Comma) << ctrl << "page=settings ws=1";
    QTest::newRow("m+1 goes home") << "notes" << false << false << int(Qt::Key_1) << ctrl << "page=home ws=1";
    QTest::newRow("m+2 goes to the todos") << "home" << false << false << int(Qt::Key_2) << ctrl << "page=todo ws=1";
    QTest::newRow("m+3 goes to the notes") << "home" << false << true << int(Qt::Key_3) << ctrl << "page=notes ws=1";
    QTest::newRow("m+[ goes back") << "settings" << false << false << int(Qt::Key_BracketLeft) << ctrl << "page=todo ws=1";
    // Undo still reaches the workstream after two navigations, so changing page does not count as
    // an undo step.
    QTest::newRow("m+Z undoes") << "home" << false << false << int(Qt::Key_Z) << ctrl << "page=home ws=0";
    QTest::newRow("Command+Z undoes") << "home" << false << false << int(Qt::Key_Z) << meta << "page=home ws=0";
    QTest::newRow("m+Z inside a field is the field's") << "home" << false << true << int(Qt::Key_Z) << ctrl << "page=home ws=1";
    // With undoneFirst the count is already 0 when the key arrives. A redo by the window restores
    // 1; inside the field the key must leave it at 0.
    QTest::newRow("m+Shift+Z redoes") << "home" << true << false << int(Qt::Key_Z) << ctrlShift << "page=home ws=1";
    QTest::newRow("m+Shift+Z inside a field is the field's") << "home" << true << true << int(Qt::Key_Z) << ctrlShift << "page=home ws=0";
    QTest::newRow("m+Y redoes") << "home" << true << false << int(Qt::Key_Y) << ctrl << "page=home ws=1";
    QTest::newRow("m+Y inside a field is the field's") << "home" << true << true << int(Qt::Key_Y) << ctrl << "page=home ws=0";
    QTest::newRow("K without modifier is no shortcut") << "home" << false << false << int(Qt::Key_K) << 0 << "page=home ws=1";
    // clang-format on
}

void TestShellKeys::globalKeys() {
    QFETCH(QString, start);
    QFETCH(bool, undoneFirst);
    QFETCH(bool, inField);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    KeyFixture f;
    if (undoneFirst) {
        f.store.undo();
    }
    // Through the todo page, so that going back has somewhere to go.
    f.store.navigate(Route::todo());
    // The prefix is six characters long, so "board:b1" leaves "b1".
    if (start.startsWith(QLatin1String("board:"))) {
        f.store.navigate(Route::board(start.mid(6)));
    } else {
        f.store.navigate(Route::of(*pageNamed(start)));
    }
    QWidget* target = inField ? static_cast<QWidget*>(f.field) : f.window.get();
    target->setFocus();
    // Focus can arrive late, once the window system has activated the window, so the test polls
    // for it; a key sent earlier could meet a different focus widget.
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.describe(), expected);
}

void TestShellKeys::textTypedInFieldIsKeptByTheFieldUndo() {
    KeyFixture f;
    f.field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.field);
    QTest::keyClicks(f.field, QStringLiteral("Titolo"));
    // QLineEdit merges uninterrupted typing into one undo step, so a single Ctrl+Z removes all six
    // letters. The count staying at 1 shows that the window did not undo as well.
    QTest::keyClick(f.field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.field->text(), QString());
    QCOMPARE(f.store.data().workstreams.size(), 1);
    QTest::keyClick(f.field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.field->text(), QStringLiteral("Titolo"));
    QCOMPARE(f.store.data().workstreams.size(), 1);

    // Outside the field the same key undoes the document and says so.
    f.window->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.window.get());
    QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.store.data().workstreams.size(), 0);
    const auto* toast = f.window->findChild<QLabel*>(QStringLiteral("toastText"));
    QVERIFY(toast);
    QVERIFY(toast->text().startsWith(QStringLiteral("Annullato: ")));
}

void TestShellKeys::escapeClosesOnlyTheTopmostLayer_data() {
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("confirmation over the new-board dialog") << "newBoard"
                                                            << "confirmation";
    QTest::newRow("popover inside the new-board dialog") << "newBoard"
                                                         << "popover";
    QTest::newRow("confirmation over the palette") << "palette"
                                                   << "confirmation";
    QTest::newRow("new-board dialog over the palette") << "palette"
                                                       << "newBoard";
    QTest::newRow("quick todo over the card detail") << "card"
                                                     << "quickTodo";
    QTest::newRow("palette over the card detail") << "card"
                                                  << "palette";
}

// Opens two layers, sends Escape twice and checks after each press what is left. The lower layer
// has to survive the first press, which would fail if one key event closed both.
void TestShellKeys::escapeClosesOnlyTheTopmostLayer() {
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    KeyFixture f;
    OverlayHost* host = f.window->overlays();
    QVERIFY(host);
    // Declared after the fixture and so destroyed before it, which keeps the window alive while
    // the popover goes. The reply stays empty in rows without a confirmation.
    std::unique_ptr<Popover> popover;
    std::optional<ConfirmReply> reply;

    // Layers come from three places: the confirmation from confirm(), the popover from an object
    // built here, and the rest from flags in the store. The last branch stands for the card.
    const auto open = [&](const QString& layer) {
        if (layer == QLatin1String("confirmation")) {
            reply = confirm(QStringLiteral("Eliminare?"), QString(), QStringLiteral("Elimina"), true);
        } else if (layer == QLatin1String("popover")) {
            popover = std::make_unique<Popover>(host->newBoardDialog());
            auto* content = new QLabel(QStringLiteral("Dentro"));
            popover->setContent(content);
            popover->open(
                PopoverAnchor::at(host->newBoardDialog()->findChild<QLineEdit*>(QStringLiteral("newBoardName"))));
        } else {
            f.store.setOverlays([&](Overlays& overlays) {
                if (layer == QLatin1String("newBoard")) {
                    overlays.newBoardFor = NewBoardRequest{};
                } else if (layer == QLatin1String("palette")) {
                    overlays.paletteOpen = true;
                } else if (layer == QLatin1String("quickTodo")) {
                    overlays.quickTodoOpen = true;
                } else {
                    overlays.openCardId = QStringLiteral("c1");
                }
            });
        }
    };
    // A layer counts as open only when its state and its widget agree: flag set and overlay
    // visible, or confirmation pending and dialog open. The popover has no flag in the store, so
    // it is asked directly, and only after open() has created it.
    const auto isOpen = [&](const QString& layer) {
        const Overlays& overlays = f.store.overlays();
        if (layer == QLatin1String("confirmation")) {
            return Confirmation::instance().pending().has_value() && host->confirmationDialog()->isOpen();
        }
        if (layer == QLatin1String("popover")) {
            return popover->isOpen();
        }
        if (layer == QLatin1String("newBoard")) {
            return overlays.newBoardFor.has_value() && host->overlay(OverlayKind::NewBoard)->isVisible();
        }
        if (layer == QLatin1String("palette")) {
            return overlays.paletteOpen && host->overlay(OverlayKind::Palette)->isVisible();
        }
        if (layer == QLatin1String("quickTodo")) {
            return overlays.quickTodoOpen && host->overlay(OverlayKind::QuickTodo)->isVisible();
        }
        return overlays.openCardId.has_value() && host->overlay(OverlayKind::CardDetail)->isVisible();
    };
    const auto escape = [] {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Escape);
    };

    open(lower);
    open(upper);
    QVERIFY(isOpen(lower));
    QVERIFY(isOpen(upper));

    escape();
    QTRY_VERIFY(!isOpen(upper));
    QVERIFY(isOpen(lower));
    // Escape must answer the confirmation with a refusal, not merely hide the dialog.
    if (reply) {
        QVERIFY(reply->isAnswered());
        QVERIFY(!reply->accepted());
    }

    escape();
    QTRY_VERIFY(!isOpen(lower));
}

void TestShellKeys::storeOverlaysStackInTheirFixedOrder() {
    // Opened in the reverse of the drawing order: the new-board dialog still ends above the palette.
    KeyFixture f;
    f.store.setOverlays([](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{}; });
    f.store.setOverlays([](Overlays& overlays) { overlays.paletteOpen = true; });
    OverlayHost* host = f.window->overlays();
    // The topmost modal follows the overlay's kind, not the time it was opened; the palette came
    // last and still lies below.
    QCOMPARE(Modal::topmost(f.window.get()), host->overlay(OverlayKind::NewBoard));
    confirm(QStringLiteral("Sicuro?"), QString());
    QCOMPARE(Modal::topmost(f.window.get()), host->confirmationDialog());
    // A flag that opens later still goes under the pending confirmation.
    f.store.setOverlays([](Overlays& overlays) { overlays.shortcutsOpen = true; });
    QCOMPARE(Modal::topmost(f.window.get()), host->confirmationDialog());
    // Answers the pending confirmation, since the shared instance outlives this fixture and would
    // carry it into the next test.
    Confirmation::instance().answer(false);
}

void TestShellKeys::toastsStayAboveDialogs() {
    KeyFixture f;
    f.store.setOverlays([](Overlays& overlays) { overlays.paletteOpen = true; });
    f.store.toast(QStringLiteral("Salvato"));
    QWidget* toasts = f.window->findChild<QWidget*>(QStringLiteral("toastLayer"));
    QVERIFY(toasts && toasts->isVisible());
    // childAt returns the frontmost child at a point, so a dialog covering the toasts would be
    // returned in their place. Either the layer itself or something inside it, such as a toast's
    // label, counts as a hit.
    const QPoint centre = toasts->geometry().center();
    QWidget* hit = f.window->childAt(centre);
    QVERIFY(hit);
    QVERIFY(hit == toasts || toasts->isAncestorOf(hit));
}

QTEST_MAIN(TestShellKeys)
#include "tst_shellkeys.moc"

void TestShellKeys::shortcutSheetListsEveryDispatchedKey() {
    // Compares the lines the sheet displays with the key table: each row's text must begin one of
    // the lines.
    KeyFixture f;
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : f.window.get(), Qt::Key_Slash, Qt::ControlModifier);
    auto* sheet = qobject_cast<ShortcutSheet*>(f.window->overlays()->overlay(OverlayKind::Shortcuts));
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isOpen());
    const QStringList lines = sheet->lines();
    int dispatched = 0;
    for (const GlobalKeyRow& row : globalKeyRows()) {
        const QString keys = QString::fromUtf8(row.keysText).replace(QStringLiteral("{mod}"), modifierKey());
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(keys); }),
                 qPrintable(keys));
        for (const GlobalKey& key : row.keys) {
            // Every key the window answers is written on its line, with Shift where it needs it.
            const QString name = QKeySequence(key.key).toString();
            QVERIFY2(keys.contains(name), qPrintable(name));
            // A key that needs Shift must be written with the arrow directly before its name, as
            // in "⇧ N"; one that excludes Shift must follow the modifier directly. A key with
            // neither rule only needs its name in the text.
            if (key.shift == ShiftRule::With) {
                QVERIFY2(keys.contains(QStringLiteral("⇧ ") + name), qPrintable(keys));
            } else if (key.shift == ShiftRule::Without) {
                QVERIFY2(keys.contains(modifierKey() + QLatin1Char(' ') + name), qPrintable(keys));
            }
            QVERIFY(findGlobalKey(key.key, key.shift == ShiftRule::With, false).has_value());
            ++dispatched;
        }
    }
    // The total pins the table's size. The combinations that do something in globalKeys_data add
    // up to the same 13, with Ctrl and Meta counted once: K, N, Shift+N, Shift+T, slash, comma, 1,
    // 2, 3, [, Z, Shift+Z and Y. A key added to the table has to be counted here too.
    QCOMPARE(dispatched, 13);
    QVERIFY(lines.contains(QStringLiteral("#lista — Lista di destinazione")));
}
