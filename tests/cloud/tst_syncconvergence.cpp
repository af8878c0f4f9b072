/*
 * Seeded random actions drive several clients against one live server and check that they all end
 * with the same shared entities. Each step picks a client and a roll; the roll decides whether the
 * client edits, toggles its relay, restarts or only waits. Cards edited by every client test
 * convergence alone, while cards touched by a single client are also tracked in a map of expected
 * titles. After the loop the links come back, everyone must settle and agree, and a new device is
 * then compared with the first client and with that map.
 */
#include "tests/cloud/LiveSyncClients.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

constexpr int kClients = 3;
constexpr int kHotCards = 5;

// Gives the fallback when the variable is unset or is not an integer, since ok is false in both
// cases. A value of 0 counts as set and is kept.
int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

QString hotCard(int i) {
    return QStringLiteral("hot%1").arg(i);
}

} // namespace

// Three clients of one workspace edit, delete, lose their connections and restart from their caches at random,
// several of them editing the same cards at once. In the end every client, and a newcomer that reads everything
// from the server, hold the same shared entities, and no change that a client made to its own cards is lost.
// VELARO_CONVERGENCE_SEED and VELARO_CONVERGENCE_STEPS choose the run.
class TestSyncConvergence : public QObject {
    Q_OBJECT

    LiveServer m_server;

private Q_SLOTS:
    void initTestCase() { VELARO_START_LIVE_SERVER(m_server); }

    void clientsConverge() {
        const int seed = environmentNumber("VELARO_CONVERGENCE_SEED", 20260503);
        const int steps = environmentNumber("VELARO_CONVERGENCE_STEPS", 200);
        // The sequence of actions depends on the seed and the step count alone, so these two
        // numbers are enough to repeat it. The timing of the network still differs between runs.
        qInfo("convergence run: seed %d, %d steps", seed, steps);
        QRandomGenerator random{quint32(seed)};

        QList<Account> accounts;
        for (int k = 0; k < kClients; ++k)
            accounts.append(m_server.registerAccount(QStringLiteral("Persona %1").arg(k)));
        const QString workspace = m_server.createWorkspace(accounts.first());
        for (int k = 1; k < kClients; ++k)
            joinWorkspace(m_server, accounts.first(), accounts[k], workspace);

        // Locals are destroyed in reverse order, so the devices go before the relays they connect
        // through.
        std::vector<std::unique_ptr<Relay>> relays;
        std::vector<std::unique_ptr<Device>> devices;
        for (int k = 0; k < kClients; ++k) {
            relays.push_back(std::make_unique<Relay>(m_server.port()));
            devices.push_back(std::make_unique<Device>(relays[k]->url()));
            QVERIFY(devices[k]->start());
            QVERIFY((*devices[k])->login(accounts[k]));
            QVERIFY((*devices[k])->open(workspace));
        }
        Device& first = *devices.front();
        for (int i = 0; i < kHotCards; ++i)
            first->addCard(hotCard(i), QStringLiteral("Condivisa %1").arg(i));
        auto everyoneSettled = [&] {
            return std::all_of(devices.cbegin(), devices.cend(),
                               [](const auto& device) { return (*device)->settled(); });
        };
        // The hot cards have to be on every client before the loop, which renames them from
        // whichever client it picks.
        QVERIFY(QTest::qWaitFor(everyoneSettled, kLiveWaitMs));

        // What each client last did to the cards only it touches: the title, or none once deleted.
        QMap<QString, std::optional<QString>> ownCards;
        QList<QStringList> owned(kClients);
        int made = 0;
        for (int step = 0; step < steps; ++step) {
            const int k = int(random.bounded(kClients));
            Device& device = *devices[k];
            const QString stamp = QStringLiteral("passo %1 di %2").arg(step).arg(k);
            // The branches are tried in order, and a client with no cards of its own falls through
            // to a later one. A roll of 40 then adds a card instead of renaming one, and a roll of
            // 72 toggles the relay instead of deleting.
            const int roll = int(random.bounded(100));
            if (roll < 35) {
                device->renameCard(hotCard(int(random.bounded(kHotCards))), stamp);
            } else if (roll < 58 && !owned[k].isEmpty()) {
                const QString id = owned[k][int(random.bounded(qsizetype(owned[k].size())))];
                device->renameCard(id, stamp);
                ownCards[id] = stamp;
            } else if (roll < 70) {
                // The counter is shared by all clients and never goes back, so an id is not used
                // again after a deletion: own2_1 may be followed by own0_2.
                const QString id = QStringLiteral("own%1_%2").arg(k).arg(++made);
                device->addCard(id, stamp);
                owned[k].append(id);
                ownCards[id] = stamp;
            } else if (roll < 76 && !owned[k].isEmpty()) {
                // Taking the id out of the list keeps later steps from renaming a deleted card.
                // Its entry in ownCards stays, with no title, so the end of the test checks that
                // it is really gone.
                const QString id = owned[k].takeAt(int(random.bounded(qsizetype(owned[k].size()))));
                device->edit(QStringLiteral("Elimina card"), [&](DocumentDraft& draft) { draft.remove<Card>(id); });
                ownCards[id] = std::nullopt;
            } else if (roll < 84) {
                const bool down = !relays[k]->isDown();
                relays[k]->setDown(down);
                if (!down)
                    device->sync.retryNow(); // as when the system reports the network back
            } else if (roll < 88) {
                // This can happen while the relay is down, so changes not yet sent have to survive
                // in the cache.
                QVERIFY(device.restart());
            } else {
                QTest::qWait(int(random.bounded(300)));
            }
            // Short pauses let pushes, acknowledgements and broadcasts of several clients overlap.
            QTest::qWait(int(random.bounded(25)));
        }

        for (int k = 0; k < kClients; ++k) {
            relays[k]->setDown(false);
            (*devices[k])->sync.retryNow();
        }
        QVERIFY2(QTest::qWaitFor(everyoneSettled, 3 * kLiveWaitMs), "a client did not catch up and send everything");
        auto sameEverywhere = [&] {
            const auto reference = sharedEntities((*devices.front())->store.data());
            return std::all_of(devices.cbegin(), devices.cend(), [&](const auto& device) {
                return sharedEntities((*device)->store.data()) == reference;
            });
        };
        // Both conditions must hold at the same moment, because a client that is still receiving
        // could match the others only briefly.
        QVERIFY2(QTest::qWaitFor([&] { return everyoneSettled() && sameEverywhere(); }, 3 * kLiveWaitMs),
                 "the clients' shared entities differ");

        // A newcomer device of the last member reads everything from the server alone.
        Relay freshRelay(m_server.port());
        Device fresh(freshRelay.url());
        QVERIFY(fresh.start());
        QVERIFY(fresh->login(accounts.last()));
        QVERIFY(fresh->open(workspace));
        QVERIFY(QTest::qWaitFor([&] { return fresh->settled(); }, kLiveWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return everyoneSettled() && sameEverywhere(); }, kLiveWaitMs));
        const auto reference = sharedEntities((*devices.front())->store.data());
        // The ids are compared first, so a missing or extra entity fails here, before the contents
        // are compared.
        QCOMPARE(sharedEntities(fresh->store.data()).keys(), reference.keys());
        QCOMPARE(sharedEntities(fresh->store.data()), reference);

        // An empty title stands for a deleted card on both sides, so this catches a lost edit as
        // well as a deleted card that came back.
        for (auto it = ownCards.cbegin(); it != ownCards.cend(); ++it) {
            const std::optional<QString> title = fresh->cardTitle(it.key());
            QVERIFY2(title == *it, qPrintable(QStringLiteral("%1: %2 instead of %3")
                                                  .arg(it.key(), title.value_or(QStringLiteral("(none)")),
                                                       it->value_or(QStringLiteral("(deleted)")))));
        }
        // The loop only renames hot cards, so each must still exist. Which rename won depends on
        // timing and is not checked.
        for (int i = 0; i < kHotCards; ++i)
            QVERIFY(fresh->cardTitle(hotCard(i)).has_value());
    }
};

QTEST_GUILESS_MAIN(TestSyncConvergence)
#include "tst_syncconvergence.moc"
