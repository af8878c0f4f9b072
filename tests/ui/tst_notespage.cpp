/*
 * Runs the notes page inside the whole application window and follows what the user does there
 * into the store. NotesFixture navigates to the page and reaches its two halves: the list, with
 * its chips, search and workstream filter, and the editor pane, with the metadata row, the action
 * items bar and the export. The route names the open note, so many checks compare the route with
 * the note in the pane. Expected groups, dates and file names depend on the fixture's fixed clock.
 * The last test also needs the external program cmark-gfm and is skipped without it.
 */
#include "core/notes/NoteActions.h"
#include "core/operations/NoteOperations.h"
#include "core/operations/SettingsOperations.h"
#include "core/richtext/Markdown.h"
#include "core/sample/SampleWorkspace.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/MarkdownOutline.h"
#include "tests/support/SkipWithout.h"
#include "tests/ui/ShellFixture.h"
#include "ui/notes/NoteEditorPane.h"
#include "ui/notes/NoteParts.h"
#include "ui/notes/NotesList.h"
#include "ui/notes/NotesPage.h"
#include "ui/richtext/EditorBars.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/DateTimeField.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/SearchablePicker.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The fixture's clock: Tuesday 4 March 2025, 10:00 in Rome.
qint64 at(int year, int month, int day, int hour = 9) {
    return romeTime(year, month, day, hour).toMSecsSinceEpoch();
}

// The title repeats the id, so lists can be compared by short names. `edit` runs last and can
// therefore override whatever is set here, the timestamps included.
Note note(const QString& id, qint64 createdAt, const std::function<void(Note&)>& edit = {}) {
    Note n;
    n.id = id;
    n.title = id;
    n.createdAt = createdAt;
    n.updatedAt = createdAt;
    if (edit) {
        edit(n);
    }
    return n;
}

// Builds a task list in the HTML form that note contents are stored in. The texts go in as they
// are, so a text with markup characters has to be escaped by the caller.
QString tasks(const QList<std::pair<bool, QString>>& items) {
    QString html = QStringLiteral("<ul data-type=\"taskList\">");
    for (const auto& [checked, text] : items) {
        // Both values go into one arg() call, so a "%1" or "%2" inside a text would not be
        // replaced in turn.
        html += QStringLiteral("<li data-type=\"taskItem\" data-checked=\"%1\"><p>%2</p></li>")
                    .arg(checked ? u"true" : u"false", text);
    }
    return html + QStringLiteral("</ul>");
}

// A board with a single column, enough for cards to be created on it.
Ptr<Board> boardNamed(const QString& id, const QString& title) {
    Board b;
    b.id = id;
    b.title = title;
    b.icon = QStringLiteral("🚗");
    Column first;
    first.id = QStringLiteral("todo");
    first.name = QStringLiteral("Da fare");
    first.category = QStringLiteral("todo");
    b.statuses = {first};
    return makeRecord<Board>(b);
}

// Starts on the notes page unless told otherwise. Events are processed once after the navigation,
// so that work queued by it has run before a test looks at the widgets.
struct NotesFixture : ShellFixture {
    explicit NotesFixture(const WorkspaceDocument& doc, const Route& route = Route::notes()) : ShellFixture(doc) {
        window->resize(1440, 900);
        store.navigate(route);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    // Looked up on each call and null while the window has no notes page. The accessors below go
    // through it, so they need the page to exist.
    NotesPage* page() const { return window->findChild<NotesPage*>(); }
    NotesList* list() const { return page()->list(); }
    NoteEditorPane* pane() const { return page()->pane(); }
    ActionItemsBar* bar() const { return pane()->actionItems(); }
    // Group headings and note ids together in one list, from top to bottom.
    QStringList rows() const { return list()->view()->shownRows(); }
    QStringList toastTexts() const {
        QStringList texts;
        for (const Toast& toast : store.toasts()) {
            texts.append(toast.text);
        }
        return texts;
    }
    void clickEntry(const QString& noteId) const {
        // An entry that is not listed has an empty box. Checking that first keeps the click from
        // landing on something else.
        const QRectF box = list()->view()->entryRect(noteId);
        QVERIFY(!box.isEmpty());
        // The list scrolls, so the click goes to the viewport, in whose coordinates the box is
        // given.
        QTest::mouseClick(list()->view()->viewport(), Qt::LeftButton, {}, box.center().toPoint());
    }
    // Presses an item of the open popover named `popoverName`.
    static void pickMenuItem(const QString& popoverName, const QString& itemName) {
        Popover* popover = nullptr;
        for (Popover* open : Popover::openPopovers()) {
            // Goes through the open popovers and keeps the last one with a matching name. Without
            // a match the pointer stays null, and the failure message names the popover.
            popover = open->objectName() == popoverName ? open : popover;
        }
        QVERIFY2(popover, qPrintable(popoverName));
        auto* item = popover->findChild<MenuItem*>(itemName);
        QVERIFY2(item, qPrintable(itemName));
        QTest::mouseClick(item, Qt::LeftButton);
        // Lets the work that the click has queued finish, so that callers can check the result
        // right away.
        QCoreApplication::processEvents();
    }
};

// a: call today pinned; b: yesterday's note in w1; c: a call 5 days ago, Thursday of the previous calendar week;
// d: an idea 40 days ago; e: archived.
WorkspaceDocument listDocument() {
    Workstream w;
    w.id = QStringLiteral("w1");
    w.name = QStringLiteral("Vendite");
    w.icon = QStringLiteral("💼");
    w.color = QStringLiteral("mint");
    return DocumentBuilder()
        .add(w)
        .add(note(QStringLiteral("a"), at(2025, 3, 4, 8),
                  [](Note& n) {
                      n.kind = QStringLiteral("call");
                      n.pinned = true;
                  }))
        .add(note(QStringLiteral("b"), at(2025, 3, 3),
                  [](Note& n) {
                      n.workstreamId = QStringLiteral("w1");
                      // The empty paragraph in the middle must leave no gap in the preview, where
                      // the other two are joined by a dot.
                      n.content = QStringLiteral("<p>Il budget del trimestre</p><p></p><p>Seconda riga</p>");
                  }))
        .add(note(QStringLiteral("c"), at(2025, 2, 27),
                  [](Note& n) {
                      n.kind = QStringLiteral("call");
                      n.title = QStringLiteral("Il budget");
                  }))
        .add(note(QStringLiteral("d"), at(2025, 1, 23), [](Note& n) { n.kind = QStringLiteral("idea"); }))
        .add(note(QStringLiteral("e"), at(2025, 3, 4, 9), [](Note& n) { n.archived = true; }));
}

} // namespace

class TestNotesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "all" stands for the chip without a filter, whose key is the empty string. The archived note
    // "e" appears in none of the rows, though it is from today.
    void listGroupsByDaysAndChips_data() {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("rows");
        // Pinned notes come first, then the groups from new to old. "c" is from Thursday 27
        // February and today is Tuesday 4 March, so "QUESTA SETTIMANA" reaches back over the last
        // days and not just to Monday.
        QTest::newRow("Tutte") << "all" << QStringList{"📌 FISSATE",        "a", "IERI",         "b",
                                                       "QUESTA SETTIMANA", "c", "GENNAIO 2025", "d"};
        // A pinned call stays in its date group.
        QTest::newRow("Call") << "call" << QStringList{"OGGI", "a", "QUESTA SETTIMANA", "c"};
        QTest::newRow("Fissate") << "pinned" << QStringList{"OGGI", "a"};
        QTest::newRow("Meeting") << "meeting" << QStringList{};
    }
    void listGroupsByDaysAndChips() {
        QFETCH(QString, chip);
        QFETCH(QStringList, rows);
        NotesFixture f(listDocument());
        QTest::mouseClick(f.list()->chip(chip == u"all" ? QString() : chip), Qt::LeftButton);
        QCOMPARE(f.rows(), rows);
        QCOMPARE(f.list()->chip(chip == u"all" ? QString() : chip)->color(), QStringLiteral("lilac"));
        // Exactly one chip may be on. For "meeting" the loop expects these three to be off, since
        // the chosen one is not among them.
        for (const QString& other : {QString(), QStringLiteral("call"), QStringLiteral("pinned")}) {
            QCOMPARE(f.list()->chip(other)->isChecked(), other == (chip == u"all" ? QString() : chip));
        }
        if (rows.isEmpty()) {
            // The view says so.
            QVERIFY(f.list()->view()->entryRect(QStringLiteral("a")).isEmpty());
        }
    }

    void entriesShowPreviewDateAndOpenOnClick() {
        NotesFixture f(listDocument());
        QCOMPARE(f.list()->view()->entryLines(QStringLiteral("b")),
                 (QStringList{"b", "Il budget del trimestre · Seconda riga", "3 mar, 09:00"}));
        // No text: no preview line.
        QCOMPARE(f.list()->view()->entryLines(QStringLiteral("d")), (QStringList{"d", "23 gen, 09:00"}));
        // From "c" the Down key goes on to "d", passing over the heading of January between them.
        f.clickEntry(QStringLiteral("c"));
        QCOMPARE(f.store.route(), Route::notes(QStringLiteral("c")));
        QCOMPARE(f.pane()->noteId(), QStringLiteral("c"));
        QCOMPARE(f.pane()->titleField()->text(), QStringLiteral("Il budget"));
        // Down opens the next entry of the list.
        QTest::keyClick(f.list()->view(), Qt::Key_Down);
        QCOMPARE(f.store.route(), Route::notes(QStringLiteral("d")));
    }

    // "budget" is in the title of "c" and in the text of "b". "c" comes first although "b" is
    // newer, so in a search the place of the match counts before the date.
    void searchRanksTitlesFirstAndFiltersByWorkstream() {
        NotesFixture f(listDocument());
        QTest::keyClicks(f.list()->searchField(), QStringLiteral("budget"));
        QCOMPARE(f.rows(), (QStringList{"RISULTATI", "c", "b"}));
        f.list()->searchField()->clear();
        // Blanks alone are no search, and the usual groups come back.
        QTest::keyClicks(f.list()->searchField(), QStringLiteral("   "));
        QCOMPARE(f.rows().first(), QStringLiteral("📌 FISSATE"));
        f.list()->searchField()->clear();
        Select* workstreams = f.list()->workstreamSelect();
        QVERIFY(workstreams->isVisible());
        QCOMPARE(workstreams->itemText(1), QStringLiteral("💼 Vendite"));
        // One step down picks the first workstream. Just "b" belongs to it, so the pinned group
        // disappears together with "a".
        QTest::keyClick(workstreams, Qt::Key_Down);
        QCOMPARE(f.rows(), (QStringList{"IERI", "b"}));
    }

    // "e" was updated at 09:00 and "a" at 08:00, but "e" is archived and so "a" is opened. An id
    // without a note falls back in the same way instead of showing the empty state.
    void openNoteFollowsTheRoute() {
        NotesFixture f(listDocument());
        // No note named: the one updated last, in place of the route, without a step back.
        QCOMPARE(f.store.route(), Route::notes(QStringLiteral("a")));
        QVERIFY(!f.store.backStack().contains(Route::notes()));
        QCOMPARE(f.store.backStack().size(), 1); // home
        f.store.navigate(Route::notes(QStringLiteral("missing")));
        QCOMPARE(f.store.route(), Route::notes(QStringLiteral("a")));
        QVERIFY(!f.page()->showsEmptyState());
        QCOMPARE(f.pane()->noteId(), QStringLiteral("a"));
    }

    void withoutNotesTheEmptyStateOffersNewNotes() {
        NotesFixture f(createEmptyDocument());
        QVERIFY(f.page()->showsEmptyState());
        QVERIFY(f.page()->emptyState()->isVisible());
        QVERIFY(!f.page()->emptyButtons()->importButton()->isVisible()); // the assistant is not there yet
        QVERIFY(!f.list()->workstreamSelect()->isVisible());
        QTest::mouseClick(f.page()->emptyButtons()->kindsButton(), Qt::LeftButton);
        f.pickMenuItem(QStringLiteral("newNoteKindsMenu"), QStringLiteral("newNoteKind:idea"));
        // The document was empty, so the first note is the one that the menu has made.
        QCOMPARE(f.store.data().notes.size(), 1);
        QCOMPARE(f.store.data().notes.first()->kind, QStringLiteral("idea"));
        QCOMPARE(f.store.route(), Route::notes(f.store.data().notes.first()->id));
        QVERIFY(!f.page()->showsEmptyState());
        // An idea has no title: the title takes the focus.
        QVERIFY(f.pane()->titleField()->hasFocus());
    }

    // The shortcuts are tested from the home page, so the first one also has to bring up the notes
    // page. A new note gets the focus once: in the body if its template has headings, otherwise in
    // the title.
    void keysOpenFreshNotes() {
        NotesFixture f(createEmptyDocument(), Route::home());
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused widget as real input would, or to the window if nothing has
        // the focus.
        QTest::keyClick(focus ? focus : f.window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QVERIFY(f.page());
        const Ptr<Note> call = f.store.data().notes.first();
        QCOMPARE(call->kind, QStringLiteral("call"));
        QCOMPARE(f.store.route(), Route::notes(call->id));
        // The caret waits under the first heading of the template.
        RichTextEditor* editor = f.pane()->editor();
        QVERIFY(editor->hasFocus());
        const QTextBlock block = editor->textCursor().block();
        QVERIFY(block.text().isEmpty());
        QCOMPARE(block.previous().text(), QStringLiteral("Contesto"));
        QTest::keyClicks(editor, QStringLiteral("Budget"));
        // The note is looked up again by its id, to read what the store holds after the typing.
        QVERIFY(findNote(f.store.data(), call->id)
                    ->content.toString()
                    .startsWith(QStringLiteral("<h2>Contesto</h2><p>Budget")));

        // Mod+N here: a plain note, its empty title focused.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(f.store.data().notes.size(), 2);
        const Ptr<Note> plain = f.store.data().notes.last();
        QCOMPARE(plain->kind, QStringLiteral("note"));
        QCOMPARE(f.pane()->noteId(), plain->id);
        QVERIFY(f.pane()->titleField()->hasFocus());
        QTest::keyClicks(f.pane()->titleField(), QStringLiteral("Idee"));
        QCOMPARE(findNote(f.store.data(), plain->id)->title, QStringLiteral("Idee"));

        // A call opened later is not fresh any more: the caret stays where it is.
        f.clock.advance(5000);
        f.store.navigate(Route::notes(call->id));
        QVERIFY(!f.pane()->editor()->hasFocus());
    }

    void actionItemsBarCountsAndSends_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("todoTitle"); // a todo of the note; empty: none
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("sendEnabled");
        QTest::addColumn<bool>("cardsEnabled");
        const QString two = tasks({{false, QStringLiteral("Mandare offerta")}, {false, QStringLiteral("Slide")}});
        QTest::newRow("all open") << two << ""
                                  << "<b>2</b> action item aperti su 2" << true << true;
        // "  mandare OFFERTA " matches "Mandare offerta" once blanks and case are set aside. So
        // one of two items counts as sent, while both are still open and can become cards.
        QTest::newRow("other case and blanks count as sent")
            << two << "  mandare OFFERTA "
            << "<b>2</b> action item aperti su 2 · 1 già nei Todo" << true << true;
        QTest::newRow("all checked") << tasks({{true, QStringLiteral("A")}, {true, QStringLiteral("B")}}) << ""
                                     << "<b>0</b> action item aperti su 2" << false << false;
    }
    void actionItemsBarCountsAndSends() {
        QFETCH(QString, content);
        QFETCH(QString, todoTitle);
        QFETCH(QString, count);
        QFETCH(bool, sendEnabled);
        QFETCH(bool, cardsEnabled);
        DocumentBuilder builder;
        builder.add(boardNamed(QStringLiteral("b1"), QStringLiteral("Vendite")))
            .add(note(QStringLiteral("n1"), at(2025, 3, 4), [&](Note& n) { n.content = content; }));
        if (!todoTitle.isEmpty()) {
            Todo t;
            t.id = QStringLiteral("t1");
            t.title = todoTitle;
            t.noteId = QStringLiteral("n1");
            t.done = true;
            builder.add(t);
        }
        NotesFixture f(builder);
        QVERIFY(f.bar()->isVisible());
        QLabel* label = f.bar()->countLabel();
        // The label holds rich text with colours of its own, so the wording is compared as plain
        // text. The check after it makes sure that the number is bold.
        QCOMPARE(QTextDocumentFragment::fromHtml(label->text()).toPlainText(),
                 QTextDocumentFragment::fromHtml(count).toPlainText());
        QVERIFY(label->text().startsWith(count.section(u' ', 0, 0)));
        QCOMPARE(f.bar()->sendButton()->isEnabled(), sendEnabled);
        QCOMPARE(f.bar()->cardsButton()->isEnabled(), cardsEnabled);
        // With nothing open both buttons are off, and there is nothing left to press in that row.
        if (!sendEnabled) {
            return;
        }
        const qsizetype before = f.store.data().todos.size();
        QTest::mouseClick(f.bar()->sendButton(), Qt::LeftButton);
        const int sent = todoTitle.isEmpty() ? 2 : 1;
        QCOMPARE(f.store.data().todos.size(), before + sent);
        QCOMPARE(f.toastTexts().last(), QStringLiteral("%1 action item inviati ai Todo").arg(sent));
        // Sending again: everything counts as sent, nothing more is made.
        QVERIFY(!f.bar()->sendButton()->isEnabled());
        QVERIFY(label->text().contains(QStringLiteral("2 già nei Todo")));
        QTest::mouseClick(f.bar()->sendButton(), Qt::LeftButton);
        QCOMPARE(f.store.data().todos.size(), before + sent);

        // Cards for every open item, sent or not.
        QTest::mouseClick(f.bar()->cardsButton(), Qt::LeftButton);
        QVERIFY(f.bar()->boardMenu());
        QCOMPARE(f.bar()->boardMenu()->findChild<MenuHeading*>()->text(), QStringLiteral("Crea 2 card in…"));
        f.pickMenuItem(QStringLiteral("noteBoardMenu"), QStringLiteral("noteBoardMenu:b1"));
        QCOMPARE(f.store.data().cards.size(), 2);
        QCOMPARE(f.toastTexts().last(), QStringLiteral("2 card create in “Vendite”"));
    }

    void actionItemsBarFollowsTheTheme() {
        Todo sent;
        sent.id = QStringLiteral("t1");
        sent.title = QStringLiteral("A");
        sent.noteId = QStringLiteral("n1");
        NotesFixture f(DocumentBuilder().add(sent).add(note(QStringLiteral("n1"), at(2025, 3, 4), [](Note& n) {
            n.content = tasks({{false, QStringLiteral("A")}});
        })));
        // Dark and then light means at least one real change, whichever theme the fixture starts
        // with.
        for (const QString& mode : {QStringLiteral("dark"), QStringLiteral("light")}) {
            setThemeSetting(f.store, mode);
            // The faint part is written in the faint ink of the theme now shown.
            QVERIFY2(f.bar()->countLabel()->text().contains(theme().color(ThemeColor::Ink3).name()),
                     qPrintable(mode + u' ' + f.bar()->countLabel()->text()));
        }
    }

    void withoutTaskItemsThereIsNoBar() {
        NotesFixture f(DocumentBuilder().add(note(QStringLiteral("n1"), at(2025, 3, 4),
                                                  [](Note& n) { n.content = QStringLiteral("<p>solo testo</p>"); })));
        QVERIFY(!f.bar()->isVisible());
        // And without boards, "Crea card" is off once items come.
        updateNote(f.store, QStringLiteral("n1"), {{QStringLiteral("content"), tasks({{false, "X"}})}});
        QVERIFY(f.bar()->isVisible());
        QVERIFY(f.bar()->sendButton()->isEnabled());
        QVERIFY(!f.bar()->cardsButton()->isEnabled());
    }

    void selectionBecomesTodoOrCard() {
        NotesFixture f(DocumentBuilder()
                           .add(boardNamed(QStringLiteral("b1"), QStringLiteral("Vendite")))
                           .add(note(QStringLiteral("n1"), at(2025, 3, 4), [](Note& n) {
                               n.title = QStringLiteral("R&D");
                               n.content = QStringLiteral("<p>Chiamare Anna</p>");
                           })));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        RichTextEditor* editor = f.pane()->editor();
        editor->setFocus();
        // A new cursor stands at the start of the document, so Shift+End selects the one line of
        // the note.
        QTextCursor start(editor->document());
        editor->setTextCursor(start);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        SelectionBubble* bubble = editor->selectionBubble();
        QVERIFY(bubble);
        QCOMPARE(bubble->actionButtons().size(), 2);
        QTest::mouseClick(bubble->actionButtons()[0], Qt::LeftButton);
        QCOMPARE(f.store.data().todos.size(), 1);
        QCOMPARE(f.store.data().todos.first()->title, QStringLiteral("Chiamare Anna"));
        QCOMPARE(f.store.data().todos.first()->noteId, Nullable<QString>(QStringLiteral("n1")));
        QCOMPARE(f.toastTexts().last(), QStringLiteral("Aggiunto ai Todo"));

        // The bubble and the selection have survived the first action, so the same text can become
        // a card as well.
        QTest::mouseClick(bubble->actionButtons()[1], Qt::LeftButton);
        Popover* menu = f.pane()->cardMenu();
        QVERIFY(menu && menu->isOpen());
        QCOMPARE(menu->findChild<MenuHeading*>()->text(), QStringLiteral("Crea card in…"));
        f.pickMenuItem(QStringLiteral("noteBoardMenu"), QStringLiteral("noteBoardMenu:b1"));
        QVERIFY(!f.pane()->cardMenu() || !f.pane()->cardMenu()->isOpen());
        QCOMPARE(f.store.data().cards.size(), 1);
        QCOMPARE(f.store.data().cards.first()->title, QStringLiteral("Chiamare Anna"));
        // The title goes into HTML here, so the "&" of "R&D" must be escaped. The card's own title
        // is plain text.
        QCOMPARE(f.store.data().cards.first()->description, QStringLiteral("<p>Da: <strong>R&amp;D</strong></p>"));
        QCOMPARE(f.toastTexts().last(), QStringLiteral("Card creata in “Vendite”"));
    }

    // Goes through the row's controls in one go, each step building on the note left by the one
    // before. Opening the board comes last, because it leaves the notes page.
    void metadataRowEditsTheNote() {
        NotesFixture f(DocumentBuilder()
                           .add(boardNamed(QStringLiteral("b1"), QStringLiteral("Vendite")))
                           .add(note(QStringLiteral("n1"), at(2025, 3, 4))));
        QTest::mouseClick(f.pane()->kindButton(), Qt::LeftButton);
        QVERIFY(f.pane()->kindMenu()->findChild<MenuItem*>(QStringLiteral("noteKind:note"))->isTicked());
        f.pickMenuItem(QStringLiteral("noteKindMenu"), QStringLiteral("noteKind:meeting"));
        QCOMPARE(findNote(f.store.data(), QStringLiteral("n1"))->kind, QStringLiteral("meeting"));
        QCOMPARE(f.pane()->kindButton()->text(), QStringLiteral("Meeting"));

        // A local time typed is stored as its instant; an emptied field stores none.
        QLineEdit* when = f.pane()->dateTimeField();
        when->setFocus();
        // 14:30 in Rome is 13:30 UTC, as summer time has not begun on 5 March.
        QTest::keyClicks(when, QStringLiteral("05/03/2025 14:30"));
        QTest::keyClick(when, Qt::Key_Return);
        QCOMPARE(findNote(f.store.data(), QStringLiteral("n1"))->meetingAt,
                 Nullable<QString>(QStringLiteral("2025-03-05T13:30:00.000Z")));
        // Text that is no date puts the value back.
        when->selectAll();
        QTest::keyClicks(when, QStringLiteral("domani forse"));
        QTest::keyClick(when, Qt::Key_Return);
        QCOMPARE(when->text(), QStringLiteral("05/03/2025 14:30"));
        QCOMPARE(findNote(f.store.data(), QStringLiteral("n1"))->meetingAt,
                 Nullable<QString>(QStringLiteral("2025-03-05T13:30:00.000Z")));
        // Unlike text that cannot be read, an emptied field is a valid answer and takes the
        // meeting time away.
        when->selectAll();
        QTest::keyClick(when, Qt::Key_Delete);
        QTest::keyClick(when, Qt::Key_Return);
        QCOMPARE(findNote(f.store.data(), QStringLiteral("n1"))->meetingAt, std::nullopt);

        QVERIFY(!f.pane()->openBoardButton()->isVisible());
        // One step down picks the only board. The button that opens it appears just when the note
        // has a board.
        QTest::keyClick(f.pane()->boardSelect(), Qt::Key_Down);
        QCOMPARE(findNote(f.store.data(), QStringLiteral("n1"))->boardId, Nullable<QString>(QStringLiteral("b1")));
        QVERIFY(f.pane()->openBoardButton()->isVisible());

        QCOMPARE(f.pane()->pinButton()->toolTip(), QStringLiteral("Fissa in alto"));
        QTest::mouseClick(f.pane()->pinButton(), Qt::LeftButton);
        QVERIFY(findNote(f.store.data(), QStringLiteral("n1"))->pinned);
        QCOMPARE(f.pane()->pinButton()->toolTip(), QStringLiteral("Rimuovi dalle fissate"));
        // The list follows at once: the note moves from its date group to the pinned one.
        QCOMPARE(f.rows().first(), QStringLiteral("📌 FISSATE"));

        QTest::mouseClick(f.pane()->openBoardButton(), Qt::LeftButton);
        QCOMPARE(f.store.route(), Route::board(QStringLiteral("b1")));
    }

    void participantsPickAndCreatePeople() {
        Person anna;
        anna.id = QStringLiteral("p1");
        anna.name = QStringLiteral("Anna Neri");
        anna.role = QStringLiteral("PM");
        NotesFixture f(DocumentBuilder().add(anna).add(note(QStringLiteral("n1"), at(2025, 3, 4), [](Note& n) {
            // The unknown id is hidden but stays stored, so adding someone must keep it in the
            // list and append the new id after it.
            n.participants = {QStringLiteral("gone")}; // no longer a person: not shown
        })));
        ParticipantsPicker* picker = f.pane()->participants();
        QVERIFY(picker->shownNames().isEmpty());
        QTest::mouseClick(picker, Qt::LeftButton);
        auto* list = picker->popover()->findChild<SearchablePicker*>();
        QVERIFY(list);
        // Opening the picker puts the focus in its search field, so the keys are sent to whatever
        // has the focus.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("anna neri"));
        QVERIFY(!list->offersCreation()); // the same name in other case
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(findNote(f.store.data(), QStringLiteral("n1"))->participants,
                 (QStringList{QStringLiteral("gone"), QStringLiteral("p1")}));
        QCOMPARE(picker->shownNames(), QStringList{QStringLiteral("Anna Neri")});

        // Empties the search first, so that the next name is not typed behind the last one.
        list->setQuery(QString());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bruno Villa"));
        // No person has this name, so the picker offers to create one. Return then adds the person
        // and makes them a participant in the same step.
        QVERIFY(list->offersCreation());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.store.data().people.size(), 2);
        const Ptr<Person> bruno = f.store.data().people.last();
        QCOMPARE(bruno->name, QStringLiteral("Bruno Villa"));
        QCOMPARE(findNote(f.store.data(), QStringLiteral("n1"))->participants.last(), bruno->id);
        QCOMPARE(picker->shownNames(), (QStringList{QStringLiteral("Anna Neri"), QStringLiteral("Bruno Villa")}));
    }

    void deletingKeepsTheTodosWithoutTheLink() {
        Todo taken;
        taken.id = QStringLiteral("t1");
        taken.title = QStringLiteral("Slide");
        taken.noteId = QStringLiteral("a");
        WorkspaceDocument doc = listDocument();
        doc.todos = {makeRecord<Todo>(taken)};
        NotesFixture f(doc);
        QCOMPARE(f.pane()->noteId(), QStringLiteral("a"));
        QTest::mouseClick(f.pane()->deleteButton(), Qt::LeftButton);
        QVERIFY(!findNote(f.store.data(), QStringLiteral("a")));
        QCOMPARE(f.store.data().todos.size(), 1);
        QCOMPARE(f.store.data().todos.first()->noteId, std::nullopt);
        QCOMPARE(f.toastTexts().last(), QStringLiteral("Nota eliminata."));
        // The notes page without a note opens the one updated last.
        QCOMPARE(f.store.route(), Route::notes(QStringLiteral("b")));
        QVERIFY(!f.rows().contains(QStringLiteral("a")));
        f.store.undo();
        QVERIFY(f.rows().contains(QStringLiteral("a")));
    }

    // Without a title both the heading and the file name fall back to the word "Nota". The time in
    // the name is the clock's 10:00 and not the 09:00 at which the note was created.
    void exportOfAnUntitledNote() {
        NotesFixture f(DocumentBuilder().add(note(QStringLiteral("n1"), at(2025, 3, 4), [](Note& n) {
            n.title.clear();
            n.content = QStringLiteral("<p>testo</p>");
        })));
        QTest::mouseClick(f.pane()->exportButton(), Qt::LeftButton);
        const QString key = QStringLiteral("export:nota-2025-03-04-1000.md");
        // If the key is missing, the failure lists the keys that were stored, which shows a wrong
        // file name straight away.
        QVERIFY2(f.storage.items().contains(key), qPrintable(f.storage.items().keys().join(u' ')));
        QCOMPARE(QString::fromUtf8(f.storage.items().value(key)), QStringLiteral("# Nota\n\ntesto\n"));
        // The memory storage names no path.
        QCOMPARE(f.toastTexts().last(), QStringLiteral("Markdown esportato"));
    }

    // An independent Markdown parser reads the export, and its HTML must have the same outline as
    // the note. This finds export errors that a comparison with fixed text could share.
    void sampleCallExportParsesToTheSameOutline() {
        const QString cmark = QStandardPaths::findExecutable(QStringLiteral("cmark-gfm"));
        if (cmark.isEmpty()) {
            VELARO_SKIP_WITHOUT(QStringLiteral("cmark-gfm (Debian package cmark-gfm)"));
        }
        // The same moment as the fixture's clock, so that the sample's dates fit what the page
        // takes for today.
        const ManualClock clock(romeTime(2025, 3, 4, 10));
        const WorkspaceDocument sample = sampleWorkspace(QStringLiteral("Giulia"), clock);
        Ptr<Note> call;
        for (const Ptr<Note>& each : sample.notes) {
            // Keeps the first call of the sample, since later ones no longer pass the !call test.
            call = !call && each->kind == u"call" ? each : call;
        }
        QVERIFY(call);
        NotesFixture f(sample, Route::notes(call->id));
        QVERIFY(f.bar()->isVisible());
        QTest::mouseClick(f.pane()->exportButton(), Qt::LeftButton);
        QByteArray written;
        for (auto it = f.storage.items().cbegin(); it != f.storage.items().cend(); ++it) {
            // The storage may hold other entries too, so the export is picked out by the prefix of
            // its key.
            written = it.key().startsWith(QStringLiteral("export:")) ? it.value() : written;
        }
        QVERIFY(!written.isEmpty());
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("call.md")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written);
        // Closing writes out what is still buffered, so the other process reads a complete file.
        file.close();

        QProcess process;
        // Task lists are an extension of CommonMark. Without it the "[ ]" marks would stay plain
        // text and the outlines would differ.
        process.start(cmark, {QStringLiteral("--extension"), QStringLiteral("tasklist"), QStringLiteral("--to"),
                              QStringLiteral("html"), file.fileName()});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        // CommonMark has no highlight: its "==" marks stay in the text.
        const QStringList rendered =
            outlineOf(QString::fromUtf8(process.readAllStandardOutput()).remove(QStringLiteral("==")));
        // The export puts the title on top as a first-level heading, which the content itself does
        // not have, so it is added here.
        const QStringList expected = QStringList{QStringLiteral("h1 ") + call->title} + outlineOf(call->content);
        QCOMPARE(rendered, expected);
        // Makes sure that the sample has both open and checked items. Otherwise the outlines could
        // agree without testing either mark.
        QVERIFY(expected.filter(QStringLiteral("[ ] ")).size() >= 2);
        QVERIFY(!expected.filter(QStringLiteral("[x] ")).isEmpty());
    }
};

QTEST_MAIN(TestNotesPage)
#include "tst_notespage.moc"
