#pragma once

#include "core/sync/SecretStore.h"

#include <QHash>

#include <functional>
#include <utility>

namespace velaro::test {

// A credential store kept in memory; with `available` false every call answers "unavailable", as on a system
// without one. `duringCall` runs once, inside the next call, as the events a real store's wait lets through would.
class MemorySecretStore final : public SecretStore {
public:
    Read read(const QString& name) override {
        answering();
        if (!available)
            return {Status::Unavailable, {}};
        const auto it = secrets.constFind(name);
        return it == secrets.cend() ? Read{Status::NotFound, {}} : Read{Status::Done, *it};
    }
    Status write(const QString& name, const QString& secret) override {
        answering();
        if (!available)
            return Status::Unavailable;
        secrets.insert(name, secret);
        return Status::Done;
    }
    Status remove(const QString& name) override {
        answering();
        if (!available)
            return Status::Unavailable;
        return secrets.remove(name) ? Status::Done : Status::NotFound;
    }

    QHash<QString, QString> secrets;
    bool available = true;
    std::function<void()> duringCall;

private:
    void answering() {
        if (duringCall)
            std::exchange(duringCall, nullptr)();
    }
};

} // namespace velaro::test
