/*
 * Hashes passwords into self-describing libsodium strings and checks them, asking for a new hash
 * when the cost has changed. hash() and check() block and touch no members, so callers can pass
 * them to run() from several threads.
 */
#include "server/auth/PasswordHasher.h"

#include "server/auth/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace velaro::server {

namespace {

constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

// The decoy is hashed right here on the constructing thread, from a random password that is then
// dropped, so initSecrets() must have run before.
PasswordHasher::PasswordHasher() : m_decoyHash(hash(generateTemporaryPassword())) {
    // Each hash holds 64 MiB while it runs: one per core bounds both time and memory.
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
}

QString PasswordHasher::hash(const QString& password) {
    const QByteArray input = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, input.constData(), size_t(input.size()), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

PasswordHasher::Check PasswordHasher::check(const QString& storedHash, const QString& password) {
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray input = password.toUtf8();
    Check result;
    result.matches = crypto_pwhash_str_verify(stored.constData(), input.constData(), size_t(input.size())) == 0;
    // Only a match proves that the password is the right one to hash again.
    if (result.matches && crypto_pwhash_str_needs_rehash(stored.constData(), kOpsLimit, kMemLimit) != 0)
        result.upgradedHash = hash(password);
    return result;
}

} // namespace velaro::server
