#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Selector.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QWidget;

namespace velaro {

class CloudService;
class ConfirmationDialog;
class Modal;
class NewBoardDialog;

// The overlays of the store's flags, in drawing order: a later one is drawn above an earlier one.
enum class OverlayKind {
    CardDetail,
    Palette,
    QuickTodo,
    Shortcuts,
    NewBoard,
    Onboarding,
    ModeChoice,
    SignInPrompt,
    ForcedPassword,
};

// Shows the overlays the store asks for above the page, stacked in their fixed order with the confirmation dialog
// above them all. The onboarding stands over a document that is not onboarded yet; with a server client, the choice of
// local or cloud use follows it, then the sign-in prompt in cloud mode, and the forced password change stands over
// everything while the signed-in user holds a temporary password. An overlay closed by the user (Escape, backdrop,
// close button) clears its flag in the store.
class OverlayHost : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<Modal*(QWidget* window)>;

    OverlayHost(AppStore& store, QWidget* window, CloudService* cloud = nullptr);

    // The overlay's widget while it exists (null before its first opening).
    Modal* overlay(OverlayKind kind) const;
    NewBoardDialog* newBoardDialog() const;
    ConfirmationDialog* confirmationDialog() const { return m_confirmation; }

private:
    struct Entry {
        OverlayKind kind;
        std::function<bool(const AppStore&)> isOpen;
        std::function<void(Overlays&)> close; // null: the user cannot close it

        Factory factory;
        QPointer<Modal> modal;
    };

    void sync();
    void preparePalette();
    Modal* ensure(Entry& entry);
    Entry& entry(OverlayKind kind);
    const Entry& entry(OverlayKind kind) const;

    AppStore& m_store;
    CloudService* m_cloud;
    QWidget* m_window;
    std::array<Entry, 9> m_entries;
    ConfirmationDialog* m_confirmation;
    bool m_syncing = false;
    bool m_palettePrepared = false;
    Selector<bool> m_onboarded;
};

} // namespace velaro
