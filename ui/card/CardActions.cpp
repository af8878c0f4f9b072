#include "ui/card/CardActions.h"

#include "core/operations/BoardOperations.h"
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

// The context must stay the same as in the QT_TRANSLATE_NOOP entries below, or the lookup falls
// back to the source text. Translating on each call lets the table hold plain literals.
QString translated(const char* text) {
    return QCoreApplication::translate("CardActions", text);
}

// Each CardActionId needs a row here, because cardAction() dereferences its search result
// directly.
const CardAction kActions[] = {
    {CardActionId::Open, "Open", QT_TRANSLATE_NOOP("CardActions", "Apri card"), nullptr, LineIcon::ExternalLink, false,
     always, [](AppStore& store, const QString& cardId, CardActionPlace) { store.openCard(cardId); }},
    {CardActionId::AssignToMe, "AssignMe", QT_TRANSLATE_NOOP("CardActions", "Assegna a me"), nullptr, LineIcon::Person,
     false, [](const WorkspaceDocument& document, const Card&) { return findMe(document) != nullptr; },
     [](AppStore& store, const QString& cardId, CardActionPlace) {
         // Looked up again at the click: applies was asked when the menu was built, and the data
         // may have changed since.
         const Ptr<Person> me = findMe(store.data());
         if (!me) {
             return;
         }
         const QString meId = me->id;
         updateCard(store, cardId, translated("Assegna a me"),
                    [&](Card& card, DocumentDraft&) { card.ownerId = meId; });
     }},
    {CardActionId::CreateLinkedTodo, "Todo", QT_TRANSLATE_NOOP("CardActions", "Crea todo collegato"), nullptr,
     LineIcon::CheckSquare, false, always,
     [](AppStore& store, const QString& cardId, CardActionPlace place) {
         if (!createLinkedTodo(store, cardId).isEmpty()) {
             store.toast(place == CardActionPlace::Detail ? translated("Todo creato e collegato")
                                                          : translated("Todo creato e collegato alla card"));
         }
     }},
    {CardActionId::Duplicate, "Duplicate", QT_TRANSLATE_NOOP("CardActions", "Duplica"), nullptr, LineIcon::Duplicate,
     false, always,
     [](AppStore& store, const QString& cardId, CardActionPlace place) {
         // Only the card detail confirms a copy with a toast; from the quick menu a duplicate is
         // made without one.
         if (duplicateCard(store, cardId) && place == CardActionPlace::Detail) {
             store.toast(translated("Card duplicata"));
         }
     }},
    {CardActionId::SaveAsTemplate, "Template", QT_TRANSLATE_NOOP("CardActions", "Salva come template"), nullptr,
     LineIcon::Bookmark, false, always,
     [](AppStore& store, const QString& cardId, CardActionPlace) {
         if (saveCardAsTemplate(store, cardId)) {
             store.toast(translated("Salvata come template della board"));
         }
     }},
    {CardActionId::Delete, "Delete", QT_TRANSLATE_NOOP("CardActions", "Elimina"),
     QT_TRANSLATE_NOOP("CardActions", "Elimina card"), LineIcon::Trash, true, always,
     [](AppStore& store, const QString& cardId, CardActionPlace) { deleteCard(store, cardId); }},
};

} // namespace

std::span<const CardAction> cardActions() {
    return kActions;
}

const CardAction& cardAction(CardActionId id) {
    return *std::find_if(std::begin(kActions), std::end(kActions),
                         [id](const CardAction& action) { return action.id == id; });
}

QString cardActionLabel(const CardAction& action, CardActionPlace place) {
    return translated(place == CardActionPlace::Detail && action.detailLabel ? action.detailLabel : action.label);
}

MenuItem* addCardAction(Menu& menu, Popover* popover, AppStore& store, const Card& card, CardActionId id,
                        const QString& prefix, CardActionPlace place) {
    const CardAction& action = cardAction(id);
    if (!action.applies(store.data(), card)) {
        return nullptr;
    }
    MenuItem* item = menu.addItem(cardActionLabel(action, place), action.icon);
    item->setObjectName(prefix + QLatin1String(action.name));
    item->setDanger(action.danger);
    // The click comes after this function has returned, so the lambda takes the store's address
    // and a copy of the id instead of the `card` reference.
    AppStore* storePtr = &store;
    const QString cardId = card.id;
    const auto run = action.run;
    closeThenRun(item, popover, [storePtr, cardId, run, place] { run(*storePtr, cardId, place); });
    return item;
}

} // namespace velaro
