/*
 * Edits what a card holds in its detail view: texts, checklist, comments and newly made options.
 * Each function passes a small change to `updateCard`, which finds the card in the draft, applies
 * the change and stamps it. Functions that return an id check their input and the card first, then
 * make the id outside the change. Text fields also pass a coalescing key, which decides which
 * edits may merge into one undo step.
 */
#include "core/operations/CardContentOperations.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/CardOperations.h"
#include "core/util/Ids.h"

#include <QJsonArray>

namespace velaro {

namespace {

// For card `c1` and part `title` the key is `card:c1:title`. The card id and the part are both
// needed: without either, typing in two cards or two fields in a row could merge into one step.
QString cardKey(const QString& cardId, const QString& part) {
    return QStringLiteral("card:%1:%2").arg(cardId, part);
}

// The pointer leads into the list itself, so it must be used before the list grows or shrinks.
// Null when no item has the id.
template <class Item> Item* itemWithId(QList<Item>& items, const QString& id) {
    for (Item& item : items) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

template <class Item> void removeItemWithId(QList<Item>& items, const QString& id) {
    items.removeIf([&](const Item& item) { return item.id == id; });
}

} // namespace

void setCardTitle(AppStore& store, const QString& cardId, const QString& title) {
    // The text is stored as typed, without trimming, since this runs while the user is still
    // writing and a space at the end may be followed by a word.
    updateCard(
        store, cardId, QStringLiteral("Titolo card"), [&](Card& card, DocumentDraft&) { card.title = title; },
        cardKey(cardId, QStringLiteral("title")));
}

void setCardIcon(AppStore& store, const QString& cardId, const QString& emoji) {
    // No key: each pick of an icon is complete in itself and is undone alone.
    updateCard(store, cardId, QStringLiteral("Icona card"), [&](Card& card, DocumentDraft&) { card.icon = emoji; });
}

void setCardWaitingFor(AppStore& store, const QString& cardId, const QString& text) {
    updateCard(
        store, cardId, QStringLiteral("In attesa di"), [&](Card& card, DocumentDraft&) { card.waitingFor = text; },
        cardKey(cardId, QStringLiteral("waiting")));
}

void setCardDescription(AppStore& store, const QString& cardId, const QString& html) {
    updateCard(
        store, cardId, QStringLiteral("Descrizione"), [&](Card& card, DocumentDraft&) { card.description = html; },
        cardKey(cardId, QStringLiteral("desc")));
}

QString addChecklistItem(AppStore& store, const QString& cardId, const QString& text) {
    const QString trimmed = text.trimmed();
    // With the card known to exist, the returned id is that of an item really appended.
    if (trimmed.isEmpty() || !findCard(store.data(), cardId)) {
        return {};
    }
    // Made before the change so that the same id goes into the item and back to the caller.
    const QString id = newId(QStringLiteral("k"), store.clock());
    updateCard(store, cardId, QStringLiteral("Checklist"), [&](Card& card, DocumentDraft&) {
        card.checklist.append(ChecklistItem{.id = id, .text = trimmed, .done = false, .extra = {}});
    });
    return id;
}

void setChecklistItemDone(AppStore& store, const QString& cardId, const QString& itemId, bool done) {
    updateCard(store, cardId, QStringLiteral("Checklist"), [&](Card& card, DocumentDraft&) {
        // The item is looked up again in the draft; if it is gone, the card is left as it is.
        if (ChecklistItem* item = itemWithId(card.checklist, itemId)) {
            item->done = done;
        }
    });
}

void setChecklistItemText(AppStore& store, const QString& cardId, const QString& itemId, const QString& text) {
    updateCard(
        store, cardId, QStringLiteral("Checklist"),
        [&](Card& card, DocumentDraft&) {
            if (ChecklistItem* item = itemWithId(card.checklist, itemId)) {
                item->text = text;
            }
        },
        cardKey(cardId, QStringLiteral("chk:") + itemId));
}

void removeChecklistItem(AppStore& store, const QString& cardId, const QString& itemId) {
    updateCard(store, cardId, QStringLiteral("Rimuovi elemento"),
               [&](Card& card, DocumentDraft&) { removeItemWithId(card.checklist, itemId); });
}

QString addCardComment(AppStore& store, const QString& cardId, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !findCard(store.data(), cardId)) {
        return {};
    }
    // The id and the time are fixed before the update, and the comment's time is its creation
    // time.
    const QString id = newId(QStringLiteral("m"), store.clock());
    const qint64 now = store.clock().nowMs();
    updateCard(store, cardId, QStringLiteral("Commento"), [&](Card& card, DocumentDraft&) {
        card.comments.append(CardComment{.id = id, .text = trimmed, .createdAt = now, .extra = {}});
    });
    return id;
}

void deleteCardComment(AppStore& store, const QString& cardId, const QString& commentId) {
    updateCard(store, cardId, QStringLiteral("Elimina commento"),
               [&](Card& card, DocumentDraft&) { removeItemWithId(card.comments, commentId); });
}

// Works in two stages: it first decides from the stored board whether the field takes options and
// whether it holds one or several, then adds the option to the board and chooses it on the card in
// a single update.
QString createCardOption(AppStore& store, const QString& cardId, const QString& fieldKey, const QString& label) {
    const QString text = label.trimmed();
    const Ptr<Card> card = findCard(store.data(), cardId);
    const Ptr<Board> board = card ? findBoard(store.data(), card->boardId) : nullptr;
    if (text.isEmpty() || !board) {
        return {};
    }
    const bool tags = fieldKey == u"tags";
    // `p:p12` gives `p12`. For `tags` or any key without the prefix it stays empty, and then no
    // property is looked up.
    const QString propertyId = fieldKey.startsWith(u"p:") ? fieldKey.mid(2) : QString();
    const PropertyDef* property = propertyId.isEmpty() ? nullptr : board->property(propertyId);
    const bool multiple = tags || (property && property->type == u"multiSelect");
    // Accepts tags and properties of type `multiSelect` or `select`; an unknown property or
    // another type ends here, before an id is made.
    if (!tags && !(property && (multiple || property->type == u"select"))) {
        return {};
    }
    const ChoiceOption option{
        .id = newId(QStringLiteral("o"), store.clock()), .value = text, .color = randomColor(), .extra = {}};
    const qint64 now = store.clock().nowMs();
    updateCard(store, cardId, multiple ? QStringLiteral("Nuova etichetta") : QStringLiteral("Nuova opzione"),
               [&](Card& edited, DocumentDraft& draft) {
                   // The board is edited through the draft that `updateCard` passes in, which
                   // keeps the option and its choice in one undo step.
                   Board* owner = draft.edit<Board>(edited.boardId);
                   if (!owner) {
                       return;
                   }
                   // `updateCard` stamps only the card, so the board's stamp is set by hand.
                   owner->updatedAt = now;
                   if (tags) {
                       owner->tags.append(option);
                       // The card stores the option's id, not its label.
                       edited.tags.append(option.id);
                       return;
                   }
                   for (PropertyDef& each : owner->properties) {
                       if (each.id == propertyId) {
                           each.options.append(option);
                       }
                   }
                   if (multiple) {
                       // A missing or non-array value reads as an empty array, so the first choice
                       // starts a new list: nothing plus `o1` gives [`o1`], and then `o2` gives
                       // [`o1`, `o2`].
                       QJsonArray chosen = edited.props.value(propertyId).toArray();
                       chosen.append(option.id);
                       edited.props.insert(propertyId, chosen);
                   } else {
                       // A single choice replaces the value chosen before.
                       edited.props.insert(propertyId, option.id);
                   }
               });
    return option.id;
}

} // namespace velaro
