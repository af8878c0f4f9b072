#pragma once

#include "server/ai/AssistantProvider.h"
#include "server/api/ApiEnvironment.h"
#include "server/api/ApiReply.h"
#include "server/api/RequestContext.h"

#include <QObject>

#include <memory>

namespace velaro::server {

// The assistant endpoints: one action per request, answered by the configured provider (the trial provider
// when none is), within a daily quota per user. A request counts once it is accepted; one the provider fails
// to answer is given back.
class AssistantService : public QObject {
public:
    explicit AssistantService(ApiEnvironment& environment);
    ~AssistantService() override;

    // `enabled`, `model`, `used`, `limit` of the caller today.
    ApiReply status(const RequestContext& context);
    QFuture<ApiReply> run(const RequestContext& context, const QString& actionName);

private:
    QString today() const;
    QJsonObject usage(const QString& userId, const QString& day);

    ApiEnvironment& m_env;
    std::unique_ptr<AssistantProvider> m_provider;
};

// The provider the settings choose.
std::unique_ptr<AssistantProvider> createAssistantProvider(const ServerConfig& config, const Clock& clock);

} // namespace velaro::server
