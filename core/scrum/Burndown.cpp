/*
 * Turns a sprint's cards into a burndown in three stages, each fed by the result of the one
 * before. The first weighs the cards and works out, day by day, the ideal and the actual remaining
 * work; the second maps those values to coordinates, labels and tooltips; the third writes the
 * shapes out as SVG. Only the first stage reads the document and the clock, so the later two
 * depend on their arguments alone. Days without an actual value are left out of the actual line,
 * its area and its dots.
 */
#include "core/scrum/Burndown.h"

#include "core/domain/Vocabularies.h"
#include "core/util/Dates.h"

#include <algorithm>
#include <cmath>

namespace velaro {

namespace {

// Margins around the plot: the left one holds the grid values, the bottom one the day labels. A
// chart 200 high gets a plot 162 high, from y 12 down to y 174.
constexpr double kLeft = 34;
constexpr double kRight = 12;
constexpr double kTop = 12;
constexpr double kBottom = 26;
// Sets the spacing of the labels; the last day gets one even when it falls off that spacing.
constexpr qsizetype kMaxDayLabels = 8;

// A sprint card that counts: its weight, and the local day it was completed on while it stands in a done
// column (an invalid date otherwise: it never lowers the line).
struct WeightedCard {
    // Stays 1 when cards are counted; when points are the measure it becomes the card's points, 0
    // for a card without any.
    double weight = 1;
    QDate completedOn;
};

struct SprintWork {
    QList<WeightedCard> cards;
    bool byPoints = false; // some card has points: the measure is points, else cards
};

// When the board is not found no card gets a completion day, so the actual line stays at the
// total.
SprintWork sprintWork(const WorkspaceDocument& doc, const Sprint& sprint, const Clock& clock) {
    const Ptr<Board> board = findBoard(doc, sprint.boardId);
    RecordList<Card> cards;
    // An archived card leaves the sprint's total too, not just its completed part.
    for (const Ptr<Card>& card : doc.cards) {
        if (card->sprintId == sprint.id && !card->isArchived())
            cards.append(card);
    }
    SprintWork work;
    // Decided over the whole set before weighing, because one card with points changes the weight
    // of all the others. Cards with 5, 3 and no points give a total of 8 points; with no points
    // anywhere the same three give a total of 3 cards.
    work.byPoints =
        std::any_of(cards.cbegin(), cards.cend(), [](const Ptr<Card>& c) { return c->points.value_or(0) > 0; });
    work.cards.reserve(cards.size());
    for (const Ptr<Card>& card : cards) {
        WeightedCard entry;
        if (work.byPoints)
            entry.weight = card->points.value_or(0);
        // Both the done column and the timestamp are required: a card moved back out of done
        // counts as remaining on every day, even if it still has a completion time. The day is
        // taken in the clock's time zone, to be comparable with the sprint days and today.
        if (board && isDoneStatus(*board, card->status) && card->completedAt)
            entry.completedOn = QDateTime::fromMSecsSinceEpoch(*card->completedAt, clock.timeZone()).date();
        work.cards.append(entry);
    }
    return work;
}

} // namespace

BurndownSeries burndownSeries(const WorkspaceDocument& doc, const Sprint& sprint, const Clock& clock) {
    const SprintWork work = sprintWork(doc, sprint, clock);
    const QList<WeightedCard>& cards = work.cards;

    BurndownSeries series;
    series.unit = work.byPoints ? QStringLiteral("pt") : QStringLiteral("card");
    for (const WeightedCard& card : cards) {
        series.total += card.weight;
    }

    const QDate first = parseDay(sprint.startDate, clock).date();
    const QDate last = parseDay(sprint.endDate, clock).date();
    const qint64 span = first.daysTo(last);
    const int direction = span < 0 ? -1 : 1; // an end before the start runs the days backwards
    const qint64 n = std::abs(span) + 1;
    // The ideal line falls over the gaps between days, one fewer than the days: 11 days and a
    // total of 20 give 20 on the first, 10 on the sixth and 0 on the last. The minimum of 1 avoids
    // dividing by zero in a one-day sprint, whose single point stays at the total.
    const double s = double(std::max<qint64>(1, n - 1));
    const QDate today = clock.today();

    series.points.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        const QDate day = first.addDays(i * direction);
        BurndownPoint point;
        point.key = isoDate(day);
        point.ideal = series.total - series.total * double(i) / s;
        // Later days keep no actual value, which is how the chart knows where to stop the line.
        // Work completed before the first day already lowers the first point.
        if (day <= today) {
            double completed = 0;
            for (const WeightedCard& card : cards) {
                if (card.completedOn.isValid() && card.completedOn <= day)
                    completed += card.weight;
            }
            point.actual = std::max(0.0, series.total - completed);
        }
        // Stays unset when today is outside the sprint, and then no today line is drawn.
        if (day == today)
            series.todayIndex = i;
        series.points.append(point);
    }
    return series;
}

BurndownChart burndownChart(const BurndownSeries& series, double height) {
    BurndownChart chart;
    chart.height = height;
    const double plotWidth = BurndownChart::kWidth - kLeft - kRight;
    const double plotHeight = height - kTop - kBottom;
    chart.plot = QRectF(kLeft, kTop, plotWidth, plotHeight);
    // At least 1, so that y can divide by it when the sprint has no cards or no weight.
    chart.maxY = std::max(1.0, series.total);

    const qsizetype n = series.points.size();
    const double steps = double(std::max<qsizetype>(1, n - 1));
    const auto x = [&](qsizetype i) { return kLeft + plotWidth * double(i) / steps; };
    // SVG y grows downwards, so the value is subtracted from the bottom edge: 0 lands on the
    // bottom of the plot and maxY on its top.
    const auto y = [&](double value) { return kTop + plotHeight - plotHeight * value / chart.maxY; };

    // The middle line is half the maximum rounded to a whole number, halves upwards: a maximum of
    // 13 gives 7.
    for (const double value : {0.0, std::floor(chart.maxY / 2 + 0.5), chart.maxY}) {
        chart.grid.append({value, y(value), {QPointF(26, y(value) + 4), chartNumber(value)}});
    }

    // Rounded up: 14 days give a step of 2, so labels fall on indexes 0, 2, 4 and so on to 12,
    // plus the last, 13. An empty series gives a step of 0, but the loop then never runs the
    // modulo.
    const qsizetype every = (n + kMaxDayLabels - 1) / kMaxDayLabels;
    for (qsizetype i = 0; i < n; ++i) {
        if (i % every == 0 || i == n - 1)
            chart.dayLabels.append(
                {QPointF(x(i), height - 6), formatIt(dateFromIso(series.points[i].key), QStringLiteral("d/M"))});
    }

    if (series.todayIndex)
        chart.todayLine = QLineF(x(*series.todayIndex), kTop, x(*series.todayIndex), kTop + plotHeight);

    // Indexes of the first and last day with an actual value, needed to drop the area's corners
    // straight below the ends of the line.
    qsizetype firstActual = -1;
    qsizetype lastActual = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const BurndownPoint& point = series.points[i];
        chart.ideal.append(QPointF(x(i), y(point.ideal)));
        if (!point.actual)
            continue;
        if (firstActual < 0)
            firstActual = i;
        lastActual = i;
        const QPointF at(x(i), y(*point.actual));
        chart.actual.append(at);
        chart.dots.append({at, QStringLiteral("%1: %2 %3 rimanenti")
                                   .arg(formatIt(dateFromIso(point.key), QStringLiteral("d MMM")),
                                        chartNumber(*point.actual), series.unit)});
    }
    if (!chart.actual.isEmpty()) {
        // Past days form one run: the first days of a sprint, or the last ones when its days run backwards.
        chart.area = chart.actual;
        // The corners go last day first, continuing from where the line ends; swapped, the outline
        // would cross itself.
        chart.area.append(QPointF(x(lastActual), y(0)));
        chart.area.append(QPointF(x(firstActual), y(0)));
    }
    return chart;
}

// Later elements cover earlier ones in SVG, so the order here is the stacking order: grid and
// labels at the bottom, then the today line and the ideal line, with the actual work on top.
QString burndownSvg(const BurndownChart& chart, const ChartTheme& theme) {
    const ColorTones& stone = colorTones(u"stone", theme.dark);
    const ColorTones& periwinkle = colorTones(u"periwinkle", theme.dark);
    const ColorTones& rose = colorTones(u"rose", theme.dark);
    const double right = chart.plot.right();

    SvgBuilder svg(BurndownChart::kWidth, chart.height, QStringLiteral("Burndown dello sprint"));
    for (const BurndownGridLine& line : chart.grid) {
        svg.add(u"line", QList<SvgAttribute>{{QStringLiteral("x1"), svgNumber(chart.plot.left())},
                                             {QStringLiteral("y1"), svgNumber(line.y)},
                                             {QStringLiteral("x2"), svgNumber(right)},
                                             {QStringLiteral("y2"), svgNumber(line.y)},
                                             {QStringLiteral("stroke-width"), QStringLiteral("1")}} +
                             svgPaint(u"stroke", theme.line));
    }
    const auto label = [&](const ChartText& text, QStringView anchor) {
        svg.add(u"text",
                QList<SvgAttribute>{{QStringLiteral("x"), svgNumber(text.at.x())},
                                    {QStringLiteral("y"), svgNumber(text.at.y())},
                                    {QStringLiteral("text-anchor"), anchor.toString()},
                                    {QStringLiteral("font-size"), QStringLiteral("10.5")}} +
                    svgPaint(u"fill", theme.faintInk),
                {}, text.text);
    };
    // Anchored at their end, so numbers of different lengths line up on the right, just short of
    // the plot.
    for (const BurndownGridLine& line : chart.grid) {
        label(line.label, u"end");
    }
    for (const ChartText& day : chart.dayLabels) {
        label(day, u"middle");
    }
    if (chart.todayLine) {
        svg.add(u"line", QList<SvgAttribute>{{QStringLiteral("x1"), svgNumber(chart.todayLine->x1())},
                                             {QStringLiteral("y1"), svgNumber(chart.todayLine->y1())},
                                             {QStringLiteral("x2"), svgNumber(chart.todayLine->x2())},
                                             {QStringLiteral("y2"), svgNumber(chart.todayLine->y2())},
                                             {QStringLiteral("stroke-width"), QStringLiteral("1.5")},
                                             {QStringLiteral("stroke-dasharray"), QStringLiteral("2 3")}} +
                             svgPaint(u"stroke", rose.strong));
    }
    svg.add(u"polyline", QList<SvgAttribute>{{QStringLiteral("points"), svgPoints(chart.ideal)},
                                             {QStringLiteral("fill"), QStringLiteral("none")},
                                             {QStringLiteral("stroke-width"), QStringLiteral("1.5")},
                                             {QStringLiteral("stroke-dasharray"), QStringLiteral("4 4")}} +
                             svgPaint(u"stroke", stone.strong));
    // Empty when no sprint day has come yet; only the ideal line is drawn then.
    if (!chart.actual.isEmpty()) {
        svg.add(u"polygon", QList<SvgAttribute>{{QStringLiteral("points"), svgPoints(chart.area)}} +
                                svgPaint(u"fill", periwinkle.background, 0.45));
        svg.add(u"polyline", QList<SvgAttribute>{{QStringLiteral("points"), svgPoints(chart.actual)},
                                                 {QStringLiteral("fill"), QStringLiteral("none")},
                                                 {QStringLiteral("stroke-width"), QStringLiteral("2.5")},
                                                 {QStringLiteral("stroke-linejoin"), QStringLiteral("round")},
                                                 {QStringLiteral("stroke-linecap"), QStringLiteral("round")}} +
                                 svgPaint(u"stroke", periwinkle.strong));
        // Filled with the surface colour, so each dot hides the line beneath it and reads as a
        // ring. The tooltip belongs to the circle, not to the line.
        for (const BurndownDot& dot : chart.dots) {
            svg.add(u"circle",
                    QList<SvgAttribute>{{QStringLiteral("cx"), svgNumber(dot.at.x())},
                                        {QStringLiteral("cy"), svgNumber(dot.at.y())},
                                        {QStringLiteral("r"), QStringLiteral("3")},
                                        {QStringLiteral("stroke-width"), QStringLiteral("2")}} +
                        svgPaint(u"fill", theme.surface) + svgPaint(u"stroke", periwinkle.strong),
                    dot.tooltip);
        }
    }
    return svg.finish();
}

} // namespace velaro
