#include "RawConnection.h"
#include "ServerHarness.h"
#include "SyncClient.h"

#include <QJsonDocument>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

QByteArray pushText(const QString& reqId, const QJsonArray& ops) {
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("push")},
                                     {QStringLiteral("reqId"), reqId},
                                     {QStringLiteral("ops"), ops}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// The server under load it must stay fair and exact under: pipelined HTTP requests, presence of many users
// across server processes, a flooding client beside a quiet workspace, and a socket whose reader falls behind.
class TestFanOut : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    Account m_owner;
    QString m_workspace;

    TestServer& server() { return *m_server; }

    std::unique_ptr<SyncClient> connected(const Account& who, const QString& workspace, TestServer& node) {
        auto client = std::make_unique<SyncClient>();
        if (!client->open(node.port(), who.token, workspace))
            QTest::qFail("the socket did not open", __FILE__, __LINE__);
        client->hello(0);
        return client;
    }

private Q_SLOTS:
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    void init() {
        m_server = std::make_unique<TestServer>();
        VELARO_START_SERVER(server());
        m_owner = server().registerAccount(QStringLiteral("Anna Rossi"));
        m_workspace = server().createWorkspace(m_owner);
    }

    void cleanup() { m_server.reset(); }

    // Requests written together, before any answer is read, are each answered, in the order sent, whether an
    // answer is ready at once or waits for a password hash on another thread.
    void pipelinedRequestsAreAnsweredInOrder_data() {
        QTest::addColumn<QByteArrayList>("requests");
        QTest::addColumn<QList<int>>("statuses");
        const QByteArray health = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const QByteArray me = "GET /api/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const QByteArray nowhere = "GET /api/nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const QByteArray body = R"({"email":"nessuno@example.com","password":"sbagliata-123"})";
        const QByteArray login =
            "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body;
        QTest::newRow("three answered at once") << QByteArrayList{health, me, nowhere} << QList<int>{200, 401, 404};
        QTest::newRow("a sign-in that hashes, then quick ones")
            << QByteArrayList{login, health, me} << QList<int>{401, 200, 401};
        QTest::newRow("quick, sign-in, quick") << QByteArrayList{nowhere, login, health} << QList<int>{404, 401, 200};
    }

    void pipelinedRequestsAreAnsweredInOrder() {
        QFETCH(QByteArrayList, requests);
        QFETCH(QList<int>, statuses);
        RawConnection connection;
        QVERIFY(connection.connectTo(server().port()));
        connection.write(requests.join());
        QCOMPARE(connection.responses(int(statuses.size())), statuses);
        // The connection goes on afterwards.
        connection.write("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QCOMPARE(connection.responses(1), QList<int>{200});
    }

    // So many users with long names that their list outgrows one PostgreSQL notification (8000 bytes): an
    // observer on another server process sees them all, whether it came before them (it hears each arrival)
    // or after (it asks for the whole list). On SQLite both are on the one process.
    void presenceReachesOtherNodesBeyondOneNotification_data() {
        QTest::addColumn<bool>("observerFirst");
        QTest::newRow("observer before the users") << true;
        QTest::newRow("observer after the users") << false;
    }

    void presenceReachesOtherNodesBeyondOneNotification() {
        QFETCH(bool, observerFirst);
        std::unique_ptr<TestServer> second;
        TestServer* observerNode = m_server.get();
        if (onPostgres()) {
            second = std::make_unique<TestServer>(m_server.get());
            VELARO_START_SERVER(*second);
            observerNode = second.get();
        }
        constexpr int kUsers = 90;
        QList<Account> users;
        QStringList expected{m_owner.id};
        for (int i = 0; i < kUsers; ++i) {
            // Past the hourly limits of sign-ups and invite codes.
            if (i % 15 == 14)
                server().clock().advance(61 * 60 * 1000);
            const QString name = QStringLiteral("Persona %1 ").arg(i, 3, 10, QLatin1Char('0')).leftJustified(80, u'x');
            users.append(server().registerAccount(name));
            const QString code = server()
                                     .call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(m_workspace),
                                           {{QStringLiteral("role"), QStringLiteral("member")}}, m_owner.token)
                                     .json.value(QStringLiteral("invite"))
                                     .toObject()
                                     .value(QStringLiteral("code"))
                                     .toString();
            QCOMPARE(server()
                         .call("POST", QStringLiteral("/api/invites/accept"), {{QStringLiteral("code"), code}},
                               users.last().token)
                         .status,
                     200);
            expected.append(users.last().id);
        }
        expected.sort();
        std::unique_ptr<SyncClient> observer;
        if (observerFirst)
            observer = connected(m_owner, m_workspace, *observerNode);
        std::vector<std::unique_ptr<SyncClient>> sockets;
        for (const Account& user : std::as_const(users))
            sockets.push_back(connected(user, m_workspace, server()));
        if (!observerFirst)
            observer = connected(m_owner, m_workspace, *observerNode);
        QStringList seen;
        while (seen != expected) {
            const QJsonObject presence = observer->take(QStringLiteral("presence"));
            if (presence.isEmpty())
                break;
            seen = presenceUserIds(presence);
        }
        QCOMPARE(seen.size(), expected.size());
        QCOMPARE(seen, expected);
        // And the departure of one of them too.
        sockets.back()->close();
        expected.removeOne(users.last().id);
        while (seen != expected) {
            const QJsonObject presence = observer->take(QStringLiteral("presence"));
            if (presence.isEmpty())
                break;
            seen = presenceUserIds(presence);
        }
        QCOMPARE(seen, expected);
    }

    // Pushes and hellos written together are answered in the order sent, though pushes are stored on another
    // thread and a refused push is answered on this one: each hello's last page comes after the answers of the
    // pushes before it and tells the version they reached.
    void pipelinedMessagesAreAnsweredInOrder_data() {
        QTest::addColumn<int>("pushes");
        QTest::addColumn<int>("opsPerPush");
        QTest::addColumn<int>("malformedEvery"); // 0: none
        QTest::newRow("one change each") << 120 << 1 << 0;
        QTest::newRow("many changes each") << 40 << 50 << 0;
        QTest::newRow("a malformed push among them") << 120 << 2 << 7;
    }

    void pipelinedMessagesAreAnsweredInOrder() {
        QFETCH(int, pushes);
        QFETCH(int, opsPerPush);
        QFETCH(int, malformedEvery);
        RawConnection connection;
        QVERIFY(connection.connectTo(server().port()));
        QVERIFY(connection.upgrade(m_owner.token, m_workspace));
        // reqId → the version the workspace reached with it; a hello after every tenth push.
        QStringList expected; // "ack r1", "error r7", "changes 12", … in order
        qint64 version = 0;
        int change = 0;
        for (int i = 1; i <= pushes; ++i) {
            const QString reqId = QStringLiteral("r%1").arg(i);
            if (malformedEvery > 0 && i % malformedEvery == 0) {
                connection.sendText(QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("push")},
                                                              {QStringLiteral("reqId"), reqId},
                                                              {QStringLiteral("ops"), QStringLiteral("none")}})
                                        .toJson(QJsonDocument::Compact));
                expected.append(QStringLiteral("error ") + reqId);
            } else {
                QJsonArray ops;
                for (int j = 0; j < opsPerPush; ++j)
                    ops.append(upsertOp(QStringLiteral("card"), QStringLiteral("c%1").arg(change++)));
                connection.sendText(pushText(reqId, ops));
                version += opsPerPush;
                expected.append(QStringLiteral("ack ") + reqId);
            }
            if (i % 10 == 0) {
                connection.sendText(R"({"type":"hello","since":0})");
                expected.append(QStringLiteral("changes %1").arg(version));
            }
        }
        // Answers to what was sent: acknowledgements, errors and the last page of each hello.
        const auto answered = [&] {
            QStringList answers;
            for (const QJsonObject& message : connection.messages()) {
                const QString type = message.value(QStringLiteral("type")).toString();
                if (type == u"ack" || type == u"error")
                    answers.append(type + u' ' + message.value(QStringLiteral("reqId")).toString());
                else if (type == u"changes" && !message.value(QStringLiteral("hasMore")).toBool())
                    answers.append(type + u' ' + QString::number(message.value(QStringLiteral("version")).toInteger()));
            }
            return answers;
        };
        QVERIFY(connection.waitFor([&] { return answered().size() >= expected.size(); }));
        QCOMPARE(answered(), expected);
    }

    // Clients of one workspace pushing at once, without waiting for their answers, and one that says hello
    // meanwhile: every change reaches every other client exactly once, and none comes back to its sender
    // twice.
    void overlappingPushesReachEveryClientOnce_data() {
        QTest::addColumn<int>("clients");
        QTest::addColumn<int>("pushesEach");
        QTest::addColumn<int>("opsPerPush");
        QTest::newRow("eight clients, one change a push") << 8 << 40 << 1;
        QTest::newRow("three clients, many changes a push") << 3 << 20 << 30;
    }

    void overlappingPushesReachEveryClientOnce() {
        QFETCH(int, clients);
        QFETCH(int, pushesEach);
        QFETCH(int, opsPerPush);
        std::vector<std::unique_ptr<SyncClient>> pushers;
        for (int i = 0; i < clients; ++i)
            pushers.push_back(connected(server().joinedMember(m_owner, m_workspace), m_workspace, server()));
        QMap<QString, int> author; // "card:id" → index of the pusher
        std::vector<QStringList> reqIds(static_cast<size_t>(clients));
        std::unique_ptr<SyncClient> latecomer;
        QList<QJsonObject> latePages;
        for (int round = 0; round < pushesEach; ++round) {
            for (int i = 0; i < clients; ++i) {
                QJsonArray ops;
                for (int j = 0; j < opsPerPush; ++j) {
                    const QString id = QStringLiteral("p%1-%2-%3").arg(i).arg(round).arg(j);
                    ops.append(upsertOp(QStringLiteral("card"), id));
                    author.insert(QStringLiteral("card:") + id, i);
                }
                reqIds[size_t(i)].append(pushers[size_t(i)]->pushLater(ops));
            }
            if (round == pushesEach / 2) {
                latecomer = std::make_unique<SyncClient>();
                QVERIFY(latecomer->open(server().port(), m_owner.token, m_workspace));
                latePages = latecomer->hello(0);
            }
        }
        for (int i = 0; i < clients; ++i) {
            for (const QString& reqId : reqIds[size_t(i)]) {
                const QJsonObject answer = pushers[size_t(i)]->answerTo(reqId);
                QCOMPARE(answer.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
                QCOMPARE(answer.value(QStringLiteral("rejected")).toArray().size(), 0);
            }
        }
        // Each client's own round trip comes after every change sent to it before.
        const auto deliveries = [](SyncClient& client, QList<QJsonObject> pages) {
            client.sync();
            for (int waiting = client.count(QStringLiteral("changes")); waiting > 0; --waiting)
                pages.append(client.take(QStringLiteral("changes")));
            QMap<QString, int> count;
            for (const QJsonObject& page : pages) {
                for (const QString& key : changeKeys(page))
                    ++count[key];
            }
            return count;
        };
        QMap<QString, int> everyOnce;
        for (const QString& key : author.keys())
            everyOnce.insert(key, 1);
        QCOMPARE(deliveries(*latecomer, latePages), everyOnce);
        for (int i = 0; i < clients; ++i) {
            const QMap<QString, int> received = deliveries(*pushers[size_t(i)], {});
            for (auto it = author.cbegin(); it != author.cend(); ++it) {
                const int times = received.value(it.key());
                if (it.value() == i)
                    QVERIFY2(times <= 1, qPrintable(QStringLiteral("%1 came back %2 times").arg(it.key()).arg(times)));
                else
                    QVERIFY2(times == 1,
                             qPrintable(QStringLiteral("client %1 got %2 %3 times").arg(i).arg(it.key()).arg(times)));
            }
            for (const QString& key : received.keys())
                QVERIFY2(author.contains(key), qPrintable(key));
        }
    }

    // A client that floods its workspace with pushes, sent without waiting, delays a push of another workspace
    // by a turn or so, not by all the flood that reached the server first; and every push of the flood is still
    // answered once.
    void floodingWorkspaceDoesNotDelayAnother() {
        const Account other = server().registerAccount(QStringLiteral("Marco Bianchi"));
        const QString quietWorkspace = server().createWorkspace(other, QStringLiteral("Team Quieto"));
        auto flooder = connected(m_owner, m_workspace, server());
        auto quiet = connected(other, quietWorkspace, server());
        constexpr int kFlood = 2000;
        for (int i = 0; i < kFlood; ++i) {
            QJsonArray ops;
            for (int j = 0; j < 5; ++j)
                ops.append(upsertOp(QStringLiteral("card"), QStringLiteral("c%1").arg(j), {{QStringLiteral("n"), i}}));
            flooder->sendText(QString::fromUtf8(pushText(QStringLiteral("f%1").arg(i), ops)));
        }
        // The flood is on its way once its first answer is back.
        flooder->take(QStringLiteral("ack"));
        const QJsonObject ack = quiet->push({upsertOp(QStringLiteral("card"), QStringLiteral("q1"))});
        QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
        const int floodAnswered = 1 + flooder->count(QStringLiteral("ack")) + flooder->count(QStringLiteral("error"));
        QVERIFY2(
            floodAnswered < kFlood / 20,
            qPrintable(QStringLiteral("%1 of %2 flood pushes were answered first").arg(floodAnswered).arg(kFlood)));
        for (int i = 1; i < kFlood; ++i) {
            const QJsonObject answer = flooder->answerTo(QStringLiteral("f%1").arg(i));
            QVERIFY2(!answer.isEmpty(), qPrintable(QStringLiteral("no answer to f%1").arg(i)));
        }
        QCOMPARE(flooder->count(QStringLiteral("ack")) + flooder->count(QStringLiteral("error")), 0);
    }

    // A reader that stops reading while a colleague keeps writing: the server does not queue without end for
    // it, and once it reads again it has every change exactly once (an entity rewritten meanwhile arrives in
    // its latest state), in order of version.
    void slowReaderGetsEveryChangeOnceThroughCatchUp() {
        const Account reader = server().joinedMember(m_owner, m_workspace);
        auto writer = connected(m_owner, m_workspace, server());
        RawConnection slow;
        QVERIFY(slow.connectTo(server().port()));
        QVERIFY(slow.upgrade(reader.token, m_workspace));
        slow.sendText(R"({"type":"hello","since":0})");
        QVERIFY(slow.waitFor([&] {
            return !slow.messages().isEmpty() &&
                   slow.messages().last().value(QStringLiteral("type")).toString() == u"changes";
        }));
        slow.stall();
        constexpr int kRounds = 300;
        const QString bulk(100 * 1024, u'x');
        for (int i = 0; i < kRounds; ++i) {
            const QJsonObject ack =
                writer->push({upsertOp(QStringLiteral("card"), QStringLiteral("c%1").arg(i)),
                              upsertOp(QStringLiteral("note"), QStringLiteral("n1"),
                                       {{QStringLiteral("step"), i}, {QStringLiteral("content"), bulk}})});
            QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
        }
        slow.resume();
        writer->push({upsertOp(QStringLiteral("card"), QStringLiteral("last"))});
        const auto hasLast = [&] {
            for (const QJsonObject& message : slow.messages()) {
                if (changeKeys(message).contains(QStringLiteral("card:last")))
                    return true;
            }
            return false;
        };
        QVERIFY2(slow.waitFor(hasLast), qPrintable(QStringLiteral("%1 messages arrived").arg(slow.messages().size())));

        QMap<QString, int> deliveries;
        QJsonObject note;
        qint64 version = -1; // the hello's answer comes at 0
        for (const QJsonObject& message : slow.messages()) {
            if (message.value(QStringLiteral("type")).toString() != u"changes")
                continue;
            const qint64 next = message.value(QStringLiteral("version")).toInteger();
            QVERIFY2(next > version,
                     qPrintable(QStringLiteral("versions go forward: %1 after %2, %3 changes, hasMore %4")
                                    .arg(next)
                                    .arg(version)
                                    .arg(message.value(QStringLiteral("changes")).toArray().size())
                                    .arg(message.value(QStringLiteral("hasMore")).toBool())));
            version = next;
            for (const QJsonValue& change : message.value(QStringLiteral("changes")).toArray()) {
                const QString key = change.toObject().value(QStringLiteral("kind")).toString() + u':' +
                                    change.toObject().value(QStringLiteral("id")).toString();
                ++deliveries[key];
                if (key == u"note:n1")
                    note = change.toObject().value(QStringLiteral("data")).toObject();
            }
        }
        for (int i = 0; i < kRounds; ++i)
            QCOMPARE(deliveries.value(QStringLiteral("card:c%1").arg(i)), 1);
        QCOMPARE(deliveries.value(QStringLiteral("card:last")), 1);
        QCOMPARE(note.value(QStringLiteral("step")).toInt(), kRounds - 1);
        QCOMPARE(version, kRounds * 2 + 1);
        // Not every one of the note's 300 states of 100 KiB was queued for a reader that did not read.
        QVERIFY2(
            deliveries.value(QStringLiteral("note:n1")) < kRounds / 2,
            qPrintable(QStringLiteral("the note arrived %1 times").arg(deliveries.value(QStringLiteral("note:n1")))));
    }
};

QTEST_GUILESS_MAIN(TestFanOut)
#include "tst_fanout.moc"
