/*
 * Runs the host's storage commands through HostStorageBridge on a temporary data folder, partly
 * alone and partly under an AppStore, and compares the files on disk with the document in memory.
 * A test builds the fixture first, then the bridge on its registry, then the scheduler and the
 * store on the bridge. Replies come back through the event loop, so a result is awaited before a
 * file or a status is read. The disk faults come from setWriteFault, a hook outside the fixture,
 * which a test clears again once its saves have settled.
 */
#include "app/bridge/HostStorageBridge.h"
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "host/FileSystem.h"
#include "host/StorageHost.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace velaro;

namespace {

// A file that cannot be opened reads as empty, just like an empty one. Comparing with non-empty
// content therefore also checks that the file exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real storage commands on a temporary data folder, reached through the storage thread.
struct HostFixture {
    HostFixture()
        : host(HostPaths{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("downloads"))},
               [](const QString&) { return Status(); }) {
        // Only the downloads folder is made here. The tests that need something in the data folder
        // before the store starts create it themselves.
        QDir().mkpath(dir.filePath(QStringLiteral("downloads")));
        host.registerCommands(registry);
    }
    QString dataFile() const { return dir.filePath(QStringLiteral("data/velaro-data.json")); }

    // Declared before the host because members are built in declaration order, and the host's
    // paths are taken from this folder. It is also destroyed last, so the folder is removed only
    // after the host is gone.
    QTemporaryDir dir;
    StorageHost host;
    CommandRegistry registry;
};

} // namespace

class TestHostStorageBridge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storeSavesThroughTheStorageThread();
    void dailyBackupIsWrittenBeside();
    void savesLandInCallOrder();
    void failuresReachTheStore();
    void diskFaultKeepsTheFileAndTheDocument_data();
    void diskFaultKeepsTheFileAndTheDocument();
    void folderThatCannotBeSyncedIsNoFault_data();
    void folderThatCannotBeSyncedIsNoFault();
    void exportWritesIntoDownloads();
};

void TestHostStorageBridge::storeSavesThroughTheStorageThread() {
    HostFixture f;
    HostStorageBridge bridge(f.registry);
    EventLoopScheduler scheduler(&bridge);
    AppStore store(bridge, systemClock(), scheduler);
    store.init();
    QTRY_VERIFY(store.ready());
    // A folder without a data file is a normal first start, not a load error.
    QVERIFY(!store.loadError());

    store.update(QStringLiteral("Nome"),
                 [](DocumentDraft& d) { d.settings().userName = QStringLiteral("Giulia è qui"); });
    bool settled = false;
    // The callback tells that the save has ended, not that it worked: it also runs in
    // failuresReachTheStore, where the save fails. The status is therefore checked separately.
    store.flushSave([&] { settled = true; });
    QTRY_VERIFY(settled);
    QCOMPARE(store.saveStatus(), SaveStatus::Saved);
    QCOMPARE(readFile(f.dataFile()), serializeDocument(store.data()));

    // A second store on the same folder reads back what the first wrote.
    AppStore reader(bridge, systemClock(), scheduler);
    reader.init();
    QTRY_VERIFY(reader.ready());
    QCOMPARE(reader.data().settings.userName, QStringLiteral("Giulia è qui"));
}

void TestHostStorageBridge::dailyBackupIsWrittenBeside() {
    HostFixture f;
    QDir().mkpath(f.dir.filePath(QStringLiteral("data")));
    QFile stored(f.dataFile());
    QVERIFY(stored.open(QIODevice::WriteOnly));
    // The stored document is onboarded and has no lastBackup, so the first change on the clock's
    // day is due for a backup.
    stored.write(R"({"settings":{"onboarded":true}})");
    stored.close();

    HostStorageBridge bridge(f.registry);
    EventLoopScheduler scheduler(&bridge);
    // The fixed day gives both the stamp and the file name: 4 March 2025 becomes
    // velaro-2025-03-04.json.
    ManualClock clock(test::romeTime(2025, 3, 4));
    AppStore store(bridge, clock, scheduler);
    store.init();
    QTRY_VERIFY(store.ready());
    store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    QTRY_COMPARE(store.data().settings.lastBackup, Nullable<QString>(QStringLiteral("2025-03-04")));
    const QString backup = f.dir.filePath(QStringLiteral("data/backups/velaro-2025-03-04.json"));
    QVERIFY(QFile::exists(backup));
    // The backup holds the document without its own stamp, which is set in memory only for the
    // data file.
    QCOMPARE(parseDocument(readFile(backup)).document->settings.lastBackup, std::nullopt);
    // The extra save writes the stamp into the data file.
    QTRY_COMPARE(parseDocument(readFile(f.dataFile())).document->settings.lastBackup,
                 Nullable<QString>(QStringLiteral("2025-03-04")));
}

void TestHostStorageBridge::savesLandInCallOrder() {
    HostFixture f;
    HostStorageBridge bridge(f.registry);
    int replies = 0;
    QList<int> order;
    for (int i = 0; i < 20; ++i) {
        SaveJob job;
        // The number is captured by value because the text may be produced after the loop has
        // moved on.
        job.produceText = [i] { return QByteArray("{\"n\":") + QByteArray::number(i) + '}'; };
        // The callback refers to local variables of the test, so the test has to wait for the 20
        // replies before it returns.
        bridge.saveDocument(job, [&, i](const StorageReply& reply) {
            // A failed check leaves only this lambda. The reply is then not counted, and the wait
            // below runs out instead of passing.
            QVERIFY(reply.ok());
            order.append(i);
            ++replies;
        });
    }
    QTRY_COMPARE(replies, 20);
    QList<int> expected;
    for (int i = 0; i < 20; ++i) {
        expected.append(i);
    }
    QCOMPARE(order, expected);
    // Order on disk matters as much as order of replies: the last job wrote 19, and no earlier
    // save may land on top of it.
    QCOMPARE(readFile(f.dataFile()), QByteArray("{\"n\":19}"));
}

void TestHostStorageBridge::failuresReachTheStore() {
    HostFixture f;
    // A folder where the temporary file must go makes every save fail, even as root.
    QVERIFY(QDir().mkpath(f.dir.filePath(QStringLiteral("data/velaro-data.json.tmp"))));
    HostStorageBridge bridge(f.registry);
    EventLoopScheduler scheduler(&bridge);
    AppStore store(bridge, systemClock(), scheduler);
    store.init();
    // The blocked temporary path disturbs saving only; the store still loads and becomes ready.
    QTRY_VERIFY(store.ready());
    store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    bool settled = false;
    store.flushSave([&] { settled = true; });
    QTRY_VERIFY(settled);
    QCOMPARE(store.saveStatus(), SaveStatus::Error);
    QVERIFY(store.saveError() && store.saveError()->contains(QStringLiteral("os error")));
    // Content goes to the temporary file first, so a failure there never creates the data file.
    QVERIFY(!QFile::exists(f.dataFile()));
    // The failed save does not undo the edit: the document in memory stays ahead of the disk.
    QCOMPARE(store.data().settings.userName, QStringLiteral("G"));
}

void TestHostStorageBridge::diskFaultKeepsTheFileAndTheDocument_data() {
    // The step is stored as a plain int in the table and turned back into a WriteStep inside the
    // fault hook.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("code");
    // Whether the new content is in place when the step fails: only the folder's sync comes after the rename.
    QTest::addColumn<bool>("renamed");
    QTest::newRow("open, disk full") << int(WriteStep::Open) << ENOSPC << false;
    QTest::newRow("write, disk full") << int(WriteStep::Write) << ENOSPC << false;
    QTest::newRow("write, i/o error") << int(WriteStep::Write) << EIO << false;
    QTest::newRow("sync, disk full") << int(WriteStep::Sync) << ENOSPC << false;
    QTest::newRow("sync, i/o error") << int(WriteStep::Sync) << EIO << false;
    QTest::newRow("close, i/o error") << int(WriteStep::Close) << EIO << false;
    QTest::newRow("rename, i/o error") << int(WriteStep::Rename) << EIO << false;
    QTest::newRow("folder sync, i/o error") << int(WriteStep::SyncFolder) << EIO << true;
    QTest::newRow("folder sync, disk full") << int(WriteStep::SyncFolder) << ENOSPC << true;
}

void TestHostStorageBridge::diskFaultKeepsTheFileAndTheDocument() {
    QFETCH(int, step);
    QFETCH(int, code);
    QFETCH(bool, renamed);
    HostFixture f;
    HostStorageBridge bridge(f.registry);
    EventLoopScheduler scheduler(&bridge);
    AppStore store(bridge, systemClock(), scheduler);
    store.init();
    QTRY_VERIFY(store.ready());
    bool settled = false;
    // Makes one edit and asks for its save. The flag is cleared before flushSave, since otherwise
    // the wait for the second save would pass at once on the first one's result.
    auto change = [&](const std::function<void(AppSettings&)>& edit) {
        store.update(QStringLiteral("Impostazioni"), [&](DocumentDraft& d) { edit(d.settings()); });
        settled = false;
        store.flushSave([&] { settled = true; });
    };
    change([](AppSettings& s) { s.userName = QStringLiteral("Prima"); });
    QTRY_VERIFY(settled);
    // The content of a good save, which has to survive the faults that strike before the rename.
    const QByteArray before = readFile(f.dataFile());
    QCOMPARE(before, serializeDocument(store.data()));

    // The steps run on the storage thread; they are read once the save's reply has come back.
    QList<WriteStep> steps;
    // The hook is asked at each step: a nonzero result is the error that step reports, and 0 lets
    // it proceed. It refers to local variables, so it must be replaced before the test returns.
    setWriteFault([&](WriteStep at) {
        steps.append(at);
        return at == WriteStep(step) ? code : 0;
    });
    change([](AppSettings& s) { s.userName = QStringLiteral("Dopo"); });
    QTRY_VERIFY(settled);
    QCOMPARE(store.saveStatus(), SaveStatus::Error);
    QCOMPARE(store.saveError(), osErrorText(code));
    // Both kinds of fault report an error but leave different files. With "rename, i/o error" the
    // file still says Prima; with "folder sync, i/o error" it already says Dopo, because the new
    // file took the name before the fault.
    QCOMPARE(readFile(f.dataFile()), renamed ? serializeDocument(store.data()) : before);
    QCOMPARE(store.data().settings.userName, QStringLiteral("Dopo"));

    // Once the disk is back, the next change writes the whole document from memory through a new temporary file:
    // nothing of the failed write is taken up again.
    steps.clear();
    setWriteFault([&](WriteStep at) {
        steps.append(at);
        return 0;
    });
    // This edit touches only the density, so a Dopo found in the file afterwards must come from
    // the document kept in memory.
    change([](AppSettings& s) { s.density = QStringLiteral("compact"); });
    QTRY_VERIFY(settled);
    setWriteFault({});
    QCOMPARE(store.saveStatus(), SaveStatus::Saved);
    QCOMPARE(readFile(f.dataFile()), serializeDocument(store.data()));
    QCOMPARE(store.data().settings.userName, QStringLiteral("Dopo"));
    // The order carries the guarantee: content is synced and closed before the rename, so the
    // final name never refers to unfinished data, and the folder is synced last so that the rename
    // itself lasts.
    QCOMPARE(steps, (QList<WriteStep>{WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Close,
                                      WriteStep::Rename, WriteStep::SyncFolder}));
}

void TestHostStorageBridge::folderThatCannotBeSyncedIsNoFault_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("invalid") << EINVAL;
    QTest::newRow("not supported") << ENOTSUP;
}

// Some file systems refuse to sync a folder at all; that is no failing disk, and each save would otherwise show an
// error for ever.
void TestHostStorageBridge::folderThatCannotBeSyncedIsNoFault() {
    QFETCH(int, code);
    HostFixture f;
    HostStorageBridge bridge(f.registry);
    EventLoopScheduler scheduler(&bridge);
    AppStore store(bridge, systemClock(), scheduler);
    store.init();
    QTRY_VERIFY(store.ready());
    // The same step that fails the save with EIO or ENOSPC in the test above is overlooked for
    // these two codes.
    setWriteFault([&](WriteStep at) { return at == WriteStep::SyncFolder ? code : 0; });
    store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    bool settled = false;
    store.flushSave([&] { settled = true; });
    QTRY_VERIFY(settled);
    setWriteFault({});
    QCOMPARE(store.saveStatus(), SaveStatus::Saved);
    QCOMPARE(readFile(f.dataFile()), serializeDocument(store.data()));
}

void TestHostStorageBridge::exportWritesIntoDownloads() {
    HostFixture f;
    HostStorageBridge bridge(f.registry);
    std::optional<StorageReply> reply;
    bridge.exportFile(QStringLiteral("board-2025.csv"), QStringLiteral("Titolo;Stato\n"),
                      [&](const StorageReply& r) { reply = r; });
    QTRY_VERIFY(reply.has_value());
    QVERIFY(reply->ok());
    // A successful export replies with the path of the file it wrote.
    QCOMPARE(readFile(reply->value.toString()), QByteArray("Titolo;Stato\n"));

    // Without the reset the next wait would pass immediately on the first reply.
    reply.reset();
    // A name that leads out of the downloads folder is answered with an error.
    bridge.exportFile(QStringLiteral("../fuori.csv"), QStringLiteral("x"), [&](const StorageReply& r) { reply = r; });
    QTRY_VERIFY(reply.has_value());
    QCOMPARE(reply->error, QStringLiteral("nome file non valido"));
}

// No GUI is needed, but the core application is: its event loop delivers the replies and runs the
// scheduler's timers.
QTEST_GUILESS_MAIN(TestHostStorageBridge)
#include "tst_hoststoragebridge.moc"
