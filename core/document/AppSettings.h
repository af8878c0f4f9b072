#pragma once

#include "core/document/Record.h"

namespace velaro {

struct AppSettings {
    QString theme = QStringLiteral("system"); // system, light, dark
    QString userName;
    bool onboarded = false;
    Nullable<QString> lastBackup;
    QString density = QStringLiteral("comfortable"); // comfortable, compact
    QJsonObject extra;                               // settings keys of other versions pass through

    bool operator==(const AppSettings&) const = default;
};

} // namespace velaro
