#pragma once

#include "core/store/AppStore.h"

namespace velaro {

enum class FavoriteKind { Board, Roadmap };

// Flips the sidebar favourite of a board or a roadmap. A preference, not an undo step.
void toggleFavorite(AppStore& store, FavoriteKind kind, const QString& id);

} // namespace velaro
