#include "core/sync/CloudSession.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace velaro {

namespace {

QString text(const QJsonObject& object, const char* name) {
    return object.value(QLatin1String(name)).toString();
}

const QString kTokenInMember = QStringLiteral("tokenIn");
const QString kTokenInKeychain = QStringLiteral("keychain");

} // namespace

std::optional<CloudUser> cloudUserFromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    return CloudUser{text(object, "id"), text(object, "name"), text(object, "email"),
                     object.value(QLatin1String("mustChangePassword")).toBool()};
}

WorkspaceSummary workspaceSummaryFromJson(const QJsonObject& object) {
    return {text(object, "id"), text(object, "name"), text(object, "role"),
            object.value(QLatin1String("members")).toInt()};
}

QList<WorkspaceSummary> workspaceSummariesFromJson(const QJsonValue& value) {
    QList<WorkspaceSummary> workspaces;
    for (const QJsonValue& entry : value.toArray()) {
        if (entry.isObject())
            workspaces.append(workspaceSummaryFromJson(entry.toObject()));
    }
    return workspaces;
}

QJsonObject persistedCloudState(const CloudState& state, bool tokenKeptApart) {
    QJsonObject object;
    object.insert(QStringLiteral("serverUrl"), state.serverUrl);
    if (tokenKeptApart)
        object.insert(kTokenInMember, kTokenInKeychain);
    else
        object.insert(QStringLiteral("token"), state.token ? QJsonValue(*state.token) : QJsonValue(QJsonValue::Null));
    if (state.user) {
        object.insert(QStringLiteral("user"),
                      QJsonObject{{QStringLiteral("id"), state.user->id},
                                  {QStringLiteral("name"), state.user->name},
                                  {QStringLiteral("email"), state.user->email},
                                  {QStringLiteral("mustChangePassword"), state.user->mustChangePassword}});
    } else {
        object.insert(QStringLiteral("user"), QJsonValue::Null);
    }
    QJsonArray workspaces;
    for (const WorkspaceSummary& workspace : state.workspaces) {
        workspaces.append(QJsonObject{{QStringLiteral("id"), workspace.id},
                                      {QStringLiteral("name"), workspace.name},
                                      {QStringLiteral("role"), workspace.role},
                                      {QStringLiteral("members"), workspace.members}});
    }
    object.insert(QStringLiteral("workspaces"), workspaces);
    object.insert(QStringLiteral("activeSpace"), state.activeSpace);
    object.insert(QStringLiteral("modePreference"),
                  state.modePreference ? QJsonValue(*state.modePreference) : QJsonValue(QJsonValue::Null));
    return object;
}

CloudState restoreCloudState(const QByteArray& stored, const QString& defaultServerUrl,
                             const KeptTokenReader& keptToken) {
    // A missing or damaged value counts as an empty object.
    const QJsonObject object = QJsonDocument::fromJson(stored).object();
    CloudState state;
    const QString serverUrl = text(object, "serverUrl");
    state.serverUrl = serverUrl.isEmpty() ? defaultServerUrl : serverUrl;
    state.user = cloudUserFromJson(object.value(QLatin1String("user")));
    if (object.value(kTokenInMember).toString() == kTokenInKeychain) {
        if (keptToken)
            state.token = keptToken(state.serverUrl);
        if (state.token && state.token->isEmpty())
            state.token.reset();
        // The user of a token that is gone would show an account that cannot reach the server.
        if (!state.token)
            state.user.reset();
    } else {
        const QJsonValue token = object.value(QLatin1String("token"));
        if (token.isString() && !token.toString().isEmpty())
            state.token = token.toString();
    }
    state.workspaces = workspaceSummariesFromJson(object.value(QLatin1String("workspaces")));
    const QString activeSpace = text(object, "activeSpace");
    state.activeSpace = state.token && !activeSpace.isEmpty() ? activeSpace : kLocalSpace;
    const QString mode = text(object, "modePreference");
    if (mode == QLatin1String("local") || mode == QLatin1String("cloud"))
        state.modePreference = mode;
    else if (state.token)
        state.modePreference = QStringLiteral("cloud");
    return state;
}

CloudSession::CloudSession(KeyValueStore& storage, const QString& defaultServerUrl, QObject* parent)
    : CloudSession(storage, nullptr, defaultServerUrl, parent) {}

CloudSession::CloudSession(KeyValueStore& storage, SecretStore& secrets, const QString& defaultServerUrl,
                           QObject* parent)
    : CloudSession(storage, &secrets, defaultServerUrl, parent) {}

CloudSession::CloudSession(KeyValueStore& storage, SecretStore* secrets, const QString& defaultServerUrl,
                           QObject* parent)
    : QObject(parent), m_storage(storage), m_secrets(secrets), m_defaultServerUrl(defaultServerUrl),
      m_state(restoreCloudState(storage.read(kStorageKey).value_or(QByteArray()), defaultServerUrl,
                                [this](const QString& serverUrl) { return readKeptToken(serverUrl); })) {}

QString CloudSession::tokenSecretName(const QString& serverUrl) {
    return QStringLiteral("token ") + serverUrl;
}

std::optional<QString> CloudSession::readKeptToken(const QString& serverUrl) {
    if (!m_secrets)
        return std::nullopt;
    const QString name = tokenSecretName(serverUrl);
    const SecretStore::Read read = m_secrets->read(name);
    if (read.status == SecretStore::Status::Unavailable)
        m_secretsUnavailable = true;
    if (read.status != SecretStore::Status::Done)
        return std::nullopt;
    m_kept = KeptSecret{name, read.secret};
    return read.secret;
}

bool CloudSession::keepTokenApart() {
    // Each call to the store may run events that change the state again: the loop ends when the store holds the
    // state's token (or nothing, signed out) or has proved unavailable.
    while (m_secrets && !m_secretsUnavailable) {
        const std::optional<KeptSecret> wanted =
            m_state.token ? std::optional(KeptSecret{tokenSecretName(m_state.serverUrl), *m_state.token})
                          : std::nullopt;
        if (wanted == m_kept)
            return m_kept.has_value();
        if (m_kept && (!wanted || wanted->name != m_kept->name)) {
            // Signed out, or the token now belongs to another server: the old one leaves the store.
            if (m_secrets->remove(std::exchange(m_kept, std::nullopt)->name) == SecretStore::Status::Unavailable)
                m_secretsUnavailable = true;
        } else if (m_secrets->write(wanted->name, wanted->secret) == SecretStore::Status::Done) {
            m_kept = wanted;
        } else {
            m_kept.reset();
            m_secretsUnavailable = true;
        }
    }
    return false;
}

void CloudSession::update(const std::function<void(CloudState&)>& change) {
    CloudState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = std::move(next);
    // A change made while the store is being waited for is written by the write in progress, once the wait is over.
    if (!m_persisting)
        persist();
    Q_EMIT changed();
}

void CloudSession::persist() {
    m_persisting = true;
    const bool tokenKeptApart = keepTokenApart();
    const QByteArray text = QJsonDocument(persistedCloudState(m_state, tokenKeptApart)).toJson(QJsonDocument::Compact);
    // The connection status and the queue length change with every edit of a team workspace but are not kept: the
    // stored text is written again only when it differs. A failed write is ignored: the state in memory stands and
    // the next change writes again.
    if (text != m_written && m_storage.write(kStorageKey, text))
        m_written = text;
    m_persisting = false;
}

} // namespace velaro
