#pragma once

#include "core/store/AppStore.h"

#include <optional>

namespace velaro {

// The look (`system`, `light` or `dark`) is a preference, not an edit of the work: no undo step.
void setThemeSetting(AppStore& store, const QString& theme);
// `comfortable` or `compact`; a preference too.
void setDensitySetting(AppStore& store, const QString& density);

// Typing the user's name: the text as typed becomes the settings' name and the name of the person marked as the
// user, one undo step per burst of typing.
void typeUserName(AppStore& store, const QString& text);
// The name field let go of the focus. A valid text is stored in its clean form (when that differs); an invalid one
// gives way to `lastValid` in both places, and its validation message is returned for the user to read.
std::optional<QString> settleUserName(AppStore& store, const QString& text, const QString& lastValid);
// The name to go back to when no valid name has been seen yet: the person marked as the user, else "Io".
QString fallbackUserName(const WorkspaceDocument& doc);

} // namespace velaro
