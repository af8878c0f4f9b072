/*
 * Checks how CloudSession restores its state from stored JSON, writes changes back, and keeps the
 * token either in a secret store or in the file itself. The usual path is to change a session
 * through update and then build a second one on the same in-memory stores, which plays the part of
 * a restart. What the second session reports is what was really kept. The raw stored text is
 * searched as well, since a restored token alone does not tell where it was held.
 */
#include "core/sync/CloudSession.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "tests/support/MemorySecretStore.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace velaro;

namespace {

const QString kDefaultServer = QStringLiteral("https://velaro.example.org");
const QString kOtherServer = QStringLiteral("http://127.0.0.1:9000");
const QString kToken = QStringLiteral("secret-token-1234");

// Token, user and workspace change in one update, so the session sees a single change. No
// modePreference is set here; the "cloud" that tokenPlace expects after a restart follows from the
// token.
void signIn(CloudSession& session) {
    session.update([](CloudState& state) {
        state.token = kToken;
        state.user = CloudUser{QStringLiteral("u1"), QStringLiteral("Anna"), QStringLiteral("anna@example.org"), false};
        state.activeSpace = QStringLiteral("w1");
    });
}

// Gives the raw bytes, so a test can look for the token anywhere in the text and not just in one
// parsed field. Empty when nothing has been stored.
QByteArray storedState(const test::MemoryKeyValueStore& storage) {
    return storage.read(CloudSession::kStorageKey).value_or(QByteArray());
}

} // namespace

// Qt Test runs each slot once per row of the matching _data slot. The tests create their own
// stores, so no test depends on what another left behind.
class TestCloudSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoreRules_data();
    void restoreRules();
    void persistedStateRoundTrips();
    void everyChangeIsWrittenOnlyTheSixFieldsPersist();
    void tokenPlace_data();
    void tokenPlace();
    void clearTokenMovesToTheSecretStore_data();
    void clearTokenMovesToTheSecretStore();
    void markerWithoutKeptToken_data();
    void markerWithoutKeptToken();
    void changeWhileTheStoreAnswers_data();
    void changeWhileTheStoreAnswers();
};

// The first column is the stored text, the others are the values expected after restoring it.
void TestCloudSession::restoreRules_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("serverUrl");
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<QString>("activeSpace");
    QTest::addColumn<std::optional<QString>>("modePreference");
    QTest::addColumn<int>("workspaces");
    QTest::addColumn<bool>("hasUser");

    const std::optional<QString> none;
    const std::optional<QString> cloud = QStringLiteral("cloud");
    const std::optional<QString> local = QStringLiteral("local");
    const std::optional<QString> token = QStringLiteral("tok");

    // A null QByteArray means that no entry is written at all, which differs from storing an empty
    // text.
    QTest::newRow("nothing stored") << QByteArray() << kDefaultServer << none << kLocalSpace << none << 0 << false;
    // The text breaks off inside a string. The token before the break is readable but must not be
    // used, as the document as a whole does not parse.
    QTest::newRow("damaged text") << QByteArray(R"({"token":"tok","activeSpace":"w)") << kDefaultServer << none
                                  << kLocalSpace << none << 0 << false;
    QTest::newRow("a JSON list") << QByteArray(R"(["tok"])") << kDefaultServer << none << kLocalSpace << none << 0
                                 << false;
    // Without a token the active space falls back to local, yet the workspace list itself is kept,
    // hence the count of 1.
    QTest::newRow("stored workspace without a token: local")
        << QByteArray(R"({"activeSpace":"w1","workspaces":[{"id":"w1"}]})") << kDefaultServer << none << kLocalSpace
        << none << 1 << false;
    QTest::newRow("token with a workspace and no preference: cloud")
        << QByteArray(R"({"token":"tok","activeSpace":"w1","user":{"id":"u1"}})") << kDefaultServer << token
        << QStringLiteral("w1") << cloud << 0 << true;
    // A token alone would give "cloud", as in the row above; the stored "local" takes precedence.
    // No active space is stored, so that is local too.
    QTest::newRow("a stored preference wins over the token")
        << QByteArray(R"({"token":"tok","modePreference":"local"})") << kDefaultServer << token << kLocalSpace << local
        << 0 << false;
    QTest::newRow("an unknown preference without a token: none")
        << QByteArray(R"({"modePreference":"team"})") << kDefaultServer << none << kLocalSpace << none << 0 << false;
    QTest::newRow("an empty serverUrl takes the default")
        << QByteArray(R"({"serverUrl":""})") << kDefaultServer << none << kLocalSpace << none << 0 << false;
    QTest::newRow("a serverUrl that is not text takes the default")
        << QByteArray(R"({"serverUrl":8080})") << kDefaultServer << none << kLocalSpace << none << 0 << false;
    QTest::newRow("a stored serverUrl") << QByteArray(R"({"serverUrl":"http://127.0.0.1:9000"})")
                                        << QStringLiteral("http://127.0.0.1:9000") << none << kLocalSpace << none << 0
                                        << false;
    // The number 12 counts as no token, and the rules for a missing token then apply: "w1" gives
    // way to the local space and no mode is derived.
    QTest::newRow("a token that is not text is none") << QByteArray(R"({"token":12,"activeSpace":"w1"})")
                                                      << kDefaultServer << none << kLocalSpace << none << 0 << false;
    // Of the four entries only the two objects count; 3 and "w2" are passed over without
    // discarding the rest of the list.
    QTest::newRow("workspace entries that are not objects are skipped")
        << QByteArray(R"({"token":"tok","workspaces":[{"id":"w1"},3,"w2",{"id":"w3"}]})") << kDefaultServer << token
        << kLocalSpace << cloud << 2 << false;
    // Only the user is dropped. The token stays valid and still gives the mode "cloud".
    QTest::newRow("a user that is not an object is none")
        << QByteArray(R"({"token":"tok","user":"Anna"})") << kDefaultServer << token << kLocalSpace << cloud << 0
        << false;
}

void TestCloudSession::restoreRules() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, serverUrl);
    QFETCH(std::optional<QString>, token);
    QFETCH(QString, activeSpace);
    QFETCH(std::optional<QString>, modePreference);
    QFETCH(int, workspaces);
    QFETCH(bool, hasUser);

    test::MemoryKeyValueStore storage;
    if (!stored.isNull())
        storage.write(CloudSession::kStorageKey, stored);
    // The session is const: restoring is complete once the constructor returns, with no further
    // call needed.
    const CloudSession session(storage, kDefaultServer);
    const CloudState& state = session.state();
    QCOMPARE(state.serverUrl, serverUrl);
    QCOMPARE(state.token, token);
    QCOMPARE(state.activeSpace, activeSpace);
    QCOMPARE(state.modePreference, modePreference);
    QCOMPARE(state.workspaces.size(), workspaces);
    QCOMPARE(state.user.has_value(), hasUser);
    // What is never persisted starts at its initial value.
    QCOMPARE(state.status, SyncStatus::Offline);
    QCOMPARE(state.statusMessage, std::nullopt);
    QVERIFY(state.presence.isEmpty());
    QCOMPARE(state.pendingCount, 0);
    QCOMPARE(state.ai, std::nullopt);
}

// The whole state is compared, so only persisted fields may be set here; a status or pending count
// would be lost on the way and fail the comparison. The preference is set explicitly because
// restoring a token without one fills in "cloud", which would differ from an unset value.
void TestCloudSession::persistedStateRoundTrips() {
    CloudState state;
    state.serverUrl = QStringLiteral("http://127.0.0.1:9000");
    state.token = QStringLiteral("tok");
    state.user = CloudUser{QStringLiteral("u1"), QStringLiteral("Anna"), QStringLiteral("anna@example.org"), true};
    state.workspaces = {{QStringLiteral("w1"), QStringLiteral("Team"), QStringLiteral("owner"), 3}};
    state.activeSpace = QStringLiteral("w1");
    state.modePreference = QStringLiteral("cloud");
    const QByteArray text = QJsonDocument(persistedCloudState(state)).toJson();
    QCOMPARE(restoreCloudState(text, kDefaultServer), state);
}

void TestCloudSession::everyChangeIsWrittenOnlyTheSixFieldsPersist() {
    test::MemoryKeyValueStore storage;
    CloudSession session(storage, kDefaultServer);
    QSignalSpy changed(&session, &CloudSession::changed);

    // Two persisted and two unpersisted fields change together, and a single signal is expected
    // for the whole update.
    session.update([](CloudState& state) {
        state.token = QStringLiteral("tok");
        state.activeSpace = QStringLiteral("w1");
        state.status = SyncStatus::Online;
        state.pendingCount = 4;
    });
    QCOMPARE(changed.count(), 1);
    session.update([](CloudState& state) { state.pendingCount = 4; }); // no change: no signal
    QCOMPARE(changed.count(), 1);

    // Token and workspace come back, while Online and 4 return to Offline and 0, which shows that
    // the latter two never reached the storage.
    const CloudSession restarted(storage, kDefaultServer);
    QCOMPARE(restarted.state().token, std::optional<QString>(QStringLiteral("tok")));
    QCOMPARE(restarted.state().activeSpace, QStringLiteral("w1"));
    QCOMPARE(restarted.state().status, SyncStatus::Offline);
    QCOMPARE(restarted.state().pendingCount, 0);

    // Fields that are not kept change without writing the same text again.
    const int writes = storage.writes;
    session.update([](CloudState& state) {
        state.status = SyncStatus::Connecting;
        state.pendingCount = 5;
    });
    QCOMPARE(changed.count(), 2);
    // The signal count went from 1 to 2 but the write count stood still: listeners hear of every
    // real change, the storage only of changes to the persisted text.
    QCOMPARE(storage.writes, writes);

    // A write that fails leaves the state in memory standing, and the next change tries again.
    storage.failWrites = true;
    session.update([](CloudState& state) { state.activeSpace = kLocalSpace; });
    QCOMPARE(session.state().activeSpace, kLocalSpace);
    // A new session reads only the storage, which still holds the "w1" from before the failed
    // write.
    QCOMPARE(CloudSession(storage, kDefaultServer).state().activeSpace, QStringLiteral("w1"));
    storage.failWrites = false;
    // The pending count is not persisted, yet this update must write the workspace that failed
    // earlier. Whether to write therefore depends on what was last stored successfully, not on
    // which field has just changed.
    session.update([](CloudState& state) { state.pendingCount = 6; });
    QCOMPARE(CloudSession(storage, kDefaultServer).state().activeSpace, kLocalSpace);
}

void TestCloudSession::tokenPlace_data() {
    QTest::addColumn<bool>("available");

    QTest::newRow("available store: the token lives there") << true;
    QTest::newRow("unavailable store: the token stays in the file") << false;
}

// Follows one token through sign-in, an unrelated change, a restart and sign-out, with the secret
// store available or not. The results after a restart must be the same in both cases; only the
// place differs.
void TestCloudSession::tokenPlace() {
    QFETCH(bool, available);

    test::MemoryKeyValueStore storage;
    test::MemorySecretStore secrets;
    secrets.available = available;
    CloudSession session(storage, secrets, kDefaultServer);
    signIn(session);
    // The token is in exactly one place. With the store available the file holds a "tokenIn"
    // marker instead; otherwise it holds the token itself and no marker.
    QCOMPARE(storedState(storage).contains(kToken.toUtf8()), !available);
    QCOMPARE(storedState(storage).contains("\"tokenIn\""), available);
    // The entry name is derived from the server URL. A missing entry reads as an empty QString,
    // which is what the unavailable case expects.
    QCOMPARE(secrets.secrets.value(CloudSession::tokenSecretName(kDefaultServer)), available ? kToken : QString());

    // Every change rewrites the file; the token stays where it is.
    session.update([](CloudState& state) { state.pendingCount = 2; });
    QCOMPARE(storedState(storage).contains(kToken.toUtf8()), !available);

    const CloudSession restarted(storage, secrets, kDefaultServer);
    QCOMPARE(restarted.state().token, std::optional<QString>(kToken));
    QCOMPARE(restarted.state().user.has_value(), true);
    QCOMPARE(restarted.state().activeSpace, QStringLiteral("w1"));
    QCOMPARE(restarted.state().modePreference, std::optional<QString>(QStringLiteral("cloud")));

    session.update([](CloudState& state) {
        state.token.reset();
        state.user.reset();
        state.activeSpace = kLocalSpace;
    });
    // Signing out must also remove the kept secret, not just the marker in the file. In the
    // unavailable case the store was never filled.
    QVERIFY(secrets.secrets.isEmpty());
    QVERIFY(!storedState(storage).contains(kToken.toUtf8()));
    const CloudSession signedOut(storage, secrets, kDefaultServer);
    QCOMPARE(signedOut.state().token, std::nullopt);
    QCOMPARE(signedOut.state().user, std::nullopt);
}

void TestCloudSession::clearTokenMovesToTheSecretStore_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("serverUrl");

    QTest::newRow("available store, default server") << true << kDefaultServer;
    // A server other than the constructor's default shows that the secret is filed under the
    // server in the state.
    QTest::newRow("available store, another server") << true << kOtherServer;
    QTest::newRow("unavailable store: stays in the file") << false << kDefaultServer;
}

void TestCloudSession::clearTokenMovesToTheSecretStore() {
    QFETCH(bool, available);
    QFETCH(QString, serverUrl);

    test::MemoryKeyValueStore storage;
    {
        // Built without a secret store, this session leaves the token in the file as clear text,
        // the starting point for the move. The server is set before signing in, so the token
        // belongs to it.
        CloudSession older(storage, kDefaultServer);
        older.update([&serverUrl](CloudState& state) { state.serverUrl = serverUrl; });
        signIn(older);
    }
    QVERIFY(storedState(storage).contains(kToken.toUtf8()));

    test::MemorySecretStore secrets;
    secrets.available = available;
    CloudSession session(storage, secrets, kDefaultServer);
    QCOMPARE(session.state().token, std::optional<QString>(kToken));
    // The status is not persisted, so the text would not change on its account; even so, by the
    // end of this update the token must have left the file if the store is available.
    session.update([](CloudState& state) { state.status = SyncStatus::Online; });
    QCOMPARE(storedState(storage).contains(kToken.toUtf8()), !available);
    QCOMPARE(secrets.secrets.value(CloudSession::tokenSecretName(serverUrl)), available ? kToken : QString());

    const CloudSession restarted(storage, secrets, kDefaultServer);
    QCOMPARE(restarted.state().serverUrl, serverUrl);
    QCOMPARE(restarted.state().token, std::optional<QString>(kToken));
    QCOMPARE(restarted.state().activeSpace, QStringLiteral("w1"));
}

void TestCloudSession::markerWithoutKeptToken_data() {
    QTest::addColumn<QString>("keptFor"); // the server whose token the store holds, none when empty
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("secretStoreGiven");
    QTest::addColumn<std::optional<QString>>("modePreference");

    const std::optional<QString> none;
    const std::optional<QString> cloud = QStringLiteral("cloud");
    // With no token to be had, no mode is derived either, so the preference stays unset.
    QTest::newRow("nothing in the store") << QString() << true << true << none;
    QTest::newRow("only another server's token") << kOtherServer << true << true << none;
    // The store does hold the right token here but cannot hand it out, which must count the same
    // as having none.
    QTest::newRow("the store is unavailable") << kDefaultServer << false << true << none;
    QTest::newRow("no secret store given") << kDefaultServer << true << false << none;
    QTest::newRow("a stored preference stands") << QString() << true << true << cloud;
}

// The file says that the token is kept elsewhere, but it cannot be obtained. The session must then
// start signed out, without the stored user "u1" or the workspace "w1", rather than half signed
// in. A stored preference is the user's own choice and survives.
void TestCloudSession::markerWithoutKeptToken() {
    QFETCH(QString, keptFor);
    QFETCH(bool, available);
    QFETCH(bool, secretStoreGiven);
    QFETCH(std::optional<QString>, modePreference);

    test::MemoryKeyValueStore storage;
    QJsonObject stored{{QStringLiteral("tokenIn"), QStringLiteral("keychain")},
                       {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), QStringLiteral("u1")}}},
                       {QStringLiteral("activeSpace"), QStringLiteral("w1")}};
    if (modePreference)
        stored.insert(QStringLiteral("modePreference"), *modePreference);
    storage.write(CloudSession::kStorageKey, QJsonDocument(stored).toJson());
    test::MemorySecretStore secrets;
    // Filled directly, not through a session, so that an entry can exist for another server or in
    // a store that is then made unavailable.
    if (!keptFor.isEmpty())
        secrets.secrets.insert(CloudSession::tokenSecretName(keptFor), kToken);
    secrets.available = available;

    // The constructor is chosen at run time, so the session lives behind a pointer that both
    // branches can yield.
    const auto session = secretStoreGiven ? std::make_unique<CloudSession>(storage, secrets, kDefaultServer)
                                          : std::make_unique<CloudSession>(storage, kDefaultServer);
    QCOMPARE(session->state().token, std::nullopt);
    QCOMPARE(session->state().user, std::nullopt);
    QCOMPARE(session->state().activeSpace, kLocalSpace);
    QCOMPARE(session->state().modePreference, modePreference);
}

void TestCloudSession::changeWhileTheStoreAnswers_data() {
    QTest::addColumn<bool>("signOut");
    QTest::addColumn<QString>("activeSpace");

    QTest::newRow("a workspace switch") << false << QStringLiteral("w2");
    QTest::newRow("a sign-out") << true << kLocalSpace;
}

// An update that arrives while the store is still busy with the sign-in must win, both in memory
// and in what is kept, and the sign-in's unfinished write must not bring older values back.
void TestCloudSession::changeWhileTheStoreAnswers() {
    QFETCH(bool, signOut);
    QFETCH(QString, activeSpace);

    test::MemoryKeyValueStore storage;
    test::MemorySecretStore secrets;
    CloudSession session(storage, secrets, kDefaultServer);
    // The wait for the store lets a change through in the middle of the sign-in's write.
    secrets.duringCall = [&session, signOut, activeSpace] {
        // This update runs nested inside the one made by signIn. It assigns fixed values, so
        // running the hook again leaves the state the same.
        session.update([signOut, activeSpace](CloudState& state) {
            state.activeSpace = activeSpace;
            if (signOut) {
                state.token.reset();
                state.user.reset();
            }
        });
    };
    signIn(session);
    QCOMPARE(session.state().activeSpace, activeSpace);
    QVERIFY(!storedState(storage).contains(kToken.toUtf8()));
    // After a workspace switch the token must remain in the store; after a sign-out the
    // interrupted write must not leave it behind.
    QCOMPARE(secrets.secrets.isEmpty(), signOut);

    const CloudSession restarted(storage, secrets, kDefaultServer);
    QCOMPARE(restarted.state().token, signOut ? std::nullopt : std::optional<QString>(kToken));
    QCOMPARE(restarted.state().activeSpace, activeSpace);
}

// Needs an event loop application object but no GUI, so the test also runs without a display.
QTEST_GUILESS_MAIN(TestCloudSession)
#include "tst_cloudsession.moc"
