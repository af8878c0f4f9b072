#pragma once

#include "core/sync/CloudSession.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;

namespace velaro {

class Scheduler;

// The one error kind of server calls: the text for the user, the HTTP status (0: unreachable) and the server's
// code (`network` when unreachable, empty when none).
struct ServerError {
    QString message;
    int status = 0;
    QString code;
};

struct ApiOptions {
    std::optional<QString> serverUrl; // instead of the stored address
    QByteArray method;                // empty: POST with a body, else GET
    std::optional<QJsonValue> body;
    bool auth = true;
};

// The response object, or the error.
using ApiResult = std::variant<QJsonObject, ServerError>;
using ApiDone = std::function<void(const ApiResult&)>;

// The request function every server call passes through: headers, time-outs, retries with their waits and the
// mapping of failures to their Italian texts; a 401 `unauthorized` signs the session out.
class ApiClient : public QObject {
    Q_OBJECT

public:
    // How long one attempt may take from sending to the last byte of the answer before it counts as not sent.
    static constexpr int kDefaultTransferTimeoutMs = 30000;

    ApiClient(CloudSession& session, Scheduler& scheduler, QObject* parent = nullptr);
    ~ApiClient() override;

    void apiRequest(const QString& path, const ApiOptions& options, ApiDone done);

    CloudSession& session() { return m_session; }
    void setTransferTimeoutMs(int ms) { m_transferTimeoutMs = ms; }

    // The address of `path` on the server at `base` (a trailing slash of the base is dropped).
    static QUrl requestUrl(const QString& base, const QString& path);

private:
    struct Call;

    void attempt(const std::shared_ptr<Call>& call, int index);
    void retryLater(const std::shared_ptr<Call>& call, int index, qint64 delayMs);
    void finish(const std::shared_ptr<Call>& call, QNetworkReply* reply);

    CloudSession& m_session;
    Scheduler& m_scheduler;
    QNetworkAccessManager* m_network;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
};

// Whether passwords and data sent to this server would cross the network in clear: plain http to a host that is
// not this machine.
bool travelsUnencrypted(const QUrl& serverUrl);

} // namespace velaro
