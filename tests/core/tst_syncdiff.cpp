/*
 * Checks which change operations result from comparing two documents and from sending a whole one.
 * Each row edits a copy of baseDocument(), passes both documents to diffDocuments() and compares
 * the operations, in order, as short lines of text. The comparison goes by the identity of records
 * and not by their content, so it matters how an edit is made: a draft shares what it does not
 * touch, while a rebuilt record counts as changed. The payloads are then checked against the
 * edited document.
 */
#include "core/store/DocumentDraft.h"
#include "core/sync/EntityKinds.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/SyncWire.h"
#include "tests/support/DocumentBuilder.h"

#include <QtTest>

using namespace velaro;

namespace {

using Edit = std::function<WorkspaceDocument(const WorkspaceDocument&)>;

// 150 cards span three chunks, so edits land in a shared and an unshared part of the list.
constexpr int kCards = 150;

// isMe is left unset unless it is true, so an ordinary person has no value there rather than
// false.
Person person(const QString& id, const QString& name, bool isMe = false) {
    Person record;
    record.id = id;
    record.name = name;
    if (isMe)
        record.isMe = true;
    return record;
}

Card card(const QString& id, const QString& title) {
    Card record;
    record.id = id;
    record.boardId = QStringLiteral("b1");
    record.title = title;
    return record;
}

// Card numbers equal list positions, c0 to c149. Each call builds new records, so a test must
// derive its second document from the first: two separate calls would share no record.
WorkspaceDocument baseDocument() {
    Board board;
    board.id = QStringLiteral("b1");
    Todo todo;
    todo.id = QStringLiteral("t1");
    Note note;
    note.id = QStringLiteral("n1");
    test::DocumentBuilder builder;
    builder.add(person(QStringLiteral("u1"), QStringLiteral("Anna"), true))
        .add(person(QStringLiteral("u2"), QStringLiteral("Bruno")))
        .add(board);
    for (int i = 0; i < kCards; ++i)
        builder.add(card(QStringLiteral("c%1").arg(i), QStringLiteral("Card %1").arg(i)));
    builder.add(todo).add(note);
    return builder;
}

// An edit made as the store makes it: through a draft that shares every record it does not touch.
Edit viaDraft(std::function<void(DocumentDraft&)> recipe) {
    // The recipe is copied into the result because the Edit is kept in the data table and run
    // later.
    return [recipe](const WorkspaceDocument& before) {
        DocumentDraft draft(before);
        recipe(draft);
        // finish() is called on a moved draft: the draft is used up here and must not be touched
        // again.
        return std::move(draft).finish();
    };
}

// The card must exist, since the result of edit() is used unchecked. The new title differs from
// every "Card n", so the rename is a real change.
Edit renameCard(const QString& id) {
    return viaDraft([id](DocumentDraft& draft) { draft.edit<Card>(id)->title = QStringLiteral("Rinominata"); });
}

// "card:c7" for a record sent, "card:c7 deleted" for a removal.
QStringList describe(const QList<ChangeOp>& changes) {
    // Keeps the order of the operations, which the expected lists rely on. An operation without
    // data is a removal.
    QStringList lines;
    for (const ChangeOp& change : changes)
        lines.append(change.data ? change.key() : change.key() + QStringLiteral(" deleted"));
    return lines;
}

// The record of that kind and id in the document, in wire form; none when absent.
std::optional<QJsonObject> wireOf(const WorkspaceDocument& document, const ChangeOp& change) {
    // With two records of the same id the later one wins, because each match overwrites the one
    // before. The row that adds a second c1 depends on this.
    std::optional<QJsonObject> found;
    // The visitor receives a pointer to the collection member for that kind. It is generic because
    // each collection holds another record type.
    visitEntityKind(change.kind, [&](auto member) {
        for (const auto& record : document.*member) {
            if (record->id == change.id)
                found = recordToWire(*record);
        }
    });
    return found;
}

} // namespace

// Lets QtTest store an Edit in a column of the data table.
Q_DECLARE_METATYPE(Edit)

class TestSyncDiff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changesFollowRecordIdentity_data();
    void changesFollowRecordIdentity();
    void removingADoubledCopySendsTheOneThatStands();
    void documentOpsCreateEveryEntity();
};

void TestSyncDiff::changesFollowRecordIdentity_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing changed") << Edit([](const WorkspaceDocument& d) { return d; }) << QStringList();
    // The draft drops a copy that ends up equal to the original, so the document still holds the
    // old record and there is nothing to send.
    QTest::newRow("a recipe that leaves a card as it was") << viaDraft([](DocumentDraft& draft) {
        draft.edit<Card>(QStringLiteral("c3"))->title = QStringLiteral("Card 3");
    }) << QStringList();
    QTest::newRow("settings are never exchanged")
        << viaDraft([](DocumentDraft& draft) { draft.settings().theme = QStringLiteral("dark"); }) << QStringList();
    QTest::newRow("one card renamed in the first chunk")
        << renameCard(QStringLiteral("c5")) << QStringList{QStringLiteral("card:c5")};
    QTest::newRow("one card renamed in the last, partial chunk")
        << renameCard(QStringLiteral("c149")) << QStringList{QStringLiteral("card:c149")};
    QTest::newRow("a card added") << viaDraft([](DocumentDraft& draft) {
        draft.add(card(QStringLiteral("cNew"), QString()));
    }) << QStringList{QStringLiteral("card:cNew")};
    // Every card after c2 moves one place forward. A comparison by position would report all of
    // them; by identity, only c2 is gone.
    QTest::newRow("a card removed early: the later chunks are rewritten, only the removal is sent")
        << viaDraft([](DocumentDraft& draft) { draft.remove<Card>(QStringLiteral("c2")); })
        << QStringList{QStringLiteral("card:c2 deleted")};
    // Both cards are still there as the same records, so a change of order alone produces nothing
    // to send.
    QTest::newRow("two cards swapped across chunks")
        << viaDraft([](DocumentDraft& draft) { draft.list<Card>().swapItemsAt(10, 100); }) << QStringList();
    QTest::newRow("kinds come in the exchange order, removals after the records of their kind")
        << viaDraft([](DocumentDraft& draft) {
               draft.remove<Todo>(QStringLiteral("t1"));
               draft.edit<Note>(QStringLiteral("n1"))->pinned = true;
               draft.remove<Card>(QStringLiteral("c0"));
               draft.edit<Card>(QStringLiteral("c90"))->points = 3.0;
               draft.add(person(QStringLiteral("u3"), QStringLiteral("Carla")));
           })
        << QStringList{QStringLiteral("person:u3"), QStringLiteral("card:c90"), QStringLiteral("card:c0 deleted"),
                       QStringLiteral("note:n1"), QStringLiteral("todo:t1 deleted")};
    QTest::newRow("a record rebuilt with equal content is sent: identity decides")
        << Edit([](const WorkspaceDocument& before) {
               WorkspaceDocument after = before;
               // Makes a new record from the content of the old one. No draft is involved, so
               // nothing notices the equality and the record counts as changed.
               after.cards[70] = makeRecord<Card>(*before.cards[70]);
               return after;
           })
        << QStringList{QStringLiteral("card:c70")};
    QTest::newRow("a collection rebuilt from the very same records sends nothing")
        << Edit([](const WorkspaceDocument& before) {
               WorkspaceDocument after = before;
               // New list storage holding the same records: lists that share no storage must still
               // compare as unchanged.
               after.cards = RecordList<Card>(before.cards.cbegin(), before.cards.cend());
               return after;
           })
        << QStringList();
    QTest::newRow("a collection emptied") << Edit([](const WorkspaceDocument& before) {
        WorkspaceDocument after = before;
        after.people.clear();
        return after;
    }) << QStringList{QStringLiteral("person:u1 deleted"), QStringLiteral("person:u2 deleted")};
    QTest::newRow("a second record with an existing id added") << Edit([](const WorkspaceDocument& before) {
        WorkspaceDocument doubled = before;
        // The first c1 stays in the list, so the id is sent once, with the content of the appended
        // copy.
        doubled.cards.append(makeRecord<Card>(card(QStringLiteral("c1"), QStringLiteral("Copia"))));
        return doubled;
    }) << QStringList{QStringLiteral("card:c1")};
}

// For each change with data, the payload must be the record now in the document. For each removal,
// no record with that id may be left.
void TestSyncDiff::changesFollowRecordIdentity() {
    QFETCH(Edit, edit);
    QFETCH(QStringList, expected);

    const WorkspaceDocument before = baseDocument();
    const WorkspaceDocument after = edit(before);
    const QList<ChangeOp> changes = diffDocuments(before, after);
    QCOMPARE(describe(changes), expected);
    for (const ChangeOp& change : changes) {
        if (change.data)
            QCOMPARE(change.data, wireOf(after, change));
        else
            QVERIFY2(!wireOf(after, change), qPrintable(change.key()));
    }
}

// Shared chunks are skipped; a record they hold still stands even when a removed record of an unshared chunk had
// its id: that one is sent as it is, not removed.
void TestSyncDiff::removingADoubledCopySendsTheOneThatStands() {
    const WorkspaceDocument before = baseDocument();
    WorkspaceDocument doubled = before;
    // Becomes card 150, at the end of the third chunk, while the original c1 stays in the first.
    doubled.cards.append(makeRecord<Card>(card(QStringLiteral("c1"), QStringLiteral("Copia"))));
    const WorkspaceDocument undoubled =
        viaDraft([](DocumentDraft& draft) { draft.list<Card>().removeAt(draft.list<Card>().size() - 1); })(doubled);
    // Confirms the situation the test needs: the chunk with the original c1 is shared and
    // therefore skipped, and the chunk that lost the copy is not.
    QVERIFY(undoubled.cards.sharesChunkWith(doubled.cards, 0));
    QVERIFY(!undoubled.cards.sharesChunkWith(doubled.cards, 2));

    const QList<ChangeOp> changes = diffDocuments(doubled, undoubled);
    QCOMPARE(describe(changes), QStringList{QStringLiteral("card:c1")});
    // The payload is the record that remains and not the removed "Copia".
    QCOMPARE(changes.first().data->value(QLatin1StringView("title")).toString(), QStringLiteral("Card 1"));
}

void TestSyncDiff::documentOpsCreateEveryEntity() {
    const WorkspaceDocument document = baseDocument();
    const QList<ChangeOp> ops = documentOps(document);
    QStringList expected{QStringLiteral("person:u1"), QStringLiteral("person:u2"), QStringLiteral("board:b1")};
    for (int i = 0; i < kCards; ++i)
        expected.append(QStringLiteral("card:c%1").arg(i));
    expected << QStringLiteral("note:n1") << QStringLiteral("todo:t1");
    QCOMPARE(describe(ops), expected);
    // My person is sent without the mark that only means something here.
    QVERIFY(!ops.first().data->contains(QLatin1StringView("isMe")));
    QCOMPARE(ops.first().data->value(QLatin1StringView("name")).toString(), QStringLiteral("Anna"));
    // Settings are part of an empty document too, and they produce no operation.
    QVERIFY(documentOps(createEmptyDocument()).isEmpty());
}

QTEST_GUILESS_MAIN(TestSyncDiff)
#include "tst_syncdiff.moc"
