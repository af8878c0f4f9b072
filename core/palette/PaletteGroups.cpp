/*
 * Gathers the palette's flat item list into titled sections and words the empty result.
 */
#include "core/palette/PaletteGroups.h"

#include <algorithm>

namespace velaro {

QList<PaletteGroup> groupBySection(const QList<PaletteItem>& items) {
    QList<PaletteGroup> groups;
    for (const PaletteItem& item : items) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const PaletteGroup& g) { return g.section == item.section; });
        // A section that comes back later joins its first group: A, B, A gives two groups.
        if (group == groups.end()) {
            groups.append({item.section, {}});
            // append may move the elements, so the iterator is taken again.
            group = groups.end() - 1;
        }
        group->items.append(item);
    }
    return groups;
}

QString noResultsText(const QString& query) {
    return QStringLiteral("Nessun risultato per “%1”.").arg(query);
}

} // namespace velaro
