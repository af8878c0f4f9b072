#pragma once

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace velaro::server {

// Argon2id (libsodium, its "interactive" cost: 64 MiB, 2 passes). A hash takes tens of milliseconds of a full
// core, so the work runs on a pool of its own and the event loop keeps serving other requests meanwhile.
class PasswordHasher {
public:
    PasswordHasher();

    struct Check {
        bool matches = false;
        // A new hash when the stored one was made with other parameters than today's.
        std::optional<QString> upgradedHash;
    };

    // Blocking; throws std::runtime_error when the memory for the hash cannot be had.
    static QString hash(const QString& password);
    static Check check(const QString& storedHash, const QString& password);

    // A valid hash that no password matches: checked in place of a missing account, so that an unknown
    // email costs the same time as a wrong password.
    const QString& decoyHash() const { return m_decoyHash; }

    // Runs `work` on the hashing pool.
    template <typename Work> auto run(Work&& work) { return QtConcurrent::run(&m_pool, std::forward<Work>(work)); }

private:
    QThreadPool m_pool;
    QString m_decoyHash;
};

} // namespace velaro::server
