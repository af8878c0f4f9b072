#include "server/rules/Rules.h"

#include <QRegularExpression>

namespace velaro::server {

namespace {

constexpr qsizetype kMaxEmailLength = 254;
constexpr qsizetype kMaxWorkspaceName = 80;

} // namespace

QString normalizeEmail(const QString& text) {
    return text.trimmed().toLower();
}

std::optional<QString> validateEmail(const QString& email) {
    // One @ between a local part and a dotted domain, no blanks or control characters.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"([^@\s\x00-\x1f]+@[^@\s\x00-\x1f.]+(\.[^@\s\x00-\x1f.]+)+)")));
    if (email.isEmpty())
        return QStringLiteral("Inserisci la tua email.");
    if (email.size() > kMaxEmailLength || !pattern.match(email).hasMatch())
        return QStringLiteral("Inserisci un indirizzo email valido.");
    return std::nullopt;
}

bool isWorkspaceId(const QString& id) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,80}")));
    return pattern.match(id).hasMatch();
}

std::optional<QString> validateWorkspaceName(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("Inserisci il nome del workspace.");
    if (name.size() > kMaxWorkspaceName)
        return QStringLiteral("Il nome del workspace è troppo lungo (max 80 caratteri).");
    return std::nullopt;
}

QString normalizeInviteCode(const QString& text) {
    return text.trimmed().toUpper();
}

} // namespace velaro::server
