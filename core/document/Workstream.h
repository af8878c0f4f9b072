/*
 * A workstream as a plain value record; two are equal only when every field matches, the unknown
 * members kept in `extra` included.
 */
#pragma once

#include "core/document/Record.h"

namespace velaro {

struct Workstream {
    QString id;
    QString name;
    QString icon;
    QString color;
    QString description;
    Nullable<QString> ownerId;
    QString role = QStringLiteral("owner");
    QString status = QStringLiteral("attivo");
    double order = 0;
    std::optional<bool> collapsed; // absent unless set
    qint64 createdAt = 0;
    QJsonObject extra;

    bool operator==(const Workstream&) const = default;
};

} // namespace velaro
