/*
 * Sends ApiClient requests to a small HTTP responder on loopback and checks what went over the
 * wire, how long the client waited between attempts and what result it gave. The sockets run in
 * real time on the event loop, while the retry waits run on a manual clock, so waits of several
 * seconds cost nothing. A test sets up the session and the script, sends its request and calls
 * settle(); only then may it read the result. The responder uses one script entry per request,
 * retries included.
 */
#include "cloud/ApiClient.h"
#include "core/time/Scheduler.h"
#include "tests/support/MemoryKeyValueStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// One answer of the responder; left as it is, a 200 with an empty body.
struct Scripted {
    int status = 200;
    QByteArray body;
};

// One request as it arrived, kept so that a test can check it after the answer.
struct Received {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// An HTTP server on loopback that answers each request with the next scripted status and body, and closes the
// connection; with no script left it says nothing at all (a server that hangs).
class ScriptedResponder : public QObject {
public:
    ScriptedResponder() {
        // One signal may stand for several waiting connections, so the queue is drained.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // Without a port the system picks a free one, which url() then reads back from the server.
        m_server.listen(QHostAddress::LocalHost);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void script(QList<Scripted> replies) { m_script = std::move(replies); }
    const QList<Received>& received() const { return m_received; }

private:
    // Gathers a connection's bytes until a whole request is there, records it and answers it. The
    // buffer is shared with the handler because it has to outlive this call.
    void serve(QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // TCP may deliver a request in pieces. Until the blank line that ends the headers has
            // come, the handler returns and waits for more.
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Received request;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            // "POST /api/thing HTTP/1.1" gives POST and /api/thing. value() yields an empty entry
            // instead of failing when the line is too short.
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // A request without this header, such as a plain GET, counts as having no body.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // The 4 is the length of the blank line's bytes. With headers ending at 120 and a body
            // of 20, the request is complete at 144 bytes.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            // Recorded before the script is looked at, so requests that get no answer are counted
            // too; silentServerCountsAsNotSent relies on that.
            m_received.append(request);
            if (m_script.isEmpty())
                return;
            const Scripted reply = m_script.takeFirst();
            socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(reply.status) + " Scripted\r\n" +
                          "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
            // Closes only after the pending reply has been written, so the client gets the whole
            // answer. A retry then needs a new connection.
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QList<Scripted> m_script;
    QList<Received> m_received;
};

// The manual scheduler, noting the delay of every wait it is asked for.
class RecordingScheduler final : public Scheduler {
public:
    explicit RecordingScheduler(ManualClock& clock) : m_inner(clock) {}
    // Notes the delay and passes the task on. A wait that is cancelled later stays in the list,
    // which shows what was asked for and not what ran.
    TimerId schedule(qint64 delayMs, std::function<void()> task) override {
        delays.append(delayMs);
        return m_inner.schedule(delayMs, std::move(task));
    }
    void cancel(TimerId id) override { m_inner.cancel(id); }
    void advance(qint64 ms) { m_inner.advance(ms); }
    int pendingCount() const { return m_inner.pendingCount(); }

    QList<qint64> delays;

private:
    ManualScheduler m_inner;
};

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Compared as a whole, so a change to the client's wording has to be made here too.
const QString kUnreachableText = QStringLiteral(
    "Server non raggiungibile: controlla la connessione (il server gratis può impiegare un minuto a ripartire).");

} // namespace

// Lets a list of answers be a column of a data table, whose cells are held as QVariant.
Q_DECLARE_METATYPE(QList<Scripted>)

// The request function against a scripted HTTP server: the URL, the headers, the retries with their waits and the
// mapping of every answer to a result or an error.
class TestApiClient : public QObject {
    Q_OBJECT

    struct Fixture {
        MemoryKeyValueStore storage;
        // Only a starting address: the responder is built after the session, so the constructor
        // below puts in the real one. The order of these members matters, as the scheduler needs
        // the clock, and the client needs the session and the scheduler.
        CloudSession session{storage, QStringLiteral("http://127.0.0.1:1")};
        ManualClock clock{QDateTime(QDate(2025, 3, 3), QTime(9, 30))};
        RecordingScheduler scheduler{clock};
        ApiClient api{session, scheduler};
        ScriptedResponder responder;
        std::optional<ApiResult> result;

        // Starts signed in, so that a test can see both the token being sent and the token being
        // taken away.
        Fixture() {
            session.update([&](CloudState& state) {
                state.serverUrl = responder.url();
                state.token = QStringLiteral("tok-123");
                state.user = CloudUser{QStringLiteral("u1"), QStringLiteral("Giulia"), QStringLiteral("g@x.it")};
            });
        }
        // The answer is stored in the fixture, which must therefore outlive the request. The
        // result is not cleared here, so settle() after a second request would return at once with
        // the old one.
        void request(const QString& path, const ApiOptions& options) {
            api.apiRequest(path, options, [this](const ApiResult& answer) { result = answer; });
        }
        // Serves the event loop, moving the manual clock over every wait, until the request has a result.
        bool settle() {
            // The condition is checked again and again while events are served. When a retry is
            // waiting, the clock jumps by the delay noted last, which is that retry's own: after a
            // wait of 4000 it moves 4000 ms. If no result comes within qWaitFor's default time, it
            // returns false.
            return QTest::qWaitFor([this] {
                if (scheduler.pendingCount() > 0)
                    scheduler.advance(scheduler.delays.last());
                return result.has_value();
            });
        }
        // Null when the request succeeded, as object() is when it failed. Both read the result
        // without a check, so they may be called only after settle() has returned true.
        const ServerError* error() const { return std::get_if<ServerError>(&*result); }
        const QJsonObject* object() const { return std::get_if<QJsonObject>(&*result); }
    };

private Q_SLOTS:
    void retriesTransientAnswers_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QList<Scripted>>("script");
        QTest::addColumn<QList<qint64>>("waits");
        QTest::addColumn<int>("finalStatus"); // 0: success
        QTest::addColumn<QString>("message");

        const QByteArray ok = json({{QStringLiteral("value"), 7}});
        const QByteArray failed = json({{QStringLiteral("error"), QStringLiteral("Quota esaurita.")}});
        // Waits after a transient answer grow by 2000 ms with each attempt. A GET has three
        // retries, so the fourth attempt is its last.
        QTest::newRow("GET 503 three times then 200")
            << QByteArray() << false << QList<Scripted>{{503, {}}, {503, {}}, {503, {}}, {200, ok}}
            << QList<qint64>{2000, 4000, 6000} << 0 << QString();
        QTest::newRow("GET every transient status retried")
            << QByteArray("GET") << false << QList<Scripted>{{504, {}}, {520, {}}, {524, {}}, {200, ok}}
            << QList<qint64>{2000, 4000, 6000} << 0 << QString();
        // Only the last answer carries a text, so finding that text proves that the last answer is
        // the one reported.
        QTest::newRow("GET 503 four times gives up with the last")
            << QByteArray() << false << QList<Scripted>{{503, {}}, {503, {}}, {503, {}}, {503, failed}}
            << QList<qint64>{2000, 4000, 6000} << 503 << QStringLiteral("Quota esaurita.");
        // Requests other than GET are tried again just once, after 2000 ms.
        QTest::newRow("POST 502 twice waits once, server text")
            << QByteArray() << true << QList<Scripted>{{502, {}}, {502, failed}} << QList<qint64>{2000} << 502
            << QStringLiteral("Quota esaurita.");
        // An answer without an error text gets a general message built from its status.
        QTest::newRow("POST 502 twice waits once, no text")
            << QByteArray() << true << QList<Scripted>{{502, {}}, {502, {}}} << QList<qint64>{2000} << 502
            << QStringLiteral("Errore del server (502).");
        QTest::newRow("DELETE 521 then 200") << QByteArray("DELETE") << false << QList<Scripted>{{521, {}}, {200, ok}}
                                             << QList<qint64>{2000} << 0 << QString();
        QTest::newRow("500 is not transient") << QByteArray() << false << QList<Scripted>{{500, {}}} << QList<qint64>{}
                                              << 500 << QStringLiteral("Errore del server (500).");
    }

    void retriesTransientAnswers() {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        QFETCH(QList<Scripted>, script);
        QFETCH(QList<qint64>, waits);
        QFETCH(int, finalStatus);
        QFETCH(QString, message);

        Fixture fixture;
        const int answers = int(script.size());
        fixture.responder.script(script);
        ApiOptions options;
        options.method = method;
        // The POST rows leave the method empty: the body alone makes the request a POST.
        if (withBody)
            options.body = QJsonObject{{QStringLiteral("name"), QStringLiteral("Team")}};
        fixture.request(QStringLiteral("/api/thing"), options);
        QVERIFY(fixture.settle());

        QCOMPARE(fixture.scheduler.delays, waits);
        // As many requests as scripted answers: the client neither stopped early nor tried once
        // more after the final answer.
        QCOMPARE(fixture.responder.received().size(), answers);
        if (finalStatus == 0) {
            QVERIFY(fixture.object());
            QCOMPARE(fixture.object()->value(QStringLiteral("value")).toInt(), 7);
        } else {
            QVERIFY(fixture.error());
            QCOMPARE(fixture.error()->status, finalStatus);
            QCOMPARE(fixture.error()->message, message);
        }
    }

    void readsBodiesThatAreNotObjectsAsEmpty_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>");
        QTest::newRow("JSON array") << QByteArray("[1,2]");
    }

    void readsBodiesThatAreNotObjectsAsEmpty() {
        QFETCH(QByteArray, body);
        Fixture fixture;
        // The status alone decides success here: a 200 whose body cannot be read as an object
        // gives an empty object, not an error.
        fixture.responder.script({{200, body}});
        fixture.request(QStringLiteral("/api/health"), {});
        QVERIFY(fixture.settle());
        QVERIFY(fixture.object());
        QCOMPARE(*fixture.object(), QJsonObject());
    }

    void unauthorizedSignsOutOnlyWithItsCode_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::newRow("code unauthorized")
            << json({{QStringLiteral("error"), QStringLiteral("Sessione scaduta.")},
                     {QStringLiteral("code"), QStringLiteral("unauthorized")}})
            << true << QStringLiteral("Sessione scaduta.") << QStringLiteral("unauthorized");
        QTest::newRow("other code") << json({{QStringLiteral("error"), QStringLiteral("Password errata.")},
                                             {QStringLiteral("code"), QStringLiteral("wrong_password")}})
                                    << false << QStringLiteral("Password errata.") << QStringLiteral("wrong_password");
        // A 401 without the code does not end the session, because it may come from something
        // other than the session check.
        QTest::newRow("no body") << QByteArray() << false << QStringLiteral("Errore del server (401).") << QString();
    }

    void unauthorizedSignsOutOnlyWithItsCode() {
        QFETCH(QByteArray, body);
        QFETCH(bool, signedOut);
        QFETCH(QString, message);
        QFETCH(QString, code);
        Fixture fixture;
        // Puts the session online in an open workspace, so that a sign-out has a status to change
        // and spaces it must leave alone.
        fixture.session.update([](CloudState& state) {
            state.status = SyncStatus::Online;
            state.workspaces = {{QStringLiteral("w1"), QStringLiteral("Team"), QStringLiteral("owner"), 2}};
            state.activeSpace = QStringLiteral("w1");
        });
        fixture.responder.script({{401, body}});
        fixture.request(QStringLiteral("/api/auth/me"), {});
        QVERIFY(fixture.settle());

        QVERIFY(fixture.error());
        QCOMPARE(fixture.error()->status, 401);
        QCOMPARE(fixture.error()->message, message);
        QCOMPARE(fixture.error()->code, code);
        const CloudState& state = fixture.session.state();
        // Token and user go together, and only for the code "unauthorized". A wrong password also
        // answers 401 but keeps the user signed in.
        QCOMPARE(!state.token.has_value(), signedOut);
        QCOMPARE(!state.user.has_value(), signedOut);
        QCOMPARE(state.status, signedOut ? SyncStatus::Offline : SyncStatus::Online);
        // A sign-out by the server leaves the spaces as they were.
        QCOMPARE(state.activeSpace, QStringLiteral("w1"));
        QCOMPARE(state.workspaces.size(), 1);
    }

    void buildsTheAddressAndHeaders_data() {
        QTest::addColumn<QString>("suffix"); // appended to the base address
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("expectedMethod");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GET with the token") << QString() << true << false << QByteArray() << QByteArray("GET")
                                            << QByteArray("Bearer tok-123") << QByteArray();
        // The base then ends in a slash and the path begins with one; the server must still see
        // /api/auth/me and not //api/auth/me.
        QTest::newRow("trailing slash of the base dropped")
            << QStringLiteral("/") << true << false << QByteArray() << QByteArray("GET") << QByteArray("Bearer tok-123")
            << QByteArray();
        // The session does hold a token here, so the empty authorization shows that turning auth
        // off keeps it from being sent.
        QTest::newRow("POST by its body, without auth")
            << QString() << false << true << QByteArray() << QByteArray("POST") << QByteArray()
            << QByteArray("{\"email\":\"g@x.it\"}");
        QTest::newRow("given method wins") << QString() << true << true << QByteArray("PATCH") << QByteArray("PATCH")
                                           << QByteArray("Bearer tok-123") << QByteArray("{\"email\":\"g@x.it\"}");
    }

    void buildsTheAddressAndHeaders() {
        QFETCH(QString, suffix);
        QFETCH(bool, auth);
        QFETCH(bool, withBody);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, expectedMethod);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, body);
        Fixture fixture;
        fixture.session.update([&](CloudState& state) { state.serverUrl += suffix; });
        fixture.responder.script({{200, {}}});
        ApiOptions options;
        options.auth = auth;
        options.method = method;
        if (withBody)
            options.body = QJsonObject{{QStringLiteral("email"), QStringLiteral("g@x.it")}};
        fixture.request(QStringLiteral("/api/auth/me"), options);
        QVERIFY(fixture.settle());

        QCOMPARE(fixture.responder.received().size(), 1);
        const Received& request = fixture.responder.received().first();
        QCOMPARE(request.path, QByteArray("/api/auth/me"));
        QCOMPARE(request.method, expectedMethod);
        // Sent with each request, even a GET that has no body.
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // A missing header reads as empty, which is what the row without auth expects.
        QCOMPARE(request.headers.value("authorization"), authorization);
        QCOMPARE(request.body, body);
    }

    void sendsAnyJsonValueAsTheBody() {
        Fixture fixture;
        fixture.responder.script({{200, {}}});
        ApiOptions options;
        // A bare string is a valid JSON value: it is sent in quotes, with its inner quotes
        // escaped.
        options.body = QJsonValue(QStringLiteral("testo \"citato\""));
        fixture.request(QStringLiteral("/api/x"), options);
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.responder.received().first().body, QByteArray("\"testo \\\"citato\\\"\""));
    }

    void anotherServerAddressReplacesTheStoredOne() {
        Fixture fixture;
        ScriptedResponder other;
        other.script({{200, json({{QStringLiteral("version"), QStringLiteral("1")}})}});
        ApiOptions options;
        // The trailing slash is dropped from an address given in the options as well.
        options.serverUrl = other.url() + QStringLiteral("/");
        fixture.request(QStringLiteral("/api/health"), options);
        QVERIFY(fixture.settle());
        QCOMPARE(other.received().size(), 1);
        QCOMPARE(fixture.responder.received().size(), 0);
        QCOMPARE(fixture.object()->value(QStringLiteral("version")).toString(), QStringLiteral("1"));
    }

    void unreachableServerRetriesThenGivesTheNetworkError_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QList<qint64>>("waits");
        // Waits are longer when no answer comes at all: 2500 ms times the attempt, against 2000 ms
        // after a transient status. The number of attempts is the same, four for GET and two for
        // POST.
        QTest::newRow("GET: four attempts") << QByteArray("GET") << QList<qint64>{2500, 5000, 7500};
        QTest::newRow("POST: two attempts") << QByteArray("POST") << QList<qint64>{2500};
    }

    void unreachableServerRetriesThenGivesTheNetworkError() {
        QFETCH(QByteArray, method);
        QFETCH(QList<qint64>, waits);
        Fixture fixture;
        // A port that was free a moment ago: nothing answers there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        fixture.session.update(
            [&](CloudState& state) { state.serverUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort); });
        ApiOptions options;
        options.method = method;
        fixture.request(QStringLiteral("/api/auth/me"), options);
        QVERIFY(fixture.settle());

        QCOMPARE(fixture.scheduler.delays, waits);
        QVERIFY(fixture.error());
        QCOMPARE(fixture.error()->message, kUnreachableText);
        // Status 0 marks that there was no HTTP answer; the code "network" tells this case apart
        // from a server's refusal.
        QCOMPARE(fixture.error()->status, 0);
        QCOMPARE(fixture.error()->code, QStringLiteral("network"));
        // A lost connection says nothing about the session, so the user stays signed in.
        QVERIFY(fixture.session.state().token.has_value());
    }

    void silentServerCountsAsNotSent() {
        Fixture fixture;
        // This timeout runs in real time and not on the manual clock, so it is made short to keep
        // the test quick.
        fixture.api.setTransferTimeoutMs(50);
        // No server address is given, so the stored one is used. No script is set either, so the
        // responder takes the request and stays silent.
        fixture.request(QStringLiteral("/api/auth/logout"), ApiOptions{std::nullopt, "POST", QJsonObject(), true});
        QVERIFY(fixture.settle());
        // Both attempts reached the server and were recorded, yet the client treats them like an
        // unreachable server, with the same wait and error code.
        QCOMPARE(fixture.responder.received().size(), 2);
        QCOMPARE(fixture.scheduler.delays, QList<qint64>{2500});
        QCOMPARE(fixture.error()->code, QStringLiteral("network"));
    }

    void theTokenFollowsTheSessionBetweenAttempts() {
        Fixture fixture;
        fixture.responder.script({{503, {}}, {200, {}}});
        fixture.request(QStringLiteral("/api/auth/me"), {});
        // The first answer has come and the retry is waiting. The manual clock stands still until
        // settle(), so the token can be removed in between without a race.
        QTRY_COMPARE(fixture.scheduler.pendingCount(), 1);
        fixture.session.update([](CloudState& state) { state.token.reset(); });
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.responder.received().size(), 2);
        QCOMPARE(fixture.responder.received().at(0).headers.value("authorization"), QByteArray("Bearer tok-123"));
        // The headers are built anew for each attempt from the current session, so a token that
        // has been dropped is not sent again.
        QVERIFY(!fixture.responder.received().at(1).headers.contains("authorization"));
    }

    void unencryptedAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("unencrypted");
        QTest::newRow("http on the network") << QStringLiteral("http://velaro.example.com:8787") << true;
        QTest::newRow("http by address") << QStringLiteral("http://192.168.1.20:8787") << true;
        // QUrl turns the scheme into lower case, so the spelling makes no difference.
        QTest::newRow("HTTP upper case") << QStringLiteral("HTTP://velaro.example.com") << true;
        QTest::newRow("https") << QStringLiteral("https://velaro.example.com") << false;
        QTest::newRow("loopback v4") << QStringLiteral("http://127.0.0.1:8787") << false;
        QTest::newRow("loopback v4 other") << QStringLiteral("http://127.3.4.5") << false;
        QTest::newRow("loopback v6") << QStringLiteral("http://[::1]:8787") << false;
        QTest::newRow("localhost") << QStringLiteral("http://localhost:8787/") << false;
    }

    void unencryptedAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, unencrypted);
        QCOMPARE(travelsUnencrypted(QUrl(url)), unencrypted);
    }
};

// Network replies and the polling in settle() need a running event loop, which the core
// application provides without a GUI.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_apiclient.moc"
