#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace velaro::server {

// The assistant's actions: each answers one result object whose fields the client reads.
enum class AssistantAction { Briefing, Followup, Card, Transcript, Report, Ask };

std::optional<AssistantAction> parseAssistantAction(const QString& name);
QString assistantActionName(AssistantAction action);

// The first reason why `result` cannot be handed to the client for `action` (a needed field missing, a field
// of the wrong type), or nullopt.
std::optional<QString> resultProblem(AssistantAction action, const QJsonObject& result);
// The result fields of the action, one line each ("- name (kind): meaning"), for a model's instructions.
QString resultFieldsDescription(AssistantAction action);

} // namespace velaro::server
