#pragma once

#include "core/store/AppStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace velaro {

class Popover;

// The menu a right click on a card opens at the pointer: open, assign to me, linked todo, move to a column,
// priority, duplicate, delete. Every entry closes it after acting.
class CardQuickMenu {
    Q_DECLARE_TR_FUNCTIONS(CardQuickMenu)

public:
    static constexpr int kWidth = 230;

    // Opens the menu for the card at `windowPos` (window coordinates) over `owner`'s window; nothing when the card
    // does not exist. Returns the popover (it deletes itself when closed).
    static Popover* open(AppStore& store, QWidget* owner, const QString& cardId, const QPoint& windowPos);
};

} // namespace velaro
