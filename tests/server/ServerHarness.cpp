/*
 * Runs a real server on loopback inside the test process and talks to it over HTTP. ScratchStorage
 * supplies the backing store, a throwaway Postgres database or a SQLite data directory, and writes
 * it into the configuration before a server is built from it. A TestServer must be started before
 * requests can reach it; the helpers then funnel through call, callRaw and send into sendRequest,
 * which spins a nested event loop until the reply finishes. Several TestServers can share one
 * storage, and one can be stopped and started again over the same data.
 */
#include "ServerHarness.h"

#include "server/auth/Secrets.h"
#include "server/storage/DatabaseUrl.h"
#include "server/storage/SqliteStorage.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace velaro::server::test {

namespace {

// Only a guard against a hung test: answers come in milliseconds.
constexpr int kReplyGuardMs = 60000;

// Aborts the whole test run when the variable doesn't parse, since no Postgres test could continue
// without it.
DatabaseUrl postgresUrl() {
    QString error;
    const auto url = DatabaseUrl::parse(qEnvironmentVariable("VELARO_TEST_POSTGRES_URL"), &error);
    if (!url)
        qFatal("VELARO_TEST_POSTGRES_URL: %s", qPrintable(error));
    return *url;
}

// Runs statements on a connection of its own, opened for the call.
void runSql(const QString& driver, const std::function<void(QSqlDatabase&)>& configure, const QString& statement) {
    // The name is fixed, so calls must not nest: the connection is removed again before the next
    // call adds it.
    const QString name = QStringLiteral("velaro-test-admin");
    {
        // The inner scope matters: the database handle and the query must be destroyed before
        // removeDatabase, or Qt warns that the connection is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, name);
        configure(database);
        if (!database.open())
            qFatal("test database: %s", qPrintable(database.lastError().text()));
        QSqlQuery query(database);
        if (!query.exec(statement))
            qFatal("test database: %s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

void runPostgres(const DatabaseUrl& url, const QString& statement) {
    runSql(
        QStringLiteral("QPSQL"),
        [&](QSqlDatabase& database) {
            database.setHostName(url.host);
            database.setPort(url.port);
            database.setUserName(url.user);
            database.setPassword(url.password);
            database.setDatabaseName(url.database);
        },
        statement);
}

} // namespace

// Any value other than exactly "postgres", including an unset variable, selects SQLite.
bool onPostgres() {
    return qEnvironmentVariable("VELARO_TEST_BACKEND") == u"postgres";
}

// On SQLite the constructor returns early and leaves both Postgres strings empty; the destructor
// and executeSql test those strings to tell the backends apart.
ScratchStorage::ScratchStorage() {
    if (!onPostgres())
        return;
    const DatabaseUrl url = postgresUrl();
    // The random number is padded to 16 hex digits, so 255 would give
    // velaro_test_00000000000000ff. The name holds only lowercase letters, digits and underscores,
    // which lets it stand unquoted in the SQL below.
    m_postgresDatabase =
        QStringLiteral("velaro_test_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    // Runs while connected to the database named in the environment's URL, because the new one
    // doesn't exist yet.
    runPostgres(url, QStringLiteral("CREATE DATABASE %1").arg(m_postgresDatabase));
    m_postgresUrl = url.withDatabase(m_postgresDatabase).toString();
}

ScratchStorage::~ScratchStorage() {
    // Goes through the original URL, as Postgres refuses to drop the database a session is
    // connected to. FORCE ends sessions still open on it, which would otherwise make the drop
    // fail.
    if (!m_postgresDatabase.isEmpty())
        runPostgres(postgresUrl(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_postgresDatabase));
}

void ScratchStorage::apply(ServerConfig& config) const {
    config.dataDirectory = m_dataDir.path();
    config.databaseUrl = m_postgresUrl;
}

void ScratchStorage::apply(QProcessEnvironment& environment) const {
    environment.insert(QStringLiteral("VELARO_SERVER_DATA"), m_dataDir.path());
    // Inserted even when empty, so on SQLite it replaces a DATABASE_URL inherited from the
    // developer's shell.
    environment.insert(QStringLiteral("DATABASE_URL"), m_postgresUrl);
}

void ScratchStorage::executeSql(const QString& statement) const {
    if (!m_postgresUrl.isEmpty()) {
        runPostgres(postgresUrl().withDatabase(m_postgresDatabase), statement);
        return;
    }
    // Asks SqliteStorage for the path, so the statement hits the file that class uses for this
    // data directory.
    runSql(
        QStringLiteral("QSQLITE"),
        [&](QSqlDatabase& database) { database.setDatabaseName(SqliteStorage(m_dataDir.path()).databasePath()); },
        statement);
}

// When sharing, m_storage only borrows the other server's storage and m_ownStorage stays null, so
// the server that owns the storage must outlive this one.
TestServer::TestServer(const TestServer* sharingStorageWith)
    : m_clock(QDateTime(QDate(2025, 3, 3), QTime(9, 30), QTimeZone("Europe/Rome"))),
      m_ownStorage(sharingStorageWith ? nullptr : std::make_unique<ScratchStorage>()),
      m_storage(sharingStorageWith ? sharingStorageWith->m_storage : m_ownStorage.get()) {
    if (!initSecrets())
        qFatal("libsodium cannot start");
    // Keeps a proxy configured on the machine from intercepting loopback requests.
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_config.listenAddress = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port, so servers can run side by side; requests ask
    // port() for the real one.
    m_config.listenPort = 0;
    m_storage->apply(m_config);
}

TestServer::~TestServer() {
    // Runs before the members are destroyed, so the server is gone by the time owned storage is
    // deleted.
    stop();
}

// Returns nothing on success, otherwise the failure text. Changes made by adjust stay in m_config
// and still apply at the next start.
std::optional<QString> TestServer::start(const std::function<void(ServerConfig&)>& adjust) {
    stop();
    if (adjust)
        adjust(m_config);
    m_server = std::make_unique<Server>(m_config, m_clock);
    auto failure = m_server->start();
    if (failure)
        m_server.reset();
    return failure;
}

void TestServer::stop() {
    m_server.reset();
}

// Returns false if the guard ran out first. Needs a started server, and leaves the object in place
// until stop.
bool TestServer::shutdown() {
    bool stopped = false;
    QEventLoop loop;
    m_server->shutdown([&] {
        stopped = true;
        loop.quit();
    });
    QTimer::singleShot(kReplyGuardMs, &loop, &QEventLoop::quit);
    // The callback may already have run inside shutdown; a quit before exec has no effect, so
    // entering the loop then would wait out the guard.
    if (!stopped)
        loop.exec();
    return stopped;
}

Reply TestServer::call(const QByteArray& method, const QString& path, const QJsonObject& body, const QString& token) {
    const bool withBody = method != "GET" && method != "DELETE";
    return callRaw(method, path, withBody ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray(), token);
}

// Sends the body bytes untouched, so a test can post malformed JSON.
Reply TestServer::callRaw(const QByteArray& method, const QString& path, const QByteArray& body, const QString& token) {
    return send(method, path, body, token.isEmpty() ? QByteArray() : "Bearer " + token.toUtf8());
}

Reply sendRequest(QNetworkAccessManager& network, quint16 port, const QByteArray& method, const QString& path,
                  const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kReplyGuardMs, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Reply result;
    // After a timeout the caller gets a default Reply. A request that finished without an HTTP
    // response has status 0.
    if (reply->isFinished()) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        // A body that isn't a JSON object yields an empty object; result.body still has the raw
        // bytes.
        result.json = QJsonDocument::fromJson(result.body).object();
        result.contentType = reply->rawHeader("content-type");
        result.retryAfter = reply->rawHeader("retry-after");
    }
    reply->deleteLater();
    return result;
}

Reply TestServer::send(const QByteArray& method, const QString& path, const QByteArray& body,
                       const QByteArray& authorization) {
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!authorization.isEmpty())
        headers.append({"authorization", authorization});
    if (!m_forwardedFor.isEmpty())
        headers.append({"x-forwarded-for", m_forwardedFor.toLatin1()});
    return sendRequest(m_network, port(), method, path, body, headers);
}

QList<int> TestServer::postConcurrently(const QString& path, const QList<QJsonObject>& bodies) {
    // One manager per request: a manager opens at most six connections to a host.
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    // The replies belong to their managers, which live until the function returns, so they are not
    // deleted here.
    QList<QNetworkReply*> replies;
    for (const QJsonObject& body : bodies) {
        managers.push_back(std::make_unique<QNetworkAccessManager>());
        managers.back()->setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        replies.append(managers.back()->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    QEventLoop loop;
    int pending = int(replies.size());
    for (QNetworkReply* reply : replies) {
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            if (--pending == 0)
                loop.quit();
        });
    }
    QTimer::singleShot(kReplyGuardMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Statuses follow the order of bodies, not of arrival; a request without a response counts as
    // 0.
    QList<int> statuses;
    for (QNetworkReply* reply : replies)
        statuses.append(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    return statuses;
}

Account TestServer::registerAccount(const QString& name, const QString& password) {
    return velaro::test::registerAccountThrough(
        [this](const QByteArray& method, const QString& path, const QJsonObject& body, const QString& token) {
            return call(method, path, body, token);
        },
        m_accounts, name, password);
}

QString TestServer::createWorkspace(const Account& owner, const QString& name) {
    return velaro::test::createWorkspaceThrough(
        [this](const QByteArray& method, const QString& path, const QJsonObject& body, const QString& token) {
            return call(method, path, body, token);
        },
        owner, name);
}

Account TestServer::joinedMember(const Account& owner, const QString& workspace, const QString& role) {
    const Account account = registerAccount();
    // A refused invite makes this lookup end in an empty code, so the failure shows up at the
    // accept request below.
    const QString code = call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(workspace),
                              {{QStringLiteral("role"), role}}, owner.token)
                             .json.value(QStringLiteral("invite"))
                             .toObject()
                             .value(QStringLiteral("code"))
                             .toString();
    const Reply reply =
        call("POST", QStringLiteral("/api/invites/accept"), {{QStringLiteral("code"), code}}, account.token);
    // qFail records the failure but does not leave the function, so the account is returned even
    // when it never joined.
    if (reply.status != 200)
        QTest::qFail("joining a workspace failed", __FILE__, __LINE__);
    return account;
}

} // namespace velaro::server::test
