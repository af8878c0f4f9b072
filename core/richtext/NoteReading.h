#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velaro {

struct TaskItem {
    QString text; // the item's own text, without the lists nested in it, trimmed
    bool checked = false;

    bool operator==(const TaskItem&) const = default;
};

// Every task item of the HTML in document order, nested items as entries of their own; items without text are
// left out.
QList<TaskItem> extractTaskItems(const QString& html);

// The texts of the list items under the first "Decisioni" heading (h2 or h3, any case) up to the next h2 or h3.
QStringList decisionsOfNote(const QString& html);

} // namespace velaro
