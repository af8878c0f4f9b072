/*
 * Sends fifty requests, ten endpoints by five kinds of caller, to a running test server and checks
 * both the answer and its effect on stored state. rights_data expands the kRights table into rows;
 * before each row init builds a new workspace with an admin, a member, a target and an open
 * invite. rights then takes a snapshot, makes one request through callEndpoint and takes a second
 * snapshot to compare. The server and most accounts live for the whole run, while m_workspace and
 * m_code are replaced for every row, so callEndpoint and snapshot depend on init having run.
 */
#include "ServerHarness.h"

#include <QJsonArray>
#include <QTest>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

// The numeric order is part of the contract: rights_data casts 0 to 4 to Actor and uses the same
// number to index the status array and kActorNames. A new or moved value needs the same change in
// all three places.
enum class Actor { Anonymous, Outsider, Member, Admin, Owner };
// RemoveMember, RemoveOwner and Leave use one DELETE route and differ in whose id ends the path.
// For the owner, RemoveOwner and Leave become the same request, which is why both rows expect 409.
enum class Endpoint {
    ListMembers,
    ChangeRole,
    RemoveMember,
    RemoveOwner,
    Leave,
    ResetPassword,
    ListInvites,
    CreateInvite,
    RevokeInvite,
    DeleteWorkspace,
};

// One line of the rights table. changesState describes accepted calls only; for a refused call the
// test demands an unchanged state whatever the flag says.
struct EndpointRights {
    Endpoint endpoint;
    const char* name;
    bool changesState;
    // Expected status per actor, in the order of Actor.
    std::array<int, 5> status;
};

// Who may do what. Outsiders learn nothing about the workspace (404 as for one that does not exist); the last
// owner can neither be removed nor leave (409).
const std::array<EndpointRights, 10> kRights = {{
    {Endpoint::ListMembers, "list members", false, {401, 404, 200, 200, 200}},
    {Endpoint::ChangeRole, "change a role", true, {401, 404, 403, 403, 200}},
    {Endpoint::RemoveMember, "remove a member", true, {401, 404, 403, 200, 200}},
    {Endpoint::RemoveOwner, "remove the owner", true, {401, 404, 403, 403, 409}},
    {Endpoint::Leave, "leave", true, {401, 404, 200, 200, 409}},
    {Endpoint::ResetPassword, "reset a password", true, {401, 404, 403, 403, 200}},
    {Endpoint::ListInvites, "list invites", false, {401, 404, 403, 200, 200}},
    {Endpoint::CreateInvite, "create an invite", true, {401, 404, 403, 201, 201}},
    {Endpoint::RevokeInvite, "revoke an invite", true, {401, 404, 403, 200, 200}},
    {Endpoint::DeleteWorkspace, "delete the workspace", true, {401, 404, 403, 403, 200}},
}};

const std::array<const char*, 5> kActorNames = {"anonymous", "outsider", "member", "admin", "owner"};

} // namespace

Q_DECLARE_METATYPE(Actor)
Q_DECLARE_METATYPE(Endpoint)

// Every workspace endpoint called by every kind of caller. A refused call must leave everything as it was.
class TestRights : public QObject {
    Q_OBJECT

private:
    // Held by pointer because the server is built in initTestCase after the backend check, not
    // together with the test object.
    std::unique_ptr<TestServer> m_server;
    QString m_workspace;
    Account m_owner;
    Account m_admin;
    Account m_member;
    Account m_target; // a plain member the calls act on
    Account m_outsider;
    // An invite that nobody accepts, so that it is still there for RevokeInvite to delete.
    QString m_code;

    TestServer& server() { return *m_server; }

    // Joins the way a user would: the owner creates an invite for the role and the account accepts
    // its code. m_workspace and the owner's token must already be set.
    void join(const Account& account, const QString& role) {
        const QString code = server()
                                 .call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(m_workspace),
                                       {{QStringLiteral("role"), role}}, m_owner.token)
                                 .json.value(QStringLiteral("invite"))
                                 .toObject()
                                 .value(QStringLiteral("code"))
                                 .toString();
        // qFail records the failure and returns, so join itself carries on. As join runs inside
        // init, Qt Test then skips the test function for that row.
        if (server()
                .call("POST", QStringLiteral("/api/invites/accept"), {{QStringLiteral("code"), code}}, account.token)
                .status != 200)
            QTest::qFail("joining failed", __FILE__, __LINE__);
    }

    // Null stands for a caller without an account. The other results point at members of this
    // object, so they see the accounts as they are at the time of the call.
    const Account* caller(Actor actor) const {
        switch (actor) {
        case Actor::Anonymous:
            return nullptr;
        case Actor::Outsider:
            return &m_outsider;
        case Actor::Member:
            return &m_member;
        case Actor::Admin:
            return &m_admin;
        case Actor::Owner:
            break;
        }
        return &m_owner;
    }

    Reply callEndpoint(Endpoint endpoint, Actor actor) {
        const Account* who = caller(actor);
        const QString token = who ? who->token : QString();
        const QString base = QStringLiteral("/api/workspaces/") + m_workspace;
        const QString target = base + QStringLiteral("/members/") + m_target.id;
        switch (endpoint) {
        case Endpoint::ListMembers:
            return server().call("GET", base + QStringLiteral("/members"), {}, token);
        case Endpoint::ChangeRole:
            return server().call("PATCH", target, {{QStringLiteral("role"), QStringLiteral("admin")}}, token);
        case Endpoint::RemoveMember:
            return server().call("DELETE", target, {}, token);
        case Endpoint::RemoveOwner:
            return server().call("DELETE", base + QStringLiteral("/members/") + m_owner.id, {}, token);
        case Endpoint::Leave:
            // An anonymous caller has no id to leave with, so the target's id keeps the path well
            // formed and the missing token is what gets refused.
            return server().call("DELETE", base + QStringLiteral("/members/") + (who ? who->id : m_target.id), {},
                                 token);
        case Endpoint::ResetPassword:
            return server().call("POST", target + QStringLiteral("/reset-password"), {}, token);
        case Endpoint::ListInvites:
            return server().call("GET", base + QStringLiteral("/invites"), {}, token);
        case Endpoint::CreateInvite:
            return server().call("POST", base + QStringLiteral("/invites"), {}, token);
        case Endpoint::RevokeInvite:
            return server().call("DELETE", base + QStringLiteral("/invites/") + m_code, {}, token);
        case Endpoint::DeleteWorkspace:
            break;
        }
        return server().call("DELETE", base, {}, token);
    }

    // Everything the calls can change, as seen from outside.
    QJsonObject snapshot() {
        const QString base = QStringLiteral("/api/workspaces/") + m_workspace;
        QJsonObject state;
        // The outsider is left out. Each account asks with its own token, so a password reset
        // shows as a changed status for the target, and a removal as a changed workspace list.
        for (const Account* account : {&m_owner, &m_admin, &m_member, &m_target}) {
            const Reply me = server().call("GET", QStringLiteral("/api/auth/me"), {}, account->token);
            state.insert(account->id,
                         QJsonObject{{QStringLiteral("status"), me.status},
                                     {QStringLiteral("workspaces"), me.json.value(QStringLiteral("workspaces"))}});
        }
        // Read as the owner, who the table says may list members and invites, so the snapshot does
        // not depend on the actor under test.
        state.insert(QStringLiteral("members"),
                     server().call("GET", base + QStringLiteral("/members"), {}, m_owner.token).json);
        state.insert(QStringLiteral("invites"),
                     server().call("GET", base + QStringLiteral("/invites"), {}, m_owner.token).json);
        return state;
    }

private Q_SLOTS:
    // One server and one set of accounts for every row; each row gets a workspace of its own.
    void initTestCase() {
        VELARO_REQUIRE_BACKEND();
        m_server = std::make_unique<TestServer>();
        VELARO_START_SERVER(server());
        m_owner = server().registerAccount(QStringLiteral("Olga Owner"));
        m_admin = server().registerAccount(QStringLiteral("Ada Admin"));
        m_member = server().registerAccount(QStringLiteral("Mario Member"));
        m_outsider = server().registerAccount(QStringLiteral("Oscar Outsider"));
    }

    void init() {
        // Every row creates a workspace and invites: an hour passes between rows, so that the hourly limits on
        // creating them never answer instead of the rights.
        server().clock().advance(60 * 60 * 1000);
        // A reset password signed the previous target out: take a new one.
        if (m_target.token.isEmpty() ||
            server().call("GET", QStringLiteral("/api/auth/me"), {}, m_target.token).status != 200)
            m_target = server().registerAccount(QStringLiteral("Tina Target"));
        // A new workspace undoes whatever the previous row did: a deleted workspace, a removed
        // member or a promoted target cannot reach the next row. It must come before the joins,
        // which build their paths from m_workspace.
        m_workspace = server()
                          .call("POST", QStringLiteral("/api/workspaces"),
                                {{QStringLiteral("name"), QStringLiteral("Team")}}, m_owner.token)
                          .json.value(QStringLiteral("workspace"))
                          .toObject()
                          .value(QStringLiteral("id"))
                          .toString();
        join(m_admin, QStringLiteral("admin"));
        join(m_member, QStringLiteral("member"));
        join(m_target, QStringLiteral("member"));
        m_code = server()
                     .call("POST", QStringLiteral("/api/workspaces/%1/invites").arg(m_workspace), {}, m_owner.token)
                     .json.value(QStringLiteral("invite"))
                     .toObject()
                     .value(QStringLiteral("code"))
                     .toString();
    }

    void cleanupTestCase() { m_server.reset(); }

    void rights_data() {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<Actor>("actor");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("changesState");
        for (const EndpointRights& rights : kRights) {
            for (int actor = 0; actor < 5; ++actor) {
                // Row names read like "leave by owner", which is also how a single row can be
                // picked on the command line.
                QTest::addRow("%s by %s", rights.name, kActorNames.at(actor))
                    << rights.endpoint << Actor(actor) << rights.status.at(actor) << rights.changesState;
            }
        }
    }

    void rights() {
        QFETCH(Endpoint, endpoint);
        QFETCH(Actor, actor);
        QFETCH(int, status);
        QFETCH(bool, changesState);
        const QJsonObject before = snapshot();
        const Reply reply = callEndpoint(endpoint, actor);
        QCOMPARE(reply.status, status);
        const QJsonObject after = snapshot();
        // The table's accepted statuses are 200 and 201, so 300 separates them from the refusals
        // 401, 403, 404 and 409.
        if (status >= 300) {
            static const QHash<int, QString> codes = {{401, QStringLiteral("unauthorized")},
                                                      {403, QStringLiteral("forbidden")},
                                                      {404, QStringLiteral("not_found")},
                                                      {409, QStringLiteral("conflict")}};
            QCOMPARE(reply.code(), codes.value(status));
            QVERIFY(!reply.error().isEmpty());
            QCOMPARE(after, before);
        } else {
            // Works in both directions. An admin's "create an invite" gives 201 and must alter the
            // invite list; a member's "list members" gives 200 and must leave the two snapshots
            // equal.
            QCOMPARE(after != before, changesState);
        }
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
