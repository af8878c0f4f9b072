/*
 * Stores the theme text in the document settings exactly as given, without checking its value.
 */
#include "core/operations/SettingsOperations.h"

namespace velaro {

void setThemeSetting(AppStore& store, const QString& theme) {
    store.update(QStringLiteral("Tema"), [&](DocumentDraft& draft) { draft.settings().theme = theme; },
                 {.history = false, .coalesce = {}});
}

} // namespace velaro
