/*
 * Keeps the overlay widgets in step with the store's flags, the onboarded setting and the cloud
 * session. Each entry of a table pairs a test for being open with a factory and, where the user
 * may close the overlay, an action that clears its flag. sync() walks the table, closing what
 * should be gone and opening and raising the rest. A closing by the user travels the other way:
 * the handler set in ensure() changes the store, whose signal brings sync() back. m_syncing keeps
 * the two directions apart.
 */
#include "ui/shell/OverlayHost.h"

#include "cloud/CloudService.h"
#include "ui/carddetail/CardDetail.h"
#include "ui/cloud/FirstRunDialogs.h"
#include "ui/cloud/PasswordDialog.h"
#include "ui/palette/CommandPalette.h"
#include "ui/shell/NewBoardDialog.h"
#include "ui/shell/OnboardingDialog.h"
#include "ui/shell/ShortcutSheet.h"
#include "ui/todos/QuickTodoDialog.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/Layers.h"

#include <QTimer>

namespace velaro {

namespace {

// Long enough for the window's first frames after loading.
constexpr int kPalettePreparationDelayMs = 400;

} // namespace

// The onboarded setting lives in the document, not among the overlay flags, so a selector of its
// own watches it. It is declared as the last member, so the others are constructed before its
// callback can run.
OverlayHost::OverlayHost(AppStore& store, QWidget* window, CloudService* cloud)
    : QObject(window), m_store(store), m_cloud(cloud), m_window(window), m_confirmation(new ConfirmationDialog(window)),
      m_onboarded(
          store, this, [](const WorkspaceDocument& doc) { return doc.settings.onboarded; }, [this](bool) { sync(); }) {
    setObjectName(QStringLiteral("overlayHost"));
    // The rows must follow the order of OverlayKind: entry() uses the enum value as index, so
    // NewBoard, value 4, has to be the fifth row. The same order decides the stacking in sync(). A
    // new kind also needs a larger array.
    m_entries = {{
        {OverlayKind::CardDetail,
         [](const AppStore& s) { return s.overlays().openCardId.has_value(); },
         [](Overlays& o) { o.openCardId.reset(); },
         [this](QWidget* owner) -> Modal* { return new CardDetail(m_store, owner, m_cloud); },
         {}},
        {OverlayKind::Palette,
         [](const AppStore& s) { return s.overlays().paletteOpen; },
         [](Overlays& o) { o.paletteOpen = false; },
         [this](QWidget* owner) -> Modal* { return new CommandPalette(m_store, owner, m_cloud); },
         {}},
        {OverlayKind::QuickTodo,
         [](const AppStore& s) { return s.overlays().quickTodoOpen; },
         [](Overlays& o) { o.quickTodoOpen = false; },
         [this](QWidget* owner) -> Modal* { return new QuickTodoDialog(m_store, owner); },
         {}},
        {OverlayKind::Shortcuts,
         [](const AppStore& s) { return s.overlays().shortcutsOpen; },
         [](Overlays& o) { o.shortcutsOpen = false; },
         [](QWidget* owner) -> Modal* { return new ShortcutSheet(owner); },
         {}},
        {OverlayKind::NewBoard,
         [](const AppStore& s) { return s.overlays().newBoardFor.has_value(); },
         [](Overlays& o) { o.newBoardFor.reset(); },
         [this](QWidget* owner) -> Modal* { return new NewBoardDialog(m_store, owner); },
         {}},
        {OverlayKind::Onboarding,
         [](const AppStore& s) { return !s.data().settings.onboarded; },
         nullptr,
         [this](QWidget* owner) -> Modal* { return new OnboardingDialog(m_store, owner); },
         {}},
        {OverlayKind::ModeChoice,
         [this](const AppStore& s) {
             // Onboarding requires the opposite value of the onboarded setting, so these two are
             // never wanted together.
             return m_cloud && s.data().settings.onboarded && !m_cloud->session().state().modePreference;
         },
         nullptr,
         [this](QWidget* owner) -> Modal* { return new ModeChoiceDialog(*m_cloud, owner); },
         {}},
        {OverlayKind::SignInPrompt,
         [this](const AppStore& s) {
             // Needs a stored preference, while the mode choice needs its absence, so the prompt
             // can only follow the choice. It goes once the session has a token.
             const CloudState* state = m_cloud ? &m_cloud->session().state() : nullptr;
             return state && s.data().settings.onboarded && state->modePreference == QLatin1String("cloud") &&
                    !state->token;
         },
         nullptr,
         [this](QWidget* owner) -> Modal* { return new SignInPrompt(m_store, *m_cloud, owner); },
         {}},
        {OverlayKind::ForcedPassword,
         [this](const AppStore&) {
             // Does not depend on the onboarded setting, so it can stand over the onboarding as
             // well.
             const CloudState* state = m_cloud ? &m_cloud->session().state() : nullptr;
             return state && state->token && state->user && state->user->mustChangePassword;
         },
         nullptr,
         [this](QWidget* owner) -> Modal* {
             return new PasswordDialog(m_store, *m_cloud, PasswordDialog::Kind::Forced, owner);
         },
         {}},
    }};
    connect(&m_store, &AppStore::overlaysChanged, this, &OverlayHost::sync);
    if (m_cloud) {
        connect(&m_cloud->session(), &CloudSession::changed, this, &OverlayHost::sync);
    }
    connect(&m_store, &AppStore::readinessChanged, this, &OverlayHost::preparePalette);
    // The signals tell only of later changes; what is already wanted at construction, such as the
    // onboarding, is shown here.
    sync();
    // The store may be ready already, in which case no readiness change need follow.
    preparePalette();
}

void OverlayHost::preparePalette() {
    // Over a large workspace the palette's catalogue takes a few hundred milliseconds to make: it is made once the
    // loaded window is idle, so that the first opening is as quick as every later one.
    if (m_palettePrepared || !m_store.ready()) {
        return;
    }
    // Set before the timer runs, so another readiness change during the delay does not schedule a
    // second preparation.
    m_palettePrepared = true;
    // With this object as context, the call is dropped if the host is destroyed first.
    QTimer::singleShot(kPalettePreparationDelayMs, this, [this] {
        // Makes the palette without opening it, or gets the existing one if the user opened it
        // during the delay.
        if (auto* palette = qobject_cast<CommandPalette*>(ensure(entry(OverlayKind::Palette)))) {
            palette->prepare();
        }
    });
}

OverlayHost::Entry& OverlayHost::entry(OverlayKind kind) {
    return m_entries[std::size_t(kind)];
}

const OverlayHost::Entry& OverlayHost::entry(OverlayKind kind) const {
    return m_entries[std::size_t(kind)];
}

// Only looks the widget up; unlike ensure(), it creates nothing.
Modal* OverlayHost::overlay(OverlayKind kind) const {
    return entry(kind).modal;
}

NewBoardDialog* OverlayHost::newBoardDialog() const {
    return qobject_cast<NewBoardDialog*>(overlay(OverlayKind::NewBoard));
}

// A closed overlay is kept and reused. The QPointer turns null if the widget is deleted, and the
// next call then makes a new one.
Modal* OverlayHost::ensure(Entry& entry) {
    if (entry.modal) {
        return entry.modal;
    }
    Modal* modal = entry.factory(m_window);
    const OverlayKind kind = entry.kind;
    // Closed by the user: the store's flag follows, so the overlay can be opened again.
    connect(modal, &Modal::closed, this, [this, kind] {
        const Entry& closedEntry = this->entry(kind);
        // A window going away hides its overlays too: that is no user's closing, and the store must not hear of it
        // while the window is half destroyed.
        if (!m_syncing && m_window->isVisible() && closedEntry.close && closedEntry.isOpen(m_store)) {
            // Escape in the palette, for example, arrives with paletteOpen still true and sets it
            // to false; the sync() that follows finds the widget closed already. If the flag was
            // cleared first, the isOpen test above stops a needless second change.
            m_store.setOverlays(closedEntry.close);
        }
    });
    entry.modal = modal;
    return modal;
}

void OverlayHost::sync() {
    // Opening or closing an overlay can emit signals that lead back here; the nested call returns
    // and the outer loop goes on.
    if (m_syncing) {
        return;
    }
    m_syncing = true;
    const Overlays& overlays = m_store.overlays();
    OverlayLayers& layers = OverlayLayers::of(m_window);
    for (Entry& each : m_entries) {
        if (!each.isOpen(m_store)) {
            if (each.modal && each.modal->isOpen()) {
                each.modal->close();
            }
            continue;
        }
        Modal* modal = ensure(each);
        if (auto* dialog = qobject_cast<NewBoardDialog*>(modal)) {
            // A new request (another workstream) refills the open dialog.
            if (!dialog->isOpen() || dialog->presented() != overlays.newBoardFor) {
                // present() also opens the dialog. An equal request is skipped while it is open,
                // so a sync for some other overlay does not wipe a name being typed.
                dialog->present(*overlays.newBoardFor);
            }
        } else if (!modal->isOpen()) {
            modal->open();
        }
        // Raised on every pass, even if open before: when the palette opens under an open shortcut
        // sheet, the sheet is raised after it and stays on top.
        layers.raise(modal);
    }
    // The confirmation is not in the table, so it is raised last to stay above all the entries.
    if (m_confirmation->isOpen()) {
        layers.raise(m_confirmation);
    }
    m_syncing = false;
}

} // namespace velaro
