/*
 * Turns one field of a card into a typed value, and that value into the bool, number, text, list
 * or date a caller needs. A FieldReader resolves the field key to a source once, and its read then
 * picks the card member or the custom property; fieldValue does both steps for a single card.
 * Stored JSON passes through fromJson, so the conversions after it meet only null, bool, number,
 * text or list. displayText reads the value first and then lets the field's kind decide the
 * format, falling back on plain text where kind and stored type disagree.
 */
#include "core/query/FieldValue.h"

#include "core/util/Dates.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace velaro {

namespace {

using namespace Qt::StringLiterals;

// The done fraction from 0 to 1: one item done out of four gives 0.25. The checklist must not be
// empty, since 0 / 0 would be NaN; read checks this before calling.
double checklistShare(const Card& card) {
    qsizetype done = 0;
    for (const ChecklistItem& item : card.checklist)
        done += item.done ? 1 : 0;
    return double(done) / double(card.checklist.size());
}

// A missing text becomes null, while a present but empty one stays a text value. Both count as
// empty, yet they compare as different.
FieldValue optionalText(const Nullable<QString>& text) {
    return text ? FieldValue(*text) : FieldValue();
}

// Labels follow the order of the stored ids, not that of the field's options. An id without an
// option is skipped, so ids a, x, b with x unknown give two labels.
QString optionLabels(const FieldDef& field, const QStringList& ids) {
    QStringList labels;
    for (const QString& id : ids) {
        if (const FieldOption* option = field.option(id))
            labels.append(option->label);
    }
    return labels.join(u", ");
}

} // namespace

FieldValue FieldValue::fromJson(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double:
        return json.toDouble();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        const QJsonArray array = json.toArray();
        QStringList items;
        items.reserve(array.size());
        // Each item is flattened to text, so 1.5, null and true become "1.5", "" and "true". A
        // null item keeps its place as an empty text, and a nested array collapses into one
        // comma-joined item.
        for (const QJsonValue& item : array)
            items.append(fromJson(item).toText());
        return items;
    }
    // Null, undefined and objects all end up here.
    default:
        return {};
    }
}

FieldValue FieldValue::fromProperty(const PropertyValue& value) {
    return std::visit(
        [](const auto& held) -> FieldValue {
            using Held = std::decay_t<decltype(held)>;
            // The branches are chosen at compile time for each type PropertyValue can hold. A type
            // added there must convert to FieldValue implicitly or get its own branch, otherwise
            // this stops compiling.
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<Held, QJsonValue>) {
                return fromJson(held);
            } else {
                return held;
            }
        },
        value);
}

// Texts are not trimmed here: a text of spaces is not empty, although toNumber reads it as 0.
bool FieldValue::isEmpty() const {
    if (isNull())
        return true;
    if (const QString* text = std::get_if<QString>(&m_value))
        return text->isEmpty();
    if (const QStringList* list = std::get_if<QStringList>(&m_value))
        return list->isEmpty();
    return false;
}

bool FieldValue::toBool() const {
    if (const bool* flag = std::get_if<bool>(&m_value))
        return *flag;
    // NaN differs from 0, so without its own test it would count as checked.
    if (const double* number = std::get_if<double>(&m_value))
        return *number != 0 && !std::isnan(*number);
    // Texts are judged by presence alone, so "false" and "0" count as checked.
    return !isEmpty();
}

double FieldValue::toNumber() const {
    if (isNull())
        return 0;
    if (const bool* flag = std::get_if<bool>(&m_value))
        return *flag ? 1 : 0;
    if (const double* number = std::get_if<double>(&m_value))
        return *number;
    if (const QString* text = std::get_if<QString>(&m_value)) {
        const QString trimmed = text->trimmed();
        if (trimmed.isEmpty())
            return 0;
        bool ok = false;
        // Parsing follows the C locale whatever the user's language: "2.5" is read, while "2,5"
        // and "12 kg" fail and fall through to NaN, as lists do.
        const double number = trimmed.toDouble(&ok);
        if (ok)
            return number;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

QString FieldValue::toText() const {
    if (const bool* flag = std::get_if<bool>(&m_value))
        return *flag ? u"true"_s : u"false"_s;
    if (const double* number = std::get_if<double>(&m_value))
        return numberText(*number);
    if (const QString* text = std::get_if<QString>(&m_value))
        return *text;
    // Items are joined without escaping, so a comma inside an item cannot be told from a separator
    // afterwards.
    if (const QStringList* list = std::get_if<QStringList>(&m_value))
        return list->join(u',');
    return {};
}

QStringList FieldValue::toList() const {
    if (const QStringList* list = std::get_if<QStringList>(&m_value))
        return *list;
    // Tested before wrapping, so an empty text gives no items instead of a list holding one empty
    // text.
    if (isEmpty())
        return {};
    return {toText()};
}

FieldReader::FieldReader(QStringView key) {
    // The prefix is tested first, so a custom property can never be mistaken for a built-in key.
    // The id is copied out of the view ("p:abc" keeps "abc"), which lets the reader outlive the
    // key it was built from.
    if (key.startsWith(u"p:")) {
        m_source = Source::Property;
        m_propertyId = key.mid(2).toString();
        return;
    }
    static constexpr std::pair<QStringView, Source> sources[] = {
        {u"title", Source::Title},         {u"status", Source::Status},       {u"owner", Source::Owner},
        {u"priority", Source::Priority},   {u"type", Source::Type},           {u"points", Source::Points},
        {u"sprint", Source::Sprint},       {u"epic", Source::Epic},           {u"tags", Source::Tags},
        {u"startDate", Source::StartDate}, {u"dueDate", Source::DueDate},     {u"checklist", Source::Checklist},
        {u"createdAt", Source::CreatedAt}, {u"updatedAt", Source::UpdatedAt},
    };
    // The match is exact, case included. A key that matches nothing leaves the source at Nothing,
    // which read answers with null.
    for (const auto& [name, source] : sources) {
        if (name == key) {
            m_source = source;
            return;
        }
    }
}

FieldValue FieldReader::read(const Card& card) const {
    switch (m_source) {
    case Source::Title:
        return card.title;
    case Source::Status:
        return card.status;
    case Source::Owner:
        return optionalText(card.ownerId);
    case Source::Priority:
        return optionalText(card.priority);
    case Source::Type:
        return optionalText(card.type);
    case Source::Points:
        return card.points ? FieldValue(*card.points) : FieldValue();
    case Source::Sprint:
        return optionalText(card.sprintId);
    case Source::Epic:
        return optionalText(card.epicId);
    case Source::Tags:
        return card.tags;
    case Source::StartDate:
        return optionalText(card.startDate);
    case Source::DueDate:
        return optionalText(card.dueDate);
    case Source::Checklist:
        // A card without a checklist has no value, so it shows a blank cell and not 0%.
        return card.checklist.isEmpty() ? FieldValue() : FieldValue(checklistShare(card));
    case Source::CreatedAt:
        return double(card.createdAt);
    case Source::UpdatedAt:
        return double(card.updatedAt);
    case Source::Property:
        if (const PropertyValue* value = card.props.find(m_propertyId)) {
            return FieldValue::fromProperty(*value);
        }
        return {};
    case Source::Nothing:
        break;
    }
    return {};
}

// Resolves the key again on each call; a loop over many cards does better with one FieldReader.
FieldValue fieldValue(const Card& card, QStringView key) {
    return FieldReader(key).read(card);
}

QString displayText(const Card& card, const FieldDef& field, const Clock& clock) {
    const FieldValue value = fieldValue(card, field.key);
    // Leaving here keeps a checkbox that was never set blank, while a stored false is not empty
    // and goes on to show "No".
    if (value.isEmpty())
        return {};
    switch (field.kind) {
    case FieldKind::Select:
    case FieldKind::Person: {
        // An id whose option is gone shows as blank; the raw id is not displayed.
        const FieldOption* option = field.option(value.toText());
        return option ? option->label : QString();
    }
    case FieldKind::Multi:
        return optionLabels(field, value.toList());
    case FieldKind::Date: {
        // A stored text that is no date (a property whose type changed) shows as it is, not as some date.
        const QString date = calendarDate(value, clock);
        return date.isEmpty() ? value.toText() : dateLabel(date, true, clock);
    }
    case FieldKind::Timestamp:
        return value.isNumber() ? formatIt(qint64(value.toNumber()), u"d/M/yyyy"_s, clock) : value.toText();
    case FieldKind::Checkbox:
        return value.toBool() ? u"Sì"_s : u"No"_s;
    case FieldKind::Progress:
        // Rounds halves upward: one item done of eight is 0.125, so 12.5 + 0.5 floors to 13%.
        return numberText(std::floor(value.toNumber() * 100 + 0.5)) + u'%';
    default:
        return value.toText();
    }
}

QString numberText(double value) {
    if (value == 0)
        return u"0"_s; // also for -0
    // Uses the fewest digits that still read back as the same double, so 0.1 stays "0.1".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// A number is taken as an instant in milliseconds and any fraction is cut off; a valid date text
// is returned exactly as stored.
QString calendarDate(const FieldValue& value, const Clock& clock) {
    if (value.isNumber())
        return isoDate(qint64(value.toNumber()), clock);
    if (value.isText() && dateFromIso(value.toText()).isValid())
        return value.toText();
    return {};
}

} // namespace velaro
