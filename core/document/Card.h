/*
 * Plain value types for a board card and the entries nested in it, compared field by field,
 * `extra` included. The schemas in DocumentJson.cpp tie each member except `extra` to a JSON name;
 * members with other names are kept in `extra` and written back after the known ones.
 */
#pragma once

#include "core/document/CompactText.h"
#include "core/document/PropertyValues.h"
#include "core/document/Record.h"

namespace velaro {

// A card checklist entry or a todo subtask.
struct ChecklistItem {
    QString id;
    QString text;
    bool done = false;
    QJsonObject extra;

    bool operator==(const ChecklistItem&) const = default;
};

struct CardComment {
    QString id;
    QString text;
    qint64 createdAt = 0;
    QJsonObject extra;

    bool operator==(const CardComment&) const = default;
};

struct ActivityEntry {
    // Stays 0 when the JSON has no "at": the reader's time default covers only `createdAt` and
    // `updatedAt`.
    qint64 at = 0;
    QString text;
    QJsonObject extra;

    bool operator==(const ActivityEntry&) const = default;
};

struct Card {
    QString id;
    QString boardId;
    QString title;
    QString icon;
    QString status;
    double rank = 0;
    Nullable<QString> ownerId;
    Nullable<QString> priority;
    Nullable<QString> type;
    Nullable<double> points;
    Nullable<QString> sprintId;
    Nullable<QString> epicId;
    QStringList tags;
    Nullable<QString> startDate;
    Nullable<QString> dueDate;
    CompactText description; // rich-text HTML
    QList<ChecklistItem> checklist;
    QList<CardComment> comments;
    QList<ActivityEntry> activity;
    PropertyValues props; // property id -> value whose JSON type depends on the property kind
    QString waitingFor;
    Nullable<qint64> completedAt;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<bool> archived; // absent unless set
    QJsonObject extra;

    bool operator==(const Card&) const = default;

    // Unset and false both count as not archived, yet they compare unequal and only false is
    // written out.
    bool isArchived() const { return archived.value_or(false); }
};

} // namespace velaro
