#include "cloud/KeychainSecretStore.h"
#include "core/sync/CloudSession.h"

#include <QtTest>

#include <functional>

using namespace velaro;

namespace {

using Call = std::function<SecretStore::Status(SecretStore&)>;

const QString kName = CloudSession::tokenSecretName(QStringLiteral("http://127.0.0.1:9"));

} // namespace

// Without a credential store every call answers "unavailable" once the store has failed or its wait has run out,
// and the caller goes on.
class TestKeychainSecretStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutAStoreEveryCallIsUnavailable_data();
    void withoutAStoreEveryCallIsUnavailable();
};

void TestKeychainSecretStore::initTestCase() {
    // A session bus that is not there, and a desktop whose store is reached over it (KWallet), so every call goes to
    // the bus and fails there; the store of the machine running the tests is never touched.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velaro-test-bus");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
}

void TestKeychainSecretStore::withoutAStoreEveryCallIsUnavailable_data() {
    QTest::addColumn<Call>("call");

    QTest::newRow("read") << Call([](SecretStore& store) { return store.read(kName).status; });
    QTest::newRow("write") << Call([](SecretStore& store) { return store.write(kName, QStringLiteral("tok")); });
    QTest::newRow("remove") << Call([](SecretStore& store) { return store.remove(kName); });
}

void TestKeychainSecretStore::withoutAStoreEveryCallIsUnavailable() {
    QFETCH(Call, call);

    KeychainSecretStore store(std::chrono::milliseconds(500));
    QCOMPARE(call(store), SecretStore::Status::Unavailable);
}

QTEST_GUILESS_MAIN(TestKeychainSecretStore)
#include "tst_keychainsecretstore.moc"
