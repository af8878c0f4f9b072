#pragma once

#include "core/document/Card.h"
#include "core/query/FieldDef.h"
#include "core/time/Clock.h"

namespace velaro {

// The CSV export of cards: a header of field labels, then one line per card with the display text of every field
// except the checklist progress, and the card's description as plain text last.
QString cardsToCsv(const RecordList<Card>& cards, const QList<FieldDef>& fields, const Clock& clock = systemClock());

} // namespace velaro
