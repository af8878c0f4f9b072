/*
 * Runs a velaro-server program as a child process on loopback and drives its HTTP API for tests. A
 * successful start() must come first, because url(), and through it every request, is built from
 * the port held in m_process. The set-up helpers all go through call(), which blocks in a local
 * event loop and turns the answer into a status and a JSON object. Registering and creating
 * workspaces is left to the shared templates, which receive call() wrapped in a lambda.
 */
#include "tests/support/LiveServer.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

namespace velaro::test {

namespace {

// Only a guard against a hung test: answers come in milliseconds.
constexpr int kReplyGuardMs = 60000;

} // namespace

LiveServer::LiveServer() {
    m_network.setProxy(QNetworkProxy::NoProxy);
}

LiveServer::~LiveServer() = default;

std::optional<QString> LiveServer::start(const QHash<QString, QString>& environment) {
    // A second start() ends the running server first but reuses the same work folder, so the
    // default data path stays the same across a restart.
    stop();
    if (!m_workDir.isValid())
        return QStringLiteral("no temporary folder for the server");
    // Starts empty instead of copying the test's own environment, so only PATH and the values set
    // here reach the server.
    QProcessEnvironment settings;
    settings.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    // Port 0 lets the system pick a free port; the one really used is read back from
    // m_process.port.
    settings.insert(QStringLiteral("VELARO_LISTEN"), QStringLiteral("127.0.0.1:0"));
    settings.insert(QStringLiteral("VELARO_SERVER_DATA"), QDir(m_workDir.path()).filePath(QStringLiteral("data")));
    // Inserted last, so a caller's value replaces a default with the same key.
    for (auto it = environment.begin(); it != environment.end(); ++it)
        settings.insert(it.key(), it.value());
    m_process = startServerProcess(m_workDir.path(), settings);
    if (m_process.port == 0) {
        // Copied before stop(), which replaces m_process and its startLine.
        const QString reason =
            m_process.startLine.isEmpty() ? QStringLiteral("velaro-server did not start") : m_process.startLine;
        stop();
        return reason;
    }
    return std::nullopt;
}

void LiveServer::stop() {
    // Moved out so that its destructor ends the program with SIGTERM, as a service manager would.
    ServerProcess ending = std::move(m_process);
    m_process = ServerProcess();
}

QString LiveServer::url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_process.port);
}

LiveReply LiveServer::call(const QByteArray& method, const QString& path, const QJsonObject& body,
                           const QString& token) {
    QNetworkRequest request(QUrl(url() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    // The body argument is dropped for GET and DELETE.
    const bool withBody = method != "GET" && method != "DELETE";
    QNetworkReply* reply = m_network.sendCustomRequest(
        request, method, withBody ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kReplyGuardMs, &loop, &QEventLoop::quit);
    // A finished signal sent before exec() would not end the loop, hence the check first.
    if (!reply->isFinished())
        loop.exec();
    // Without an HTTP answer, on a timeout or a refused connection, status stays or becomes 0; a
    // body that is not a JSON object gives an empty json.
    LiveReply result;
    if (reply->isFinished()) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.json = QJsonDocument::fromJson(reply->readAll()).object();
    }
    delete reply;
    return result;
}

Account LiveServer::registerAccount(const QString& name, const QString& password) {
    return registerAccountThrough([this](const QByteArray& method, const QString& path, const QJsonObject& body,
                                         const QString& token) { return call(method, path, body, token); },
                                  m_accounts, name, password);
}

QString LiveServer::createWorkspace(const Account& owner, const QString& name) {
    return createWorkspaceThrough([this](const QByteArray& method, const QString& path, const QJsonObject& body,
                                         const QString& token) { return call(method, path, body, token); },
                                  owner, name);
}

QString LiveServer::inviteCode(const Account& owner, const QString& workspace, const QString& role) {
    const LiveReply reply = call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(workspace),
                                 {{QStringLiteral("role"), role}}, owner.token);
    if (reply.status != 201 && reply.status != 200)
        QTest::qFail(qPrintable(QStringLiteral("creating an invite answered %1").arg(reply.status)), __FILE__,
                     __LINE__);
    return reply.json.value(QStringLiteral("invite")).toObject().value(QStringLiteral("code")).toString();
}

void LiveServer::addMember(const Account& owner, const QString& workspaceId, const Account& member,
                           const QString& role) {
    // The owner's token makes the code, but the member's own token must accept it, since that
    // decides who joins.
    const QString code = inviteCode(owner, workspaceId);
    const LiveReply joined =
        call("POST", QStringLiteral("/api/invites/accept"), {{QStringLiteral("code"), code}}, member.token);
    // Integer division accepts the whole 2xx range: 204 / 100 is 2, while 404 gives 4 and a
    // missing answer gives 0.
    if (joined.status / 100 != 2)
        QTest::qFail(qPrintable(QStringLiteral("joining answered %1").arg(joined.status)), __FILE__, __LINE__);
    if (role == QLatin1String("member"))
        return;
    const LiveReply changed = call("PATCH", QStringLiteral("/api/workspaces/%1/members/%2").arg(workspaceId, member.id),
                                   {{QStringLiteral("role"), role}}, owner.token);
    if (changed.status / 100 != 2)
        QTest::qFail(qPrintable(QStringLiteral("changing a role answered %1").arg(changed.status)), __FILE__, __LINE__);
}

} // namespace velaro::test
