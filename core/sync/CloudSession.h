#pragma once

#include "core/sync/SecretStore.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace velaro {

// The interface's own persistent key-value storage (a small JSON file in the user's configuration folder in the
// application, memory in tests); not the data folder.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<QByteArray> read(const QString& key) const = 0;
    // Returns false when the value could not be written; callers of the account state ignore it.
    virtual bool write(const QString& key, const QByteArray& value) = 0;
};

struct CloudUser {
    QString id;
    QString name;
    QString email;
    bool mustChangePassword = false;
    bool operator==(const CloudUser&) const = default;
};

struct WorkspaceSummary {
    QString id;
    QString name;
    QString role; // owner, admin or member
    int members = 0;
    bool operator==(const WorkspaceSummary&) const = default;
};

struct PresentUser {
    QString userId;
    QString name;
    bool operator==(const PresentUser&) const = default;
};

struct AiState {
    bool enabled = false;
    QString model;
    int used = 0;
    int limit = 0;
    bool operator==(const AiState&) const = default;
};

enum class SyncStatus { Offline, Connecting, Online, Error };

inline const QString kLocalSpace = QStringLiteral("local");

// Every field of the account state; the first six are persisted.
struct CloudState {
    QString serverUrl;
    std::optional<QString> token;
    std::optional<CloudUser> user;
    QList<WorkspaceSummary> workspaces;
    QString activeSpace = kLocalSpace;
    std::optional<QString> modePreference; // local, cloud or none (not chosen yet)

    SyncStatus status = SyncStatus::Offline;
    std::optional<QString> statusMessage;
    QList<PresentUser> presence;
    int pendingCount = 0;
    std::optional<AiState> ai;

    bool operator==(const CloudState&) const = default;
};

// The records as the server and the persisted state write them; a user that is not an object is none, workspace
// entries that are not objects are skipped.
std::optional<CloudUser> cloudUserFromJson(const QJsonValue& value);
WorkspaceSummary workspaceSummaryFromJson(const QJsonObject& object);
QList<WorkspaceSummary> workspaceSummariesFromJson(const QJsonValue& value);

// The persisted object of the state, and the state read back from it by the rules of a start (missing or damaged
// members take their initial values). With `tokenKeptApart` the object carries no token, only a marker saying that
// it is in the secret store; restoring such an object asks `keptToken` for the token of the server address, and
// without one the state is signed out (no token, no user).
QJsonObject persistedCloudState(const CloudState& state, bool tokenKeptApart = false);
using KeptTokenReader = std::function<std::optional<QString>(const QString& serverUrl)>;
CloudState restoreCloudState(const QByteArray& stored, const QString& defaultServerUrl,
                             const KeptTokenReader& keptToken = {});

// The account state of the interface, observable by the views; written to its key after every change. Given a
// secret store that works, the token lives there, one per server address, and never in the key-value file; where
// the store is unavailable the token stays in the file, so a sign-in still survives a restart.
class CloudSession : public QObject {
    Q_OBJECT

public:
    static inline const QString kStorageKey = QStringLiteral("velaro-cloud-v1");

    CloudSession(KeyValueStore& storage, const QString& defaultServerUrl, QObject* parent = nullptr);
    CloudSession(KeyValueStore& storage, SecretStore& secrets, const QString& defaultServerUrl,
                 QObject* parent = nullptr);

    // The name of the token of a server in the secret store.
    static QString tokenSecretName(const QString& serverUrl);

    const CloudState& state() const { return m_state; }
    // The address a device starts on when nothing is stored.
    const QString& defaultServerUrl() const { return m_defaultServerUrl; }
    bool signedIn() const { return m_state.token.has_value(); }
    bool teamSpaceOpen() const { return m_state.activeSpace != kLocalSpace; }

    // Applies the change, persists the six persisted fields when anything changed, and announces it.
    void update(const std::function<void(CloudState&)>& change);

Q_SIGNALS:
    void changed();

private:
    struct KeptSecret {
        QString name;
        QString secret;
        bool operator==(const KeptSecret&) const = default;
    };

    CloudSession(KeyValueStore& storage, SecretStore* secrets, const QString& defaultServerUrl, QObject* parent);
    std::optional<QString> readKeptToken(const QString& serverUrl);
    bool keepTokenApart();
    void persist();

    KeyValueStore& m_storage;
    SecretStore* m_secrets;
    // Set at the first answer "unavailable": the rest of the run keeps the token in the file without asking again.
    bool m_secretsUnavailable = false;
    // The token the secret store holds for the state, as far as this run knows.
    std::optional<KeptSecret> m_kept;
    bool m_persisting = false;
    QByteArray m_written; // the text last written to the key, empty before the first write
    QString m_defaultServerUrl;
    CloudState m_state;
};

} // namespace velaro
