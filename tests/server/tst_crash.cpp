/*
 * Runs the server as a child process, pushes cards to it over one or more sockets until a set time
 * has passed, then kills it and starts it again with the same environment and working directory.
 * The map of pushes joins the two halves: it is filled while sending, cut down to the acknowledged
 * ones after the kill, and compared with what a fresh client receives after the restart. The order
 * matters: the old process must have ended and its sockets must be drained before the second
 * start.
 */
#include "ServerHarness.h"
#include "SyncClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

// More than one change per push, so an acknowledged push that was stored only in part fails the
// comparison too.
constexpr int kOpsPerPush = 4;

// Only the JSON body comes back, not the status, so callers notice a failed request by the missing
// field they read from it. An empty token sends no authorization header, as registration needs.
QJsonObject post(QNetworkAccessManager& network, quint16 port, const QString& path, const QJsonObject& body,
                 const QString& token = {}) {
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!token.isEmpty())
        headers.append({QByteArrayLiteral("authorization"), "Bearer " + token.toUtf8()});
    return sendRequest(network, port, "POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers).json;
}

} // namespace

// The server program killed with SIGKILL during a burst of pushes, from one client or from several at once
// (whose pushes are stored together): every change it acknowledged is there once it starts again on the same
// storage.
class TestCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    void killedDuringPushesKeepsEveryAcknowledgedChange_data() {
        QTest::addColumn<int>("killAfterMs");
        QTest::addColumn<int>("clients");
        for (int ms : {60, 150, 300, 600})
            QTest::addRow("one client, killed after %d ms", ms) << ms << 1;
        for (int ms : {150, 400})
            QTest::addRow("four clients, killed after %d ms", ms) << ms << 4;
    }

    void killedDuringPushesKeepsEveryAcknowledgedChange() {
        QFETCH(int, killAfterMs);
        QFETCH(int, clients);
        // Declared before the server, so it is destroyed after it and outlives both runs.
        ScratchStorage storage;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        // Port 0 lets the system pick a free port. The second start may get a different one, so
        // server.port is read again after it.
        environment.insert(QStringLiteral("VELARO_LISTEN"), QStringLiteral("127.0.0.1:0"));
        storage.apply(environment);
        QTemporaryDir work;
        ServerProcess server = startServerProcess(work.path(), environment);
        QVERIFY2(server.port != 0, qPrintable(server.startLine));

        QNetworkAccessManager network;
        const QString token = post(network, server.port, QStringLiteral("/api/auth/register"),
                                   {{QStringLiteral("name"), QStringLiteral("Giulia Neri")},
                                    {QStringLiteral("email"), QStringLiteral("giulia@example.com")},
                                    {QStringLiteral("password"), QStringLiteral("una password lunga")}})
                                  .value(QStringLiteral("token"))
                                  .toString();
        QVERIFY(!token.isEmpty());
        const QString workspace = post(network, server.port, QStringLiteral("/api/workspaces"),
                                       {{QStringLiteral("name"), QStringLiteral("Team Prodotto")}}, token)
                                      .value(QStringLiteral("workspace"))
                                      .toObject()
                                      .value(QStringLiteral("id"))
                                      .toString();
        QVERIFY(!workspace.isEmpty());

        // Pushes keep going out until the kill; each change has an id of its own, so none overwrites another.
        QMap<QString, QJsonArray> pushed; // by request id
        int sent = 0;
        {
            // The sockets live in this block only, so they are gone before the server is started
            // again.
            std::vector<std::unique_ptr<SyncClient>> sockets;
            for (int i = 0; i < clients; ++i) {
                sockets.push_back(std::make_unique<SyncClient>());
                QVERIFY(sockets.back()->open(server.port, token, workspace));
                sockets.back()->hello(0);
            }
            QElapsedTimer clock;
            clock.start();
            int change = 0;
            // The time is checked between rounds, so every client sends the same number of pushes
            // and the kill may come slightly late.
            while (clock.elapsed() < killAfterMs) {
                for (int c = 0; c < clients; ++c) {
                    QJsonArray ops;
                    // The counter runs on across clients and rounds: with four clients the first
                    // round gives c0–c3 to client 0 and c12–c15 to client 3.
                    for (int i = 0; i < kOpsPerPush; ++i, ++change) {
                        const QString id = QStringLiteral("c%1").arg(change);
                        ops.append(upsertOp(QStringLiteral("card"), id,
                                            {{QStringLiteral("title"), QStringLiteral("Card %1").arg(change)}}));
                    }
                    // Request ids count per client: the client's index tells them apart.
                    pushed.insert(QStringLiteral("%1/").arg(c) + sockets[size_t(c)]->pushLater(ops), ops);
                }
                // This loop does not otherwise return to the event loop, which the sockets need to
                // send and receive.
                QCoreApplication::processEvents();
            }
            server.process->kill();
            // The storage must be free of the old process before the next one opens it.
            server.process->waitForFinished();

            // What the server acknowledged before it died reached the sockets before the kill.
            QSet<QString> acknowledged;
            for (int c = 0; c < clients; ++c) {
                SyncClient& client = *sockets[size_t(c)];
                // Acknowledgements may still be in transit at the kill; they are collected only
                // once the connection has closed.
                QVERIFY(client.waitClosed().has_value());
                for (QJsonObject ack = client.take(QStringLiteral("ack")); !ack.isEmpty();
                     ack = client.take(QStringLiteral("ack")))
                    acknowledged.insert(QStringLiteral("%1/").arg(c) + ack.value(QStringLiteral("reqId")).toString());
            }
            // Counted before the loop below drops the unacknowledged pushes. Those may be stored
            // or lost, so nothing is checked about them.
            sent = int(pushed.size());
            for (auto it = pushed.begin(); it != pushed.end();)
                it = acknowledged.contains(it.key()) ? std::next(it) : pushed.erase(it);
        }

        server = startServerProcess(work.path(), environment);
        QVERIFY2(server.port != 0, qPrintable(server.startLine));
        // A new client that asks from version 0 holds nothing from before the kill, so what it
        // shows came from the restarted server.
        SyncClient reader;
        QVERIFY(reader.open(server.port, token, workspace));
        reader.hello(0);
        for (const QJsonArray& ops : std::as_const(pushed)) {
            for (const QJsonValue& op : ops) {
                const QString key = QStringLiteral("card:") + op[QStringLiteral("id")].toString();
                QVERIFY2(reader.entities().contains(key), qPrintable(key + QStringLiteral(" was acknowledged")));
                QCOMPARE(reader.entities().value(key), op[QStringLiteral("data")].toObject());
            }
        }
        qInfo("%lld of %d pushes of %d changes were acknowledged and survived the kill", qlonglong(pushed.size()), sent,
              kOpsPerPush);
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
