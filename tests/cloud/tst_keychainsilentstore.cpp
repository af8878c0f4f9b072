#include "cloud/KeychainSecretStore.h"
#include "core/sync/CloudSession.h"
#include "tests/support/SkipWithout.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

using namespace velaro;

namespace {

using Call = std::function<SecretStore::Status(SecretStore&)>;

const QString kName = CloudSession::tokenSecretName(QStringLiteral("http://127.0.0.1:9"));

} // namespace

// A wallet service that is on the bus and never answers, as one waiting forever behind an unlock prompt would.
class SilentWallet : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWallet")

public Q_SLOTS:
    QString networkWallet(const QDBusMessage& message) {
        message.setDelayedReply(true);
        return {};
    }
};

// Every call to a store that does not answer gives up at its time-out and answers "unavailable".
class TestKeychainSilentStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aSilentStoreIsUnavailable_data();
    void aSilentStoreIsUnavailable();

private:
    QProcess m_bus;
    SilentWallet m_wallet;
};

void TestKeychainSilentStore::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        VELARO_SKIP_WITHOUT(QStringLiteral("dbus-daemon"));
    // A private session bus, so the store of the machine running the tests is never touched.
    m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(m_bus.waitForReadyRead());
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
    // Its own connection: the store's calls reach it through the bus, as they would reach another process.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("wallet"));
    QVERIFY(bus.isConnected());
    QVERIFY(bus.registerService(QStringLiteral("org.kde.kwalletd5")));
    QVERIFY(bus.registerObject(QStringLiteral("/modules/kwalletd5"), &m_wallet, QDBusConnection::ExportAllSlots));
}

void TestKeychainSilentStore::cleanupTestCase() {
    m_bus.kill();
    m_bus.waitForFinished();
}

void TestKeychainSilentStore::aSilentStoreIsUnavailable_data() {
    QTest::addColumn<Call>("call");

    QTest::newRow("read") << Call([](SecretStore& store) { return store.read(kName).status; });
    QTest::newRow("write") << Call([](SecretStore& store) { return store.write(kName, QStringLiteral("tok")); });
    QTest::newRow("remove") << Call([](SecretStore& store) { return store.remove(kName); });
}

void TestKeychainSilentStore::aSilentStoreIsUnavailable() {
    QFETCH(Call, call);

    KeychainSecretStore store(std::chrono::milliseconds(300));
    QCOMPARE(call(store), SecretStore::Status::Unavailable);
}

QTEST_GUILESS_MAIN(TestKeychainSilentStore)
#include "tst_keychainsilentstore.moc"
