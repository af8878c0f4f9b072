#pragma once

#include "core/time/Clock.h"
#include "server/ai/AssistantProvider.h"

namespace velaro::server {

// The built-in assistant, on when no model is configured: deterministic answers built from the payload alone,
// in Italian, useful without any network.
class TrialProvider final : public AssistantProvider {
public:
    explicit TrialProvider(const Clock& clock = systemClock());

    bool isTrial() const override { return true; }
    QString model() const override;
    QFuture<ProviderAnswer> answer(AssistantAction action, const QJsonObject& payload) override;

private:
    const Clock& m_clock;
};

// The trial answers, one per action.
QJsonObject trialBriefing(const QJsonObject& payload, const Clock& clock);
QJsonObject trialFollowup(const QJsonObject& payload);
QJsonObject trialCard(const QJsonObject& payload);
QJsonObject trialTranscript(const QJsonObject& payload, const Clock& clock);
QJsonObject trialReport(const QJsonObject& payload);
QJsonObject trialAnswer(const QJsonObject& payload);

} // namespace velaro::server
