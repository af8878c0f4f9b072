#include "tests/cloud/LiveSyncClients.h"

#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

Note note(const QString& id, const QString& title, bool isPrivate) {
    Note record;
    record.id = id;
    record.title = title;
    if (isPrivate)
        record.isPrivate = true;
    return record;
}

} // namespace

// Two desktop clients of one workspace, each with its own account and a relay of its own in front of the real
// server, so that either can lose its connection.
class TestLiveSync : public QObject {
    Q_OBJECT

    LiveServer m_server;
    Account m_owner;
    Account m_member;
    QString m_workspace;
    std::unique_ptr<Relay> m_relayA;
    std::unique_ptr<Relay> m_relayB;
    std::unique_ptr<Device> m_a;
    std::unique_ptr<Device> m_b;

    Device& a() { return *m_a; }
    Device& b() { return *m_b; }

private Q_SLOTS:
    void initTestCase() { VELARO_START_LIVE_SERVER(m_server); }

    // A fresh workspace for every test: the owner on client A, a member on client B, both online.
    void init() {
        m_owner = m_server.registerAccount(QStringLiteral("Anna Rossi"));
        m_member = m_server.registerAccount(QStringLiteral("Bruno Verdi"));
        m_workspace = m_server.createWorkspace(m_owner);
        joinWorkspace(m_server, m_owner, m_member, m_workspace);
        m_relayA = std::make_unique<Relay>(m_server.port());
        m_relayB = std::make_unique<Relay>(m_server.port());
        m_a = std::make_unique<Device>(m_relayA->url());
        m_b = std::make_unique<Device>(m_relayB->url());
        QVERIFY(a().start());
        QVERIFY(b().start());
        QVERIFY(a()->login(m_owner));
        QVERIFY(b()->login(m_member));
        QVERIFY(a()->open(m_workspace));
        QVERIFY(b()->open(m_workspace));
        QVERIFY(QTest::qWaitFor([this] { return a()->settled() && b()->settled(); }, kLiveWaitMs));
    }

    void cleanup() {
        m_a.reset();
        m_b.reset();
        m_relayA.reset();
        m_relayB.reset();
    }

    void editsAppearOnTheOther() {
        a()->addCard(QStringLiteral("c1"), QStringLiteral("Preparare la demo"));
        QVERIFY(QTest::qWaitFor([this] { return b()->cardTitle(QStringLiteral("c1")).has_value(); }, kLiveWaitMs));
        QCOMPARE(b()->cardTitle(QStringLiteral("c1")), std::optional<QString>(QStringLiteral("Preparare la demo")));

        b()->renameCard(QStringLiteral("c1"), QStringLiteral("Demo al cliente"));
        QVERIFY(QTest::qWaitFor(
            [this] { return a()->cardTitle(QStringLiteral("c1")) == std::optional<QString>("Demo al cliente"); },
            kLiveWaitMs));
        b()->edit(QStringLiteral("Elimina card"),
                  [](DocumentDraft& draft) { draft.remove<Card>(QStringLiteral("c1")); });
        QVERIFY(QTest::qWaitFor([this] { return !a()->cardTitle(QStringLiteral("c1")); }, kLiveWaitMs));

        // Each has a person for the other, made from the members list, and knows which one is the user.
        QVERIFY(QTest::qWaitFor(
            [this] { return sharedEntities(a()->store.data()) == sharedEntities(b()->store.data()); }, kLiveWaitMs));
        QCOMPARE(findMe(a()->store.data())->userId, std::optional<QString>(m_owner.id));
        QCOMPARE(findMe(b()->store.data())->userId, std::optional<QString>(m_member.id));
        QVERIFY(findPerson(b()->store.data(), QStringLiteral("p_") + m_owner.id));
    }

    void changeMadeOfflineArrivesAfterReconnect() {
        m_relayA->setDown(true);
        QVERIFY(QTest::qWaitFor([this] { return a()->session.state().status == SyncStatus::Offline; }, kLiveWaitMs));
        a()->addCard(QStringLiteral("c2"), QStringLiteral("Scritta offline"));
        QCOMPARE(a()->session.state().pendingCount, 1);
        // Another change goes round meanwhile, so the offline one has had its chance to leak.
        b()->addCard(QStringLiteral("c3"), QStringLiteral("Online"));
        QVERIFY(QTest::qWaitFor([this] { return b()->settled(); }, kLiveWaitMs));
        QVERIFY(!b()->cardTitle(QStringLiteral("c2")));

        m_relayA->setDown(false);
        a()->sync.retryNow();
        QVERIFY(QTest::qWaitFor([this] { return b()->cardTitle(QStringLiteral("c2")).has_value(); }, kLiveWaitMs));
        QVERIFY(QTest::qWaitFor([this] { return a()->settled(); }, kLiveWaitMs));
        QCOMPARE(a()->cardTitle(QStringLiteral("c3")), std::optional<QString>(QStringLiteral("Online")));
    }

    void restartedClientDeliversItsCachedChanges() {
        m_relayA->setDown(true);
        QVERIFY(QTest::qWaitFor([this] { return a()->session.state().status == SyncStatus::Offline; }, kLiveWaitMs));
        a()->addCard(QStringLiteral("c4"), QStringLiteral("Prima del riavvio"));
        QVERIFY(a().restart());
        QCOMPARE(a()->session.state().pendingCount, 1);
        QCOMPARE(a()->cardTitle(QStringLiteral("c4")), std::optional<QString>(QStringLiteral("Prima del riavvio")));

        m_relayA->setDown(false);
        a()->sync.retryNow();
        QVERIFY(QTest::qWaitFor([this] { return b()->cardTitle(QStringLiteral("c4")).has_value(); }, kLiveWaitMs));
        QVERIFY(QTest::qWaitFor([this] { return a()->settled(); }, kLiveWaitMs));
    }

    // A's edit waits offline while B's edit of the same card is stored: when A comes back, B's version is dropped
    // on A's side and A's edit, sent after it, is the one both end with.
    void incomingChangeToAPendingRecordIsDropped() {
        a()->addCard(QStringLiteral("c5"), QStringLiteral("Originale"));
        QVERIFY(QTest::qWaitFor([this] { return b()->cardTitle(QStringLiteral("c5")).has_value(); }, kLiveWaitMs));
        m_relayA->setDown(true);
        QVERIFY(QTest::qWaitFor([this] { return a()->session.state().status == SyncStatus::Offline; }, kLiveWaitMs));
        a()->renameCard(QStringLiteral("c5"), QStringLiteral("Versione di Anna"));
        b()->renameCard(QStringLiteral("c5"), QStringLiteral("Versione di Bruno"));
        QVERIFY(QTest::qWaitFor([this] { return b()->settled(); }, kLiveWaitMs));

        m_relayA->setDown(false);
        a()->sync.retryNow();
        QVERIFY(QTest::qWaitFor([this] { return a()->settled(); }, kLiveWaitMs));
        QCOMPARE(a()->cardTitle(QStringLiteral("c5")), std::optional<QString>(QStringLiteral("Versione di Anna")));
        QVERIFY(QTest::qWaitFor(
            [this] { return b()->cardTitle(QStringLiteral("c5")) == std::optional<QString>("Versione di Anna"); },
            kLiveWaitMs));
    }

    void privateNotesAndTodosStayWithTheirAuthor() {
        a()->edit(QStringLiteral("Note e todo"), [](DocumentDraft& draft) {
            draft.add(note(QStringLiteral("n_private"), QStringLiteral("Appunti miei"), true));
            draft.add(note(QStringLiteral("n_shared"), QStringLiteral("Verbale"), false));
            TodoList list;
            list.id = QStringLiteral("tl1");
            list.name = QStringLiteral("Personale");
            draft.add(list);
            Todo todo;
            todo.id = QStringLiteral("t1");
            todo.title = QStringLiteral("Chiamare il medico");
            todo.listId = QStringLiteral("tl1");
            draft.add(todo);
        });
        QVERIFY(QTest::qWaitFor([this] { return findNote(b()->store.data(), QStringLiteral("n_shared")) != nullptr; },
                                kLiveWaitMs));
        // They left in the same batch as the shared note: had they been sent on, they would be here too.
        QVERIFY(!findNote(b()->store.data(), QStringLiteral("n_private")));
        QVERIFY(b()->store.data().todos.isEmpty());
        QVERIFY(b()->store.data().todoLists.isEmpty());

        // A note made private later leaves the others' documents.
        a()->edit(QStringLiteral("Rendi privata"),
                  [](DocumentDraft& draft) { draft.edit<Note>(QStringLiteral("n_shared"))->isPrivate = true; });
        QVERIFY(QTest::qWaitFor([this] { return findNote(b()->store.data(), QStringLiteral("n_shared")) == nullptr; },
                                kLiveWaitMs));
        QVERIFY(findNote(a()->store.data(), QStringLiteral("n_shared")));
        QCOMPARE(a()->store.data().todos.size(), 1);
    }

    void removedMemberIsKicked() {
        const LiveReply removed = m_server.call(
            "DELETE", QStringLiteral("/api/workspaces/%1/members/%2").arg(m_workspace, m_member.id), {}, m_owner.token);
        QCOMPARE(removed.status, 200);
        QVERIFY(QTest::qWaitFor([this] { return b()->session.state().status == SyncStatus::Error; }, kLiveWaitMs));
        const std::optional<QString> notice = b()->session.state().statusMessage;
        QVERIFY(notice && !notice->isEmpty());
        QVERIFY(std::any_of(b()->store.toasts().cbegin(), b()->store.toasts().cend(),
                            [&](const Toast& toast) { return toast.text == *notice; }));
        // Still revoked after the reconnect delay has passed twice over: no new attempt was made.
        QTest::qWait(2500);
        QCOMPARE(b()->session.state().status, SyncStatus::Error);
        QVERIFY(a()->online());
    }
};

QTEST_GUILESS_MAIN(TestLiveSync)
#include "tst_livesync.moc"
