#pragma once

#include "core/sync/SecretStore.h"

#include <chrono>
#include <functional>

namespace QKeychain {
class Job;
}

namespace velaro {

// The platform's credential store (the secret service or KWallet, the macOS keychain, the Windows credential
// manager) under the service "Velaro". Its answers are asynchronous: each call waits for one in a local event loop
// and gives up after `timeout`, answering "unavailable", so a store that never answers cannot hang the start.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(std::chrono::milliseconds timeout = std::chrono::seconds(3));

    Read read(const QString& name) override;
    Status write(const QString& name, const QString& secret) override;
    Status remove(const QString& name) override;

private:
    // Starts the job and waits for it; `onDone` sees the finished job before it is deleted.
    Status run(QKeychain::Job* job, const std::function<void(QKeychain::Job&)>& onDone = {});

    std::chrono::milliseconds m_timeout;
};

} // namespace velaro
