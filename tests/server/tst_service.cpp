#include "ServerHarness.h"
#include "SyncClient.h"

#include "server/monitor/EventLog.h"
#include "server/storage/SqliteStorage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

constexpr int kGoingAway = 1001;
// Only a guard against a hung test.
constexpr int kGuardMs = 60000;

// What a scrape of /metrics holds, read the way Prometheus reads its text format; `problem` names the first
// line that breaks the format.
struct Scrape {
    QMap<QString, double> samples; // "name{labels as written}" → value
    QString problem;

    double value(const QString& sample) const { return samples.value(sample, 0); }
};

using Labels = QList<std::pair<QString, QString>>;

std::optional<Labels> parseLabels(const QString& text) {
    static const QRegularExpression label(
        QStringLiteral(R"re(\G([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\\n]|\\[\\"n])*)",?)re"));
    Labels labels;
    qsizetype at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch match = label.match(text, at);
        if (!match.hasMatch())
            return std::nullopt;
        labels.append({match.captured(1), match.captured(2)});
        at = match.capturedEnd();
    }
    return labels;
}

Scrape parseExposition(const QByteArray& text) {
    static const QRegularExpression sampleLine(QStringLiteral(R"(^([a-zA-Z_:][a-zA-Z0-9_:]*)(?:\{(.*)\})? (\S+)$)"));
    static const QRegularExpression typeLine(
        QStringLiteral(R"(^# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|histogram|summary|untyped)$)"));
    Scrape scrape;
    QMap<QString, QString> types;
    // Per histogram series (name and labels but `le`): its bucket counts in order, and its count.
    QMap<QString, QList<std::pair<double, double>>> buckets;
    QMap<QString, double> counts;
    const auto fail = [&](const QString& line, const QString& why) {
        if (scrape.problem.isEmpty())
            scrape.problem = why + QStringLiteral(": ") + line;
    };
    if (!text.endsWith('\n'))
        fail(QString(), QStringLiteral("no line break at the end"));
    for (const QString& line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"# TYPE")) {
            const QRegularExpressionMatch match = typeLine.match(line);
            if (!match.hasMatch() || types.contains(match.captured(1)))
                fail(line, QStringLiteral("bad or repeated TYPE"));
            types.insert(match.captured(1), match.captured(2));
            continue;
        }
        if (line.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch match = sampleLine.match(line);
        bool isNumber = false;
        const QString valueText = match.captured(3);
        double value = valueText.toDouble(&isNumber);
        if (valueText == u"+Inf")
            value = qInf(), isNumber = true;
        const auto labels = parseLabels(match.captured(2));
        if (!match.hasMatch() || !isNumber || !labels) {
            fail(line, QStringLiteral("not a sample"));
            continue;
        }
        const QString name = match.captured(1);
        QString family = name;
        for (const QString& suffix : {QStringLiteral("_bucket"), QStringLiteral("_sum"), QStringLiteral("_count")}) {
            if (name.endsWith(suffix) && types.value(name.chopped(suffix.size())) == u"histogram")
                family = name.chopped(suffix.size());
        }
        if (!types.contains(family))
            fail(line, QStringLiteral("sample before its TYPE"));
        if (types.value(family) == u"counter" && (!family.endsWith(u"_total") || value < 0))
            fail(line, QStringLiteral("counter not named _total or negative"));
        scrape.samples.insert(name + u'{' + match.captured(2) + u'}', value);
        if (types.value(family) != u"histogram")
            continue;
        QString series = family;
        double bound = 0;
        for (const auto& [labelName, labelValue] : *labels) {
            if (labelName == u"le")
                bound = labelValue == u"+Inf" ? qInf() : labelValue.toDouble();
            else
                series += u' ' + labelName + u'=' + labelValue;
        }
        if (name.endsWith(u"_bucket"))
            buckets[series].append({bound, value});
        else if (name.endsWith(u"_count"))
            counts.insert(series, value);
    }
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        for (qsizetype i = 1; i < it->size(); ++i) {
            if (it->at(i).first <= it->at(i - 1).first || it->at(i).second < it->at(i - 1).second)
                fail(it.key(), QStringLiteral("buckets not ordered or not cumulative"));
        }
        if (it->isEmpty() || !qIsInf(it->last().first) || it->last().second != counts.value(it.key(), -1))
            fail(it.key(), QStringLiteral("no +Inf bucket equal to the count"));
    }
    return scrape;
}

Scrape scrape(TestServer& server) {
    const Reply reply = server.call("GET", QStringLiteral("/metrics"));
    if (reply.status != 200 || !reply.contentType.startsWith("text/plain; version=0.0.4"))
        return {{}, QStringLiteral("answered %1 (%2)").arg(reply.status).arg(QString::fromLatin1(reply.contentType))};
    return parseExposition(reply.body);
}

#define VELARO_SCRAPE(name, server)                                                                                    \
    const Scrape name = scrape(server);                                                                                \
    QVERIFY2(name.problem.isEmpty(), qPrintable(name.problem))

QString requests(const QString& route, const QString& method, int status) {
    return QStringLiteral(R"(velaro_http_requests_total{route="%1",method="%2",status="%3"})")
        .arg(route, method)
        .arg(status);
}

// Catches the server's log lines for the lifetime of the object.
struct CapturedLog {
    QList<QByteArray> lines;
    CapturedLog() {
        eventlog::setSink([this](const QByteArray& line) { lines.append(line); });
    }
    ~CapturedLog() { eventlog::setSink({}); }
    QList<QJsonObject> events(const QString& event) const {
        QList<QJsonObject> found;
        for (const QByteArray& line : lines) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.value(QStringLiteral("event")) == event)
                found.append(object);
        }
        return found;
    }
};

QJsonObject card(const QString& id) {
    return upsertOp(QStringLiteral("card"), id, {{QStringLiteral("title"), id}});
}

// Runs velaro-server with the storage's settings and these arguments, serving the event loop meanwhile (the
// server under test may be in this process); its exit code, stdout and stderr.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QProcessEnvironment& environment, const QStringList& arguments,
               const std::function<void()>& whileRunning = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELARO_SERVER_BINARY), arguments);
    process.waitForStarted();
    QDeadlineTimer guard(kGuardMs);
    do {
        if (whileRunning)
            whileRunning();
        QCoreApplication::processEvents();
    } while (process.state() != QProcess::NotRunning && !guard.hasExpired());
    process.waitForFinished(1000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment programEnvironment(const ScratchStorage& storage) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    storage.apply(environment);
    return environment;
}

// velaro-server running as a program on a free loopback port; stopped with SIGTERM when it goes.
struct Program {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    quint16 port = 0;
    QString startLine;

    Program() = default;
    Program(Program&&) = default;
    ~Program() {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            process->waitForFinished(kGuardMs);
        }
    }
};

Program startProgram(QProcessEnvironment environment) {
    environment.insert(QStringLiteral("VELARO_LISTEN"), QStringLiteral("127.0.0.1:0"));
    Program program;
    program.process->setProcessEnvironment(environment);
    program.process->start(QStringLiteral(VELARO_SERVER_BINARY), QStringList());
    program.process->waitForStarted();
    while (program.process->state() == QProcess::Running && !program.process->canReadLine())
        program.process->waitForReadyRead(kGuardMs);
    program.startLine = QString::fromUtf8(program.process->readLine()).trimmed();
    static const QRegularExpression port(QStringLiteral("on http://127\\.0\\.0\\.1:(\\d+) "));
    program.port = quint16(port.match(program.startLine).captured(1).toUInt());
    return program;
}

} // namespace

// The server as an operator runs it: its metrics, its log, its graceful stop and its online backup.
class TestService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    void metricsCountRequestsSocketsAndChanges() {
        TestServer server;
        VELARO_START_SERVER(server);
        VELARO_SCRAPE(before, server);
        const Account owner = server.registerAccount();
        const QString workspace = server.createWorkspace(owner);
        QCOMPARE(server.call("GET", QStringLiteral("/api/health")).status, 200);
        QCOMPARE(server.call("GET", QStringLiteral("/api/health")).status, 200);
        QCOMPARE(server.call("GET", QStringLiteral("/api/nothing/here")).status, 404);
        QCOMPARE(
            server.call("GET", QStringLiteral("/api/workspaces/%1/members").arg(workspace), {}, owner.token).status,
            200);
        SyncClient client;
        QVERIFY(client.open(server.port(), owner.token, workspace));
        client.hello(0);
        const QJsonObject ack = client.push({card(QStringLiteral("c1")), card(QStringLiteral("c2")),
                                             card(QStringLiteral("c3")), QJsonObject{{QStringLiteral("kind"), 7}}});
        QCOMPARE(ack.value(QStringLiteral("rejected")).toArray().size(), 1);

        VELARO_SCRAPE(during, server);
        const auto moved = [&](const QString& sample) { return during.value(sample) - before.value(sample); };
        QCOMPARE(moved(requests(QStringLiteral("/api/health"), QStringLiteral("GET"), 200)), 2.0);
        QCOMPARE(moved(requests(QStringLiteral("unknown"), QStringLiteral("GET"), 404)), 1.0);
        QCOMPARE(moved(requests(QStringLiteral("/api/auth/register"), QStringLiteral("POST"), 201)), 1.0);
        // Paths with ids count under their route's pattern.
        QCOMPARE(moved(requests(QStringLiteral("/api/workspaces/<arg>/members"), QStringLiteral("GET"), 200)), 1.0);
        QCOMPARE(moved(R"(velaro_http_request_duration_seconds_count{route="/api/health"})"), 2.0);
        QCOMPARE(moved(requests(QStringLiteral("/metrics"), QStringLiteral("GET"), 200)), 1.0);
        QCOMPARE(during.value(QStringLiteral("velaro_sync_sockets_open{}")), 1.0);
        QCOMPARE(moved(QStringLiteral("velaro_sync_changes_accepted_total{}")), 3.0);

        client.close();
        QTRY_COMPARE(scrape(server).value(QStringLiteral("velaro_sync_sockets_open{}")), 0.0);
    }

    void metricsCountAssistantCalls_data() {
        QTest::addColumn<QString>("providerUrl");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("failures");
        QTest::newRow("trial assistant answers") << QString() << 200 << 0.0;
        // Nothing listens on port 1.
        QTest::newRow("provider unreachable") << QStringLiteral("http://127.0.0.1:1/v1") << 502 << 1.0;
    }

    void metricsCountAssistantCalls() {
        QFETCH(QString, providerUrl);
        QFETCH(int, status);
        QFETCH(double, failures);
        TestServer server;
        VELARO_START_SERVER(server, [&](ServerConfig& config) {
            config.aiBaseUrl = providerUrl;
            config.aiModel = QStringLiteral("modello");
        });
        const Account account = server.registerAccount();
        const QJsonObject payload{{QStringLiteral("today"), QStringLiteral("3 marzo 2025")},
                                  {QStringLiteral("cards"), QJsonArray()}};
        QCOMPARE(
            server
                .call("POST", QStringLiteral("/api/ai/briefing"), {{QStringLiteral("payload"), payload}}, account.token)
                .status,
            status);
        VELARO_SCRAPE(after, server);
        QCOMPARE(after.value(QStringLiteral(R"(velaro_assistant_calls_total{action="briefing"})")), 1.0);
        QCOMPARE(after.value(QStringLiteral(R"(velaro_assistant_failures_total{action="briefing"})")), failures);
        QCOMPARE(after.value(requests(QStringLiteral("/api/ai/<arg>"), QStringLiteral("POST"), status)), 1.0);
    }

    void metricsReachOnlyWhomTheSettingAllows_data() {
        QTest::addColumn<MetricsAccess>("access");
        QTest::addColumn<QString>("forwardedFor");
        QTest::addColumn<bool>("loopbackIsTheProxy");
        QTest::addColumn<int>("status");
        QTest::newRow("loopback: from this machine") << MetricsAccess::Loopback << QString() << false << 200;
        QTest::newRow("loopback: forwarded from outside")
            << MetricsAccess::Loopback << QStringLiteral("203.0.113.9") << false << 404;
        QTest::newRow("loopback: through the trusted proxy") << MetricsAccess::Loopback << QString() << true << 404;
        QTest::newRow("open: forwarded from outside")
            << MetricsAccess::Open << QStringLiteral("203.0.113.9") << true << 200;
        QTest::newRow("off") << MetricsAccess::Off << QString() << false << 404;
    }

    void metricsReachOnlyWhomTheSettingAllows() {
        QFETCH(MetricsAccess, access);
        QFETCH(QString, forwardedFor);
        QFETCH(bool, loopbackIsTheProxy);
        QFETCH(int, status);
        TestServer server;
        VELARO_START_SERVER(server, [&](ServerConfig& config) {
            config.metrics = access;
            if (loopbackIsTheProxy)
                config.trustedProxy = QHostAddress::LocalHost;
        });
        server.setForwardedFor(forwardedFor);
        const Reply reply = server.call("GET", QStringLiteral("/metrics"));
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.body.contains("velaro_http_requests_total"), status == 200);
    }

    void logHasALinePerRequestAndEventAndNoSecret() {
        CapturedLog log;
        TestServer server;
        VELARO_START_SERVER(server);
        const Account owner = server.registerAccount(QStringLiteral("Anna Rossi"), QStringLiteral("parola-chiave-77"));
        const QString workspace = server.createWorkspace(owner);
        const Reply invite = server.call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(workspace),
                                         {{QStringLiteral("role"), QStringLiteral("member")}}, owner.token);
        const QString code =
            invite.json.value(QStringLiteral("invite")).toObject().value(QStringLiteral("code")).toString();
        QVERIFY(!code.isEmpty());
        const Reply login =
            server.call("POST", QStringLiteral("/api/auth/login"),
                        {{QStringLiteral("email"), owner.email}, {QStringLiteral("password"), owner.password}});
        QCOMPARE(login.status, 200);
        const QString secondToken = login.json.value(QStringLiteral("token")).toString();
        SyncClient client;
        QVERIFY(client.open(server.port(), secondToken, workspace));
        client.hello(0);
        client.close();
        QTRY_COMPARE(log.events(QStringLiteral("socket_closed")).size(), 1);

        // register, workspace, invite, login: one line each.
        const QList<QJsonObject> requestLines = log.events(QStringLiteral("request"));
        QCOMPARE(requestLines.size(), 4);
        QCOMPARE(requestLines.at(2).value(QStringLiteral("route")).toString(),
                 QStringLiteral("/api/workspaces/<arg>/invites"));
        QCOMPARE(requestLines.at(3).value(QStringLiteral("status")).toInt(), 200);
        QCOMPARE(log.events(QStringLiteral("socket_open")).size(), 1);
        QCOMPARE(log.events(QStringLiteral("socket_closed")).first().value(QStringLiteral("code")).toInt(), 1000);
        for (const QByteArray& line : std::as_const(log.lines)) {
            QVERIFY2(line.endsWith('\n') && line.count('\n') == 1, line.constData());
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            QVERIFY2(object.contains(QStringLiteral("event")) && object.contains(QStringLiteral("time")),
                     line.constData());
            for (const QString& secret :
                 {owner.password, owner.token, secondToken, code, workspace + QStringLiteral("/invites")})
                QVERIFY2(!line.contains(secret.toUtf8()), line.constData());
        }
    }

    void shutdownKeepsEveryAcceptedChangeAndClosesSocketsGoingAway() {
        TestServer server;
        VELARO_START_SERVER(server);
        const Account owner = server.registerAccount();
        const QString workspace = server.createWorkspace(owner);
        const Account member = server.joinedMember(owner, workspace);
        std::array<SyncClient, 3> clients;
        for (size_t i = 0; i < clients.size(); ++i) {
            QVERIFY(clients[i].open(server.port(), (i == 0 ? owner : member).token, workspace));
            clients[i].hello(0);
        }
        // Pushes in flight from every client when the stop comes: read, waiting for their turn, or not read yet.
        QMap<QString, QStringList> idsByRequest;
        QList<std::pair<size_t, QString>> sent;
        for (int round = 0; round < 40; ++round) {
            for (size_t i = 0; i < clients.size(); ++i) {
                QJsonArray ops;
                QStringList ids;
                for (int op = 0; op < 5; ++op) {
                    ids.append(QStringLiteral("c%1-%2-%3").arg(i).arg(round).arg(op));
                    ops.append(card(ids.last()));
                }
                const QString reqId = clients[i].pushLater(ops);
                idsByRequest.insert(QString::number(i) + u'/' + reqId, ids);
                sent.append({i, reqId});
            }
        }
        QVERIFY(!clients[0].answerTo(sent.first().second).isEmpty());
        QVERIFY(server.shutdown());

        QStringList accepted;
        for (const auto& [i, reqId] : std::as_const(sent)) {
            const QJsonObject answer = clients[i].answerTo(reqId);
            if (answer.value(QStringLiteral("type")).toString() == u"ack")
                accepted += idsByRequest.value(QString::number(i) + u'/' + reqId);
            else
                QVERIFY2(answer.isEmpty(), "a push was refused instead of left unanswered");
        }
        for (SyncClient& client : clients)
            QCOMPARE(client.waitClosed(), std::optional<int>(kGoingAway));
        QVERIFY(!accepted.isEmpty());

        // Nothing acknowledged is missing after a start on the same storage.
        VELARO_START_SERVER(server);
        SyncClient reader;
        QVERIFY(reader.open(server.port(), owner.token, workspace));
        reader.hello(0);
        for (const QString& id : std::as_const(accepted))
            QVERIFY2(reader.entities().contains(QStringLiteral("card:") + id), qPrintable(id));
    }

    void shutdownFlushesTheSqliteLog() {
        if (onPostgres())
            QSKIP("the write-ahead log of SQLite; PostgreSQL keeps its own");
        TestServer server;
        VELARO_START_SERVER(server);
        const Account owner = server.registerAccount();
        SyncClient client;
        QVERIFY(client.open(server.port(), owner.token, server.createWorkspace(owner)));
        client.hello(0);
        client.push({card(QStringLiteral("c1"))});
        QProcessEnvironment environment;
        server.storage().apply(environment);
        const QString log = SqliteStorage(environment.value(QStringLiteral("VELARO_SERVER_DATA"))).databasePath() +
                            QStringLiteral("-wal");
        QVERIFY(QFileInfo(log).size() > 0);
        QVERIFY(server.shutdown());
        QVERIFY(!QFileInfo::exists(log) || QFileInfo(log).size() == 0);
    }

    void shutdownFinishesRequestsUnderWayAndTakesNoNewConnection() {
        CapturedLog log;
        TestServer server;
        VELARO_START_SERVER(server);
        const Account account = server.registerAccount();
        const quint16 port = server.port();
        // Sign-ins hash on a thread pool: answers come back later than the requests are read. More sign-ins than the
        // pool has threads, so that some still wait for a thread when the first answer is back, on any machine.
        QNetworkAccessManager network;
        QList<QNetworkReply*> replies;
        const int signIns = 2 * QThread::idealThreadCount() + 2;
        for (int i = 0; i < signIns; ++i) {
            QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/auth/login").arg(port)));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            replies.append(
                network.post(request, QJsonDocument(QJsonObject{{QStringLiteral("email"), account.email},
                                                                {QStringLiteral("password"), account.password}})
                                          .toJson()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(replies.first()->isFinished(), kGuardMs);
        QVERIFY(server.shutdown());
        QCOMPARE(log.events(QStringLiteral("stopping")).size(), 1);
        QVERIFY2(log.events(QStringLiteral("stopping")).first().value(QStringLiteral("requests")).toInt() > 0,
                 "no request was under way when the stop came");
        QCOMPARE(log.events(QStringLiteral("stopped")).first().value(QStringLiteral("abandonedRequests")).toInt(), 0);
        for (QNetworkReply* reply : replies) {
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kGuardMs);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        }
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!late.waitForConnected(5000));
    }

    void sigtermStopsTheProgramGracefully() {
        const ScratchStorage storage;
        auto server = startProgram(programEnvironment(storage));
        QVERIFY2(server.port != 0, qPrintable(server.startLine));
        QNetworkAccessManager network;
        const QByteArray password = "segreta-del-servizio";
        const Reply registered =
            sendRequest(network, server.port, "POST", QStringLiteral("/api/auth/register"),
                        QJsonDocument(QJsonObject{{QStringLiteral("name"), QStringLiteral("Anna")},
                                                  {QStringLiteral("email"), QStringLiteral("anna@example.com")},
                                                  {QStringLiteral("password"), QString::fromLatin1(password)}})
                            .toJson());
        QCOMPARE(registered.status, 201);
        const QString token = registered.json.value(QStringLiteral("token")).toString();
        const Reply created = sendRequest(network, server.port, "POST", QStringLiteral("/api/workspaces"),
                                          R"({"name":"Team"})", {{"authorization", "Bearer " + token.toUtf8()}});
        const QString workspace =
            created.json.value(QStringLiteral("workspace")).toObject().value(QStringLiteral("id")).toString();
        SyncClient client;
        QVERIFY(client.open(server.port, token, workspace));
        client.hello(0);
        QCOMPARE(client.push({card(QStringLiteral("c1"))}).value(QStringLiteral("type")).toString(),
                 QStringLiteral("ack"));

        server.process->terminate();
        QCOMPARE(client.waitClosed(), std::optional<int>(kGoingAway));
        QTRY_VERIFY_WITH_TIMEOUT(server.process->state() == QProcess::NotRunning, kGuardMs);
        QCOMPARE(server.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.process->exitCode(), 0);
        const QByteArray log = server.process->readAllStandardError();
        QVERIFY2(log.contains(R"("event":"stopped")"), log.constData());
        QVERIFY(!log.contains(password));
        QVERIFY(!log.contains(token.toUtf8()));

        // The change accepted before the stop is there at the next start.
        auto again = startProgram(programEnvironment(storage));
        QVERIFY2(again.port != 0, qPrintable(again.startLine));
        SyncClient reader;
        QVERIFY(reader.open(again.port, token, workspace));
        reader.hello(0);
        QVERIFY(reader.entities().contains(QStringLiteral("card:c1")));
    }

    void backupHoldsEveryWorkspaceWhileChangesGoOn() {
        if (onPostgres())
            QSKIP("velaro-server backup copies SQLite databases; PostgreSQL has pg_dump");
        TestServer server;
        VELARO_START_SERVER(server);
        const Account owner = server.registerAccount();
        std::array<SyncClient, 3> clients;
        QStringList workspaces;
        for (SyncClient& client : clients) {
            workspaces.append(server.createWorkspace(owner));
            QVERIFY(client.open(server.port(), owner.token, workspaces.last()));
            client.hello(0);
            QJsonArray ops;
            for (int i = 0; i < 200; ++i)
                ops.append(card(QStringLiteral("before%1").arg(i)));
            QCOMPARE(client.push(ops).value(QStringLiteral("rejected")).toArray().size(), 0);
        }
        QTemporaryDir target;
        const QString copy = target.filePath(QStringLiteral("velaro.sqlite"));
        int pushesDuringBackup = 0;
        const Run backup = runProgram(programEnvironment(server.storage()), {QStringLiteral("backup"), copy}, [&] {
            for (SyncClient& client : clients) {
                const QJsonObject ack = client.push({card(QStringLiteral("during%1").arg(pushesDuringBackup))});
                QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
            }
            ++pushesDuringBackup;
        });
        QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
        QVERIFY2(backup.out.contains(u"Backup of 3 workspaces"), qPrintable(backup.out));
        QVERIFY(pushesDuringBackup > 0);
        QCOMPARE(QFileInfo(copy).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());

        // The copy is one state of the database: each workspace at some version, with exactly the changes up to
        // it (every change made a new card, one version each).
        SqliteStorage restored(target.path());
        restored.open();
        QCOMPARE(restored.workspacesOf(owner.id).size(), 3);
        for (const QString& workspace : std::as_const(workspaces)) {
            const qint64 version = restored.workspaceVersion(workspace);
            QVERIFY(version >= 200);
            const QList<EntityRecord> entities = restored.entitiesChanged(workspace, 0, version + 1000, 100000);
            QCOMPARE(entities.size(), version);
            QCOMPARE(entities.last().version, version);
        }
        restored.close();

        // Restoring is putting the file in place: a server on it serves the workspaces.
        ServerConfig config;
        config.listenPort = 0;
        config.dataDirectory = target.path();
        Server fromCopy(config, server.clock());
        QVERIFY(!fromCopy.start());
        SyncClient reader;
        QVERIFY(reader.open(fromCopy.port(), owner.token, workspaces.first()));
        reader.hello(0);
        QVERIFY(reader.entities().contains(QStringLiteral("card:before199")));
    }

    void backupRefuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("databaseUrl");
        QTest::addColumn<bool>("withDatabase");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file named") << QStringList{QStringLiteral("backup")} << QString() << true << 2
                                       << QStringLiteral("expected backup FILE");
        QTest::newRow("PostgreSQL") << QStringList{QStringLiteral("backup"), QStringLiteral("copy.sqlite")}
                                    << QStringLiteral("postgres://velaro:secret@127.0.0.1:1/velaro") << true << 2
                                    << QStringLiteral("pg_dump");
        QTest::newRow("no database yet") << QStringList{QStringLiteral("backup"), QStringLiteral("copy.sqlite")}
                                         << QString() << false << 1 << QStringLiteral("no database at");
        QTest::newRow("over the database itself")
            << QStringList{QStringLiteral("backup"), QStringLiteral("@database")} << QString() << true << 1
            << QStringLiteral("cannot replace the database");
    }

    void backupRefuses() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, databaseUrl);
        QFETCH(bool, withDatabase);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir data;
        const QString database = SqliteStorage(data.path()).databasePath();
        if (withDatabase) {
            SqliteStorage storage(data.path());
            storage.open();
            storage.close();
        }
        arguments.replaceInStrings(QStringLiteral("@database"), database);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("VELARO_SERVER_DATA"), data.path());
        environment.insert(QStringLiteral("DATABASE_URL"), databaseUrl);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(data.path());
        process.start(QStringLiteral(VELARO_SERVER_BINARY), arguments);
        QVERIFY(process.waitForFinished(kGuardMs));
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY2(process.readAllStandardError().contains(message.toUtf8()), qPrintable(message));
        if (withDatabase)
            QVERIFY(QFileInfo(database).size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestService)
#include "tst_service.moc"
