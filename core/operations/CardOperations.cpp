/*
 * Creates, edits, moves, ranks and deletes cards while keeping their derived fields in step with
 * the column they stand in. Edits of an existing card pass through `editCard`, which compares the
 * status before and after and then logs the move, sets or clears the completion time and drops an
 * outdated waiting text. New cards go through `addCard` instead. Order within a column is a
 * floating-point rank read from the current document before the update, so placing a card normally
 * changes that card alone.
 */
#include "core/operations/CardOperations.h"

#include "core/operations/OperationSupport.h"
#include "core/util/Ids.h"
#include "core/util/Rank.h"

#include <QHash>

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace velaro {

namespace {

// Accepts a null board and returns null for it, so callers need not tell a missing board from a
// missing column.
const Column* findColumn(const Board* board, const QString& columnId) {
    return board ? board->column(columnId) : nullptr;
}

// A missing column has no category, so it counts as neither done nor blocked.
bool hasCategory(const Column* column, QStringView category) {
    return column && column->category == category;
}

void logActivity(Card& card, qint64 nowMs, const QString& text) {
    ActivityEntry entry;
    entry.at = nowMs;
    entry.text = text;
    // Entries are appended, so the list runs from the oldest to the newest.
    card.activity.append(entry);
}

// Edits a card the way every card operation does: the change, then the status bookkeeping against the card's board
// as it is after the change, then the `updatedAt` stamp.
void editCard(DocumentDraft& draft, const QString& cardId, qint64 nowMs, const std::function<void(Card&)>& change) {
    Card* card = draft.edit<Card>(cardId);
    if (!card) {
        return;
    }
    // A copy, taken before the change, because `change` may overwrite the status through the same
    // pointer.
    const QString previousStatus = card->status;
    editStamped(*card, nowMs, [&](Card& edited) {
        change(edited);
        // The board is looked up by the card's board id after the change, so a card moved to
        // another board is judged by that board's columns. Staying inside `editStamped` puts the
        // bookkeeping under the same stamp as the change.
        applyStatusSideEffects(edited, previousStatus, findBoard(draft.current(), edited.boardId).get(), nowMs);
    });
}

// Appends a card that is new to the document; one created in a `done` column is completed now.
void addCard(DocumentDraft& draft, Card card, const Board* board, qint64 nowMs) {
    // Needed because a new card has no previous status for `applyStatusSideEffects` to compare.
    // For a duplicate it also replaces the completion time copied from the source.
    if (board && isDoneStatus(*board, card.status)) {
        card.completedAt = nowMs;
    }
    draft.add(std::move(card));
}

// The lowest and highest rank in a column of a board.
std::pair<std::optional<double>, std::optional<double>> rankRange(const WorkspaceDocument& document,
                                                                  const QString& boardId, const QString& status) {
    std::optional<double> lowest;
    std::optional<double> highest;
    for (const Ptr<Card>& card : document.cards) {
        if (card->boardId == boardId && card->status == status) {
            // `value_or` lets the first card found set both ends. Ranks 3000, 1000 and 2000 give
            // {1000, 3000}; a column without cards gives two empty values.
            lowest = std::min(card->rank, lowest.value_or(card->rank));
            highest = std::max(card->rank, highest.value_or(card->rank));
        }
    }
    return {lowest, highest};
}

// The rank of the first card after `rank` in the card's column, if any.
std::optional<double> nextRankInColumn(const WorkspaceDocument& document, const Card& card) {
    std::optional<double> next;
    for (const Ptr<Card>& other : document.cards) {
        // The strict comparison leaves out the card itself and any card that shares its rank.
        if (other->boardId == card.boardId && other->status == card.status && other->rank > card.rank) {
            next = std::min(other->rank, next.value_or(other->rank));
        }
    }
    return next;
}

// The card fields behind the built-in grouping keys that hold a nullable id or key, with their stored names.
struct GroupedField {
    QStringView groupingKey;
    // Differs from the grouping key for some fields: grouping by `owner` reads and writes
    // `ownerId`. `groupFieldChanges` needs this name for the fields of a new card.
    QStringView member;
    Nullable<QString> Card::*field;
};

// Null for `status` and `p:` keys, which callers handle themselves: a status cannot be empty, and
// a property lives in the `props` object. A new built-in grouping over a nullable text needs only
// a row here.
const GroupedField* groupedField(QStringView groupingKey) {
    static const GroupedField fields[] = {
        {u"owner", u"ownerId", &Card::ownerId}, {u"priority", u"priority", &Card::priority},
        {u"type", u"type", &Card::type},        {u"sprint", u"sprintId", &Card::sprintId},
        {u"epic", u"epicId", &Card::epicId},
    };
    for (const GroupedField& each : fields) {
        if (each.groupingKey == groupingKey) {
            return &each;
        }
    }
    return nullptr;
}

// `p:p12` gives `p12`; a bare `p:` and the built-in keys give an empty text, which callers read as
// "not a property".
QString propertyOf(const QString& groupingKey) {
    return groupingKey.startsWith(u"p:") && groupingKey.size() > 2 ? groupingKey.mid(2) : QString();
}

// Puts the card into the group: see moveCardToGroup.
void joinGroup(Card& card, const QString& groupingKey, const QString& groupKey) {
    // The key of the group without a value becomes an empty value, so dropping a card there clears
    // the field.
    const Nullable<QString> value = groupKey == kNoValueKey ? Nullable<QString>() : groupKey;
    if (groupingKey == u"status") {
        // A card must stand in some column, so the group without a value leaves the status as it
        // was.
        if (value) {
            card.status = *value;
        }
    } else if (const GroupedField* grouped = groupedField(groupingKey)) {
        card.*(grouped->field) = value;
    } else if (const QString property = propertyOf(groupingKey); !property.isEmpty()) {
        // Replaces the whole value of the property. A grouping key that matches no branch changes
        // nothing.
        card.props.insert(property, jsonOrNull(value));
    }
}

bool inDoneColumn(const WorkspaceDocument& document, const Card& card) {
    const Ptr<Board> board = findBoard(document, card.boardId);
    return board && isDoneStatus(*board, card.status);
}

// Runs a card edit and tells whether it completed the card.
template <class Edit> bool editCompletes(AppStore& store, const QString& cardId, Edit&& edit) {
    // The old state must be read before `edit` runs, and both lookups ask the store anew, since
    // the edit leads to a new document. A card that was already done, or is missing on either
    // side, gives false; moving from one done column to another is therefore not a completion.
    const Ptr<Card> before = findCard(store.data(), cardId);
    const bool wasDone = before && inDoneColumn(store.data(), *before);
    edit();
    const Ptr<Card> after = findCard(store.data(), cardId);
    return before && after && !wasDone && inDoneColumn(store.data(), *after);
}

} // namespace

void applyStatusSideEffects(Card& card, const QString& previousStatus, const Board* board, qint64 nowMs) {
    // Edits that leave the status alone end here, so they add no activity line and keep
    // `completedAt` and `waitingFor`.
    if (card.status == previousStatus) {
        return;
    }
    const auto nameOf = [&](const QString& columnId) {
        const Column* column = findColumn(board, columnId);
        // A column the board does not have gets a dash, which can happen to the old column once
        // the card has moved to another board.
        return column ? column->name : QStringLiteral("—");
    };
    logActivity(card, nowMs, QStringLiteral("Stato: %1 → %2").arg(nameOf(previousStatus), nameOf(card.status)));
    settleCompletion(card, previousStatus, board, nowMs);
}

// Sets the fields that depend on the column's category, without logging. It is kept apart from
// `applyStatusSideEffects` so that `deleteColumn` can move cards quietly; the board passed in must
// still hold the previous column, or leaving `blocked` goes unnoticed.
void settleCompletion(Card& card, const QString& previousStatus, const Board* board, qint64 nowMs) {
    const Column* next = findColumn(board, card.status);
    if (hasCategory(next, u"done")) {
        // An existing time is kept, so moving between two done columns does not change when the
        // card was completed.
        if (!card.completedAt) {
            card.completedAt = nowMs;
        }
    } else {
        // A column that is not done, or is not found, reopens the card.
        card.completedAt.reset();
    }
    // The waiting text only makes sense while blocked: it survives a move from one blocked column
    // to another and is cleared on leaving them.
    if (hasCategory(findColumn(board, previousStatus), u"blocked") && !hasCategory(next, u"blocked")) {
        card.waitingFor.clear();
    }
}

QString createCard(AppStore& store, const QString& boardId, const FieldChanges& fields,
                   const CreateCardOptions& options) {
    const WorkspaceDocument& document = store.data();
    const Ptr<Board> board = findBoard(document, boardId);
    if (!board) {
        return {};
    }
    const Clock& clock = store.clock();
    const qint64 now = clock.nowMs();
    // The first column is the default; a board without columns gives an empty status.
    QString status = board->statuses.isEmpty() ? QString() : board->statuses.first().id;
    // The status is read ahead of the other fields because the rank depends on which column the
    // card enters.
    if (const QJsonValue* given = findChange(fields, u"status"); given && given->isString()) {
        status = given->toString();
    }
    const auto [lowest, highest] = rankRange(document, boardId, status);

    Card card;
    card.id = newId(QStringLiteral("c"), clock);
    card.boardId = boardId;
    card.status = status;
    // At the top the card ranks against the column's lowest card, otherwise against its highest.
    // In an empty column both bounds are missing.
    card.rank =
        options.position == CardPosition::Top ? rankBetween(std::nullopt, lowest) : rankBetween(highest, std::nullopt);
    logActivity(card, now, QStringLiteral("Creata in “%1”").arg(board->title));
    card.createdAt = now;
    card.updatedAt = now;
    // Assigned after the defaults, so the caller's fields have the last word.
    assignFields(card, fields, clock);

    // Copied because the update below moves the card away.
    const QString id = card.id;
    store.update(QStringLiteral("Nuova card"),
                 [&](DocumentDraft& draft) { addCard(draft, std::move(card), board.get(), now); });
    // Opened only after the update, when the store holds the card.
    if (options.open) {
        store.openCard(id);
    }
    return id;
}

void updateCard(AppStore& store, const QString& cardId, const QString& label, const CardChange& change,
                const QString& coalesceKey) {
    // The time is read once, so the stamp, the activity line and the completion time of one edit
    // agree.
    const qint64 now = store.clock().nowMs();
    store.update(label,
                 [&](DocumentDraft& draft) { editCard(draft, cardId, now, [&](Card& card) { change(card, draft); }); },
                 {.coalesce = coalesceKey});
}

void moveCardDate(AppStore& store, const QString& cardId, const QString& field, const QString& day) {
    // Any other field name is refused before an undo step can arise.
    if (field != u"dueDate" && field != u"startDate") {
        return;
    }
    const qint64 now = store.clock().nowMs();
    updateCard(store, cardId, QStringLiteral("Sposta data"), [&](Card& card, DocumentDraft&) {
        Nullable<QString>& date = field == u"dueDate" ? card.dueDate : card.startDate;
        // An empty day clears the date.
        date = day.isEmpty() ? Nullable<QString>() : Nullable<QString>(day);
        // Written even when the new day equals the old one.
        card.updatedAt = now;
    });
}

void deleteCard(AppStore& store, const QString& cardId) {
    const Ptr<Card> card = findCard(store.data(), cardId);
    if (!card) {
        return;
    }
    const QString title = card->title.isEmpty() ? QStringLiteral("senza titolo") : card->title;
    store.update(QStringLiteral("Elimina card “%1”").arg(title), [&](DocumentDraft& draft) {
        draft.remove<Card>(cardId);
        draft.editWhere<Todo>([&](const Todo& todo) { return todo.cardId == cardId; },
                              [](Todo& todo) { todo.cardId.reset(); });
    });
    // Closes the open card after the removal, so the detail view is not left on a card that is
    // gone.
    store.openCard(std::nullopt);
    toastWithUndo(store, QStringLiteral("Card eliminata."));
}

std::optional<QString> duplicateCard(AppStore& store, const QString& cardId) {
    const WorkspaceDocument& document = store.data();
    const Ptr<Card> source = findCard(document, cardId);
    if (!source) {
        return std::nullopt;
    }
    const qint64 now = store.clock().nowMs();
    Card copy = *source;
    copy.id = newId(QStringLiteral("c"), store.clock());
    copy.title = QStringLiteral("%1 (copia)").arg(source->title);
    // Half a step below the source, but never past the card that follows it.
    const std::optional<double> next = nextRankInColumn(document, *source);
    // With the source at 1000 and the next card at 2000 the copy gets 1000.5. A second copy then
    // finds 1000.5 as its next card and gets the middle, 1000.25. Without a following card half a
    // step is always free.
    copy.rank = next ? std::min(source->rank + 0.5, rankBetween(source->rank, next)) : source->rank + 0.5;
    copy.comments.clear();
    copy.activity.clear();

    const QString id = copy.id;
    // The board is needed by `addCard`, which completes a copy that lands in a done column.
    const Ptr<Board> board = findBoard(document, copy.boardId);
    store.update(QStringLiteral("Nuova card"),
                 [&](DocumentDraft& draft) { addCard(draft, std::move(copy), board.get(), now); });
    return id;
}

void moveCardToBoard(AppStore& store, const QString& cardId, const QString& targetBoardId) {
    const WorkspaceDocument& document = store.data();
    const Ptr<Card> card = findCard(document, cardId);
    const Ptr<Board> target = findBoard(document, targetBoardId);
    // A move to the card's own board is refused, as it would clear its sprint, tags and properties
    // for nothing.
    if (!card || !target || card->boardId == targetBoardId) {
        return;
    }
    const Ptr<Board> source = findBoard(document, card->boardId);
    const Column* current = findColumn(source.get(), card->status);
    // The first column is the fallback, used when the card's column is unknown or the target has
    // none of its category.
    QString targetColumn = target->statuses.isEmpty() ? QString() : target->statuses.first().id;
    if (current) {
        const auto sameCategory =
            std::find_if(target->statuses.cbegin(), target->statuses.cend(),
                         [&](const Column& column) { return column.category == current->category; });
        if (sameCategory != target->statuses.cend()) {
            targetColumn = sameCategory->id;
        }
    }
    const QString sourceTitle = source ? source->title : QString();
    const qint64 now = store.clock().nowMs();
    store.update(QStringLiteral("Sposta card in “%1”").arg(target->title), [&](DocumentDraft& draft) {
        editCard(draft, cardId, now, [&](Card& moved) {
            moved.boardId = targetBoardId;
            moved.status = targetColumn;
            // Sprint, tags and properties are defined per board, so their ids would mean nothing
            // on the target.
            moved.sprintId.reset();
            moved.tags.clear();
            moved.props = {};
            // Logged within the change, so it stands before the status line that `editCard` may
            // add afterwards.
            logActivity(moved, now, QStringLiteral("Spostata da “%1” a “%2”").arg(sourceTitle, target->title));
        });
    });
}

bool moveCardToGroup(AppStore& store, const QString& cardId, const QString& groupingKey, const QString& groupKey,
                     double rank) {
    const qint64 now = store.clock().nowMs();
    return editCompletes(store, cardId, [&] {
        store.update(QStringLiteral("Sposta card"), [&](DocumentDraft& draft) {
            editCard(draft, cardId, now, [&](Card& card) {
                // Rank and group change in one edit, so a single undo puts the card back in its
                // old place. The rank is the caller's and is taken as given.
                card.rank = rank;
                joinGroup(card, groupingKey, groupKey);
            });
        });
    });
}

// `order` is the group as it should look afterwards, with the card already at its new position.
// The rank comes from the two neighbours there, and other cards are renumbered only if no usable
// gap is left.
bool placeCardInGroup(AppStore& store, const QString& cardId, const QString& groupingKey, const QString& groupKey,
                      const QStringList& order, const QString& label) {
    const qsizetype index = order.indexOf(cardId);
    if (index < 0) {
        return false;
    }
    const WorkspaceDocument& document = store.data();
    // Gives nothing past either end of the list, so the first and last places have one open side;
    // an id without a card counts the same way.
    const auto rankAt = [&](qsizetype i) -> std::optional<double> {
        if (i < 0 || i >= order.size()) {
            return std::nullopt;
        }
        const Ptr<Card> card = findCard(document, order[i]);
        return card ? std::optional<double>(card->rank) : std::nullopt;
    };
    const std::optional<double> prev = rankAt(index - 1);
    const std::optional<double> next = rankAt(index + 1);
    // Too close to split again: the other cards of the group take fresh ranks in their order, and the card the
    // middle of its new neighbours.
    QHash<QString, qsizetype> positions;
    double rank = rankBetween(prev, next);
    // At an open end there is always room, so only a gap between two neighbours is tested. The
    // absolute value also covers neighbours whose ranks run backwards.
    if (prev && next && std::abs(*next - *prev) < 0.001) {
        QStringList others = order;
        others.removeAt(index);
        for (qsizetype position = 0; position < others.size(); ++position) {
            positions.insert(others[position], position);
        }
        // Example with the order a, x, b and x moving, index 1: a takes 1000, b takes 2000 and x
        // the middle, 1500. The others before x end at `index * 1000` and those after start at
        // `(index + 1) * 1000`, so x fits between them.
        rank = rankBetween(double(index) * 1000, double(index + 1) * 1000);
    }
    const qint64 now = store.clock().nowMs();
    return editCompletes(store, cardId, [&] {
        store.update(label, [&](DocumentDraft& draft) {
            const RecordList<Card>& cards = draft.list<Card>();
            // Without renumbering `positions` is empty and no card matches. Renumbered cards get
            // only a new rank and skip `editCard`, since their group and status do not change.
            for (qsizetype i = 0; i < cards.size(); ++i) {
                const auto position = positions.constFind(cards[i]->id);
                if (position != positions.cend()) {
                    draft.editAt<Card>(i)->rank = double(*position + 1) * 1000;
                }
            }
            // The moved card is not in `positions`, so its rank is set here alone, together with
            // its group.
            editCard(draft, cardId, now, [&](Card& card) {
                card.rank = rank;
                joinGroup(card, groupingKey, groupKey);
            });
        });
    });
}

bool setCardStatus(AppStore& store, const QString& cardId, const QString& status) {
    return editCompletes(store, cardId, [&] {
        // A bare assignment is enough, as `updateCard` adds the log line and the completion time.
        updateCard(store, cardId, QStringLiteral("Cambia stato"),
                   [&](Card& card, DocumentDraft&) { card.status = status; });
    });
}

// The counterpart of `joinGroup` for a card not yet made: it gives the fields `createCard` needs
// for the card to start in that group. Grouping by `owner` with key `u1` gives `ownerId` = `u1`;
// grouping by `p:p12` gives a `props` object with `p12` in it.
FieldChanges groupFieldChanges(const QString& groupingKey, const QString& groupKey) {
    // No changes are needed here: the field simply stays unset, and for the status `createCard`
    // picks the first column.
    if (groupKey == kNoValueKey) {
        return {};
    }
    if (groupingKey == u"status") {
        return {{QStringLiteral("status"), groupKey}};
    }
    if (const GroupedField* grouped = groupedField(groupingKey)) {
        return {{grouped->member.toString(), groupKey}};
    }
    if (const QString property = propertyOf(groupingKey); !property.isEmpty()) {
        return {{QStringLiteral("props"), QJsonObject{{property, groupKey}}}};
    }
    return {};
}

QString createCardFromTemplate(AppStore& store, const QString& boardId, const QString& templateId) {
    const Ptr<Board> board = findBoard(store.data(), boardId);
    if (!board) {
        return {};
    }
    const auto source = std::find_if(board->cardTemplates.cbegin(), board->cardTemplates.cend(),
                                     [&](const CardTemplate& each) { return each.id == templateId; });
    if (source == board->cardTemplates.cend()) {
        return {};
    }
    QJsonArray checklist;
    for (const QString& text : source->checklist) {
        // Each card gets its own item ids, so two cards from one template do not share them, and
        // every item starts open.
        checklist.append(QJsonObject{{QStringLiteral("id"), newId(QStringLiteral("k"), store.clock())},
                                     {QStringLiteral("text"), text},
                                     {QStringLiteral("done"), false}});
    }
    // No status is passed, so the card goes to the end of the board's first column. The tags are
    // ids of this same board, which is why they can be copied as they are.
    return createCard(store, boardId,
                      {{QStringLiteral("title"), source->title},
                       {QStringLiteral("type"), jsonOrNull(source->type)},
                       {QStringLiteral("priority"), jsonOrNull(source->priority)},
                       {QStringLiteral("description"), source->description},
                       {QStringLiteral("tags"), QJsonArray::fromStringList(source->tags)},
                       {QStringLiteral("checklist"), checklist}},
                      {.position = CardPosition::End, .open = true});
}

} // namespace velaro
