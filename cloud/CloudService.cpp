/*
 * Runs the account and workspace actions against the server and moves the store between the local
 * space and the team workspaces. Server actions go through ApiClient, copy what they learn into
 * the shared CloudSession and report to their callback. Changing space goes through openSpace,
 * which saves the current document, stops the sync and loads the target's slot, and then
 * openLoaded, which gives the store its new document and save target and restarts the sync for a
 * team workspace. At start-up bootSpaces restores the active space through the store's init
 * instead. Late callbacks check a QPointer before they touch the service.
 */
#include "cloud/CloudService.h"

#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/sync/SyncEngine.h"

#include <QPointer>
#include <QUrl>

namespace velaro {

namespace {

// Stands for an answer that came but lacked what was needed; the empty code tells it apart from an
// unreachable server, whose code is network.
ServerError operationFailed() {
    return {CloudService::tr("Operazione non riuscita."), 0, {}};
}

// Encodes an id so that it stays a single path segment: "a/b" becomes "a%2Fb" and cannot add a
// level to the path.
QString segment(const QString& id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The response's `workspace`, or the error; a response without one counts as a failed operation.
std::variant<WorkspaceSummary, ServerError> workspaceOf(const ApiResult& result) {
    if (const auto* error = std::get_if<ServerError>(&result))
        return *error;
    const QJsonValue workspace = std::get<QJsonObject>(result).value(QLatin1String("workspace"));
    if (!workspace.isObject())
        return operationFailed();
    return workspaceSummaryFromJson(workspace.toObject());
}

// The error for callers that need nothing else from the result; after nullopt, reading the
// QJsonObject from the variant is valid.
std::optional<ServerError> errorOf(const ApiResult& result) {
    if (const auto* error = std::get_if<ServerError>(&result))
        return *error;
    return std::nullopt;
}

// A Done may be empty, so it is called through here; no error means success.
void notify(const CloudService::Done& done, const std::optional<ServerError>& error = std::nullopt) {
    if (done)
        done(error);
}

} // namespace

CloudService::CloudService(AppStore& store, CloudSession& session, ApiClient& api, SyncEngine& sync, QObject* parent)
    : QObject(parent), m_store(store), m_session(session), m_api(api), m_sync(sync) {}

void CloudService::login(const QString& email, const QString& password, Done done) {
    ApiOptions options;
    options.body = QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    // There is no sign-in to prove yet, so a token left in the session is not sent along.
    options.auth = false;
    QPointer<CloudService> self(this);
    m_api.apiRequest(QStringLiteral("/api/auth/login"), options, [self, done](const ApiResult& result) {
        if (self)
            self->signIn(result, done);
    });
}

void CloudService::registerAccount(const QString& name, const QString& email, const QString& password, Done done) {
    ApiOptions options;
    options.body = QJsonObject{
        {QStringLiteral("name"), name}, {QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    options.auth = false;
    QPointer<CloudService> self(this);
    m_api.apiRequest(QStringLiteral("/api/auth/register"), options, [self, done](const ApiResult& result) {
        if (self)
            self->signIn(result, done);
    });
}

// Common end of login and registerAccount, whose answers have the same shape. An error, or an
// answer without a token, leaves the session as it was.
void CloudService::signIn(const ApiResult& result, const Done& done) {
    if (const auto error = errorOf(result)) {
        notify(done, error);
        return;
    }
    const QJsonObject body = std::get<QJsonObject>(result);
    const QString token = body.value(QLatin1String("token")).toString();
    if (token.isEmpty()) {
        notify(done, operationFailed());
        return;
    }
    m_session.update([&](CloudState& state) {
        state.token = token;
        state.user = cloudUserFromJson(body.value(QLatin1String("user")));
        state.workspaces = workspaceSummariesFromJson(body.value(QLatin1String("workspaces")));
        state.statusMessage.reset();
        state.modePreference = QStringLiteral("cloud");
    });
    // Comes after the update because the request takes its token from the session. The caller is
    // notified without waiting for the answer.
    refreshAiStatus();
    notify(done);
}

// Leaves an open team space for the local one, then sends the logout request, then clears the
// session. The token is cleared only in the reply, because the request itself has to carry it.
void CloudService::logout(Done done) {
    QPointer<CloudService> self(this);
    auto signOut = [self, done] {
        if (!self)
            return;
        ApiOptions options;
        options.method = "POST";
        // The server's answer does not matter: the sign-in ends here either way.
        self->m_api.apiRequest(QStringLiteral("/api/auth/logout"), options, [self, done](const ApiResult&) {
            if (!self)
                return;
            self->m_session.update([](CloudState& state) {
                state.token.reset();
                state.user.reset();
                state.workspaces.clear();
                state.ai.reset();
                state.activeSpace = kLocalSpace;
            });
            notify(done);
        });
    };
    // The request waits for openSpace to finish, and goes out whatever result it reports.
    if (m_session.teamSpaceOpen())
        openSpace(kLocalSpace, std::nullopt, [signOut](bool) { signOut(); });
    else
        signOut();
}

void CloudService::refreshAccount(Done done) {
    QPointer<CloudService> self(this);
    m_api.apiRequest(QStringLiteral("/api/auth/me"), {}, [self, done](const ApiResult& result) {
        if (!self)
            return;
        // Failures reach nobody: the stored user and workspaces stand.
        if (const auto error = errorOf(result)) {
            notify(done, error);
            return;
        }
        const QJsonObject body = std::get<QJsonObject>(result);
        self->m_session.update([&](CloudState& state) {
            state.user = cloudUserFromJson(body.value(QLatin1String("user")));
            state.workspaces = workspaceSummariesFromJson(body.value(QLatin1String("workspaces")));
        });
        const CloudState& state = self->m_session.state();
        // Checked against the list just received, so a workspace the user was removed from in the
        // meantime is noticed here.
        const bool stillMember = std::any_of(state.workspaces.begin(), state.workspaces.end(),
                                             [&](const WorkspaceSummary& w) { return w.id == state.activeSpace; });
        // The local space passes this check although it is never in the list, because
        // teamSpaceOpen is false for it.
        if (self->m_session.teamSpaceOpen() && !stillMember) {
            self->m_store.toast(tr("Non fai più parte del workspace aperto: torno ai dati locali."));
            self->openSpace(kLocalSpace);
        }
        self->refreshAiStatus();
        notify(done);
    });
}

void CloudService::refreshAiStatus(Done done) {
    QPointer<CloudService> self(this);
    m_api.apiRequest(QStringLiteral("/api/ai/status"), {}, [self, done](const ApiResult& result) {
        if (!self)
            return;
        const auto error = errorOf(result);
        // Stays empty on failure, and the update below stores it all the same: an unreachable
        // server clears the AI state instead of leaving old usage figures.
        std::optional<AiState> ai;
        if (!error) {
            const QJsonObject body = std::get<QJsonObject>(result);
            ai = AiState{body.value(QLatin1String("enabled")).toBool(), body.value(QLatin1String("model")).toString(),
                         body.value(QLatin1String("used")).toInt(), body.value(QLatin1String("limit")).toInt()};
        }
        self->m_session.update([&](CloudState& state) { state.ai = ai; });
        notify(done, error);
    });
}

void CloudService::changePassword(const QString& current, const QString& next, Done done) {
    ApiOptions options;
    options.body = QJsonObject{{QStringLiteral("current"), current}, {QStringLiteral("next"), next}};
    QPointer<CloudService> self(this);
    m_api.apiRequest(QStringLiteral("/api/auth/password"), options, [self, done](const ApiResult& result) {
        if (!self)
            return;
        const auto error = errorOf(result);
        if (!error) {
            // Clears the flag in the stored user without fetching the account again. The user may
            // have been signed out while the request was under way, hence the check.
            self->m_session.update([](CloudState& state) {
                if (state.user)
                    state.user->mustChangePassword = false;
            });
        }
        notify(done, error);
    });
}

void CloudService::addWorkspace(const WorkspaceSummary& workspace) {
    m_session.update([&](CloudState& state) {
        // Removing the same id first keeps ids unique: joining a workspace that is already listed
        // replaces its entry and moves it to the end.
        state.workspaces.removeIf([&](const WorkspaceSummary& w) { return w.id == workspace.id; });
        state.workspaces.append(workspace);
    });
}

// Prepares a local document for a team workspace by linking the person marked isMe to the account.
// A name or email the person already has is kept; only gaps are filled from the account.
WorkspaceDocument CloudService::seedFromLocal(WorkspaceDocument local, const CloudUser& user) {
    for (qsizetype i = 0; i < local.people.size(); ++i) {
        // Const access reads the list without detaching it from other copies of the document that
        // share it.
        const Ptr<Person>& person = std::as_const(local.people)[i];
        if (!person->isMe.value_or(false))
            continue;
        // The record is copied, changed and put back, because other documents may hold the same
        // pointer and must not see the change.
        auto me = std::make_shared<Person>(*person);
        me->userId = user.id;
        // "Io" counts as a name not filled in: with an account named "Anna" both "" and "Io"
        // become "Anna", while "Marta" stays.
        if (me->name.isEmpty() || me->name == QLatin1String("Io"))
            me->name = user.name;
        if (me->email.isEmpty())
            me->email = user.email;
        local.people[i] = std::move(me);
    }
    return local;
}

// Creates the workspace on the server first, then opens it, with the local document as seed if
// bringLocalData is set. The answer to done is the workspace, or the error that stopped the steps
// before opening.
void CloudService::createWorkspace(const QString& name, bool bringLocalData, WorkspaceDone done) {
    ApiOptions options;
    options.body = QJsonObject{{QStringLiteral("name"), name}};
    QPointer<CloudService> self(this);
    m_api.apiRequest(QStringLiteral("/api/workspaces"), options, [self, bringLocalData, done](const ApiResult& result) {
        if (!self)
            return;
        const auto created = workspaceOf(result);
        const auto* workspace = std::get_if<WorkspaceSummary>(&created);
        if (!workspace) {
            done(created);
            return;
        }
        self->addWorkspace(*workspace);
        // A copy, because the pointer leads into created, which is gone once this callback
        // returns, while open may run later from the storage's answer.
        const WorkspaceSummary summary = *workspace;
        auto open = [self, summary, done](std::optional<WorkspaceDocument> seed) {
            if (self)
                self->openWorkspace(summary, std::move(seed), done);
        };
        if (!bringLocalData) {
            open(std::nullopt);
            return;
        }
        // The slot nullopt is the local one; it is asked for explicitly because the document on
        // screen may belong to another space.
        self->m_store.storage().loadDocument(std::nullopt, [self, open, done](const StorageReply& reply) {
            if (!self)
                return;
            std::optional<WorkspaceDocument> local;
            if (reply.ok() && !reply.document) {
                local = self->m_store.data();
            } else if (reply.ok()) {
                local = parseDocument(*reply.document, self->m_store.clock()).document;
            }
            if (!local) {
                // Reached when the slot could not be read or its text did not parse. The workspace
                // already exists on the server and in the session's list by now; it is only not
                // opened.
                done(ServerError{tr("Impossibile leggere i dati locali."), 0, {}});
                return;
            }
            const CloudUser user = self->m_session.state().user.value_or(CloudUser{});
            open(seedFromLocal(std::move(*local), user));
        });
    });
}

// Accepts an invite and opens its workspace. No seed is passed, so the document comes from the
// workspace's cache slot and the sync, and local data stays out of it.
void CloudService::joinWorkspace(const QString& code, WorkspaceDone done) {
    ApiOptions options;
    options.body = QJsonObject{{QStringLiteral("code"), code}};
    QPointer<CloudService> self(this);
    m_api.apiRequest(QStringLiteral("/api/invites/accept"), options, [self, done](const ApiResult& result) {
        if (!self)
            return;
        const auto joined = workspaceOf(result);
        const auto* workspace = std::get_if<WorkspaceSummary>(&joined);
        if (!workspace) {
            done(joined);
            return;
        }
        self->addWorkspace(*workspace);
        self->openWorkspace(*workspace, std::nullopt, done);
    });
}

void CloudService::openWorkspace(const WorkspaceSummary& workspace, std::optional<WorkspaceDocument> seed,
                                 const WorkspaceDone& done) {
    QPointer<CloudService> self(this);
    // The workspace is the caller's either way; failing to open it only leaves the document on screen.
    openSpace(workspace.id, std::move(seed), [self, workspace, done](bool opened) {
        if (!opened && self)
            self->m_store.toast(tr("Impossibile aprire lo spazio di lavoro."));
        // Called without a check, unlike a Done: a WorkspaceDone must not be empty.
        done(workspace);
    });
}

QString CloudService::workspacePath(const QString& id) const {
    return QStringLiteral("/api/workspaces/%1").arg(segment(id));
}

// Last step of leaving or deleting, run once the server has confirmed. If the workspace is the
// open one, the local space is opened first; the entry leaves the list after that, and done runs
// last.
void CloudService::forgetWorkspace(const QString& id, const Done& done) {
    QPointer<CloudService> self(this);
    auto drop = [self, id, done] {
        if (!self)
            return;
        self->m_session.update([&](CloudState& state) {
            state.workspaces.removeIf([&](const WorkspaceSummary& w) { return w.id == id; });
        });
        notify(done);
    };
    // The workspace's cache slot stays on disk.
    if (m_session.state().activeSpace == id)
        openSpace(kLocalSpace, std::nullopt, [drop](bool) { drop(); });
    else
        drop();
}

// Leaving means removing oneself from the members: for user u1 and workspace w1 the request is
// DELETE /api/workspaces/w1/members/u1.
void CloudService::leaveWorkspace(const QString& id, Done done) {
    const QString userId = m_session.state().user ? m_session.state().user->id : QString();
    ApiOptions options;
    options.method = "DELETE";
    QPointer<CloudService> self(this);
    m_api.apiRequest(workspacePath(id) + QStringLiteral("/members/") + segment(userId), options,
                     [self, id, done](const ApiResult& result) {
                         if (!self)
                             return;
                         if (const auto error = errorOf(result)) {
                             notify(done, error);
                             return;
                         }
                         self->forgetWorkspace(id, done);
                     });
}

void CloudService::deleteWorkspace(const QString& id, Done done) {
    ApiOptions options;
    options.method = "DELETE";
    QPointer<CloudService> self(this);
    m_api.apiRequest(workspacePath(id), options, [self, id, done](const ApiResult& result) {
        if (!self)
            return;
        if (const auto error = errorOf(result)) {
            notify(done, error);
            return;
        }
        self->forgetWorkspace(id, done);
    });
}

void CloudService::setModePreference(const QString& mode) {
    m_session.update([&](CloudState& state) { state.modePreference = mode; });
}

// Switches the store to another space in three waits: save the current document, load the target's
// slot, open it. done gets false if loading fails or a later call overtakes this one.
void CloudService::openSpace(const QString& target, std::optional<WorkspaceDocument> seed,
                             std::function<void(bool opened)> done) {
    // Each call takes a new number and compares it after every wait. If call 1 is still saving
    // when call 2 starts, the counter is 2 when call 1 resumes, so it reports false and changes
    // nothing; the last space asked for wins.
    const quint64 generation = ++m_openGeneration;
    // Taken before the switch, since the store's settings are replaced together with the document.
    const AppSettings remembered = m_store.data().settings;
    QPointer<CloudService> self(this);
    auto finish = [done](bool opened) {
        if (done)
            done(opened);
    };
    // The space being left is written to its own slot before the target's slot is read.
    m_store.flushSave([self, generation, target, remembered, seed = std::move(seed), finish]() mutable {
        if (!self || generation != self->m_openGeneration) {
            finish(false);
            return;
        }
        // Stopped only after the save: a team space's slot is encoded through the engine, which
        // has to be still on that space at that moment.
        self->m_sync.stopSync();
        // The local space has no id of its own in the storage; its slot is nullopt, while a
        // workspace's slot is its id.
        const std::optional<QString> slot = target == kLocalSpace ? std::nullopt : std::optional<QString>(target);
        self->m_store.storage().loadDocument(
            slot, [self, generation, target, remembered, seed = std::move(seed), finish](const StorageReply& reply) {
                if (!self || generation != self->m_openGeneration) {
                    finish(false);
                    return;
                }
                self->openLoaded(target, remembered, reply, seed, finish);
            });
    });
}

// Puts the loaded slot on screen. The checks that can end in done(false) come before the first
// change to the store, so a failure leaves the current document and its save target in place.
void CloudService::openLoaded(const QString& target, const AppSettings& remembered, const StorageReply& reply,
                              std::optional<WorkspaceDocument> seed, const std::function<void(bool)>& done) {
    if (!reply.ok()) {
        done(false);
        return;
    }
    const bool local = target == kLocalSpace;
    DecodedCache cache;
    if (local) {
        if (reply.document) {
            std::optional<WorkspaceDocument> document = parseDocument(*reply.document, m_store.clock()).document;
            if (!document) {
                done(false);
                return;
            }
            cache.document = std::move(*document);
        } else {
            // Nothing was saved in the local slot yet, so the space starts from an empty document.
            cache.document = createEmptyDocument();
        }
        // No encoder is given here: the local slot holds a plain document, as the parse above
        // expects, while a workspace's slot holds the cache with its version and pending changes.
        m_store.setSaveTarget(std::nullopt);
    } else {
        cache = decodeCache(reply.document);
        // The seed takes the place of whatever the slot held. Its whole content becomes pending
        // changes and the version restarts at 0, so the sync begins with everything still to be
        // sent.
        if (seed) {
            cache.document = std::move(*seed);
            cache.pending = documentOps(cache.document);
            cache.version = 0;
        }
        // The save function captures the engine itself, not this service, so the engine has to
        // live as long as the store may save to this target.
        SyncEngine* sync = &m_sync;
        // The target changes before the document does, so that a save of the new document cannot
        // land in the slot of the space being left.
        m_store.setSaveTarget(target,
                              [sync](const WorkspaceDocument& document) { return sync->encodeCache(document); });
    }
    // Look and name belong to this device and user, not to the space.
    AppSettings& settings = cache.document.settings;
    settings.theme = remembered.theme;
    settings.density = remembered.density;
    // An empty name on this device must not wipe the one stored in the space.
    if (!remembered.userName.isEmpty())
        settings.userName = remembered.userName;
    settings.onboarded = true;
    // settings refers into cache, so the store and, below, the engine start from the same adjusted
    // document.
    m_store.replaceWorkspace(cache.document);
    if (!local)
        m_sync.startSync(target, cache);
    // Recorded only now that the space is open; bootSpaces reads it to choose the space to
    // restore.
    m_session.update([&](CloudState& state) { state.activeSpace = target; });
    // The slot does not yet hold the seed or the settings carried over above, so a save is due
    // even without an edit.
    m_store.scheduleSave();
    done(true);
}

// Opens the active space at start-up. A team workspace needs a token; without one the local space
// is opened instead. Unlike openSpace, there is no earlier document to save and no settings to
// carry over.
void CloudService::bootSpaces() {
    const CloudState& state = m_session.state();
    if (state.activeSpace != kLocalSpace && state.token) {
        const QString id = state.activeSpace;
        // Filled by the parse function, which runs only when the slot could be read.
        auto decoded = std::make_shared<std::optional<DecodedCache>>();
        // Shared with the lambda so that it can disconnect itself: only the first readiness change
        // may start the sync, and later ones must not start it again.
        auto connection = std::make_shared<QMetaObject::Connection>();
        QPointer<CloudService> self(this);
        *connection = connect(&m_store, &AppStore::readinessChanged, this, [self, id, decoded, connection] {
            disconnect(*connection);
            // The sync starts only from a cache that was really decoded; if the slot could not be
            // read, decoded is still empty and the engine stays off.
            if (self && *decoded && !self->m_store.loadError())
                self->m_sync.startSync(id, **decoded);
        });
        SyncEngine* sync = &m_sync;
        // Set before init, so that the first save after loading already writes the workspace's
        // cache format to its own slot.
        m_store.setSaveTarget(id, [sync](const WorkspaceDocument& document) { return sync->encodeCache(document); });
        // Takes the place of the plain document parser, since this slot holds a cache. It keeps
        // the whole cache for startSync, which needs more than the document the store receives.
        m_store.init(id, [decoded](const std::optional<QByteArray>& text, QString*) {
            DecodedCache cache = decodeCache(text);
            cache.document.settings.onboarded = true;
            *decoded = cache;
            return std::optional<WorkspaceDocument>(std::move(cache.document));
        });
    } else {
        // Without a token the remembered workspace cannot be synchronised, so the session is put
        // back on the local space to match what init loads.
        if (state.activeSpace != kLocalSpace)
            m_session.update([](CloudState& next) { next.activeSpace = kLocalSpace; });
        m_store.init();
    }
    // Runs after the space has been set up from disk, so start-up does not wait for the server.
    // The answer may still move the user to the local space if they are no longer a member.
    if (m_session.signedIn())
        refreshAccount();
}

} // namespace velaro
