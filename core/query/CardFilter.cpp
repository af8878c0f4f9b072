/*
 * Decides which cards a view shows. `prepare` turns each stored filter into a `Condition`, and
 * `passes` tests one card against one `Condition`. `queryCards` prepares the conditions once and
 * then takes each card through the done columns, the search text and the conditions, dropping it
 * at the first test it fails. `evaluateCondition` uses the same two steps for a single filter, so
 * both agree on what a condition means. A `Condition` points into the field list it was prepared
 * with, which has to outlive it.
 */
#include "core/query/CardFilter.h"

#include "core/query/FieldValue.h"
#include "core/util/Text.h"

#include <algorithm>

namespace velaro {

namespace {

using namespace Qt::StringLiterals;

enum class Op { Is, IsNot, Includes, NotIncludes, IsEmpty, IsNotEmpty, Contains, NotContains, Before, After };

struct OperatorInfo {
    QStringView id;
    Op op;
    QStringView label;
};

// The one place that ties a stored id to its operator and label. An id that is not listed here has
// no label, and a condition that uses it filters nothing.
constexpr OperatorInfo kOperators[] = {
    {u"is", Op::Is, u"è"},
    {u"isNot", Op::IsNot, u"non è"},
    {u"includes", Op::Includes, u"include"},
    {u"notIncludes", Op::NotIncludes, u"non include"},
    {u"isEmpty", Op::IsEmpty, u"è vuoto"},
    {u"isNotEmpty", Op::IsNotEmpty, u"non è vuoto"},
    {u"contains", Op::Contains, u"contiene"},
    {u"notContains", Op::NotContains, u"non contiene"},
    {u"before", Op::Before, u"prima di"},
    {u"after", Op::After, u"dopo il"},
};

const OperatorInfo* operatorInfo(QStringView id) {
    for (const OperatorInfo& info : kOperators) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

// A condition resolved once per query: its field, its operator and its first value in the forms the
// comparisons need.
struct Condition {
    const FieldDef* field = nullptr;
    // Optional because a reader needs a key, and there is none when the field was not found.
    std::optional<FieldReader> reader;
    std::optional<Op> op;
    bool filtersNothing = false;
    QStringList values;
    QString first;
    QString foldedFirst;
    double firstNumber = 0;
};

Condition prepare(const ViewFilter& filter, const QList<FieldDef>& fields) {
    Condition condition;
    condition.field = findField(fields, filter.field);
    if (condition.field)
        condition.reader.emplace(condition.field->key);
    const OperatorInfo* info = operatorInfo(filter.op);
    if (info)
        condition.op = info->op;
    // The null test on the field has to come first, as the last test reads its kind. A checkbox is
    // exempt from needing a value because `passes` gives a missing one a meaning: checked.
    condition.filtersNothing =
        !condition.field || !condition.op ||
        (operatorNeedsValue(filter.op) && filter.values.isEmpty() && condition.field->kind != FieldKind::Checkbox);
    condition.values = filter.values;
    // `value(0)` gives an empty string when no value is chosen, where indexing would read past the
    // end.
    condition.first = filter.values.value(0);
    condition.foldedFirst = foldText(condition.first);
    condition.firstNumber = FieldValue(condition.first).toNumber();
    return condition;
}

// `is` without the kind-specific cases: the value as text is chosen, or the value is empty and "(vuoto)" is.
bool valueChosen(const FieldValue& value, const QStringList& values) {
    return values.contains(value.toText()) || (value.isEmpty() && values.contains(kNoValueKey));
}

bool includesAny(const FieldValue& value, const QStringList& values) {
    const QStringList items = value.toList();
    // One shared item is enough: a, b chosen against a card with b, c is a match.
    return std::any_of(values.cbegin(), values.cend(), [&](const QString& v) { return items.contains(v); });
}

bool passes(const Card& card, const Condition& condition, const Clock& clock) {
    // This test has to stay first: past it the field, the reader and the operator are known to be
    // set and are used unchecked.
    if (condition.filtersNothing)
        return true;
    const FieldKind kind = condition.field->kind;
    const FieldValue value = condition.reader->read(card);
    switch (*condition.op) {
    case Op::IsEmpty:
        return value.isEmpty();
    case Op::IsNotEmpty:
        return !value.isEmpty();
    case Op::Is:
        // Only the text `false` asks for unchecked cards; any other value, or none, asks for
        // checked ones.
        if (kind == FieldKind::Checkbox)
            return value.toBool() == (condition.first != u"false");
        if (kind == FieldKind::Date)
            return value.toText() == condition.first;
        if (kind == FieldKind::Number)
            return value.toNumber() == condition.firstNumber;
        return valueChosen(value, condition.values);
    case Op::IsNot:
        // NaN differs from every number, itself included, so a value that `toNumber` turns into
        // NaN passes `isNot` and fails `is`.
        if (kind == FieldKind::Number)
            return value.toNumber() != condition.firstNumber;
        return !valueChosen(value, condition.values);
    case Op::Includes:
        return includesAny(value, condition.values);
    case Op::NotIncludes:
        // A card without items passes, since nothing on it can match a chosen value.
        return !includesAny(value, condition.values);
    case Op::Contains:
        return foldText(value.toText()).contains(condition.foldedFirst);
    case Op::NotContains:
        return !foldText(value.toText()).contains(condition.foldedFirst);
    case Op::Before:
    case Op::After: {
        // A card without a date is neither before nor after. Compared as text, the empty string
        // would sort ahead of every date and pass `before`.
        if (value.isEmpty())
            return false;
        // Instants compare by their local calendar date, the date the user sees on the card.
        const QString date = value.isNumber() ? calendarDate(value, clock) : value.toText();
        // A comparison of strings, so both sides need the same sortable date form. Both operators
        // are strict: a card dated on the chosen day passes neither.
        return *condition.op == Op::Before ? date < condition.first : date > condition.first;
    }
    }
    return true;
}

} // namespace

QStringList filterOperators(FieldKind kind) {
    switch (kind) {
    case FieldKind::Title:
    case FieldKind::Text:
    case FieldKind::Url:
    case FieldKind::Email:
    case FieldKind::Phone:
        return {u"contains"_s, u"notContains"_s, u"isEmpty"_s, u"isNotEmpty"_s};
    case FieldKind::Number:
    case FieldKind::Select:
    case FieldKind::Person:
        return {u"is"_s, u"isNot"_s, u"isEmpty"_s, u"isNotEmpty"_s};
    case FieldKind::Multi:
        return {u"includes"_s, u"notIncludes"_s, u"isEmpty"_s, u"isNotEmpty"_s};
    case FieldKind::Date:
        return {u"before"_s, u"after"_s, u"is"_s, u"isEmpty"_s, u"isNotEmpty"_s};
    case FieldKind::Timestamp:
        return {u"before"_s, u"after"_s};
    case FieldKind::Checkbox:
        return {u"is"_s};
    case FieldKind::Progress:
        return {u"isEmpty"_s, u"isNotEmpty"_s};
    }
    return {};
}

QString operatorLabel(QStringView op) {
    const OperatorInfo* info = operatorInfo(op);
    return info ? info->label.toString() : QString();
}

bool operatorNeedsValue(QStringView op) {
    // An unknown id counts as needing a value too, which does no harm in `prepare`, where such a
    // condition filters nothing anyway.
    return op != u"isEmpty" && op != u"isNotEmpty";
}

bool evaluateCondition(const Card& card, const ViewFilter& condition, const QList<FieldDef>& fields,
                       const Clock& clock) {
    // The filter is prepared anew on each call; for a whole list `queryCards` does that only once.
    return passes(card, prepare(condition, fields), clock);
}

RecordList<Card> queryCards(const RecordList<Card>& cards, const BoardView& view, const QList<FieldDef>& fields,
                            const Board& board, const QString& searchText, const Clock& clock,
                            CardSearchCache* searchCache) {
    QStringList doneColumns;
    // An unset toggle counts as off. The list then stays empty and no card is dropped for its
    // column.
    if (view.hideDone.value_or(false)) {
        for (const Column& column : board.statuses) {
            if (isDoneStatus(board, column.id))
                doneColumns.append(column.id);
        }
    }
    // Trimming makes a search of blanks count as no search. The needle is folded because the card
    // texts it is looked up in are folded as well.
    const QString needle = foldText(searchText.trimmed());
    QList<Condition> conditions;
    conditions.reserve(view.filters.size());
    for (const ViewFilter& filter : view.filters)
        conditions.append(prepare(filter, fields));
    // Any other mode, an unset one included, joins the conditions with "and".
    const bool anyCondition = view.filterMode == u"or";
    if (doneColumns.isEmpty() && needle.isEmpty() && conditions.isEmpty())
        return cards; // nothing to leave out: the list is shared, not copied

    RecordList<Card> result;
    for (const Ptr<Card>& card : cards) {
        if (doneColumns.contains(card->status))
            continue;
        if (!needle.isEmpty()) {
            const bool found =
                searchCache ? searchCache->searchText(card).contains(needle) : cardSearchText(*card).contains(needle);
            if (!found)
                continue;
        }
        // Needed for `or`: `any_of` over no conditions is false and would drop every card.
        if (!conditions.isEmpty()) {
            const auto check = [&](const Condition& condition) { return passes(*card, condition, clock); };
            // A condition that filters nothing passes every card, so under "and" it has no effect,
            // while under `or` it lets all cards through whatever the other conditions say.
            const bool kept = anyCondition ? std::any_of(conditions.cbegin(), conditions.cend(), check)
                                           : std::all_of(conditions.cbegin(), conditions.cend(), check);
            if (!kept)
                continue;
        }
        result.append(card);
    }
    return result;
}

} // namespace velaro
