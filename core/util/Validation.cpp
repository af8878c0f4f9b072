/*
 * Answers the first rule an entered name or password breaks as an Italian message, or nullopt when
 * none is broken; the limits below hold for both validators.
 */
#include "core/util/Validation.h"

#include "core/util/Text.h"

namespace velaro {

namespace {

// QString::size counts UTF-16 units, so a character outside the basic plane uses two of these 80.
constexpr qsizetype kMaxNameLength = 80;
constexpr qsizetype kMinPasswordLength = 8;
constexpr qsizetype kMaxPasswordLength = 200;

} // namespace

std::optional<QString> validateName(const QString& text) {
    const QString name = cleanName(text);
    if (name.isEmpty())
        return QStringLiteral("Inserisci il tuo nome.");
    // Inner runs of blanks are already one blank here.
    if (name.size() > kMaxNameLength)
        return QStringLiteral("Il nome è troppo lungo (max 80 caratteri).");
    return std::nullopt;
}

std::optional<QString> validatePassword(const QString& text, bool required) {
    if (text.isEmpty()) {
        if (required)
            return QStringLiteral("Inserisci la password.");
        return std::nullopt;
    }
    if (text.size() < kMinPasswordLength)
        return QStringLiteral("La password deve avere almeno 8 caratteri.");
    if (text.size() > kMaxPasswordLength)
        return QStringLiteral("La password è troppo lunga.");
    return std::nullopt;
}

} // namespace velaro
