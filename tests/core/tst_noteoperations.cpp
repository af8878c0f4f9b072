/*
 * Checks how notes are created, edited and deleted through the store, with a new OperationsFixture
 * for each run, set to callTime(). A test loads a document, runs the operation and looks at the
 * resulting note, the undo entries with their labels and, for deletion, the toasts. Undo is judged
 * by comparing the whole document with the copy loaded at the start, so any change left behind
 * makes the test fail.
 */
#include "core/domain/Vocabularies.h"
#include "core/operations/NoteOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QJsonArray>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Tuesday 4 March 2025, 09:30 in Rome (08:30 UTC).
QDateTime callTime() {
    return romeTime(2025, 3, 4, 9, 30);
}

// Note n1 with todos t1 and t2 taken from it and t3 from nowhere.
WorkspaceDocument noteWithTodos() {
    WorkspaceDocument doc = createEmptyDocument();
    Note note;
    note.id = QStringLiteral("n1");
    note.title = QStringLiteral("Riunione");
    // One millisecond after the epoch lies far before callTime(), so the time set by an edit
    // cannot be mistaken for this one.
    note.createdAt = 1;
    note.updatedAt = 1;
    doc.notes = {makeRecord<Note>(note)};
    Todo first = todo(QStringLiteral("t1"));
    first.noteId = QStringLiteral("n1");
    Todo second = todo(QStringLiteral("t2"));
    second.noteId = QStringLiteral("n1");
    doc.todos = {makeRecord<Todo>(first), makeRecord<Todo>(second), makeRecord<Todo>(todo(QStringLiteral("t3")))};
    return doc;
}

// Looks in the store's present data on each call, so it has to be called again after an operation.
// The result tests as false when the note is not there.
Ptr<Note> noteOf(const OperationsFixture& f, const QString& id) {
    return findNote(f.data(), id);
}

} // namespace

class TestNoteOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newNoteByKind_data();
    void newNoteByKind();
    void givenFieldsWin();
    void noteEditsCoalesce_data();
    void noteEditsCoalesce();
    void editThatChangesNothingRecordsNothing();
    void deleteNoteUnlinksTodosAndOffersUndo();
};

void TestNoteOperations::newNoteByKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasTemplate");
    QTest::addColumn<QString>("meetingAt"); // empty: null

    // Rome is one hour ahead of UTC on this day, so the title shows 09:30 while meetingAt holds
    // 08:30 with a Z.
    QTest::newRow("call") << "call"
                          << "Call del 4 mar, 09:30" << true << "2025-03-04T08:30:00.000Z";
    // This title has the day without the time, though meetingAt is just as exact as for a call.
    QTest::newRow("meeting") << "meeting"
                             << "Meeting del 4 mar" << true << "2025-03-04T08:30:00.000Z";
    // Notes and ideas get no title, no template and a null meetingAt.
    QTest::newRow("note") << "note"
                          << "" << false << "";
    QTest::newRow("idea") << "idea"
                          << "" << false << "";
}

void TestNoteOperations::newNoteByKind() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(bool, hasTemplate);
    QFETCH(QString, meetingAt);

    OperationsFixture f(callTime());
    f.load(createEmptyDocument());

    const QString id = createNote(f.store, kind);

    QVERIFY(id.startsWith(u'n'));
    const Ptr<Note> note = noteOf(f, id);
    QVERIFY(note);
    QCOMPARE(note->kind, kind);
    QCOMPARE(note->title, title);
    QCOMPARE(note->content, noteBodyTemplate(kind).toString());
    // The comparison above would also pass if the template were empty by mistake; this one pins
    // which kinds have a text at all.
    QCOMPARE(note->content.isEmpty(), !hasTemplate);
    // The table writes null as an empty text, so it is turned back here; a note holding an empty
    // string instead of null would fail.
    QCOMPARE(note->meetingAt, meetingAt.isEmpty() ? Nullable<QString>() : meetingAt);
    QCOMPARE(note->workstreamId, Nullable<QString>());
    QCOMPARE(note->boardId, Nullable<QString>());
    QVERIFY(note->participants.isEmpty());
    QVERIFY(note->tags.isEmpty());
    QVERIFY(!note->pinned);
    // The clock has not moved since the note was created, so both times must equal it exactly.
    QCOMPARE(note->createdAt, f.clock.nowMs());
    QCOMPARE(note->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nuova nota"));
}

void TestNoteOperations::givenFieldsWin() {
    OperationsFixture f(callTime());
    f.load(createEmptyDocument());

    // The given title replaces "Call del 4 mar, 09:30". meetingAt is not given and so keeps the
    // value that its kind sets, as checked below.
    const QString id = createNote(f.store, QStringLiteral("call"),
                                  {{QStringLiteral("title"), QStringLiteral("Riunione")},
                                   {QStringLiteral("workstreamId"), QStringLiteral("w1")},
                                   {QStringLiteral("participants"), QJsonArray{QStringLiteral("u1")}}});

    const Ptr<Note> note = noteOf(f, id);
    QCOMPARE(note->title, QStringLiteral("Riunione"));
    QCOMPARE(note->workstreamId, QStringLiteral("w1"));
    QCOMPARE(note->participants, QStringList{QStringLiteral("u1")});
    QCOMPARE(note->meetingAt, QStringLiteral("2025-03-04T08:30:00.000Z"));

    const QString plain = createNote(f.store); // the kind defaults to a plain note
    QCOMPARE(noteOf(f, plain)->kind, QStringLiteral("note"));
    QCOMPARE(noteOf(f, plain)->title, QString());
}

void TestNoteOperations::noteEditsCoalesce_data() {
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("secondField");
    QTest::addColumn<QString>("key"); // empty: the default key
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("undoEntries");

    QTest::newRow("typing in the title merges") << "title"
                                                << "title"
                                                << "" << 1000 << 1;
    // The pause is the same as in the row above, so the split comes from the field: the default
    // key must differ between title and content.
    QTest::newRow("title then content splits") << "title"
                                               << "content"
                                               << "" << 1000 << 2;
    // Both edits pass this same key, which takes the place of the default one, so the change of
    // field no longer splits them.
    QTest::newRow("a given key merges across fields") << "title"
                                                      << "content"
                                                      << "note:n1:editor" << 1000 << 1;
    // Exactly 1500 ms already splits, so the time in which edits merge ends just before that.
    QTest::newRow("a pause of 1.5 s splits") << "title"
                                             << "title"
                                             << "" << 1500 << 2;
}

void TestNoteOperations::noteEditsCoalesce() {
    QFETCH(QString, firstField);
    QFETCH(QString, secondField);
    QFETCH(QString, key);
    QFETCH(int, pauseMs);
    QFETCH(int, undoEntries);

    OperationsFixture f(callTime());
    const WorkspaceDocument before = noteWithTodos();
    f.load(before);

    updateNote(f.store, QStringLiteral("n1"), {{firstField, QStringLiteral("A")}}, key);
    // The pause passes on the fixture's scheduler, between the two edits that may or may not
    // merge.
    f.scheduler.advance(pauseMs);
    updateNote(f.store, QStringLiteral("n1"), {{secondField, QStringLiteral("B")}}, key);

    // An edit that merges into the entry before it must still set the time of the change.
    QCOMPARE(noteOf(f, QStringLiteral("n1"))->updatedAt, f.clock.nowMs());
    QCOMPARE(f.undoCount(), undoEntries);
    QCOMPARE(f.lastLabel(), QStringLiteral("Modifica nota"));
    // Undoing until nothing is left serves rows with one entry and with two alike. The document
    // must then equal the loaded one, with updatedAt back at 1.
    while (!f.store.past().empty()) {
        f.store.undo();
    }
    QCOMPARE(f.data(), before);
}

void TestNoteOperations::editThatChangesNothingRecordsNothing() {
    OperationsFixture f(callTime());
    const WorkspaceDocument before = noteWithTodos();
    f.load(before);

    // The note already has this title. Its updatedAt must stay as it was too, or the comparison of
    // the documents below fails.
    updateNote(f.store, QStringLiteral("n1"), {{QStringLiteral("title"), QStringLiteral("Riunione")}});
    // An unknown id is ignored: no note is created and no entry recorded.
    updateNote(f.store, QStringLiteral("nope"), {{QStringLiteral("title"), QStringLiteral("Altro")}});

    QCOMPARE(f.data(), before);
    QCOMPARE(f.undoCount(), 0);
}

void TestNoteOperations::deleteNoteUnlinksTodosAndOffersUndo() {
    OperationsFixture f(callTime());
    const WorkspaceDocument before = noteWithTodos();
    f.load(before);

    deleteNote(f.store, QStringLiteral("n1"));

    QVERIFY(!noteOf(f, QStringLiteral("n1")));
    QCOMPARE(f.data().todos.size(), 3);
    for (const Ptr<Todo>& todo : f.data().todos) {
        QCOMPARE(todo->noteId, Nullable<QString>());
    }
    // t3 never pointed to the note, so the deletion must leave it as it was.
    QCOMPARE(findTodo(f.data(), QStringLiteral("t3")), findTodo(before, QStringLiteral("t3")));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Elimina nota"));
    // A copy, so that it stays valid while its own action changes the list of toasts.
    const Toast toast = f.store.toasts().last();
    QCOMPARE(toast.text, QStringLiteral("Nota eliminata."));
    QCOMPARE(toast.actionLabel, QStringLiteral("Annulla"));

    // Running the action must restore the note and the links of t1 and t2, as a plain undo would.
    toast.action();
    QCOMPARE(f.data(), before);

    // Deleting an unknown id changes nothing and must not announce a deletion.
    deleteNote(f.store, QStringLiteral("nope"));
    QCOMPARE(f.data(), before);
    QCOMPARE(f.store.toasts().size(), 2); // the undo message, no second deletion toast
}

QTEST_GUILESS_MAIN(TestNoteOperations)
#include "tst_noteoperations.moc"
