#pragma once

#include "core/store/AppStore.h"

namespace velaro {

// The edits of a card's own content in its detail: each is one undo step, and typing in one text within 1.5 s
// merges into the step before it.

// "Titolo card", one step per burst of typing.
void setCardTitle(AppStore& store, const QString& cardId, const QString& title);
// "Icona card"; "" removes the icon.
void setCardIcon(AppStore& store, const QString& cardId, const QString& emoji);
// "In attesa di", one step per burst of typing.
void setCardWaitingFor(AppStore& store, const QString& cardId, const QString& text);
// "Descrizione", one step per burst of typing.
void setCardDescription(AppStore& store, const QString& cardId, const QString& html);

// Appends an open item with the trimmed text; a blank text adds nothing. Returns the new item's id, or "".
QString addChecklistItem(AppStore& store, const QString& cardId, const QString& text);
// Ticking is always a step of its own, even right after typing in the item.
void setChecklistItemDone(AppStore& store, const QString& cardId, const QString& itemId, bool done);
void setChecklistItemText(AppStore& store, const QString& cardId, const QString& itemId, const QString& text);
void removeChecklistItem(AppStore& store, const QString& cardId, const QString& itemId);

// Appends a comment with the trimmed text, written now; a blank text adds nothing. Returns its id, or "".
QString addCardComment(AppStore& store, const QString& cardId, const QString& text);
void deleteCardComment(AppStore& store, const QString& cardId, const QString& commentId);

// A new option named `label` for the field behind `fieldKey` (`tags`, or `p:{id}` of a select or multiple-choice
// property), chosen for the card in the same step: added to its list for a multiple choice, set for a single one.
// "Nuova etichetta" for tags and multiple choices, "Nuova opzione" for a select. Returns the option's id, or ""
// when the label is blank or the field takes no options.
QString createCardOption(AppStore& store, const QString& cardId, const QString& fieldKey, const QString& label);

} // namespace velaro
