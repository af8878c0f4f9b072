#pragma once

#include "core/document/WorkspaceDocument.h"

#include <QStringView>

#include <optional>

namespace velaro {

// Names the group of cards without a value and, in a filter, the choice "(vuoto)".
inline constexpr QStringView kNoValueKey = u"__none";

// What a field holds; it decides operators, sorting, calculations and rendering.
enum class FieldKind {
    Title,
    Text,
    Number,
    Select,
    Person,
    Multi,
    Date,
    Timestamp,
    Checkbox,
    Progress,
    Url,
    Email,
    Phone
};

// "title", "multi", ...: the kind's name as views and menus know it.
QString fieldKindName(FieldKind kind);
// The kind of a custom property of that type (`multiSelect` is `multi`). A type this version does not know is
// read as text, so its values still show, filter and export.
FieldKind propertyFieldKind(QStringView propertyType);

// A value a field can take, as offered by pickers and used as a group.
struct FieldOption {
    QString id; // the stored value that selects it
    QString label;
    QString color;
    QString icon; // empty when none

    bool operator==(const FieldOption&) const = default;
};

// One field a board offers to its views; built afresh from the board and the document.
struct FieldDef {
    QString key; // a fixed word, or `p:{propertyId}` for a custom property
    QString label;
    FieldKind kind = FieldKind::Text;
    bool groupable = false;
    QList<FieldOption> options;      // empty for fields without options
    std::optional<PropertyDef> prop; // the custom property behind the field

    bool operator==(const FieldDef&) const = default;

    // Position of the option with that id, or -1.
    qsizetype optionIndex(const QString& id) const;
    const FieldOption* option(const QString& id) const;
};

// The built-in fields in their fixed order, then the board's custom properties in board order.
QList<FieldDef> boardFields(const Board& board, const WorkspaceDocument& doc);
const FieldDef* findField(const QList<FieldDef>& fields, QStringView key);

} // namespace velaro
