/*
 * Keeps one table of card actions, each row pairing its texts and icon with a test and a function
 * to run, so that menus share the same behaviour. A menu asks addCardAction for an id; the row's
 * test decides whether an item appears, and the click later runs the row's function with the store
 * and the card's id. The functions look the card up by id, so they work on the document as it is
 * at the click.
 */
#include "ui/card/CardActions.h"

#include "core/operations/CardOperations.h"
#include "core/todos/TodoOperations.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"

#include <QCoreApplication>

#include <algorithm>

namespace velaro {

namespace {

bool always(const WorkspaceDocument&, const Card&) {
    return true;
}

const CardAction kActions[] = {
    {CardActionId::Open, "Open", QT_TRANSLATE_NOOP("CardActions", "Apri card"), LineIcon::ExternalLink, false, always,
     [](AppStore& store, const QString& cardId) { store.openCard(cardId); }},
    {CardActionId::AssignToMe, "AssignMe", QT_TRANSLATE_NOOP("CardActions", "Assegna a me"), LineIcon::Person, false,
     [](const WorkspaceDocument& document, const Card&) { return findMe(document) != nullptr; },
     [](AppStore& store, const QString& cardId) {
         // Looked up again although the row's test already did so: the document may have changed
         // between building the menu and the click.
         const Ptr<Person> me = findMe(store.data());
         if (!me) {
             return;
         }
         const QString meId = me->id;
         updateCard(store, cardId, QCoreApplication::translate("CardActions", "Assegna a me"),
                    [&](Card& card, DocumentDraft&) { card.ownerId = meId; });
     }},
    {CardActionId::CreateLinkedTodo, "Todo", QT_TRANSLATE_NOOP("CardActions", "Crea todo collegato"),
     LineIcon::CheckSquare, false, always,
     [](AppStore& store, const QString& cardId) {
         if (!createLinkedTodo(store, cardId).isEmpty()) {
             store.toast(QCoreApplication::translate("CardActions", "Todo creato e collegato alla card"));
         }
     }},
    {CardActionId::Duplicate, "Duplicate", QT_TRANSLATE_NOOP("CardActions", "Duplica"), LineIcon::Duplicate, false,
     always, [](AppStore& store, const QString& cardId) { duplicateCard(store, cardId); }},
    {CardActionId::Delete, "Delete", QT_TRANSLATE_NOOP("CardActions", "Elimina"), LineIcon::Trash, true, always,
     [](AppStore& store, const QString& cardId) { deleteCard(store, cardId); }},
};

} // namespace

std::span<const CardAction> cardActions() {
    return kActions;
}

const CardAction& cardAction(CardActionId id) {
    // The search result is dereferenced unchecked, so each CardActionId needs a row in kActions;
    // add the row together with a new id.
    return *std::find_if(std::begin(kActions), std::end(kActions),
                         [id](const CardAction& action) { return action.id == id; });
}

QString cardActionLabel(const CardAction& action) {
    return QCoreApplication::translate("CardActions", action.label);
}

MenuItem* addCardAction(Menu& menu, Popover* popover, AppStore& store, const Card& card, CardActionId id,
                        const QString& prefix) {
    const CardAction& action = cardAction(id);
    if (!action.applies(store.data(), card)) {
        return nullptr;
    }
    MenuItem* item = menu.addItem(cardActionLabel(action), action.icon);
    item->setObjectName(prefix + QLatin1String(action.name));
    item->setDanger(action.danger);
    AppStore* storePtr = &store;
    // The click comes after this function has returned, so the handler keeps its own copy of the
    // id instead of the card reference. The store is held by pointer and must outlive the menu.
    const QString cardId = card.id;
    const auto run = action.run;
    closeThenRun(item, popover, [storePtr, cardId, run] { run(*storePtr, cardId); });
    return item;
}

} // namespace velaro
