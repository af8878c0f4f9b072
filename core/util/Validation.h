#pragma once

#include <QString>

#include <optional>

namespace velaro {

// Each validator gives the message to show, or nullopt when the value is acceptable.

// Checks the name after cleanName: present and at most 80 characters.
std::optional<QString> validateName(const QString& text);
// Checks the password as typed (never trimmed): 8 to 200 characters; empty is fine when not required.
std::optional<QString> validatePassword(const QString& text, bool required = true);

} // namespace velaro
