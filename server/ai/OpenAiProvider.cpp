/*
 * Turns an assistant action and its JSON payload into a chat-completions request, and the model's
 * reply into a ProviderAnswer. answer() posts the body that requestBody() builds, whose system
 * message joins the Italian task() text with the list of result fields, and returns a future at
 * once. When the network reply finishes, the handler sorts it by HTTP status and hands a 2xx body
 * to readChatCompletion(), which takes out the message text and parses that text as JSON in its
 * own right. Failures travel in the answer's error field as text for the user, while the log gets
 * a separate English line.
 */
#include "server/ai/OpenAiProvider.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPromise>

#include <memory>

namespace velaro::server {

namespace {

// A model that takes longer than this is treated as down.
constexpr int kTimeoutMs = 90000;

const QString kUnreachable = QStringLiteral("Il provider AI non risponde. Riprova tra poco.");

// Some texts name payload keys such as waitingFor, topic, myName and openCards, so renaming a key
// in the payload means changing the wording here too.
QString task(AssistantAction action) {
    switch (action) {
    case AssistantAction::Briefing:
        return QStringLiteral("Prepara il briefing del giorno dai todo, dalle card in corso, bloccate e in scadenza e "
                              "dagli sprint ricevuti.");
    case AssistantAction::Followup:
        return QStringLiteral("Scrivi un sollecito cortese a chi deve dare una risposta (waitingFor) sull’argomento "
                              "(topic), per il canale indicato (teams o email), firmato da myName.");
    case AssistantAction::Card:
        return QStringLiteral("Migliora la card ricevuta: user story, contesto, criteri di accettazione, checklist, "
                              "domande aperte, stima, tipo e priorità.");
    case AssistantAction::Transcript:
        return QStringLiteral("Analizza la trascrizione della riunione: riassunto, decisioni, action item con owner e "
                              "scadenza (date yyyy-MM-dd a partire da today), informazioni attese, card aperte citate "
                              "(usa gli id di openCards e boards ricevuti) e rischi.");
    case AssistantAction::Report:
        return QStringLiteral("Scrivi un report di stato per gli stakeholder del workstream, dai dati ricevuti.");
    case AssistantAction::Ask:
        return QStringLiteral("Rispondi alla domanda usando solo le fonti ricevute e citandole; se non bastano, "
                              "dillo.");
    }
    // Reached just for a value outside the enumerators. Leaving out a default case lets the
    // compiler point at this switch when an action is added.
    return {};
}

QByteArray requestBody(const QString& model, AssistantAction action, const QJsonObject& payload) {
    // The two-argument arg() fills both markers in one pass, so a percent sign inside the task or
    // the field list is not taken for a marker.
    const QString instructions =
        QStringLiteral("Sei l’assistente di Velaro, un organizzatore di lavoro. %1\nRispondi in italiano con un solo "
                       "oggetto JSON, senza altro testo, con questi campi:\n%2")
            .arg(task(action), resultFieldsDescription(action));
    // The payload goes in as compact JSON text because a message's content is a string; its own
    // user message keeps the data apart from the instructions.
    const QJsonArray messages{
        QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), instructions}},
        QJsonObject{
            {QStringLiteral("role"), QStringLiteral("user")},
            {QStringLiteral("content"), QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact))}}};
    // The low temperature limits variation between answers. The json_object mode expects the
    // messages to mention JSON, which the instructions above do.
    return QJsonDocument(QJsonObject{{QStringLiteral("model"), model},
                                     {QStringLiteral("messages"), messages},
                                     {QStringLiteral("temperature"), 0.3},
                                     {QStringLiteral("response_format"),
                                      QJsonObject{{QStringLiteral("type"), QStringLiteral("json_object")}}}})
        .toJson(QJsonDocument::Compact);
}

// Models sometimes wrap the object in a markdown code fence despite being asked not to.
QByteArray withoutFence(QByteArray content) {
    content = content.trimmed();
    if (!content.startsWith("```"))
        return content;
    // For "```json\n{}\n```" the newline is at 7 and the closing fence at 11, so mid(8, 3) gives
    // "{}\n", trimmed to "{}". Starting after the first newline drops the language tag as well.
    const qsizetype firstLine = content.indexOf('\n');
    const qsizetype fenceEnd = content.lastIndexOf("```");
    // A fence on a single line or one that is not closed is returned as it is, and the caller's
    // JSON parse decides.
    if (firstLine < 0 || fenceEnd <= firstLine)
        return content;
    return content.mid(firstLine + 1, fenceEnd - firstLine - 1).trimmed();
}

} // namespace

ProviderAnswer readChatCompletion(AssistantAction action, const QByteArray& body) {
    const QJsonObject response = QJsonDocument::fromJson(body).object();
    // Each step of the chain yields an empty or undefined value when its part is absent, so an
    // unparsable body or an empty choices array ends up as a content that is not a string.
    const QJsonValue content = response.value(QStringLiteral("choices"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QStringLiteral("message"))
                                   .toObject()
                                   .value(QStringLiteral("content"));
    QJsonParseError error;
    const QJsonDocument result = QJsonDocument::fromJson(withoutFence(content.toString().toUtf8()), &error);
    if (!content.isString() || error.error != QJsonParseError::NoError || !result.isObject()) {
        qWarning().noquote() << "assistant provider:" << assistantActionName(action) << "answer is not a JSON object";
        return {{}, invalidAnswerText()};
    }
    return {result.object(), {}};
}

OpenAiProvider::OpenAiProvider(QString baseUrl, QString apiKey, QString model)
    : m_endpoint(baseUrl + QStringLiteral("/chat/completions")), m_apiKey(std::move(apiKey)),
      m_model(std::move(model)) {
    // Configured addresses are reached directly, like any other outbound call of a server.
    m_network.setProxy(QNetworkProxy::NoProxy);
}

QFuture<ProviderAnswer> OpenAiProvider::answer(AssistantAction action, const QJsonObject& payload) {
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Without a key the header is left out altogether, which suits an endpoint that asks for no
    // authentication.
    if (!m_apiKey.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_apiKey.toUtf8());
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network.post(request, requestBody(m_model, action, payload));

    // QPromise can't be copied; the shared pointer lets the handler keep it alive after this
    // method has returned its future.
    auto promise = std::make_shared<QPromise<ProviderAnswer>>();
    promise->start();
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise, action] {
        // The caller owns the reply. Deletion is deferred because this code runs inside the
        // reply's own signal and still reads from it below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ProviderAnswer answer;
        // With no HTTP response the attribute is an invalid variant and toInt() gives 0:
        // connection errors and timeouts before a response land here.
        if (status == 0) {
            // The error text names the address at most, never the key.
            qWarning().noquote() << "assistant provider unreachable:" << reply->errorString();
            answer.error = kUnreachable;
        } else if (status < 200 || status >= 300) {
            // The provider's own message may quote the key: only the status goes to the log.
            qWarning().noquote() << "assistant provider answered HTTP" << status;
            answer.error =
                QStringLiteral("Il provider AI ha rifiutato la richiesta (errore %1). Riprova più tardi.").arg(status);
        } else {
            answer = readChatCompletion(action, reply->readAll());
        }
        promise->addResult(answer);
        promise->finish();
    });
    return promise->future();
}

} // namespace velaro::server
