#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/LineIcons.h"

#include <span>

namespace velaro {

class Menu;
class MenuItem;
class Popover;

enum class CardActionId { Open, AssignToMe, CreateLinkedTodo, Duplicate, SaveAsTemplate, Delete };

// Where an action is offered: some say what they did in other words in the card detail.
enum class CardActionPlace { QuickMenu, Detail };

// Something a person can do to one card, the same wherever the card is shown: the quick menu of a tile, the card
// detail, a table or backlog row, the palette.
struct CardAction {
    CardActionId id;
    const char* name;        // the object name of its menu item after the menu's own prefix: "quick" + name
    const char* label;       // source text for tr()
    const char* detailLabel; // in the card detail, when it differs
    LineIcon icon;
    bool danger;
    // Whether it applies to this card now ("Assegna a me" needs someone marked as me).
    bool (*applies)(const WorkspaceDocument& document, const Card& card);
    void (*run)(AppStore& store, const QString& cardId, CardActionPlace place);
};

std::span<const CardAction> cardActions();
const CardAction& cardAction(CardActionId id);
// The action's label in the interface language.
QString cardActionLabel(const CardAction& action, CardActionPlace place = CardActionPlace::QuickMenu);

// Adds the action as a menu item (named `prefix` + the action's name) that closes `popover` and then runs it; null
// when the action does not apply to the card.
MenuItem* addCardAction(Menu& menu, Popover* popover, AppStore& store, const Card& card, CardActionId id,
                        const QString& prefix, CardActionPlace place = CardActionPlace::QuickMenu);

} // namespace velaro
