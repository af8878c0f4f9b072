/*
 * Drives the workspace, invite and password-reset routes of a running server over HTTP and checks
 * status codes, JSON bodies and what other accounts see afterwards. Each test registers its own
 * accounts, builds a workspace, sends the request under test with a chosen account's token, then
 * reads the state back through the listing routes. The small helpers build paths and unpack
 * replies, so the tests can state expectations in one line. A new server is made for each test and
 * each data row, so no accounts, codes or rate counters carry over. Expiry and hourly limits are
 * tested by moving the server's clock, not by waiting.
 */
#include "ServerHarness.h"
#include "SyncClient.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

// 86,400,000 ms. Being 64-bit, it keeps sums with millisecond timestamps in 64 bits.
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

// The id goes into the path as it is, without percent-encoding. The malformed-id test depends on
// that to send an encoded character.
QString membersPath(const QString& workspace) {
    return QStringLiteral("/api/workspaces/%1/members").arg(workspace);
}
// The user id is appended rather than filled in with a second arg(), which would take a sequence
// such as %2 inside the workspace id for a place marker.
QString memberPath(const QString& workspace, const QString& user) {
    return membersPath(workspace) + u'/' + user;
}
QString invitesPath(const QString& workspace) {
    return QStringLiteral("/api/workspaces/%1/invites").arg(workspace);
}

// A missing key or a value that is not an array gives an empty array. An empty result therefore
// does not tell an empty list from an error reply; check the status where that matters.
QJsonArray listOf(const Reply& reply, const char* key) {
    return reply.json.value(QLatin1StringView(key)).toArray();
}

} // namespace

// Team workspaces over HTTP: their life, their members and roles, and invite codes.
class TestWorkspaces : public QObject {
    Q_OBJECT

private:
    // Set only between init() and cleanup().
    std::unique_ptr<TestServer> m_server;

    TestServer& server() { return *m_server; }

    // Hands back the whole reply, so that tests of refused options can look at status and error
    // code. An empty body asks for the server's defaults.
    Reply createInvite(const Account& by, const QString& workspace, const QJsonObject& body = {}) {
        return server().call("POST", invitesPath(workspace), body, by.token);
    }

    // For tests that need a working code. The status is not checked here: a refused request gives
    // an empty string, and the failure shows up later when the code is used.
    QString inviteCode(const Account& by, const QString& workspace, const QJsonObject& body = {}) {
        return createInvite(by, workspace, body)
            .json.value(QStringLiteral("invite"))
            .toObject()
            .value(QStringLiteral("code"))
            .toString();
    }

    // Joining is done with the token of the account that joins; the code alone decides the
    // workspace and the role.
    Reply accept(const Account& who, const QString& code) {
        return server().call("POST", QStringLiteral("/api/invites/accept"), {{QStringLiteral("code"), code}},
                             who.token);
    }

    // Fetches the list as the viewer and searches it by user id. The viewer must still have access
    // to the workspace. When the user is not found the result is an empty object, whose role reads
    // as an empty string and so fails a comparison with a real role.
    QJsonObject memberOf(const QString& workspace, const Account& viewer, const QString& userId) {
        for (const QJsonValue& member :
             listOf(server().call("GET", membersPath(workspace), {}, viewer.token), "members")) {
            if (member.toObject().value(QStringLiteral("userId")).toString() == userId)
                return member.toObject();
        }
        return {};
    }

    // Asks the server for the account's own view: each entry holds that account's role and the
    // member count. A token that no longer works also gives an empty array.
    QJsonArray workspacesOf(const Account& account) {
        return listOf(server().call("GET", QStringLiteral("/api/auth/me"), {}, account.token), "workspaces");
    }

private Q_SLOTS:
    // Qt Test runs this once before the first init(); a failure or skip here keeps the test
    // functions from running.
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    // Qt Test calls this before each test function and again before each data row.
    void init() {
        m_server = std::make_unique<TestServer>();
        VELARO_START_SERVER(server());
    }

    // Runs even when a failed check has left the test early, so the server is gone before the next
    // init() makes another.
    void cleanup() { m_server.reset(); }

    void createdWorkspaceIsListedWithItsOwner() {
        const Account owner = server().registerAccount();
        // Outer blanks must be dropped and the run of three inner spaces must shrink to one,
        // giving "Team Prodotto".
        const Reply created =
            server().call("POST", QStringLiteral("/api/workspaces"),
                          {{QStringLiteral("name"), QStringLiteral("  Team   Prodotto ")}}, owner.token);
        QCOMPARE(created.status, 201);
        const QJsonObject workspace = created.json.value(QStringLiteral("workspace")).toObject();
        // These characters need no encoding in a URL, which is what lets the path helpers insert
        // ids unchanged.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{1,80}$"))
                    .match(workspace.value(QStringLiteral("id")).toString())
                    .hasMatch());
        QCOMPARE(workspace.value(QStringLiteral("name")).toString(), QStringLiteral("Team Prodotto"));
        QCOMPARE(workspace.value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
        QCOMPARE(workspace.value(QStringLiteral("members")).toInt(), 1);
        // Compares whole objects: the account listing must carry exactly the fields and values of
        // the creation reply, so a field added to only one of them fails here.
        QCOMPARE(workspacesOf(owner), QJsonArray{workspace});
        // Two workspaces of the same name are two workspaces.
        QVERIFY(server().createWorkspace(owner) != workspace.value(QStringLiteral("id")).toString());
        QCOMPARE(workspacesOf(owner).size(), 2);
    }

    // The default QJsonValue is null and stands for a body without a name. 81 characters is one
    // more than the limit quoted in the error text.
    void workspaceNameIsChecked_data() {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << QJsonValue() << QStringLiteral("Inserisci il nome del workspace.");
        QTest::newRow("blanks only") << QJsonValue(QStringLiteral("   "))
                                     << QStringLiteral("Inserisci il nome del workspace.");
        QTest::newRow("81 characters") << QJsonValue(QString(81, u'w'))
                                       << QStringLiteral("Il nome del workspace è troppo lungo (max 80 caratteri).");
    }

    void workspaceNameIsChecked() {
        QFETCH(QJsonValue, name);
        QFETCH(QString, error);
        const Account owner = server().registerAccount();
        QJsonObject body;
        // Leaves the key out altogether for the "missing" row instead of sending a null name.
        if (!name.isUndefined() && !name.isNull())
            body.insert(QStringLiteral("name"), name);
        const Reply reply = server().call("POST", QStringLiteral("/api/workspaces"), body, owner.token);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.code(), QStringLiteral("invalid"));
        QCOMPARE(reply.error(), error);
        // A refused request must not leave a workspace behind.
        QVERIFY(workspacesOf(owner).isEmpty());
    }

    // The accounts join in the order owner, admin, member, and the checks by index below rely on
    // the list keeping that order.
    void membersAreListedWithTheirRoles() {
        const Account owner = server().registerAccount(QStringLiteral("Olga Owner"));
        const QString workspace = server().createWorkspace(owner);
        const Account admin = server().joinedMember(owner, workspace, QStringLiteral("admin"));
        const Account member = server().joinedMember(owner, workspace);
        const Reply reply = server().call("GET", membersPath(workspace), {}, member.token);
        QCOMPARE(reply.status, 200);
        const QJsonArray members = listOf(reply, "members");
        QCOMPARE(members.size(), 3);
        // The extra parentheses keep the commas of the braced list from being read as further
        // macro arguments. Comparing the whole object also catches a field that should not be
        // sent. No sync socket is opened here, so online is expected to be false.
        QCOMPARE(members.at(0).toObject(), (QJsonObject{{QStringLiteral("userId"), owner.id},
                                                        {QStringLiteral("name"), QStringLiteral("Olga Owner")},
                                                        {QStringLiteral("email"), owner.email},
                                                        {QStringLiteral("role"), QStringLiteral("owner")},
                                                        {QStringLiteral("online"), false}}));
        QCOMPARE(members.at(1).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("admin"));
        QCOMPARE(members.at(2).toObject().value(QStringLiteral("userId")).toString(), member.id);
        // The admin joined before the last member, so a count of 3 shows that it is current and
        // not the count at the time of joining.
        QCOMPARE(workspacesOf(admin).at(0).toObject().value(QStringLiteral("members")).toInt(), 3);
        QCOMPARE(workspacesOf(member).at(0).toObject().value(QStringLiteral("role")).toString(),
                 QStringLiteral("member"));
    }

    void deletingRemovesItForEveryone() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Account member = server().joinedMember(owner, workspace);
        // Made before the deletion, so that it can be shown below to die with the workspace.
        const QString code = inviteCode(owner, workspace);
        QCOMPARE(server().call("DELETE", QStringLiteral("/api/workspaces/") + workspace, {}, owner.token).status, 200);
        QVERIFY(workspacesOf(owner).isEmpty());
        QVERIFY(workspacesOf(member).isEmpty());
        // Even the former owner gets 404, the same answer as for an id that never existed.
        QCOMPARE(server().call("GET", membersPath(workspace), {}, owner.token).status, 404);
        // A newly registered account has no earlier tie to the workspace, so only the dead code
        // can cause the refusal.
        QCOMPARE(accept(server().registerAccount(), code).status, 404);
        QCOMPARE(server().call("DELETE", QStringLiteral("/api/workspaces/") + workspace, {}, owner.token).status, 404);
    }

    // Each row fails for a different reason: a well-formed id that no workspace has, allowed
    // characters but one over the length of 80, and %2E, which decodes to a dot and is outside the
    // id alphabet.
    void unknownOrMalformedWorkspaceIdsAreNotFound_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << QStringLiteral("ws-nobody");
        QTest::newRow("81 characters") << QString(81, u'a');
        QTest::newRow("not allowed character") << QStringLiteral("ws%2Eone");
    }

    // All rows expect the same answer, so a caller cannot tell a malformed id from an unknown one.
    void unknownOrMalformedWorkspaceIdsAreNotFound() {
        QFETCH(QString, id);
        const Account account = server().registerAccount();
        const Reply reply = server().call("GET", membersPath(id), {}, account.token);
        QCOMPARE(reply.status, 404);
        QCOMPARE(reply.code(), QStringLiteral("not_found"));
    }

    void ownerChangesRoles() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Account member = server().joinedMember(owner, workspace);
        // The new role is then checked in three places: the reply, the member list read by the
        // owner, and the member's own account. The last uses the token from before the change, so
        // a role change must not need a new sign-in.
        const Reply promoted = server().call("PATCH", memberPath(workspace, member.id),
                                             {{QStringLiteral("role"), QStringLiteral("admin")}}, owner.token);
        QCOMPARE(promoted.status, 200);
        QCOMPARE(promoted.json.value(QStringLiteral("member")).toObject().value(QStringLiteral("role")).toString(),
                 QStringLiteral("admin"));
        QCOMPARE(memberOf(workspace, owner, member.id).value(QStringLiteral("role")).toString(),
                 QStringLiteral("admin"));
        QCOMPARE(workspacesOf(member).at(0).toObject().value(QStringLiteral("role")).toString(),
                 QStringLiteral("admin"));

        const Reply badRole = server().call("PATCH", memberPath(workspace, member.id),
                                            {{QStringLiteral("role"), QStringLiteral("boss")}}, owner.token);
        QCOMPARE(badRole.status, 400);
        QCOMPARE(badRole.code(), QStringLiteral("invalid"));
        // The role is valid here, so the unknown user is the only reason for the refusal: 404 for
        // the target, against 400 for a bad role.
        const Reply nobody = server().call("PATCH", memberPath(workspace, QStringLiteral("u-nobody")),
                                           {{QStringLiteral("role"), QStringLiteral("admin")}}, owner.token);
        QCOMPARE(nobody.status, 404);
    }

    void workspaceNeverLosesItsLastOwner() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Account member = server().joinedMember(owner, workspace);

        const Reply demote = server().call("PATCH", memberPath(workspace, owner.id),
                                           {{QStringLiteral("role"), QStringLiteral("admin")}}, owner.token);
        QCOMPARE(demote.status, 409);
        QCOMPARE(demote.code(), QStringLiteral("conflict"));
        // Leaving is the removal of one's own member entry. It must meet the same 409 as the
        // demotion, since either would leave the workspace without an owner.
        const Reply leave = server().call("DELETE", memberPath(workspace, owner.id), {}, owner.token);
        QCOMPARE(leave.status, 409);
        // Neither refused request may have changed the role.
        QCOMPARE(memberOf(workspace, owner, owner.id).value(QStringLiteral("role")).toString(),
                 QStringLiteral("owner"));

        // With a second owner the first may step down, then leave.
        QCOMPARE(server()
                     .call("PATCH", memberPath(workspace, member.id),
                           {{QStringLiteral("role"), QStringLiteral("owner")}}, owner.token)
                     .status,
                 200);
        // Allowed now because the other member became an owner just before; reversing these two
        // requests would meet the 409 above.
        QCOMPARE(server()
                     .call("PATCH", memberPath(workspace, owner.id),
                           {{QStringLiteral("role"), QStringLiteral("member")}}, owner.token)
                     .status,
                 200);
        // The caller is a plain member by now, so leaving needs no special role.
        QCOMPARE(server().call("DELETE", memberPath(workspace, owner.id), {}, owner.token).status, 200);
        QVERIFY(workspacesOf(owner).isEmpty());
        // Read with the remaining member's token, as the first owner has no access any more.
        const QJsonArray left = listOf(server().call("GET", membersPath(workspace), {}, member.token), "members");
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.at(0).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
    }

    void removedMemberLosesAccess() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Account admin = server().joinedMember(owner, workspace, QStringLiteral("admin"));
        const Account member = server().joinedMember(owner, workspace);
        // Removal is done by the admin, which shows that it does not take an owner to remove a
        // plain member.
        QCOMPARE(server().call("DELETE", memberPath(workspace, member.id), {}, admin.token).status, 200);
        QVERIFY(workspacesOf(member).isEmpty());
        // The removed member's token is still accepted by the account route above, yet the
        // workspace now answers as if it did not exist.
        QCOMPARE(server().call("GET", membersPath(workspace), {}, member.token).status, 404);
        QCOMPARE(server().call("DELETE", memberPath(workspace, member.id), {}, admin.token).status, 404);
        // An admin cannot remove an owner.
        const Reply removeOwner = server().call("DELETE", memberPath(workspace, owner.id), {}, admin.token);
        QCOMPARE(removeOwner.status, 403);
        QCOMPARE(removeOwner.code(), QStringLiteral("forbidden"));
    }

    void temporaryPasswordMustBeChanged() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Account member = server().joinedMember(owner, workspace);
        // The reply is the only place where this test gets the temporary password, so it is read
        // from here for the sign-in below.
        const Reply reset = server().call("POST", memberPath(workspace, member.id) + QStringLiteral("/reset-password"),
                                          {}, owner.token);
        QCOMPARE(reset.status, 200);
        const QString temporary = reset.json.value(QStringLiteral("temporaryPassword")).toString();
        QVERIFY(temporary.size() >= 8);
        QVERIFY(temporary != member.password);

        // The reset must end sessions that were already open, not just replace the password.
        QCOMPARE(server().call("GET", QStringLiteral("/api/auth/me"), {}, member.token).status, 401);
        const QJsonObject oldLogin{{QStringLiteral("email"), member.email},
                                   {QStringLiteral("password"), member.password}};
        QCOMPARE(server().call("POST", QStringLiteral("/api/auth/login"), oldLogin).status, 401);
        const Reply signedIn =
            server().call("POST", QStringLiteral("/api/auth/login"),
                          {{QStringLiteral("email"), member.email}, {QStringLiteral("password"), temporary}});
        QCOMPARE(signedIn.status, 200);
        // The same session is used for the password change and again after it, so the change must
        // not sign out the session that makes it.
        const QString token = signedIn.json.value(QStringLiteral("token")).toString();
        QCOMPARE(signedIn.json.value(QStringLiteral("user")).toObject().value(QStringLiteral("mustChangePassword")),
                 QJsonValue(true));

        const Reply changed = server().call(
            "POST", QStringLiteral("/api/auth/password"),
            {{QStringLiteral("current"), temporary}, {QStringLiteral("next"), QStringLiteral("mia-nuova-password")}},
            token);
        QCOMPARE(changed.status, 200);
        // Compared as a JSON value, not through toBool(): a missing field would turn into false
        // there and pass unnoticed.
        QCOMPARE(changed.json.value(QStringLiteral("user")).toObject().value(QStringLiteral("mustChangePassword")),
                 QJsonValue(false));
        // Asks once more, to show that the flag was cleared in the account and not just in the
        // reply to the change.
        const Reply me = server().call("GET", QStringLiteral("/api/auth/me"), {}, token);
        QCOMPARE(me.json.value(QStringLiteral("user")).toObject().value(QStringLiteral("mustChangePassword")),
                 QJsonValue(false));
    }

    // Resetting a password lets the owner sign in as that account: refused when the member is also in a
    // workspace the caller does not own, and the account then stays as it was.
    void resetNeedsOwnershipOfEveryWorkspaceOfTheMember_data() {
        QTest::addColumn<QString>("otherRoleOfCaller"); // in the member's other workspace; empty: not in it
        QTest::addColumn<int>("status");
        // "none" means the member has no second workspace at all. The last row differs: there the
        // second workspace exists, but the caller is not in it.
        QTest::newRow("no other workspace") << QStringLiteral("none") << 200;
        QTest::newRow("other workspace the caller owns too") << QStringLiteral("owner") << 200;
        QTest::newRow("other workspace where the caller is admin") << QStringLiteral("admin") << 403;
        QTest::newRow("other workspace where the caller is a member") << QStringLiteral("member") << 403;
        QTest::newRow("other workspace without the caller") << QString() << 403;
    }

    void resetNeedsOwnershipOfEveryWorkspaceOfTheMember() {
        QFETCH(QString, otherRoleOfCaller);
        QFETCH(int, status);
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Account member = server().joinedMember(owner, workspace);
        if (otherRoleOfCaller != u"none") {
            const Account otherOwner = server().registerAccount();
            const QString other = server().createWorkspace(otherOwner, QStringLiteral("Privato"));
            // The member joins the second workspace in every row but "none"; the rows then differ
            // only in the caller's part in it.
            QCOMPARE(accept(member, inviteCode(otherOwner, other)).status, 200);
            // An invite cannot give the owner role, so the caller first joins with a default
            // invite and is then promoted by the other workspace's owner.
            if (otherRoleOfCaller == u"owner") {
                QCOMPARE(accept(owner, inviteCode(otherOwner, other)).status, 200);
                QCOMPARE(server()
                             .call("PATCH", memberPath(other, owner.id), {{QStringLiteral("role"), otherRoleOfCaller}},
                                   otherOwner.token)
                             .status,
                         200);
            } else if (!otherRoleOfCaller.isEmpty()) {
                // Admin and member can be given by the invite itself, so no second request is
                // needed.
                QCOMPARE(
                    accept(owner, inviteCode(otherOwner, other, {{QStringLiteral("role"), otherRoleOfCaller}})).status,
                    200);
            }
        }
        const Reply reset = server().call("POST", memberPath(workspace, member.id) + QStringLiteral("/reset-password"),
                                          {}, owner.token);
        QCOMPARE(reset.status, status);
        // Signing in with the original password tells the outcomes apart: 401 once it has been
        // replaced, 200 if the account was left alone.
        const Reply login =
            server().call("POST", QStringLiteral("/api/auth/login"),
                          {{QStringLiteral("email"), member.email}, {QStringLiteral("password"), member.password}});
        if (status == 200) {
            QVERIFY(!reset.json.value(QStringLiteral("temporaryPassword")).toString().isEmpty());
            QCOMPARE(login.status, 401);
            // The checks below are for the refused rows only.
            return;
        }
        QCOMPARE(reset.code(), QStringLiteral("forbidden"));
        // The refusal must not hand out a password along with the error.
        QVERIFY(!reset.json.contains(QStringLiteral("temporaryPassword")));
        QCOMPARE(reset.error(), QStringLiteral("Questo membro fa parte anche di workspace di cui non sei owner: la "
                                               "password può cambiarla solo lui."));
        QCOMPARE(login.status, 200);
        // The member's open session must survive a refused reset too.
        QCOMPARE(server().call("GET", QStringLiteral("/api/auth/me"), {}, member.token).status, 200);
    }

    // Signed in with a temporary password, a session may read its account, change the password and sign out;
    // everything else waits for the new password.
    void temporaryPasswordSessionMayOnlyChangeIt_data() {
        // statusBefore is expected while the temporary password is in force, statusAfter once it
        // has been changed.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("statusBefore");
        QTest::addColumn<int>("statusAfter");
        QTest::newRow("read the account") << QByteArray("GET") << QStringLiteral("/api/auth/me") << 200 << 200;
        QTest::newRow("create a workspace") << QByteArray("POST") << QStringLiteral("/api/workspaces") << 403 << 201;
        // The workspace id is known only at run time, so the test replaces this marker with the
        // real path.
        QTest::newRow("list members") << QByteArray("GET") << QStringLiteral("{members}") << 403 << 200;
        // The body's code matches no invite, hence 404 afterwards. Getting 403 first shows that
        // the password rule is applied before the code is looked up.
        QTest::newRow("accept an invite") << QByteArray("POST") << QStringLiteral("/api/invites/accept") << 403 << 404;
        QTest::newRow("assistant status") << QByteArray("GET") << QStringLiteral("/api/ai/status") << 403 << 200;
        QTest::newRow("assistant action") << QByteArray("POST") << QStringLiteral("/api/ai/briefing") << 403 << 200;
        QTest::newRow("sign out") << QByteArray("POST") << QStringLiteral("/api/auth/logout") << 200 << 200;
    }

    void temporaryPasswordSessionMayOnlyChangeIt() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, statusBefore);
        QFETCH(int, statusAfter);
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Account member = server().joinedMember(owner, workspace);
        path.replace(QStringLiteral("{members}"), membersPath(workspace));
        const QString temporary =
            server()
                .call("POST", memberPath(workspace, member.id) + QStringLiteral("/reset-password"), {}, owner.token)
                .json.value(QStringLiteral("temporaryPassword"))
                .toString();
        // One body holds the fields of all the routes in the table, so the rows need only a method
        // and a path.
        const QJsonObject body{{QStringLiteral("name"), QStringLiteral("Nuovo")},
                               {QStringLiteral("code"), QStringLiteral("NESSUNO1")},
                               {QStringLiteral("payload"), QJsonObject()}};
        // Each call opens a new session and returns its token, or an empty string if the sign-in
        // fails.
        const auto signIn = [&](const QString& password) {
            return server()
                .call("POST", QStringLiteral("/api/auth/login"),
                      {{QStringLiteral("email"), member.email}, {QStringLiteral("password"), password}})
                .json.value(QStringLiteral("token"))
                .toString();
        };

        const QString token = signIn(temporary);
        SyncClient socket;
        socket.open(server().port(), token, workspace);
        // The sync socket is held to the same rule: the server must close it with 1008, the
        // WebSocket code for a policy violation.
        QCOMPARE(socket.waitClosed(), std::optional<int>(1008));
        const Reply before = server().call(method, path, body, token);
        QCOMPARE(before.status, statusBefore);
        if (statusBefore == 403) {
            QCOMPARE(before.code(), QStringLiteral("password_change"));
            QCOMPARE(before.error(), QStringLiteral("Cambia la password temporanea prima di continuare."));
        }

        // A second session is needed because the "sign out" row has just ended the first one. The
        // temporary password still works, as nothing has changed it yet.
        const QString changedToken = signIn(temporary);
        QCOMPARE(server()
                     .call("POST", QStringLiteral("/api/auth/password"),
                           {{QStringLiteral("current"), temporary},
                            {QStringLiteral("next"), QStringLiteral("mia-nuova-password")}},
                           changedToken)
                     .status,
                 200);
        // The same request again, in the session that made the change, so the new password is the
        // only difference that counts.
        QCOMPARE(server().call(method, path, body, changedToken).status, statusAfter);
    }

    // Workspaces and invite codes are limited per account and per client address, each per hour.
    void creationsAreLimitedPerHour_data() {
        QTest::addColumn<QString>("path"); // {ws}: a workspace of the creator's own
        QTest::addColumn<int>("perAccount");
        QTest::addColumn<int>("perAddress");
        // The address limit is higher than the account limit, so it takes several accounts to
        // reach it: three for 10 and 30, four for 30 and 100.
        QTest::newRow("workspaces") << QStringLiteral("/api/workspaces") << 10 << 30;
        QTest::newRow("invite codes") << QStringLiteral("/api/workspaces/{ws}/invites") << 30 << 100;
    }

    void creationsAreLimitedPerHour() {
        QFETCH(QString, path);
        QFETCH(int, perAccount);
        QFETCH(int, perAddress);
        // Starts the server with the local host as trustedProxy, so that the forwarded address set
        // by the test can count as the client address. The change of address further down depends
        // on it.
        QVERIFY(!server().start([](ServerConfig& config) { config.trustedProxy = QHostAddress::LocalHost; }));
        server().setForwardedFor(QStringLiteral("203.0.113.7"));
        const QJsonObject body{{QStringLiteral("name"), QStringLiteral("Team")}};
        // Codes are made in a workspace of the creator's own.
        const auto creator = [&] {
            // A workspace is made only when the path asks for one. In the "workspaces" row an
            // extra one would count against the limit, and the tenth creation in the loop would
            // already be refused.
            const Account account = server().registerAccount();
            QString target = path;
            if (path.contains(u"{ws}"))
                target.replace(QStringLiteral("{ws}"), server().createWorkspace(account));
            return std::pair{account, target};
        };
        // Returns the reply and leaves the check to the caller: inside a lambda, a failed QCOMPARE
        // would leave only the lambda, not the test.
        const auto create = [&](const std::pair<Account, QString>& by) {
            return server().call("POST", by.second, body, by.first.token);
        };
        const auto first = creator();
        for (int i = 0; i < perAccount; ++i)
            QCOMPARE(create(first).status, 201);
        // One past the account limit: the 11th workspace or the 31st code. The address still has
        // room, so the account limit is what refuses it.
        const Reply limited = create(first);
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.code(), QStringLiteral("rate_limited"));

        // Others at the same address go on until the address has its fill.
        int created = perAccount;
        // Each new account creates up to its own limit until the address total is reached: 10, 20,
        // 30 for workspaces and 30, 60, 90, 100 for codes. The refused request above is left out
        // of the count, so it must not use up any of the address's share.
        while (created < perAddress) {
            const auto other = creator();
            for (int i = 0; i < perAccount && created < perAddress; ++i, ++created)
                QCOMPARE(create(other).status, 201);
        }
        // This account has created nothing that counts yet, so only the address limit can refuse
        // it.
        const auto late = creator();
        QCOMPARE(create(late).status, 429);
        // From another address the late account gets through, while the first one stays refused:
        // the account limit follows the account wherever it connects from.
        server().setForwardedFor(QStringLiteral("198.51.100.20"));
        QCOMPARE(create(late).status, 201);
        QCOMPARE(create(first).status, 429);

        server().setForwardedFor(QStringLiteral("203.0.113.7"));
        // One hour on the server's clock. Back at the first address, the first account had reached
        // both limits, so success means that both have opened again.
        server().clock().advance(60 * 60 * 1000);
        QCOMPARE(create(first).status, 201);
    }

    void ownerCannotResetTheirOwnPassword() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Reply reply =
            server().call("POST", memberPath(workspace, owner.id) + QStringLiteral("/reset-password"), {}, owner.token);
        // Refused as a bad request, although the caller is an owner, and the session must stay
        // open.
        QCOMPARE(reply.status, 400);
        QCOMPARE(server().call("GET", QStringLiteral("/api/auth/me"), {}, owner.token).status, 200);
    }

    void inviteCodesCarryRoleUsesAndExpiry() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        // No options are sent, so the checks below pin down the defaults: role member, 10 uses, 7
        // days.
        const Reply created = createInvite(owner, workspace);
        QCOMPARE(created.status, 201);
        const QJsonObject invite = created.json.value(QStringLiteral("invite")).toObject();
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{4}-[0-9]{4}$"))
                    .match(invite.value(QStringLiteral("code")).toString())
                    .hasMatch());
        QCOMPARE(invite.value(QStringLiteral("role")).toString(), QStringLiteral("member"));
        QCOMPARE(invite.value(QStringLiteral("usesLeft")).toInt(), 10);
        // JSON numbers are doubles, which hold millisecond times exactly. The equality has no
        // tolerance, so the server's clock must stand still between the request and this line: its
        // time plus 604,800,000 ms.
        QCOMPARE(qint64(invite.value(QStringLiteral("expiresAt")).toDouble()), server().clock().nowMs() + 7 * kDayMs);
        QCOMPARE(listOf(server().call("GET", invitesPath(workspace), {}, owner.token), "invites"), QJsonArray{invite});
    }

    // Each row has a single bad option and leaves the others to their defaults, so the refusal can
    // only come from that one. The fractional row shows that a use count is refused rather than
    // rounded.
    void inviteOptionsAreChecked_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("owner role") << QJsonObject{{QStringLiteral("role"), QStringLiteral("owner")}};
        QTest::newRow("unknown role") << QJsonObject{{QStringLiteral("role"), QStringLiteral("guest")}};
        QTest::newRow("no uses") << QJsonObject{{QStringLiteral("uses"), 0}};
        QTest::newRow("101 uses") << QJsonObject{{QStringLiteral("uses"), 101}};
        QTest::newRow("fractional uses") << QJsonObject{{QStringLiteral("uses"), 1.5}};
        QTest::newRow("31 days") << QJsonObject{{QStringLiteral("days"), 31}};
    }

    void inviteOptionsAreChecked() {
        QFETCH(QJsonObject, body);
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const Reply reply = createInvite(owner, workspace, body);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.code(), QStringLiteral("invalid"));
        // A refused request must not leave a code behind.
        QVERIFY(listOf(server().call("GET", invitesPath(workspace), {}, owner.token), "invites").isEmpty());
    }

    void usesAreCountedDown() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        // With 2 uses the count runs 2, 1 after the first account, still 1 when that account
        // enters the code again, then 0 after the second account.
        const QString code = inviteCode(owner, workspace, {{QStringLiteral("uses"), 2}});

        const Account first = server().registerAccount();
        const Reply joinedReply = accept(first, code);
        QCOMPARE(joinedReply.status, 200);
        // The summary is written from the joining account's side: its own role, and a member count
        // that already includes it.
        const QJsonObject summary = joinedReply.json.value(QStringLiteral("workspace")).toObject();
        QCOMPARE(summary.value(QStringLiteral("id")).toString(), workspace);
        QCOMPARE(summary.value(QStringLiteral("role")).toString(), QStringLiteral("member"));
        QCOMPARE(summary.value(QStringLiteral("members")).toInt(), 2);
        QCOMPARE(listOf(server().call("GET", invitesPath(workspace), {}, owner.token), "invites")
                     .at(0)
                     .toObject()
                     .value(QStringLiteral("usesLeft"))
                     .toInt(),
                 1);

        // Entering the code again as a member costs no use and changes nothing.
        QCOMPARE(accept(first, code).status, 200);
        // Takes the last use. It succeeds only if the repeated entry above was free; otherwise the
        // code would already be spent.
        QCOMPARE(accept(server().registerAccount(), code).status, 200);
        // A code without uses left disappears from the list instead of staying there with a count
        // of 0.
        QVERIFY(listOf(server().call("GET", invitesPath(workspace), {}, owner.token), "invites").isEmpty());
        const Reply spent = accept(server().registerAccount(), code);
        QCOMPARE(spent.status, 404);
        QCOMPARE(spent.code(), QStringLiteral("not_found"));
        // The owner and the two accounts that joined; neither the repeated entry nor the refused
        // one added a member.
        QCOMPARE(listOf(server().call("GET", membersPath(workspace), {}, owner.token), "members").size(), 3);
    }

    void expiredCodesAreRefused() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const QString code = inviteCode(owner, workspace, {{QStringLiteral("days"), 1}});
        const Account late = server().registerAccount();
        // At 86,399,999 ms the code is still listed; one more millisecond reaches the expiry time
        // itself, and the code must be gone. Its life therefore ends at expiresAt, not after it.
        server().clock().advance(kDayMs - 1);
        QCOMPARE(listOf(server().call("GET", invitesPath(workspace), {}, owner.token), "invites").size(), 1);
        server().clock().advance(1);
        QVERIFY(listOf(server().call("GET", invitesPath(workspace), {}, owner.token), "invites").isEmpty());
        QCOMPARE(accept(late, code).status, 404);
        QVERIFY(workspacesOf(late).isEmpty());
    }

    void revokedCodesAreRefused() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const QString code = inviteCode(owner, workspace);
        // A second code in the same workspace shows that revoking removes only the one named in
        // the path.
        const QString kept = inviteCode(owner, workspace);
        QCOMPARE(server().call("DELETE", invitesPath(workspace) + u'/' + code, {}, owner.token).status, 200);
        // A revoked code is no longer known, so revoking it twice gives 404, not a second success.
        QCOMPARE(server().call("DELETE", invitesPath(workspace) + u'/' + code, {}, owner.token).status, 404);
        const QJsonArray left = listOf(server().call("GET", invitesPath(workspace), {}, owner.token), "invites");
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.at(0).toObject().value(QStringLiteral("code")).toString(), kept);
        const Account late = server().registerAccount();
        QCOMPARE(accept(late, code).status, 404);
        QVERIFY(workspacesOf(late).isEmpty());
    }

    void codesAreTypedFreely() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const QString code = inviteCode(owner, workspace, {{QStringLiteral("role"), QStringLiteral("admin")}});
        const Account admin = server().registerAccount();
        // A code such as ABCD-1234 is sent as "  abcd-1234 ": blanks at both ends and lower case
        // must not matter.
        const Reply reply = accept(admin, QStringLiteral("  ") + code.toLower() + QStringLiteral(" "));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json.value(QStringLiteral("workspace")).toObject().value(QStringLiteral("role")).toString(),
                 QStringLiteral("admin"));
    }

    void guessingCodesIsRateLimited() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        const QString code = inviteCode(owner, workspace);
        const Account guesser = server().registerAccount();
        // Sends ZZZZ-0000 to ZZZZ-0009, the number padded with zeros to four digits so that each
        // guess has the form of a real code. All ten must be answered as unknown, not as limited.
        for (int guess = 0; guess < 10; ++guess)
            QCOMPARE(accept(guesser, QStringLiteral("ZZZZ-%1").arg(guess, 4, 10, QLatin1Char('0'))).status, 404);
        // The eleventh try uses the real code on purpose: the limit must be applied before the
        // lookup, or a right guess would still get in.
        const Reply limited = accept(guesser, code);
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.code(), QStringLiteral("rate_limited"));
        QVERIFY(workspacesOf(guesser).isEmpty());
    }
};

// The tests need an event loop but no display, so the application is made without a GUI. The moc
// output is included after the class because a Q_OBJECT class defined in a source file needs it in
// the same file.
QTEST_GUILESS_MAIN(TestWorkspaces)
#include "tst_workspaces.moc"
