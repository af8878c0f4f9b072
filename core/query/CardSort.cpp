#include "core/query/CardSort.h"

#include "core/domain/Vocabularies.h"
#include "core/query/CardSearchText.h"
#include "core/query/FieldValue.h"
#include "core/util/Text.h"

#include <algorithm>
#include <vector>

namespace velaro {

namespace {

// Past every option, so that a value naming a deleted option sorts after the known ones.
constexpr double kUnknownOptionPosition = 999;
constexpr double kPriorityBase = 10;

template <class T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Numbers before texts: only a field whose stored values changed type mixes the two.
int compareValues(const SortValue& a, const SortValue& b) {
    if (a.index() != b.index())
        return threeWay(a.index(), b.index());
    if (const double* number = std::get_if<double>(&a))
        return threeWay(*number, std::get<double>(b));
    return std::get<QString>(a).compare(std::get<QString>(b));
}

SortValue sortValueOf(const FieldValue& value, bool isPriority, const FieldDef* field) {
    if (value.isEmpty())
        return {};
    if (isPriority) {
        // Ascending runs from urgent to low; an unknown priority weighs nothing and follows low.
        const CardPriority* priority = cardPriority(value.toText());
        return kPriorityBase - (priority ? priority->weight : 0);
    }
    if (field && (field->kind == FieldKind::Select || field->kind == FieldKind::Person)) {
        const qsizetype index = field->optionIndex(value.toText());
        return index < 0 ? kUnknownOptionPosition : double(index);
    }
    if (field && field->kind == FieldKind::Checkbox)
        return value.toBool() ? 1.0 : 0.0;
    if (value.isNumber())
        return value.toNumber();
    return foldText(value.toText());
}

// What the comparisons of one card need, side by side, so that sorting does not chase card pointers.
struct SortEntry {
    SortValue value;
    double rank = 0;
    qsizetype index = 0; // in the input list
};

} // namespace

SortValue sortValue(const Card& card, QStringView key, const FieldDef* field) {
    return sortValueOf(fieldValue(card, key), key == u"priority", field);
}

int compareSortValues(const SortValue& a, double rankA, const SortValue& b, double rankB, bool desc) {
    const bool aEmpty = std::holds_alternative<std::monostate>(a);
    const bool bEmpty = std::holds_alternative<std::monostate>(b);
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty ? threeWay(rankA, rankB) : aEmpty ? 1 : -1;
    int order = compareValues(a, b);
    if (order == 0)
        order = threeWay(rankA, rankB);
    return desc ? -order : order;
}

RecordList<Card> sortCards(const RecordList<Card>& cards, const BoardView& view, const QList<FieldDef>& fields,
                           CardSearchCache* texts) {
    const QString& key = view.sort.key;
    const bool manual = key == u"manual";
    // Each card's value is computed once, not once per comparison: the order is the same.
    const FieldDef* field = findField(fields, key);
    const FieldReader reader(key);
    const bool isPriority = key == u"priority";
    // A title's sort value is its folded text, the same whether folded now or kept from an earlier sort.
    const bool cachedTitles = texts && key == u"title" && (!field || field->kind == FieldKind::Title);
    const auto valueOf = [&](const Ptr<Card>& card) -> SortValue {
        if (manual) {
            return {};
        }
        if (cachedTitles) {
            return card->title.isEmpty() ? SortValue() : SortValue(texts->foldedTitle(card));
        }
        return sortValueOf(reader.read(*card), isPriority, field);
    };
    std::vector<SortEntry> entries;
    entries.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        entries.push_back({valueOf(cards[i]), cards[i]->rank, i});
    }

    // Without values (manual order, or a key no card has) the comparison is rank order in both directions.
    const bool desc = view.sort.desc;
    std::stable_sort(entries.begin(), entries.end(), [desc](const SortEntry& a, const SortEntry& b) {
        return compareSortValues(a.value, a.rank, b.value, b.rank, desc) < 0;
    });
    RecordList<Card> sorted;
    sorted.reserve(cards.size());
    for (const SortEntry& entry : entries)
        sorted.append(cards[entry.index]);
    return sorted;
}

} // namespace velaro
