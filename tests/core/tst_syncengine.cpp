/*
 * Runs a SyncEngine between a real store and a fake server whose side is played by the test. A
 * local edit goes through the store to the engine, waits there as a pending change, and appears as
 * a push in FakeSocket::sent; the test answers with an acknowledgement. Messages passed to
 * deliver() take the opposite way into the store. A connection has to be started, accepted and
 * given a complete set of changes before anything is pushed, and catchUp() does the last two
 * steps. Time moves by scheduler.advance().
 */
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/WorkspaceCache.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace velaro;

namespace {

const QString kWorkspace = QStringLiteral("ws1");
// Distinctive text, so that cleanup() can search every collected notice for it.
const QString kToken = QStringLiteral("s3cr3t-t0ken");
// The signed-in user's id. A received person is marked as me when its userId equals this.
const QString kMe = QStringLiteral("u-me");

// Declared ahead because the two classes refer to each other: a socket keeps a reference to the
// server, and the server creates sockets.
class FakeServer;

// One connection as the engine sees it; the test plays the server's side of it.
class FakeSocket final : public SyncSocket {
public:
    // Defined further down, after FakeServer, because constructor and destructor both change its
    // list of live sockets.
    FakeSocket(FakeServer& server, QUrl url);
    ~FakeSocket() override;

    bool isOpen() const override { return m_open; }
    // Records the message parsed, so tests can look up fields. The hook runs while the engine is
    // still inside send(), which lets a test examine the state at the moment of sending.
    void send(const QByteArray& text) override {
        sent.append(QJsonDocument::fromJson(text).object());
        if (onSent)
            onSent(sent.last());
    }
    // Only notes the code. onClose is not called here; a test that wants the engine to hear of a
    // closed connection uses drop().
    void close(int code) override {
        closedWith = code;
        m_open = false;
    }

    // The socket is marked open before the engine is told, because the engine sends its hello from
    // within onOpen.
    void accept() {
        m_open = true;
        onOpen();
    }
    void deliver(const QJsonObject& message) { onMessage(QJsonDocument(message).toJson(QJsonDocument::Compact)); }
    // Takes raw bytes, for messages that cannot be expressed as a JSON object.
    void deliverText(const QByteArray& text) { onMessage(text); }
    // Plays a connection that ends from outside: the engine learns the code through onClose, and
    // closedWith stays as it was.
    void drop(int code) {
        m_open = false;
        onClose(code);
    }
    // The messages of one type sent so far.
    QList<QJsonObject> sentOfType(const QString& type) const {
        QList<QJsonObject> found;
        for (const QJsonObject& message : sent) {
            if (message.value(QLatin1StringView("type")).toString() == type)
                found.append(message);
        }
        return found;
    }

    const QUrl url;
    QList<QJsonObject> sent;
    // Optional; called after the message has been added to `sent`.
    std::function<void(const QJsonObject&)> onSent;
    // -1 means the engine has not closed this socket itself.
    int closedWith = -1;

private:
    FakeServer& m_server;
    bool m_open = false;
};

class FakeServer final : public SyncServer {
public:
    // An attempt is counted before it may be refused, so the back-off test can follow attempts
    // that yield no socket. A null result tells the engine that none could be made.
    std::unique_ptr<SyncSocket> openSocket(const QUrl& url) override {
        ++attempts;
        if (refuseSockets)
            return nullptr;
        return std::make_unique<FakeSocket>(*this, url);
    }
    // Nothing is answered here. The callback is kept until the test calls it, so a reply can come
    // late, after a change of workspace, or not at all.
    void getJson(const QString& path, std::function<void(std::optional<QJsonObject>)> done) override {
        requests.append(path);
        replies.append(std::move(done));
    }

    // The socket the engine holds now; sockets it let go of are gone.
    FakeSocket& socket() {
        // Fails at once when the engine holds no socket, for example while connections are
        // refused.
        Q_ASSERT(!live.isEmpty());
        return *live.last();
    }

    int attempts = 0;
    bool refuseSockets = false;
    // Pointers without ownership: the engine owns the sockets, and each one adds and removes
    // itself.
    QList<FakeSocket*> live;
    QStringList requests;
    QList<std::function<void(std::optional<QJsonObject>)>> replies;
};

FakeSocket::FakeSocket(FakeServer& server, QUrl address) : url(std::move(address)), m_server(server) {
    m_server.live.append(this);
}

// Keeps the list free of destroyed sockets. An empty list therefore shows that the engine has let
// go of its connection.
FakeSocket::~FakeSocket() {
    m_server.live.removeOne(this);
}

Card card(const QString& id, const QString& title) {
    Card record;
    record.id = id;
    record.boardId = QStringLiteral("b1");
    record.title = title;
    return record;
}

// The id is repeated inside the data because the engine drops a change whose data carries another
// id.
QJsonObject cardData(const QString& id, const QString& title) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("boardId"), QStringLiteral("b1")},
                       {QStringLiteral("title"), title}};
}

QJsonObject cardChange(const QString& id, const QString& title) {
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("card")},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("data"), cardData(id, title)}};
}

// hasMore is false by default, which marks the catch-up as complete. Passing true announces more
// changes and keeps the engine from pushing.
QJsonObject changesMessage(const QJsonArray& changes, double version, bool hasMore = false) {
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("changes")},
                       {QStringLiteral("changes"), changes},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("hasMore"), hasMore}};
}

// Repeats the reqId of the push, by which the engine recognises its batch. An empty `rejected`
// list accepts every operation in it.
QJsonObject ackMessage(const QJsonObject& push, const QJsonArray& rejected = {}) {
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("ack")},
                       {QStringLiteral("reqId"), push.value(QLatin1StringView("reqId"))},
                       {QStringLiteral("rejected"), rejected}};
}

// "card:c1 Titolo" per op of a push, "card:c1 deleted" for a removal.
QStringList describeOps(const QJsonObject& push) {
    // Shows only the title of a changed record, so a difference in another field does not appear
    // in these lines.
    QStringList lines;
    for (const QJsonValue& value : push.value(QLatin1StringView("ops")).toArray()) {
        const QJsonObject op = value.toObject();
        const QString key =
            op.value(QLatin1StringView("kind")).toString() + u':' + op.value(QLatin1StringView("id")).toString();
        lines.append(op.value(QLatin1StringView("deleted")).toBool()
                         ? key + QStringLiteral(" deleted")
                         : key + u' ' + op.value(QLatin1StringView("data"))[QLatin1StringView("title")].toString());
    }
    return lines;
}

// Changes as a cache would hold them from an earlier run. They go straight to the engine and need
// no matching card in the store: c0, for example, is not among the fixture's cards.
QList<ChangeOp> cardEdits(int count) {
    QList<ChangeOp> changes;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        changes.append({EntityKind::Card, id, cardData(id, QStringLiteral("Offline %1").arg(i))});
    }
    return changes;
}

// A store holding a team workspace on memory storage, its account state signed in, and the engine between them
// and a fake server; every timer runs on the manual clock.
struct Fixture {
    // Signs in, loads, sets the save target and fills the store, in that order, and leaves the
    // engine stopped. Tests that need another token or server address can still set it before
    // start().
    Fixture()
        : clock(test::romeTime(2026, 5, 4, 9, 0)), scheduler(clock), store(storage, clock, scheduler),
          session(keys, QStringLiteral("https://sync.example.org/app/")), engine(store, session, server, scheduler) {
        // The engine takes the token and the server address from the session when it connects, so
        // they have to be there before start().
        session.update([](CloudState& state) {
            state.token = kToken;
            state.user = CloudUser{kMe, QStringLiteral("Anna"), QStringLiteral("anna@example.org"), false};
            state.activeSpace = kWorkspace;
        });
        // A workspace slot holds a cache, of which only the document is used here. Version and
        // pending changes reach the engine through start().
        store.init(kWorkspace, [this](const std::optional<QByteArray>& text, QString*) {
            return std::optional<WorkspaceDocument>(decodeCache(text, clock).document);
        });
        // What is saved is the document together with the engine's version and pending changes.
        // The engine is declared after the store, but all members exist once this constructor body
        // runs.
        store.setSaveTarget(kWorkspace,
                            [this](const WorkspaceDocument& document) { return engine.encodeCache(document); });
        // Filled in before the engine starts, so these three cards are the starting point and do
        // not count as pending changes.
        store.replaceWorkspace(test::DocumentBuilder()
                                   .add(card(QStringLiteral("c1"), QStringLiteral("Uno")))
                                   .add(card(QStringLiteral("c2"), QStringLiteral("Due")))
                                   .add(card(QStringLiteral("c3"), QStringLiteral("Tre"))));
    }

    void start(const DecodedCache& cache = {}) { engine.startSync(kWorkspace, cache); }
    FakeSocket& socket() { return server.socket(); }
    // Opens the current socket and delivers a complete catch-up.
    void catchUp(double version = 1) {
        // The order is needed: messages arrive on an open connection, and a list without hasMore
        // then lets the engine go online and push.
        socket().accept();
        socket().deliver(changesMessage({}, version));
    }
    // The card must exist, because the result of edit() is used unchecked.
    void rename(const QString& id, const QString& title) {
        store.update(QStringLiteral("Rinomina card"),
                     [&](DocumentDraft& draft) { draft.edit<Card>(id)->title = title; });
    }
    QString title(const QString& id) const { return findCard(store.data(), id)->title; }
    // Looks at the current socket only, so the count starts again from zero after a reconnect.
    QList<QJsonObject> pushes() { return socket().sentOfType(QStringLiteral("push")); }
    const CloudState& state() const { return session.state(); }
    QStringList toastTexts() const {
        QStringList texts;
        for (const Toast& toast : store.toasts())
            texts.append(toast.text);
        return texts;
    }
    // Decodes the stored bytes, so it shows what a restart would find and not what the engine has
    // in memory.
    DecodedCache savedCache() const {
        return decodeCache(storage.items().value(MemoryStorageBridge::documentKey(kWorkspace)), clock);
    }

    // Declaration order is construction order. The engine comes last and is destroyed first, while
    // the store and the session it works with still exist.
    ManualClock clock;
    ManualScheduler scheduler;
    MemoryStorageBridge storage;
    AppStore store;
    test::MemoryKeyValueStore keys;
    CloudSession session;
    // Has to outlive the engine: when the engine frees its socket, the socket's destructor removes
    // itself from this server's list.
    FakeServer server;
    SyncEngine engine;
};

// Every notice printed while a test runs, to check what they say and what they never say.
QStringList g_notices;
// The handler that was installed before the test; it receives every notice as well and is put back
// afterwards.
QtMessageHandler g_previousHandler = nullptr;

// Passes each notice on after recording it, so the output of the test run stays complete.
void collectNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    g_notices.append(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

// init() and cleanup() are run by QtTest around every test and every data row, so the check for
// the token covers them all.
class TestSyncEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void socketAddressAndHello_data();
    void socketAddressAndHello();
    void batchesLeaveOneAfterTheOther();
    void nothingIsPushedBeforeTheCompleteCatchUp();
    void editsWithin300msBecomeOneChange();
    void changesAreOnDiskBeforeTheyAreSent();
    void deletionOfflineIsSentOnReconnect();
    void incomingChangeToAPendingRecordWaitsForTheAck();
    void newerEditDuringABatchStaysPending();
    void remoteChangesAreAppliedWithoutEcho();
    void receivedPersonOfMyUserIsMe();
    void rejectedChangesShowAToast();
    void serverErrorKeepsTheBatchPending();
    void undoSendsRestoredRecordsAndKeepsColleaguesChange();
    void reconnectBackOff_data();
    void reconnectBackOff();
    void closeWithRevokedAccessIsFinal();
    void kicked_data();
    void kicked();
    void retryNowConnectsAtOnce();
    void pingsEvery25Seconds();
    void membersBecomePeople();
    void presenceOfAStrangerRefreshesMembers();
    void stopSyncClosesAndResets();
    void cacheKeepsVersionAndPending();
    void hostileMessagesAreDropped_data();
    void hostileMessagesAreDropped();
};

// Cleared first, so that a test sees only its own notices.
void TestSyncEngine::init() {
    g_notices.clear();
    g_previousHandler = qInstallMessageHandler(collectNotice);
}

void TestSyncEngine::cleanup() {
    // Put back before the checks, because a failing QVERIFY2 returns at once and would leave the
    // collecting handler installed.
    qInstallMessageHandler(g_previousHandler);
    for (const QString& notice : std::as_const(g_notices))
        QVERIFY2(!notice.contains(kToken), qPrintable(notice));
}

// The scheme follows the base address, https to wss and http to ws, and a port is kept. The path
// is replaced by /ws, and the query and fragment of the base are dropped.
void TestSyncEngine::socketAddressAndHello_data() {
    QTest::addColumn<QString>("serverUrl");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("address");

    QTest::newRow("https base with a path") << "https://sync.example.org/app/"
                                            << "abc"
                                            << "wss://sync.example.org/ws?token=abc&workspace=ws1";
    QTest::newRow("http base with a port") << "http://127.0.0.1:8787"
                                           << "abc"
                                           << "ws://127.0.0.1:8787/ws?token=abc&workspace=ws1";
    QTest::newRow("query and fragment of the base are dropped") << "http://host/x?y=1#z"
                                                                << "abc"
                                                                << "ws://host/ws?token=abc&workspace=ws1";
    // Written as it is, the & would end the token and start another parameter. Encoded, + becomes
    // %2B, & becomes %26, = becomes %3D and / becomes %2F.
    QTest::newRow("a token with delimiters is encoded") << "https://host"
                                                        << "a+b&c=d/e"
                                                        << "wss://host/ws?token=a%2Bb%26c%3Dd%2Fe&workspace=ws1";
}

void TestSyncEngine::socketAddressAndHello() {
    QFETCH(QString, serverUrl);
    QFETCH(QString, token);
    QFETCH(QString, address);

    Fixture f;
    // Changed before start(), since the address is put together when the connection is made.
    f.session.update([&](CloudState& state) {
        state.serverUrl = serverUrl;
        state.token = token;
    });
    // The version in the cache, 17, is what the hello must name as its starting point.
    f.start(DecodedCache{createEmptyDocument(), 17, {}});
    QCOMPARE(f.socket().url.toString(QUrl::FullyEncoded), address);
    QCOMPARE(f.state().status, SyncStatus::Connecting);
    // Nothing may be sent on a connection that is not open yet.
    QVERIFY(f.socket().sent.isEmpty());
    f.socket().accept();
    // Compares the whole list, so the hello has to be the one message sent on opening.
    QCOMPARE(f.socket().sent, (QList<QJsonObject>{QJsonObject{{QStringLiteral("type"), QStringLiteral("hello")},
                                                              {QStringLiteral("since"), 17}}}));
}

// 1200 changes leave as 500, 500 and 200, because a batch holds at most 500 and the next one waits
// for the acknowledgement.
void TestSyncEngine::batchesLeaveOneAfterTheOther() {
    Fixture f;
    f.start(DecodedCache{createEmptyDocument(), 3, cardEdits(1200)});
    QCOMPARE(f.state().pendingCount, 1200);
    f.catchUp(3);
    QCOMPARE(f.pushes().size(), 1);
    for (const int expected : {500, 500, 200}) {
        const QJsonObject push = f.pushes().last();
        QCOMPARE(push.value(QLatin1StringView("ops")).toArray().size(), expected);
        QVERIFY(push.value(QLatin1StringView("reqId")).toString().startsWith(u'r'));
        f.scheduler.advance(5000); // no other batch leaves before the acknowledgement
        // A batch that left during the wait would already be in this number. The total of 3 after
        // the loop excludes that.
        const qsizetype sent = f.pushes().size();
        f.socket().deliver(ackMessage(push));
        // An acknowledgement releases the next batch at once, except the one for the last 200,
        // after which nothing is left.
        QCOMPARE(f.pushes().size(), expected == 200 ? sent : sent + 1);
    }
    QCOMPARE(f.pushes().size(), 3);
    // Changes keep their order across batches: the second begins where the first 500, c0 to c499,
    // ended.
    QCOMPARE(describeOps(f.pushes()[1]).first(), QStringLiteral("card:c500 Offline 500"));
    QCOMPARE(f.state().pendingCount, 0);
}

// Pushing before the server's changes are all in could send edits made on an outdated state. Both
// a change from the cache and a fresh edit have to wait.
void TestSyncEngine::nothingIsPushedBeforeTheCompleteCatchUp() {
    Fixture f;
    // One change, to c0, comes from the cache; the edit of c2 below joins it.
    f.start(DecodedCache{createEmptyDocument(), 0, cardEdits(1)});
    f.socket().accept();
    f.rename(QStringLiteral("c2"), QStringLiteral("Locale"));
    // The last argument says that more is to come, so the engine stays in Connecting.
    f.socket().deliver(changesMessage({cardChange(QStringLiteral("c3"), QStringLiteral("Remota"))}, 4, true));
    f.scheduler.advance(2000);
    QVERIFY(f.pushes().isEmpty());
    QCOMPARE(f.state().status, SyncStatus::Connecting);
    QCOMPARE(f.title(QStringLiteral("c3")), QStringLiteral("Remota")); // what arrives is applied meanwhile

    f.socket().deliver(changesMessage({}, 5, false));
    QCOMPARE(f.state().status, SyncStatus::Online);
    QCOMPARE(f.pushes().size(), 1);
    // One batch carries both, the older change from the cache first.
    QCOMPARE(describeOps(f.pushes().first()),
             (QStringList{QStringLiteral("card:c0 Offline 0"), QStringLiteral("card:c2 Locale")}));
    QCOMPARE(f.engine.version(), 5.0);
}

// Edits come at 0 and 200 ms. Nothing is sent at 499 ms, and at 500 ms, 300 after the last edit, a
// single change leaves with the latest title.
void TestSyncEngine::editsWithin300msBecomeOneChange() {
    Fixture f;
    f.start();
    f.catchUp();
    f.rename(QStringLiteral("c1"), QStringLiteral("A"));
    f.scheduler.advance(200);
    f.rename(QStringLiteral("c1"), QStringLiteral("AB"));
    f.scheduler.advance(299); // the pause restarts with every change
    QVERIFY(f.pushes().isEmpty());
    // Two edits of one card count once: the later change takes the place of the earlier.
    QCOMPARE(f.state().pendingCount, 1);
    f.scheduler.advance(1);
    QCOMPARE(f.pushes().size(), 1);
    QCOMPARE(describeOps(f.pushes().first()), QStringList{QStringLiteral("card:c1 AB")});
}

// If the program ended after sending but before saving, a restart would not know of the change.
// The hook reads the stored slot during the send, when the order can be observed.
void TestSyncEngine::changesAreOnDiskBeforeTheyAreSent() {
    Fixture f;
    f.start();
    f.catchUp();
    QStringList pendingOnDisk;
    f.socket().onSent = [&](const QJsonObject& message) {
        // The hook is called for every message, and only pushes matter here.
        if (message.value(QLatin1StringView("type")).toString() != u"push")
            return;
        for (const ChangeOp& change : f.savedCache().pending)
            pendingOnDisk.append(change.key());
    };
    f.rename(QStringLiteral("c1"), QStringLiteral("Scritta"));
    // The push is due before the autosave pause is over: the slot is written first.
    f.scheduler.advance(SyncEngine::kFlushDelayMs);
    QCOMPARE(f.pushes().size(), 1);
    QCOMPARE(pendingOnDisk, QStringList{QStringLiteral("card:c1")});
}

// The renaming and the deletion concern the same card, so one pending change is left, the
// deletion. It has to survive the lost connection.
void TestSyncEngine::deletionOfflineIsSentOnReconnect() {
    Fixture f;
    f.start();
    f.catchUp();
    f.socket().drop(1006);
    QCOMPARE(f.state().status, SyncStatus::Offline);
    QCOMPARE(f.state().statusMessage, std::optional<QString>(QStringLiteral(
                                          "Offline: le modifiche verranno inviate al ritorno della connessione.")));
    f.rename(QStringLiteral("c2"), QStringLiteral("Prima"));
    f.store.update(QStringLiteral("Elimina card"),
                   [](DocumentDraft& draft) { draft.remove<Card>(QStringLiteral("c2")); });
    QCOMPARE(f.state().pendingCount, 1);
    // The first new attempt comes one second after the connection is lost.
    f.scheduler.advance(1000);
    // Works on a new socket, so the single push counted below was sent after the reconnect.
    f.catchUp(2);
    QCOMPARE(f.pushes().size(), 1);
    QCOMPARE(describeOps(f.pushes().first()), QStringList{QStringLiteral("card:c2 deleted")});
}

// While my change to c1 is unacknowledged, a received change to the same card must not overwrite
// it on screen. Once the acknowledgement is in, later changes apply as usual.
void TestSyncEngine::incomingChangeToAPendingRecordWaitsForTheAck() {
    Fixture f;
    f.start();
    f.catchUp();
    f.rename(QStringLiteral("c1"), QStringLiteral("Mia"));
    // Ends the pause, so the change is now in flight and still counts as pending.
    f.scheduler.advance(300);
    const QJsonObject push = f.pushes().first();

    f.socket().deliver(changesMessage({cardChange(QStringLiteral("c1"), QStringLiteral("Sua"))}, 2));
    QCOMPARE(f.title(QStringLiteral("c1")), QStringLiteral("Mia"));
    f.socket().deliver(ackMessage(push));
    QCOMPARE(f.state().pendingCount, 0);
    f.socket().deliver(changesMessage({cardChange(QStringLiteral("c1"), QStringLiteral("Sua"))}, 3));
    QCOMPARE(f.title(QStringLiteral("c1")), QStringLiteral("Sua"));
    QCOMPARE(f.state().pendingCount, 0); // applied, not echoed
}

// The batch holds c1 as "Prima" and c2. Its acknowledgement settles c2 but not c1, which has
// become "Dopo" meanwhile, so the engine cannot simply clear every id in the batch.
void TestSyncEngine::newerEditDuringABatchStaysPending() {
    Fixture f;
    f.start();
    f.catchUp();
    f.rename(QStringLiteral("c1"), QStringLiteral("Prima"));
    f.rename(QStringLiteral("c2"), QStringLiteral("Altra"));
    f.scheduler.advance(300);
    const QJsonObject first = f.pushes().first();
    // Made while the batch is in flight.
    f.rename(QStringLiteral("c1"), QStringLiteral("Dopo"));
    f.socket().deliver(ackMessage(first));
    QCOMPARE(f.state().pendingCount, 1);
    // The ack sends the next batch at once: the newer change of c1.
    QCOMPARE(f.pushes().size(), 2);
    QCOMPARE(describeOps(f.pushes().last()), QStringList{QStringLiteral("card:c1 Dopo")});
}

void TestSyncEngine::remoteChangesAreAppliedWithoutEcho() {
    Fixture f;
    f.start();
    f.catchUp();
    // One message with a new card, a deletion and an update.
    f.socket().deliver(changesMessage({cardChange(QStringLiteral("c9"), QStringLiteral("Nuova")),
                                       QJsonObject{{QStringLiteral("kind"), QStringLiteral("card")},
                                                   {QStringLiteral("id"), QStringLiteral("c2")},
                                                   {QStringLiteral("deleted"), true}},
                                       cardChange(QStringLiteral("c1"), QStringLiteral("Aggiornata"))},
                                      8));
    // The new card goes to the end of the list, and the updated one keeps its place.
    QCOMPARE(test::recordIds(f.store.data().cards),
             (QStringList{QStringLiteral("c1"), QStringLiteral("c3"), QStringLiteral("c9")}));
    QCOMPARE(f.title(QStringLiteral("c1")), QStringLiteral("Aggiornata"));
    QVERIFY(f.store.past().empty()); // no undo step for a colleague's change
    // Well past the 300 ms pause: received changes must not come back as changes of my own.
    f.scheduler.advance(1000);
    QCOMPARE(f.state().pendingCount, 0);
    QVERIFY(f.pushes().isEmpty());
    QCOMPARE(f.engine.version(), 8.0);
    // A lower version never moves the engine back.
    f.socket().deliver(changesMessage({}, 6));
    QCOMPARE(f.engine.version(), 8.0);
}

// Who "me" is depends on the signed-in user, so the received mark is ignored both ways: my person
// arrives with false and becomes true, the other arrives with true and becomes false.
void TestSyncEngine::receivedPersonOfMyUserIsMe() {
    Fixture f;
    f.start();
    f.catchUp();
    auto person = [](const QString& userId, bool isMe) {
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("person")},
                           {QStringLiteral("id"), QStringLiteral("p_") + userId},
                           {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("p_") + userId},
                                                                {QStringLiteral("userId"), userId},
                                                                {QStringLiteral("name"), userId},
                                                                {QStringLiteral("isMe"), isMe}}}};
    };
    f.socket().deliver(changesMessage({person(kMe, false), person(QStringLiteral("u-other"), true)}, 2));
    QCOMPARE(findPerson(f.store.data(), QStringLiteral("p_u-me"))->isMe, std::optional<bool>(true));
    QCOMPARE(findPerson(f.store.data(), QStringLiteral("p_u-other"))->isMe, std::optional<bool>(false));
    // findMe() must find exactly my record; with the other person's mark accepted there would be
    // two candidates.
    QCOMPARE(findMe(f.store.data())->id, QStringLiteral("p_u-me"));
}

// Two refused changes give a single toast with their number and the reason of the first; "altro",
// the second reason, does not appear.
void TestSyncEngine::rejectedChangesShowAToast() {
    Fixture f;
    f.start();
    f.catchUp();
    f.rename(QStringLiteral("c1"), QStringLiteral("X"));
    f.rename(QStringLiteral("c2"), QStringLiteral("Y"));
    f.scheduler.advance(300);
    const QJsonArray rejected{QJsonObject{{QStringLiteral("kind"), QStringLiteral("card")},
                                          {QStringLiteral("id"), QStringLiteral("c1")},
                                          {QStringLiteral("reason"), QStringLiteral("permesso negato")}},
                              QJsonObject{{QStringLiteral("kind"), QStringLiteral("card")},
                                          {QStringLiteral("id"), QStringLiteral("c2")},
                                          {QStringLiteral("reason"), QStringLiteral("altro")}}};
    // The refusal comes inside the acknowledgement, so the batch is settled all the same.
    f.socket().deliver(ackMessage(f.pushes().first(), rejected));
    QCOMPARE(f.toastTexts(), QStringList{QStringLiteral("2 modifiche non salvate sul server (permesso negato).")});
    QCOMPARE(f.state().pendingCount, 0);                          // not retried
    QCOMPARE(f.title(QStringLiteral("c1")), QStringLiteral("X")); // nor reverted
}

// An error that names the batch ends its flight without settling it. The change stays pending and
// is not sent again at once; the next push includes it.
void TestSyncEngine::serverErrorKeepsTheBatchPending() {
    Fixture f;
    f.start();
    f.catchUp();
    f.rename(QStringLiteral("c1"), QStringLiteral("X"));
    f.scheduler.advance(300);
    const QJsonObject push = f.pushes().first();
    // Without a message of its own the error is shown with a general text. The one at the end of
    // this test brings its own text, which is shown as it is.
    f.socket().deliver(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")},
                                   {QStringLiteral("reqId"), push.value(QLatin1StringView("reqId"))}});
    QCOMPARE(f.state().statusMessage, std::optional<QString>(QStringLiteral("Errore di sincronizzazione")));
    QCOMPARE(f.state().pendingCount, 1);
    // A late ack of that batch no longer counts.
    f.socket().deliver(ackMessage(push));
    QCOMPARE(f.state().pendingCount, 1);
    // The next local change takes the batch along.
    f.rename(QStringLiteral("c2"), QStringLiteral("Y"));
    f.scheduler.advance(300);
    QCOMPARE(f.pushes().size(), 2);
    // The kept change comes before the new one.
    QCOMPARE(describeOps(f.pushes().last()), (QStringList{QStringLiteral("card:c1 X"), QStringLiteral("card:c2 Y")}));
    f.socket().deliver(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")},
                                   {QStringLiteral("message"), QStringLiteral("Quota superata")}});
    QCOMPARE(f.state().statusMessage, std::optional<QString>(QStringLiteral("Quota superata")));
}

// An undo is sent like any other edit. The colleague's change to c2 arrived after my edit was
// recorded, so it has to be in the snapshots too, or the undo would turn c2 back into "Due".
void TestSyncEngine::undoSendsRestoredRecordsAndKeepsColleaguesChange() {
    Fixture f;
    f.start();
    f.catchUp();
    f.rename(QStringLiteral("c1"), QStringLiteral("Mia"));
    f.scheduler.advance(300);
    // Settles my edit, so the later pushes contain only what undo and redo cause.
    f.socket().deliver(ackMessage(f.pushes().first()));
    f.socket().deliver(changesMessage({cardChange(QStringLiteral("c2"), QStringLiteral("Del collega"))}, 2));

    f.store.undo();
    QCOMPARE(f.title(QStringLiteral("c1")), QStringLiteral("Uno"));
    QCOMPARE(f.title(QStringLiteral("c2")), QStringLiteral("Del collega"));
    f.scheduler.advance(300);
    QCOMPARE(f.pushes().size(), 2);
    // c2 is absent: the undo did not change it.
    QCOMPARE(describeOps(f.pushes().last()), QStringList{QStringLiteral("card:c1 Uno")});
    f.socket().deliver(ackMessage(f.pushes().last()));

    f.store.redo();
    QCOMPARE(f.title(QStringLiteral("c2")), QStringLiteral("Del collega"));
    f.scheduler.advance(300);
    QCOMPARE(describeOps(f.pushes().last()), QStringList{QStringLiteral("card:c1 Mia")});
}

void TestSyncEngine::reconnectBackOff_data() {
    QTest::addColumn<bool>("refuse");
    QTest::newRow("sockets that close") << false;
    QTest::newRow("sockets that cannot even be made") << true;
}

// The waits are 1, 2, 5, 10 and 30 seconds, and then stay at 30.
void TestSyncEngine::reconnectBackOff() {
    QFETCH(bool, refuse);

    Fixture f;
    f.server.refuseSockets = refuse;
    f.start();
    QCOMPARE(f.server.attempts, 1);
    // A refused attempt has failed already and left no socket to drop. In the other row the test
    // has to end the connection itself.
    auto fail = [&] {
        if (!refuse)
            f.socket().drop(1006);
    };
    fail();
    for (const qint64 delay : {1000, 2000, 5000, 10000, 30000, 30000, 30000}) {
        const int attempts = f.server.attempts;
        // One millisecond before the end of the wait there must be no new attempt, and exactly at
        // its end there must be one.
        f.scheduler.advance(delay - 1);
        QCOMPARE(f.server.attempts, attempts);
        f.scheduler.advance(1);
        QCOMPARE(f.server.attempts, attempts + 1);
        fail();
    }
    // The rest needs a connection that opens, which this row cannot have.
    if (refuse)
        return;
    // A successful open starts the schedule again.
    f.scheduler.advance(30000);
    f.socket().accept();
    // The last wait was 30 s. After an open connection is lost, the next attempt has to come after
    // 1 s.
    f.socket().drop(1001);
    const int attempts = f.server.attempts;
    f.scheduler.advance(1000);
    QCOMPARE(f.server.attempts, attempts + 1);
}

// Code 4003 stops reconnecting, unlike the codes 1006 and 1001 used above. Two minutes without an
// attempt are four times the longest wait.
void TestSyncEngine::closeWithRevokedAccessIsFinal() {
    Fixture f;
    f.start();
    f.catchUp();
    f.socket().drop(4003);
    QCOMPARE(f.state().status, SyncStatus::Online); // left as it was
    f.scheduler.advance(120000);
    QCOMPARE(f.server.attempts, 1);
}

void TestSyncEngine::kicked_data() {
    // The reason is a plain JSON value, so rows can hold one that is not text or none at all.
    QTest::addColumn<QJsonValue>("reason");
    QTest::addColumn<QString>("notice");

    QTest::newRow("no reason") << QJsonValue(QJsonValue::Undefined) << "Accesso al workspace revocato.";
    QTest::newRow("an empty reason") << QJsonValue(QString()) << "Accesso al workspace revocato.";
    QTest::newRow("a reason that is not text") << QJsonValue(5) << "Accesso al workspace revocato.";
    QTest::newRow("the server's reason") << QJsonValue(QStringLiteral("Rimosso dal workspace"))
                                         << "Rimosso dal workspace";
}

// Being removed ends in an error with a notice, shown as status and as a toast. When the
// connection closes later, the engine neither falls back to Offline nor tries again.
void TestSyncEngine::kicked() {
    QFETCH(QJsonValue, reason);
    QFETCH(QString, notice);

    Fixture f;
    f.start();
    f.catchUp();
    QJsonObject message{{QStringLiteral("type"), QStringLiteral("kicked")}};
    // An undefined value stands for a message without the key.
    if (!reason.isUndefined())
        message.insert(QStringLiteral("reason"), reason);
    f.socket().deliver(message);
    QCOMPARE(f.state().status, SyncStatus::Error);
    QCOMPARE(f.state().statusMessage, std::optional<QString>(notice));
    QCOMPARE(f.toastTexts(), QStringList{notice});
    QCOMPARE(f.socket().closedWith, -1); // the client does not close
    f.scheduler.advance(25000);
    QCOMPARE(f.socket().sentOfType(QStringLiteral("ping")).size(), 1); // the ping goes on
    f.socket().drop(1006);
    QCOMPARE(f.state().status, SyncStatus::Error);
    f.scheduler.advance(120000);
    QCOMPARE(f.server.attempts, 1);
}

// A manual retry acts only when there is a workspace and no connection in progress. It also
// replaces the attempt already scheduled, or two connections would follow.
void TestSyncEngine::retryNowConnectsAtOnce() {
    Fixture f;
    f.engine.retryNow(); // no workspace: nothing
    QCOMPARE(f.server.attempts, 0);
    f.start();
    f.socket().drop(1006);
    // The close is reported twice. The second report must neither add an attempt nor lengthen the
    // wait: after 1000 ms there are exactly two attempts.
    f.socket().drop(1006);
    f.scheduler.advance(1000); // second attempt made, its socket still there
    QCOMPARE(f.server.attempts, 2);
    f.engine.retryNow(); // a socket exists: nothing more
    QCOMPARE(f.server.attempts, 2);
    f.socket().drop(1006); // the next attempt would wait 2 s
    f.engine.retryNow();
    QCOMPARE(f.server.attempts, 3);
    // Longer than the 2 s the scheduled attempt would have waited, so it would have shown up by
    // now.
    f.scheduler.advance(5000); // the scheduled attempt was cancelled
    QCOMPARE(f.server.attempts, 3);
}

// Pings fall at 25 and 50 seconds. None is sent one millisecond before the first.
void TestSyncEngine::pingsEvery25Seconds() {
    Fixture f;
    f.start();
    f.catchUp();
    f.scheduler.advance(24999);
    QVERIFY(f.socket().sentOfType(QStringLiteral("ping")).isEmpty());
    f.scheduler.advance(1);
    f.scheduler.advance(25000);
    QCOMPARE(f.socket().sentOfType(QStringLiteral("ping")).size(), 2);
    f.engine.stopSync();
    f.scheduler.advance(100000);
    // The socket is gone, and 100 seconds later no new one has been opened.
    QVERIFY(f.server.live.isEmpty());
}

// The member list is requested after catching up, and each member without a person gets one.
// Members are matched by userId, so u2, known already, is neither added again nor renamed.
void TestSyncEngine::membersBecomePeople() {
    Fixture f;
    // Added before the engine starts, so this person is not among the changes sent later.
    f.store.update(QStringLiteral("Persona"), [](DocumentDraft& draft) {
        Person known;
        known.id = QStringLiteral("p_u2");
        known.userId = QStringLiteral("u2");
        known.name = QStringLiteral("Già qui");
        draft.add(known);
    });
    const auto pastBefore = f.store.past().size();
    f.start();
    f.catchUp();
    QCOMPARE(f.server.requests, QStringList{QStringLiteral("/api/workspaces/ws1/members")});
    auto member = [](const char* userId, const char* name) {
        return QJsonObject{{QStringLiteral("userId"), QLatin1StringView(userId)},
                           {QStringLiteral("name"), QLatin1StringView(name)},
                           {QStringLiteral("email"), QStringLiteral("%1@example.org").arg(QLatin1StringView(userId))}};
    };
    // Answers the oldest open request. The number 7 and the entry without a userId are skipped,
    // and the valid members around them are still taken.
    f.server.replies.takeFirst()(QJsonObject{
        {QStringLiteral("members"), QJsonArray{member("u-me", "Anna"), member("u2", "Bruno"), 7,
                                               QJsonObject{{QStringLiteral("name"), QStringLiteral("Senza id")}},
                                               member("u3", "Carla"), member("u4", "Dario")}}});

    const RecordList<Person>& people = f.store.data().people;
    QCOMPARE(test::recordIds(people), (QStringList{QStringLiteral("p_u2"), QStringLiteral("p_u-me"),
                                                   QStringLiteral("p_u3"), QStringLiteral("p_u4")}));
    // Colours: (people in the list + position among the new members) mod 8 = 1, 3, 5.
    QCOMPARE(people[1]->color, QStringLiteral("teal"));
    // The list grows with each person added, so both parts of the sum go up: 1 + 0, then 2 + 1 = 3
    // here, then 3 + 2 = 5.
    QCOMPARE(people[2]->color, QStringLiteral("mint"));
    QCOMPARE(people[3]->color, QStringLiteral("sky"));
    QCOMPARE(people[1]->isMe, std::optional<bool>(true));
    QCOMPARE(people[2]->isMe, std::optional<bool>(false));
    QCOMPARE(people[2]->email, QStringLiteral("u3@example.org"));
    QCOMPARE(people[2]->role, QString());
    QCOMPARE(people[2]->createdAt, f.clock.nowMs());
    QCOMPARE(f.store.past().size(), pastBefore); // no undo step
    // The new people are ordinary changes.
    f.scheduler.advance(300);
    // u-me, u3 and u4; the person known before is not sent.
    QCOMPARE(describeOps(f.pushes().first()).size(), 3);

    // A reply that comes after another workspace was opened is ignored.
    f.engine.stopSync();
    f.engine.startSync(QStringLiteral("ws2"), {});
    // Catching up asks for the members of ws2, and that request is left open.
    f.catchUp();
    f.engine.startSync(QStringLiteral("ws3"), {});
    // The answer for ws2 arrives while ws3 is open, so its member must not enter the document.
    f.server.replies.takeFirst()(QJsonObject{{QStringLiteral("members"), QJsonArray{member("u9", "Ugo")}}});
    QVERIFY(!findPerson(f.store.data(), QStringLiteral("p_u9")));
    // And a failure changes nothing.
    f.catchUp();
    f.server.replies.takeFirst()(std::nullopt);
    QCOMPARE(f.store.data().people.size(), 4);
}

// Someone present without a person record is a sign that the member list is out of date. It is
// asked for again, but only once the catch-up is complete.
void TestSyncEngine::presenceOfAStrangerRefreshesMembers() {
    Fixture f;
    f.start();
    auto presence = [](const QJsonArray& users) {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("presence")}, {QStringLiteral("users"), users}};
    };
    const QJsonObject me{{QStringLiteral("userId"), kMe}, {QStringLiteral("name"), QStringLiteral("Anna")}};
    const QJsonObject other{{QStringLiteral("userId"), QStringLiteral("u5")},
                            {QStringLiteral("name"), QStringLiteral("Elena")}};
    f.socket().accept();
    f.socket().deliver(presence({me, other}));
    QCOMPARE(f.state().presence, (QList<PresentUser>{{kMe, QStringLiteral("Anna")}, {QStringLiteral("u5"), "Elena"}}));
    QVERIFY(f.server.requests.isEmpty()); // not caught up yet
    // The completed catch-up makes its own request, which is the one counted here.
    f.socket().deliver(changesMessage({}, 1));
    QCOMPARE(f.server.requests.size(), 1);
    // Leaves u5 out, so the other user stays unknown for the last step.
    f.server.replies.takeFirst()(QJsonObject{{QStringLiteral("members"), QJsonArray{me}}});
    f.socket().deliver(presence({me}));
    QCOMPARE(f.server.requests.size(), 1); // everyone present has a person
    // u5 still has no person, so one more request follows.
    f.socket().deliver(presence({me, other}));
    QCOMPARE(f.server.requests.size(), 2);
}

// Gives every part of the state something to reset first: a user present, an error message, a
// pending change and an open connection.
void TestSyncEngine::stopSyncClosesAndResets() {
    Fixture f;
    f.start();
    f.catchUp();
    f.socket().deliver(
        QJsonObject{{QStringLiteral("type"), QStringLiteral("presence")},
                    {QStringLiteral("users"), QJsonArray{QJsonObject{{QStringLiteral("userId"), kMe}}}}});
    f.socket().deliver(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")}});
    f.rename(QStringLiteral("c1"), QStringLiteral("X"));
    FakeSocket& socket = f.socket();
    f.engine.stopSync();
    // The normal closing code.
    QCOMPARE(socket.closedWith, 1000);
    QCOMPARE(f.state().status, SyncStatus::Offline);
    QVERIFY(f.state().presence.isEmpty());
    QCOMPARE(f.state().statusMessage, std::nullopt);
    QCOMPARE(f.engine.workspaceId(), std::nullopt);
    // Changes made now are not the workspace's any more.
    f.rename(QStringLiteral("c2"), QStringLiteral("Y"));
    f.scheduler.advance(60000);
    QCOMPARE(f.server.attempts, 1);
    // The change to c1 made before the stop is kept; the one to c2 made afterwards is not added.
    QCOMPARE(f.engine.pendingChanges().size(), 1);
}

// An unsent change has to survive a restart, so version and pending changes are saved with the
// document. A second fixture, with storage of its own, then plays the restarted program.
void TestSyncEngine::cacheKeepsVersionAndPending() {
    Fixture f;
    f.start(DecodedCache{createEmptyDocument(), 4, {}});
    f.catchUp(4);
    f.socket().drop(1006);
    f.rename(QStringLiteral("c1"), QStringLiteral("Offline"));
    // The autosave pause, after which the slot is written even though there is no connection.
    f.scheduler.advance(450);
    DecodedCache saved = f.savedCache();
    QCOMPARE(saved.version, 4.0);
    QCOMPARE(saved.pending.size(), 1);
    QCOMPARE(saved.pending.first().data->value(QLatin1StringView("title")).toString(), QStringLiteral("Offline"));
    QCOMPARE(findCard(saved.document, QStringLiteral("c1"))->title, QStringLiteral("Offline"));

    // A later start from that cache delivers the change and stores the new version once acknowledged.
    Fixture restarted;
    // The pending change comes only from the cache: c1 in this new store still has its original
    // title.
    restarted.start(saved);
    restarted.catchUp(9);
    QCOMPARE(describeOps(restarted.pushes().first()), QStringList{QStringLiteral("card:c1 Offline")});
    restarted.socket().deliver(ackMessage(restarted.pushes().first()));
    restarted.scheduler.advance(450);
    saved = restarted.savedCache();
    // The version from the catch-up has replaced the 4 of the old cache.
    QCOMPARE(saved.version, 9.0);
    QVERIFY(saved.pending.isEmpty());
}

// Each row is one malformed message and a part of the notice it must cause. The notices differ by
// the kind of fault, so a row also shows that the right check caught it.
void TestSyncEngine::hostileMessagesAreDropped_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("notice");

    QTest::newRow("not JSON") << QByteArray("{\"type\":\"changes\",") << "not a JSON object";
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    QTest::newRow("binary garbage") << QByteArray("\xff\xfe\x00\x01", 4) << "not a JSON object";
    // Valid JSON with a proper message inside a list, which must not be unwrapped.
    QTest::newRow("a JSON list") << QByteArray(R"([{"type":"kicked"}])") << "not a JSON object";
    QTest::newRow("an unknown type") << QByteArray(R"({"type":"reset","all":true})") << "unknown type";
    QTest::newRow("a type that is not text") << QByteArray(R"({"type":3})") << "unknown type";
    QTest::newRow("changes that are not a list")
        << QByteArray(R"({"type":"changes","changes":{"kind":"card"}})") << "not a list";
    QTest::newRow("a change of an unknown kind")
        << QByteArray(R"({"type":"changes","changes":[{"kind":"user","id":"c1","data":{"id":"c1"}}],"version":2})")
        << "unknown kind";
    QTest::newRow("a change without an id")
        << QByteArray(R"({"type":"changes","changes":[{"kind":"card","data":{"id":"c1"}}]})") << "string id";
    QTest::newRow("a change whose id is a number")
        << QByteArray(R"({"type":"changes","changes":[{"kind":"card","id":1,"deleted":true}]})") << "string id";
    QTest::newRow("data that is not an object")
        << QByteArray(R"({"type":"changes","changes":[{"kind":"card","id":"c1","data":"Uno"}]})") << "not an object";
    // Applied, it would put the content of c2 under the id c1.
    QTest::newRow("data of another record")
        << QByteArray(R"({"type":"changes","changes":[{"kind":"card","id":"c1","data":{"id":"c2","title":"X"}}]})")
        << "id is not the change's";
    // Valid JSON, but the record reader refuses integers beyond 64 bits: taken as no record it would delete c1.
    QTest::newRow("a record holding an integer beyond 64 bits")
        << QByteArray(
               R"({"type":"changes","changes":[{"kind":"card","id":"c1","data":{"id":"c1","activity":[{"at":179766720000444444440,"text":"x"}]}}]})")
        << "record cannot be read";
    // Request ids are text starting with "r", so a number cannot refer to a batch.
    QTest::newRow("an ack whose reqId is a number") << QByteArray(R"({"type":"ack","reqId":12})") << "reqId";
    QTest::newRow("an ack whose rejected is not a list")
        << QByteArray(R"({"type":"ack","reqId":"r1","rejected":"all"})") << "reqId";
    QTest::newRow("presence that is not a list") << QByteArray(R"({"type":"presence","users":"Anna"})") << "not a list";
    QTest::newRow("a present user without a user id")
        << QByteArray(R"({"type":"presence","users":[{"name":"Anna"}]})") << "without a string userId";
}

// A bad message must leave document, status, pending changes and presence as they were, cause a
// notice and keep the connection usable.
void TestSyncEngine::hostileMessagesAreDropped() {
    QFETCH(QByteArray, text);
    QFETCH(QString, notice);

    Fixture f;
    f.start();
    f.catchUp();
    // Puts a batch in flight first, so that a malformed acknowledgement would be noticed if it
    // were accepted.
    f.rename(QStringLiteral("c3"), QStringLiteral("In volo"));
    f.scheduler.advance(300);
    const QByteArray before = serializeDocument(f.store.data());
    // Removes the notices of the setup, so the one looked for below can only come from this
    // message.
    g_notices.clear();

    f.socket().deliverText(text);
    // Comparing the serialized text covers the whole document and not just the card the message
    // names.
    QCOMPARE(serializeDocument(f.store.data()), before);
    QCOMPARE(f.state().status, SyncStatus::Online);
    QCOMPARE(f.state().pendingCount, 1);
    QVERIFY(f.state().presence.isEmpty());
    QVERIFY2(std::any_of(g_notices.cbegin(), g_notices.cend(), [&](const QString& n) { return n.contains(notice); }),
             qPrintable(g_notices.join(u'\n')));
    // The engine goes on as before: the batch in flight is still acknowledged.
    f.socket().deliver(ackMessage(f.pushes().first()));
    QCOMPARE(f.state().pendingCount, 0);
}

QTEST_GUILESS_MAIN(TestSyncEngine)
#include "tst_syncengine.moc"
