#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/store/DocumentDraft.h"
#include "core/store/Route.h"
#include "core/store/StorageBridge.h"
#include "core/time/Clock.h"
#include "core/time/Scheduler.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>

namespace velaro {

struct HistoryEntry {
    WorkspaceDocument data;
    QString label;
};

struct Toast {
    QString id;
    QString text;
    QString actionLabel;
    std::function<void()> action;
};

// The new-board dialog is open; the board goes to this workstream (null: none).
struct NewBoardRequest {
    Nullable<QString> workstreamId;
    bool operator==(const NewBoardRequest&) const = default;
};

struct Overlays {
    Nullable<QString> openCardId;
    bool paletteOpen = false;
    bool quickTodoOpen = false;
    bool shortcutsOpen = false;
    std::optional<NewBoardRequest> newBoardFor;
    bool operator==(const Overlays&) const = default;
};

enum class SaveStatus { Saved, Saving, Error };

struct UpdateOptions {
    bool history = true;
    QString coalesce; // empty: none
};

using Recipe = std::function<void(DocumentDraft&)>;
// Turns a document into the text saved for the current slot.
using DocumentSerializer = std::function<QByteArray(const WorkspaceDocument&)>;
// Turns a loaded text (null: nothing stored) into a document, or fails with a text.
using DocumentParser =
    std::function<std::optional<WorkspaceDocument>(const std::optional<QByteArray>&, QString* error)>;

// The one state container: the open document with undo and redo, the route, the overlays, the toasts and the
// save status. Every change of the document goes through `update`; autosave writes it back through the bridge.
class AppStore : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kAutosavePauseMs = 450;
    static constexpr qint64 kCoalesceWindowMs = 1500;
    static constexpr qint64 kToastMs = 3200;
    static constexpr qint64 kToastWithActionMs = 6000;
    static constexpr int kMaxHistory = 120;
    static constexpr int kMaxBackStack = 50;
    static constexpr int kMaxToasts = 4;

    AppStore(StorageBridge& storage, const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~AppStore() override;

    // State
    const WorkspaceDocument& data() const { return m_data; }
    bool ready() const { return m_ready; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    SaveStatus saveStatus() const { return m_saveStatus; }
    const std::optional<QString>& saveError() const { return m_saveError; }
    const Route& route() const { return m_route; }
    const QList<Route>& backStack() const { return m_backStack; }
    const std::deque<HistoryEntry>& past() const { return m_past; }
    const std::deque<HistoryEntry>& future() const { return m_future; }
    const Overlays& overlays() const { return m_overlays; }
    const QList<Toast>& toasts() const { return m_toasts; }
    const Clock& clock() const { return m_clock; }
    StorageBridge& storage() { return m_storage; }

    // First load of the slot; `parse` replaces the plain reading of the stored text.
    void init(std::optional<QString> slot = std::nullopt, DocumentParser parse = {});

    // Applies the recipe as one change. Returns false when it changed nothing (then nothing is recorded).
    bool update(const QString& label, const Recipe& recipe, const UpdateOptions& options = {});
    void replaceData(const WorkspaceDocument& document, const QString& label);
    void undo();
    void redo();

    void navigate(const Route& route);
    // Shows another route in place of the current one, without a step in the back history (a page that corrects
    // its own parameters, as the notes page opening a note when none or a missing one was named).
    void replaceRoute(const Route& route);
    void goBack();
    void openCard(const Nullable<QString>& cardId);
    void setOverlays(const std::function<void(Overlays&)>& change);
    // Shows a message; returns its id.
    QString toast(const QString& text, const QString& actionLabel = {}, std::function<void()> action = {});
    void dismissToast(const QString& id);
    // Asks the interface for a celebration (`card`, `sprint`, `todo`); nothing in the data changes.
    void celebrate(const QString& kind) { Q_EMIT celebrationRequested(kind); }

    // Autosave
    void setSaveTarget(std::optional<QString> slot, DocumentSerializer serializer = {});
    void scheduleSave();
    // Starts a pending save at once; `settled` runs when no save is in progress any more (at once if none is).
    void flushSave(std::function<void()> settled = {});
    bool hasPendingSave() const { return m_saveTimer.has_value() || m_savesInFlight > 0; }

    // Changes made by colleagues: applied to the document and to every undo and redo snapshot.
    void applyRemotePatch(const Recipe& recipe);
    void replaceWorkspace(const WorkspaceDocument& document);
    bool isApplyingRemote() const { return m_applyingRemote; }

Q_SIGNALS:
    void documentChanged(const velaro::WorkspaceDocument& previous, const velaro::WorkspaceDocument& current);
    // The rest of the state, each part on its own, so that a listener hears only of what it shows: the toast layer
    // is not rebuilt (and the button under the pointer replaced) when the save status changes.
    void readinessChanged(); // ready, loadError
    void routeChanged();     // route, backStack
    void overlaysChanged();
    void toastsChanged();
    void saveStatusChanged(); // saveStatus, saveError
    void historyChanged();    // past, future
    void celebrationRequested(const QString& kind);

private:
    struct Coalesce {
        QString key;
        qint64 at;
    };

    void setData(WorkspaceDocument document);
    void closeCardDetail();
    void pushPast(HistoryEntry entry);
    void startSave();
    void finishSave(const StorageReply& reply, const std::optional<QString>& backupStamp);
    void settleWaitersIfIdle();

    StorageBridge& m_storage;
    const Clock& m_clock;
    Scheduler& m_scheduler;

    WorkspaceDocument m_data;
    bool m_ready = false;
    std::optional<QString> m_loadError;
    SaveStatus m_saveStatus = SaveStatus::Saved;
    std::optional<QString> m_saveError;
    Route m_route;
    QList<Route> m_backStack;
    std::deque<HistoryEntry> m_past;
    std::deque<HistoryEntry> m_future;
    std::optional<Coalesce> m_lastCoalesce;
    Overlays m_overlays;
    QList<Toast> m_toasts;
    QHash<QString, Scheduler::TimerId> m_toastTimers;

    bool m_autosaveInstalled = false;
    std::optional<QString> m_slot;
    DocumentSerializer m_serializer;
    std::optional<Scheduler::TimerId> m_saveTimer;
    int m_savesInFlight = 0;
    QList<std::function<void()>> m_saveWaiters;
    bool m_applyingRemote = false;
};

} // namespace velaro
