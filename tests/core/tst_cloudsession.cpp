#include "core/sync/CloudSession.h"
#include "tests/support/MemoryKeyValueStore.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace velaro;

namespace {

const QString kDefaultServer = QStringLiteral("https://velaro.example.org");

} // namespace

class TestCloudSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoreRules_data();
    void restoreRules();
    void persistedStateRoundTrips();
    void everyChangeIsWrittenOnlyTheSixFieldsPersist();
};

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

    QTest::newRow("nothing stored") << QByteArray() << kDefaultServer << none << kLocalSpace << none << 0 << false;
    QTest::newRow("damaged text") << QByteArray(R"({"token":"tok","activeSpace":"w)") << kDefaultServer << none
                                  << kLocalSpace << none << 0 << false;
    QTest::newRow("a JSON list") << QByteArray(R"(["tok"])") << kDefaultServer << none << kLocalSpace << none << 0
                                 << false;
    QTest::newRow("stored workspace without a token: local")
        << QByteArray(R"({"activeSpace":"w1","workspaces":[{"id":"w1"}]})") << kDefaultServer << none << kLocalSpace
        << none << 1 << false;
    QTest::newRow("token with a workspace and no preference: cloud")
        << QByteArray(R"({"token":"tok","activeSpace":"w1","user":{"id":"u1"}})") << kDefaultServer << token
        << QStringLiteral("w1") << cloud << 0 << true;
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
    QTest::newRow("a token that is not text is none") << QByteArray(R"({"token":12,"activeSpace":"w1"})")
                                                      << kDefaultServer << none << kLocalSpace << none << 0 << false;
    QTest::newRow("workspace entries that are not objects are skipped")
        << QByteArray(R"({"token":"tok","workspaces":[{"id":"w1"},3,"w2",{"id":"w3"}]})") << kDefaultServer << token
        << kLocalSpace << cloud << 2 << false;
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

    session.update([](CloudState& state) {
        state.token = QStringLiteral("tok");
        state.activeSpace = QStringLiteral("w1");
        state.status = SyncStatus::Online;
        state.pendingCount = 4;
    });
    QCOMPARE(changed.count(), 1);
    session.update([](CloudState& state) { state.pendingCount = 4; }); // no change: no signal
    QCOMPARE(changed.count(), 1);

    const CloudSession restarted(storage, kDefaultServer);
    QCOMPARE(restarted.state().token, std::optional<QString>(QStringLiteral("tok")));
    QCOMPARE(restarted.state().activeSpace, QStringLiteral("w1"));
    QCOMPARE(restarted.state().status, SyncStatus::Offline);
    QCOMPARE(restarted.state().pendingCount, 0);

    // A write that fails leaves the state in memory standing.
    storage.failWrites = true;
    session.update([](CloudState& state) { state.activeSpace = kLocalSpace; });
    QCOMPARE(session.state().activeSpace, kLocalSpace);
    QCOMPARE(CloudSession(storage, kDefaultServer).state().activeSpace, QStringLiteral("w1"));
}

QTEST_GUILESS_MAIN(TestCloudSession)
#include "tst_cloudsession.moc"
