#include "core/notes/NoteActions.h"
#include "core/notes/NotesListing.h"
#include "core/operations/NoteOperations.h"
#include "core/overview/NoteLines.h"
#include "tests/core/OperationsFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Tuesday 4 March 2025, 10:00 in Rome.
QDateTime now() {
    return romeTime(2025, 3, 4, 10);
}

// Builds a note whose title equals its id and whose update time equals its creation time. The edit
// runs last, so it can override each of these defaults. It is tested first because calling an
// empty std::function throws.
Note note(const QString& id, const QDateTime& createdAt, const std::function<void(Note&)>& edit = {}) {
    Note n;
    n.id = id;
    n.title = id;
    n.createdAt = createdAt.toMSecsSinceEpoch();
    n.updatedAt = n.createdAt;
    if (edit) {
        edit(n);
    }
    return n;
}

// Each pair is the checked state and the text of one item. The text goes in as raw HTML, so
// callers must pass text without markup characters. The two-argument arg fills both places in one
// pass, so a "%1" inside the text would not be replaced.
QString taskList(const QList<std::pair<bool, QString>>& items) {
    QString html = QStringLiteral("<ul data-type=\"taskList\">");
    for (const auto& [checked, text] : items) {
        html += QStringLiteral("<li data-type=\"taskItem\" data-checked=\"%1\"><label><input type=\"checkbox\"><span>"
                               "</span></label><div><p>%2</p></div></li>")
                    .arg(checked ? u"true" : u"false", text);
    }
    return html + QStringLiteral("</ul>");
}

// "label: id id | label: id" for the groups of a listing.
QString shape(const QList<NoteGroup>& groups) {
    // No groups give an empty string, which is what the rows expecting no result compare with.
    QStringList parts;
    for (const NoteGroup& group : groups) {
        QStringList ids;
        for (const Ptr<Note>& each : group.notes) {
            ids.append(each->id);
        }
        parts.append(group.label + QStringLiteral(": ") + ids.join(u' '));
    }
    return parts.join(QStringLiteral(" | "));
}

Todo noteTodo(const QString& id, const QString& title, const QString& noteId, bool done = false) {
    Todo t = todo(id);
    t.title = title;
    t.noteId = noteId;
    t.done = done;
    return t;
}

} // namespace

class TestNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Days are counted between calendar dates in Rome, not in spans of 24 hours. Up to 0 days is
    // "Oggi", 1 is "Ieri", 2 to 6 "Questa settimana", 7 to 30 "Questo mese", and from 31 on the
    // month and year are named.
    void dateGroupCountsWholeDays_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("group");
        QTest::newRow("later today") << romeTime(2025, 3, 4, 23, 30) << "Oggi";
        // A date ahead of the clock gives a negative count and falls in with today.
        QTest::newRow("tomorrow") << romeTime(2025, 3, 5, 9) << "Oggi";
        // Only ten hours and one minute before the clock's 10:00, yet on the previous date, so it
        // counts as one day.
        QTest::newRow("yesterday late") << romeTime(2025, 3, 3, 23, 59) << "Ieri";
        // Thursday of the previous calendar week.
        QTest::newRow("5 days ago") << romeTime(2025, 2, 27, 8) << "Questa settimana";
        QTest::newRow("6 days ago") << romeTime(2025, 2, 26, 8) << "Questa settimana";
        // The first day past the week: from 25 February to 4 March 2025 is 3 + 4 = 7 days.
        QTest::newRow("7 days ago") << romeTime(2025, 2, 25, 8) << "Questo mese";
        // February 2025 has 28 days, so from the 2nd to 4 March is 26 + 4 = 30 days. The group
        // goes by this count and not by the calendar month, which has already changed.
        QTest::newRow("30 days ago, last month") << romeTime(2025, 2, 2, 8) << "Questo mese";
        QTest::newRow("31 days ago") << romeTime(2025, 2, 1, 8) << "febbraio 2025";
        QTest::newRow("40 days ago") << romeTime(2025, 1, 23, 8) << "gennaio 2025";
        QTest::newRow("last year") << romeTime(2024, 12, 1, 8) << "dicembre 2024";
    }
    void dateGroupCountsWholeDays() {
        QFETCH(QDateTime, at);
        QFETCH(QString, group);
        const ManualClock clock(now());
        QCOMPARE(noteDateGroup(at.toMSecsSinceEpoch(), clock), group);
    }

    // Covers the three cases of noteInstant in turn on one note: no meeting date, a valid one, and
    // one that cannot be parsed.
    void noteDateIsTheMeetingElseTheCreation() {
        Note plain = note(QStringLiteral("a"), romeTime(2025, 3, 1));
        QCOMPARE(noteInstant(plain), plain.createdAt);
        plain.meetingAt = QStringLiteral("2025-02-01T08:00:00.000Z");
        // The expected instant is built in UTC because the text ends in Z; reading it as local
        // time would shift it on a machine in another zone.
        QCOMPARE(noteInstant(plain), QDateTime(QDate(2025, 2, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch());
        // An unreadable meeting date must not give an invalid or zero instant; the note falls back
        // to its creation time.
        plain.meetingAt = QStringLiteral("not a date");
        QCOMPARE(noteInstant(plain), plain.createdAt);
    }

    void listGroupsAndFilters_data() {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("workstream");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // a: call today pinned, b: note yesterday in w1, c: call 5 days ago, d: idea 40 days ago pinned in w1,
        // e: archived.
        QTest::newRow("all: pinned first, then by date") << ""
                                                         << ""
                                                         << ""
                                                         << "📌 Fissate: a d | Ieri: b | Questa settimana: c";
        QTest::newRow("blank query is no search") << ""
                                                  << ""
                                                  << "   "
                                                  << "📌 Fissate: a d | Ieri: b | Questa settimana: c";
        // The group of pinned notes appears only when no chip is chosen. Note a is pinned, but
        // under this chip it is listed by its date.
        QTest::newRow("call chip keeps pinned calls in their date") << "call"
                                                                    << ""
                                                                    << ""
                                                                    << "Oggi: a | Questa settimana: c";
        // This chip selects by the pinned flag and not by kind, so a call and an idea come out
        // together.
        QTest::newRow("pinned chip: by date") << "pinned"
                                              << ""
                                              << ""
                                              << "Oggi: a | gennaio 2025: d";
        // A workstream filter alone keeps the pinned group, so d comes ahead of b although it is
        // more than a month older.
        QTest::newRow("workstream") << ""
                                    << "w1"
                                    << ""
                                    << "📌 Fissate: d | Ieri: b";
        // Both b and c hold the word at position 0, so only the field makes a difference: c has it
        // in the title, which weighs double. Searching also replaces the date groups by a single
        // one.
        QTest::newRow("search: one group, title twice the text") << ""
                                                                 << ""
                                                                 << "budget"
                                                                 << "Risultati: c b";
        QTest::newRow("search drops what scores nothing") << ""
                                                          << ""
                                                          << "zzz"
                                                          << "";
        // The only idea is d, which does not hold the word, while b and c hold it but are of other
        // kinds. Chip and query must both be met.
        QTest::newRow("search within the chip") << "idea"
                                                << ""
                                                << "budget"
                                                << "";
    }
    void listGroupsAndFilters() {
        QFETCH(QString, chip);
        QFETCH(QString, workstream);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        const ManualClock clock(now());
        // Note e was created today, so if archived notes were let through, it would show up under
        // "Oggi" in the rows without a query that expect no such group. Notes a and c have no
        // workstream, which is why the workstream row leaves them out.
        const RecordList<Note> notes{
            makeRecord<Note>(note(QStringLiteral("a"), romeTime(2025, 3, 4, 8),
                                  [](Note& n) {
                                      n.kind = QStringLiteral("call");
                                      n.pinned = true;
                                  })),
            // The query in the text only, at the start.
            makeRecord<Note>(note(QStringLiteral("b"), romeTime(2025, 3, 3, 8),
                                  [](Note& n) {
                                      n.workstreamId = QStringLiteral("w1");
                                      n.content = QStringLiteral("<p>budget del trimestre</p>");
                                  })),
            // The query in the title at the same position.
            makeRecord<Note>(note(QStringLiteral("c"), romeTime(2025, 2, 27, 8),
                                  [](Note& n) {
                                      n.kind = QStringLiteral("call");
                                      n.title = QStringLiteral("Budget");
                                  })),
            makeRecord<Note>(note(QStringLiteral("d"), romeTime(2025, 1, 23, 8),
                                  [](Note& n) {
                                      n.kind = QStringLiteral("idea");
                                      n.pinned = true;
                                      n.workstreamId = QStringLiteral("w1");
                                  })),
            makeRecord<Note>(note(QStringLiteral("e"), romeTime(2025, 3, 4, 9), [](Note& n) { n.archived = true; })),
        };
        NotesListing listing;
        QCOMPARE(shape(listing.groups(notes, {chip, workstream, query}, clock)), expected);
    }

    // Shows that the listing keeps the derived text for each record: asking again for the same
    // record returns the same object, while a changed note, being a new record, gets its own text.
    void listTextIsMadeOncePerRecord() {
        NotesListing listing;
        const Ptr<Note> first = makeRecord<Note>(note(QStringLiteral("a"), now(), [](Note& n) {
            n.title = QStringLiteral("Perché");
            n.content = QStringLiteral("<p>Uno</p><p></p><p>Due</p>");
        }));
        const NoteListText& text = listing.text(first);
        // Case and accents are both folded, so a search for "perche" can find "Perché".
        QCOMPARE(text.foldedTitle, QStringLiteral("perche"));
        // The empty paragraph is skipped; otherwise the preview would hold two separators in a
        // row.
        QCOMPARE(text.preview, QStringLiteral("Uno · Due"));
        // Addresses are compared, since a text built anew would have equal contents and go
        // unnoticed.
        QCOMPARE(&listing.text(first), &text);
        // An edit is a new record with its own text.
        Note edited = *first;
        edited.content = QStringLiteral("<p>Tre</p>");
        QCOMPARE(listing.text(makeRecord<Note>(edited)).preview, QStringLiteral("Tre"));
    }

    void actionItemsCountWhatIsSent_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("todoTitles"); // todos of the note
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("already");
        QTest::addColumn<QStringList>("toSend");
        const QString two = taskList({{false, QStringLiteral("Mandare offerta")}, {false, QStringLiteral("Slide")}});
        QTest::newRow("none sent") << two << QStringList() << 2 << 0
                                   << QStringList{QStringLiteral("Mandare offerta"), QStringLiteral("Slide")};
        // Matching ignores case and outer blanks, so "  mandare OFFERTA " covers "Mandare
        // offerta". A sent item still counts as open, hence 2 open, 1 sent and 1 left to send.
        QTest::newRow("other case and blanks count as sent") << two << QStringList{QStringLiteral("  mandare OFFERTA ")}
                                                             << 2 << 1 << QStringList{QStringLiteral("Slide")};
        // Checked items are done, so they are neither open nor offered for sending.
        QTest::newRow("all checked") << taskList({{true, QStringLiteral("A")}, {true, QStringLiteral("B")}})
                                     << QStringList() << 0 << 0 << QStringList();
        QTest::newRow("no task items") << QStringLiteral("<p>testo</p>") << QStringList() << 0 << 0 << QStringList();
    }
    void actionItemsCountWhatIsSent() {
        QFETCH(QString, content);
        QFETCH(QStringList, todoTitles);
        QFETCH(int, open);
        QFETCH(int, already);
        QFETCH(QStringList, toSend);
        DocumentBuilder builder;
        builder.add(note(QStringLiteral("n1"), now(), [&](Note& n) { n.content = content; }));
        for (qsizetype i = 0; i < todoTitles.size(); ++i) {
            builder.add(noteTodo(QStringLiteral("t%1").arg(i), todoTitles[i], QStringLiteral("n1"), i % 2 == 1));
        }
        // A todo of another note with the same title does not count.
        builder.add(noteTodo(QStringLiteral("other"), QStringLiteral("Slide"), QStringLiteral("n2")));
        // The builder converts to a finished document here; n1 is its only note, so the first note
        // below is the one under test.
        const WorkspaceDocument doc = builder;
        const ActionItems items = actionItemsOf(doc, *doc.notes.first());
        QCOMPARE(int(items.open.size()), open);
        QCOMPARE(items.alreadySent, already);
        QCOMPARE(items.toSend, toSend);
    }

    void sendingTwiceCreatesNothingMore() {
        OperationsFixture f(now());
        f.load(DocumentBuilder().add(note(QStringLiteral("n1"), now(), [](Note& n) {
            n.content = taskList(
                {{false, QStringLiteral("Uno")}, {true, QStringLiteral("Due")}, {false, QStringLiteral("Tre")}});
        })));
        QCOMPARE(sendActionItemsToTodos(f.store, QStringLiteral("n1")), 2);
        QCOMPARE(f.undoCount(), 2); // one step per todo
        QCOMPARE(f.data().todos.size(), 2);
        for (const Ptr<Todo>& each : f.data().todos) {
            QCOMPARE(each->noteId, Nullable<QString>(QStringLiteral("n1")));
        }
        QCOMPARE(sendActionItemsToTodos(f.store, QStringLiteral("n1")), 0);
        QCOMPARE(f.data().todos.size(), 2);
        // An unknown note id is answered with a count of 0, the same as having nothing to send.
        QCOMPARE(sendActionItemsToTodos(f.store, QStringLiteral("missing")), 0);
    }

    void cardsComeFromEveryOpenItem() {
        OperationsFixture f(now());
        f.load(DocumentBuilder()
                   .add(board(QStringLiteral("b1")))
                   .add(note(QStringLiteral("n1"), now(),
                             [](Note& n) {
                                 n.title = QStringLiteral("R&D <sync>");
                                 n.meetingAt = QStringLiteral("2025-02-27T08:00:00.000Z");
                                 n.content = taskList({{false, QStringLiteral("Uno")},
                                                       {true, QStringLiteral("Due")},
                                                       {false, QStringLiteral("Tre")}});
                             }))
                   .add(noteTodo(QStringLiteral("t"), QStringLiteral("uno"), QStringLiteral("n1"))));
        // Sent items get cards too: cards have no such guard.
        QCOMPARE(createCardsFromActionItems(f.store, QStringLiteral("n1"), QStringLiteral("b1")), 2);
        QCOMPARE(f.data().cards.size(), 2);
        QCOMPARE(f.data().cards[0]->title, QStringLiteral("Uno"));
        QCOMPARE(f.data().cards[1]->title, QStringLiteral("Tre"));
        QCOMPARE(f.data().cards[0]->status, QStringLiteral("todo"));
        // The description is HTML, so the note's title has to be escaped in it, or "<sync>" would
        // be read as a tag. The date is that of the meeting, 27 February, and not the creation
        // day, 4 March.
        QCOMPARE(f.data().cards[0]->description,
                 QStringLiteral("<p>Da: <strong>R&amp;D &lt;sync&gt;</strong> (27 feb 2025)</p>"));
        // An unknown board id gives 0 even though the note exists and has open items.
        QCOMPARE(createCardsFromActionItems(f.store, QStringLiteral("n1"), QStringLiteral("nope")), 0);
    }

    void selectedTextBecomesTodoOrCard_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("title"); // empty: nothing made
        QTest::newRow("plain") << "Chiamare Anna"
                               << "Chiamare Anna";
        // U+2029 is the paragraph separator Qt uses in selected text. Together with the blank
        // after it, it shrinks to one blank, and the trailing blank is removed, since a title is a
        // single line.
        QTest::newRow("across paragraphs") << QStringLiteral("Chiamare\u2029 Anna ") << "Chiamare Anna";
        QTest::newRow("blank") << " \u2029 "
                               << "";
    }
    void selectedTextBecomesTodoOrCard() {
        QFETCH(QString, selected);
        QFETCH(QString, title);
        OperationsFixture f(now());
        f.load(DocumentBuilder().add(board(QStringLiteral("b1"))).add(note(QStringLiteral("n1"), now(), [](Note& n) {
            n.title.clear();
        })));
        const QString todoId = createTodoFromNoteText(f.store, QStringLiteral("n1"), selected);
        const QString cardId = createCardFromNoteText(f.store, QStringLiteral("n1"), QStringLiteral("b1"), selected);
        if (title.isEmpty()) {
            QVERIFY(todoId.isEmpty() && cardId.isEmpty());
            // Refused text must leave no undo step behind, or the user would undo something that
            // never changed the document.
            QCOMPARE(f.undoCount(), 0);
            return;
        }
        // The operation returns only an id, so the record is looked up again in the stored data to
        // prove that it was really added.
        const Ptr<Todo> todo = findTodo(f.data(), todoId);
        QVERIFY(todo);
        QCOMPARE(todo->title, title);
        QCOMPARE(todo->noteId, Nullable<QString>(QStringLiteral("n1")));
        const Ptr<Card> card = findCard(f.data(), cardId);
        QVERIFY(card);
        QCOMPARE(card->title, title);
        // An untitled note is named "nota". There is no date in brackets here, as this note has no
        // meeting date.
        QCOMPARE(card->description, QStringLiteral("<p>Da: <strong>nota</strong></p>"));
    }
};

QTEST_GUILESS_MAIN(TestNotes)
#include "tst_notes.moc"
