#pragma once

#include "cloud/ApiClient.h"

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace velaro {

class CloudService;

// True when a token is present and the server said its assistant is on; the assistant's buttons and panels are
// drawn only then.
bool assistantAvailable(const CloudSession& session);

struct AssistantAnswer {
    QJsonObject result;
    bool mock = false; // the server answered with its canned trial answers
};
using AssistantReply = std::variant<AssistantAnswer, ServerError>;

// POSTs one assistant action with its payload. Without a token, or with the assistant known to be off, it fails at
// once without calling the server; a response's usage updates the session's daily count.
void assistantRequest(CloudService& cloud, const QString& action, const QJsonObject& payload,
                      std::function<void(const AssistantReply&)> done);

// What a view keeps for one action: loading, the last error, the last result and whether it was a trial answer.
class AssistantAction : public QObject {
    Q_OBJECT

public:
    AssistantAction(CloudService* cloud, const QString& action, QObject* parent = nullptr);
    ~AssistantAction() override;

    bool loading() const { return m_loading; }
    const QString& error() const { return m_error; }
    const std::optional<QJsonObject>& result() const { return m_result; }
    bool mock() const { return m_mock; }

    // Sends the payload; `done` hears of the result (none on failure, whose text is then in error()). A view closed
    // before the answer hears nothing.
    void run(const QJsonObject& payload, std::function<void(const std::optional<QJsonObject>&)> done = {});
    // Forgets the result and the error.
    void reset();
    void setResult(const std::optional<QJsonObject>& result, bool mock);

Q_SIGNALS:
    void changed();

private:
    CloudService* m_cloud;
    QString m_action;
    bool m_loading = false;
    QString m_error;
    std::optional<QJsonObject> m_result;
    bool m_mock = false;
    // Cleared on destruction and on reset, so that an answer arriving late is dropped.
    std::shared_ptr<int> m_generation;
};

} // namespace velaro
