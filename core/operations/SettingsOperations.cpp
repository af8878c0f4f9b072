/*
 * Writes the theme, the density and the user's name into the document's settings. The name has two
 * homes, so typing it and settling it share one writer that changes both in a single update.
 * Typing stores the raw text, and settling then replaces it with a cleaned or earlier name.
 */
#include "core/operations/SettingsOperations.h"

#include "core/util/Text.h"
#include "core/util/Validation.h"

namespace velaro {

namespace {

const QString kNameLabel = QStringLiteral("Nome");

// The user's name lives in the settings and, when someone is marked as the user, in that person too.
void writeUserName(AppStore& store, const QString& name, const UpdateOptions& options = {}) {
    store.update(
        kNameLabel,
        [&](DocumentDraft& draft) {
            draft.settings().userName = name;
            // With nobody marked as the user, only the settings change.
            if (const Ptr<Person> me = findMe(draft.current())) {
                draft.edit<Person>(me->id)->name = name;
            }
        },
        options);
}

} // namespace

void setThemeSetting(AppStore& store, const QString& theme) {
    store.update(QStringLiteral("Tema"), [&](DocumentDraft& draft) { draft.settings().theme = theme; },
                 {.history = false, .coalesce = {}});
}

void setDensitySetting(AppStore& store, const QString& density) {
    store.update(QStringLiteral("Densità"), [&](DocumentDraft& draft) { draft.settings().density = density; },
                 {.history = false, .coalesce = {}});
}

void typeUserName(AppStore& store, const QString& text) {
    writeUserName(store, text, {.history = true, .coalesce = QStringLiteral("username")});
}

std::optional<QString> settleUserName(AppStore& store, const QString& text, const QString& lastValid) {
    // A value here is the error message; an empty optional means the name is valid.
    if (std::optional<QString> invalid = validateName(text)) {
        // `lastValid` is written as given, neither checked nor cleaned, so the caller must pass a
        // valid name.
        writeUserName(store, lastValid);
        return invalid;
    }
    writeUserName(store, cleanName(text));
    return std::nullopt;
}

QString fallbackUserName(const WorkspaceDocument& doc) {
    const Ptr<Person> me = findMe(doc);
    return me && !validateName(me->name) ? cleanName(me->name) : QStringLiteral("Io");
}

} // namespace velaro
