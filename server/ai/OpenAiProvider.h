#pragma once

#include "server/ai/AssistantProvider.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace velaro::server {

// A model behind an OpenAI-compatible chat-completions API. The model is asked for one JSON object with the
// action's fields; an answer without them, a refusal or no answer at all is an error, never a made-up result.
// The key goes into the authorization header only.
class OpenAiProvider final : public AssistantProvider {
public:
    // `baseUrl` without a trailing slash, e.g. https://api.openai.com/v1.
    OpenAiProvider(QString baseUrl, QString apiKey, QString model);

    bool isTrial() const override { return false; }
    QString model() const override { return m_model; }
    QFuture<ProviderAnswer> answer(AssistantAction action, const QJsonObject& payload) override;

private:
    QUrl m_endpoint;
    QString m_apiKey;
    QString m_model;
    QNetworkAccessManager m_network;
};

// The object a chat-completions response body carries as its message, or the Italian reason why there is none.
ProviderAnswer readChatCompletion(AssistantAction action, const QByteArray& body);

} // namespace velaro::server
