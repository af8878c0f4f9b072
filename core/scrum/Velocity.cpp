/*
 * Turns a board's closed sprints into a bar chart of committed against completed points, and into
 * an average. velocityChart computes the whole geometry and the texts in chart units; velocitySvg
 * only adds colours and writes them out. Both velocityChart and averageVelocity take the tail of
 * the list from closedSprints, which is sorted oldest first, so the tail holds the latest sprints.
 * They differ on a missing completed figure: the chart draws it as 0, the average leaves the
 * sprint out.
 */
#include "core/scrum/Velocity.h"

#include "core/domain/Vocabularies.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace velaro {

namespace {

constexpr qsizetype kChartedSprints = 6;
constexpr qsizetype kAveragedSprints = 3;
// The plot starts at x 10, so 280 leaves a margin of 10 on both sides of the 300 wide box.
constexpr double kPlotWidth = 280;
// A bar of the largest value reaches from the baseline at 100 up to y 14, which leaves room for
// its figure.
constexpr double kBarAreaHeight = 86;
constexpr double kBaseline = 100;

// The board's closed sprints, oldest end first; equal ends keep their document order.
RecordList<Sprint> closedSprints(const WorkspaceDocument& doc, const QString& boardId) {
    RecordList<Sprint> sprints;
    for (const Ptr<Sprint>& sprint : doc.sprints) {
        if (sprint->boardId == boardId && sprint->state == QLatin1String("closed"))
            sprints.append(sprint);
    }
    std::stable_sort(sprints.begin(), sprints.end(),
                     [](const Ptr<Sprint>& a, const Ptr<Sprint>& b) { return a->endDate < b->endDate; });
    return sprints;
}

} // namespace

VelocityChart velocityChart(const WorkspaceDocument& doc, const QString& boardId) {
    RecordList<Sprint> sprints = closedSprints(doc, boardId);
    if (sprints.size() > kChartedSprints)
        sprints = sprints.sliced(sprints.size() - kChartedSprints);

    VelocityChart chart;
    if (sprints.isEmpty())
        return chart;

    for (const Ptr<Sprint>& sprint : sprints) {
        // maxValue starts at 1, so sprints that recorded only zeros do not lead to a division by
        // zero below.
        chart.maxValue =
            std::max({chart.maxValue, sprint->committedPoints.value_or(0), sprint->completedPoints.value_or(0)});
    }
    const double k = double(sprints.size());
    chart.slot = kPlotWidth / k;
    // Dividing the slot by 2.4 leaves space around the pair of bars. Six sprints give slots of
    // about 46.7 and bars of about 19.4; three would give about 38.9, which is capped at 34.
    chart.barWidth = std::min(34.0, kPlotWidth / k / 2.4);
    const double w = chart.barWidth;

    for (qsizetype j = 0; j < sprints.size(); ++j) {
        const Sprint& sprint = *sprints[j];
        // A closed sprint always records both figures; one that lacks them (older data) charts and reads 0.
        const double committed = sprint.committedPoints.value_or(0);
        const double completed = sprint.completedPoints.value_or(0);
        // Centre of slot j: with four sprints the slots are 70 wide and the centres lie at 45,
        // 115, 185 and 255.
        const double c = 10 + chart.slot * double(j) + chart.slot / 2;
        // Both heights share one scale, so bars compare across sprints: with maxValue 40, 20
        // points give a height of 43.
        const double hc = committed / chart.maxValue * kBarAreaHeight;
        const double hd = completed / chart.maxValue * kBarAreaHeight;

        VelocityColumn column;
        column.sprintId = sprint.id;
        // SVG y grows downwards, so a bar's top is the baseline minus its height. The 1 unit kept
        // on each side of the centre separates the pair by 2.
        column.committed = {QRectF(c - w - 1, kBaseline - hc, w, hc),
                            QStringLiteral("%1: %2 pt impegnati").arg(sprint.name, chartNumber(committed))};
        column.completed = {QRectF(c + 1, kBaseline - hd, w, hd),
                            QStringLiteral("%1: %2 pt completati").arg(sprint.name, chartNumber(completed))};
        column.name = {QPointF(c, 114), velocitySprintLabel(sprint.name)};
        // 96 is 4 units above the baseline, so the figure stays 4 units above its bar at any
        // height, including 0.
        column.completedFigure = {QPointF(c + 1 + w / 2, 96 - hd), chartNumber(completed)};
        chart.columns.append(column);
    }
    return chart;
}

QString velocityEmptyText() {
    return QStringLiteral("La velocity appare dopo il primo sprint chiuso.");
}

QString velocitySvg(const VelocityChart& chart, const ChartTheme& theme) {
    if (chart.columns.isEmpty())
        return {};
    const ColorTones& lilac = colorTones(u"lilac", theme.dark);
    const ColorTones& teal = colorTones(u"teal", theme.dark);

    SvgBuilder svg(VelocityChart::kWidth, VelocityChart::kHeight, QStringLiteral("Velocity degli ultimi sprint"));
    const auto bar = [&](const VelocityBar& bar, QStringView color) {
        // svgPaint returns a list because a colour with an alpha needs a second attribute for its
        // opacity.
        svg.add(u"rect",
                QList<SvgAttribute>{{QStringLiteral("x"), svgNumber(bar.rect.x())},
                                    {QStringLiteral("y"), svgNumber(bar.rect.y())},
                                    {QStringLiteral("width"), svgNumber(bar.rect.width())},
                                    {QStringLiteral("height"), svgNumber(bar.rect.height())},
                                    {QStringLiteral("rx"), QStringLiteral("3")}} +
                    svgPaint(u"fill", color),
                bar.tooltip);
    };
    const auto text = [&](const ChartText& text, QStringView size, QStringView weight, QStringView color) {
        svg.add(u"text",
                QList<SvgAttribute>{{QStringLiteral("x"), svgNumber(text.at.x())},
                                    {QStringLiteral("y"), svgNumber(text.at.y())},
                                    {QStringLiteral("text-anchor"), QStringLiteral("middle")},
                                    {QStringLiteral("font-size"), size.toString()},
                                    {QStringLiteral("font-weight"), weight.toString()}} +
                    svgPaint(u"fill", color),
                {}, text.text);
    };
    for (const VelocityColumn& column : chart.columns) {
        bar(column.committed, lilac.background);
        bar(column.completed, teal.strong);
        text(column.name, u"10", u"400", theme.faintInk);
        text(column.completedFigure, u"10", u"600", theme.ink);
    }
    return svg.finish();
}

QString velocitySprintLabel(const QString& name) {
    // Static, so the pattern is built once. It matches at the start in any case and takes the
    // following spaces along: "SPRINT 7" becomes "S7", while "Release 3" is untouched.
    static const QRegularExpression leadingWord(QStringLiteral("^sprint\\s*"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::UseUnicodePropertiesOption);
    QString label = name;
    return label.replace(leadingWord, QStringLiteral("S"));
}

std::optional<qint64> averageVelocity(const WorkspaceDocument& doc, const QString& boardId) {
    RecordList<Sprint> recorded = closedSprints(doc, boardId);
    // Removed before the cut to three, so a sprint without a figure does not use up one of the
    // places.
    recorded.removeIf([](const Ptr<Sprint>& sprint) { return !sprint->completedPoints; });
    if (recorded.isEmpty())
        return std::nullopt;
    if (recorded.size() > kAveragedSprints)
        recorded = recorded.sliced(recorded.size() - kAveragedSprints);
    double sum = 0;
    for (const Ptr<Sprint>& sprint : recorded) {
        sum += *sprint->completedPoints;
    }
    // Adding 0.5 and taking the floor rounds halves upward: 10 and 11 average 10.5 and give 11.
    return qint64(std::floor(sum / double(recorded.size()) + 0.5));
}

} // namespace velaro
