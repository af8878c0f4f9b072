/*
 * Holds a board as plain value records: a Board owns its columns, tags, properties, card templates
 * and views by value, and its lookup methods take string ids. Each struct keeps JSON members it
 * has no field for in extra, which the JSON code fills on reading and writes back on saving. The
 * initial values given here double as the defaults for members that are absent from the JSON.
 */
#pragma once

#include "core/document/Record.h"

#include <QMap>

namespace velaro {

struct Column {
    QString id;
    QString name;
    QString color;
    // A stored category that is missing or not a string leaves this value in place.
    QString category = QStringLiteral("todo");
    // Unset is written as null, unlike an unset groupBy or archived, which is left out of the
    // JSON.
    Nullable<double> wipLimit;
    QJsonObject extra;

    bool operator==(const Column&) const = default;
};

// A tag of a board, or an option of a select / multi-select property.
struct ChoiceOption {
    QString id;
    QString value;
    QString color;
    QJsonObject extra;

    bool operator==(const ChoiceOption&) const = default;
};

struct PropertyDef {
    QString id;
    QString name;
    QString type = QStringLiteral("text");
    QList<ChoiceOption> options;
    QJsonObject extra;

    bool operator==(const PropertyDef&) const = default;
};

struct CardTemplate {
    QString id;
    QString name;
    QString icon;
    QString title;
    Nullable<QString> type;
    Nullable<QString> priority;
    QString description;
    QStringList checklist; // texts, each becomes an unchecked checklist entry
    QStringList tags;
    QJsonObject extra;

    bool operator==(const CardTemplate&) const = default;
};

struct ViewFilter {
    QString id;
    QString field;
    QString op;
    QStringList values;
    QJsonObject extra;

    bool operator==(const ViewFilter&) const = default;
};

struct ViewSort {
    QString key = QStringLiteral("manual"); // `manual` (card rank) or a field key
    bool desc = false;
    QJsonObject extra;

    bool operator==(const ViewSort&) const = default;
};

struct BoardView {
    QString id;
    QString name;
    QString type;                   // kanban, table, calendar, gallery
    // A stored null also reads as unset, so the member disappears at the next save.
    std::optional<QString> groupBy; // absent when never set
    ViewSort sort;
    QList<ViewFilter> filters;
    QString filterMode = QStringLiteral("and");
    QStringList hiddenGroups;
    QStringList collapsedGroups;
    QStringList visibleFields;
    QMap<QString, double> columnWidths;
    QMap<QString, QString> calculations;
    QString columnMetric = QStringLiteral("count");
    QString dateField = QStringLiteral("dueDate");
    std::optional<bool> hideDone; // absent unless set
    QJsonObject extra;

    bool operator==(const BoardView&) const = default;
};

struct Board {
    QString id;
    Nullable<QString> workstreamId;
    QString title;
    QString icon;
    QString description;
    QString color = QStringLiteral("periwinkle");
    bool favorite = false;
    bool scrumEnabled = false;
    QList<Column> statuses;
    QList<ChoiceOption> tags;
    QList<PropertyDef> properties;
    QList<CardTemplate> cardTemplates;
    QList<BoardView> views;
    // Zero holds only for a Board built in code: reading JSON starts both times at the current
    // moment.
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<bool> archived; // absent unless set
    QJsonObject extra;

    // Compares extra and list order too, so the same columns in another order make two boards
    // unequal.
    bool operator==(const Board&) const = default;

    const Column* column(const QString& columnId) const;
    const PropertyDef* property(const QString& propertyId) const;
    const ChoiceOption* tag(const QString& tagId) const;
    const BoardView* view(const QString& viewId) const;
};

} // namespace velaro
