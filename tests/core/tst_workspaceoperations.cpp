/*
 * Runs the operations that start, replace or import a whole workspace, and those that change the
 * user's name and the density, against a store with a hand-driven clock, scheduler and in-memory
 * storage. A typical test loads a small document, calls one operation and then looks at the data,
 * the number of undo steps and the label of the last one; undoing must bring the loaded document
 * back. Reading backup files is tested without a store, on raw bytes and the error text they give.
 */
#include "core/document/DocumentJson.h"
#include "core/operations/SettingsOperations.h"
#include "core/operations/WorkspaceOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The start time of each fixture here. The backup test expects a key with this same day,
// 2025-03-04, so the two must change together.
QDateTime tuesday() {
    return romeTime(2025, 3, 4, 9, 0);
}

// A worked-in workspace: one person marked as the user, a board with a card, some history.
WorkspaceDocument workedIn() {
    WorkspaceDocument doc = createEmptyDocument();
    Person me;
    me.id = QStringLiteral("u1");
    me.name = QStringLiteral("Giulia");
    me.isMe = true;
    Person other;
    other.id = QStringLiteral("u2");
    other.name = QStringLiteral("Bruno");
    // Each call makes new records, and documents compare records by identity. Two calls therefore
    // give unequal documents: a test that compares after an undo must keep the one it loaded.
    doc.people = {makeRecord<Person>(me), makeRecord<Person>(other)};
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
    doc.cards = {makeRecord<Card>(card(QStringLiteral("c1"), QStringLiteral("b1")))};
    // The user's name lives in two places, here and in the person with isMe; both hold the same
    // name so that tests can see them change together.
    doc.settings.userName = QStringLiteral("Giulia");
    doc.settings.onboarded = true;
    return doc;
}

// The id must belong to a person in the document, as the result of the lookup is dereferenced
// directly.
QString personName(const WorkspaceDocument& doc, const QString& id) {
    return findPerson(doc, id)->name;
}

} // namespace

class TestWorkspaceOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstRunStartHasNoWayBack_data();
    void firstRunStartHasNoWayBack();
    void firstBackupRightAfterOnboarding();
    void replacingTheWorkspaceIsOneUndoStep_data();
    void replacingTheWorkspaceIsOneUndoStep();
    void importedBackupIsOnboardedAndUndoable();
    void backupReading_data();
    void backupReading();
    void exportedBackupReadsBackTheSame();
    void typingTheNameIsOneStepPerBurst();
    void settlingTheName_data();
    void settlingTheName();
    void densityIsNoUndoStep();
    void lostNameFallsBackToTheUser();
};

void TestWorkspaceOperations::firstRunStartHasNoWayBack_data() {
    // The enum travels through the table as an int and is cast back where the operation is called.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("boards");
    QTest::addRow("sample") << int(WorkspaceStart::Sample) << 3;
    QTest::addRow("empty start") << int(WorkspaceStart::Empty) << 1;
}

void TestWorkspaceOperations::firstRunStartHasNoWayBack() {
    QFETCH(int, start);
    QFETCH(int, boards);
    OperationsFixture f(tuesday());
    // Leaves one undo step and a route other than home, so that the checks after the start have
    // something to see cleared.
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("x"); });
    f.store.navigate(Route::settings());
    QCOMPARE(f.undoCount(), 1);

    // Outer spaces are cut and inner runs become one space, giving "Anna Maria" in the settings
    // and in the person marked as the user.
    startWorkspace(f.store, WorkspaceStart(start), QStringLiteral("  Anna   Maria "));
    QCOMPARE(f.data().boards.size(), boards);
    QVERIFY(f.data().settings.onboarded);
    QCOMPARE(f.data().settings.userName, QStringLiteral("Anna Maria"));
    QCOMPARE(findMe(f.data())->name, QStringLiteral("Anna Maria"));
    // A first start cannot be undone: undo steps, redo steps and the back stack are all empty
    // afterwards.
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(f.store.future().empty());
    QCOMPARE(f.store.route(), Route::home());
    QVERIFY(f.store.backStack().isEmpty());
}

void TestWorkspaceOperations::firstBackupRightAfterOnboarding() {
    // A fresh data folder: nothing stored, the empty document, not onboarded.
    OperationsFixture f(tuesday());
    f.store.init();
    // A change made before onboarding is saved after the pause but makes no backup.
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    QCOMPARE(f.storage.saveCount(), 1);
    QCOMPARE(f.storage.backupCount(), 0);

    startWorkspace(f.store, WorkspaceStart::Empty, QStringLiteral("Giulia"));
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    QCOMPARE(f.storage.backupCount(), 1);
    // Backups are stored under their day. Reading this one back shows that it was taken after the
    // start, with the onboarded flag and the name already in it.
    const QByteArray backup = f.storage.items().value(MemoryStorageBridge::backupKey(QStringLiteral("2025-03-04")));
    const WorkspaceDocument backedUp = *parseDocument(backup, f.clock).document;
    QVERIFY(backedUp.settings.onboarded);
    QCOMPARE(backedUp.settings.userName, QStringLiteral("Giulia"));
    // The stamp's own save follows; no second backup that day.
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    // Three saves in all: the typed name, the new workspace and the stamp.
    QCOMPARE(f.storage.saveCount(), 3);
    QCOMPARE(f.storage.backupCount(), 1);
}

void TestWorkspaceOperations::replacingTheWorkspaceIsOneUndoStep_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("boards");
    QTest::addRow("sample") << int(WorkspaceStart::Sample) << QStringLiteral("Dati di esempio") << 3;
    QTest::addRow("start over") << int(WorkspaceStart::Empty) << QStringLiteral("Svuota tutto") << 1;
}

void TestWorkspaceOperations::replacingTheWorkspaceIsOneUndoStep() {
    QFETCH(int, start);
    QFETCH(QString, label);
    QFETCH(int, boards);
    OperationsFixture f(tuesday());
    WorkspaceDocument before = workedIn();
    // Differs from the "system" theme expected afterwards, so a theme that was merely kept would
    // show.
    before.settings.theme = QStringLiteral("dark");
    f.load(before);

    replaceWithStart(f.store, WorkspaceStart(start));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), label);
    QCOMPARE(f.data().boards.size(), boards);
    QVERIFY(!findCard(f.data(), QStringLiteral("c1")));
    // Named after the current user; the look starts over too.
    QCOMPARE(findMe(f.data())->name, QStringLiteral("Giulia"));
    QCOMPARE(f.data().settings.theme, QStringLiteral("system"));

    f.store.undo();
    // Equality goes by record identity, so undo has to bring back the very records that were
    // loaded, not rebuilt copies.
    QCOMPARE(f.data(), before);
}

void TestWorkspaceOperations::importedBackupIsOnboardedAndUndoable() {
    OperationsFixture f(tuesday());
    const WorkspaceDocument before = workedIn();
    f.load(before);
    WorkspaceDocument imported = createEmptyDocument();
    imported.boards = {makeRecord<Board>(board(QStringLiteral("b9")))};
    // Makes sure the flag checked below is set by the import and does not come from the file.
    QVERIFY(!imported.settings.onboarded);

    importBackup(f.store, imported);
    QVERIFY(f.data().settings.onboarded);
    QVERIFY(findBoard(f.data(), QStringLiteral("b9")));
    // The import replaces the workspace instead of merging: u1 and u2 are gone, and no person is
    // added for the user.
    QVERIFY(f.data().people.isEmpty());
    QCOMPARE(f.lastLabel(), QStringLiteral("Importa backup"));
    f.store.undo();
    QCOMPARE(f.data(), before);
}

void TestWorkspaceOperations::backupReading_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty: read
    QTest::addColumn<int>("cards");
    const QString notBackup = QStringLiteral("Il file non sembra un backup di Velaro.");
    QTest::addRow("array") << QByteArray(R"([{"boards":[],"cards":[]}])") << notBackup << 0;
    // Both boards and cards must be present and be arrays; the rows around this one break that
    // rule in turn, each with the same message.
    QTest::addRow("no cards") << QByteArray(R"({"boards":[],"notes":[]})") << notBackup << 0;
    QTest::addRow("cards not an array") << QByteArray(R"({"boards":[],"cards":{}})") << notBackup << 0;
    QTest::addRow("boards null") << QByteArray(R"({"boards":null,"cards":[]})") << notBackup << 0;
    QTest::addRow("a string") << QByteArray(R"("boards")") << notBackup << 0;
    // Text that is not JSON gets a position instead. Lines and columns count from 1, and here the
    // column is the one after the offending first letter.
    QTest::addRow("not JSON") << QByteArray("boards: []\ncards: []")
                              << QStringLiteral("testo non valido alla riga 1, colonna 2") << 0;
    QTest::addRow("empty file") << QByteArray() << QStringLiteral("il file è vuoto") << 0;
    // The second line, "cards":[ with its quotes, has 9 characters, so the text ends at column 10.
    QTest::addRow("cut short") << QByteArray("{\"boards\":[],\n\"cards\":[")
                               << QStringLiteral("testo non valido alla riga 2, colonna 10") << 0;
    // The 29 bytes before \xE8 are plain ASCII, so the invalid byte itself is column 30.
    QTest::addRow("not UTF-8") << QByteArray("{\"boards\":[],\"cards\":[],\"x\":\"\xE8\"}")
                               << QStringLiteral("testo non valido alla riga 1, colonna 30") << 0;
    QTest::addRow("empty boards and cards") << QByteArray(R"({"boards":[],"cards":[]})") << QString() << 0;
    // The mark's three bytes are skipped, and the card after it is read.
    QTest::addRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"boards\":[],\"cards\":[{\"id\":\"c1\"}]}")
                                     << QString() << 1;
}

void TestWorkspaceOperations::backupReading() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, cards);
    const DocumentParseResult read = parseBackup(bytes);
    QCOMPARE(read.error, error);
    // A result holds either a document or an error, not both and not neither.
    QCOMPARE(read.document.has_value(), error.isEmpty());
    if (read.document) {
        QCOMPARE(read.document->cards.size(), cards);
        QVERIFY(read.document->boards.isEmpty());
    }
}

void TestWorkspaceOperations::exportedBackupReadsBackTheSame() {
    // A document as the store holds it: read once already.
    const WorkspaceDocument doc = *parseDocument(serializeDocument(workedIn())).document;
    // Written indented but compared below in the default style, so the layout of the file must not
    // affect what is read.
    const DocumentParseResult read = parseBackup(serializeDocument(doc, JsonStyle::Indented));
    QVERIFY(read.error.isEmpty());
    // Documents compare their records by identity: the same workspace reads back as the same text.
    QCOMPARE(serializeDocument(*read.document), serializeDocument(doc));

    // Past the size limit the file is refused, whatever it holds.
    QByteArray huge = serializeDocument(doc);
    // Pads with spaces to exactly one byte over the limit. Trailing spaces are valid JSON, so size
    // is the sole reason for the refusal.
    huge.append(QByteArray(kMaxBackupBytes + 1 - huge.size(), ' '));
    QCOMPARE(parseBackup(huge).error, QStringLiteral("il file supera i 200 MB"));
}

void TestWorkspaceOperations::typingTheNameIsOneStepPerBurst() {
    OperationsFixture f(tuesday());
    f.load(workedIn());
    // The calls come 1000 ms apart, close enough to join into one undo step. Spaces stay as typed,
    // since cleaning them here would disturb someone still writing.
    for (const QString& text : {QStringLiteral("G"), QStringLiteral("Gi "), QStringLiteral("Gi  a")}) {
        typeUserName(f.store, text);
        f.clock.advance(1000);
    }
    // The text as typed, in both places, one step.
    QCOMPARE(f.data().settings.userName, QStringLiteral("Gi  a"));
    QCOMPARE(personName(f.data(), QStringLiteral("u1")), QStringLiteral("Gi  a"));
    QCOMPARE(personName(f.data(), QStringLiteral("u2")), QStringLiteral("Bruno"));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.lastLabel(), QStringLiteral("Nome"));
    // With the 1000 ms from the last pass of the loop, the pause is now longer than the window, so
    // the next text opens a second step.
    f.clock.advance(AppStore::kCoalesceWindowMs);
    typeUserName(f.store, QStringLiteral("Gia"));
    QCOMPARE(f.undoCount(), 2);
}

void TestWorkspaceOperations::settlingTheName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: valid
    QTest::addColumn<QString>("stored");
    QTest::addRow("valid, made clean") << QStringLiteral("  Anna   Maria ") << QString()
                                       << QStringLiteral("Anna Maria");
    QTest::addRow("blank") << QStringLiteral("   ") << QStringLiteral("Inserisci il tuo nome.")
                           << QStringLiteral("Giulia");
    // The limit is inclusive: 81 characters are refused, and the 80 of the next row are stored
    // whole.
    QTest::addRow("too long") << QString(81, u'a') << QStringLiteral("Il nome è troppo lungo (max 80 caratteri).")
                              << QStringLiteral("Giulia");
    QTest::addRow("80 characters") << QString(80, u'a') << QString() << QString(80, u'a');
}

void TestWorkspaceOperations::settlingTheName() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    OperationsFixture f(tuesday());
    f.load(workedIn());
    // Typing stores the text unchecked, so in the invalid rows settling has to replace a bad name
    // that is already in the document.
    typeUserName(f.store, text);
    // No value means the name was valid. Otherwise the message is returned and the name goes back
    // to "Giulia", the one passed in, in both places.
    QCOMPARE(settleUserName(f.store, text, QStringLiteral("Giulia")).value_or(QString()), message);
    QCOMPARE(f.data().settings.userName, stored);
    QCOMPARE(personName(f.data(), QStringLiteral("u1")), stored);
}

void TestWorkspaceOperations::densityIsNoUndoStep() {
    OperationsFixture f(tuesday());
    f.load(workedIn());
    setDensitySetting(f.store, QStringLiteral("compact"));
    QCOMPARE(f.data().settings.density, QStringLiteral("compact"));
    // The density does change, but leaves nothing to undo.
    QCOMPARE(f.undoCount(), 0);
}

void TestWorkspaceOperations::lostNameFallsBackToTheUser() {
    QCOMPARE(fallbackUserName(workedIn()), QStringLiteral("Giulia"));
    WorkspaceDocument nobody = workedIn();
    // The settings still say "Giulia", yet the result is "Io": the fallback comes from the people,
    // not from settings.userName.
    nobody.people = {};
    QCOMPARE(fallbackUserName(nobody), QStringLiteral("Io"));
}

QTEST_GUILESS_MAIN(TestWorkspaceOperations)
#include "tst_workspaceoperations.moc"
