/*
 * Describes a card to the assistant and brings its proposal back into the card. The payload
 * carries the description as plain text; the answer is turned into description HTML and written to
 * the store inside one updateCard call. Proposal fields are read leniently: one that is missing or
 * of another JSON type is skipped and the rest still applies.
 */
#include "core/assistant/CardImprovement.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/CardOperations.h"
#include "core/richtext/HtmlWriting.h"
#include "core/util/Ids.h"
#include "core/util/Text.h"

#include <QJsonArray>
#include <QSet>

namespace velaro {

namespace {

// A value that is not an array gives an empty list. Entries that are not strings or are blank are
// dropped; the others are kept untrimmed.
QStringList textsOf(const QJsonValue& value) {
    QStringList texts;
    for (const QJsonValue& entry : value.toArray()) {
        if (entry.isString() && !entry.toString().trimmed().isEmpty()) {
            texts.append(entry.toString());
        }
    }
    return texts;
}

} // namespace

QJsonObject cardImprovementPayload(const WorkspaceDocument& doc, const Card& card) {
    QJsonObject payload{
        {QStringLiteral("title"), card.title.isEmpty() ? QStringLiteral("Card senza titolo") : card.title},
        {QStringLiteral("description"), htmlToText(card.description)},
    };
    if (card.type) {
        payload.insert(QStringLiteral("type"), *card.type);
    }
    const Ptr<Board> board = findBoard(doc, card.boardId);
    // Sent even when the board is not found, then as an empty string, unlike the type and
    // workstream keys, which are left out.
    payload.insert(QStringLiteral("board"), board ? board->title : QString());
    if (board && board->workstreamId) {
        if (const Ptr<Workstream> workstream = findWorkstream(doc, *board->workstreamId)) {
            payload.insert(QStringLiteral("workstream"), workstream->name);
        }
    }
    return payload;
}

QString proposedDescription(const QJsonObject& proposal, const QString& previousDescription) {
    QString html;
    const QString userStory = proposal.value(u"userStory").toString();
    if (!userStory.trimmed().isEmpty()) {
        html += QStringLiteral("<p><strong>User story:</strong> ") + escapeHtml(userStory) + QStringLiteral("</p>");
    }
    const QString context = proposal.value(u"context").toString();
    if (!context.trimmed().isEmpty()) {
        html += QStringLiteral("<h3>Contesto</h3><p>") + escapeHtml(context) + QStringLiteral("</p>");
    }
    const QStringList criteria = textsOf(proposal.value(u"acceptanceCriteria"));
    if (!criteria.isEmpty()) {
        html += QStringLiteral("<h3>Criteri di accettazione</h3>") + escapedHtmlList(criteria, HtmlListKind::OpenTasks);
    }
    const QStringList questions = textsOf(proposal.value(u"openQuestions"));
    if (!questions.isEmpty()) {
        html += QStringLiteral("<h3>Domande aperte</h3>") + escapedHtmlList(questions, HtmlListKind::Bullets);
    }
    // The previous description is already HTML, so it is inserted unescaped to keep its
    // formatting. Applying a second proposal therefore places the whole result of the first under
    // this heading.
    if (!previousDescription.trimmed().isEmpty()) {
        html += QStringLiteral("<h3>Note precedenti</h3>") + previousDescription;
    }
    return html;
}

void applyCardProposal(AppStore& store, const QString& cardId, const QJsonObject& proposal, bool useTitle) {
    const Clock& clock = store.clock();
    updateCard(store, cardId, QStringLiteral("Assistente AI sulla card"), [&](Card& card, DocumentDraft&) {
        const QString title = proposal.value(u"title").toString();
        if (useTitle && !title.trimmed().isEmpty()) {
            card.title = title;
        }
        // The old description is read here as input and then replaced, so this must run once per
        // proposal.
        card.description = proposedDescription(proposal, card.description);

        QSet<QString> existing;
        for (const ChecklistItem& item : card.checklist) {
            // Both sides are compared in lower case, so "Test login" is not added beside "test
            // login". Existing items are not modified.
            existing.insert(item.text.toLower());
        }
        for (const QString& text : textsOf(proposal.value(u"checklist"))) {
            if (!existing.contains(text.toLower())) {
                ChecklistItem item;
                item.id = newId(QStringLiteral("k"), clock);
                item.text = text;
                card.checklist.append(item);
            }
        }

        const QJsonValue points = proposal.value(u"points");
        if (!card.points && points.isDouble() && points.toDouble() >= 0) {
            card.points = points.toDouble();
        }
        const QString type = proposal.value(u"type").toString();
        if (!card.type && cardType(type)) {
            card.type = type;
        }
        const QString priority = proposal.value(u"priority").toString();
        if (!card.priority && cardPriority(priority)) {
            card.priority = priority;
        }
    });
}

} // namespace velaro
