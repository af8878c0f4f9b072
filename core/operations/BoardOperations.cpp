#include "core/operations/BoardOperations.h"

#include "core/domain/BoardTemplates.h"
#include "core/operations/CardOperations.h"
#include "core/operations/OperationSupport.h"
#include "core/util/Ids.h"

#include <QSet>

namespace velaro {

QString createBoard(AppStore& store, const QString& templateId, const std::function<void(Board&)>& overrides) {
    // Built before the update because the undo label needs the final title, which the overrides
    // may have set, and the caller needs the id.
    const Board board = boardFromTemplate(templateId, overrides, store.clock());
    store.update(QStringLiteral("Nuova board “%1”").arg(board.title), [&](DocumentDraft& draft) { draft.add(board); });
    return board.id;
}

void updateBoard(AppStore& store, const QString& boardId, const QString& label, const BoardChange& change,
                 const QString& coalesceKey) {
    const qint64 now = store.clock().nowMs();
    store.update(label,
                 [&](DocumentDraft& draft) {
                     // The board is looked up in the draft, so an unknown id leaves the document
                     // as it was and `change` is not called.
                     if (Board* board = draft.edit<Board>(boardId)) {
                         // `change` gets the draft too, which lets callers such as `deleteColumn`
                         // edit cards within the same undo step.
                         editStamped(*board, now, [&](Board& edited) { change(edited, draft); });
                     }
                 },
                 {.coalesce = coalesceKey});
}

void updateView(AppStore& store, const QString& boardId, const QString& viewId, const ViewChange& change) {
    store.update(QStringLiteral("Modifica vista"),
                 [&](DocumentDraft& draft) {
                     // Edited without `editStamped`, so changing a view does not touch the board's
                     // `updatedAt`.
                     Board* board = draft.edit<Board>(boardId);
                     if (!board) {
                         return;
                     }
                     for (BoardView& view : board->views) {
                         if (view.id == viewId) {
                             change(view, draft);
                             return;
                         }
                     }
                 },
                 {.history = false, .coalesce = {}});
}

void deleteBoard(AppStore& store, const QString& boardId) {
    // The held pointer keeps the old record readable for the label after the draft has dropped the
    // board.
    const Ptr<Board> board = findBoard(store.data(), boardId);
    if (!board) {
        return;
    }
    store.update(QStringLiteral("Elimina board “%1”").arg(board->title), [&](DocumentDraft& draft) {
        draft.remove<Board>(boardId);
        QSet<QString> removedCards;
        draft.removeWhere<Card>([&](const Card& card) {
            if (card.boardId != boardId) {
                return false;
            }
            removedCards.insert(card.id);
            return true;
        });
        draft.removeWhere<Sprint>([&](const Sprint& sprint) { return sprint.boardId == boardId; });
        draft.editWhere<Note>([&](const Note& note) { return note.boardId == boardId; },
                              [](Note& note) { note.boardId.reset(); });
        draft.editWhere<Todo>([&](const Todo& todo) { return todo.cardId && removedCards.contains(*todo.cardId); },
                              [](Todo& todo) { todo.cardId.reset(); });
    });
    // Leaves the board's page only after the update, and the undo offer comes last so that it
    // refers to this deletion.
    store.navigate(Route::home());
    toastWithUndo(store, QStringLiteral("Board eliminata."));
}

std::optional<QString> duplicateBoard(AppStore& store, const QString& boardId) {
    const Ptr<Board> source = findBoard(store.data(), boardId);
    if (!source) {
        return std::nullopt;
    }
    const Clock& clock = store.clock();
    // Columns, tags, properties and card templates keep their ids: they are unique only within a board, and the
    // copied cards keep pointing at them.
    Board copy = *source;
    copy.id = newId(QStringLiteral("b"), clock);
    copy.title = QStringLiteral("%1 (copia)").arg(source->title);
    copy.createdAt = clock.nowMs();
    copy.updatedAt = copy.createdAt;
    copy.favorite = false;
    // Views do get fresh ids, unlike the other parts of the board.
    for (BoardView& view : copy.views) {
        view.id = newId(QStringLiteral("v"), clock);
    }
    store.update(QStringLiteral("Duplica board “%1”").arg(source->title), [&](DocumentDraft& draft) {
        draft.add(copy);
        // A copy of the list, because `draft.add` appends cards to the document while this loop
        // runs.
        const RecordList<Card> cards = draft.current().cards;
        for (const Ptr<Card>& card : cards) {
            // Cards added for the new board carry its id, so this test could not pick them up
            // either.
            if (card->boardId != boardId || card->isArchived()) {
                continue;
            }
            // Column, rank and property values come along unchanged, so the copied cards stand in
            // the same order in the same columns.
            Card cardCopy = *card;
            cardCopy.id = newId(QStringLiteral("c"), clock);
            cardCopy.boardId = copy.id;
            // Sprints belong to the source board and are not copied, so a kept sprint id would
            // point outside the new board.
            cardCopy.sprintId.reset();
            cardCopy.activity.clear();
            cardCopy.comments.clear();
            draft.add(std::move(cardCopy));
        }
    });
    return copy.id;
}

void deleteColumn(AppStore& store, const QString& boardId, const QString& columnId, const QString& targetColumnId) {
    const Ptr<Board> board = findBoard(store.data(), boardId);
    // Both columns must exist and differ: with the same id twice, the cards would be moved into
    // the column that is being removed.
    if (!board || columnId == targetColumnId || !board->column(columnId) || !board->column(targetColumnId)) {
        return;
    }
    const qint64 now = store.clock().nowMs();
    updateBoard(store, boardId, QStringLiteral("Elimina colonna"), [&](Board& edited, DocumentDraft& draft) {
        edited.statuses.removeIf([&](const Column& column) { return column.id == columnId; });
        for (BoardView& view : edited.views) {
            // A hidden group is stored by column id, so the removed id would otherwise stay behind
            // in each view.
            view.hiddenGroups.removeAll(columnId);
        }
        // The board as it was still knows the removed column, whose category decides what the move clears.
        draft.editWhere<Card>([&](const Card& card) { return card.boardId == boardId && card.status == columnId; },
                              [&](Card& card) {
                                  card.status = targetColumnId;
                                  // `settleCompletion` is called directly, not through
                                  // `updateCard`, which would log a status line per card. Example:
                                  // removing a `done` column in favour of one of another category
                                  // clears `completedAt`; removing a `blocked` one in favour of a
                                  // column that is not blocked clears `waitingFor`.
                                  settleCompletion(card, columnId, board.get(), now);
                              });
    });
}

void deleteBoardProperty(AppStore& store, const QString& boardId, const QString& propertyId) {
    const Ptr<Board> board = findBoard(store.data(), boardId);
    if (!board || !board->property(propertyId)) {
        return;
    }
    // Views name a property by field key and cards by bare id: for id `p12` the views hold
    // `p:p12`, while `card.props` holds `p12`.
    const QString key = QStringLiteral("p:") + propertyId;
    updateBoard(store, boardId, QStringLiteral("Elimina proprietà"), [&](Board& edited, DocumentDraft& draft) {
        edited.properties.removeIf([&](const PropertyDef& property) { return property.id == propertyId; });
        for (BoardView& view : edited.views) {
            view.visibleFields.removeAll(key);
            view.columnWidths.remove(key);
            view.calculations.remove(key);
        }
        draft.editWhere<Card>(
            [&](const Card& card) { return card.boardId == boardId && card.props.contains(propertyId); },
            [&](Card& card) { card.props.remove(propertyId); });
    });
}

std::optional<QString> saveCardAsTemplate(AppStore& store, const QString& cardId) {
    const Ptr<Card> card = findCard(store.data(), cardId);
    // The board is checked here because `updateBoard` does nothing for a missing one, and an id
    // would then be returned for a template that was not stored.
    if (!card || !findBoard(store.data(), card->boardId)) {
        return std::nullopt;
    }
    CardTemplate made;
    made.id = newId(QStringLiteral("ct"), store.clock());
    made.name = card->title.isEmpty() ? QStringLiteral("Template") : card->title;
    made.icon = card->icon.isEmpty() ? QStringLiteral("📄") : card->icon;
    // Stays empty for an untitled card; only the template's name takes the fallback.
    made.title = card->title;
    made.type = card->type;
    made.priority = card->priority;
    made.description = card->description;
    for (const ChecklistItem& item : card->checklist) {
        // Only the texts are kept; ids and ticks are left out, and `createCardFromTemplate` gives
        // each item a new id and an open state.
        made.checklist.append(item.text);
    }
    made.tags = card->tags;
    updateBoard(store, card->boardId, QStringLiteral("Nuovo template card"),
                [&](Board& board, DocumentDraft&) { board.cardTemplates.append(made); });
    return made.id;
}

QString addBoardProperty(AppStore& store, const QString& boardId, const QString& name, const QString& type) {
    const QString trimmed = name.trimmed();
    // Checked before the update, so a refused name leaves no undo step and a returned id belongs
    // to a stored property.
    if (trimmed.isEmpty() || !findBoard(store.data(), boardId)) {
        return {};
    }
    PropertyDef property;
    property.id = newId(QStringLiteral("p"), store.clock());
    property.name = trimmed;
    property.type = type;
    updateBoard(store, boardId, QStringLiteral("Nuova proprietà"),
                [&](Board& board, DocumentDraft&) { board.properties.append(property); });
    return property.id;
}

} // namespace velaro
