/*
 * Checks the account API of a real server over loopback HTTP: registration, sign-in, tokens,
 * password changes, limits on guessing, and the refusal of bad bodies and characters. The init and
 * cleanup slots give each test, and each data row, a server on storage of its own. A test that
 * needs other settings calls start() again, which keeps the storage, so accounts, tokens and
 * invite codes made before the restart still work. Time limits are reached by moving the server's
 * manual clock, not by waiting. Tests that act as several clients first restart with loopback as
 * trusted proxy and then set the forwarded address.
 */
#include "ServerHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

// QTest keeps table values by their meta-type, so SignupMode needs this to be a column of
// signupByInvite_data. The macro has to stand outside any namespace and ahead of the first use of
// the type in a table.
Q_DECLARE_METATYPE(SignupMode)

namespace {

const QString kRegister = QStringLiteral("/api/auth/register");
const QString kLogin = QStringLiteral("/api/auth/login");
// A GET here with a token also serves the tests as the probe of a session: 200 while the token is
// good, 401 once it is refused.
const QString kMe = QStringLiteral("/api/auth/me");
const QString kPassword = QStringLiteral("/api/auth/password");

// Passes both texts on untouched, so a test can send capitals, blanks or an empty password and see
// what the server makes of them.
QJsonObject credentials(const QString& email, const QString& password) {
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

// Gives an empty object when the reply has no user, so a missing user shows up as a failed
// comparison of its fields.
QJsonObject userOf(const Reply& reply) {
    return reply.json.value(QStringLiteral("user")).toObject();
}

} // namespace

// Accounts over HTTP: registration, sign-in, tokens, password change and the limits on guessing.
class TestAccounts : public QObject {
    Q_OBJECT

private:
    // Set by init() and reset by cleanup(), so it is null outside a running test.
    std::unique_ptr<TestServer> m_server;

    // Must not be called from a _data function: QTest runs those before init(), when there is no
    // server yet. That is why the tables hold placeholders such as {code} or {id}, which the test
    // body fills in.
    TestServer& server() { return *m_server; }
    // A real sign-in that takes part in the limits: a wrong password adds to the failure counts,
    // and a right one clears those of the account at this address. The test slot of the same name
    // takes no arguments, and that tells the two apart.
    Reply login(const QString& email, const QString& password) {
        return server().call("POST", kLogin, credentials(email, password));
    }

private Q_SLOTS:
    // The check sits here because a skip in initTestCase leaves out the whole run, before init()
    // tries to start a server without a database.
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    // Starts with the default settings, under which sign-up is open. When the start fails, the
    // macro fails init() and QTest does not run the test function of that row.
    void init() {
        m_server = std::make_unique<TestServer>();
        VELARO_START_SERVER(server());
    }

    // Runs after a failed test too, so the server and its scratch storage are gone before the next
    // init().
    void cleanup() { m_server.reset(); }

    void healthTellsVersionSignupAndAssistant() {
        Reply health = server().call("GET", QStringLiteral("/api/health"));
        QCOMPARE(health.status, 200);
        // The expected text is compiled into the test, so the test and the server code have to be
        // built with the same version.
        QCOMPARE(health.json.value(QStringLiteral("version")).toString(), QStringLiteral(VELARO_VERSION));
        QCOMPARE(health.json.value(QStringLiteral("signup")), QJsonValue(true));
        QCOMPARE(health.json.value(QStringLiteral("ai")), QJsonValue(true));

        // start() returns the reason of a failure, so an empty optional means the server is up.
        // The same reading holds for the other QVERIFY(!...start(...)) lines.
        QVERIFY(!server().start([](ServerConfig& config) { config.signup = SignupMode::Closed; }));
        health = server().call("GET", QStringLiteral("/api/health"));
        QCOMPARE(health.json.value(QStringLiteral("signup")), QJsonValue(false));
        // The fields are well formed, so the 403 can come from the closed sign-up alone and not
        // from the checks on the input.
        const Reply refused = server().call("POST", kRegister,
                                            {{QStringLiteral("name"), QStringLiteral("Ada")},
                                             {QStringLiteral("email"), QStringLiteral("ada@example.com")},
                                             {QStringLiteral("password"), QStringLiteral("segreta-123")}});
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.code(), QStringLiteral("forbidden"));
    }

    // With sign-up by invite, an account is made only with a valid code, and it joins that code's workspace.
    void signupByInvite_data() {
        // The codes do not exist yet when the table is built, so the rows name them by
        // placeholder: {code} and {lower} stand for one code with two uses, {spent} for one
        // without uses left.
        QTest::addColumn<SignupMode>("mode");
        QTest::addColumn<QString>("code"); // {code}: a valid one; {spent}: one used up
        QTest::addColumn<int>("status");
        QTest::newRow("invite only, valid code") << SignupMode::Invite << QStringLiteral("{code}") << 201;
        QTest::newRow("invite only, code in lower case") << SignupMode::Invite << QStringLiteral("{lower}") << 201;
        QTest::newRow("invite only, no code") << SignupMode::Invite << QString() << 403;
        QTest::newRow("invite only, unknown code") << SignupMode::Invite << QStringLiteral("ZZZZ-0000") << 404;
        QTest::newRow("invite only, used-up code") << SignupMode::Invite << QStringLiteral("{spent}") << 404;
        QTest::newRow("open, valid code") << SignupMode::Open << QStringLiteral("{code}") << 201;
        QTest::newRow("open, no code") << SignupMode::Open << QString() << 201;
        // A valid code does not open a closed server: the mode is stronger than the invite.
        QTest::newRow("closed, valid code") << SignupMode::Closed << QStringLiteral("{code}") << 403;
    }

    // Works in two phases. The owner, the workspace and the codes are made while sign-up is open,
    // then the server starts again in the mode of the row on the same storage. Each row checks the
    // status, whether an account came out of it, and how many uses the valid code has left.
    void signupByInvite() {
        QFETCH(SignupMode, mode);
        QFETCH(QString, code);
        QFETCH(int, status);
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        // Gives the code of a new invite for that many uses, or an empty string when the reply
        // does not hold one.
        const auto createCode = [&](int uses) {
            return server()
                .call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(workspace),
                      {{QStringLiteral("uses"), uses}}, owner.token)
                .json.value(QStringLiteral("invite"))
                .toObject()
                .value(QStringLiteral("code"))
                .toString();
        };
        // Two uses make the outcome readable: 1 left means the registration took one, 2 left means
        // it took none. With a single use, a used code and a missing one would look the same.
        const QString valid = createCode(2);
        const QString spent = createCode(1);
        // This account takes the single use of the second code, through the accept call rather
        // than by registering.
        const Account first = server().registerAccount();
        QCOMPARE(
            server()
                .call("POST", QStringLiteral("/api/invites/accept"), {{QStringLiteral("code"), spent}}, first.token)
                .status,
            200);
        // QFETCH made a copy, so the table itself stays as it is. A code without a placeholder
        // passes through unchanged, and an empty one stays empty.
        code.replace(QStringLiteral("{code}"), valid)
            .replace(QStringLiteral("{lower}"), valid.toLower())
            .replace(QStringLiteral("{spent}"), spent);
        // Has to come after the set-up above, since registerAccount() registers without a code and
        // would be refused in the invite and closed modes.
        QVERIFY(!server().start([mode](ServerConfig& config) { config.signup = mode; }));

        const Reply health = server().call("GET", QStringLiteral("/api/health"));
        // The signup flag is true in open mode alone. Under invite it is false as well, and
        // signupMode is what tells invite from closed.
        QCOMPARE(health.json.value(QStringLiteral("signup")), QJsonValue(mode == SignupMode::Open));
        QCOMPARE(health.json.value(QStringLiteral("signupMode")).toString(), signupModeName(mode));

        QJsonObject body{{QStringLiteral("name"), QStringLiteral("Ada")},
                         {QStringLiteral("email"), QStringLiteral("ada@example.com")},
                         {QStringLiteral("password"), QStringLiteral("segreta-123")}};
        // Without a code the field is left out of the body, not sent as an empty text.
        if (!code.isEmpty())
            body.insert(QStringLiteral("invite"), code);
        const Reply reply = server().call("POST", kRegister, body);
        QCOMPARE(reply.status, status);
        // The owner's token dates from before the restart, so this also relies on sessions being
        // kept in the storage.
        const QJsonArray invites =
            server()
                .call("GET", QStringLiteral("/api/workspaces/%1/invites").arg(workspace), {}, owner.token)
                .json.value(QStringLiteral("invites"))
                .toArray();
        // Reads the first invite listed, which is expected to be the code with two uses. An empty
        // list counts as 0, which matches neither of the expected values, 2 and 1, and so fails
        // the test.
        const int usesLeft =
            invites.isEmpty() ? 0 : invites.first().toObject().value(QStringLiteral("usesLeft")).toInt();
        // A refused registration must leave no trace: signing in with its email fails, and the
        // valid code still has both uses. For the closed server with a valid code this shows that
        // the code is not spent on the way to the 403.
        if (status != 201) {
            QCOMPARE(login(QStringLiteral("ada@example.com"), QStringLiteral("segreta-123")).status, 401);
            QCOMPARE(usesLeft, 2);
            if (status == 403 && mode == SignupMode::Invite)
                QCOMPARE(reply.error(), QStringLiteral("Su questo server ci si registra solo con un codice invito."));
            if (status == 404)
                QCOMPARE(reply.error(), QStringLiteral("Codice invito non valido o scaduto."));
            return;
        }
        // The list in the registration reply has to equal what a later request tells, so a client
        // can use either one.
        const QJsonArray joined = reply.json.value(QStringLiteral("workspaces")).toArray();
        const QString token = reply.json.value(QStringLiteral("token")).toString();
        QCOMPARE(server().call("GET", kMe, {}, token).json.value(QStringLiteral("workspaces")).toArray(), joined);
        // Open sign-up without a code makes an account that belongs to no workspace and leaves the
        // invite alone.
        if (code.isEmpty()) {
            QVERIFY(joined.isEmpty());
            QCOMPARE(usesLeft, 2);
            return;
        }
        // With a code, registering and joining are one step: one workspace, the role of a plain
        // member, and one of the two uses gone.
        QCOMPARE(joined.size(), 1);
        QCOMPARE(joined.first().toObject().value(QStringLiteral("id")).toString(), workspace);
        QCOMPARE(joined.first().toObject().value(QStringLiteral("role")).toString(), QStringLiteral("member"));
        QCOMPARE(usesLeft, 1);
    }

    // Registrations are limited per client address and hour, 20 unless the operator sets another number.
    void registrationsPerAddressAreLimited_data() {
        QTest::addColumn<int>("configured"); // 0: the default
        QTest::addColumn<int>("limit");
        QTest::newRow("default") << 0 << 20;
        QTest::newRow("raised by the operator") << 45 << 45;
        QTest::newRow("lowered by the operator") << 3 << 3;
    }

    // Fills the allowance of one address exactly, then checks the refusal, the independence of a
    // second address, and the release after an hour.
    void registrationsPerAddressAreLimited() {
        QFETCH(int, configured);
        QFETCH(int, limit);
        QVERIFY(!server().start([configured](ServerConfig& config) {
            // The test's own requests come from loopback. Naming loopback as the trusted proxy
            // makes the server take the client address from X-Forwarded-For, which
            // setForwardedFor() fills in.
            config.trustedProxy = QHostAddress::LocalHost;
            if (configured > 0)
                config.registrationsPerAddress = configured;
        }));
        server().setForwardedFor(QStringLiteral("203.0.113.7"));
        // registerAccount() uses a new email each time, so no registration fails as a duplicate
        // and exactly `limit` of them count for this address.
        for (int i = 0; i < limit; ++i)
            QVERIFY(!server().registerAccount().id.isEmpty());
        const auto registerAda = [&] {
            return server().call("POST", kRegister,
                                 {{QStringLiteral("name"), QStringLiteral("Ada")},
                                  {QStringLiteral("email"), QStringLiteral("ada@example.com")},
                                  {QStringLiteral("password"), QStringLiteral("segreta-123")}});
        };
        // One past the limit: with 3 configured, the fourth registration is the first refused.
        const Reply limited = registerAda();
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.code(), QStringLiteral("rate_limited"));
        // The manual clock has not moved since the first registration, so the wait is the full
        // hour in seconds.
        QCOMPARE(limited.retryAfter, QByteArray("3600"));
        // A 401 and not a 429: the refused registration made no account, and the limit on
        // registrations does not stop sign-ins from the same address.
        QCOMPARE(login(QStringLiteral("ada@example.com"), QStringLiteral("segreta-123")).status, 401);
        server().setForwardedFor(QStringLiteral("198.51.100.20"));
        QVERIFY(!server().registerAccount().id.isEmpty());
        server().setForwardedFor(QStringLiteral("203.0.113.7"));
        // One hour in milliseconds, exactly the announced 3600 seconds. The same request must pass
        // at that very moment, not only after it.
        server().clock().advance(60 * 60 * 1000);
        QCOMPARE(registerAda().status, 201);
    }

    // Registration tidies the input before storing it: blanks around the name go and runs inside
    // it shrink to one, while the email is trimmed and put in lower case. The reply already
    // carries a working token, so no sign-in has to follow.
    void registerSignsInAndMeAnswers() {
        const Reply created = server().call("POST", kRegister,
                                            {{QStringLiteral("name"), QStringLiteral("  Ada   Lovelace ")},
                                             {QStringLiteral("email"), QStringLiteral(" Ada@Example.COM ")},
                                             {QStringLiteral("password"), QStringLiteral("segreta-123")}});
        QCOMPARE(created.status, 201);
        const QString token = created.json.value(QStringLiteral("token")).toString();
        // Sixteen characters, a dot, then 43 more, with nothing around them. The part before the
        // dot is the session id, which tokenRefused() cuts out to build a token with a wrong
        // secret.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{16}\\.[A-Za-z0-9_-]{43}$")).match(token).hasMatch());
        const QJsonObject user = userOf(created);
        QCOMPARE(user.value(QStringLiteral("name")).toString(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(user.value(QStringLiteral("email")).toString(), QStringLiteral("ada@example.com"));
        QCOMPARE(user.value(QStringLiteral("mustChangePassword")), QJsonValue(false));
        QVERIFY(!user.value(QStringLiteral("id")).toString().isEmpty());
        // Compared as a JSON value, so the field has to be there as an empty array. A missing
        // field would be undefined and fail.
        QCOMPARE(created.json.value(QStringLiteral("workspaces")), QJsonValue(QJsonArray()));

        const Reply me = server().call("GET", kMe, {}, token);
        QCOMPARE(me.status, 200);
        // The whole objects are compared, so a field that one of the two replies lacks fails the
        // test as well.
        QCOMPARE(userOf(me), user);
        QCOMPARE(me.json.value(QStringLiteral("workspaces")), QJsonValue(QJsonArray()));
    }

    void registerRefusesBadInput_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // Builds the bytes of the request rather than an object, so that bodies which are not JSON
        // objects fit in the same column.
        const auto body = [](const QString& name, const QString& email, const QString& password) {
            return QJsonDocument(QJsonObject{{QStringLiteral("name"), name},
                                             {QStringLiteral("email"), email},
                                             {QStringLiteral("password"), password}})
                .toJson();
        };
        // Each row built with the helper spoils one field and keeps the other two valid, which
        // ties the expected message to that field.
        const QString email = QStringLiteral("ada@example.com");
        const QString password = QStringLiteral("segreta-123");
        QTest::newRow("blank name") << body(QStringLiteral("   "), email, password)
                                    << QStringLiteral("Inserisci il tuo nome.");
        // One character past the maximum of 80 that the message names.
        QTest::newRow("name of 81 characters")
            << body(QString(81, u'a'), email, password) << QStringLiteral("Il nome è troppo lungo (max 80 caratteri).");
        QTest::newRow("email without domain") << body(QStringLiteral("Ada"), QStringLiteral("ada@"), password)
                                              << QStringLiteral("Inserisci un indirizzo email valido.");
        QTest::newRow("email with a blank") << body(QStringLiteral("Ada"), QStringLiteral("a da@example.com"), password)
                                            << QStringLiteral("Inserisci un indirizzo email valido.");
        // One character short of the minimum of 8.
        QTest::newRow("password of 7 characters") << body(QStringLiteral("Ada"), email, QStringLiteral("1234567"))
                                                  << QStringLiteral("La password deve avere almeno 8 caratteri.");
        QTest::newRow("password of 201 characters")
            << body(QStringLiteral("Ada"), email, QString(201, u'x')) << QStringLiteral("La password è troppo lunga.");
        QTest::newRow("body not JSON") << QByteArray("name=Ada") << QStringLiteral("Richiesta non valida.");
        QTest::newRow("body a JSON array") << QByteArray("[1,2]") << QStringLiteral("Richiesta non valida.");
        // A name that is a number is treated like a missing one, so the message is the same as for
        // a blank name. Email and password are valid here, so neither can be the cause.
        QTest::newRow("fields of the wrong type")
            << QByteArray("{\"name\":1,\"email\":\"ada@example.com\",\"password\":\"segreta-123\"}")
            << QStringLiteral("Inserisci il tuo nome.");
    }

    void registerRefusesBadInput() {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Sent as raw bytes, because call() takes an object and could not carry the malformed
        // rows.
        const Reply reply = server().callRaw("POST", kRegister, body);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.code(), QStringLiteral("invalid"));
        QCOMPARE(reply.error(), error);
        QCOMPARE(login(QStringLiteral("ada@example.com"), QStringLiteral("segreta-123")).status, 401);
    }

    void duplicateEmailIsRefusedWhateverItsCase() {
        const Account first = server().registerAccount();
        const Reply again = server().call("POST", kRegister,
                                          {{QStringLiteral("name"), QStringLiteral("Altro")},
                                           {QStringLiteral("email"), first.email.toUpper()},
                                           {QStringLiteral("password"), QStringLiteral("altra-password")}});
        QCOMPARE(again.status, 409);
        QCOMPARE(again.code(), QStringLiteral("conflict"));
        QCOMPARE(again.error(), QStringLiteral("Esiste già un account con questa email."));
        // The first account keeps its password.
        QCOMPARE(login(first.email, first.password).status, 200);
        // The refused request carried this password, which must not have replaced the first one.
        QCOMPARE(login(first.email, QStringLiteral("altra-password")).status, 401);
    }

    // The rows rely on the address that registerAccount() gives to the first account of a new
    // server, since no account exists yet when the table is built.
    void login_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("right password") << QStringLiteral("persona1@example.com") << QStringLiteral("segreta-123")
                                        << 200 << QString();
        // The email is tidied at sign-in as it is at registration. The row with a trailing blank
        // shows the opposite for passwords, which count character by character.
        QTest::newRow("email in capitals, with blanks")
            << QStringLiteral("  PERSONA1@example.com ") << QStringLiteral("segreta-123") << 200 << QString();
        QTest::newRow("wrong password") << QStringLiteral("persona1@example.com") << QStringLiteral("segreta-124")
                                        << 401 << QStringLiteral("invalid");
        QTest::newRow("password with a trailing blank")
            << QStringLiteral("persona1@example.com") << QStringLiteral("segreta-123 ") << 401
            << QStringLiteral("invalid");
        QTest::newRow("unknown email") << QStringLiteral("nessuno@example.com") << QStringLiteral("segreta-123") << 401
                                       << QStringLiteral("invalid");
        // An empty password is refused as a bad request with 400, not as a wrong guess with 401.
        QTest::newRow("empty password") << QStringLiteral("persona1@example.com") << QString() << 400
                                        << QStringLiteral("invalid");
    }

    void login() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const Account account = server().registerAccount();
        // Guards the table: if the harness numbered its accounts differently, the rows would test
        // an unknown email, and this line says so first.
        QCOMPARE(account.email, QStringLiteral("persona1@example.com"));
        const Reply reply = login(email, password);
        QCOMPARE(reply.status, status);
        if (status != 200) {
            QCOMPARE(reply.code(), code);
            QVERIFY(!reply.json.contains(QStringLiteral("token")));
            return;
        }
        const QString token = reply.json.value(QStringLiteral("token")).toString();
        // Each sign-in opens a session of its own, with a token that differs from the one given at
        // registration.
        QVERIFY(token != account.token);
        QCOMPARE(userOf(reply).value(QStringLiteral("id")).toString(), account.id);
        QVERIFY(reply.json.value(QStringLiteral("workspaces")).isArray());
        QCOMPARE(server().call("GET", kMe, {}, token).status, 200);
    }

    // Compares the complete JSON of both replies, not just the message, so that no field reveals
    // whether an email has an account.
    void wrongPasswordAndUnknownEmailReadAlike() {
        const Account account = server().registerAccount();
        const Reply wrong = login(account.email, QStringLiteral("sbagliata-1"));
        const Reply unknown = login(QStringLiteral("nessuno@example.com"), QStringLiteral("sbagliata-1"));
        QCOMPARE(wrong.status, unknown.status);
        QCOMPARE(wrong.json, unknown.json);
        QCOMPARE(wrong.error(), QStringLiteral("Email o password non corretti."));
    }

    void tokenRefused_data() {
        QTest::addColumn<QByteArray>("authorization");
        // An empty value makes send() leave the header out altogether.
        QTest::newRow("no header") << QByteArray();
        QTest::newRow("not bearer") << QByteArray("Basic YWRhOnNlZ3JldGE=");
        QTest::newRow("garbage") << QByteArray("Bearer nonsense");
        QTest::newRow("well formed but unknown")
            << QByteArray("Bearer AAAAAAAAAAAAAAAA.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        // Filled in with the session id of a real token.
        QTest::newRow("known session, wrong secret")
            << QByteArray("Bearer {id}.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    }

    void tokenRefused() {
        QFETCH(QByteArray, authorization);
        const Account account = server().registerAccount();
        // Takes the text before the first dot as the session id, so the last row finds a real
        // session and fails on the secret alone. The other rows have no {id} and stay as they are.
        authorization.replace("{id}", account.token.section(u'.', 0, 0).toLatin1());
        const Reply reply = server().send("GET", kMe, {}, authorization);
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.code(), QStringLiteral("unauthorized"));
        QCOMPARE(reply.error(), QStringLiteral("Sessione scaduta: accedi di nuovo."));
        // A wrong secret for a known session must not end that session: the real token still
        // works.
        QCOMPARE(server().call("GET", kMe, {}, account.token).status, 200);
    }

    void logoutRevokesOnlyItsToken() {
        const Account account = server().registerAccount();
        const QString second = login(account.email, account.password).json.value(QStringLiteral("token")).toString();
        QCOMPARE(server().call("POST", QStringLiteral("/api/auth/logout"), {}, account.token).status, 200);
        const Reply revoked = server().call("GET", kMe, {}, account.token);
        QCOMPARE(revoked.status, 401);
        QCOMPARE(revoked.code(), QStringLiteral("unauthorized"));
        // Signing out needs a live session itself, so doing it twice with the same token gives
        // 401.
        QCOMPARE(server().call("POST", QStringLiteral("/api/auth/logout"), {}, account.token).status, 401);
        QCOMPARE(server().call("GET", kMe, {}, second).status, 200);
    }

    void passwordChangeRefusals_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("error");
        QTest::newRow("no current password")
            << QString() << QStringLiteral("nuova-password") << QStringLiteral("Inserisci la password attuale.");
        QTest::newRow("wrong current password") << QStringLiteral("sbagliata-1") << QStringLiteral("nuova-password")
                                                << QStringLiteral("La password attuale non è corretta.");
        QTest::newRow("new password too short") << QStringLiteral("segreta-123") << QStringLiteral("corta")
                                                << QStringLiteral("La password deve avere almeno 8 caratteri.");
        QTest::newRow("new password equal to the current one")
            << QStringLiteral("segreta-123") << QStringLiteral("segreta-123")
            << QStringLiteral("La nuova password deve essere diversa da quella attuale.");
    }

    // The refusals answer 400, the wrong current password included, while 401 is kept for a token
    // that is refused. After each one the old password and the session must work as before.
    void passwordChangeRefusals() {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, error);
        const Account account = server().registerAccount();
        const Reply reply = server().call(
            "POST", kPassword, {{QStringLiteral("current"), current}, {QStringLiteral("next"), next}}, account.token);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.code(), QStringLiteral("invalid"));
        QCOMPARE(reply.error(), error);
        QCOMPARE(login(account.email, account.password).status, 200);
        QCOMPARE(server().call("GET", kMe, {}, account.token).status, 200);
    }

    // Uses two sessions of one account. The one that changes the password keeps its token, and the
    // other is revoked at once, so its device has to sign in with the new password.
    void passwordChangeSignsOutOtherDevices() {
        const Account account = server().registerAccount();
        const QString other = login(account.email, account.password).json.value(QStringLiteral("token")).toString();
        const Reply changed = server().call(
            "POST", kPassword,
            {{QStringLiteral("current"), account.password}, {QStringLiteral("next"), QStringLiteral("nuova-password")}},
            account.token);
        QCOMPARE(changed.status, 200);
        QCOMPARE(userOf(changed).value(QStringLiteral("mustChangePassword")), QJsonValue(false));
        QCOMPARE(server().call("GET", kMe, {}, account.token).status, 200);
        QCOMPARE(server().call("GET", kMe, {}, other).status, 401);
        QCOMPARE(login(account.email, account.password).status, 401);
        QCOMPARE(login(account.email, QStringLiteral("nuova-password")).status, 200);
    }

    void eleventhWrongPasswordIsRateLimited() {
        const Account account = server().registerAccount();
        // Shares the client address with the first account, so it shows that the lock belongs to
        // the account and not to the address.
        const Account neighbour = server().registerAccount();
        // The clock stands still during the loop, so the ten failures fall in the same window. Ten
        // are answered with 401, and the eleventh is the first to get 429.
        for (int attempt = 1; attempt <= 10; ++attempt)
            QCOMPARE(login(account.email, QStringLiteral("tentativo-%1").arg(attempt)).status, 401);
        const Reply limited = login(account.email, QStringLiteral("tentativo-11"));
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.code(), QStringLiteral("rate_limited"));
        QCOMPARE(limited.error(), QStringLiteral("Troppi tentativi: riprova tra 15 minuti."));
        QCOMPARE(limited.retryAfter, QByteArray("900"));
        // While locked even the right password is not checked; another account from the same address is.
        QCOMPARE(login(account.email, account.password).status, 429);
        QCOMPARE(login(neighbour.email, neighbour.password).status, 200);

        // After 14 of the 15 minutes the lock still holds. The attempt made then must not lengthen
        // it, because one more minute, 15 in total, has to be enough.
        server().clock().advance(14 * 60 * 1000);
        QCOMPARE(login(account.email, account.password).status, 429);
        server().clock().advance(60 * 1000);
        QCOMPARE(login(account.email, account.password).status, 200);
    }

    // Guesses sent all at once are counted while their hashes are still being checked.
    void parallelGuessesCannotSlipPastTheLimit() {
        const Account account = server().registerAccount();
        QList<QJsonObject> guesses;
        for (int guess = 0; guess < 15; ++guess)
            guesses.append(credentials(account.email, QStringLiteral("tentativo-%1").arg(guess)));
        // Fifteen guesses at once have to split into ten 401 and five 429. Only the counts are
        // compared, since which request comes first is not fixed. If failures were counted only
        // after the hash check, more than ten could get through.
        const QList<int> statuses = server().postConcurrently(kLogin, guesses);
        QCOMPARE(statuses.count(401), 10);
        QCOMPARE(statuses.count(429), 5);
    }

    // Nine failures, a success, then ten more failures that all still get 401. Without the
    // clearing, the second of those ten would already be refused, because 9 + 1 reaches the limit
    // of 10.
    void successClearsTheAccountsFailures() {
        const Account account = server().registerAccount();
        for (int attempt = 1; attempt <= 9; ++attempt)
            QCOMPARE(login(account.email, QStringLiteral("tentativo-%1").arg(attempt)).status, 401);
        QCOMPARE(login(account.email, account.password).status, 200);
        for (int attempt = 1; attempt <= 10; ++attempt)
            QCOMPARE(login(account.email, QStringLiteral("ancora-%1").arg(attempt)).status, 401);
        QCOMPARE(login(account.email, account.password).status, 429);
    }

    // Guesses at the current password feed the same count as sign-ins. After ten of them the right
    // password is refused at sign-in too, although no sign-in has failed.
    void wrongCurrentPasswordsAreRateLimitedToo() {
        const Account account = server().registerAccount();
        const QJsonObject guess{{QStringLiteral("current"), QStringLiteral("indovina-1")},
                                {QStringLiteral("next"), QStringLiteral("nuova-password")}};
        for (int attempt = 1; attempt <= 10; ++attempt)
            QCOMPARE(server().call("POST", kPassword, guess, account.token).status, 400);
        QCOMPARE(server().call("POST", kPassword, guess, account.token).status, 429);
        QCOMPARE(login(account.email, account.password).status, 429);
    }

    void oneAddressGuessingAtManyAccountsIsRateLimited() {
        QList<Account> accounts;
        // Six accounts spread 50 failures as 9, 9, 8, 8, 8 and 8, below the ten that lock an
        // account. With fewer accounts the limit per account would answer first and hide the one
        // per address.
        for (int i = 0; i < 6; ++i)
            accounts.append(server().registerAccount());
        // 50 failures, never ten in a row on one account.
        for (int failure = 0; failure < 50; ++failure)
            QCOMPARE(login(accounts.at(failure % 6).email, QStringLiteral("tentativo-%1").arg(failure)).status, 401);
        // This account has no failures at all, so its 429 can come from the address alone.
        const Account fresh = server().registerAccount();
        QCOMPARE(login(fresh.email, fresh.password).status, 429);
    }

    // Guessing from one address locks that address out of the account, never the owner at another address.
    void failuresCountPerAccountAndAddress() {
        QVERIFY(!server().start([](ServerConfig& config) { config.trustedProxy = QHostAddress::LocalHost; }));
        const Account account = server().registerAccount();
        // From here on, requests count as coming from this address, whose ten failures lock it out
        // of the account.
        server().setForwardedFor(QStringLiteral("203.0.113.7"));
        for (int attempt = 1; attempt <= 10; ++attempt)
            QCOMPARE(login(account.email, QStringLiteral("tentativo-%1").arg(attempt)).status, 401);
        QCOMPARE(login(account.email, account.password).status, 429);
        server().setForwardedFor(QStringLiteral("198.51.100.20"));
        // The success clears the failures of its own address only: back at the first address, the
        // next sign-in is still refused.
        QCOMPARE(login(account.email, account.password).status, 200);
        server().setForwardedFor(QStringLiteral("203.0.113.7"));
        QCOMPARE(login(account.email, account.password).status, 429);
    }

    // Beyond the per-address limit, the address is slowed down, not shut out: one check every few seconds.
    void busyAddressIsSlowedDown() {
        QList<Account> accounts;
        for (int i = 0; i < 6; ++i)
            accounts.append(server().registerAccount());
        for (int failure = 0; failure < 50; ++failure)
            QCOMPARE(login(accounts.at(failure % 6).email, QStringLiteral("tentativo-%1").arg(failure)).status, 401);
        const Account colleague = server().registerAccount();
        // The right password of an account without failures, refused because the address has used
        // up its 50.
        const Reply slowed = login(colleague.email, colleague.password);
        QCOMPARE(slowed.status, 429);
        // A missing or unreadable header turns into 0 and fails the lower bound.
        QVERIFY2(slowed.retryAfter.toInt() >= 1 && slowed.retryAfter.toInt() <= 5, slowed.retryAfter.constData());
        // Moves the clock by exactly the announced wait, which must be enough for one check.
        server().clock().advance(slowed.retryAfter.toInt() * 1000);
        QCOMPARE(login(colleague.email, colleague.password).status, 200);
        // The check just allowed is used up, even though it succeeded, so the next one has to wait
        // again.
        QCOMPARE(login(colleague.email, colleague.password).status, 429);
        // Five seconds is the longest wait accepted above, so one more check must be free. The
        // first account has 9 failures, one short of its own lock, and can still sign in.
        server().clock().advance(5000);
        QCOMPARE(login(accounts.first().email, accounts.first().password).status, 200);
    }

    // An account guessed at from many addresses is locked for the hour past 100 failures, even where it has
    // never failed.
    void accountHasALimitAcrossAddresses() {
        QVERIFY(!server().start([](ServerConfig& config) { config.trustedProxy = QHostAddress::LocalHost; }));
        const Account account = server().registerAccount();
        // Ten addresses with ten failures each make 100 on the account. No address goes past its
        // own ten for the account or comes near 50, so each of them is still answered with 401.
        for (int address = 1; address <= 10; ++address) {
            server().setForwardedFor(QStringLiteral("203.0.113.%1").arg(address));
            for (int attempt = 1; attempt <= 10; ++attempt)
                QCOMPARE(login(account.email, QStringLiteral("tentativo-%1").arg(attempt)).status, 401);
        }
        server().setForwardedFor(QStringLiteral("198.51.100.20"));
        const Reply locked = login(account.email, account.password);
        QCOMPARE(locked.status, 429);
        // The lock across addresses lasts an hour rather than 15 minutes, and the clock has not
        // moved since the first failure.
        QCOMPARE(locked.retryAfter, QByteArray("3600"));
        server().clock().advance(60 * 60 * 1000);
        QCOMPARE(login(account.email, account.password).status, 200);
    }

    // The counts are in the database: a second server process of the same database sees the first one's.
    void failuresAreCountedAcrossServers() {
        const Account account = server().registerAccount();
        // Uses the storage of the first server without owning it. As a local of this test it is
        // destroyed before cleanup() destroys the server that owns the storage.
        TestServer other(&server());
        QVERIFY(!other.start());
        for (int attempt = 1; attempt <= 10; ++attempt) {
            // Odd attempts go to the first server and even ones to the second, five each. Neither
            // would reach the limit of ten on a count of its own, yet both must refuse afterwards.
            TestServer& node = attempt % 2 ? server() : other;
            QCOMPARE(node.call("POST", kLogin, credentials(account.email, QStringLiteral("tentativo-%1").arg(attempt)))
                         .status,
                     401);
        }
        QCOMPARE(other.call("POST", kLogin, credentials(account.email, account.password)).status, 429);
        QCOMPARE(login(account.email, account.password).status, 429);
    }

    void oversizedBodyIsRefused() {
        QVERIFY(!server().start([](ServerConfig& config) { config.maxBodyBytes = 4096; }));
        // Valid JSON with 5000 characters of password, so the size beyond 4096 bytes is the one
        // reason to refuse it.
        const QByteArray padded = "{\"email\":\"a@example.com\",\"password\":\"" + QByteArray(5000, 'x') + "\"}";
        const Reply reply = server().callRaw("POST", kLogin, padded);
        QCOMPARE(reply.status, 413);
        QCOMPARE(reply.code(), QStringLiteral("too_large"));
        // The refusal concerns that request alone, and the server goes on answering.
        QCOMPARE(server().call("GET", QStringLiteral("/api/health")).status, 200);
    }

    // A client that keeps sending is cut off once it passes the limit, before the whole body is in memory. The
    // 413 written before closing may be lost to the reset a close with unread input causes; when it arrives,
    // it is a 413.
    void endlessBodyIsCutOff() {
        QVERIFY(!server().start([](ServerConfig& config) { config.maxBodyBytes = 4096; }));
        // 100 MiB, far more than the limit of 4096 bytes and never sent in full: the header
        // promises it so that the server has a reason to keep reading.
        constexpr qint64 announced = 100 * 1024 * 1024;
        QTcpSocket socket;
        QByteArray answer;
        qint64 sent = 0;
        const QByteArray chunk(16 * 1024, 'x');
        // The server runs on this thread: everything is driven by signals while QTRY_VERIFY spins the loop.
        connect(&socket, &QTcpSocket::connected, &socket, [&] {
            socket.write("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                         "Content-Length: " +
                         QByteArray::number(announced) + "\r\n\r\n");
        });
        // Feeds the next 16 KiB once the previous ones have left the socket's own buffer, so that
        // at most one chunk waits there. The check of the state stops the writing as soon as the
        // connection begins to close.
        connect(&socket, &QTcpSocket::bytesWritten, &socket, [&](qint64 written) {
            sent += written;
            if (socket.state() == QAbstractSocket::ConnectedState && socket.bytesToWrite() == 0 && sent < announced)
                socket.write(chunk);
        });
        // The answer may come in several pieces, so they are joined and examined after the close.
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, server().port());
        QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::UnconnectedState, 30000);
        // Bytes count as sent once the system has taken them, which can be well before the server
        // reads them. The bound of 1 MiB leaves room for those buffers and is still about a
        // hundredth of the announced size.
        QVERIFY2(sent < 1024 * 1024, qPrintable(QStringLiteral("sent %1 bytes").arg(sent)));
        if (!answer.isEmpty()) {
            QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer.constData());
            QVERIFY(answer.contains("\"code\":\"too_large\""));
        }
        QCOMPARE(server().call("GET", QStringLiteral("/api/health")).status, 200);
    }

    // Every text of the API is refused with a control character in it (but for tabs and line breaks), wherever
    // it sits: a field, a nested value, a member's name or the path. Nothing changes.
    void controlCharactersAreRefused_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // {bad}: the character, escaped in JSON
        QTest::addColumn<QByteArray>("character");
        QTest::addColumn<int>("status");
        struct Field {
            const char* name;
            const char* method;
            const char* path;
            const char* body;
        };
        // Besides {bad}, the paths and bodies hold {ws}, {me} and {email}, which the test fills in
        // once the workspace and the account exist.
        const Field fields[] = {
            {"name at registration", "POST", "/api/auth/register",
             R"({"name":"Ada{bad}","email":"ada@example.com","password":"segreta-123"})"},
            {"email at registration", "POST", "/api/auth/register",
             R"({"name":"Ada","email":"ada{bad}@example.com","password":"segreta-123"})"},
            {"password at sign-in", "POST", "/api/auth/login", R"({"email":"{email}","password":"segreta{bad}123"})"},
            {"new password", "POST", "/api/auth/password", R"({"current":"segreta-123","next":"nuova{bad}password"})"},
            {"workspace name", "POST", "/api/workspaces", R"({"name":"Team{bad}"})"},
            {"role", "PATCH", "/api/workspaces/{ws}/members/{me}", R"({"role":"owner{bad}"})"},
            {"invite code", "POST", "/api/invites/accept", R"({"code":"AB{bad}CD"})"},
            {"member name", "POST", "/api/workspaces", R"({"name":"Team","colo{bad}re":1})"},
            {"text deep in an assistant payload", "POST", "/api/ai/briefing",
             R"({"payload":{"todos":[{"title":"chiama{bad}Marco"}]}})"},
            {"path", "DELETE", "/api/workspaces/{ws}/invites/AB{bad}CD", ""},
        };
        // Written as JSON escapes, because a raw control character inside a JSON string would make
        // the body invalid and be refused for another reason.
        const std::pair<const char*, const char*> refused[] = {{"U+0000", "\\u0000"},
                                                               {"U+0007", "\\u0007"},
                                                               {"U+001B", "\\u001b"},
                                                               {"U+007F", "\\u007f"},
                                                               {"U+0085", "\\u0085"}};
        for (const Field& field : fields) {
            for (const auto& [label, escaped] : refused) {
                // Crosses each field with each character, 10 by 5, so a new entry in either list
                // adds a whole set of rows.
                QTest::addRow("%s, %s", field.name, label)
                    << QByteArray(field.method) << QString::fromLatin1(field.path) << QByteArray(field.body)
                    << QByteArray(escaped) << 400;
            }
        }
        // Long texts keep their layout.
        for (const auto& [label, escaped] : {std::pair{"tab", "\\t"}, std::pair{"line break", "\\n"}}) {
            // Picks the assistant payload by its position in the list above, so an entry added
            // before it shifts the index and these two rows would use another body.
            QTest::addRow("assistant payload, %s", label) << QByteArray("POST") << QStringLiteral("/api/ai/briefing")
                                                          << QByteArray(fields[8].body) << QByteArray(escaped) << 200;
        }
    }

    void controlCharactersAreRefused() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, character);
        QFETCH(int, status);
        const Account account = server().registerAccount();
        const QString workspace = server().createWorkspace(account);
        // Taken before the request and compared as a whole afterwards, which covers the name, the
        // email and the list of workspaces with their roles.
        const Reply before = server().call("GET", kMe, {}, account.token);
        path.replace(QStringLiteral("{ws}"), workspace).replace(QStringLiteral("{me}"), account.id);
        // In the path, the character is percent-encoded.
        const QByteArray inPath =
            QUrl::toPercentEncoding(QJsonDocument::fromJson("[\"" + character + "\"]").array().first().toString());
        // The escape is first read as JSON to get the real character and then encoded as UTF-8:
        // U+0007 becomes %07 and U+0085 becomes %C2%85. Rows without {bad} in the path are not
        // changed by this.
        path.replace(QStringLiteral("{bad}"), QString::fromLatin1(inPath));
        // In the body the escape stays as text, so the server meets the character only after
        // parsing the JSON.
        body.replace("{bad}", character).replace("{email}", account.email.toUtf8());

        const Reply reply = server().callRaw(method, path, body, account.token);
        QCOMPARE(reply.status, status);
        if (status == 400) {
            QCOMPARE(reply.code(), QStringLiteral("invalid"));
            QCOMPARE(reply.error(), QStringLiteral("Il testo contiene caratteri di controllo non ammessi."));
        }
        QCOMPARE(server().call("GET", kMe, {}, account.token).json, before.json);
        // Also rules out that the server dropped the character and registered the rest of the
        // email or the name.
        QCOMPARE(login(QStringLiteral("ada@example.com"), QStringLiteral("segreta-123")).status, 401);
        // For the row with a new password, this shows that the old one is still in force.
        QCOMPARE(login(account.email, account.password).status, 200);
    }

    // A lone surrogate (half of a character) is stored as U+FFFD, the same on every database.
    void brokenCharactersAreStoredAsReplacementCharacters() {
        // Raw bodies carry the escapes to the server as written. The name holds the first half of
        // a pair and the workspace below the second half, so both kinds are covered.
        const Reply created = server().callRaw(
            "POST", kRegister, R"({"name":"Ada \ud800 Lovelace","email":"ada@example.com","password":"segreta-123"})");
        QCOMPARE(created.status, 201);
        const QString token = created.json.value(QStringLiteral("token")).toString();
        QCOMPARE(server().callRaw("POST", QStringLiteral("/api/workspaces"), R"({"name":"Team \udc00"})", token).status,
                 201);
        const Reply me = server().call("GET", kMe, {}, token);
        // The blanks on both sides stay, since the replacement character is ordinary text to the
        // tidying of names.
        QCOMPARE(userOf(me).value(QStringLiteral("name")).toString(), QStringLiteral("Ada \uFFFD Lovelace"));
        QCOMPARE(me.json.value(QStringLiteral("workspaces"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("name"))
                     .toString(),
                 QStringLiteral("Team \uFFFD"));
    }

    void unknownAddressAnswersJson() {
        // An unknown path gets the same kind of body as other refusals, with a code and a message,
        // so a client can read it in the same way.
        const Reply reply = server().call("GET", QStringLiteral("/api/nothing-here"));
        QCOMPARE(reply.status, 404);
        QCOMPARE(reply.code(), QStringLiteral("not_found"));
        QVERIFY(!reply.error().isEmpty());
    }

    void dataSurvivesARestart() {
        const Account account = server().registerAccount();
        server().stop();
        QVERIFY(!server().start());
        QCOMPARE(login(account.email, account.password).status, 200);
        // The token from before the restart still works, so sessions are kept in the storage and
        // not just in memory.
        QCOMPARE(server().call("GET", kMe, {}, account.token).status, 200);
    }

    void newerSchemaIsRefused() {
        // Stopped first, so that the version is changed while no server has the database open and
        // the next start has to read it anew.
        server().stop();
        server().storage().executeSql(QStringLiteral("UPDATE schema_version SET version = 999"));
        const auto failure = server().start();
        // Ends the test when the server did start, because the next line reads the reason, which
        // would then be absent.
        QVERIFY(failure);
        QVERIFY2(failure->contains(QStringLiteral("schema version 999")), qPrintable(*failure));
    }
};

// Makes a main() with a QCoreApplication and no GUI. The server and its clients run on that
// application's event loop, so the tests need it even without windows.
QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
