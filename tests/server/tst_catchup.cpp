#include "RawConnection.h"
#include "ServerHarness.h"
#include "SyncClient.h"

#include <QJsonDocument>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

constexpr int kPageSize = 500;

QByteArray pushText(const QString& reqId, const QJsonArray& ops) {
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("push")},
                                     {QStringLiteral("reqId"), reqId},
                                     {QStringLiteral("ops"), ops}})
        .toJson(QJsonDocument::Compact);
}

// The changes a client received, in the order they came; `fault` names the first of them that came twice or
// under a version older than one already seen.
struct Arrivals {
    QStringList keys;
    QString fault;
};

Arrivals arrivalsOf(const QList<QJsonObject>& messages) {
    Arrivals arrivals;
    QSet<QString> seen;
    qint64 version = -1;
    bool more = false;
    for (const QJsonObject& message : messages) {
        if (message.value(QStringLiteral("type")).toString() != u"changes")
            continue;
        const qint64 next = message.value(QStringLiteral("version")).toInteger();
        // A full page may end where the catch-up ends: the closing empty page then repeats its version.
        if ((next < version || (next == version && !more)) && arrivals.fault.isEmpty())
            arrivals.fault = QStringLiteral("version %1 after %2").arg(next).arg(version);
        version = next;
        more = message.value(QStringLiteral("hasMore")).toBool();
        for (const QString& key : changeKeys(message)) {
            if (seen.contains(key) && arrivals.fault.isEmpty())
                arrivals.fault = key + QStringLiteral(" came twice");
            seen.insert(key);
            arrivals.keys.append(key);
        }
    }
    return arrivals;
}

// The arrivals of `sequence`'s keys, in the order they came, when it is not exactly `sequence`; else empty.
QString outOfSequence(const QStringList& keys, const QStringList& sequence) {
    const QSet<QString> wanted(sequence.cbegin(), sequence.cend());
    QStringList arrived;
    for (const QString& key : keys) {
        if (wanted.contains(key))
            arrived.append(key);
    }
    return arrived == sequence ? QString() : arrived.join(u' ');
}

QStringList sorted(QStringList keys) {
    keys.sort();
    return keys;
}

} // namespace

// Catch-ups read from storage while other clients of the workspace push without waiting: a hello's answer,
// and the catch-up of a socket that fell behind its send queue, come before every live change that follows
// them, and together with those bring each change exactly once, in version order, as the client's user may
// see it.
class TestCatchUp : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    Account m_owner;
    QString m_workspace;

    TestServer& server() { return *m_server; }

    std::vector<std::unique_ptr<SyncClient>> pushers(int count) {
        std::vector<std::unique_ptr<SyncClient>> clients;
        for (int i = 0; i < count; ++i) {
            auto client = std::make_unique<SyncClient>();
            if (!client->open(server().port(), server().joinedMember(m_owner, m_workspace).token, m_workspace))
                QTest::qFail("the socket did not open", __FILE__, __LINE__);
            client->hello(0);
            clients.push_back(std::move(client));
        }
        return clients;
    }

    // The owner stores cards c0…c{count-1}, every fourth of them a todo of the owner's instead, in pushes of a
    // page each: the change of index n has version `from` + n + 1.
    void storeEarlier(int from, int count) {
        SyncClient writer;
        QVERIFY(writer.open(server().port(), m_owner.token, m_workspace));
        writer.hello(0);
        for (int start = 0; start < count; start += kPageSize) {
            QJsonArray ops;
            for (int n = start; n < std::min(count, start + kPageSize); ++n)
                ops.append(upsertOp(n % 4 == 3 ? QStringLiteral("todo") : QStringLiteral("card"),
                                    QStringLiteral("c%1").arg(from + n)));
            const QJsonObject ack = writer.push(ops);
            QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
            QCOMPARE(ack.value(QStringLiteral("rejected")).toArray().size(), 0);
        }
    }

    static QStringList earlierKeys(int count, int since, bool withTodos) {
        QStringList keys;
        for (int n = since; n < count; ++n) {
            if (n % 4 != 3)
                keys.append(QStringLiteral("card:c%1").arg(n));
            else if (withTodos)
                keys.append(QStringLiteral("todo:c%1").arg(n));
        }
        return keys;
    }

    // Round `round` of pusher `i`: a card, and on even rounds a todo of the pusher's that no one else sees.
    static QJsonArray roundOps(int i, int round, const QString& bulk = {}) {
        QJsonArray ops{upsertOp(QStringLiteral("card"), QStringLiteral("p%1-%2").arg(i).arg(round))};
        if (round % 2 == 0)
            ops.append(upsertOp(QStringLiteral("todo"), QStringLiteral("t%1-%2").arg(i).arg(round)));
        if (!bulk.isEmpty())
            ops.append(upsertOp(QStringLiteral("note"), QStringLiteral("n%1").arg(i),
                                {{QStringLiteral("step"), round}, {QStringLiteral("content"), bulk}}));
        return ops;
    }

    static QStringList cardsOf(int i, int rounds) {
        QStringList keys;
        for (int round = 0; round < rounds; ++round)
            keys.append(QStringLiteral("card:p%1-%2").arg(i).arg(round));
        return keys;
    }

    static void expectAcks(SyncClient& client, const QStringList& reqIds) {
        for (const QString& reqId : reqIds) {
            const QJsonObject answer = client.answerTo(reqId);
            QCOMPARE(answer.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
            QCOMPARE(answer.value(QStringLiteral("rejected")).toArray().size(), 0);
        }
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

    // A member says hello in the middle of a burst of pushes of others, sent without waiting for their
    // answers: what its hello reads and what is accepted meanwhile reaches it exactly once, each client's
    // changes in the order they were made, and nobody's todos.
    void newcomerGetsEveryChangeOnceInOrder_data() {
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("clients");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("helloRound"); // the newcomer's hello follows that round of pushes
        QTest::newRow("empty workspace") << 0 << 6 << 40 << 20;
        QTest::newRow("three pages stored before") << 1400 << 6 << 40 << 20;
        QTest::newRow("three pages stored, the last pushes behind the hello") << 1400 << 6 << 40 << 37;
        QTest::newRow("many clients") << 600 << 16 << 12 << 6;
    }

    void newcomerGetsEveryChangeOnceInOrder() {
        QFETCH(int, earlier);
        QFETCH(int, clients);
        QFETCH(int, rounds);
        QFETCH(int, helloRound);
        storeEarlier(0, earlier);
        auto others = pushers(clients);
        std::vector<QStringList> reqIds(static_cast<size_t>(clients));
        SyncClient newcomer;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < clients; ++i)
                reqIds[size_t(i)].append(others[size_t(i)]->pushLater(roundOps(i, round)));
            if (round == helloRound) {
                QVERIFY(newcomer.open(server().port(), server().joinedMember(m_owner, m_workspace).token, m_workspace));
                newcomer.send({{QStringLiteral("type"), QStringLiteral("hello")}, {QStringLiteral("since"), 0}});
            }
        }
        for (int i = 0; i < clients; ++i)
            expectAcks(*others[size_t(i)], reqIds[size_t(i)]);
        // Every change was accepted before this round trip, which comes after everything sent before it.
        newcomer.sync();
        QList<QJsonObject> messages;
        for (int waiting = newcomer.count(QStringLiteral("changes")); waiting > 0; --waiting)
            messages.append(newcomer.take(QStringLiteral("changes")));

        const Arrivals arrivals = arrivalsOf(messages);
        QVERIFY2(arrivals.fault.isEmpty(), qPrintable(arrivals.fault));
        QStringList expected = earlierKeys(earlier, 0, false);
        QVERIFY2(outOfSequence(arrivals.keys, expected).isEmpty(), "the earlier changes out of sequence");
        for (int i = 0; i < clients; ++i) {
            const QStringList cards = cardsOf(i, rounds);
            const QString wrong = outOfSequence(arrivals.keys, cards);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("client %1's cards came as: %2").arg(i).arg(wrong)));
            expected.append(cards);
        }
        QCOMPARE(sorted(arrivals.keys), sorted(expected));
    }

    // A member's socket stops reading while others push pages of 100 KiB without waiting, so that the server
    // stops queueing for it; it reads again while the others go on pushing. It gets every card once, in each
    // client's order, every note in its latest state, and not every state of the notes that passed meanwhile.
    void fallenBehindSocketCatchesUpWhileOthersPush_data() {
        QTest::addColumn<int>("clients");
        QTest::addColumn<int>("rounds");
        QTest::newRow("four clients") << 4 << 60;
        QTest::newRow("twelve clients") << 12 << 20;
    }

    void fallenBehindSocketCatchesUpWhileOthersPush() {
        QFETCH(int, clients);
        QFETCH(int, rounds);
        auto others = pushers(clients);
        RawConnection slow;
        QVERIFY(slow.connectTo(server().port()));
        QVERIFY(slow.upgrade(server().joinedMember(m_owner, m_workspace).token, m_workspace));
        slow.sendText(R"({"type":"hello","since":0})");
        QVERIFY(slow.waitFor([&] {
            return !slow.messages().isEmpty() &&
                   slow.messages().last().value(QStringLiteral("type")).toString() == u"changes";
        }));
        slow.stall();
        const QString bulk(100 * 1024, u'x');
        const auto pushRounds = [&](int from, int to) {
            std::vector<QStringList> reqIds(static_cast<size_t>(clients));
            for (int round = from; round < to; ++round) {
                for (int i = 0; i < clients; ++i)
                    reqIds[size_t(i)].append(others[size_t(i)]->pushLater(roundOps(i, round, bulk)));
            }
            return reqIds;
        };
        const auto firstHalf = pushRounds(0, rounds / 2);
        for (int i = 0; i < clients; ++i)
            expectAcks(*others[size_t(i)], firstHalf[size_t(i)]);
        slow.resume();
        const auto secondHalf = pushRounds(rounds / 2, rounds);
        for (int i = 0; i < clients; ++i)
            expectAcks(*others[size_t(i)], secondHalf[size_t(i)]);
        others.front()->push({upsertOp(QStringLiteral("card"), QStringLiteral("last"))});
        const auto hasLast = [&] {
            return std::any_of(slow.messages().cbegin(), slow.messages().cend(), [](const QJsonObject& message) {
                return changeKeys(message).contains(QStringLiteral("card:last"));
            });
        };
        QVERIFY2(slow.waitFor(hasLast), qPrintable(QStringLiteral("%1 messages arrived").arg(slow.messages().size())));

        QMap<QString, int> noteStates;
        QMap<QString, int> lastStep;
        int total = 0;
        for (const QJsonObject& message : slow.messages()) {
            for (const QJsonValue& change : message.value(QStringLiteral("changes")).toArray()) {
                const QJsonObject object = change.toObject();
                if (object.value(QStringLiteral("kind")).toString() != u"note")
                    continue;
                const QString id = object.value(QStringLiteral("id")).toString();
                ++noteStates[id];
                ++total;
                lastStep[id] = object.value(QStringLiteral("data")).toObject().value(QStringLiteral("step")).toInt();
            }
        }
        // Notes are rewritten in place: only their keys' first arrivals are checked for order below.
        QList<QJsonObject> withoutNotes;
        for (QJsonObject message : slow.messages()) {
            QJsonArray kept;
            for (const QJsonValue& change : message.value(QStringLiteral("changes")).toArray()) {
                if (change.toObject().value(QStringLiteral("kind")).toString() != u"note")
                    kept.append(change);
            }
            message.insert(QStringLiteral("changes"), kept);
            withoutNotes.append(message);
        }
        const Arrivals arrivals = arrivalsOf(withoutNotes);
        QVERIFY2(arrivals.fault.isEmpty(), qPrintable(arrivals.fault));
        QStringList expected{QStringLiteral("card:last")};
        for (int i = 0; i < clients; ++i) {
            const QStringList cards = cardsOf(i, rounds);
            const QString wrong = outOfSequence(arrivals.keys, cards);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("client %1's cards came as: %2").arg(i).arg(wrong)));
            expected.append(cards);
            QCOMPARE(lastStep.value(QStringLiteral("n%1").arg(i), -1), rounds - 1);
        }
        QCOMPARE(sorted(arrivals.keys), sorted(expected));
        // It did fall behind: the server dropped states of the notes instead of queueing them all.
        QVERIFY2(total < clients * rounds, qPrintable(QStringLiteral("%1 note states arrived").arg(total)));
    }

    // A hello whose answer takes several pages, sent with a push right behind it while another member pushes
    // without waiting: the pages are full but the last, together with what follows they bring each change the
    // reader may see exactly once and in version order, and the push is acknowledged after the last page.
    void helloOfManyPagesArrivesComplete_data() {
        QTest::addColumn<bool>("asOwner");
        QTest::addColumn<int>("since");
        QTest::newRow("member, from the start") << false << 0;
        QTest::newRow("owner with its todos, from the start") << true << 0;
        QTest::newRow("member, from the middle of a page") << false << 730;
    }

    void helloOfManyPagesArrivesComplete() {
        QFETCH(bool, asOwner);
        QFETCH(int, since);
        constexpr int kEarlier = 1800;
        storeEarlier(0, kEarlier);
        auto other = std::move(pushers(1).front());
        const Account reader = asOwner ? m_owner : server().joinedMember(m_owner, m_workspace);
        RawConnection raw;
        QVERIFY(raw.connectTo(server().port()));
        QVERIFY(raw.upgrade(reader.token, m_workspace));
        QStringList reqIds;
        constexpr int kRounds = 30;
        for (int round = 0; round < kRounds / 2; ++round)
            reqIds.append(other->pushLater(roundOps(0, round)));
        raw.sendText(QStringLiteral(R"({"type":"hello","since":%1})").arg(since).toUtf8());
        raw.sendText(pushText(QStringLiteral("own"), {upsertOp(QStringLiteral("card"), QStringLiteral("own"))}));
        for (int round = kRounds / 2; round < kRounds; ++round)
            reqIds.append(other->pushLater(roundOps(0, round)));
        expectAcks(*other, reqIds);
        const auto isOwnAck = [](const QJsonObject& message) {
            return message.value(QStringLiteral("type")).toString() == u"ack" &&
                   message.value(QStringLiteral("reqId")).toString() == u"own";
        };
        QVERIFY(raw.waitFor([&] { return std::any_of(raw.messages().cbegin(), raw.messages().cend(), isOwnAck); }));
        // A round trip after the others' pushes were all acknowledged: everything for the reader is in.
        raw.sendText(pushText(QStringLiteral("sync"), {}));
        QVERIFY(raw.waitFor([&] {
            return !raw.messages().isEmpty() &&
                   raw.messages().last().value(QStringLiteral("reqId")).toString() == u"sync";
        }));

        // The hello's answer: from the first message to the first page that has no more.
        const QList<QJsonObject>& messages = raw.messages();
        qsizetype lastPage = -1;
        for (qsizetype i = 0; i < messages.size() && lastPage < 0; ++i) {
            if (messages.at(i).value(QStringLiteral("type")).toString() != u"changes")
                continue;
            if (!messages.at(i).value(QStringLiteral("hasMore")).toBool())
                lastPage = i;
            else
                QCOMPARE(messages.at(i).value(QStringLiteral("changes")).toArray().size(), kPageSize);
        }
        QVERIFY(lastPage >= 0);
        const qsizetype ownAck = std::find_if(messages.cbegin(), messages.cend(), isOwnAck) - messages.cbegin();
        QVERIFY2(ownAck > lastPage, qPrintable(QStringLiteral("ack %1, last page %2").arg(ownAck).arg(lastPage)));
        qsizetype pages = 0;
        for (qsizetype i = 0; i <= lastPage; ++i)
            pages += messages.at(i).value(QStringLiteral("type")).toString() == u"changes";
        const QStringList earlier = earlierKeys(kEarlier, since, asOwner);
        QVERIFY(pages >= (earlier.size() + kPageSize - 1) / kPageSize);

        const Arrivals arrivals = arrivalsOf(messages);
        QVERIFY2(arrivals.fault.isEmpty(), qPrintable(arrivals.fault));
        QVERIFY2(outOfSequence(arrivals.keys, earlier).isEmpty(), "the stored changes out of sequence");
        const QStringList cards = cardsOf(0, kRounds);
        const QString wrong = outOfSequence(arrivals.keys, cards);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the other's cards came as: ") + wrong));
        // Its own change may come back to it once at most, when a catch-up read it.
        QStringList received = arrivals.keys;
        received.removeAll(QStringLiteral("card:own"));
        QCOMPARE(sorted(received), sorted(earlier + cards));
    }
};

QTEST_GUILESS_MAIN(TestCatchUp)
#include "tst_catchup.moc"
