#include "cloud/KeychainSecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace velaro {

namespace {

const QString kService = QStringLiteral("Velaro");

} // namespace

KeychainSecretStore::KeychainSecretStore(std::chrono::milliseconds timeout) : m_timeout(timeout) {}

SecretStore::Read KeychainSecretStore::read(const QString& name) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(name);
    Read result;
    result.status = run(job, [&result](QKeychain::Job& finished) {
        result.secret = static_cast<QKeychain::ReadPasswordJob&>(finished).textData();
    });
    return result;
}

SecretStore::Status KeychainSecretStore::write(const QString& name, const QString& secret) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(name);
    job->setTextData(secret);
    return run(job);
}

SecretStore::Status KeychainSecretStore::remove(const QString& name) {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(name);
    return run(job);
}

SecretStore::Status KeychainSecretStore::run(QKeychain::Job* job, const std::function<void(QKeychain::Job&)>& onDone) {
    // The job deletes itself once it finishes, even after the wait has given up on it: the backend may still call
    // back into it, so it must outlive this call. The connection ends with the loop, so a late answer touches
    // nothing here.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    Status status = Status::Unavailable;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
        switch (finished->error()) {
        case QKeychain::NoError:
            status = Status::Done;
            if (onDone)
                onDone(*finished);
            break;
        case QKeychain::EntryNotFound:
            status = Status::NotFound;
            break;
        default:
            // No backend, access refused, a store that failed: none of them can keep the secret for us.
            status = Status::Unavailable;
            break;
        }
        loop.quit();
    });
    QTimer::singleShot(m_timeout, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return status;
}

} // namespace velaro
