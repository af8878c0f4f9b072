/*
 * Defines the timeline's horizontal scale: which days it spans, how wide a day is and which header
 * cells lie above it. timelineRange picks the scale from the roadmap's zoom, pads the dates and
 * widens them to whole months; the other functions convert between days and pixels with that
 * range. Date texts pass through timelineDay, so an unreadable one is treated alike in layout and
 * range.
 */
#include "core/roadmap/TimelineRange.h"

#include "core/util/Dates.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velaro {

namespace {

constexpr std::array<ZoomScale, 3> kZoomScales = {{
    {u"week", u"Settimane", 30, 15, 30},
    {u"month", u"Mesi", 7.5, 37, 75},
    {u"quarter", u"Trimestri", 2.6, 90, 180},
}};

QDate firstOfMonth(QDate date) {
    return QDate(date.year(), date.month(), 1);
}

QDate lastOfMonth(QDate date) {
    return QDate(date.year(), date.month(), date.daysInMonth());
}

// Integer division finds the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7, so 1 July.
QDate firstOfQuarter(QDate date) {
    return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
}

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

std::span<const ZoomScale> zoomScales() {
    return kZoomScales;
}

const ZoomScale& zoomScale(QStringView key) {
    for (const ZoomScale& scale : kZoomScales) {
        if (scale.key == key)
            return scale;
    }
    // The fallback depends on `month` being the second table entry.
    return kZoomScales[1];
}

QDate TimelineRange::dateAt(double x) const {
    // Flooring puts an x just left of the range on the day before its start; truncation would give
    // the start itself.
    return start.addDays(qint64(std::floor(x / pxPerDay)));
}

QDate timelineDay(const QString& text, const Clock& clock) {
    return parseDay(text, clock).date();
}

TimelineRange timelineRange(const Roadmap& roadmap, const Clock& clock) {
    // Dates are compared as days, not as texts: a text that does not parse stands for today and must not
    // hide a real date that sorts after it.
    QDate earliest = clock.today();
    // Starting both bounds at today keeps today inside the range, even for a roadmap without
    // dates.
    QDate latest = earliest;
    const auto include = [&](const QString& text) {
        const QDate day = timelineDay(text, clock);
        earliest = std::min(earliest, day);
        latest = std::max(latest, day);
    };
    for (const Initiative& item : roadmap.items) {
        include(item.start);
        include(item.end);
    }
    for (const Milestone& milestone : roadmap.milestones) {
        include(milestone.date);
    }

    const ZoomScale& scale = zoomScale(roadmap.zoom);
    TimelineRange range;
    range.zoom = scale.key.toString();
    range.pxPerDay = scale.pxPerDay;
    // At `month` zoom, 20 March 2025 less 37 days is 11 February, so the range starts on 1
    // February; `quarter` zoom goes on to the quarter's first day.
    range.start = firstOfMonth(earliest.addDays(-scale.daysBefore));
    if (scale.key == u"quarter")
        range.start = firstOfQuarter(range.start);
    range.end = lastOfMonth(latest.addDays(scale.daysAfter));
    return range;
}

double todayScrollX(const TimelineRange& range, double visibleWidth, const Clock& clock) {
    // With today at 450 and 1000 px visible the result is 150; near the left edge it is held at 0.
    return std::max(0.0, range.x(clock.today()) - 0.3 * visibleWidth);
}

TimelineHeader timelineHeader(const TimelineRange& range) {
    TimelineHeader header;
    header.quarterZoom = range.zoom == u"quarter";
    const QString monthPattern = header.quarterZoom      ? QStringLiteral("MMM")
                                 : range.zoom == u"week" ? QStringLiteral("MMMM yyyy")
                                                         : QStringLiteral("MMM yyyy");
    const auto cell = [&](QDate from, QDate to, const QString& label) {
        return HeaderCell{range.x(from), double(from.daysTo(to) + 1) * range.pxPerDay, label};
    };

    // Stepping from the first of a month keeps addMonths from shortening the day, as it would from
    // the 31st.
    for (QDate month = firstOfMonth(range.start); month <= range.end; month = month.addMonths(1)) {
        header.months.append(cell(month, lastOfMonth(month), capitalised(formatIt(month, monthPattern))));
    }

    // Begins on the Monday on or before the start, so the first cell's x can be negative; the last
    // cell may run past the end.
    for (QDate monday = startOfWeek(range.start); monday <= range.end; monday = monday.addDays(7)) {
        QString label = QStringLiteral("S%1").arg(isoWeekNumber(monday));
        if (range.zoom == u"week")
            label += QStringLiteral(" · ") + formatIt(monday, QStringLiteral("d/M"));
        header.weeks.append(cell(monday, monday.addDays(6), label));
    }

    for (QDate quarter = firstOfQuarter(range.start); quarter <= range.end; quarter = quarter.addMonths(3)) {
        const QDate last = quarter.addMonths(3).addDays(-1);
        const QString label = QStringLiteral("Q%1 %2").arg((quarter.month() - 1) / 3 + 1).arg(quarter.year());
        // Other zooms can start in mid-quarter, so the first cell is cut at the range's left edge;
        // the right side is not cut.
        header.quarters.append(cell(std::max(quarter, range.start), last, label));
    }
    return header;
}

} // namespace velaro
