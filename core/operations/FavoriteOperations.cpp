/*
 * Flips one favourite flag on the draft; an unknown id changes nothing, as `edit` then gives null.
 */
#include "core/operations/FavoriteOperations.h"

namespace velaro {

void toggleFavorite(AppStore& store, FavoriteKind kind, const QString& id) {
    store.update(QStringLiteral("Preferiti"),
                 [&](DocumentDraft& draft) {
                     if (kind == FavoriteKind::Board) {
                         if (Board* board = draft.edit<Board>(id)) {
                             board->favorite = !board->favorite;
                         }
                     } else if (Roadmap* roadmap = draft.edit<Roadmap>(id)) {
                         // The roadmap's flag may be unset, which counts as not favourite, so the
                         // first toggle sets it to true.
                         roadmap->favorite = !roadmap->favorite.value_or(false);
                     }
                 },
                 {.history = false, .coalesce = {}});
}

} // namespace velaro
