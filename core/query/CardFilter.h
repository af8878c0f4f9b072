#pragma once

#include "core/document/Board.h"
#include "core/document/Card.h"
#include "core/query/CardSearchText.h"
#include "core/query/FieldDef.h"
#include "core/time/Clock.h"

namespace velaro {

// The operator ids offered for a field of that kind, in menu order; the first is the default.
QStringList filterOperators(FieldKind kind);
// "è", "non è", ...; empty for an unknown operator.
QString operatorLabel(QStringView op);
// Every operator but `isEmpty` and `isNotEmpty` compares with a chosen value.
bool operatorNeedsValue(QStringView op);

// Whether a card passes one condition of a view. A condition on a field the board no longer has, an unfinished
// one (no value chosen) and one with an unknown operator filter nothing.
bool evaluateCondition(const Card& card, const ViewFilter& condition, const QList<FieldDef>& fields,
                       const Clock& clock = systemClock());

// The cards that pass the view's done toggle, the search text and the view's conditions, in input order. A page
// that searches as the user types passes its `searchCache`, so that each card's text is made only once.
RecordList<Card> queryCards(const RecordList<Card>& cards, const BoardView& view, const QList<FieldDef>& fields,
                            const Board& board, const QString& searchText, const Clock& clock = systemClock(),
                            CardSearchCache* searchCache = nullptr);

} // namespace velaro
