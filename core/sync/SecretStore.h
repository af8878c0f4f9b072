#pragma once

#include <QString>

namespace velaro {

// A place for secrets outside the interface's key-value file (the platform's credential store in the application,
// memory in tests). Every call answers before it returns; "unavailable" means there is no working store on this
// system, which callers treat apart from a secret that is simply not there.
class SecretStore {
public:
    enum class Status { Done, NotFound, Unavailable };
    struct Read {
        Status status = Status::NotFound;
        QString secret;
    };

    virtual ~SecretStore() = default;
    virtual Read read(const QString& name) = 0;
    virtual Status write(const QString& name, const QString& secret) = 0;
    // Removing a secret that is not there answers NotFound.
    virtual Status remove(const QString& name) = 0;
};

} // namespace velaro
