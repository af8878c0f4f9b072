#pragma once

#include "core/palette/PaletteItem.h"

namespace velaro {

// The items grouped by section: groups in the order of their first item, items in their order. The highlight
// moves over the items of the groups in this order.
QList<PaletteGroup> groupBySection(const QList<PaletteItem>& items);

// The line shown when there is no item: the query as typed.
QString noResultsText(const QString& query);

} // namespace velaro
