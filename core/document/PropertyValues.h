#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <variant>

namespace velaro {

// What a card stores for one property. The kinds the app writes are held as they are, so a text or a list of
// option ids shares its buffer with whoever reads it; anything else (an object, an array holding more than texts,
// as a peer or a newer version may store) is kept as JSON so a load and a save never change it.
using PropertyValue = std::variant<std::monostate, bool, double, QString, QStringList, QJsonValue>;

// The value as JSON: a list as an array of texts, null as null.
QJsonValue toJson(const PropertyValue& value);

// A card's property values by property id: entries kept sorted by id in the order of QString's operator<, the
// order a JSON object of the same members lists them in. Far smaller than a QJsonObject per card.
class PropertyValues {
public:
    struct Entry {
        QString id;
        PropertyValue value;

        bool operator==(const Entry&) const = default;
    };

    PropertyValues() = default;
    // As a JSON object literal: a later duplicate id wins.
    PropertyValues(std::initializer_list<std::pair<QString, QJsonValue>> values);
    // Sorted again: an object from QJsonDocument's parser lists ids beyond the basic plane in another order.
    explicit PropertyValues(const QJsonObject& object);
    // Entries in any order, ids possibly repeated: sorted once, the last of equal ids kept (as inserting one after
    // the other into a JSON object would).
    static PropertyValues fromEntries(QList<Entry> entries);

    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(QStringView id) const { return find(id) != nullptr; }
    // The stored value, or null when the card holds none for the id.
    const PropertyValue* find(QStringView id) const;
    // As JSON; undefined when absent.
    QJsonValue value(QStringView id) const;

    // Like QJsonObject::insert: an undefined value removes the id. The value is kept in its compact form: an array
    // of texts as a list, every number as a double (the writer writes numbers from their double anyway).
    void insert(const QString& id, const QJsonValue& value);
    void remove(QStringView id);

    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    QJsonObject toJsonObject() const;

    bool operator==(const PropertyValues&) const = default;

private:
    QList<Entry>::const_iterator lowerBound(QStringView id) const;

    QList<Entry> m_entries;
};

} // namespace velaro
