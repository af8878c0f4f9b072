#pragma once

#include "core/document/Roadmap.h"
#include "core/time/Clock.h"

#include <QDate>

#include <span>

namespace velaro {

// A zoom level of the timeline: its scale and how far the visible range reaches beyond the dates shown.
struct ZoomScale {
    QStringView key;
    QStringView label;
    double pxPerDay;
    int daysBefore; // before the earliest date
    int daysAfter;  // after the latest date
};

std::span<const ZoomScale> zoomScales();
// The scale of a zoom key; an unknown key reads as `month`, the zoom of a new roadmap.
const ZoomScale& zoomScale(QStringView key);

// The calendar span the timeline shows, whole months (whole quarters at the start in `quarter` zoom).
struct TimelineRange {
    QString zoom;
    double pxPerDay = 0;
    QDate start;
    QDate end;

    qint64 days() const { return start.daysTo(end) + 1; }
    double innerWidth() const { return double(days()) * pxPerDay; }
    // The left edge of the date's column.
    double x(QDate date) const { return double(start.daysTo(date)) * pxPerDay; }
    // Where a marker standing on the date (today, a milestone) is drawn: the middle of its column.
    double markerX(QDate date) const { return x(date) + pxPerDay / 2; }
    // The day whose column holds the x (a double click on a lane).
    QDate dateAt(double x) const;

    bool operator==(const TimelineRange&) const = default;
};

// The range around today, every initiative's dates and every milestone, padded as the roadmap's zoom says.
// A date text that does not parse stands for today, as everywhere on the timeline.
TimelineRange timelineRange(const Roadmap& roadmap, const Clock& clock = systemClock());

// The day a date text stands for on the timeline: the date, or today when it does not parse.
QDate timelineDay(const QString& text, const Clock& clock = systemClock());

// The horizontal scroll that puts today at 30 % of the visible width.
double todayScrollX(const TimelineRange& range, double visibleWidth, const Clock& clock = systemClock());

struct HeaderCell {
    double x = 0;
    double width = 0;
    QString label;

    bool operator==(const HeaderCell&) const = default;
};

// The three series of header cells over a range; the zoom picks which two rows show.
struct TimelineHeader {
    QList<HeaderCell> months;   // one per month of the range
    QList<HeaderCell> weeks;    // one per week (from Monday) touching the range; the first may start left of it
    QList<HeaderCell> quarters; // one per quarter of the range, each running to the quarter's last day
    bool quarterZoom = false;

    const QList<HeaderCell>& topRow() const { return quarterZoom ? quarters : months; }
    const QList<HeaderCell>& bottomRow() const { return quarterZoom ? months : weeks; }
};

TimelineHeader timelineHeader(const TimelineRange& range);

} // namespace velaro
