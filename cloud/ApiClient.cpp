/*
 * Sends JSON requests to the server and hands the outcome to the caller's callback. apiRequest
 * fixes the request in a shared Call, attempt sends it, and the reply goes either to finish or,
 * through retryLater and the scheduler, back to attempt with the next index. URL, method and body
 * stay the same across attempts, while the token is read from the session each time. A 2xx answer
 * yields the body object and other outcomes a ServerError; an unauthorized 401 also clears the
 * sign-in from the shared session.
 */
#include "cloud/ApiClient.h"

#include "core/time/Scheduler.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <array>

namespace velaro {

namespace {

// Answers worth another attempt; any other status, 500 included, goes to finish at once.
constexpr std::array kTransientStatuses{502, 503, 504, 520, 521, 522, 523, 524};
// Both waits are multiplied by the number of attempts already made: a GET that keeps getting 503
// waits 2, 4 and 6 seconds before its fourth and last attempt.
constexpr qint64 kTransientWaitMs = 2000;
constexpr qint64 kUnsentWaitMs = 2500;

bool isTransient(int status) {
    return std::find(kTransientStatuses.begin(), kTransientStatuses.end(), status) != kTransientStatuses.end();
}

// Any JSON value as text: QJsonDocument writes only objects and arrays, so a scalar travels inside an array that is
// cut away again.
QByteArray jsonText(const QJsonValue& value) {
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts the two brackets: the string "a" is written as ["a"], 5 bytes, and the 3 bytes from
    // index 1 remain.
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

// One request across all its attempts, held by shared pointer so that it outlives apiRequest while
// a reply or a scheduled retry is pending.
struct ApiClient::Call {
    QUrl url;
    QByteArray method;
    std::optional<QByteArray> body;
    bool auth = true;
    int attempts = 0;
    ApiDone done;
};

ApiClient::ApiClient(CloudSession& session, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_session(session), m_scheduler(scheduler), m_network(new QNetworkAccessManager(this)) {}

ApiClient::~ApiClient() = default;

QUrl ApiClient::requestUrl(const QString& base, const QString& path) {
    QString root = base;
    // Drops every trailing slash, so the path has to bring its own leading one.
    while (root.endsWith(u'/'))
        root.chop(1);
    return QUrl(root + path);
}

void ApiClient::apiRequest(const QString& path, const ApiOptions& options, ApiDone done) {
    auto call = std::make_shared<Call>();
    call->url = requestUrl(options.serverUrl.value_or(m_session.state().serverUrl), path);
    // Upper case, so that the comparison with GET and HEAD below also holds for a method given as
    // "get".
    call->method = !options.method.isEmpty() ? options.method.toUpper() : QByteArray(options.body ? "POST" : "GET");
    if (options.body)
        call->body = jsonText(*options.body);
    call->auth = options.auth;
    // Reads can be repeated without changing anything on the server, so they get up to three
    // retries; other methods get one.
    call->attempts = call->method == "GET" || call->method == "HEAD" ? 4 : 2;
    call->done = std::move(done);
    attempt(call, 0);
}

void ApiClient::attempt(const std::shared_ptr<Call>& call, int index) {
    QNetworkRequest request(call->url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Read at every attempt: a sign-out between two attempts must not send the old token again.
    if (call->auth && m_session.state().token)
        request.setRawHeader("authorization", "Bearer " + m_session.state().token->toUtf8());
    request.setTransferTimeout(m_transferTimeoutMs);
    QNetworkReply* reply = m_network->sendCustomRequest(request, call->method, call->body.value_or(QByteArray()));
    connect(reply, &QNetworkReply::finished, this, [this, call, index, reply] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool attemptsLeft = index + 1 < call->attempts;
        // Without an HTTP status no answer came back; once the attempts are used up this is
        // reported as status 0 with the code network.
        if (!status.isValid()) {
            if (attemptsLeft) {
                retryLater(call, index + 1, kUnsentWaitMs * (index + 1));
                return;
            }
            call->done(ServerError{tr("Server non raggiungibile: controlla la connessione (il server gratis può "
                                      "impiegare un minuto a ripartire)."),
                                   0, QStringLiteral("network")});
            return;
        }
        // On the last attempt a transient status falls through to finish and is reported like any
        // other error.
        if (isTransient(status.toInt()) && attemptsLeft) {
            retryLater(call, index + 1, kTransientWaitMs * (index + 1));
            return;
        }
        finish(call, reply);
    });
}

void ApiClient::retryLater(const std::shared_ptr<Call>& call, int index, qint64 delayMs) {
    // The scheduler's callback is not tied to this object's lifetime as the connection in attempt
    // is; if the client is gone by then, the request ends without calling done.
    QPointer<ApiClient> self(this);
    m_scheduler.schedule(delayMs, [self, call, index] {
        if (self)
            self->attempt(call, index);
    });
}

void ApiClient::finish(const std::shared_ptr<Call>& call, QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An empty body, or one that is not a JSON object, reads as an empty object.
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    if (status >= 200 && status < 300) {
        call->done(body);
        return;
    }
    const QString code = body.value(QLatin1String("code")).toString();
    // A 401 with another code leaves the sign-in alone. The session is cleared before done runs,
    // so the callback already sees the signed-out state.
    if (status == 401 && code == QLatin1String("unauthorized")) {
        m_session.update([](CloudState& state) {
            state.token.reset();
            state.user.reset();
            state.status = SyncStatus::Offline;
        });
    }
    const QString error = body.value(QLatin1String("error")).toString();
    call->done(ServerError{error.isEmpty() ? tr("Errore del server (%1).").arg(status) : error, status, code});
}

bool travelsUnencrypted(const QUrl& serverUrl) {
    if (serverUrl.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = serverUrl.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return false;
    const QHostAddress address(host);
    return address.isNull() || !address.isLoopback();
}

} // namespace velaro
