#pragma once

#include "core/document/Card.h"

namespace velaro {

struct TodoList {
    QString id;
    QString name;
    QString icon;
    QString color;
    double order = 0;
    qint64 createdAt = 0;
    QJsonObject extra;

    bool operator==(const TodoList&) const = default;
};

struct Todo {
    QString id;
    QString title;
    QString notes;
    bool done = false;
    Nullable<qint64> doneAt;
    Nullable<QString> dueDate;
    Nullable<QString> myDay;
    Nullable<QString> priority; // high, medium, low
    Nullable<QString> listId;
    double order = 0;
    Nullable<QString> cardId;
    Nullable<QString> noteId;
    QList<ChecklistItem> subtasks;
    qint64 createdAt = 0;
    QJsonObject extra;

    // Compares by content, field by field, `extra` included.
    bool operator==(const Todo&) const = default;
};

} // namespace velaro
