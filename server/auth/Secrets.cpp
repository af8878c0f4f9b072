/*
 * Makes the random secrets of the server and the helpers that parse, hash and compare them. Tokens
 * go out through generate() and text() and come back through fromHeader(), which accepts just the
 * shape that generate() produces. The randomness comes from libsodium.
 */
#include "server/auth/Secrets.h"

#include <sodium.h>

namespace velaro::server {

namespace {

constexpr int kSessionIdBytes = 12;
constexpr int kSecretBytes = 32;

QString randomBase64(int bytes) {
    QByteArray buffer(bytes, Qt::Uninitialized);
    randombytes_buf(buffer.data(), size_t(buffer.size()));
    return QString::fromLatin1(buffer.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool isBase64Url(QStringView text, qsizetype length) {
    if (text.size() != length)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

qsizetype base64Length(int bytes) {
    // Rounds 4/3 of the byte count up, the length of base64 without padding: 12 bytes give 50 / 3
    // = 16 characters, 32 bytes give 130 / 3 = 43.
    return (qsizetype(bytes) * 4 + 2) / 3;
}

QChar randomOf(QStringView alphabet) {
    // randombytes_uniform picks without the bias that a plain remainder would give to the first
    // characters.
    return alphabet.at(randombytes_uniform(uint32_t(alphabet.size())));
}

} // namespace

bool initSecrets() {
    // sodium_init() returns 1 when it has already run, so a repeated call still counts as success.
    return sodium_init() >= 0;
}

SessionToken SessionToken::generate() {
    return {randomBase64(kSessionIdBytes), randomBase64(kSecretBytes)};
}

std::optional<SessionToken> SessionToken::fromHeader(const QByteArray& header) {
    const QByteArray trimmed = header.trimmed();
    constexpr QByteArrayView scheme = "bearer ";
    // Only this lower-cased copy is used for the scheme; the token is cut from the original, since
    // base64 is case-sensitive.
    if (!trimmed.toLower().startsWith(scheme))
        return std::nullopt;
    const QString token = QString::fromLatin1(trimmed.mid(scheme.size()).trimmed());
    // The alphabet has no dot, so the first one is the separator, and a second would land in the
    // secret and fail the check below.
    const qsizetype dot = token.indexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    SessionToken result{token.left(dot), token.mid(dot + 1)};
    if (!isBase64Url(result.sessionId, base64Length(kSessionIdBytes)) ||
        !isBase64Url(result.secret, base64Length(kSecretBytes)))
        return std::nullopt;
    return result;
}

QString SessionToken::text() const {
    return sessionId + u'.' + secret;
}

QString hashSecret(const QString& secret) {
    const QByteArray input = secret.toUtf8();
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    // The null key of length 0 selects the unkeyed hash, so equal secrets give equal digests and a
    // stored one can be compared later.
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char*>(input.constData()), size_t(input.size()), nullptr, 0);
    return QString::fromLatin1(digest.toHex());
}

bool constantTimeEquals(const QString& a, const QString& b) {
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    // Lengths are public (both sides are hashes of fixed size); only the contents are compared in constant time.
    return left.size() == right.size() && sodium_memcmp(left.constData(), right.constData(), size_t(left.size())) == 0;
}

QString generateTemporaryPassword() {
    // Leaves out i, l, o, 0 and 1. The 31 characters left, picked 12 times, give about 59 bits.
    constexpr QStringView alphabet = u"abcdefghjkmnpqrstuvwxyz23456789";
    QString password;
    for (int group = 0; group < 3; ++group) {
        if (group > 0)
            password += u'-';
        for (int i = 0; i < 4; ++i)
            password += randomOf(alphabet);
    }
    return password;
}

QString generateInviteCode() {
    constexpr QStringView letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr QStringView digits = u"0123456789";
    QString code;
    for (int i = 0; i < 4; ++i)
        code += randomOf(letters);
    code += u'-';
    for (int i = 0; i < 4; ++i)
        code += randomOf(digits);
    return code;
}

} // namespace velaro::server
