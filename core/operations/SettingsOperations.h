#pragma once

#include "core/store/AppStore.h"

namespace velaro {

// The look (`system`, `light` or `dark`) is a preference, not an edit of the work: no undo step.
void setThemeSetting(AppStore& store, const QString& theme);

} // namespace velaro
