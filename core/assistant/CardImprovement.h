#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/store/AppStore.h"

#include <QJsonObject>

namespace velaro {

// What the assistant is told about a card it should improve.
QJsonObject cardImprovementPayload(const WorkspaceDocument& doc, const Card& card);

// The description the proposal writes: user story, context, acceptance criteria as open task items, open
// questions, then the previous description under "Note precedenti". Every proposed text is escaped.
QString proposedDescription(const QJsonObject& proposal, const QString& previousDescription);

// Applies a proposal as one undo step: the new description, the proposed title when `useTitle`, the checklist
// texts the card does not already have (ignoring case), and points, type and priority only where the card has
// none. A type or priority outside the vocabularies is ignored.
void applyCardProposal(AppStore& store, const QString& cardId, const QJsonObject& proposal, bool useTitle);

} // namespace velaro
