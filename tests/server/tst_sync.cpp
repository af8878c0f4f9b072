/*
 * Starts a server and checks over sockets what its clients receive, what it refuses and when it
 * closes a connection. Before a test, init() registers an owner, a workspace and a second member
 * on that server; the test then opens clients, pushes operations from one and takes the resulting
 * messages by type from another. Stored state is often checked through a further client that says
 * hello from version 0, so a wrong live message and a wrong record show up separately. Tests that
 * need two server nodes on one database are skipped without PostgreSQL. The closing random test
 * replays accepted operations into a model and compares it with what the clients hold.
 */
#include "ServerHarness.h"
#include "SyncClient.h"

#include <QRandomGenerator>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

// The close code expected both when a connection is refused at the start and when a running one is
// ended by removal, sign-out, a password reset or deletion of the workspace.
constexpr int kRevoked = 4003;

// Makes cards with ids from `from` up to, but not including, `from + count`, each titled with its
// own number: cardOps(500, 500) gives c500 to c999. Tests rely on this to tell which change stands
// at a page boundary.
QJsonArray cardOps(int from, int count) {
    QJsonArray ops;
    for (int i = from; i < from + count; ++i)
        ops.append(upsertOp(QStringLiteral("card"), QStringLiteral("c%1").arg(i), {{QStringLiteral("title"), i}}));
    return ops;
}

// An answer without the field reads as an empty array, so an empty result means that all was
// accepted only when the answer's type is `ack`.
QJsonArray rejectedOf(const QJsonObject& ack) {
    return ack.value(QStringLiteral("rejected")).toArray();
}

// Works on its own copy, so it also takes temporaries. Account ids are known only at run time, so
// expected user lists are put in order here before they are compared.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

// The live channel over real sockets: catch-up in pages, pushes and their acknowledgements, fan-out, privacy
// of todos and private notes, presence, and revoked access.
class TestSync : public QObject {
    Q_OBJECT

private:
    // A new server for each test. The accounts and the workspace id below belong to it and mean
    // nothing to another server, unless that one shares its database.
    std::unique_ptr<TestServer> m_server;
    Account m_owner;
    Account m_member;
    QString m_workspace;

    // Valid only between init() and cleanup(); the pointer is not checked.
    TestServer& server() { return *m_server; }

    // A client of `who` on the test workspace that has said hello and caught up.
    std::unique_ptr<SyncClient> connected(const Account& who, TestServer* node = nullptr) {
        // The failure is reported with qFail() because QVERIFY returns without a value, which does
        // not compile in a function that returns one. qFail() only records the failure: the helper
        // goes on and the test still gets a client.
        auto client = std::make_unique<SyncClient>();
        if (!client->open((node ? node : m_server.get())->port(), who.token, m_workspace))
            QTest::qFail("the socket did not open", __FILE__, __LINE__);
        // Asking from version 0 brings everything this account may see, so entities() and
        // version() can be compared as soon as the helper returns.
        client->hello(0);
        return client;
    }

    // Asks as the owner, on the first server, so it still works once the member has been removed
    // or signed out. An unlisted user gives an empty object, whose `online` reads as false; a test
    // of removal must therefore compare the whole object.
    QJsonObject memberOnline(const QString& userId) {
        const Reply reply =
            server().call("GET", QStringLiteral("/api/workspaces/%1/members").arg(m_workspace), {}, m_owner.token);
        for (const QJsonValue& member : reply.json.value(QStringLiteral("members")).toArray()) {
            if (member.toObject().value(QStringLiteral("userId")).toString() == userId)
                return member.toObject();
        }
        return {};
    }

    // Takes presence messages until one lists exactly these users; false when none does.
    static bool presenceReaches(SyncClient& client, const QStringList& userIds) {
        // Several presence lists may be waiting when users join through different nodes, so lists
        // that differ are dropped until the right one comes. The order of ids counts, hence
        // callers with two users pass them through sorted(). An empty object from take() ends the
        // loop.
        while (true) {
            const QJsonObject presence = client.take(QStringLiteral("presence"));
            if (presence.isEmpty())
                return false;
            if (presenceUserIds(presence) == userIds)
                return true;
        }
    }

private Q_SLOTS:
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    void init() {
        m_server = std::make_unique<TestServer>();
        VELARO_START_SERVER(server());
        // The order matters: accounts need the running server, the workspace needs its owner, and
        // the member can join only when both exist. Nothing has been pushed yet, so tests count
        // versions from 0.
        m_owner = server().registerAccount(QStringLiteral("Anna Rossi"));
        m_workspace = server().createWorkspace(m_owner);
        m_member = server().joinedMember(m_owner, m_workspace);
    }

    // Clients and second servers are locals of the test functions, so they are already destroyed
    // when the first server goes.
    void cleanup() { m_server.reset(); }

    void helloOnAnEmptyWorkspaceEndsAtOnce() {
        SyncClient client;
        QVERIFY(client.open(server().port(), m_owner.token, m_workspace));
        const QList<QJsonObject> pages = client.hello(0);
        // Catch-up ends with a page even when there is nothing to send: one page, no changes,
        // version 0 and `hasMore` false.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().value(QStringLiteral("changes")).toArray(), QJsonArray());
        QCOMPARE(pages.first().value(QStringLiteral("version")).toInteger(), 0);
        QCOMPARE(pages.first().value(QStringLiteral("hasMore")).toBool(), false);
    }

    // Qt Test runs the data function before init(), when no account or workspace exists yet. The
    // rows therefore hold words such as `owner`, `revoked` and `ours`, which the test swaps for
    // real values; other texts, the empty token included, are sent as they stand.
    void refusedConnectionsCloseWith4003_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("workspace");
        QTest::newRow("no token") << QString() << QStringLiteral("ours");
        QTest::newRow("unknown token") << QStringLiteral("s1.nonexistent") << QStringLiteral("ours");
        QTest::newRow("revoked token") << QStringLiteral("revoked") << QStringLiteral("ours");
        QTest::newRow("not a member") << QStringLiteral("outsider") << QStringLiteral("ours");
        QTest::newRow("unknown workspace") << QStringLiteral("owner") << QStringLiteral("ws-nessuno");
        QTest::newRow("id outside the slot alphabet") << QStringLiteral("owner") << QStringLiteral("../ws");
    }

    void refusedConnectionsCloseWith4003() {
        QFETCH(QString, token);
        QFETCH(QString, workspace);
        if (token == u"owner") {
            token = m_owner.token;
        } else if (token == u"outsider") {
            token = server().registerAccount().token;
        } else if (token == u"revoked") {
            // A further member joins and signs out, so the token did belong to someone with access
            // and only the ended session can cause the refusal. The status is checked because a
            // failed sign-out would leave a working token.
            const Account gone = server().joinedMember(m_owner, m_workspace);
            QCOMPARE(server().call("POST", QStringLiteral("/api/auth/logout"), {}, gone.token).status, 200);
            token = gone.token;
        }
        if (workspace == u"ours")
            workspace = m_workspace;
        SyncClient client;
        // The result of open() is left aside: what counts is the close code that waitClosed()
        // reports.
        client.open(server().port(), token, workspace);
        QCOMPARE(client.waitClosed(), std::optional<int>(kRevoked));
        // A refused client must not have received any records or user names before the close.
        QCOMPARE(client.count(QStringLiteral("changes")) + client.count(QStringLiteral("presence")), 0);
    }

    void helloPagesCarry500ChangesEach() {
        auto writer = connected(m_owner);
        // Pushes 1200 cards in steps the server accepts: `from` is 0, 500 and 1000, and std::min()
        // cuts the last batch to 200. A push of 501 changes is refused, as another test here
        // checks.
        for (int from = 0; from < 1200; from += 500) {
            const QJsonObject ack = writer->push(cardOps(from, std::min(500, 1200 - from)));
            QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
            QCOMPARE(rejectedOf(ack), QJsonArray());
        }
        SyncClient reader;
        QVERIFY(reader.open(server().port(), m_member.token, m_workspace));
        const QList<QJsonObject> pages = reader.hello(0);
        QCOMPARE(pages.size(), 3);
        QList<qsizetype> sizes;
        QList<bool> more;
        for (const QJsonObject& page : pages) {
            sizes.append(page.value(QStringLiteral("changes")).toArray().size());
            more.append(page.value(QStringLiteral("hasMore")).toBool());
        }
        // 1200 changes fill two pages of 500 and leave 200. Only the last page says that nothing
        // follows, and its version is 1200 because each stored change raises the version by one.
        QCOMPARE(sizes, (QList<qsizetype>{500, 500, 200}));
        QCOMPARE(more, (QList<bool>{true, true, false}));
        QCOMPARE(pages.last().value(QStringLiteral("version")).toInteger(), 1200);
        QCOMPARE(reader.entities().size(), 1200);
        QCOMPARE(reader.entities().value(QStringLiteral("card:c1199")).value(QStringLiteral("title")).toInt(), 1199);
        // Resuming from the end of a page sends only what follows it.
        const QList<QJsonObject> rest = reader.hello(pages.first().value(QStringLiteral("version")).toInteger());
        // The first page ended at version 500, so the 700 changes after it take two pages, 500 and
        // 200. The first of them is c500, since numbering starts at c0.
        QCOMPARE(rest.size(), 2);
        QCOMPARE(changeKeys(rest.first()).first(), QStringLiteral("card:c500"));
        // A client that is already up to date still gets one closing page, with no changes in it.
        const QList<QJsonObject> none = reader.hello(1200);
        QCOMPARE(none.size(), 1);
        QCOMPARE(none.first().value(QStringLiteral("changes")).toArray().size(), 0);
    }

    void pushIsAckedWithRejectedEntries_data() {
        QTest::addColumn<QJsonValue>("op");
        QTest::addColumn<QString>("reason");
        const QJsonObject valid = upsertOp(QStringLiteral("card"), QStringLiteral("cbad"));
        // Copies the valid operation and replaces a single field, so the reason in the answer can
        // only come from that field.
        auto with = [&](const char* key, const QJsonValue& value) {
            QJsonObject op = valid;
            op.insert(QLatin1StringView(key), value);
            return QJsonValue(op);
        };
        QTest::newRow("not an object") << QJsonValue(42) << QStringLiteral("modifica non valida");
        QTest::newRow("unknown kind") << with("kind", QStringLiteral("settings"))
                                      << QStringLiteral("tipo di record sconosciuto");
        QTest::newRow("id with a slash") << QJsonValue(upsertOp(QStringLiteral("card"), QStringLiteral("c/1")))
                                         << QStringLiteral("id non valido");
        QTest::newRow("id of 81 characters")
            << QJsonValue(upsertOp(QStringLiteral("card"), QString(81, u'c'))) << QStringLiteral("id non valido");
        // A default QJsonValue is null, so the operation keeps its `data` key with a null value.
        // It is refused for the same reason as data of the wrong type in the next row.
        QTest::newRow("no data") << with("data", QJsonValue()) << QStringLiteral("dati del record mancanti");
        QTest::newRow("data not an object")
            << with("data", QJsonArray{1}) << QStringLiteral("dati del record mancanti");
        QTest::newRow("data of another id") << with("data", QJsonObject{{QStringLiteral("id"), QStringLiteral("c2")}})
                                            << QStringLiteral("l’id dei dati non corrisponde");
        // The content alone is 1,048,576 characters, so the JSON around it takes the record past 1
        // MiB. Notes of 900 KiB are accepted in the test of large pushes.
        QTest::newRow("record over 1 MiB")
            << QJsonValue(upsertOp(QStringLiteral("note"), QStringLiteral("cbad"),
                                   {{QStringLiteral("content"), QString(1024 * 1024, u'x')}}))
            << QStringLiteral("record troppo grande");
    }

    void pushIsAckedWithRejectedEntries() {
        QFETCH(QJsonValue, op);
        QFETCH(QString, reason);
        auto writer = connected(m_owner);
        // A good change travels in front of the bad one, to show that entries are judged one by
        // one and a rejected entry does not undo its neighbours.
        const QJsonObject ack = writer->push({upsertOp(QStringLiteral("card"), QStringLiteral("cok")), op});
        QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
        // This is the writer's first push, so its request id is r1, and the acknowledgement must
        // carry the same id back.
        QCOMPARE(ack.value(QStringLiteral("reqId")).toString(), QStringLiteral("r1"));
        QCOMPARE(rejectedOf(ack).size(), 1);
        QCOMPARE(rejectedOf(ack).first().toObject().value(QStringLiteral("reason")).toString(), reason);
        // Only the valid change was stored.
        auto reader = connected(m_member);
        QCOMPARE(reader->entities().keys(), QStringList{QStringLiteral("card:cok")});
        // A rejected entry uses up no version number: two changes were sent, one was stored, and
        // the version is 1.
        QCOMPARE(reader->version(), 1);
    }

    void pushLargerThanAnHttpBodyIsAccepted() {
        auto writer = connected(m_owner);
        QJsonArray ops;
        for (int i = 0; i < 3; ++i) {
            // Each note holds 921,600 characters, below the limit for one record, while the three
            // together come to about 2.6 MiB. Only the size of the whole message is put to the
            // test.
            ops.append(upsertOp(QStringLiteral("note"), QStringLiteral("n%1").arg(i),
                                {{QStringLiteral("content"), QString(900 * 1024, u'x')}}));
        }
        const QJsonObject ack = writer->push(ops);
        QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
        QCOMPARE(rejectedOf(ack), QJsonArray());
        QCOMPARE(connected(m_member)->entities().size(), 3);
    }

    // The null value stands for a push without the `ops` field, because the test leaves the field
    // out for it. The last row is a well-formed operation that lacks the array around it.
    void unusablePushIsAnsweredWithAnError_data() {
        QTest::addColumn<QJsonValue>("ops");
        QTest::newRow("501 changes") << QJsonValue(cardOps(0, 501));
        QTest::newRow("ops missing") << QJsonValue();
        QTest::newRow("ops not a list") << QJsonValue(upsertOp(QStringLiteral("card"), QStringLiteral("c1")));
    }

    void unusablePushIsAnsweredWithAnError() {
        QFETCH(QJsonValue, ops);
        auto writer = connected(m_owner);
        // Built by hand so that `ops` can be absent or of the wrong type, and so that the request
        // id is a known one to look for in the error.
        QJsonObject push{{QStringLiteral("type"), QStringLiteral("push")},
                         {QStringLiteral("reqId"), QStringLiteral("rX")}};
        if (!ops.isNull())
            push.insert(QStringLiteral("ops"), ops);
        writer->send(push);
        const QJsonObject error = writer->take(QStringLiteral("error"));
        QCOMPARE(error.value(QStringLiteral("reqId")).toString(), QStringLiteral("rX"));
        QVERIFY(!error.value(QStringLiteral("message")).toString().isEmpty());
        QCOMPARE(writer->count(QStringLiteral("ack")), 0);
        // The push fails as a whole: of the 501 changes, not even the first 500 may be stored.
        QVERIFY(connected(m_member)->entities().isEmpty());
        // Text that is not JSON, and unknown types, are ignored; the connection goes on.
        writer->sendText(QStringLiteral("{not json"));
        writer->send({{QStringLiteral("type"), QStringLiteral("dance")}});
        writer->send({{QStringLiteral("type"), QStringLiteral("ping")}});
        // The acknowledgement comes after three messages that were not pushes, so it shows that
        // none of them closed the socket or blocked what followed.
        QCOMPARE(writer->push(cardOps(0, 1)).value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
    }

    void changesFanOutAndTheLastWriterWins() {
        auto anna = connected(m_owner);
        auto marco = connected(m_member);
        QCOMPARE(anna->push({upsertOp(QStringLiteral("card"), QStringLiteral("c1"),
                                      {{QStringLiteral("title"), QStringLiteral("prima")}})})
                     .value(QStringLiteral("type")),
                 QStringLiteral("ack"));
        // A live change has the same form as a page of catch-up, with `version` and `hasMore`, so
        // it moves the client's version on in the same way: here from 0 to 1.
        const QJsonObject received = marco->take(QStringLiteral("changes"));
        QCOMPARE(changeKeys(received), QStringList{QStringLiteral("card:c1")});
        QCOMPARE(received.value(QStringLiteral("version")).toInteger(), 1);
        QCOMPARE(received.value(QStringLiteral("hasMore")).toBool(), false);

        // Marco overwrites a card that Anna made. A shared record may be changed by any member,
        // and the write that comes later replaces the earlier one.
        marco->push({upsertOp(QStringLiteral("card"), QStringLiteral("c1"),
                              {{QStringLiteral("title"), QStringLiteral("seconda")}})});
        QCOMPARE(anna->take(QStringLiteral("changes"))
                     .value(QStringLiteral("changes"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("data"))
                     .toObject()
                     .value(QStringLiteral("title"))
                     .toString(),
                 QStringLiteral("seconda"));
        // The sender does not get its own changes back.
        anna->sync();
        marco->sync();
        // The messages meant for each client were taken above, so one more could only be an echo.
        // Both clients call sync() first, since a count taken too early would miss an echo still
        // on its way.
        QCOMPARE(anna->count(QStringLiteral("changes")) + marco->count(QStringLiteral("changes")), 0);
        // One entity, one state: the newest.
        auto late = connected(m_member);
        // Both writes count towards the version, yet a new client gets one entity: catch-up sends
        // the current state of a record and not its history.
        QCOMPARE(late->version(), 2);
        QCOMPARE(late->entities().size(), 1);
        QCOMPARE(late->entities().value(QStringLiteral("card:c1")).value(QStringLiteral("title")).toString(),
                 QStringLiteral("seconda"));
    }

    void catchUpAfterADisconnectSendsOnlyWhatIsNew() {
        auto anna = connected(m_owner);
        anna->push(cardOps(0, 3));
        auto marco = connected(m_member);
        QCOMPARE(marco->version(), 3);
        marco->close();
        // Pushed while Marco is offline at version 3, so these become versions 4, 5 and 6. They
        // cover an edit, a deletion and a new record of another kind.
        anna->push({upsertOp(QStringLiteral("card"), QStringLiteral("c1"), {{QStringLiteral("title"), 10}}),
                    deleteOp(QStringLiteral("card"), QStringLiteral("c2")),
                    upsertOp(QStringLiteral("board"), QStringLiteral("b1"))});
        QVERIFY(marco->open(server().port(), m_member.token, m_workspace));
        const QList<QJsonObject> pages = marco->catchUp();
        QCOMPARE(pages.size(), 1);
        // Only the three new changes come, in the order in which they were pushed. The deletion
        // must be among them, or Marco would keep the card c2 he received before the disconnect.
        // The untouched c0 is not sent again.
        QCOMPARE(changeKeys(pages.first()),
                 (QStringList{QStringLiteral("card:c1"), QStringLiteral("card:c2"), QStringLiteral("board:b1")}));
        QCOMPARE(marco->version(), 6);
        QCOMPARE(sorted(marco->entities().keys()),
                 (QStringList{QStringLiteral("board:b1"), QStringLiteral("card:c0"), QStringLiteral("card:c1")}));
        QCOMPARE(marco->entities().value(QStringLiteral("card:c1")).value(QStringLiteral("title")).toInt(), 10);
    }

    // Todos and the lists they are filed in are private to the member who made them.
    void todosAreSeenOnlyByTheirAuthor_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("todo") << QStringLiteral("todo");
        QTest::newRow("todo list") << QStringLiteral("todoList");
    }

    void todosAreSeenOnlyByTheirAuthor() {
        QFETCH(QString, kind);
        auto anna = connected(m_owner);
        auto marco = connected(m_member);
        // The shared card travels in the same push as the private record. Its arrival shows that
        // the push reached Marco, so the missing record was held back and not merely late.
        anna->push({upsertOp(kind, QStringLiteral("t1"), {{QStringLiteral("title"), QStringLiteral("mio")}}),
                    upsertOp(QStringLiteral("card"), QStringLiteral("c1"))});
        marco->sync();
        QCOMPARE(marco->entities().keys(), QStringList{QStringLiteral("card:c1")});
        // Others may neither change nor delete it.
        for (const QJsonObject& op : {upsertOp(kind, QStringLiteral("t1")), deleteOp(kind, QStringLiteral("t1"))}) {
            // A deletion must be refused just like an edit; otherwise a member could destroy a
            // record they cannot even see.
            const QJsonArray rejected = rejectedOf(marco->push({op}));
            QCOMPARE(rejected.size(), 1);
            QCOMPARE(rejected.first().toObject().value(QStringLiteral("reason")).toString(),
                     QStringLiteral("record privato di un altro membro"));
        }
        QCOMPARE(connected(m_member)->entities().keys(), QStringList{QStringLiteral("card:c1")});
        // The author sees it on every connection, unchanged.
        auto annaElsewhere = connected(m_owner);
        QCOMPARE(
            annaElsewhere->entities().value(kind + QStringLiteral(":t1")).value(QStringLiteral("title")).toString(),
            QStringLiteral("mio"));
        // A member's own todos are theirs, whoever else is in the workspace.
        QCOMPARE(rejectedOf(marco->push({upsertOp(kind, QStringLiteral("t2"))})), QJsonArray());
        anna->sync();
        QVERIFY(!anna->entities().contains(kind + QStringLiteral(":t2")));
    }

    void privateNotesAreSeenOnlyByTheirAuthor() {
        auto anna = connected(m_owner);
        auto marco = connected(m_member);
        // Both the privacy flag and the title vary but the id is fixed, so each call acts on the
        // same note n1.
        auto note = [](bool isPrivate, const QString& title) {
            return upsertOp(QStringLiteral("note"), QStringLiteral("n1"),
                            {{QStringLiteral("private"), isPrivate}, {QStringLiteral("title"), title}});
        };
        anna->push({note(false, QStringLiteral("condivisa"))});
        // Taking this message also clears the way for the next take(), which must return the
        // answer to the note turning private.
        QCOMPARE(marco->take(QStringLiteral("changes")).value(QStringLiteral("changes")).toArray().size(), 1);
        QVERIFY(marco->entities().contains(QStringLiteral("note:n1")));

        // Turning private: the others get a deletion, and may no longer touch it.
        anna->push({note(true, QStringLiteral("segreta"))});
        const QJsonObject hidden = marco->take(QStringLiteral("changes"));
        // The whole array is compared, so the deletion may carry nothing beyond kind, id and the
        // deleted mark: the new title must not reach Marco.
        QCOMPARE(hidden.value(QStringLiteral("changes")).toArray(),
                 (QJsonArray{deleteOp(QStringLiteral("note"), QStringLiteral("n1"))}));
        QVERIFY(marco->entities().isEmpty());
        // Sending the note as shared does not help Marco, because what counts is that the stored
        // note is private and by another author.
        QCOMPARE(rejectedOf(marco->push({note(false, QStringLiteral("rubata"))})).size(), 1);
        QVERIFY(!connected(m_member)->entities().contains(QStringLiteral("note:n1")));
        QCOMPARE(
            connected(m_owner)->entities().value(QStringLiteral("note:n1")).value(QStringLiteral("title")).toString(),
            QStringLiteral("segreta"));

        // Shared again: the others get the record back.
        anna->push({note(false, QStringLiteral("di nuovo"))});
        marco->take(QStringLiteral("changes"));
        QCOMPARE(marco->entities().value(QStringLiteral("note:n1")).value(QStringLiteral("title")).toString(),
                 QStringLiteral("di nuovo"));
        // Only the author makes it private.
        QCOMPARE(rejectedOf(marco->push({note(true, QStringLiteral("mia"))}))
                     .first()
                     .toObject()
                     .value(QStringLiteral("reason"))
                     .toString(),
                 QStringLiteral("solo l’autore può rendere privata una nota"));

        // A note private from the start never shows to others, not even as a deletion.
        anna->push({upsertOp(QStringLiteral("note"), QStringLiteral("n2"), {{QStringLiteral("private"), true}}),
                    deleteOp(QStringLiteral("note"), QStringLiteral("n2"))});
        marco->sync();
        QCOMPARE(marco->count(QStringLiteral("changes")), 0);
        // connected() has already caught up; the second hello returns the raw pages. They are
        // needed because a deletion leaves no trace in entities(), so only the list of changes can
        // show one for n2.
        const QList<QJsonObject> fresh = connected(m_member)->hello(0);
        QVERIFY(!changeKeys(fresh.last()).contains(QStringLiteral("note:n2")));
    }

    void presenceFollowsConnections() {
        SyncClient anna;
        QVERIFY(anna.open(server().port(), m_owner.token, m_workspace));
        // Presence comes on connecting, without a hello. The other member has an account in the
        // workspace but no connection, so only the owner is listed.
        QCOMPARE(presenceUserIds(anna.take(QStringLiteral("presence"))), QStringList{m_owner.id});
        QCOMPARE(memberOnline(m_owner.id).value(QStringLiteral("online")).toBool(), true);
        QCOMPARE(memberOnline(m_member.id).value(QStringLiteral("online")).toBool(), false);

        {
            SyncClient marco;
            QVERIFY(marco.open(server().port(), m_member.token, m_workspace));
            QCOMPARE(presenceUserIds(anna.take(QStringLiteral("presence"))), sorted({m_owner.id, m_member.id}));
            const QJsonObject seenByMarco = marco.take(QStringLiteral("presence"));
            QCOMPARE(presenceUserIds(seenByMarco), sorted({m_owner.id, m_member.id}));
            // Entries in `users` hold exactly the id and the name; contains() compares whole
            // objects, so an additional field would make this fail.
            QVERIFY(seenByMarco.value(QStringLiteral("users"))
                        .toArray()
                        .contains(QJsonObject{{QStringLiteral("userId"), m_owner.id},
                                              {QStringLiteral("name"), m_owner.name}}));
            QCOMPARE(memberOnline(m_member.id).value(QStringLiteral("online")).toBool(), true);
            // A second connection of a present user changes nothing for the others.
            SyncClient marcoAgain;
            // From here Marco has two connections. He must be listed once, and he stays present
            // until both are closed.
            QVERIFY(marcoAgain.open(server().port(), m_member.token, m_workspace));
            QCOMPARE(presenceUserIds(marcoAgain.take(QStringLiteral("presence"))), sorted({m_owner.id, m_member.id}));
            anna.sync();
            QCOMPARE(anna.count(QStringLiteral("presence")), 0);
            marcoAgain.close();
            marco.close();
        }
        // The next list Anna gets must already be without Marco. Had closing only one of his two
        // connections produced a message, this take() would return a list that still names him.
        QCOMPARE(presenceUserIds(anna.take(QStringLiteral("presence"))), QStringList{m_owner.id});
        QCOMPARE(memberOnline(m_member.id).value(QStringLiteral("online")).toBool(), false);
    }

    void removedMemberIsKickedAndRefused_data() {
        QTest::addColumn<bool>("leaves");
        QTest::newRow("removed by the owner") << false;
        QTest::newRow("leaves on their own") << true;
    }

    void removedMemberIsKickedAndRefused() {
        QFETCH(bool, leaves);
        auto anna = connected(m_owner);
        auto marco = connected(m_member);
        anna->sync();
        // Drops the lists caused by the two clients connecting, so that the presence taken after
        // the removal is the one the removal produced. The sync() before it lets them arrive
        // first.
        anna->discard(QStringLiteral("presence"));
        // Leaving and being removed use the same request on the same member; only the token
        // differs.
        const Account& by = leaves ? m_member : m_owner;
        QCOMPARE(server()
                     .call("DELETE", QStringLiteral("/api/workspaces/%1/members/%2").arg(m_workspace, m_member.id), {},
                           by.token)
                     .status,
                 200);
        // The reason comes as a message before the socket closes, so it is taken first and the
        // close code checked afterwards.
        const QJsonObject kicked = marco->take(QStringLiteral("kicked"));
        QCOMPARE(kicked.value(QStringLiteral("reason")).toString(),
                 QStringLiteral("Non fai più parte di questo workspace."));
        QCOMPARE(marco->waitClosed(), std::optional<int>(kRevoked));
        QCOMPARE(presenceUserIds(anna->take(QStringLiteral("presence"))), QStringList{m_owner.id});
        // An empty object means that Marco has gone from the member list, which is more than being
        // shown as offline.
        QCOMPARE(memberOnline(m_member.id), QJsonObject());
        // No way back in, and the workspace goes on for the others.
        SyncClient again;
        again.open(server().port(), m_member.token, m_workspace);
        QCOMPARE(again.waitClosed(), std::optional<int>(kRevoked));
        QCOMPARE(anna->push(cardOps(0, 1)).value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
    }

    void endedSessionIsKicked_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("sign-out") << QStringLiteral("logout");
        QTest::newRow("password reset by the owner") << QStringLiteral("reset");
    }

    void endedSessionIsKicked() {
        QFETCH(QString, how);
        auto anna = connected(m_owner);
        auto marco = connected(m_member);
        // Two ways to end Marco's session: his own sign-out, or a password reset made with the
        // owner's token. His client must see the same reason and close code in both, although in
        // the second he did nothing himself.
        const Reply reply =
            how == u"logout"
                ? server().call("POST", QStringLiteral("/api/auth/logout"), {}, m_member.token)
                : server().call(
                      "POST",
                      QStringLiteral("/api/workspaces/%1/members/%2/reset-password").arg(m_workspace, m_member.id), {},
                      m_owner.token);
        QCOMPARE(reply.status, 200);
        QCOMPARE(marco->take(QStringLiteral("kicked")).value(QStringLiteral("reason")).toString(),
                 QStringLiteral("Sessione scaduta: accedi di nuovo."));
        QCOMPARE(marco->waitClosed(), std::optional<int>(kRevoked));
        // The other member's session goes on.
        QCOMPARE(anna->push(cardOps(0, 1)).value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
        QVERIFY(anna->isOpen());
    }

    void deletingTheWorkspaceKicksEveryone() {
        auto anna = connected(m_owner);
        auto marco = connected(m_member);
        QCOMPARE(
            server().call("DELETE", QStringLiteral("/api/workspaces/%1").arg(m_workspace), {}, m_owner.token).status,
            200);
        // The owner who asked for the deletion is disconnected too, with the same message as the
        // other member.
        for (SyncClient* client : {anna.get(), marco.get()}) {
            QCOMPARE(client->take(QStringLiteral("kicked")).value(QStringLiteral("reason")).toString(),
                     QStringLiteral("Il workspace è stato eliminato."));
            QCOMPARE(client->waitClosed(), std::optional<int>(kRevoked));
        }
    }

    void roleChangeKeepsTheConnection() {
        auto anna = connected(m_owner);
        auto marco = connected(m_member);
        anna->sync();
        anna->discard(QStringLiteral("presence"));
        QCOMPARE(server()
                     .call("PATCH", QStringLiteral("/api/workspaces/%1/members/%2").arg(m_workspace, m_member.id),
                           {{QStringLiteral("role"), QStringLiteral("admin")}}, m_owner.token)
                     .status,
                 200);
        // A role change sends presence again although the same two users are connected. The
        // earlier lists were discarded, so this one comes from the change.
        QCOMPARE(presenceUserIds(anna->take(QStringLiteral("presence"))), sorted({m_owner.id, m_member.id}));
        QCOMPARE(rejectedOf(marco->push(cardOps(0, 1))), QJsonArray());
        QCOMPARE(marco->count(QStringLiteral("kicked")), 0);
        QVERIFY(marco->isOpen());
    }

    void twoServersOnOneDatabaseDeliverEachOthersChanges() {
        if (!onPostgres())
            QSKIP("several server processes share a database on PostgreSQL only");
        // Takes the first server to share its database. It is declared before the clients, so they
        // are destroyed before the node they may be connected to.
        TestServer second(m_server.get());
        VELARO_START_SERVER(second);
        auto anna = connected(m_owner);
        auto marco = connected(m_member, &second);
        anna->push({upsertOp(QStringLiteral("card"), QStringLiteral("c1"), {{QStringLiteral("title"), 1}})});
        QCOMPARE(changeKeys(marco->take(QStringLiteral("changes"))), QStringList{QStringLiteral("card:c1")});
        marco->push({upsertOp(QStringLiteral("card"), QStringLiteral("c2"))});
        QCOMPARE(changeKeys(anna->take(QStringLiteral("changes"))), QStringList{QStringLiteral("card:c2")});
        // Versions are counted in the shared database and not per node: one change came in through
        // each server, and the total is 2.
        QCOMPARE(anna->version(), 2);
        // A change too large for the notification is read by the other node from the database, alone and with
        // one pushed right behind it (small enough to travel in the notification), which still comes after it.
        const QString longTitle(12000, u'x');
        const auto largeCard = [&](const QString& id) {
            return QJsonArray{upsertOp(QStringLiteral("card"), id, {{QStringLiteral("title"), longTitle}})};
        };
        QCOMPARE(rejectedOf(anna->push(largeCard(QStringLiteral("c3")))), QJsonArray());
        QCOMPARE(changeKeys(marco->take(QStringLiteral("changes"))), QStringList{QStringLiteral("card:c3")});
        // pushLater() does not wait, so the small change is sent before the large one has been
        // acknowledged. That is the case in which it could overtake c4 on the way to the other
        // node.
        const QString large = anna->pushLater(largeCard(QStringLiteral("c4")));
        const QString small = anna->pushLater({upsertOp(QStringLiteral("card"), QStringLiteral("c5"))});
        QCOMPARE(rejectedOf(anna->answerTo(large)), QJsonArray());
        QCOMPARE(rejectedOf(anna->answerTo(small)), QJsonArray());
        QStringList arrived;
        // The two changes may come in one message or in two, so keys are gathered until both are
        // there. An empty take() ends the loop, and the comparison below then fails instead of the
        // test hanging.
        while (arrived.size() < 2) {
            const QJsonObject page = marco->take(QStringLiteral("changes"));
            if (page.isEmpty())
                break;
            arrived += changeKeys(page);
        }
        QCOMPARE(arrived, (QStringList{QStringLiteral("card:c4"), QStringLiteral("card:c5")}));
        QCOMPARE(marco->version(), 5);
        QCOMPARE(marco->entities().value(QStringLiteral("card:c4")).value(QStringLiteral("title")).toString(),
                 longTitle);
        // Presence and the online flags count the users of both nodes.
        QVERIFY(presenceReaches(*anna, sorted({m_owner.id, m_member.id})));
        QVERIFY(presenceReaches(*marco, sorted({m_owner.id, m_member.id})));
        QCOMPARE(memberOnline(m_member.id).value(QStringLiteral("online")).toBool(), true);
        // A removal on one node closes the member's socket on the other.
        QCOMPARE(server()
                     .call("DELETE", QStringLiteral("/api/workspaces/%1/members/%2").arg(m_workspace, m_member.id), {},
                           m_owner.token)
                     .status,
                 200);
        QCOMPARE(marco->waitClosed(), std::optional<int>(kRevoked));
        QVERIFY(presenceReaches(*anna, {m_owner.id}));
    }

    // The database drops every connection of both nodes (a restart, a failover): each node connects again and
    // listens again, so a change pushed afterwards on one still reaches the other's sockets.
    void nodesHearEachOtherAfterTheDatabaseDroppedTheirConnections() {
        if (!onPostgres())
            QSKIP("several server processes share a database on PostgreSQL only");
        TestServer second(m_server.get());
        VELARO_START_SERVER(second);
        auto anna = connected(m_owner);
        auto marco = connected(m_member, &second);
        anna->push({upsertOp(QStringLiteral("card"), QStringLiteral("c1"))});
        // Shows that changes cross between the nodes before the drop, so a failure further down
        // can be put down to the reconnection.
        QCOMPARE(changeKeys(marco->take(QStringLiteral("changes"))), QStringList{QStringLiteral("card:c1")});
        // Ends the sessions on this database except the one running the statement, which would
        // otherwise cut itself off. Sessions on other databases of the same PostgreSQL server are
        // left alone.
        server().storage().executeSql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                     "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
        // A push that meets a dropped connection is refused and sent again, as the application does.
        QJsonObject answer;
        // Starts with an empty answer, so at least one push is made, and gives up after five. The
        // attempts are identical upserts of c2, so repeating one cannot change the card's final
        // content.
        for (int attempt = 0; attempt < 5 && answer.value(QStringLiteral("type")).toString() != u"ack"; ++attempt)
            answer = anna->push({upsertOp(QStringLiteral("card"), QStringLiteral("c2"))});
        QCOMPARE(answer.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
        QCOMPARE(changeKeys(marco->take(QStringLiteral("changes"))), QStringList{QStringLiteral("card:c2")});
    }

    // Three clients make random creates, edits and deletes, and drop and resume their connections. One push at a
    // time, each waiting for its acknowledgement; or overlapping: in each round every open client sends a few
    // pushes without waiting, on entities no other client touches in that round, so the accepted changes still
    // have one outcome the model can replay. After quiet, every client that catches up holds exactly what the
    // model says it may see.
    void randomClientsConverge_data() {
        QTest::addColumn<bool>("overlapping");
        QTest::newRow("one push at a time") << false;
        QTest::newRow("overlapping pushes") << true;
    }

    void randomClientsConverge() {
        QFETCH(bool, overlapping);
        const Account third = server().joinedMember(m_owner, m_workspace);
        // The position in this list identifies a client throughout the test: `clients`, `pushers`,
        // `sent` and replay() use the same index.
        const QList<Account> people{m_owner, m_member, third};
        std::vector<std::unique_ptr<SyncClient>> clients;
        for (const Account& person : people)
            clients.push_back(connected(person));
        // The entry stays in the model after a deletion, because author and privacy go on deciding
        // who may use that id again.
        struct Stored {
            QJsonObject data; // empty once deleted
            QString author;
            bool isPrivate = false;
        };
        QMap<QString, Stored> model; // "kind:id" → its state, as the server must hold it
        // Fixed seeds give the same sequence of random numbers on each run, so a failure can be
        // repeated. The two modes have different ones.
        QRandomGenerator random(overlapping ? 20250304 : 20250303);
        const QStringList kinds{QStringLiteral("card"), QStringLiteral("todo"), QStringLiteral("note")};
        // A push is kept until its answer is read, since the model may replay it only then.
        struct Sent {
            QString reqId;
            QJsonObject op;
            bool makesPrivate = false;
        };
        // The model's answer to `op` of `who`: accepted (and replayed) or refused.
        auto replay = [&](int who, const QJsonObject& op, bool makesPrivate) {
            const QString kind = op.value(QStringLiteral("kind")).toString();
            const QString key = kind + u':' + op.value(QStringLiteral("id")).toString();
            const bool remove = op.value(QStringLiteral("deleted")).toBool();
            const QString& me = people[who].id;
            const auto stored = model.constFind(key);
            // Whoever first touches an id becomes its author, even if that first operation is a
            // deletion. Later writes by others do not change this.
            const QString author = stored == model.cend() ? me : stored->author;
            const bool wasPrivate = kind == u"todo" || (stored != model.cend() && stored->isPrivate);
            // If Anna's note is private, Marco is refused whatever he sends. If it is shared, he
            // may edit or delete it, but an edit that makes it private is refused. Anna herself is
            // never refused.
            const bool refused = author != me && (wasPrivate || makesPrivate);
            if (!refused) {
                model.insert(key, {op.value(QStringLiteral("data")).toObject(), author,
                                   kind == u"todo" || (remove ? wasPrivate : makesPrivate)});
            }
            return !refused;
        };
        const int rounds = overlapping ? 150 : 400;
        for (int round = 0; round < rounds; ++round) {
            // Who pushes this round, and which entities are whose.
            QList<int> pushers;
            if (overlapping) {
                for (int who = 0; who < 3; ++who)
                    pushers.append(who);
            } else {
                pushers.append(int(random.bounded(3)));
            }
            QMap<int, QList<Sent>> sent;
            for (int who : pushers) {
                SyncClient& client = *clients[who];
                // A closed client spends its turn reconnecting and catching up, and pushes nothing
                // in this round.
                if (!client.isOpen()) {
                    QVERIFY(client.open(server().port(), people[who].token, m_workspace));
                    client.catchUp();
                    continue;
                }
                // Disconnects now and then, one turn in 20 or in 10. It comes before any push of
                // the round, and earlier pushes have been answered by then, so no answer is lost
                // with the socket.
                if (random.bounded(overlapping ? 20 : 10) == 0) {
                    client.close();
                    continue;
                }
                const int pushes = overlapping ? 1 + int(random.bounded(3)) : 1;
                for (int n = 0; n < pushes; ++n) {
                    const QString kind = kinds.at(random.bounded(kinds.size()));
                    // Overlapping clients draw from ids of their own this round (e0, e3… / e1, e4… / e2, e5…), and
                    // the shares turn from round to round.
                    const int slot = int(random.bounded(overlapping ? 4 : 12));
                    // Both modes use the twelve ids e0 to e11. When overlapping, client 2 in round
                    // 1 gets the remainder (2 + 1) % 3 = 0 and so draws from e0, e3, e6 and e9; in
                    // round 2 it moves on to e1, e4, e7 and e10. Ids change hands this way, which
                    // brings about refusals over another's private records.
                    const QString id = QStringLiteral("e%1").arg(overlapping ? slot * 3 + (who + round) % 3 : slot);
                    const bool remove = random.bounded(4) == 0;
                    const bool makesPrivate = !remove && kind == u"note" && random.bounded(3) == 0;
                    // `step` tells one client's writes apart: the third push of round 12 carries
                    // 122. Pushes per round stay below ten, so the numbers of different rounds do
                    // not meet.
                    const QJsonObject op = remove ? deleteOp(kind, id)
                                                  : upsertOp(kind, id,
                                                             {{QStringLiteral("step"), round * 10 + n},
                                                              {QStringLiteral("private"), makesPrivate}});
                    sent[who].append({client.pushLater({op}), op, makesPrivate});
                }
            }
            // Answers are read client by client, though the server may have handled the pushes
            // interleaved. That gives the same result because no two clients share an id in a
            // round. Within one client the order of sending is kept, which matters when it hits
            // the same id twice.
            for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
                SyncClient& client = *clients[it.key()];
                for (const Sent& push : it.value()) {
                    const QJsonObject ack = client.answerTo(push.reqId);
                    QCOMPARE(ack.value(QStringLiteral("type")).toString(), QStringLiteral("ack"));
                    const bool accepted = replay(it.key(), push.op, push.makesPrivate);
                    // Each push holds one operation, so the server's verdict is no entry or one
                    // entry, and it must agree with the model.
                    QCOMPARE(rejectedOf(ack).size(), accepted ? 0 : 1);
                    // The server does not send a client its own changes back, so an accepted one
                    // is entered by hand. A refused one must stay out, or the client would hold
                    // something the server does not.
                    if (accepted)
                        client.applyOwn(push.op);
                }
            }
        }
        for (int who = 0; who < 3; ++who) {
            SyncClient& client = *clients[who];
            if (!client.isOpen())
                QVERIFY(client.open(server().port(), people[who].token, m_workspace));
            // Clients that stayed connected catch up as well, to take in changes of others they
            // have not read yet. All three do so before the first comparison.
            client.catchUp();
        }
        for (int who = 0; who < 3; ++who) {
            QMap<QString, QJsonObject> expected;
            for (auto it = model.cbegin(); it != model.cend(); ++it) {
                // Leaves out deleted entities, and private ones unless this person is their
                // author.
                if (!it->data.isEmpty() && (!it->isPrivate || it->author == people[who].id))
                    expected.insert(it.key(), it->data);
            }
            QCOMPARE(clients[who]->entities(), expected);
            // A client starting from nothing gets the same.
            QCOMPARE(connected(people[who])->entities(), expected);
        }
    }
};

// Runs the tests under a QCoreApplication, which gives the sockets an event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
