#include "core/sync/CloudSession.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velaro {

namespace {

QString text(const QJsonObject& object, const char* name) {
    return object.value(QLatin1String(name)).toString();
}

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

QJsonObject persistedCloudState(const CloudState& state) {
    QJsonObject object;
    object.insert(QStringLiteral("serverUrl"), state.serverUrl);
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

CloudState restoreCloudState(const QByteArray& stored, const QString& defaultServerUrl) {
    // A missing or damaged value counts as an empty object.
    const QJsonObject object = QJsonDocument::fromJson(stored).object();
    CloudState state;
    const QString serverUrl = text(object, "serverUrl");
    state.serverUrl = serverUrl.isEmpty() ? defaultServerUrl : serverUrl;
    const QJsonValue token = object.value(QLatin1String("token"));
    if (token.isString() && !token.toString().isEmpty())
        state.token = token.toString();
    state.user = cloudUserFromJson(object.value(QLatin1String("user")));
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
    : QObject(parent), m_storage(storage), m_defaultServerUrl(defaultServerUrl),
      m_state(restoreCloudState(storage.read(kStorageKey).value_or(QByteArray()), defaultServerUrl)) {}

void CloudSession::update(const std::function<void(CloudState&)>& change) {
    CloudState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = std::move(next);
    // A failed write is ignored: the state in memory stands and the next change writes again.
    m_storage.write(kStorageKey, QJsonDocument(persistedCloudState(m_state)).toJson(QJsonDocument::Compact));
    Q_EMIT changed();
}

} // namespace velaro
