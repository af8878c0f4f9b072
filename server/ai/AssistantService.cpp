/*
 * Serves the assistant's status and runs its actions against one provider, which is chosen once
 * when the service is built. A run goes through cheap checks, then takes one use from the caller's
 * quota in storage, then asks the provider, whose future is turned into a reply by a continuation
 * on this object's thread. The quota is kept per user and day, and a use taken for an answer that
 * turns out unusable is returned before the failure reply is built.
 */
#include "server/ai/AssistantService.h"

#include "core/util/Dates.h"
#include "server/ai/OpenAiProvider.h"
#include "server/ai/TrialProvider.h"

#include <QDebug>

#include <algorithm>

namespace velaro::server {

namespace {

ApiReply disabled() {
    return ApiReply::failure(503, QStringLiteral("ai_disabled"),
                             QStringLiteral("L’assistente AI non è configurato sul server."));
}

// Until the next local midnight, when the quota starts again.
qint64 secondsToTomorrow(const Clock& clock) {
    // At 23:59:30 this gives 30. Within the last second before midnight the whole seconds come to
    // 0, and a Retry-After is sent only above 0, hence the floor of 1.
    const QDateTime now = clock.now();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), clock.timeZone());
    return std::max<qint64>(1, now.secsTo(midnight));
}

} // namespace

std::unique_ptr<AssistantProvider> createAssistantProvider(const ServerConfig& config, const Clock& clock) {
    if (config.aiBaseUrl.isEmpty())
        return std::make_unique<TrialProvider>(clock);
    return std::make_unique<OpenAiProvider>(config.aiBaseUrl, config.aiApiKey, config.aiModel);
}

AssistantService::AssistantService(ApiEnvironment& environment)
    : m_env(environment), m_provider(createAssistantProvider(environment.config, environment.clock)) {}

AssistantService::~AssistantService() = default;

QString AssistantService::today() const {
    return isoDate(m_env.clock.nowMs(), m_env.clock);
}

QJsonObject AssistantService::usage(const QString& userId, const QString& day) {
    return {{QStringLiteral("used"), m_env.storage.assistantUses(userId, day)},
            {QStringLiteral("limit"), m_env.config.aiDailyLimit}};
}

ApiReply AssistantService::status(const RequestContext& context) {
    QJsonObject body = usage(context.userId(), today());
    body.insert(QStringLiteral("enabled"), m_env.config.assistantEnabled());
    // A provider exists even while the assistant is disabled, so its model name is held back here.
    body.insert(QStringLiteral("model"), m_env.config.assistantEnabled() ? m_provider->model() : QString());
    body.insert(QStringLiteral("mock"), m_provider->isTrial());
    return ApiReply::ok(body);
}

QFuture<ApiReply> AssistantService::run(const RequestContext& context, const QString& actionName) {
    if (!m_env.config.assistantEnabled())
        return readyReply(disabled());
    const auto action = parseAssistantAction(actionName);
    if (!action)
        return readyReply(ApiReply::notFound(QStringLiteral("Azione dell’assistente sconosciuta.")));
    const auto body = context.jsonBody();
    if (!body || !body->value(QStringLiteral("payload")).isObject())
        return readyReply(ApiReply::invalid(QStringLiteral("Richiesta non valida: manca il payload.")));
    const QString userId = context.userId();
    // Kept for the continuation: a request accepted at 23:59 and answered after midnight gives its
    // use back to the day it was taken from.
    const QString day = today();
    const int limit = m_env.config.aiDailyLimit;
    // Taken before the provider is asked, because the answer comes later and requests arriving
    // meanwhile must already find this use counted. The checks above come first so that a
    // malformed request costs nothing.
    if (!m_env.storage.takeAssistantUse(userId, day, limit)) {
        ApiReply spent = ApiReply::failure(
            429, QStringLiteral("quota_exceeded"),
            QStringLiteral("Hai usato tutte le %1 richieste all’assistente di oggi: riprova domani.").arg(limit));
        spent.body.insert(QStringLiteral("usage"), usage(userId, day));
        spent.retryAfterSeconds = secondsToTomorrow(m_env.clock);
        return readyReply(spent);
    }
    const bool trial = m_provider->isTrial();
    return m_provider->answer(*action, body->value(QStringLiteral("payload")).toObject())
        .then(this, [this, action, userId, day, trial](const ProviderAnswer& answer) {
            // The provider's result reaches the client only with every field it reads.
            const auto problem = answer.succeeded() ? resultProblem(*action, answer.result) : std::nullopt;
            // The exact problem goes to the log only; the client gets the general invalid-answer
            // text. When the provider itself failed, `problem` stays empty and its own error is
            // passed on.
            if (problem)
                qWarning().noquote() << "assistant" << assistantActionName(*action) << "answer:" << *problem;
            m_env.metrics.assistantCalled(assistantActionName(*action), !answer.succeeded() || problem);
            if (!answer.succeeded() || problem) {
                // Must precede usage() below, so that the reply shows the count with this use
                // given back.
                m_env.storage.returnAssistantUse(userId, day);
                ApiReply failed =
                    ApiReply::failure(502, QStringLiteral("ai_failed"), problem ? invalidAnswerText() : answer.error);
                failed.body.insert(QStringLiteral("usage"), usage(userId, day));
                return failed;
            }
            return ApiReply::ok({{QStringLiteral("result"), answer.result},
                                 {QStringLiteral("mock"), trial},
                                 {QStringLiteral("usage"), usage(userId, day)}});
        });
}

} // namespace velaro::server
