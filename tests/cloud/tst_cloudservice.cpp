/*
 * Drives CloudService through whole account and workspace flows against a running server and
 * checks three places: the session state, the document on screen and what was stored or what the
 * server answers. A Client bundles the store, session, API, sync engine and service on memory
 * storage, and its helpers turn callbacks into waits that return a bool. The usual order is to
 * fill the storage, initialise the store, wait until it is ready, sign in and then open a space.
 * One server is shared by the cases, so they register accounts of their own, while server calls
 * made outside the client stand for another device or another member.
 */
#include "cloud/CloudService.h"
#include "cloud/FileKeyValueStore.h"
#include "cloud/WebSocketSyncServer.h"
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/SyncEngine.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/LiveServer.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace velaro;
using namespace velaro::test;

namespace {

using Outcome = std::optional<std::optional<ServerError>>; // outer: finished yet

// One desktop client wired as the application wires it, on memory storage, against the live server.
struct Client {
    // The list names just the members that need arguments. The rest have initialisers of their
    // own, and everything is built in declaration order, so storage, scheduler and store already
    // exist when sync and cloud receive them.
    Client(KeyValueStore& values, const QString& serverUrl)
        : session(values, serverUrl), api(session, scheduler), syncServer(api),
          sync(store, session, syncServer, scheduler), cloud(store, session, api, sync) {}

    // Declared first because the scheduler is constructed with its address. Members are destroyed
    // in reverse order, so the context also outlives everything declared below it.
    QObject context;
    EventLoopScheduler scheduler{&context};
    CloudSession session;
    ApiClient api;
    MemoryStorageBridge storage;
    // Has to stay below storage and scheduler, which its initialiser uses, and above sync and
    // cloud, which are constructed with it.
    AppStore store{storage, systemClock(), scheduler};
    WebSocketSyncServer syncServer;
    SyncEngine sync;
    // Last member, since its constructor takes store, session, api and sync. It is therefore also
    // the first to be destroyed.
    CloudService cloud;

    // Builds the completion callback for an operation. Success arrives as an empty error and still
    // fills the outer optional, so has_value() is true while *outcome is empty; a failure fills
    // both levels. The callback holds a reference, so the Outcome must live until the operation
    // has finished.
    CloudService::Done record(Outcome& outcome) {
        return [&outcome](const std::optional<ServerError>& error) { outcome = error; };
    }
    // Runs the event loop until the callback arrives or the default wait of qWaitFor ends. True
    // means finished without an error; a timeout and a refused login both give false, and the &&
    // keeps an unfinished outcome from being dereferenced. QVERIFY and QTRY_VERIFY cannot be used
    // here, because on failure they return without a value.
    bool login(const Account& account) {
        Outcome outcome;
        cloud.login(account.email, account.password, record(outcome));
        return QTest::qWaitFor([&] { return outcome.has_value(); }) && !*outcome;
    }
    // Opens a workspace id or kLocalSpace and waits for the answer. False covers both a reported
    // failure and a timeout. True means the space was opened, not that the server's records have
    // arrived, so tests that need those go on polling.
    bool open(const QString& target, std::optional<WorkspaceDocument> seed = std::nullopt) {
        std::optional<bool> opened;
        cloud.openSpace(target, std::move(seed), [&](bool result) { opened = result; });
        return QTest::qWaitFor([&] { return opened.has_value(); }) && *opened;
    }
    // Unlike login(), returns true as soon as the refresh has finished, even with an error.
    // refreshAccountFailureKeepsTheStoredValues depends on this, since its token is refused.
    bool refreshAccount() {
        Outcome outcome;
        cloud.refreshAccount(record(outcome));
        return QTest::qWaitFor([&] { return outcome.has_value(); });
    }
    // Writes the plain serialised document under the key without a workspace id, which is the
    // local slot. Call it before the store is initialised, so that the document is there to be
    // loaded. Workspace slots have another format, with a version and pending entries around the
    // data.
    void storeLocal(const WorkspaceDocument& document) {
        storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), serializeDocument(document));
    }
    // Reads the raw bytes of a slot, where nullopt as the id means the local one. An empty result
    // means no entry exists, which is different from an entry with empty content.
    std::optional<QByteArray> slot(const std::optional<QString>& id) const {
        const auto it = storage.items().constFind(MemoryStorageBridge::documentKey(id));
        return it == storage.items().cend() ? std::nullopt : std::optional<QByteArray>(*it);
    }
    // Matches the whole text, so a change in the wording of a message breaks the tests that look
    // for it.
    bool hasToast(const QString& text) const {
        return std::any_of(store.toasts().begin(), store.toasts().end(),
                           [&](const Toast& toast) { return toast.text == text; });
    }
};

// The local user's own record, marked by isMe. userId is left unset so that
// createWorkspaceBringsTheLocalData can see it being filled from the account.
Person me(const QString& name, const QString& email) {
    Person person;
    person.id = QStringLiteral("p_me");
    person.name = name;
    person.email = email;
    person.isMe = true;
    return person;
}

// A second person without isMe, used to check that linking the account touches the user's own
// record and no other.
Person colleague() {
    Person person;
    person.id = QStringLiteral("p_anna");
    person.name = QStringLiteral("Anna");
    return person;
}

// Sets just the id and the title; the tests recognise by the id which document is on screen.
Card card(const QString& id, const QString& title) {
    Card record;
    record.id = id;
    record.title = title;
    return record;
}

} // namespace

// The account operations and the opening of spaces against the real velaro-server.
class TestCloudService : public QObject {
    Q_OBJECT

    LiveServer m_server;

private Q_SLOTS:
    // Qt Test runs this once before the cases and skips them if it fails. The server then keeps
    // its accounts and workspaces from one case to the next, so a case must not expect to find it
    // empty.
    void initTestCase() { VELARO_START_LIVE_SERVER(m_server); }

    // Signing in and opening a space are separate steps: afterwards the token, the user and the
    // cloud preference are set, but the active space is still the local one. The store is never
    // initialised here, so registration has to work without a loaded document.
    void registerSignsInWithoutOpeningASpace() {
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        Outcome outcome;
        client.cloud.registerAccount(QStringLiteral("Marta Blu"), QStringLiteral("marta@example.com"),
                                     QStringLiteral("una-password-lunga"), client.record(outcome));
        QTRY_VERIFY(outcome.has_value());
        // value_or() supplies an empty error, which keeps the message expression valid when
        // registration succeeded and there is no error to read.
        QVERIFY2(!*outcome, qPrintable(outcome->value_or(ServerError{}).message));

        const CloudState& state = client.session.state();
        QVERIFY(state.token && !state.token->isEmpty());
        QCOMPARE(state.user->name, QStringLiteral("Marta Blu"));
        QCOMPARE(state.user->email, QStringLiteral("marta@example.com"));
        QCOMPARE(state.modePreference, QStringLiteral("cloud"));
        QCOMPARE(state.activeSpace, kLocalSpace);
        // The trial assistant of a server without a provider, with its daily quota.
        QTRY_VERIFY(client.session.state().ai.has_value());
        QVERIFY(client.session.state().ai->enabled);
        QCOMPARE(client.session.state().ai->limit, 200);
    }

    // The message column is read just for the wrong password; the other row checks the account and
    // its workspaces instead.
    void loginAnswers_data() {
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("message");
        QTest::newRow("right password") << true << QString();
        QTest::newRow("wrong password") << false << QStringLiteral("Email o password non corretti.");
    }

    // The workspace is created on the server before the login, so the successful row also shows
    // that signing in fetches the workspace list together with the user's role.
    void loginAnswers() {
        QFETCH(bool, rightPassword);
        QFETCH(QString, message);
        const Account account = m_server.registerAccount();
        const QString workspace = m_server.createWorkspace(account);
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        Outcome outcome;
        client.cloud.login(account.email, rightPassword ? account.password : QStringLiteral("sbagliata-123"),
                           client.record(outcome));
        QTRY_VERIFY(outcome.has_value());

        const CloudState& state = client.session.state();
        if (rightPassword) {
            QVERIFY(!*outcome);
            QCOMPARE(state.user->id, account.id);
            QCOMPARE(state.workspaces.size(), 1);
            QCOMPARE(state.workspaces.first().id, workspace);
            QCOMPARE(state.workspaces.first().role, QStringLiteral("owner"));
        } else {
            // The outer optional is already known to be filled; this checks the inner one, which
            // must hold the error before its fields are read.
            QVERIFY(*outcome);
            QCOMPARE((*outcome)->message, message);
            QCOMPARE((*outcome)->status, 401);
            // A refused login must leave no trace in the session: neither a token nor a preference
            // for cloud mode.
            QVERIFY(!state.token);
            QVERIFY(!state.modePreference);
        }
    }

    void logoutReturnsToLocalAndEndsTheToken() {
        const Account account = m_server.registerAccount();
        const QString workspace = m_server.createWorkspace(account);
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(client.login(account));
        QVERIFY(client.open(workspace));
        // Copied before the logout, because the session drops its token and the last check still
        // needs it.
        const QString token = *client.session.state().token;

        Outcome outcome;
        client.cloud.logout(client.record(outcome));
        QTRY_VERIFY(outcome.has_value());
        const CloudState& state = client.session.state();
        QCOMPARE(state.activeSpace, kLocalSpace);
        QVERIFY(!state.token);
        QVERIFY(!state.user);
        QVERIFY(state.workspaces.isEmpty());
        QVERIFY(!state.ai);
        // Asks the server directly with the old token. The 401 shows that the token was ended on
        // the server and not merely forgotten by the client.
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/auth/me"), {}, token).status, 401);
    }

    // The workspace vanishes while it is open. The refresh has to notice that the active space is
    // missing from the new list, switch to the local document and tell the user why.
    void refreshAccountLeavesAWorkspaceNoLongerListed() {
        const Account account = m_server.registerAccount();
        const QString workspace = m_server.createWorkspace(account);
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.storeLocal(DocumentBuilder().add(card(QStringLiteral("c_local"), QStringLiteral("Locale"))));
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(client.login(account));
        QVERIFY(client.open(workspace));
        QCOMPARE(client.session.state().activeSpace, workspace);

        // Deletes through the server with the token from registration, as another device would.
        // The client's own session still lists the workspace until it refreshes.
        QCOMPARE(m_server.call("DELETE", QStringLiteral("/api/workspaces/") + workspace, {}, account.token).status,
                 200);
        QVERIFY(client.refreshAccount());
        // Polled, because the refresh callback alone does not promise that the switch of space has
        // finished.
        QTRY_COMPARE(client.session.state().activeSpace, kLocalSpace);
        QVERIFY(client.session.state().workspaces.isEmpty());
        QVERIFY(client.hasToast(QStringLiteral("Non fai più parte del workspace aperto: torno ai dati locali.")));
        QCOMPARE(recordIds(client.store.data().cards), QStringList{QStringLiteral("c_local")});
    }

    // Counterpart of the previous case: a refresh that fails says nothing about membership, so it
    // must not be taken for an empty workspace list.
    void refreshAccountFailureKeepsTheStoredValues() {
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.session.update([](CloudState& state) {
            state.token = QStringLiteral("non-valido");
            state.user = CloudUser{QStringLiteral("u1"), QStringLiteral("Giulia"), QStringLiteral("g@example.com")};
            state.workspaces = {{QStringLiteral("w1"), QStringLiteral("Team"), QStringLiteral("member"), 3}};
        });
        // True here means just that the refresh has ended; the server has refused the invented
        // token.
        QVERIFY(client.refreshAccount());
        // The server no longer knows the token: signed out, but the list and the space stay.
        QVERIFY(!client.session.state().token);
        QCOMPARE(client.session.state().workspaces.size(), 1);
        // No toast may appear, since the message about lost membership belongs to a successful
        // refresh that no longer lists the workspace.
        QVERIFY(client.store.toasts().isEmpty());
    }

    // The word "account" in seededEmail is a marker and not an address. The real address is known
    // only once the account is registered, so the test puts it in when comparing.
    void createWorkspaceBringsTheLocalData_data() {
        QTest::addColumn<QString>("localName");
        QTest::addColumn<QString>("localEmail");
        QTest::addColumn<QString>("seededName");
        QTest::addColumn<QString>("seededEmail");
        QTest::newRow("Io renamed, email from the account")
            << QStringLiteral("Io") << QString() << QStringLiteral("Giulia Neri") << QStringLiteral("account");
        QTest::newRow("empty name renamed")
            << QString() << QString() << QStringLiteral("Giulia Neri") << QStringLiteral("account");
        QTest::newRow("own name and email kept") << QStringLiteral("Giulia N.") << QStringLiteral("gn@casa.it")
                                                 << QStringLiteral("Giulia N.") << QStringLiteral("gn@casa.it");
    }

    // Creates a workspace from the local document and follows the records all the way round: into
    // the opened space, up to the server and down to a second client. The name "Io" and an empty
    // name give way to "Giulia Neri", while a name the user chose is kept.
    void createWorkspaceBringsTheLocalData() {
        QFETCH(QString, localName);
        QFETCH(QString, localEmail);
        QFETCH(QString, seededName);
        QFETCH(QString, seededEmail);
        const Account account = m_server.registerAccount();
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        const WorkspaceDocument local = DocumentBuilder()
                                            .add(me(localName, localEmail))
                                            .add(colleague())
                                            .add(card(QStringLiteral("c1"), QStringLiteral("Piano")));
        client.storeLocal(local);
        // Taken before the store loads anything, as the reference for the byte-for-byte comparison
        // further down.
        const QByteArray storedLocal = *client.slot(std::nullopt);
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(client.login(account));

        // Two questions in one value: the optional tells whether the callback has run, the variant
        // whether it brought a workspace or an error.
        std::optional<std::variant<WorkspaceSummary, ServerError>> created;
        client.cloud.createWorkspace(QStringLiteral("Team Prodotto"), true,
                                     [&](const auto& result) { created = result; });
        QTRY_VERIFY(created.has_value());
        const auto* workspace = std::get_if<WorkspaceSummary>(&*created);
        // get_if gives null when the variant holds an error, so the test stops here before the
        // pointer is used.
        QVERIFY(workspace);
        QCOMPARE(workspace->name, QStringLiteral("Team Prodotto"));
        QCOMPARE(client.session.state().activeSpace, workspace->id);
        // The new workspace is expected at the end of the list and equal to the summary handed to
        // the callback.
        QCOMPARE(client.session.state().workspaces.last(), *workspace);

        const WorkspaceDocument& opened = client.store.data();
        QCOMPARE(recordIds(opened.cards), QStringList{QStringLiteral("c1")});
        const Ptr<Person> own = findPerson(opened, QStringLiteral("p_me"));
        QCOMPARE(own->name, seededName);
        QCOMPARE(own->email, seededEmail == u"account" ? account.email : seededEmail);
        QCOMPARE(own->userId, std::optional<QString>(account.id));
        QCOMPARE(findPerson(opened, QStringLiteral("p_anna"))->userId, std::nullopt);
        // The local document itself is untouched.
        client.store.flushSave();
        // The flush just before forces out a save that is still waiting; without it, a late write
        // to the local slot would go unnoticed. Equal bytes show that the new name, address and
        // userId went into the workspace copy alone.
        QCOMPARE(*client.slot(std::nullopt), storedLocal);
        // Every entity of the seed was sent: the same account on another device gets them from the server.
        QTRY_COMPARE(client.session.state().status, SyncStatus::Online);
        // Waiting for zero matters for the second client: opened earlier, it could reach the
        // server before the records did.
        QTRY_COMPARE(client.session.state().pendingCount, 0);
        // The second client has its own values and its own memory storage, so whatever it shows of
        // this workspace can come only from the server.
        MemoryKeyValueStore otherValues;
        Client other(otherValues, m_server.url());
        other.store.init();
        QTRY_VERIFY(other.store.ready());
        QVERIFY(other.login(account));
        QVERIFY(other.open(workspace->id));
        QTRY_COMPARE(recordIds(other.store.data().cards), QStringList{QStringLiteral("c1")});
        QTRY_VERIFY(findPerson(other.store.data(), QStringLiteral("p_me")));
        QCOMPARE(findPerson(other.store.data(), QStringLiteral("p_me"))->name, seededName);
    }

    // A workspace never opened on this device has no slot to load. Its document starts without
    // cards or boards but takes over the user's settings from the local one, and the first save
    // creates the slot.
    void openingAWorkspaceWithoutCacheStartsEmpty() {
        const Account account = m_server.registerAccount();
        const QString workspace = m_server.createWorkspace(account);
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.storeLocal(DocumentBuilder()
                              .add(card(QStringLiteral("c1"), QStringLiteral("Locale")))
                              .settings([](AppSettings& settings) {
                                  // These values are set so that the checks on the opened
                                  // workspace can recognise them as coming from the local
                                  // document.
                                  settings.theme = QStringLiteral("dark");
                                  settings.density = QStringLiteral("compact");
                                  settings.userName = QStringLiteral("Giulia");
                                  settings.onboarded = true;
                              }));
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(client.login(account));
        QVERIFY(client.open(workspace));

        const WorkspaceDocument& opened = client.store.data();
        QVERIFY(opened.cards.isEmpty());
        QVERIFY(opened.boards.isEmpty());
        QCOMPARE(opened.settings.theme, QStringLiteral("dark"));
        QCOMPARE(opened.settings.density, QStringLiteral("compact"));
        QCOMPARE(opened.settings.userName, QStringLiteral("Giulia"));
        QVERIFY(opened.settings.onboarded);
        // The route and past() start over too, so nothing from the local document can be reached
        // from the new space.
        QCOMPARE(client.store.route(), Route::home());
        QVERIFY(client.store.past().empty());
        client.store.flushSave();
        QTRY_VERIFY(client.slot(workspace).has_value());
        const DecodedCache cache = decodeCache(client.slot(workspace));
        // A new cache begins at version 0 with nothing pending. bootSpaces checks the opposite
        // case, where a stored version of 12 has to survive.
        QCOMPARE(cache.version, 0.0);
        QVERIFY(cache.pending.isEmpty());
        QVERIFY(cache.document.cards.isEmpty());

        // Back to the local data: its own document again, the team one written to its slot.
        QVERIFY(client.open(kLocalSpace));
        // The card was absent while the workspace was open, so its return shows that the two
        // documents were kept in separate slots.
        QCOMPARE(recordIds(client.store.data().cards), QStringList{QStringLiteral("c1")});
        QCOMPARE(client.session.state().activeSpace, kLocalSpace);
    }

    void failedOpenLeavesTheSpace() {
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.storeLocal(DocumentBuilder().add(card(QStringLiteral("c1"), QStringLiteral("Locale"))));
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        // Set after the store is ready, so that the local document loads normally and the failure
        // hits the load of the next space.
        client.storage.setLoadFailure(QStringLiteral("disco non leggibile"));
        // Neither a login nor an existing workspace is needed, because the case is about the
        // failed read. The active space and the document on screen must both stay as they were.
        QVERIFY(!client.open(QStringLiteral("w-any")));
        QCOMPARE(client.session.state().activeSpace, kLocalSpace);
        QCOMPARE(recordIds(client.store.data().cards), QStringList{QStringLiteral("c1")});
    }

    // The owner acts only through server calls while the client is signed in as the member.
    // Joining adds the workspace and opens it in one operation; leaving undoes both and closes the
    // connection.
    void joinThenLeaveAWorkspace() {
        const Account owner = m_server.registerAccount(QStringLiteral("Bruno Ferri"));
        const QString workspace = m_server.createWorkspace(owner, QStringLiteral("Marketing"));
        const Account member = m_server.registerAccount(QStringLiteral("Marta Conti"));
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(client.login(member));

        std::optional<std::variant<WorkspaceSummary, ServerError>> joined;
        client.cloud.joinWorkspace(m_server.inviteCode(owner, workspace), [&](const auto& result) { joined = result; });
        QTRY_VERIFY(joined.has_value());
        const auto* summary = std::get_if<WorkspaceSummary>(&*joined);
        QVERIFY(summary);
        QCOMPARE(summary->id, workspace);
        QCOMPARE(summary->name, QStringLiteral("Marketing"));
        QCOMPARE(client.session.state().workspaces, QList<WorkspaceSummary>{*summary});
        QCOMPARE(client.session.state().activeSpace, workspace);
        // Waits for a live connection first, so that the Offline status after leaving is a real
        // change and not the state from before it was connected.
        QTRY_COMPARE(client.session.state().status, SyncStatus::Online);

        Outcome left;
        client.cloud.leaveWorkspace(workspace, client.record(left));
        QTRY_VERIFY(left.has_value());
        QVERIFY(!*left);
        QCOMPARE(client.session.state().activeSpace, kLocalSpace);
        QVERIFY(client.session.state().workspaces.isEmpty());
        QCOMPARE(client.session.state().status, SyncStatus::Offline);
        // The cache of the workspace stays on disk.
        QVERIFY(client.slot(workspace).has_value());
        // Asks the server with the member's own token, to show that the membership ended there and
        // not just in the local list.
        const LiveReply me = m_server.call("GET", QStringLiteral("/api/auth/me"), {}, member.token);
        QVERIFY(me.json.value(QStringLiteral("workspaces")).toArray().isEmpty());
    }

    void joinWithAWrongCodeSaysWhy() {
        const Account member = m_server.registerAccount();
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        QVERIFY(client.login(member));
        std::optional<std::variant<WorkspaceSummary, ServerError>> joined;
        client.cloud.joinWorkspace(QStringLiteral("NON-ESISTE"), [&](const auto& result) { joined = result; });
        QTRY_VERIFY(joined.has_value());
        const auto* error = std::get_if<ServerError>(&*joined);
        QVERIFY(error);
        QVERIFY(!error->message.isEmpty());
        // Only the class of the answer is checked, an HTTP error with some text, so the server may
        // change its exact code or wording.
        QVERIFY(error->status >= 400);
        QCOMPARE(client.session.state().activeSpace, kLocalSpace);
    }

    void deletingTheOpenWorkspaceReturnsToLocal() {
        const Account owner = m_server.registerAccount();
        const QString workspace = m_server.createWorkspace(owner);
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(client.login(owner));
        QVERIFY(client.open(workspace));
        Outcome deleted;
        client.cloud.deleteWorkspace(workspace, client.record(deleted));
        QTRY_VERIFY(deleted.has_value());
        QVERIFY(!*deleted);
        QCOMPARE(client.session.state().activeSpace, kLocalSpace);
        QVERIFY(client.session.state().workspaces.isEmpty());
        // Asked with the owner's token, so the refusal is not about membership: the workspace
        // itself is gone.
        QCOMPARE(
            m_server.call("GET", QStringLiteral("/api/workspaces/%1/members").arg(workspace), {}, owner.token).status,
            404);
    }

    // Removal reaches the client in two steps. The live connection reports it first, as an error
    // status with a toast, and the space stays open; the next account refresh then finds the
    // workspace missing from the list and goes back to local.
    void aRemovedMemberIsToldAndStaysDisconnected() {
        const Account owner = m_server.registerAccount(QStringLiteral("Bruno Ferri"));
        const QString workspace = m_server.createWorkspace(owner);
        const Account member = m_server.registerAccount(QStringLiteral("Marta Conti"));
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.store.init();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(client.login(member));
        std::optional<std::variant<WorkspaceSummary, ServerError>> joined;
        client.cloud.joinWorkspace(m_server.inviteCode(owner, workspace), [&](const auto& result) { joined = result; });
        // The member has to be connected before being removed, because the notice under test
        // arrives over the live connection.
        QTRY_COMPARE(client.session.state().status, SyncStatus::Online);

        QCOMPARE(m_server
                     .call("DELETE", QStringLiteral("/api/workspaces/%1/members/%2").arg(workspace, member.id), {},
                           owner.token)
                     .status,
                 200);
        // The status is Error and not the Offline of a voluntary leave, and it comes with a
        // message for the user.
        QTRY_COMPARE(client.session.state().status, SyncStatus::Error);
        QVERIFY(client.session.state().statusMessage.has_value());
        // Compares the toast with the status message, so both must carry the same text whatever
        // its wording.
        QVERIFY(client.hasToast(*client.session.state().statusMessage));
        // The next account refresh takes the member back to the local data.
        QVERIFY(client.refreshAccount());
        QTRY_COMPARE(client.session.state().activeSpace, kLocalSpace);
    }

    void changePassword_data() {
        QTest::addColumn<bool>("rightCurrent");
        QTest::addColumn<QString>("message");
        QTest::newRow("right current password") << true << QString();
        QTest::newRow("wrong current password") << false << QStringLiteral("La password attuale non è corretta.");
    }

    void changePassword() {
        QFETCH(bool, rightCurrent);
        QFETCH(QString, message);
        Account account = m_server.registerAccount();
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        QVERIFY(client.login(account));
        // Set by hand so that both rows have something to observe: the right password must clear
        // the flag, the wrong one must leave it.
        client.session.update([](CloudState& state) { state.user->mustChangePassword = true; });
        Outcome outcome;
        client.cloud.changePassword(rightCurrent ? account.password : QStringLiteral("sbagliata-123"),
                                    QStringLiteral("nuova-password-456"), client.record(outcome));
        QTRY_VERIFY(outcome.has_value());
        // The inner optional holds the error, so it must be filled exactly when the current
        // password was wrong. With rightCurrent true, has_value() is false and so is
        // !rightCurrent.
        QCOMPARE(outcome->has_value(), !rightCurrent);
        if (!rightCurrent) {
            QCOMPARE((*outcome)->message, message);
            QVERIFY(client.session.state().user->mustChangePassword);
            return;
        }
        QVERIFY(!client.session.state().user->mustChangePassword);
        // A new client that signs in with the new password shows that the server stored it; the
        // cleared flag alone would prove only a local change.
        account.password = QStringLiteral("nuova-password-456");
        MemoryKeyValueStore otherValues;
        Client other(otherValues, m_server.url());
        QVERIFY(other.login(account));
    }

    // Starts a server of its own because the daily limit is given at start, and the shared one
    // runs with a limit of 200. With 0 the assistant state is still reported, but as disabled.
    void assistantStateFollowsTheServer() {
        LiveServer closed;
        VELARO_START_LIVE_SERVER(closed, {{QStringLiteral("VELARO_AI_DAILY_LIMIT"), QStringLiteral("0")}});
        const Account account = closed.registerAccount();
        MemoryKeyValueStore values;
        Client client(values, closed.url());
        QVERIFY(client.login(account));
        QTRY_VERIFY(client.session.state().ai.has_value());
        QVERIFY(!client.session.state().ai->enabled);
        QCOMPARE(client.session.state().ai->limit, 0);

        // Any failure clears it: here the server no longer knows the token.
        client.session.update([](CloudState& state) { state.token = QStringLiteral("non-valido"); });
        Outcome outcome;
        client.cloud.refreshAiStatus(client.record(outcome));
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE((*outcome)->status, 401);
        QVERIFY(!client.session.state().ai);
    }

    void modePreferenceIsRemembered() {
        MemoryKeyValueStore values;
        Client client(values, m_server.url());
        client.cloud.setModePreference(QStringLiteral("local"));
        // Parses the raw value from the store and not the live session, so the test passes only if
        // the preference was written out.
        QCOMPARE(restoreCloudState(values.values.value(CloudSession::kStorageKey), m_server.url()).modePreference,
                 QStringLiteral("local"));
    }

    // The stored workspace is opened only when a token is stored as well. Without one the start
    // falls back to local, even though a cache for "w1" exists in the storage.
    void bootSpaces_data() {
        QTest::addColumn<bool>("token");
        QTest::addColumn<QString>("storedSpace");
        QTest::addColumn<QString>("openSpace");
        QTest::addColumn<QString>("cardOnScreen");
        QTest::newRow("workspace without token: local")
            << false << QStringLiteral("w1") << kLocalSpace << QStringLiteral("c_local");
        QTest::newRow("local with token") << true << kLocalSpace << kLocalSpace << QStringLiteral("c_local");
        QTest::newRow("workspace with token: its cache")
            << true << QStringLiteral("w1") << QStringLiteral("w1") << QStringLiteral("c_team");
    }

    // Prepares what an earlier run would have left behind, a saved session, a local document and a
    // workspace cache, then starts the client and checks which of the two cards is shown.
    void bootSpaces() {
        QFETCH(bool, token);
        QFETCH(QString, storedSpace);
        QFETCH(QString, openSpace);
        QFETCH(QString, cardOnScreen);
        MemoryKeyValueStore values;
        QJsonObject stored{{QStringLiteral("serverUrl"), m_server.url()}, {QStringLiteral("activeSpace"), storedSpace}};
        if (token)
            stored.insert(QStringLiteral("token"), QStringLiteral("scaduto"));
        // Must come before the Client is constructed, because the session restores its state from
        // the store in its constructor.
        values.values.insert(CloudSession::kStorageKey, QJsonDocument(stored).toJson());
        Client client(values, m_server.url());
        client.storeLocal(DocumentBuilder().add(card(QStringLiteral("c_local"), QStringLiteral("Locale"))));
        // A team cache written before onboarding was finished on this device still opens without the onboarding.
        client.storage.setItem(
            MemoryStorageBridge::documentKey(QStringLiteral("w1")),
            QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("velaro-ws-cache")},
                                      {QStringLiteral("version"), 12},
                                      {QStringLiteral("pending"), QJsonArray()},
                                      {QStringLiteral("data"),
                                       QJsonDocument::fromJson(serializeDocument(DocumentBuilder().add(card(
                                                                   QStringLiteral("c_team"), QStringLiteral("Team")))))
                                           .object()}})
                .toJson());

        // Takes the place of the store.init() used in other cases: it picks the space from the
        // restored session and gets the store ready with that document.
        client.cloud.bootSpaces();
        QTRY_VERIFY(client.store.ready());
        QVERIFY(!client.store.loadError());
        QCOMPARE(client.session.state().activeSpace, openSpace);
        QCOMPARE(recordIds(client.store.data().cards), QStringList{cardOnScreen});
        if (openSpace != kLocalSpace) {
            QVERIFY(client.store.data().settings.onboarded);
            // The engine took over the cache's version: the slot is written back with it.
            client.store.scheduleSave();
            client.store.flushSave();
            QTRY_VERIFY(!client.store.hasPendingSave());
            // The setup put version 12 into the slot. Reading 12 again after the save shows that
            // the engine wrote its own restored version; had it started afresh, the slot would
            // hold 0.
            QCOMPARE(decodeCache(client.slot(openSpace)).version, 12.0);
        }
        // The stored token is refused by the server: the sign-out leaves the space as it is.
        if (token)
            QTRY_VERIFY(!client.session.state().token);
        QCOMPARE(client.session.state().activeSpace, openSpace);
    }

    void accountStateSurvivesARestartInItsFile() {
        QTemporaryDir folder;
        // QTemporaryDir creates only the outer folder. The config folder does not exist yet, so
        // the store has to create it before it can write the file.
        const QString path = folder.filePath(QStringLiteral("config/state.json"));
        const Account account = m_server.registerAccount();
        const QString workspace = m_server.createWorkspace(account);
        {
            FileKeyValueStore file(path);
            Client client(file, m_server.url());
            client.store.init();
            QTRY_VERIFY(client.store.ready());
            QVERIFY(client.login(account));
            QVERIFY(client.open(workspace));
        }
        QVERIFY(QFile::exists(path));
        // The file holds the session token, so the read bits for group and others must both be
        // off; the mask leaves just those two to compare.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // A second store object on the same path, created after the first client is gone, so the
        // values can come only from the disk.
        FileKeyValueStore reread(path);
        // The address given here differs on purpose from the one in the file. The checks below
        // expect the stored one, so the argument serves only as a default.
        CloudSession restarted(reread, QStringLiteral("http://127.0.0.1:1"));
        const CloudState& state = restarted.state();
        QCOMPARE(state.serverUrl, m_server.url());
        QVERIFY(state.token && !state.token->isEmpty());
        QCOMPARE(state.user->id, account.id);
        QCOMPARE(state.workspaces.size(), 1);
        QCOMPARE(state.activeSpace, workspace);
        QCOMPARE(state.modePreference, QStringLiteral("cloud"));
    }

    void damagedStateFileStartsFresh() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.json"));
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // A key with its value cut off, as after an interrupted write, which cannot be parsed as
        // JSON.
        damaged.write("{\"velaro-cloud-v1\": ");
        damaged.close();
        FileKeyValueStore file(path);
        CloudSession session(file, m_server.url());
        // An unreadable file must lead to the same state as an empty one, without a crash or
        // half-filled fields.
        QCOMPARE(session.state(), restoreCloudState({}, m_server.url()));
        // The damaged file must not block later saves either: this update has to replace it with
        // content that a new store can read.
        session.update([](CloudState& state) { state.modePreference = QStringLiteral("local"); });
        FileKeyValueStore reread(path);
        QCOMPARE(CloudSession(reread, m_server.url()).state().modePreference, QStringLiteral("local"));
    }
};

// Runs the cases under a QCoreApplication, which provides the event loop the waits need without a
// display. The moc include below is required because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestCloudService)
#include "tst_cloudservice.moc"
