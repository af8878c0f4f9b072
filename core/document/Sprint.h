/*
 * A sprint as a plain value tied to its board by id; null in `closedAt` and the two point totals
 * stays distinct from zero.
 */
#pragma once

#include "core/document/Record.h"

namespace velaro {

struct Sprint {
    QString id;
    QString boardId;
    QString name;
    QString goal;
    QString startDate;
    QString endDate;
    QString state = QStringLiteral("planned"); // planned, active, closed
    qint64 createdAt = 0;
    Nullable<qint64> closedAt;
    Nullable<double> committedPoints;
    Nullable<double> completedPoints;
    QJsonObject extra;

    bool operator==(const Sprint&) const = default;
};

} // namespace velaro
