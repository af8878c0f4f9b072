#pragma once

#include "cloud/ApiClient.h"
#include "core/document/WorkspaceDocument.h"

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

private:
    AppStore& m_store;
    CloudSession& m_session;
    ApiClient& m_api;
    SyncEngine& m_sync;
};

} // namespace velaro
