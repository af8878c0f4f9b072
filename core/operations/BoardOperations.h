#pragma once

#include "core/store/AppStore.h"

#include <functional>
#include <optional>

namespace velaro {

// A change of a board, of one of its views, that may also read or edit the rest of the document.
using BoardChange = std::function<void(Board&, DocumentDraft&)>;
using ViewChange = std::function<void(BoardView&, DocumentDraft&)>;

// Adds a board built from the template (an unknown id takes the default one); `overrides` may set any field, such
// as `title` or `workstreamId`. Returns the new id.
QString createBoard(AppStore& store, const QString& templateId, const std::function<void(Board&)>& overrides = {});
// One undo step with the caller's label (and coalescing key); refreshes `updatedAt` when the board changed.
void updateBoard(AppStore& store, const QString& boardId, const QString& label, const BoardChange& change,
                 const QString& coalesceKey = {});
// View settings (grouping, filters, widths ...) are preferences: never an undo step, and the redo stack stays.
void updateView(AppStore& store, const QString& boardId, const QString& viewId, const ViewChange& change);
// Removes the board with its cards and sprints; notes and todos that pointed at them stay, unlinked. Goes home and
// offers an undo.
void deleteBoard(AppStore& store, const QString& boardId);
// A copy of the board with its cards that are not archived, outside any sprint and without activity or comments.
// Returns the copy's id, or nothing when the board does not exist.
std::optional<QString> duplicateBoard(AppStore& store, const QString& boardId);
// Removes the column and moves its cards to the target column, which must be another column of the same board
// (otherwise nothing changes). The moved cards get no activity line.
void deleteColumn(AppStore& store, const QString& boardId, const QString& columnId, const QString& targetColumnId);

// Removes the property from the board, its key `p:{id}` from every view of the board (visible fields, widths,
// calculations) and its value from every card of the board, in one undo step "Elimina proprietà".
void deleteBoardProperty(AppStore& store, const QString& boardId, const QString& propertyId);

// Adds a card template to the card's board made from the card: its title (the template's name, else "Template"),
// icon (else "📄"), type, priority, description, the texts of its checklist and its tags. "Nuovo template card".
// Returns the template's id, or nothing when the card or its board does not exist.
std::optional<QString> saveCardAsTemplate(AppStore& store, const QString& cardId);
// Adds a property without options to the board, named by the trimmed name; `type` is a property kind. "Nuova
// proprietà". Returns its id, or "" for a blank name or a board that does not exist.
QString addBoardProperty(AppStore& store, const QString& boardId, const QString& name, const QString& type);

} // namespace velaro
