#pragma once

#include "core/document/Card.h"
#include "core/query/FieldDef.h"
#include "core/time/Clock.h"

#include <QJsonValue>

#include <variant>

namespace velaro {

// The value a card holds in one field: nothing, a boolean, a number, a text or a list of texts (tag ids,
// multi-select option ids). Reading the stored JSON this way keeps the engine's rules in one place.
class FieldValue {
public:
    FieldValue() = default;
    FieldValue(bool value) : m_value(value) {}
    FieldValue(double value) : m_value(value) {}
    FieldValue(QString value) : m_value(std::move(value)) {}
    FieldValue(QStringList value) : m_value(std::move(value)) {}
    FieldValue(const char*) = delete; // would silently become a boolean

    // A JSON object is nothing a field can hold, so it reads as no value.
    static FieldValue fromJson(const QJsonValue& json);
    // The same for a stored property value, sharing its text or list.
    static FieldValue fromProperty(const PropertyValue& value);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isList() const { return std::holds_alternative<QStringList>(m_value); }

    // Null, the empty text and the empty list are empty; false and 0 are not.
    bool isEmpty() const;
    // Whether the value counts as checked: a boolean as it is, a number other than 0, any other non-empty value.
    bool toBool() const;
    // Null and blank texts are 0, booleans 1 or 0, numeric texts their number; anything else is NaN.
    double toNumber() const;
    // Numbers in their shortest form ("2.5", "3"), booleans "true"/"false", lists joined with ",".
    QString toText() const;
    // The list itself; any other non-empty value as a list of one, since a property whose type changed keeps
    // its stored value.
    QStringList toList() const;

    bool operator==(const FieldValue&) const = default;

private:
    std::variant<std::monostate, bool, double, QString, QStringList> m_value;
};

// Reads one field of many cards: the key is looked at once, not once per card.
class FieldReader {
public:
    explicit FieldReader(QStringView key);
    FieldValue read(const Card& card) const;

private:
    enum class Source {
        Title,
        Status,
        Owner,
        Priority,
        Type,
        Points,
        Sprint,
        Epic,
        Tags,
        StartDate,
        DueDate,
        Checklist,
        CreatedAt,
        UpdatedAt,
        Property,
        Nothing,
    };
    Source m_source = Source::Nothing;
    QString m_propertyId;
};

// The value a card stores for a field key; null for a key that names nothing.
FieldValue fieldValue(const Card& card, QStringView key);
// The text of a card's field as a table cell or CSV shows it; empty for an empty value.
QString displayText(const Card& card, const FieldDef& field, const Clock& clock = systemClock());

// A number in its shortest decimal form with a point, never in exponent form: "2.5", "3", "0.33".
QString numberText(double value);
// The local calendar date ("yyyy-MM-dd") of an instant, or a text that is a valid date; empty for anything else.
QString calendarDate(const FieldValue& value, const Clock& clock = systemClock());

} // namespace velaro
