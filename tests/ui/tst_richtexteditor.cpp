/*
 * Drives a rich text editor with key, mouse and paste input and compares the HTML it reports. A
 * fixture shows the editor in its own window and loads the starting text before a test attaches a
 * signal spy, so what the spy counts comes from the test's own actions. A usual test then focuses
 * the editor, sends input and reads value() or the argument of changed. The HTML is compared as a
 * literal string, so tag nesting, attribute order and the empty closing paragraph all count. The
 * slash trigger and the command search are also called directly, without a widget.
 */
#include "ui/richtext/RichTextDocument.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/richtext/SlashMenu.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace velaro;

namespace {

// An editor shown in a window of its own, with the keys going to it.
struct EditorFixture {
    // The value goes in before the editor has focus, because a focused editor puts off a value
    // from outside. Waiting for exposure comes last: the window must be on screen before a test
    // activates it and sends input.
    explicit EditorFixture(const QString& html = {}) {
        editor.resize(700, 500);
        editor.setValue(html);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }
    // The window is activated first, since hasFocus() can only hold inside the active window. Call
    // this before sending keys to the editor.
    void focus() {
        editor.activateWindow();
        editor.setFocus();
        QVERIFY(editor.hasFocus());
    }
    // Sends each character as its own key event, so marks are recognised while typing and not in a
    // finished string: "# T" arrives as '#', then Space, then 'T'. The loop walks UTF-16 units, so
    // keep test strings to characters that fit in one unit.
    void type(const QString& text) {
        for (const QChar c : text) {
            if (c == u'\n') {
                QTest::keyClick(&editor, Qt::Key_Return);
            } else if (c == u' ') {
                QTest::keyClick(&editor, Qt::Key_Space);
            } else if (c.unicode() >= 128) {
                // Letters beyond ASCII arrive as the text of a key, as from a layout that has them.
                QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
            } else {
                QTest::keyClicks(&editor, QString(c));
            }
        }
    }
    // textCursor() hands out a copy, so the move takes effect only through setTextCursor(). The
    // move keeps no anchor, which also drops a selection.
    void moveToEnd() {
        QTextCursor cursor = editor.textCursor();
        cursor.movePosition(QTextCursor::End);
        editor.setTextCursor(cursor);
    }

    RichTextEditor editor;
};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the table its namesake
// runs through, once per row. The class has no members of its own, so a test depends on nothing an
// earlier one left behind.
class TestRichTextEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The spy is attached after the fixture has loaded the text. Taking focus and moving the caret
    // must then emit nothing, or merely looking at a text would count as an edit.
    void openingWritesNothing() {
        EditorFixture f(QStringLiteral("<h1>Titolo</h1><ul><li><p>uno</p></li></ul>"));
        QSignalSpy changed(&f.editor, &RichTextEditor::changed);
        f.focus();
        QTest::keyClick(&f.editor, Qt::Key_Down);
        QTest::keyClick(&f.editor, Qt::Key_End);
        QCOMPARE(changed.count(), 0);
        // What was opened is reported as stored, with the closing paragraph the forms ask for.
        QCOMPARE(f.editor.value(), QStringLiteral("<h1>Titolo</h1><ul><li><p>uno</p></li></ul><p></p>"));
    }

    // Two letters must give two signals, each commit carrying the whole value and not just the new
    // letter. There is no timer or loss of focus to wait for, so the count is checked right after
    // the keys.
    void everyChangeIsCommittedAtOnce() {
        EditorFixture f;
        QSignalSpy changed(&f.editor, &RichTextEditor::changed);
        f.focus();
        f.type(QStringLiteral("ab"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("<p>ab</p>"));
        // Clearing all text stores the empty string, not an empty paragraph.
        QTest::keyClick(&f.editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&f.editor, Qt::Key_Delete);
        QCOMPARE(changed.last().first().toString(), QString());
    }

    // The editor's own history; an outside value taken in is no step of it.
    void undoAndRedoKeys_data() {
        // Keys and modifiers travel through the table as int and are cast back to their Qt types
        // at the click.
        QTest::addColumn<int>("redoKey");
        QTest::addColumn<int>("redoModifiers");
        QTest::newRow("Mod-Shift-Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Mod-Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
    }
    // Switching bold on and typing "x" has to undo as one step, leaving no empty strong element
    // behind. The second undo finds nothing to take back and must also leave the redo step intact,
    // because a single redo then restores the bold letter.
    void undoAndRedoKeys() {
        QFETCH(int, redoKey);
        QFETCH(int, redoModifiers);
        EditorFixture f(QStringLiteral("<p>prima</p>"));
        f.focus();
        f.moveToEnd();
        QTest::keyClick(&f.editor, Qt::Key_B, Qt::ControlModifier);
        f.type(QStringLiteral("x"));
        QCOMPARE(f.editor.value(), QStringLiteral("<p>prima<strong>x</strong></p>"));
        QTest::keyClick(&f.editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.editor.value(), QStringLiteral("<p>prima</p>"));
        QTest::keyClick(&f.editor, Qt::Key_Z, Qt::ControlModifier); // nothing older than the opened text
        QCOMPARE(f.editor.value(), QStringLiteral("<p>prima</p>"));
        QTest::keyClick(&f.editor, Qt::Key(redoKey), Qt::KeyboardModifiers(redoModifiers));
        QCOMPARE(f.editor.value(), QStringLiteral("<p>prima<strong>x</strong></p>"));
    }

    // A focused editor keeps its own text when a value is set from outside, so nobody loses what
    // they are typing. Without focus the next value is taken at once. Neither path may emit
    // changed, otherwise an incoming value would be sent back as if the user had written it.
    void outsideValueWaitsWhileTyping() {
        EditorFixture f(QStringLiteral("<p>mio</p>"));
        QSignalSpy changed(&f.editor, &RichTextEditor::changed);
        f.focus();
        f.editor.setValue(QStringLiteral("<p>del collega</p>"));
        QCOMPARE(f.editor.value(), QStringLiteral("<p>mio</p>"));
        f.editor.clearFocus();
        QVERIFY(!f.editor.hasFocus());
        f.editor.setValue(QStringLiteral("<p>dopo</p>"));
        QCOMPARE(f.editor.value(), QStringLiteral("<p>dopo</p>"));
        QCOMPARE(changed.count(), 0); // taken in without being written back
    }

    // What typing stores: markdown marks at the start of a block, highlights, addresses that become links.
    void typing_data() {
        // The stored column shows when the closing empty paragraph appears: after a heading, list,
        // quote, code block or rule, but not when the text already ends in a plain paragraph.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("heading 1") << "# Titolo"
                                   << "<h1>Titolo</h1><p></p>";
        QTest::newRow("heading 3") << "### Sotto"
                                   << "<h3>Sotto</h3><p></p>";
        QTest::newRow("bullet") << "- uno"
                                << "<ul><li><p>uno</p></li></ul><p></p>";
        QTest::newRow("bullet with a star") << "* uno"
                                            << "<ul><li><p>uno</p></li></ul><p></p>";
        QTest::newRow("ordered") << "1. uno"
                                 << "<ol><li><p>uno</p></li></ol><p></p>";
        QTest::newRow("quote") << "> detto"
                               << "<blockquote><p>detto</p></blockquote><p></p>";
        QTest::newRow("open task")
            << "[ ] fare"
            << "<ul data-type=\"taskList\"><li data-type=\"taskItem\" data-checked=\"false\"><label><input "
               "type=\"checkbox\"><span></span></label><div><p>fare</p></div></li></ul><p></p>";
        QTest::newRow("done task")
            << "[x] fatto"
            << "<ul data-type=\"taskList\"><li data-type=\"taskItem\" data-checked=\"true\"><label><input "
               "type=\"checkbox\" checked=\"checked\"><span></span></label><div><p>fatto</p></div></li></ul><p></p>";
        // The language is read from the fence when Return is pressed: "```cpp" becomes the class
        // language-cpp, and the next key already types inside the block.
        QTest::newRow("code block") << "```cpp\nint a;"
                                    << "<pre><code class=\"language-cpp\">int a;</code></pre><p></p>";
        // The third hyphen is enough here; no blank or Return follows it, unlike the heading, list
        // and quote marks, which are typed with a blank.
        QTest::newRow("rule") << "---"
                              << "<hr><p></p>";
        QTest::newRow("not after a letter") << "a# b"
                                            << "<p>a# b</p>";
        QTest::newRow("highlight") << "è ==importante== qui"
                                   << "<p>è <mark>importante</mark> qui</p>";
        // The blank after "1." ends the address. The full stop before it belongs to the sentence,
        // so it stays as plain text behind the link.
        QTest::newRow("web address, full stop left out")
            << "vedi https://velaro.example/a?b=1. ok"
            << "<p>vedi <a href=\"https://velaro.example/a?b=1\">https://velaro.example/a?b=1</a>. ok</p>";
        QTest::newRow("www address") << "su www.velaro.example\nfine"
                                     << "<p>su <a href=\"https://www.velaro.example\">www.velaro.example</a></p>"
                                        "<p>fine</p>";
        // The address is followed by a blank, which would make it a link in a paragraph, so the
        // row shows that the code block is what prevents it.
        QTest::newRow("no address in code") << "```\nhttps://velaro.example x"
                                            << "<pre><code>https://velaro.example x</code></pre><p></p>";
    }
    void typing() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        EditorFixture f;
        f.focus();
        f.type(typed);
        QCOMPARE(f.editor.value(), stored);
    }

    void tabOutsideListsMovesTheFocus_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Shift-Tab") << int(Qt::Key_Backtab);
    }

    // The three widgets are created in the order of the layout, because Qt's default tab order
    // follows creation. The editor therefore sits between two fields, and each direction has its
    // own place to land. The unchanged value shows that the key inserted no tab character either.
    void tabOutsideListsMovesTheFocus() {
        QFETCH(int, key);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* editor = new RichTextEditor(&window);
        auto* after = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(editor);
        layout->addWidget(after);
        editor->setValue(QStringLiteral("<p>testo</p>"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), key == Qt::Key_Tab ? after : before);
        QCOMPARE(editor->value(), QStringLiteral("<p>testo</p>"));
    }

    // Follows one list through its keys. Tab nests the second item in a new list inside the first
    // item's li, and Backtab restores exactly the earlier HTML.
    void listKeys() {
        EditorFixture f;
        f.focus();
        f.type(QStringLiteral("- uno\ndue"));
        QCOMPARE(f.editor.value(), QStringLiteral("<ul><li><p>uno</p></li><li><p>due</p></li></ul><p></p>"));
        QTest::keyClick(&f.editor, Qt::Key_Tab);
        QCOMPARE(f.editor.value(), QStringLiteral("<ul><li><p>uno</p><ul><li><p>due</p></li></ul></li></ul><p></p>"));
        QTest::keyClick(&f.editor, Qt::Key_Backtab);
        QCOMPARE(f.editor.value(), QStringLiteral("<ul><li><p>uno</p></li><li><p>due</p></li></ul><p></p>"));
        // Enter on an empty item leaves the list.
        f.type(QStringLiteral("\n\nfuori"));
        // The first Return opens an empty third item and the second turns it into a paragraph, so
        // "fuori" lands outside. No empty item is left, and no empty paragraph follows, since the
        // text now ends in one.
        QCOMPARE(f.editor.value(), QStringLiteral("<ul><li><p>uno</p></li><li><p>due</p></li></ul><p>fuori</p>"));
    }

    // Return after a ticked task must not carry the tick over: the new item starts unchecked
    // although the one above is done.
    void taskItemsStartOpenAndTheCheckboxFlips() {
        EditorFixture f;
        f.focus();
        f.type(QStringLiteral("[x] fatto\nnuovo"));
        const QTextBlock second = f.editor.document()->findBlockByNumber(1);
        QVERIFY(richtext::isTaskItemStart(second));
        QCOMPARE(second.blockFormat().marker(), QTextBlockFormat::MarkerType::Unchecked);

        // A click left of the item's text, on its checkbox.
        const QRectF box = f.editor.document()->documentLayout()->blockBoundingRect(second);
        // The line position is relative to its block, so it is added to the block's box. The first
        // line's height places the click, as the checkbox stands beside that line even if an item
        // wraps. Document coordinates serve as viewport coordinates here because this short text
        // is not scrolled.
        const QTextLine line = second.layout()->lineAt(0);
        const QPoint onCheckbox(int(box.left() + line.x() - 12), int(box.top() + line.height() / 2));
        QTest::mouseClick(f.editor.viewport(), Qt::LeftButton, {}, onCheckbox);
        QCOMPARE(f.editor.document()->findBlockByNumber(1).blockFormat().marker(),
                 QTextBlockFormat::MarkerType::Checked);
        // One tick comes from typing "[x]" and the other from the click, so the total also shows
        // that the first item was left alone.
        QVERIFY(f.editor.value().count(QStringLiteral("data-checked=\"true\"")) == 2);
    }

    // Marks are switched on with no selection, so they apply to the letter typed next. The heading
    // and task list keys change the empty block itself, which is why their rows end in the closing
    // paragraph.
    void markKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("stored");
        QTest::newRow("bold") << int(Qt::Key_B) << int(Qt::ControlModifier) << "<p><strong>x</strong></p>";
        QTest::newRow("italic") << int(Qt::Key_I) << int(Qt::ControlModifier) << "<p><em>x</em></p>";
        QTest::newRow("underline") << int(Qt::Key_U) << int(Qt::ControlModifier) << "<p><u>x</u></p>";
        QTest::newRow("strike") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "<p><s>x</s></p>";
        QTest::newRow("code") << int(Qt::Key_E) << int(Qt::ControlModifier) << "<p><code>x</code></p>";
        QTest::newRow("highlight") << int(Qt::Key_H) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                   << "<p><mark>x</mark></p>";
        QTest::newRow("heading 2") << int(Qt::Key_2) << int(Qt::ControlModifier | Qt::AltModifier)
                                   << "<h2>x</h2><p></p>";
        QTest::newRow("task list") << int(Qt::Key_9) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                   << "<ul data-type=\"taskList\"><li data-type=\"taskItem\" data-checked=\"false\">"
                                      "<label><input type=\"checkbox\"><span></span></label><div><p>x</p></div></li>"
                                      "</ul><p></p>";
        QTest::newRow("line break") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "<p><br>x</p>";
    }
    void markKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, stored);
        EditorFixture f;
        f.focus();
        QTest::keyClick(&f.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        f.type(QStringLiteral("x"));
        QCOMPARE(f.editor.value(), stored);
    }

    // When the text before the caret asks for the menu, and with what query.
    void slashTrigger_data() {
        // The query column counts only where open is true; the other rows leave it empty and it is
        // not compared.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("query");
        QTest::newRow("at block start") << "/" << true << "";
        QTest::newRow("after a blank") << "ciao /tit" << true << "tit";
        QTest::newRow("after a letter") << "ciao/" << false << "";
        QTest::newRow("letters of any alphabet and digits") << "/città2" << true << "città2";
        QTest::newRow("a blank after the query") << "/tit " << false << "";
        QTest::newRow("punctuation in the query") << "/ti-t" << false << "";
        // The slash plus 40 letters makes 41 characters, so a window of the last 40 no longer
        // holds the slash.
        QTest::newRow("beyond 40 characters") << "/" + QString(40, u'a') << false << "";
        // Of these 53 characters the last 40 are 37 letters, the blank, the slash and "x". The
        // blank before the slash lies inside the window, so the menu still opens.
        QTest::newRow("block start cut off by the window") << QString(50, u'a') + " /x" << true << "x";
    }
    void slashTrigger() {
        QFETCH(QString, before);
        QFETCH(bool, open);
        QFETCH(QString, query);
        const std::optional<SlashQuery> found = slashQuery(before);
        QCOMPARE(found.has_value(), open);
        if (found) {
            QCOMPARE(found->query, query);
        }
    }

    void slashQueries_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("tit") << "tit" << QStringList{"h1", "h2", "h3"};
        // One query can match on different grounds, so the expected list also fixes the order in
        // which the matches are offered.
        QTest::newRow("azion: a keyword and a label") << "azion" << QStringList{"todo", "quote"};
        QTest::newRow("code") << "code" << QStringList{"code"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void slashQueries() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        QStringList found;
        for (const SlashCommand* command : matchingSlashCommands(query)) {
            found.append(QString::fromLatin1(command->id));
        }
        QCOMPARE(found, ids);
    }

    // Follows the menu from the text that opens it to the key that picks an entry. The slash in
    // "a/" comes after a letter and must stay plain text; the one after the blank opens the menu
    // with every command.
    void slashMenuByKeys() {
        EditorFixture f;
        f.focus();
        f.type(QStringLiteral("a/"));
        QVERIFY(!f.editor.slashMenu());
        f.type(QStringLiteral(" /"));
        QVERIFY(f.editor.slashMenu());
        QCOMPARE(f.editor.slashMenu()->entries().size(), qsizetype(slashCommands().size()));
        // ArrowUp on the first entry wraps to the last.
        QTest::keyClick(&f.editor, Qt::Key_Up);
        QCOMPARE(f.editor.slashMenu()->highlighted(), int(slashCommands().size()) - 1);
        f.type(QStringLiteral("tit"));
        QCOMPARE(f.editor.slashMenu()->highlighted(), 0); // a new query starts from the first entry
        // "tit" leaves h1, h2 and h3. Down moves from the first to the second, and Tab picks it,
        // so the block becomes an h2.
        QTest::keyClick(&f.editor, Qt::Key_Down);
        QTest::keyClick(&f.editor, Qt::Key_Tab);
        QVERIFY(!f.editor.slashMenu());
        // Picking removes "/tit" from the text but keeps the blank typed before it and the earlier
        // slash.
        QCOMPARE(f.editor.value(), QStringLiteral("<h2>a/ </h2><p></p>"));

        // Escape closes the menu and the text stays.
        f.type(QStringLiteral(" /x"));
        QTest::keyClick(&f.editor, Qt::Key_Escape);
        QVERIFY(!f.editor.slashMenu());
        QVERIFY(f.editor.value().contains(QStringLiteral("/x")));
    }

    // The query has to be gone once the date is in. The check for "/" covers both the trigger and
    // the date's own format, so a format with slashes would fail here. Only the year is looked
    // for, which leaves the rest of the format free.
    void slashDateLeavesNoQuery() {
        EditorFixture f;
        f.focus();
        f.type(QStringLiteral("Oggi è /dat"));
        QVERIFY(f.editor.slashMenu());
        QTest::keyClick(&f.editor, Qt::Key_Return);
        const QString text = f.editor.toPlainText();
        QVERIFY2(!text.contains(u'/') && !text.contains(QStringLiteral("dat ")), qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("Oggi è ")));
        QVERIFY(text.contains(QString::number(QDate::currentDate().year())));
    }

    // The data is handed straight to the editor, so the system clipboard is not involved. Nothing
    // follows the address, so the link must come from the paste itself and not from a blank typed
    // afterwards.
    void pastedAddressesBecomeLinks() {
        EditorFixture f;
        f.focus();
        QMimeData data;
        data.setText(QStringLiteral("il verbale è su https://velaro.example/v"));
        f.editor.insertFromMimeData(&data);
        QCOMPARE(f.editor.value(),
                 QStringLiteral("<p>il verbale è su <a "
                                "href=\"https://velaro.example/v\">https://velaro.example/v</a></p>"));
    }

    // The bubble exists only while text is selected, and its buttons must take neither the focus
    // nor the selection, or the next action would have nothing to work on. The same bubble pointer
    // is used throughout, so growing the selection must not replace the widget.
    void bubbleActsOnTheSelection() {
        EditorFixture f(QStringLiteral("<p><strong>uno</strong></p><p>due</p>"));
        QStringList received;
        f.editor.setSelectionActions(
            {{QStringLiteral("Todo"), LineIcon::CheckSquare, [&](const QString& text) { received.append(text); }}});
        f.focus();
        QVERIFY(!f.editor.selectionBubble());
        QTextCursor selection(f.editor.document());
        // The cursor is put at the start of "uno" without an anchor; Shift+End then makes the
        // selection by key, as a user would.
        selection.setPosition(1);
        selection.movePosition(QTextCursor::StartOfBlock);
        f.editor.setTextCursor(selection);
        QTest::keyClick(&f.editor, Qt::Key_End, Qt::ShiftModifier);
        SelectionBubble* bubble = f.editor.selectionBubble();
        QVERIFY(bubble);
        QVERIFY(bubble->markButton(QStringLiteral("bold"))->isChecked());
        QVERIFY(!bubble->markButton(QStringLiteral("italic"))->isChecked());

        // Across two paragraphs: one blank between them; the selection stays as it was.
        QTest::keyClick(&f.editor, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&f.editor, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(bubble->actionButtons().size(), 1);
        QTest::mouseClick(bubble->actionButtons().front(), Qt::LeftButton);
        QCOMPARE(received, QStringList{QStringLiteral("uno due")});
        QVERIFY(f.editor.textCursor().hasSelection());
        QVERIFY(f.editor.hasFocus());

        // A mark button applies to the selection and keeps it.
        QTest::mouseClick(bubble->markButton(QStringLiteral("italic")), Qt::LeftButton);
        // Italic reaches both paragraphs. In the first it nests inside the existing strong, which
        // is the fixed order of the two marks.
        QCOMPARE(f.editor.value(), QStringLiteral("<p><strong><em>uno</em></strong></p><p><em>due</em></p>"));
        QVERIFY(f.editor.textCursor().hasSelection());
    }

    // Both formats are offered and the HTML must win, since the plain text has no list. What
    // remains are the editor's own forms: b becomes strong, styles, classes and the span
    // disappear, and the list item gets a paragraph. The link with a javascript: address loses its
    // a element but keeps its text.
    void pasteFromAWordProcessorKeepsOurForms() {
        EditorFixture f;
        f.focus();
        QMimeData data;
        data.setHtml(QStringLiteral(
            "<html><head><style>p{color:red}</style></head><body><p class=MsoNormal style='margin:0'><b>Ordine "
            "</b><span style='color:#333'>del giorno</span></p><ul><li>primo</li></ul><p><a "
            "href=\"javascript:evil()\">clic</a></p></body></html>"));
        data.setText(QStringLiteral("Ordine del giorno"));
        f.editor.insertFromMimeData(&data);
        QCOMPARE(f.editor.value(),
                 QStringLiteral("<p><strong>Ordine </strong>del giorno</p><ul><li><p>primo</p></li></ul><p>clic</p>"));
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRichTextEditor)
#include "tst_richtexteditor.moc"
