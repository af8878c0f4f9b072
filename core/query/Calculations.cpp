/*
 * Turns the cards of one column into the single text shown under it. `calculate` reads the field
 * from every card once, keeping the non-empty values and a tally of the true ones, then compares
 * the id with one result after another and returns at the first match. Dates go through
 * `extremeDate`, shares through `percent`, and sums, averages and extremes through `numbersOf` and
 * `rounded`. `calculationsFor` says which ids suit a kind; `calculate` does not check the id
 * against the field's kind.
 */
#include "core/query/Calculations.h"

#include "core/query/FieldValue.h"
#include "core/util/Dates.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velaro {

namespace {

using namespace Qt::StringLiterals;

const QString kNoResult = u"—"_s;

// Halves round towards +∞: 2.5 gives 3 and -2.5 gives -2.
double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

QString rounded(double value) {
    // Scaling by 100 before rounding keeps two decimals: 5 / 3 becomes 166.67, then 167, then
    // 1.67.
    return numberText(roundHalfUp(value * 100) / 100);
}

QString percent(qsizetype part, qsizetype whole) {
    // With no cards there is no share to show, and 0 / 0 would be NaN.
    if (whole == 0)
        return kNoResult;
    // The casts come before the division, since dividing the integers would give 0 for 2 of 3
    // instead of 0.667, shown as 67%.
    return numberText(roundHalfUp(double(part) / double(whole) * 100)) + u'%';
}

QList<double> numbersOf(const QList<FieldValue>& values) {
    QList<double> numbers;
    for (const FieldValue& value : values) {
        const double number = value.toNumber();
        // One NaN would turn the whole sum into NaN and upset the search for the smallest and
        // largest. An average therefore divides by the numbers kept here, not by the cards.
        if (!std::isnan(number))
            numbers.append(number);
    }
    return numbers;
}

qsizetype uniqueCount(const QList<FieldValue>& values) {
    QSet<QString> seen;
    for (const FieldValue& value : values) {
        // Items count one by one, not list by list: a card with a, b and one with b, c give 3.
        for (const QString& item : value.toList())
            seen.insert(item);
    }
    return seen.size();
}

// Values that are no date (a property whose type changed) are left out rather than shown as some date.
QString extremeDate(const QList<FieldValue>& values, bool latest, const Clock& clock) {
    QStringList dates;
    for (const FieldValue& value : values) {
        const QString date = calendarDate(value, clock);
        if (!date.isEmpty())
            dates.append(date);
    }
    if (dates.isEmpty())
        return kNoResult;
    // The dates are compared as strings, which relies on `calendarDate` returning a form whose
    // text order is its time order.
    const auto extreme =
        latest ? std::max_element(dates.cbegin(), dates.cend()) : std::min_element(dates.cbegin(), dates.cend());
    return dateLabel(*extreme, true, clock);
}

} // namespace

QStringList calculationsFor(FieldKind kind) {
    if (kind == FieldKind::Checkbox)
        return {u"none"_s, u"count"_s, u"countChecked"_s, u"percentChecked"_s};
    QStringList ids = {u"none"_s, u"count"_s, u"countEmpty"_s, u"countNotEmpty"_s, u"percentNotEmpty"_s};
    switch (kind) {
    case FieldKind::Number:
        ids << u"sum"_s << u"average"_s << u"min"_s << u"max"_s;
        break;
    case FieldKind::Date:
    case FieldKind::Timestamp:
        ids << u"earliest"_s << u"latest"_s;
        break;
    case FieldKind::Select:
    case FieldKind::Person:
    case FieldKind::Multi:
        ids << u"countUnique"_s;
        break;
    default:
        break;
    }
    return ids;
}

QString calculate(const RecordList<Card>& cards, const FieldDef& field, QStringView calculationId, const Clock& clock) {
    if (calculationId == u"count")
        return QString::number(cards.size());

    QList<FieldValue> values; // the non-empty ones
    qsizetype checked = 0;
    const FieldReader reader(field.key);
    for (const Ptr<Card>& card : cards) {
        FieldValue value = reader.read(*card);
        // Tallied before the append below, which moves the value away.
        checked += value.toBool() ? 1 : 0;
        if (!value.isEmpty())
            values.append(std::move(value));
    }
    const qsizetype total = cards.size();

    if (calculationId == u"countEmpty")
        return QString::number(total - values.size());
    if (calculationId == u"countNotEmpty")
        return QString::number(values.size());
    if (calculationId == u"percentNotEmpty")
        return percent(values.size(), total);
    if (calculationId == u"countUnique")
        return QString::number(uniqueCount(values));
    if (calculationId == u"countChecked")
        return QString::number(checked);
    if (calculationId == u"percentChecked")
        return percent(checked, total);
    if (calculationId == u"earliest" || calculationId == u"latest")
        return extremeDate(values, calculationId == u"latest", clock);

    const QList<double> numbers = numbersOf(values);
    const double sum = std::accumulate(numbers.cbegin(), numbers.cend(), 0.0);
    // Without numbers the sum is 0 and is shown as such, while the average and the extremes below
    // give the dash.
    if (calculationId == u"sum")
        return rounded(sum);
    if (calculationId != u"average" && calculationId != u"min" && calculationId != u"max")
        return {}; // `none`, and ids this version does not know
    // Guards both the division by the size and the two iterators below, which point past the end
    // when the list is empty.
    if (numbers.isEmpty())
        return kNoResult;
    if (calculationId == u"average")
        return rounded(sum / double(numbers.size()));
    const auto [smallest, largest] = std::minmax_element(numbers.cbegin(), numbers.cend());
    return rounded(calculationId == u"min" ? *smallest : *largest);
}

} // namespace velaro
