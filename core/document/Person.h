#pragma once

#include "core/document/Record.h"

namespace velaro {

struct Person {
    QString id;
    QString name;
    QString role;
    QString email;
    QString color;
    std::optional<bool> isMe;      // absent unless set
    std::optional<QString> userId; // absent unless made from a team member
    qint64 createdAt = 0;
    QJsonObject extra;

    bool operator==(const Person&) const = default;
};

} // namespace velaro
