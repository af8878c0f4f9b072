#pragma once

#include "core/time/Clock.h"
#include "server/Server.h"
#include "server/config/ServerConfig.h"
#include "tests/support/AccountRequests.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/SkipWithout.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace velaro::server::test {

// The storage the suite runs on: SQLite, or PostgreSQL when VELARO_TEST_BACKEND is "postgres".
bool onPostgres();
// In initTestCase: skips the whole run on PostgreSQL when no server is given (VELARO_TEST_POSTGRES_URL).
#define VELARO_REQUIRE_BACKEND()                                                                                       \
    do {                                                                                                               \
        if (::velaro::server::test::onPostgres() && qEnvironmentVariableIsEmpty("VELARO_TEST_POSTGRES_URL"))           \
            VELARO_SKIP_WITHOUT(QStringLiteral("VELARO_TEST_POSTGRES_URL (run under scripts/with-postgres)"));         \
    } while (false)

// Starts `server` (the arguments, if any, go to TestServer::start) and fails the test with the reason when it
// does not start.
#define VELARO_START_SERVER(server, ...)                                                                               \
    do {                                                                                                               \
        const auto startFailure = (server).start(__VA_ARGS__);                                                         \
        QVERIFY2(!startFailure, qPrintable(startFailure.value_or(QString())));                                         \
    } while (false)

struct Reply {
    int status = 0; // 0: no HTTP answer at all
    QByteArray body;
    QJsonObject json;
    QByteArray contentType;
    QByteArray retryAfter;

    QString code() const { return json.value(QStringLiteral("code")).toString(); }
    QString error() const { return json.value(QStringLiteral("error")).toString(); }
};

// A request over real HTTP to a server on the loopback port, with these headers (name, value), answered or
// given up after a guard.
Reply sendRequest(QNetworkAccessManager& network, quint16 port, const QByteArray& method, const QString& path,
                  const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers = {});

using velaro::test::ServerProcess;
using velaro::test::startServerProcess;

using velaro::test::Account;

// Storage of a test's own: a SQLite data directory in a temporary folder, or a new PostgreSQL database that is
// dropped at the end.
class ScratchStorage {
public:
    ScratchStorage();
    ~ScratchStorage();
    ScratchStorage(const ScratchStorage&) = delete;
    ScratchStorage& operator=(const ScratchStorage&) = delete;

    // Points the settings at this storage.
    void apply(ServerConfig& config) const;
    // The same as environment variables of a server process.
    void apply(QProcessEnvironment& environment) const;
    // Runs SQL on the database from outside the server.
    void executeSql(const QString& statement) const;

private:
    QTemporaryDir m_dataDir;
    QString m_postgresUrl;
    QString m_postgresDatabase;
};

// A velaro-server started in this process on a free loopback port over scratch storage. Requests go over
// real HTTP; the server's clock is a manual one that tests move.
class TestServer {
public:
    // On storage of its own, or on that of another server: a second node of the same database.
    explicit TestServer(const TestServer* sharingStorageWith = nullptr);
    ~TestServer();

    // Starts (or starts again, on the same storage); `adjust` changes the settings first. The reason when
    // the server does not start.
    std::optional<QString> start(const std::function<void(ServerConfig&)>& adjust = {});
    void stop();
    // Stops the server gracefully, as SIGTERM does, and serves the event loop until it has stopped; false when
    // it did not within the guard.
    bool shutdown();

    quint16 port() const { return m_server ? m_server->port() : 0; }
    // Requests from now on name this client in X-Forwarded-For (heard only with a trusted proxy set); empty:
    // none.
    void setForwardedFor(const QString& address) { m_forwardedFor = address; }
    ManualClock& clock() { return m_clock; }

    Reply call(const QByteArray& method, const QString& path, const QJsonObject& body = {}, const QString& token = {});
    Reply callRaw(const QByteArray& method, const QString& path, const QByteArray& body, const QString& token = {});
    // Sends every body at once (each on a connection of its own) and waits for all answers; statuses in order.
    QList<int> postConcurrently(const QString& path, const QList<QJsonObject>& bodies);
    // With the "authorization" header exactly as given (none when empty).
    Reply send(const QByteArray& method, const QString& path, const QByteArray& body, const QByteArray& authorization);

    // A new account with a unique email; fails the test when registering does not work.
    Account registerAccount(const QString& name = QStringLiteral("Giulia Neri"),
                            const QString& password = QStringLiteral("segreta-123"));
    // A new team workspace of `owner`, and a new account that joined it with `role` by an invite code.
    QString createWorkspace(const Account& owner, const QString& name = QStringLiteral("Team Prodotto"));
    Account joinedMember(const Account& owner, const QString& workspace,
                         const QString& role = QStringLiteral("member"));
    const ScratchStorage& storage() const { return *m_storage; }

private:
    ManualClock m_clock;
    std::unique_ptr<ScratchStorage> m_ownStorage;
    const ScratchStorage* m_storage;
    ServerConfig m_config;
    std::unique_ptr<Server> m_server;
    QNetworkAccessManager m_network;
    QString m_forwardedFor;
    int m_accounts = 0;
};

} // namespace velaro::server::test
