/*
 * Sends assistant actions to the server and keeps each view's state for them. assistantRequest
 * checks the session, posts the payload and turns the response into either an answer or an error.
 * AssistantAction wraps it with loading, error and result, and signals changed at each step. A
 * shared generation number ties a reply to the run that asked for it, so replies to older runs or
 * to a destroyed action are ignored.
 */
#include "ui/assistant/AssistantRequest.h"

#include "cloud/CloudService.h"

namespace velaro {

// A server state not yet received counts as unavailable here, while assistantRequest still sends
// in that case.
bool assistantAvailable(const CloudSession& session) {
    const CloudState& state = session.state();
    return state.token.has_value() && state.ai.has_value() && state.ai->enabled;
}

// The two early failures call `done` before this function returns, so callers must have their
// state ready first. The service is kept as a pointer for the reply and must outlive it.
void assistantRequest(CloudService& cloud, const QString& action, const QJsonObject& payload,
                      std::function<void(const AssistantReply&)> done) {
    CloudSession& session = cloud.session();
    if (!session.state().token) {
        done(ServerError{
            AssistantAction::tr("Accedi a un account Velaro per usare l’assistente (Impostazioni → Account e team)."),
            401, QStringLiteral("no_account")});
        return;
    }
    if (session.state().ai && !session.state().ai->enabled) {
        done(ServerError{AssistantAction::tr("L’assistente AI non è configurato sul server."), 503,
                         QStringLiteral("ai_disabled")});
        return;
    }
    ApiOptions options;
    options.method = "POST";
    options.body = QJsonObject{{QStringLiteral("payload"), payload}};
    CloudService* service = &cloud;
    cloud.api().apiRequest(
        QStringLiteral("/api/ai/") + action, options, [service, done = std::move(done)](const ApiResult& reply) {
            if (const auto* error = std::get_if<ServerError>(&reply)) {
                // A refused request carries the day's count only in its body, which the request
                // function does not hand over: the count is asked for again.
                if (error->code == u"quota_exceeded")
                    service->refreshAiStatus();
                done(*error);
                return;
            }
            const QJsonObject& body = std::get<QJsonObject>(reply);
            const QJsonValue usage = body.value(QStringLiteral("usage"));
            // Read before the result is checked, so the count is updated even when the answer
            // turns out unusable. The known model name is carried over, and a missing count reads
            // as 0.
            if (usage.isObject()) {
                const QJsonObject counts = usage.toObject();
                service->session().update([&](CloudState& state) {
                    AiState ai;
                    ai.enabled = true;
                    ai.model = state.ai ? state.ai->model : QString();
                    ai.used = counts.value(QStringLiteral("used")).toInt();
                    ai.limit = counts.value(QStringLiteral("limit")).toInt();
                    state.ai = ai;
                });
            }
            const QJsonValue result = body.value(QStringLiteral("result"));
            if (!result.isObject()) {
                done(ServerError{AssistantAction::tr("L’assistente non ha risposto. Riprova."), 0, QString()});
                return;
            }
            done(AssistantAnswer{result.toObject(), body.value(QStringLiteral("mock")).toBool()});
        });
}

AssistantAction::AssistantAction(CloudService* cloud, const QString& action, QObject* parent)
    : QObject(parent), m_cloud(cloud), m_action(action), m_generation(std::make_shared<int>(0)) {}

// A late reply finds the weak pointer expired and returns before touching this object.
AssistantAction::~AssistantAction() {
    *m_generation = -1;
}

void AssistantAction::run(const QJsonObject& payload, std::function<void(const std::optional<QJsonObject>&)> done) {
    if (!m_cloud) {
        m_error = tr("Accedi a un account Velaro per usare l’assistente (Impostazioni → Account e team).");
        Q_EMIT changed();
        if (done)
            done(std::nullopt);
        return;
    }
    // The previous result is left in place, so a view can keep showing it during the new run and
    // after a failure.
    m_loading = true;
    m_error.clear();
    Q_EMIT changed();
    std::weak_ptr<int> alive = m_generation;
    // Taken before sending, because the reply may come at once. If a second run starts while the
    // first is pending, the first holds 1 and the counter is 2, so the first reply is dropped.
    const int generation = ++*m_generation;
    assistantRequest(*m_cloud, m_action, payload, [this, alive, generation, done](const AssistantReply& reply) {
        const auto token = alive.lock();
        if (!token || *token != generation)
            return;
        m_loading = false;
        std::optional<QJsonObject> result;
        if (const auto* answer = std::get_if<AssistantAnswer>(&reply)) {
            m_result = answer->result;
            m_mock = answer->mock;
            result = answer->result;
        } else {
            const ServerError& error = std::get<ServerError>(reply);
            m_error = error.message.isEmpty() ? tr("L’assistente non ha risposto. Riprova.") : error.message;
        }
        // Listeners hear first, with the new state already stored; `done` follows and can read the
        // same state from the action.
        Q_EMIT changed();
        if (done)
            done(result);
    });
}

void AssistantAction::reset() {
    // A request still running belongs to what is being discarded.
    ++*m_generation;
    // The dropped reply will never clear this flag, so it is cleared here.
    m_loading = false;
    m_result.reset();
    m_error.clear();
    Q_EMIT changed();
}

// Puts in a result without a request; no value clears it. Loading and error stay as they are.
void AssistantAction::setResult(const std::optional<QJsonObject>& result, bool mock) {
    m_result = result;
    m_mock = mock;
    Q_EMIT changed();
}

} // namespace velaro
