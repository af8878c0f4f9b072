#pragma once

#include "server/ai/AssistantActions.h"

#include <QFuture>
#include <QJsonObject>
#include <QString>

namespace velaro::server {

// A provider's answer: the action's result object, or an Italian message saying why there is none.
struct ProviderAnswer {
    QJsonObject result;
    QString error;

    bool succeeded() const { return error.isEmpty(); }
};

// The error of an answer that lacks what the client reads.
inline QString invalidAnswerText() {
    return QStringLiteral("Il provider AI ha dato una risposta non valida. Riprova.");
}

// Something that answers assistant actions. Lives and answers on the server's thread.
class AssistantProvider {
public:
    virtual ~AssistantProvider() = default;

    // Canned answers: the client shows them as a trial.
    virtual bool isTrial() const = 0;
    virtual QString model() const = 0;
    virtual QFuture<ProviderAnswer> answer(AssistantAction action, const QJsonObject& payload) = 0;
};

} // namespace velaro::server
