#pragma once

#include "server/storage/Records.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace velaro::server {

// The signed-in user of a request and the session its token belongs to.
struct Caller {
    UserRecord user;
    QString sessionId;
};

// What a handler knows of its request: the body, who sent it and from where. Built by the router; the caller
// is set on the routes that need a token, after the token was checked.
class RequestContext {
public:
    RequestContext(QByteArray body, QString clientAddress);

    // The body as a JSON object (an empty body counts as {}); nullopt for anything else.
    std::optional<QJsonObject> jsonBody() const;
    const QString& clientAddress() const { return m_clientAddress; }

    const Caller& caller() const { return *m_caller; }
    const QString& userId() const { return m_caller->user.id; }
    void setCaller(Caller caller) { m_caller = std::move(caller); }

private:
    QByteArray m_body;
    QString m_clientAddress;
    std::optional<Caller> m_caller;
};

// A member of a request body read as text: empty when absent or of another type.
QString textField(const QJsonObject& body, const char* key);

} // namespace velaro::server
