#include "server/api/RequestContext.h"

#include <QJsonDocument>

namespace velaro::server {

RequestContext::RequestContext(QByteArray body, QString clientAddress)
    : m_body(std::move(body)), m_clientAddress(std::move(clientAddress)) {}

std::optional<QJsonObject> RequestContext::jsonBody() const {
    if (m_body.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString textField(const QJsonObject& body, const char* key) {
    return body.value(QLatin1StringView(key)).toString();
}

} // namespace velaro::server
