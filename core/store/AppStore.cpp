/*
 * Holds the current document with its undo history, route, overlays and toasts, and saves the
 * document after a pause. Edits run as recipes on a draft; undo, redo and replacements supply a
 * finished document, and all of them end in setData, which announces the change and schedules a
 * save once init has loaded successfully. A save goes from scheduleSave through startSave to
 * finishSave, which sets the status and releases flushSave's waiters. Callbacks given to storage
 * and the scheduler hold a QPointer, so they do nothing once the store is gone.
 */
#include "core/store/AppStore.h"

#include "core/document/DocumentJson.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"

#include <QPointer>

namespace velaro {

namespace {

// The plain reading of a stored text: nothing stored is the empty document. An empty file is not: it is what a
// crash or a full disk leaves behind, and writing over it (and over the day's backup) would bury the data.
std::optional<WorkspaceDocument> parseStoredText(const std::optional<QByteArray>& text, const Clock& clock,
                                                 QString* error) {
    if (!text) {
        return createEmptyDocument();
    }
    DocumentParseResult result = parseDocument(*text, clock);
    if (!result.document) {
        *error = QStringLiteral("Il file dei dati non è leggibile: %1").arg(result.error);
    }
    return std::move(result.document);
}

} // namespace

AppStore::AppStore(StorageBridge& storage, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_storage(storage), m_clock(clock), m_scheduler(scheduler) {}

// A save still waiting for its pause is cancelled here, not written; flushSave must run earlier
// for the last edits to reach storage.
AppStore::~AppStore() {
    if (m_saveTimer) {
        m_scheduler.cancel(*m_saveTimer);
    }
    for (Scheduler::TimerId timer : std::as_const(m_toastTimers)) {
        m_scheduler.cancel(timer);
    }
}

void AppStore::init(std::optional<QString> slot, DocumentParser parse) {
    QPointer<AppStore> self(this);
    m_storage.loadDocument(slot, [self, parse = std::move(parse)](const StorageReply& reply) {
        if (!self) {
            return;
        }
        std::optional<WorkspaceDocument> document;
        QString error;
        if (!reply.ok()) {
            error = reply.error;
        } else {
            const std::optional<QByteArray>& text = reply.document;
            document = parse ? parse(text, &error) : parseStoredText(text, self->m_clock, &error);
        }
        // The store becomes ready on failure as well, with an empty document and m_loadError set.
        self->m_ready = true;
        if (!document) {
            // Nothing will ever be written over a file we could not read: autosave stays off.
            self->m_loadError = error.isEmpty() ? QStringLiteral("Impossibile leggere i dati.") : error;
            self->setData(createEmptyDocument());
            Q_EMIT self->readinessChanged();
            return;
        }
        self->m_loadError.reset();
        self->setData(std::move(*document));
        // Switched on after setData, so that loading a document does not itself schedule a save.
        self->m_autosaveInstalled = true;
        Q_EMIT self->readinessChanged();
    });
}

void AppStore::setData(WorkspaceDocument document) {
    if (document == m_data) {
        return;
    }
    // The old document is kept alive in a local so that listeners can compare both states during
    // the signal.
    WorkspaceDocument previous = std::exchange(m_data, std::move(document));
    Q_EMIT documentChanged(previous, m_data);
    if (m_autosaveInstalled) {
        scheduleSave();
    }
}

void AppStore::pushPast(HistoryEntry entry) {
    m_past.push_back(std::move(entry));
    while (int(m_past.size()) > kMaxHistory) {
        m_past.pop_front();
    }
}

// The recipe works on a draft, and a result equal to the current document leaves no history step,
// signal or save. Edits with the same coalesce key share one undo step while each follows the
// previous within the window. The time is refreshed on every edit, so with a window W edits at 0,
// W-1 and 2W-2 all merge.
bool AppStore::update(const QString& label, const Recipe& recipe, const UpdateOptions& options) {
    DocumentDraft draft(m_data);
    recipe(draft);
    WorkspaceDocument next = std::move(draft).finish();
    if (next == m_data) {
        return false;
    }
    const qint64 now = m_clock.nowMs();
    const bool merged = !options.coalesce.isEmpty() && m_lastCoalesce && m_lastCoalesce->key == options.coalesce &&
                        now - m_lastCoalesce->at < kCoalesceWindowMs;
    // The step stores the state before the change, so it must be pushed before setData. A merged
    // edit pushes nothing because the burst's first edit already stored that state.
    if (options.history && !merged) {
        pushPast({m_data, label});
    }
    if (options.history) {
        m_future.clear();
    }
    if (options.coalesce.isEmpty()) {
        m_lastCoalesce.reset();
    } else {
        m_lastCoalesce = Coalesce{options.coalesce, now};
    }
    setData(std::move(next));
    Q_EMIT historyChanged();
    return true;
}

void AppStore::replaceData(const WorkspaceDocument& document, const QString& label) {
    pushPast({m_data, label});
    m_future.clear();
    setData(document);
    Q_EMIT historyChanged();
}

void AppStore::undo() {
    if (m_past.empty()) {
        return;
    }
    // An entry pairs a label with the document to return to. After A is changed to B, the past
    // holds A; undo restores A and puts B at the front of the future under the same label, and
    // redo reverses this.
    HistoryEntry entry = std::move(m_past.back());
    m_past.pop_back();
    m_future.push_front({m_data, entry.label});
    // Ends the current burst, so the next edit with the same key gets its own undo step.
    m_lastCoalesce.reset();
    setData(std::move(entry.data));
    Q_EMIT historyChanged();
    toast(QStringLiteral("Annullato: %1").arg(entry.label));
}

void AppStore::redo() {
    if (m_future.empty()) {
        return;
    }
    HistoryEntry entry = std::move(m_future.front());
    m_future.pop_front();
    pushPast({m_data, entry.label});
    m_lastCoalesce.reset();
    setData(std::move(entry.data));
    Q_EMIT historyChanged();
    toast(QStringLiteral("Ripristinato: %1").arg(entry.label));
}

void AppStore::navigate(const Route& route) {
    if (route == m_route) {
        return;
    }
    // The route being left is remembered, and the oldest ones are dropped beyond kMaxBackStack.
    // replaceRoute skips this, so going back never leads to a route it replaced.
    m_backStack.append(m_route);
    while (m_backStack.size() > kMaxBackStack) {
        m_backStack.removeFirst();
    }
    m_route = route;
    closeCardDetail();
    Q_EMIT routeChanged();
}

void AppStore::replaceRoute(const Route& route) {
    if (route == m_route) {
        return;
    }
    m_route = route;
    closeCardDetail();
    Q_EMIT routeChanged();
}

void AppStore::goBack() {
    if (m_backStack.isEmpty()) {
        return;
    }
    m_route = m_backStack.takeLast();
    closeCardDetail();
    Q_EMIT routeChanged();
}

void AppStore::closeCardDetail() {
    if (m_overlays.openCardId) {
        m_overlays.openCardId.reset();
        Q_EMIT overlaysChanged();
    }
}

void AppStore::openCard(const Nullable<QString>& cardId) {
    if (m_overlays.openCardId == cardId) {
        return;
    }
    m_overlays.openCardId = cardId;
    Q_EMIT overlaysChanged();
}

void AppStore::setOverlays(const std::function<void(Overlays&)>& change) {
    // The change runs on a copy, so a callback that alters nothing emits no signal.
    Overlays next = m_overlays;
    change(next);
    if (next == m_overlays) {
        return;
    }
    m_overlays = std::move(next);
    Q_EMIT overlaysChanged();
}

QString AppStore::toast(const QString& text, const QString& actionLabel, std::function<void()> action) {
    const QString id = newId(QStringLiteral("t"), m_clock);
    // Makes room before appending, so the list never exceeds kMaxToasts; the evicted toast's timer
    // goes with it.
    while (m_toasts.size() >= kMaxToasts) {
        m_scheduler.cancel(m_toastTimers.take(m_toasts.first().id));
        m_toasts.removeFirst();
    }
    // Read before the action is moved into the toast, since it also chooses the display time.
    const bool hasAction = bool(action);
    m_toasts.append(Toast{id, text, actionLabel, std::move(action)});
    QPointer<AppStore> self(this);
    m_toastTimers.insert(id, m_scheduler.schedule(hasAction ? kToastWithActionMs : kToastMs, [self, id] {
        if (self) {
            self->dismissToast(id);
        }
    }));
    Q_EMIT toastsChanged();
    return id;
}

void AppStore::dismissToast(const QString& id) {
    auto timer = m_toastTimers.find(id);
    if (timer != m_toastTimers.end()) {
        m_scheduler.cancel(*timer);
        m_toastTimers.erase(timer);
    }
    if (m_toasts.removeIf([&](const Toast& t) { return t.id == id; }) > 0) {
        Q_EMIT toastsChanged();
    }
}

void AppStore::setSaveTarget(std::optional<QString> slot, DocumentSerializer serializer) {
    m_slot = std::move(slot);
    m_serializer = std::move(serializer);
}

// Each change restarts the pause, so a run of edits is written once. The status reads Saving from
// the first edit, before any writing starts.
void AppStore::scheduleSave() {
    if (m_saveTimer) {
        m_scheduler.cancel(*m_saveTimer);
    }
    const bool changed = m_saveStatus != SaveStatus::Saving;
    m_saveStatus = SaveStatus::Saving;
    QPointer<AppStore> self(this);
    m_saveTimer = m_scheduler.schedule(kAutosavePauseMs, [self] {
        if (self) {
            self->m_saveTimer.reset();
            self->startSave();
        }
    });
    if (changed) {
        Q_EMIT saveStatusChanged();
    }
}

void AppStore::flushSave(std::function<void()> settled) {
    if (m_saveTimer) {
        m_scheduler.cancel(*m_saveTimer);
        m_saveTimer.reset();
        startSave();
    }
    // Added after startSave, so a reply that arrives synchronously finds no waiter yet; the call
    // below then settles it, as it does when nothing was pending.
    if (settled) {
        m_saveWaiters.append(std::move(settled));
    }
    settleWaitersIfIdle();
}

void AppStore::startSave() {
    m_saveStatus = SaveStatus::Saving;
    const WorkspaceDocument document = m_data; // an immutable value: safe to serialise on another thread
    std::optional<QString> backupStamp;
    const QString today = todayIso(m_clock);
    // A backup is requested only for the default slot of an onboarded workspace whose lastBackup
    // is not today.
    if (!m_slot && document.settings.onboarded && document.settings.lastBackup != today) {
        backupStamp = today;
    }
    SaveJob job;
    job.slot = m_slot;
    job.backupStamp = backupStamp;
    // Document and serializer are captured by value, so later edits or a new save target do not
    // alter this job.
    job.produceText = [document, serializer = m_serializer] {
        return serializer ? serializer(document) : serializeDocument(document);
    };
    ++m_savesInFlight;
    QPointer<AppStore> self(this);
    m_storage.saveDocument(std::move(job), [self, backupStamp](const StorageReply& reply) {
        if (self) {
            self->finishSave(reply, backupStamp);
        }
    });
}

void AppStore::finishSave(const StorageReply& reply, const std::optional<QString>& backupStamp) {
    --m_savesInFlight;
    if (!reply.ok()) {
        m_saveStatus = SaveStatus::Error;
        m_saveError = reply.error;
    } else {
        if (backupStamp) {
            // Recording the stamp changes the document, which schedules the save that writes it.
            update(QStringLiteral("backup"), [&](DocumentDraft& draft) { draft.settings().lastBackup = *backupStamp; },
                   {.history = false});
        }
        // With a newer save waiting or running the status stays Saving; recording the backup stamp
        // above can itself start that timer.
        if (!m_saveTimer && m_savesInFlight == 0) {
            m_saveStatus = SaveStatus::Saved;
        }
        m_saveError.reset();
    }
    Q_EMIT saveStatusChanged();
    settleWaitersIfIdle();
}

void AppStore::settleWaitersIfIdle() {
    if (m_savesInFlight > 0 || m_saveWaiters.isEmpty()) {
        return;
    }
    // The list is emptied before the calls, so a waiter that calls flushSave adds to a fresh list
    // instead of the one being iterated. Waiters also run after a failed save.
    const QList<std::function<void()>> waiters = std::exchange(m_saveWaiters, {});
    for (const auto& waiter : waiters) {
        waiter();
    }
}

// Patches every history entry as well as the current document, so undo and redo do not take the
// remote change back. The recipe therefore runs once per state and must give a sensible result on
// each of them.
void AppStore::applyRemotePatch(const Recipe& recipe) {
    auto patch = [&](const WorkspaceDocument& document) {
        DocumentDraft draft(document);
        recipe(draft);
        return std::move(draft).finish();
    };
    for (HistoryEntry& entry : m_past) {
        entry.data = patch(entry.data);
    }
    for (HistoryEntry& entry : m_future) {
        entry.data = patch(entry.data);
    }
    m_applyingRemote = true;
    setData(patch(m_data));
    m_applyingRemote = false;
}

void AppStore::replaceWorkspace(const WorkspaceDocument& document) {
    m_applyingRemote = true;
    // History belongs to the previous workspace and is cleared before setData, so listeners cannot
    // undo into it; the replacement itself is not undoable.
    m_past.clear();
    m_future.clear();
    m_backStack.clear();
    m_lastCoalesce.reset();
    m_route = Route::home();
    setData(document);
    m_applyingRemote = false;
    Q_EMIT historyChanged();
    Q_EMIT routeChanged();
    closeCardDetail();
}

} // namespace velaro
