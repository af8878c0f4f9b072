#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velaro::server {

// Call once before anything else of this file or of PasswordHasher; false when libsodium cannot start.
bool initSecrets();

// A bearer token: "{session id}.{secret}", the secret being 256 random bits. Only the id and a hash of the
// secret are stored, so a copy of the database signs nobody in.
struct SessionToken {
    QString sessionId;
    QString secret;

    static SessionToken generate();
    // The token of an "authorization" header value ("Bearer …"), when it has the right shape.
    static std::optional<SessionToken> fromHeader(const QByteArray& header);
    QString text() const;
};

// Hex of the BLAKE2b-256 hash of a token secret.
QString hashSecret(const QString& secret);
// Compares two texts in a time that does not depend on where they differ.
bool constantTimeEquals(const QString& a, const QString& b);

// Fourteen characters of an alphabet without look-alikes, in groups of four: "k7pm-xq2r-h9tv".
QString generateTemporaryPassword();
// Four capital letters, a hyphen and four digits: "ABCD-1234".
QString generateInviteCode();

} // namespace velaro::server
