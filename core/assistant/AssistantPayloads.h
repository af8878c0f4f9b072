#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/time/Clock.h"

#include <QJsonObject>
#include <QStringView>

#include <span>

namespace velaro {

// The day's briefing request: today's todos, my cards in progress, blocked and soon-due cards, active sprints and
// the latest notes. Fields without a value are left out.
QJsonObject briefingPayload(const WorkspaceDocument& doc, const Clock& clock = systemClock());

struct ReportPeriod {
    int days;
    QStringView label;
};

// The periods a status report covers, the first being the default.
std::span<const ReportPeriod> reportPeriods();

// A status report request for one workstream over the last `days` days (one of reportPeriods()).
QJsonObject reportPayload(const WorkspaceDocument& doc, const QString& workstreamId, int days,
                          const Clock& clock = systemClock());

} // namespace velaro
