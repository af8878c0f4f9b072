#pragma once

#include "core/store/AppStore.h"

#include <QCoreApplication>

class QWidget;

namespace velaro {

class Popover;

// The popovers that change one field of a card, shared by the card detail, the table cells and the backlog rows.
// Every change goes through the field edit; each editor reads the card as it is when it acts.
class PropertyEditors {
    Q_DECLARE_TR_FUNCTIONS(PropertyEditors)

public:
    static constexpr int kStoryPointsWidth = 220;
    static constexpr int kDateWidth = 230;
    static constexpr int kSingleChoiceWidth = 250;
    static constexpr int kMultipleChoiceWidth = 260;
    static constexpr int kFieldWidth = 260;
    static constexpr int kInitiativeWidth = 300;

    // Edits the card's field `fieldKey` from a click on `anchor`: a checkbox flips at once (nullptr is returned),
    // any other editable field opens its editor anchored at `anchor` (the popover deletes itself when closed).
    // Nothing for a read-only field, an unknown key or a card that does not exist.
    static Popover* open(AppStore& store, QWidget* anchor, const QString& cardId, const QString& fieldKey);
};

} // namespace velaro
