#pragma once

#include "core/document/Board.h"
#include "core/document/Card.h"
#include "core/query/FieldDef.h"

#include <variant>

namespace velaro {

class CardSearchCache;

// Where a card goes in a field sort: nowhere in particular (no value), a number or a folded text.
using SortValue = std::variant<std::monostate, double, QString>;

// The sort value of a card for a sort key. The field may be null (a key the board does not offer): the stored
// value is then read by the key alone.
SortValue sortValue(const Card& card, QStringView key, const FieldDef* field);
// Negative when the first card goes before the second, positive when after, 0 when they keep their order. Cards
// without a value go last and among themselves by rank, in both directions; `desc` reverses the rest, rank
// tie-break included.
int compareSortValues(const SortValue& a, double rankA, const SortValue& b, double rankB, bool desc);

// The cards in the view's order (`manual` is rank order); the input list is left as it is. With a cache, a sort by
// title takes the cards' folded titles from it instead of folding every title again.
RecordList<Card> sortCards(const RecordList<Card>& cards, const BoardView& view, const QList<FieldDef>& fields,
                           CardSearchCache* texts = nullptr);

} // namespace velaro
