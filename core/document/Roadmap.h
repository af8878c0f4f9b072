/*
 * Value types for a roadmap, which is one record of the workspace document and holds its lanes,
 * initiatives and milestones by value. Because records are immutable once shared, changing a
 * single lane or initiative means storing a new Roadmap.
 */
#pragma once

#include "core/document/Record.h"

namespace velaro {

struct Lane {
    QString id;
    QString name;
    QString color;
    Nullable<QString> workstreamId;
    QJsonObject extra;

    bool operator==(const Lane&) const = default;
};

struct Initiative {
    QString id;
    QString title;
    QString description;
    // The id of a lane in the same roadmap's `lanes`, held as plain text, so removing a lane does
    // not by itself touch the initiatives that name it.
    QString laneId;
    QString start;
    QString end;
    QString status = QStringLiteral("planned");
    QString horizon = QStringLiteral("next");
    Nullable<QString> ownerId;
    Nullable<QString> color; // null = the lane's colour
    double progress = 0;
    bool autoProgress = true;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    QJsonObject extra;

    bool operator==(const Initiative&) const = default;
};

struct Milestone {
    QString id;
    QString title;
    QString date;
    QString color;
    QJsonObject extra;

    bool operator==(const Milestone&) const = default;
};

struct Roadmap {
    QString id;
    QString title;
    QString icon;
    QString description;
    Nullable<QString> workstreamId;
    QList<Lane> lanes;
    QList<Initiative> items;
    QList<Milestone> milestones;
    QString zoom = QStringLiteral("month");    // week, month, quarter
    QString view = QStringLiteral("timeline"); // timeline, horizons
    std::optional<bool> favorite;              // absent unless set
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    QJsonObject extra;

    // Compares the nested lists element by element, `extra` included.
    bool operator==(const Roadmap&) const = default;
};

} // namespace velaro
