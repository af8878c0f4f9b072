/*
 * Runs the server program as a child process and checks what can be seen from outside: exit code,
 * output, start line, files created and HTTP answers. Servers meant to stay up go through
 * startServerProcess and are then probed, mostly with health(); runs meant to end by themselves
 * use a plain QProcess and are waited for. Apart from the help test, each test builds its
 * environment from baseEnvironment() and works in a temporary directory of its own, so a .env file
 * or a default database does not carry over to another test.
 */
#include "ServerHarness.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

// The longest wait for an HTTP answer, in milliseconds: 30 seconds. An answer that comes earlier
// ends the wait at once.
constexpr int kStartGuardMs = 30000;

// Starts from an empty environment rather than the caller's, so VELARO_ settings or a DATABASE_URL
// in the shell that runs the tests are not copied in. Port 0 lets the system choose a free port.
QProcessEnvironment baseEnvironment() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("VELARO_LISTEN"), QStringLiteral("127.0.0.1:0"));
    return environment;
}

// QVERIFY returns from this helper only; the calling test goes on, with the failure recorded. The
// file is closed, and so flushed, on return, before the caller starts the program that reads it.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// GET /api/health on the given base address; the status (0 when nothing answered) and the body.
std::pair<int, QJsonObject> health(const QString& base) {
    QNetworkAccessManager network;
    // A proxy configured on the machine must not get between the test and the loopback address.
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(base + QStringLiteral("/api/health"))));
    // Matters for https only: the certificate made in tlsServesHttps is self-signed and would
    // otherwise end the request with an error.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, the answer or the timer, ends the loop. After a time-out or a failed
    // connection there is no status attribute, and toInt() turns that into 0.
    QTimer::singleShot(kStartGuardMs, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A body that is not a JSON object becomes an empty object, so callers see missing fields
    // rather than a parse error.
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    delete reply;
    return {status, body};
}

// Always plain http, even for a server set up for TLS; tlsServesHttps relies on that for its last
// check.
QString httpBase(const ServerProcess& started) {
    return QStringLiteral("http://127.0.0.1:%1").arg(started.port);
}

} // namespace

// The velaro-server program itself: its settings from the environment and from .env, --help, TLS.
class TestExecutable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    void helpListsEverySetting() {
        QProcess process;
        // No environment is set here, so the program inherits that of the test, and no server is
        // started: it must print and exit.
        process.start(QStringLiteral(VELARO_SERVER_BINARY), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        for (const char* setting :
             {"VELARO_LISTEN", "VELARO_SERVER_DATA", "DATABASE_URL", "VELARO_SIGNUP", "VELARO_TLS_CERT",
              "VELARO_TLS_KEY", "VELARO_TRUSTED_PROXY", "VELARO_MAX_BODY", "VELARO_MAX_SOCKET_MESSAGE",
              "VELARO_HEADER_TIMEOUT", "VELARO_BODY_TIMEOUT", "VELARO_IDLE_TIMEOUT",
              "VELARO_MAX_CONNECTIONS_PER_ADDRESS", "VELARO_REGISTRATIONS_PER_ADDRESS"})
            QVERIFY2(help.contains(QLatin1StringView(setting)), setting);
        QVERIFY(help.contains(u"velaro-server user add EMAIL NAME"));
        // The defaults are spelt out here and on the next lines, so changing one in the program
        // means changing it here as well.
        QVERIFY(help.contains(u"default: 16777216"));
        QVERIFY(help.contains(u"default: 127.0.0.1:8787"));
        QVERIFY(help.contains(u"default: ./velaro-server-data"));
        QVERIFY(help.contains(u"default: open"));
    }

    void servesOnTheConfiguredStorage() {
        QTemporaryDir work;
        const ScratchStorage storage;
        QProcessEnvironment environment = baseEnvironment();
        storage.apply(environment);
        const ServerProcess server = startServerProcess(work.path(), environment);
        QVERIFY2(server.port != 0, qPrintable(server.startLine));
        // The start line must name the backend that this test run was set up for, which shows that
        // the settings from storage.apply() were used.
        QVERIFY(server.startLine.contains(onPostgres() ? u"PostgreSQL" : u"SQLite"));
        const auto [status, body] = health(httpBase(server));
        QCOMPARE(status, 200);
        QCOMPARE(body.value(QStringLiteral("version")).toString(), QStringLiteral(VELARO_VERSION));
        // Only SQLite leaves a file to look for. Its directory is read back from the environment
        // that storage.apply() filled in.
        if (!onPostgres())
            QVERIFY(QFile::exists(QDir(environment.value(QStringLiteral("VELARO_SERVER_DATA")))
                                      .filePath(QStringLiteral("velaro.sqlite"))));
    }

    // Uses no ScratchStorage, so neither a database URL nor a data directory is set and the
    // program falls back to its default, even when the other tests run on PostgreSQL. The relative
    // default is resolved against the working directory, here the temporary one.
    void sqliteInTheWorkingDirectoryByDefault() {
        QTemporaryDir work;
        const ServerProcess server = startServerProcess(work.path(), baseEnvironment());
        QVERIFY2(server.port != 0, qPrintable(server.startLine));
        QCOMPARE(health(httpBase(server)).first, 200);
        QVERIFY(QFile::exists(work.filePath(QStringLiteral("velaro-server-data/velaro.sqlite"))));
    }

    void dotenvConfiguresAndTheEnvironmentWins() {
        QTemporaryDir work;
        // Covers the accepted forms in one file: a comment, an export prefix, a quoted value, an
        // empty line and a plain value.
        writeFile(work.filePath(QStringLiteral(".env")), "# team server\n"
                                                         "export VELARO_SIGNUP=\"closed\"\n"
                                                         "\n"
                                                         "VELARO_SERVER_DATA=./dati\n");
        QProcessEnvironment environment = baseEnvironment();
        {
            // The first run is confined to this block, so its ServerProcess is gone before the
            // second one starts on the same ./dati directory.
            const ServerProcess server = startServerProcess(work.path(), environment);
            QVERIFY2(server.port != 0, qPrintable(server.startLine));
            // Compared as a JSON value, because toBool() would give false for a missing field as
            // well and hide it.
            QCOMPARE(health(httpBase(server)).second.value(QStringLiteral("signup")), QJsonValue(false));
            QVERIFY(QFile::exists(work.filePath(QStringLiteral("dati/velaro.sqlite"))));
        }
        // The .env file still says closed, so sign-up can only be open now if the environment
        // takes precedence over the file.
        environment.insert(QStringLiteral("VELARO_SIGNUP"), QStringLiteral("open"));
        const ServerProcess server = startServerProcess(work.path(), environment);
        QCOMPARE(health(httpBase(server)).second.value(QStringLiteral("signup")), QJsonValue(true));
    }

    // Each row gives the text that the error must contain, a value to set in the environment and
    // the content of a .env file. An empty value sets no variable and an empty content writes no
    // file, so each row brings in its bad setting by one way only.
    void badSettingsStopTheStart_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("dotenv");
        QTest::newRow("sign-up neither open, invite nor closed")
            << QStringLiteral("VELARO_SIGNUP") << QStringLiteral("maybe") << QByteArray();
        QTest::newRow("listen without address")
            << QStringLiteral("VELARO_LISTEN") << QStringLiteral("8787") << QByteArray();
        // Well formed, but above 65535, the highest TCP port.
        QTest::newRow("listen on a port out of range")
            << QStringLiteral("VELARO_LISTEN") << QStringLiteral("127.0.0.1:70000") << QByteArray();
        QTest::newRow("database of another kind")
            << QStringLiteral("DATABASE_URL") << QStringLiteral("mysql://db/velaro") << QByteArray();
        // The URL has a user, a host and a port but no path, which is where the database name
        // would be.
        QTest::newRow("postgres without database")
            << QStringLiteral("DATABASE_URL") << QStringLiteral("postgres://user@db:5432") << QByteArray();
        // The key stays unset because baseEnvironment() does not contain it.
        QTest::newRow("certificate without key")
            << QStringLiteral("VELARO_TLS_CERT") << QStringLiteral("/tmp/cert.pem") << QByteArray();
        // A valid number, so it is the lower bound that refuses it and not the parsing.
        QTest::newRow("tiny body limit") << QStringLiteral("VELARO_MAX_BODY") << QStringLiteral("10") << QByteArray();
        QTest::newRow("tiny socket message limit")
            << QStringLiteral("VELARO_MAX_SOCKET_MESSAGE") << QStringLiteral("10") << QByteArray();
        QTest::newRow("time-out of no time")
            << QStringLiteral("VELARO_HEADER_TIMEOUT") << QStringLiteral("0") << QByteArray();
        QTest::newRow("time-out not a number")
            << QStringLiteral("VELARO_IDLE_TIMEOUT") << QStringLiteral("a minute") << QByteArray();
        QTest::newRow("no connections allowed")
            << QStringLiteral("VELARO_MAX_CONNECTIONS_PER_ADDRESS") << QStringLiteral("0") << QByteArray();
        QTest::newRow("no registrations allowed")
            << QStringLiteral("VELARO_REGISTRATIONS_PER_ADDRESS") << QStringLiteral("0") << QByteArray();
        QTest::newRow("registrations not a number")
            << QStringLiteral("VELARO_REGISTRATIONS_PER_ADDRESS") << QStringLiteral("many") << QByteArray();
        // An unknown name in .env must stop the start instead of being ignored; otherwise a typing
        // error would leave sign-up at its default, open.
        QTest::newRow("misspelt setting in .env")
            << QStringLiteral("VELARO_SINGUP") << QString() << QByteArray("VELARO_SINGUP=closed\n");
        // Here the expected text is a position and not a name. The first line is valid, so the
        // error must point to the second, counting from 1.
        QTest::newRow(".env line without =")
            << QStringLiteral(".env line 2") << QString() << QByteArray("VELARO_SIGNUP=open\nVELARO_SIGNUP closed\n");
    }

    void badSettingsStopTheStart() {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QByteArray, dotenv);
        QTemporaryDir work;
        if (!dotenv.isEmpty())
            writeFile(work.filePath(QStringLiteral(".env")), dotenv);
        QProcessEnvironment environment = baseEnvironment();
        // Replaces the value from baseEnvironment() where there is one, as in the rows for
        // VELARO_LISTEN.
        if (!value.isEmpty())
            environment.insert(setting, value);
        QProcess process;
        process.setWorkingDirectory(work.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELARO_SERVER_BINARY));
        // A server that accepted the setting would keep running, so the wait would time out and
        // fail here.
        QVERIFY(process.waitForFinished());
        // Code 2 stands for a bad setting or command line; a refused account gives 1, as the user
        // add tests show.
        QCOMPARE(process.exitCode(), 2);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.contains(setting), qPrintable(error));
        // The settings must be checked before any storage is created: a refused start leaves no
        // default data directory behind.
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("velaro-server-data"))));
    }

    // The operator adds an account from the command line; it signs in with the printed temporary password,
    // which it must change first.
    void userAddCreatesAnAccountWithATemporaryPassword() {
        QTemporaryDir work;
        const ScratchStorage storage;
        QProcessEnvironment environment = baseEnvironment();
        // Sign-up is closed to show that the command adds accounts regardless of it.
        environment.insert(QStringLiteral("VELARO_SIGNUP"), QStringLiteral("closed"));
        storage.apply(environment);
        // Each call is a process of its own in the same directory and environment, so only the
        // storage carries the account from one call to the next and on to the server.
        const auto run = [&](const QStringList& arguments) {
            QProcess process;
            process.setWorkingDirectory(work.path());
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(VELARO_SERVER_BINARY), arguments);
            process.waitForFinished();
            return std::tuple{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                              QString::fromUtf8(process.readAllStandardError())};
        };
        const auto [code, out, err] = run({QStringLiteral("user"), QStringLiteral("add"),
                                           QStringLiteral(" Ada@Example.com"), QStringLiteral("Ada Lovelace")});
        QCOMPARE(code, 0);
        // Anchored at both ends, so nothing else may be printed to standard output. The group
        // captures the password, which is used to sign in further down.
        static const QRegularExpression printed(
            QStringLiteral("^Account ada@example.com created\\. Temporary password, to be changed at the first "
                           "sign-in: (\\S+)\n$"));
        const QRegularExpressionMatch match = printed.match(out);
        QVERIFY2(match.hasMatch(), qPrintable(out + err));
        const QString temporary = match.captured(1);
        QVERIFY(temporary.size() >= 8);

        // The tidied form of the address must meet the account created from the untidy one. The
        // refusal goes to standard error, and no second password is issued.
        const auto [again, againOut, againErr] = run(
            {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ada@example.com"), QStringLiteral("Ada")});
        QCOMPARE(again, 1);
        QVERIFY2(againErr.contains(u"exists already"), qPrintable(againErr));
        QVERIFY(!againOut.contains(u"Temporary password"));

        const ServerProcess server = startServerProcess(work.path(), environment);
        QVERIFY2(server.port != 0, qPrintable(server.startLine));
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(httpBase(server) + QStringLiteral("/api/auth/login")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = network.post(
            request, QJsonDocument(QJsonObject{{QStringLiteral("email"), QStringLiteral("ada@example.com")},
                                               {QStringLiteral("password"), temporary}})
                         .toJson());
        // The reply advances only while events are processed, which this macro does as it waits;
        // health() uses a loop of its own for that.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kStartGuardMs);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QJsonObject user =
            QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("user")).toObject();
        QCOMPARE(user.value(QStringLiteral("name")).toString(), QStringLiteral("Ada Lovelace"));
        // A strict comparison with true: a missing field or a value of another type fails.
        QCOMPARE(user.value(QStringLiteral("mustChangePassword")), QJsonValue(true));
        delete reply;
    }

    // Two kinds of refusal: a command line of the wrong shape exits with 2 and the usage text,
    // while a well-formed command whose email or name is not accepted exits with 1 and the message
    // for that field.
    void userAddRefusesBadArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("no name") << QStringList{QStringLiteral("user"), QStringLiteral("add"),
                                                QStringLiteral("ada@example.com")}
                                 << 2 << QStringLiteral("expected user add EMAIL NAME");
        QTest::newRow("another command") << QStringList{QStringLiteral("user"), QStringLiteral("remove"),
                                                        QStringLiteral("ada@example.com"), QStringLiteral("Ada")}
                                         << 2 << QStringLiteral("expected user add EMAIL NAME");
        QTest::newRow("not an email") << QStringList{QStringLiteral("user"), QStringLiteral("add"),
                                                     QStringLiteral("ada"), QStringLiteral("Ada")}
                                      << 1 << QStringLiteral("Inserisci un indirizzo email valido.");
        // Two spaces are a present argument, so the command line has the right shape and it is the
        // name itself that is refused.
        QTest::newRow("blank name") << QStringList{QStringLiteral("user"), QStringLiteral("add"),
                                                   QStringLiteral("ada@example.com"), QStringLiteral("  ")}
                                    << 1 << QStringLiteral("Inserisci il tuo nome.");
    }

    void userAddRefusesBadArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QTemporaryDir work;
        QProcess process;
        process.setWorkingDirectory(work.path());
        // No storage is configured, so whatever the program might create lands in the temporary
        // directory.
        process.setProcessEnvironment(baseEnvironment());
        process.start(QStringLiteral(VELARO_SERVER_BINARY), arguments);
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), exitCode);
        const QString printed = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(printed.contains(error), qPrintable(printed));
        // Errors belong on standard error only, so a script that reads the output does not take a
        // message for a result.
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }

    void tlsServesHttps() {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty() || !QSslSocket::supportsSsl())
            VELARO_SKIP_WITHOUT(QStringLiteral("the openssl program and a TLS backend"));
        QTemporaryDir work;
        QProcess generate;
        generate.setWorkingDirectory(work.path());
        // Makes a self-signed certificate valid for one day. -nodes leaves the key without a
        // passphrase, so the server can load it unattended. The relative file names end up in the
        // working directory set above.
        generate.start(openssl,
                       {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                        QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("key.pem"),
                        QStringLiteral("-out"), QStringLiteral("cert.pem"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"), QStringLiteral("1")});
        QVERIFY(generate.waitForFinished());
        QCOMPARE(generate.exitCode(), 0);
        QProcessEnvironment environment = baseEnvironment();
        // Both settings are needed: a certificate without a key stops the start, as a row of
        // badSettingsStopTheStart checks.
        environment.insert(QStringLiteral("VELARO_TLS_CERT"), work.filePath(QStringLiteral("cert.pem")));
        environment.insert(QStringLiteral("VELARO_TLS_KEY"), work.filePath(QStringLiteral("key.pem")));
        const ServerProcess server = startServerProcess(work.path(), environment);
        QVERIFY2(server.startLine.contains(u"https://"), qPrintable(server.startLine));
        const auto [status, body] = health(QStringLiteral("https://127.0.0.1:%1").arg(server.port));
        QCOMPARE(status, 200);
        QCOMPARE(body.value(QStringLiteral("signup")), QJsonValue(true));
        // Plain http on the TLS port must get no HTTP answer at all, which health() reports as
        // status 0.
        QCOMPARE(health(httpBase(server)).first, 0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed, while the event loop that the
// network classes depend on is there.
QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
