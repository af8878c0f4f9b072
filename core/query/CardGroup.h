#pragma once

#include "core/document/Board.h"
#include "core/document/Card.h"
#include "core/query/FieldDef.h"

#include <optional>

namespace velaro {

// One column of a grouped view.
struct CardGroup {
    QString key; // the option id, or the no-value key
    QString label;
    QString color;
    QString icon;                   // empty when none
    std::optional<double> wipLimit; // only for a status group whose column has one
    RecordList<Card> cards;         // in input order

    bool operator==(const CardGroup&) const = default;
};

// The field named by the view's `groupBy`, else (empty, or a property deleted since) the status field; null only
// when the field list has no status field either.
const FieldDef* groupingField(const BoardView& view, const QList<FieldDef>& fields);

// One group per option of the grouping field in option order, behind a no-value group unless grouping by status.
// Every card lands in exactly one group: by status, a card whose column is gone joins the first column.
QList<CardGroup> groupCards(const RecordList<Card>& cards, const BoardView& view, const QList<FieldDef>& fields,
                            const Board& board);

} // namespace velaro
