/*
 * Spreads cards over the columns of a grouped view. `groupingField` picks the field, and
 * `groupCards` first lays out a group for each of its options and then files each card under the
 * key of its value. Groups that receive no card stay in the result, so an empty column is still
 * shown.
 */
#include "core/query/CardGroup.h"

#include "core/query/FieldValue.h"

#include <QHash>

namespace velaro {

namespace {

using namespace Qt::StringLiterals;

std::optional<double> columnWipLimit(const Board& board, const QString& columnId) {
    const Column* column = board.column(columnId);
    return column ? column->wipLimit : std::nullopt;
}

} // namespace

const FieldDef* groupingField(const BoardView& view, const QList<FieldDef>& fields) {
    if (const FieldDef* field = findField(fields, view.groupBy.value_or(QString())))
        return field;
    return findField(fields, u"status");
}

QList<CardGroup> groupCards(const RecordList<Card>& cards, const BoardView& view, const QList<FieldDef>& fields,
                            const Board& board) {
    const FieldDef* field = groupingField(view, fields);
    if (!field)
        return {};
    const bool byStatus = field->key == u"status";

    QList<CardGroup> groups;
    groups.reserve(field->options.size() + 1);
    if (!byStatus)
        groups.append({kNoValueKey.toString(), u"Senza "_s + field->label.toLower(), u"stone"_s, {}, {}, {}});
    for (const FieldOption& option : field->options) {
        // The limit is looked up on the board, as the options made from its columns do not carry
        // it.
        const std::optional<double> wipLimit = byStatus ? columnWipLimit(board, option.id) : std::nullopt;
        groups.append({option.id, option.label, option.color, option.icon, wipLimit, {}});
    }
    // Grouping by status on a board without columns leaves no group at all, and the fallback to
    // index 0 below needs one.
    if (groups.isEmpty())
        return groups;

    // The first group with a key wins, should two options share an id.
    QHash<QString, qsizetype> groupByKey;
    groupByKey.reserve(groups.size());
    // Runs backwards because `insert` overwrites: with one id at 1 and 3, 3 is stored first and
    // then replaced by 1.
    for (qsizetype i = groups.size() - 1; i >= 0; --i)
        groupByKey.insert(groups[i].key, i);
    const FieldReader reader(field->key);
    for (const Ptr<Card>& card : cards) {
        const FieldValue value = reader.read(*card);
        const QString key = value.isEmpty() ? kNoValueKey.toString() : value.toText();
        // Without a group of its own a card joins the first group: the first column, or the no-value group.
        groups[groupByKey.value(key, 0)].cards.append(card);
    }
    return groups;
}

} // namespace velaro
