#pragma once

#include "server/auth/Caller.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace velaro::server {

// What a handler knows of its request: the body, who sent it and from where. Built by the router; the caller
// is set on the routes that need a token, after the token was checked.
class RequestContext {
public:
    RequestContext(const QByteArray& body, QString clientAddress);

    // The body as a JSON object (an empty body counts as {}); nullopt for anything else. Broken characters
    // (lone surrogates) of its texts are replaced by U+FFFD.
    const std::optional<QJsonObject>& jsonBody() const { return m_json; }
    // The body holds a text with a control character other than a tab or a line break.
    bool hasControlCharacters() const { return m_controlCharacters; }
    const QString& clientAddress() const { return m_clientAddress; }

    const Caller& caller() const { return *m_caller; }
    const QString& userId() const { return m_caller->user.id; }
    void setCaller(Caller caller) { m_caller = std::move(caller); }

private:
    std::optional<QJsonObject> m_json;
    bool m_controlCharacters = false;
    QString m_clientAddress;
    std::optional<Caller> m_caller;
};

// A member of a request body read as text: empty when absent or of another type.
QString textField(const QJsonObject& body, const char* key);

// Control characters other than a tab or a line break: no text of the API may hold them.
bool hasControlCharacters(QStringView text);

} // namespace velaro::server
