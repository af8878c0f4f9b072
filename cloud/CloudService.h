#pragma once

#include "cloud/ApiClient.h"
#include "core/document/WorkspaceDocument.h"
#include "core/store/StorageBridge.h"

#include <QObject>

#include <functional>
#include <optional>

namespace velaro {

class AppStore;
class SyncEngine;

// The account and workspace operations and the opening of spaces. `done` gets none on success or the error
// (callers show its `message`); every call is asynchronous on the interface's event loop.
class CloudService : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const std::optional<ServerError>&)>;
    using WorkspaceDone = std::function<void(const std::variant<WorkspaceSummary, ServerError>&)>;

    CloudService(AppStore& store, CloudSession& session, ApiClient& api, SyncEngine& sync, QObject* parent = nullptr);

    CloudSession& session() { return m_session; }
    ApiClient& api() { return m_api; }
    SyncEngine& sync() { return m_sync; }

    void login(const QString& email, const QString& password, Done done);
    void registerAccount(const QString& name, const QString& email, const QString& password, Done done);
    void logout(Done done = {});
    void refreshAccount(Done done = {});
    void refreshAiStatus(Done done = {});
    void changePassword(const QString& current, const QString& next, Done done);
    void createWorkspace(const QString& name, bool bringLocalData, WorkspaceDone done);
    void joinWorkspace(const QString& code, WorkspaceDone done);
    void leaveWorkspace(const QString& id, Done done);
    void deleteWorkspace(const QString& id, Done done);
    void setModePreference(const QString& mode);

    // target: kLocalSpace or a workspace id; `done(false)` leaves the document on screen and the active space.
    void openSpace(const QString& target, std::optional<WorkspaceDocument> seed = std::nullopt,
                   std::function<void(bool opened)> done = {});
    // Once at start, before the first drawing (instead of the store's plain init).
    void bootSpaces();

    // The seed of a new workspace made from the local data: the own person is tied to the signed-in user.
    static WorkspaceDocument seedFromLocal(WorkspaceDocument local, const CloudUser& user);

private:
    void signIn(const ApiResult& result, const Done& done);
    // The members path of the signed-in user in a workspace.
    QString workspacePath(const QString& id) const;
    // Opens the local data when `id` is the open workspace, then drops it from the list.
    void forgetWorkspace(const QString& id, const Done& done);
    void addWorkspace(const WorkspaceSummary& workspace);
    // Opens a workspace just created or joined; `done` gets it whether or not it opened.
    void openWorkspace(const WorkspaceSummary& workspace, std::optional<WorkspaceDocument> seed,
                       const WorkspaceDone& done);
    void openLoaded(const QString& target, const AppSettings& remembered, const StorageReply& reply,
                    std::optional<WorkspaceDocument> seed, const std::function<void(bool)>& done);

    AppStore& m_store;
    CloudSession& m_session;
    ApiClient& m_api;
    SyncEngine& m_sync;
    // Every openSpace takes the next number; a slower earlier one that finds a newer one started gives up.
    quint64 m_openGeneration = 0;
};

} // namespace velaro
