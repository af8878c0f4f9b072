#pragma once

#include "core/document/Card.h"
#include "core/query/FieldDef.h"
#include "core/time/Clock.h"

namespace velaro {

// The calculation ids a column footer offers for a field of that kind, in menu order.
QStringList calculationsFor(FieldKind kind);

// The footer text of a calculation over the cards' values of the field: counts, "67%", rounded numbers ("1.67"),
// date labels; "—" where there is nothing to average, compare or divide by; empty for `none` and unknown ids.
QString calculate(const RecordList<Card>& cards, const FieldDef& field, QStringView calculationId,
                  const Clock& clock = systemClock());

} // namespace velaro
