#pragma once

#include "core/document/FieldChanges.h"
#include "core/query/FieldDef.h"
#include "core/store/AppStore.h"

#include <functional>
#include <optional>

namespace velaro {

enum class CardPosition { End, Top };

struct CreateCardOptions {
    CardPosition position = CardPosition::End; // within the card's column
    bool open = false;                         // open the new card's detail
};

// A change of a card that may also read or edit the rest of the document.
using CardChange = std::function<void(Card&, DocumentDraft&)>;

// Adds a card to the board, in the given `status` or else the board's first column, at the end or the top of that
// column; `fields` may set any other field. Returns the new id, or an empty text when the board does not exist.
QString createCard(AppStore& store, const QString& boardId, const FieldChanges& fields = {},
                   const CreateCardOptions& options = {});
// One undo step with the caller's label (and coalescing key). A change of column writes the status bookkeeping
// (see applyStatusSideEffects); `updatedAt` is refreshed when the card changed.
void updateCard(AppStore& store, const QString& cardId, const QString& label, const CardChange& change,
                const QString& coalesceKey = {});
// Removes the card, unlinks the todos linked to it, closes the card detail and offers an undo.
void deleteCard(AppStore& store, const QString& cardId);
// A copy right below the card in its column, without comments and activity. Returns its id, or nothing when the
// card does not exist.
std::optional<QString> duplicateCard(AppStore& store, const QString& cardId);
// Moves the card to the first column of the other board with the category of its current column (else that
// board's first column), leaving its sprint, tags and property values behind. A card already on that board, or a
// board that does not exist, changes nothing.
void moveCardToBoard(AppStore& store, const QString& cardId, const QString& targetBoardId);
// Moves the card into a group of a grouped view: sets the rank and the field behind `groupingKey` (`status`,
// `owner`, `priority`, `type`, `sprint`, `epic` or `p:{property id}`) to `groupKey`, where kNoValueKey means no
// value. A card always keeps a column, so the no-value group of a status grouping changes only the rank. Returns
// true when the move completed the card: it entered a `done` column from a column of another category (so moving
// between two `done` columns completes nothing).
bool moveCardToGroup(AppStore& store, const QString& cardId, const QString& groupingKey, const QString& groupKey,
                     double rank);
// A drop at a place: `order` is the group's cards in their new order, the card among them. The card is ranked
// between its neighbours; when they are closer than 0.001 the other cards of `order` are renumbered 1000, 2000 ...
// and the card takes the middle of its new neighbours, all in one undo step, so undoing the drop restores the order
// the group had. Returns true when it completed the card.
bool placeCardInGroup(AppStore& store, const QString& cardId, const QString& groupingKey, const QString& groupKey,
                      const QStringList& order, const QString& label = QStringLiteral("Sposta card"));
// A calendar drop: sets the card's `dueDate` or `startDate` (`field`) to the day, or clears it for an empty day.
// "Sposta data", an undo step even when the card had that day already: the card was handled, and is stamped.
void moveCardDate(AppStore& store, const QString& cardId, const QString& field, const QString& day);
// Moves the card to another column of its board, keeping its rank. Returns true when it completed the card.
bool setCardStatus(AppStore& store, const QString& cardId, const QString& status);
// The fields a new card takes to belong to the group `groupKey` of a grouping (nothing for the no-value group or a
// key no card field stands behind).
FieldChanges groupFieldChanges(const QString& groupingKey, const QString& groupKey);
// A new card at the end of its board's first column from one of the board's card templates (title, type,
// priority, description, tags, and a checklist of open items), opened in the card detail. Returns its id, or an
// empty text when the board or the template does not exist.
QString createCardFromTemplate(AppStore& store, const QString& boardId, const QString& templateId);

// The bookkeeping of a card that left the column `previousStatus` for its current `status`, both looked up among
// the columns of `board` (the card's board after the change; null when there is none): an activity line
// "Stato: {from} → {to}" ("—" for a column not found), then settleCompletion. Nothing when the column is the same.
void applyStatusSideEffects(Card& card, const QString& previousStatus, const Board* board, qint64 nowMs);
// The part of that bookkeeping that keeps the card's fields true to its column: `completedAt` is kept or set in a
// `done` column and cleared elsewhere; `waitingFor` is cleared when the card leaves a `blocked` column.
void settleCompletion(Card& card, const QString& previousStatus, const Board* board, qint64 nowMs);

} // namespace velaro
