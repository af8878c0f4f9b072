#pragma once

#include "core/document/CompactText.h"
#include "core/document/Record.h"

#include <QJsonArray>

namespace velaro {

struct Note {
    QString id;
    QString title;
    CompactText content; // rich-text HTML
    QString kind = QStringLiteral("note");
    Nullable<QString> workstreamId;
    Nullable<QString> boardId;
    QStringList participants;
    Nullable<QString> meetingAt; // ISO 8601 instant in UTC
    QJsonArray tags;             // always written; nothing fills it yet
    bool pinned = false;
    std::optional<bool> isPrivate; // JSON `private`; absent unless set in a team workspace
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<bool> archived; // absent unless set
    QJsonObject extra;

    bool operator==(const Note&) const = default;
};

} // namespace velaro
