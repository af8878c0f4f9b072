/*
 * Checks the burndown computation in three stages: a small workspace document goes into
 * `burndownSeries`, the resulting series into `burndownChart`, and the chart into `burndownSvg`.
 * The helpers build a document with one sprint on one board and reduce the series to plain lists,
 * so that a row can state the expected days or values directly. Days are Rome calendar days, and
 * "today" comes from a manual clock that usually stands at 5 March 2025. Most cases are
 * data-driven: a `_data` slot fills the table, and the slot of the same name runs once for each
 * row. Later tests rely on the series rules set by the earlier ones, such as where the actual line
 * stops.
 */
#include "core/scrum/Burndown.h"
#include "tests/support/TestSupport.h"

#include <QXmlStreamReader>
#include <QtTest>

using namespace velaro;
using velaro::test::romeTime;

namespace {

using Actuals = QList<std::optional<double>>;

// Day boundaries are taken in this zone, so an instant near midnight falls on the day the expected
// values name, whatever zone the test machine uses.
const QTimeZone kRome("Europe/Rome");

// Gives epoch milliseconds, the form `completedAt` takes. The year is fixed at 2025, so `at(3, 4,
// 15)` is 15:00 in Rome on 4 March 2025.
qint64 at(int month, int day, int hour, int minute = 0, int second = 0, int ms = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute, second, ms), kRome).toMSecsSinceEpoch();
}

// A card of the sprint under test, in the open column unless said otherwise.
struct CardSpec {
    // The rows fill this struct by position, so the order of the fields matters: `{5.0, false,
    // std::nullopt, true}` is an archived 5-point card. A new field belongs at the end, with a
    // default.
    Nullable<double> points;
    bool inDoneColumn = false;
    Nullable<qint64> completedAt = std::nullopt;
    bool archived = false;
    // Matches the id of the sprint that `sprintDocument` creates. Any other value puts the card
    // outside the sprint under test.
    QString sprintId = QStringLiteral("sp1");
};

// One board with an open and a done column, one sprint on it, and the given cards.
WorkspaceDocument sprintDocument(const QString& startDate, const QString& endDate, const QList<CardSpec>& cards) {
    WorkspaceDocument doc;
    Board board;
    board.id = QStringLiteral("b1");
    board.statuses = {Column{QStringLiteral("open"),
                             QStringLiteral("Da fare"),
                             QStringLiteral("sky"),
                             QStringLiteral("todo"),
                             std::nullopt,
                             {}},
                      Column{QStringLiteral("closed"),
                             QStringLiteral("Fatto"),
                             QStringLiteral("mint"),
                             QStringLiteral("done"),
                             std::nullopt,
                             {}}};
    doc.boards.append(makeRecord<Board>(board));

    Sprint sprint;
    sprint.id = QStringLiteral("sp1");
    sprint.boardId = board.id;
    sprint.name = QStringLiteral("Sprint 1");
    // The dates go in as raw text without parsing, which lets the `days` rows pass an empty or
    // invalid date through to the series.
    sprint.startDate = startDate;
    sprint.endDate = endDate;
    sprint.state = QStringLiteral("active");
    doc.sprints.append(makeRecord<Sprint>(sprint));

    int n = 0;
    for (const CardSpec& spec : cards) {
        Card card;
        // Ids follow the order of the list, starting at c1, so they are unique within a document.
        card.id = QStringLiteral("c%1").arg(++n);
        card.boardId = board.id;
        card.status = spec.inDoneColumn ? QStringLiteral("closed") : QStringLiteral("open");
        card.points = spec.points;
        card.sprintId = spec.sprintId;
        card.completedAt = spec.completedAt;
        if (spec.archived)
            card.archived = true;
        doc.cards.append(makeRecord<Card>(card));
    }
    return doc;
}

BurndownSeries seriesOf(const WorkspaceDocument& doc, const Clock& clock) {
    // The sprint is dereferenced without a check, so the document must hold at least one;
    // `sprintDocument` adds exactly one.
    return burndownSeries(doc, *doc.sprints.first(), clock);
}

// Keeps the empty entries: a day without an actual value stays in the list as `std::nullopt`, so a
// comparison also checks where the line stops.
Actuals actualsOf(const BurndownSeries& series) {
    Actuals actuals;
    for (const BurndownPoint& point : series.points) {
        actuals.append(point.actual);
    }
    return actuals;
}

QStringList keysOf(const BurndownSeries& series) {
    QStringList keys;
    for (const BurndownPoint& point : series.points) {
        keys.append(point.key);
    }
    return keys;
}

// Wednesday 5 March 2025, the third day of the sprint 3-7 March used by most cases.
ManualClock midSprint() {
    return ManualClock(romeTime(2025, 3, 5, 10, 0));
}

} // namespace

// Lets QtTest store a `CardSpec` in a data column and fetch it again. The macro has to stand at
// global scope, which is why it comes after the anonymous namespace has closed.
Q_DECLARE_METATYPE(CardSpec)

class TestBurndown : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unitAndTotal_data();
    void unitAndTotal();
    void actualLine_data();
    void actualLine();
    void idealLineRunsFromTotalToZero();
    void actualPointsStartOnTheFirstDay_data();
    void actualPointsStartOnTheFirstDay();
    void days_data();
    void days();
    void dayLabels_data();
    void dayLabels();
    void chartScale_data();
    void chartScale();
    void chartLinesAreaAndDots();
    void chartOfABackwardSprintClosesTheAreaUnderItsPastDays();
    void svgIsWellFormedAndComplete();
};

// The unit depends on whether the counted cards carry points above zero. With 5, 3 and no points
// the total is 8 "pt"; with no points at all each card weighs 1, so three cards give 3 "card".
void TestBurndown::unitAndTotal_data() {
    QTest::addColumn<QList<CardSpec>>("cards");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("total");

    QTest::newRow("points: a card without points weighs 0")
        << QList<CardSpec>{{5.0}, {3.0}, {std::nullopt}} << "pt" << 8.0;
    QTest::newRow("half points") << QList<CardSpec>{{0.5}, {2.0}} << "pt" << 2.5;
    QTest::newRow("no points: every card weighs 1")
        << QList<CardSpec>{{std::nullopt}, {std::nullopt}, {std::nullopt}} << "card" << 3.0;
    // The points add up to 0, which would give a flat chart, so the count of the cards is used
    // instead: two cards, total 2.
    QTest::newRow("only zero points count as no points") << QList<CardSpec>{{0.0}, {0.0}} << "card" << 2.0;
    // Of the 2, 5 and 8 points only the 2 count: the 5-point card is archived and the 8-point card
    // belongs to sp2.
    QTest::newRow("archived cards and cards of other sprints are left out")
        << QList<CardSpec>{{2.0},
                           {5.0, false, std::nullopt, true},
                           {8.0, false, std::nullopt, false, QStringLiteral("sp2")}}
        << "pt" << 2.0;
    QTest::newRow("no cards") << QList<CardSpec>{} << "card" << 0.0;
}

void TestBurndown::unitAndTotal() {
    QFETCH(QList<CardSpec>, cards);
    QFETCH(QString, unit);
    QFETCH(double, total);
    const BurndownSeries series = seriesOf(sprintDocument("2025-03-03", "2025-03-07", cards), midSprint());
    QCOMPARE(series.unit, unit);
    QCOMPARE(series.total, total);
}

void TestBurndown::actualLine_data() {
    // Every row adds a 4-point card to an open 6-point one; the sprint runs 3-7 March, today is 5 March.
    QTest::addColumn<CardSpec>("card");
    QTest::addColumn<Actuals>("actuals");

    // Builds the five expected days from the three that have a value. The 6th and 7th lie after
    // the clock's day, so they must stay empty rather than repeat the last value.
    const auto past = [](double remainingFrom3, double from4, double from5) {
        return Actuals{remainingFrom3, from4, from5, std::nullopt, std::nullopt};
    };
    // All 10 points are open at the end of the 3rd; the 4 points go on the 4th, which leaves 6
    // from then on.
    QTest::newRow("completed on the second day") << CardSpec{4.0, true, at(3, 4, 15)} << past(10, 6, 6);
    QTest::newRow("completed before the sprint lowers it from the first day")
        << CardSpec{4.0, true, at(2, 20, 9)} << past(6, 6, 6);
    // This row and the next one fix the boundary to the millisecond: the last instant of the 4th
    // lowers that day's value to 6, while one millisecond later the 4th still shows 10 and only
    // the 5th drops.
    QTest::newRow("at 23:59:59.999 counts on that day")
        << CardSpec{4.0, true, at(3, 4, 23, 59, 59, 999)} << past(10, 6, 6);
    QTest::newRow("at midnight counts on the next day") << CardSpec{4.0, true, at(3, 5, 0)} << past(10, 10, 6);
    QTest::newRow("in a done column without completedAt never lowers it")
        << CardSpec{4.0, true, std::nullopt} << past(10, 10, 10);
    // A completion instant alone is not enough. The card must also stand in a done column now,
    // otherwise its old stamp would keep lowering the line after it was reopened.
    QTest::newRow("reopened: completedAt kept, column no longer done")
        << CardSpec{4.0, false, at(3, 4, 15)} << past(10, 10, 10);
    // The completion at 18:00 lies after the clock's 10:00, yet the 5th shows 6: completions are
    // compared by day, not with the current moment.
    QTest::newRow("completed later today still counts today") << CardSpec{4.0, true, at(3, 5, 18)} << past(10, 10, 6);
}

void TestBurndown::actualLine() {
    QFETCH(CardSpec, card);
    QFETCH(Actuals, actuals);
    // The open 6-point card keeps the total at 10 and the remaining value above zero, so each
    // change in the line comes from the card of the row.
    const BurndownSeries series = seriesOf(sprintDocument("2025-03-03", "2025-03-07", {{6.0}, card}), midSprint());
    QCOMPARE(actualsOf(series), actuals);
    QCOMPARE(series.todayIndex, std::optional<qsizetype>(2));
}

void TestBurndown::idealLineRunsFromTotalToZero() {
    const BurndownSeries series = seriesOf(sprintDocument("2025-03-03", "2025-03-07", {{6.0}, {4.0}}), midSprint());
    QList<double> ideal;
    for (const BurndownPoint& point : series.points) {
        ideal.append(point.ideal);
    }
    // Five days make four equal steps, so the line loses 10 / 4 = 2.5 a day and reaches exactly 0
    // on the last day.
    QCOMPARE(ideal, (QList<double>{10, 7.5, 5, 2.5, 0}));

    // A one-day sprint has no slope to divide by: its only point is the total.
    const BurndownSeries oneDay = seriesOf(sprintDocument("2025-03-05", "2025-03-05", {{6.0}}), midSprint());
    QCOMPARE(oneDay.points.size(), 1);
    QCOMPARE(oneDay.points.first().ideal, 6.0);
}

// The first two rows lie two minutes apart, on either side of midnight in Rome, so the first
// actual value must appear as the local day changes.
void TestBurndown::actualPointsStartOnTheFirstDay_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("actualPoints");
    QTest::addColumn<std::optional<qsizetype>>("todayIndex");

    QTest::newRow("the day before the start: none") << romeTime(2025, 3, 2, 23, 59) << 0 << std::optional<qsizetype>();
    QTest::newRow("the first day: one") << romeTime(2025, 3, 3, 0, 1) << 1 << std::optional<qsizetype>(0);
    QTest::newRow("the last day: all") << romeTime(2025, 3, 7, 12) << 5 << std::optional<qsizetype>(4);
    // Once the sprint is over each of its days has a value, but none of them is today, so the
    // index is empty rather than held at the last day.
    QTest::newRow("after the end: all, no today") << romeTime(2025, 3, 20, 12) << 5 << std::optional<qsizetype>();
}

void TestBurndown::actualPointsStartOnTheFirstDay() {
    QFETCH(QDateTime, now);
    QFETCH(int, actualPoints);
    QFETCH(std::optional<qsizetype>, todayIndex);
    const BurndownSeries series = seriesOf(sprintDocument("2025-03-03", "2025-03-07", {{3.0}}), ManualClock(now));
    const Actuals actuals = actualsOf(series);
    // Only the number of filled days matters here; their values are covered by `actualLine`.
    QCOMPARE(std::count_if(actuals.cbegin(), actuals.cend(), [](const auto& a) { return a.has_value(); }),
             actualPoints);
    QCOMPARE(series.todayIndex, todayIndex);

    // The chart has to follow the series: one dot for each actual value, and a today line only
    // when today is one of the sprint's days.
    const BurndownChart chart = burndownChart(series);
    QCOMPARE(chart.dots.size(), actualPoints);
    QCOMPARE(chart.todayLine.has_value(), todayIndex.has_value());
}

void TestBurndown::days_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("both ends included, across a month")
        << "2025-02-27"
        << "2025-03-02" << QStringList{"2025-02-27", "2025-02-28", "2025-03-01", "2025-03-02"};
    // On 30 March 2025 Rome's clocks go forward and the day lasts 23 hours. It must still appear
    // exactly once, between the 29th and the 31st.
    QTest::newRow("across the change to summer time")
        << "2025-03-29"
        << "2025-03-31" << QStringList{"2025-03-29", "2025-03-30", "2025-03-31"};
    // The days are listed from start to end even when that means counting down, so 7 to 5 March
    // gives three keys in falling order instead of an empty series.
    QTest::newRow("an end before the start runs backwards")
        << "2025-03-07"
        << "2025-03-05" << QStringList{"2025-03-07", "2025-03-06", "2025-03-05"};
    // An unreadable date is replaced by the clock's day, 5 March, so the sprint runs from the 3rd
    // to the 5th. The next row does the same for the start.
    QTest::newRow("an invalid end counts as today")
        << "2025-03-03"
        << "presto" << QStringList{"2025-03-03", "2025-03-04", "2025-03-05"};
    QTest::newRow("an empty start counts as today") << ""
                                                    << "2025-03-06" << QStringList{"2025-03-05", "2025-03-06"};
}

void TestBurndown::days() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, keys);
    QCOMPARE(keysOf(seriesOf(sprintDocument(start, end, {{1.0}}), midSprint())), keys);
}

// The labels thin out as the sprint grows, and the last day keeps its label. The four rows agree
// with a step of the day count divided by 8, rounded up: 8 days give 1, 14 and 16 give 2, 20 give
// 3.
void TestBurndown::dayLabels_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("14 days: every second day and the last")
        << "2025-03-16" << QList<int>{0, 2, 4, 6, 8, 10, 12, 13}
        << QStringList{"3/3", "5/3", "7/3", "9/3", "11/3", "13/3", "15/3", "16/3"};
    QTest::newRow("20 days: every third day and the last")
        << "2025-03-22" << QList<int>{0, 3, 6, 9, 12, 15, 18, 19}
        << QStringList{"3/3", "6/3", "9/3", "12/3", "15/3", "18/3", "21/3", "22/3"};
    QTest::newRow("8 days: every day") << "2025-03-10" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
                                       << QStringList{"3/3", "4/3", "5/3", "6/3", "7/3", "8/3", "9/3", "10/3"};
    QTest::newRow("16 days: the last is a multiple already")
        << "2025-03-18" << QList<int>{0, 2, 4, 6, 8, 10, 12, 14, 15}
        << QStringList{"3/3", "5/3", "7/3", "9/3", "11/3", "13/3", "15/3", "17/3", "18/3"};
}

void TestBurndown::dayLabels() {
    QFETCH(QString, end);
    QFETCH(QList<int>, indices);
    QFETCH(QStringList, texts);
    const BurndownSeries series = seriesOf(sprintDocument("2025-03-03", end, {{2.0}}), midSprint());
    const BurndownChart chart = burndownChart(series, 170);
    // The plot is 594 wide and its first and last days lie on its edges, so n days leave n - 1
    // gaps. For 14 days the step is 594 / 13, about 45.7. The rows have at least 8 days, so the
    // divisor is not zero.
    const double step = 594.0 / double(series.points.size() - 1);

    // A failed `QCOMPARE` leaves the function, so the loop below cannot index past the labels when
    // their number is wrong.
    QCOMPARE(chart.dayLabels.size(), indices.size());
    for (qsizetype k = 0; k < indices.size(); ++k) {
        QCOMPARE(chart.dayLabels[k].text, texts[k]);
        QCOMPARE(chart.dayLabels[k].at, QPointF(34 + step * indices[k], 164));
    }
}

// The grid has lines at zero, at half the total rounded up, and at the total: 13 / 2 = 6.5 becomes
// 7, and 3.5 / 2 = 1.75 becomes 2. Whole values are written without decimals.
void TestBurndown::chartScale_data() {
    QTest::addColumn<QList<CardSpec>>("cards");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<QList<double>>("gridValues");
    QTest::addColumn<QStringList>("gridLabels");

    // A total of 0 would mean dividing by zero when values are scaled, so the top becomes 1. Half
    // of that rounds up to 1 as well, which puts the middle and top lines in the same place.
    QTest::newRow("total 0 scales 0 to 1")
        << QList<CardSpec>{} << 200.0 << 1.0 << QList<double>{0, 1, 1} << QStringList{"0", "1", "1"};
    QTest::newRow("odd total: the half is rounded up")
        << QList<CardSpec>{{5.0}, {8.0}} << 170.0 << 13.0 << QList<double>{0, 7, 13} << QStringList{"0", "7", "13"};
    QTest::newRow("fractional total keeps its fraction")
        << QList<CardSpec>{{0.5}, {3.0}} << 200.0 << 3.5 << QList<double>{0, 2, 3.5} << QStringList{"0", "2", "3.5"};
}

void TestBurndown::chartScale() {
    QFETCH(QList<CardSpec>, cards);
    QFETCH(double, height);
    QFETCH(double, maxY);
    QFETCH(QList<double>, gridValues);
    QFETCH(QStringList, gridLabels);
    const BurndownChart chart =
        burndownChart(seriesOf(sprintDocument("2025-03-03", "2025-03-07", cards), midSprint()), height);

    // The margins take 12 above the plot and 26 below it, so a height of 200 leaves 162 and a
    // height of 170 leaves 132.
    const double plotHeight = height - 38;
    QCOMPARE(chart.plot, QRectF(34, 12, 594, plotHeight));
    QCOMPARE(chart.maxY, maxY);
    QCOMPARE(chart.grid.size(), 3);
    for (qsizetype k = 0; k < 3; ++k) {
        // The y axis grows downwards, so zero lies at the bottom edge and `maxY` at 12. At height
        // 170 the value 7 of 13 lies at 144 - 132 * 7 / 13, about 72.9.
        const double y = 12 + plotHeight - plotHeight * gridValues[k] / maxY;
        QCOMPARE(chart.grid[k].value, gridValues[k]);
        QCOMPARE(chart.grid[k].y, y);
        QCOMPARE(chart.grid[k].label, (ChartText{QPointF(26, y + 4), gridLabels[k]}));
    }
}

void TestBurndown::chartLinesAreaAndDots() {
    // 3-7 March, today the 5th: 10 points, 4 completed on the 4th.
    const BurndownSeries series =
        seriesOf(sprintDocument("2025-03-03", "2025-03-07", {{6.0}, {4.0, true, at(3, 4, 15)}}), midSprint());
    // No height is passed, so the 162 used below also fixes the default height at 200.
    const BurndownChart chart = burndownChart(series);
    // x(i) = 34 + 594 i / 4; y(v) = 12 + 162 - 162 v / 10.
    const auto x = [](int i) { return 34 + 148.5 * i; };
    const auto y = [](double v) { return 174 - 16.2 * v; };

    QCOMPARE(chart.ideal, (QList<QPointF>{{x(0), y(10)}, {x(1), y(7.5)}, {x(2), y(5)}, {x(3), y(2.5)}, {x(4), y(0)}}));
    QCOMPARE(chart.actual, (QList<QPointF>{{x(0), y(10)}, {x(1), y(6)}, {x(2), y(6)}}));
    // The area follows the actual line and then returns along the baseline, first under the last
    // actual day and then under the first. It ends at today, not at the end of the sprint.
    QCOMPARE(chart.area, (QList<QPointF>{{x(0), y(10)}, {x(1), y(6)}, {x(2), y(6)}, {x(2), y(0)}, {x(0), y(0)}}));
    QCOMPARE(chart.todayLine, std::optional<QLineF>(QLineF(x(2), 12, x(2), 174)));
    QCOMPARE(chart.dots.size(), 3);
    QCOMPARE(chart.dots[0].at, QPointF(x(0), y(10)));
    QCOMPARE(chart.dots[0].tooltip, QStringLiteral("3 mar: 10 pt rimanenti"));
    QCOMPARE(chart.dots[2].tooltip, QStringLiteral("5 mar: 6 pt rimanenti"));

    // Without points the tooltips speak of cards.
    const BurndownChart byCards = burndownChart(
        seriesOf(sprintDocument("2025-03-03", "2025-03-07", {{std::nullopt}, {std::nullopt}}), midSprint()));
    QCOMPARE(byCards.dots.last().tooltip, QStringLiteral("5 mar: 2 card rimanenti"));
}

void TestBurndown::chartOfABackwardSprintClosesTheAreaUnderItsPastDays() {
    // 7 back to 3 March on the 5th: the past days are the last three indices.
    const BurndownChart chart =
        burndownChart(seriesOf(sprintDocument("2025-03-07", "2025-03-03", {{2.0}}), midSprint()));
    const auto x = [](int i) { return 34 + 148.5 * i; };
    QCOMPARE(chart.actual.size(), 3);
    // The line starts at index 2, the 5th, because the 7th and 6th are still to come. Code that
    // took the actual days from index 0 would draw it in the wrong place.
    QCOMPARE(chart.actual.first().x(), x(2));
    QCOMPARE(chart.area.size(), 5);
    // The baseline corners lie under the last and first days that have a value, indices 4 and 2,
    // not under the start of the plot.
    QCOMPARE(chart.area[3], QPointF(x(4), 174));
    QCOMPARE(chart.area[4], QPointF(x(2), 174));
}

void TestBurndown::svgIsWellFormedAndComplete() {
    const BurndownSeries series =
        seriesOf(sprintDocument("2025-03-03", "2025-03-16", {{6.0}, {4.0, true, at(3, 4, 15)}}), midSprint());
    const QString svg = burndownSvg(burndownChart(series, 170));

    QXmlStreamReader xml(svg);
    QMap<QString, int> elements;
    QStringList titles;
    QString ariaLabel;
    QString areaOpacity;
    while (!xml.atEnd()) {
        // Only opening tags are counted, so an element with a separate closing tag is not counted
        // twice.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        ++elements[name];
        if (name == u"svg") {
            ariaLabel = xml.attributes().value("aria-label").toString();
            QCOMPARE(xml.attributes().value("viewBox"), u"0 0 640 170");
            QCOMPARE(xml.attributes().value("role"), u"img");
        } else if (name == u"polygon") {
            areaOpacity = xml.attributes().value("fill-opacity").toString();
        } else if (name == u"title") {
            // Reading the text moves the reader on to the closing tag, which is fine here since
            // nothing more is needed from this element.
            titles.append(xml.readElementText());
        }
    }
    // The loop also ends when the parser meets an error, so this check comes before the counts;
    // otherwise broken markup would show up only as missing elements.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(ariaLabel, QStringLiteral("Burndown dello sprint"));
    QCOMPARE(elements.value("line"), 3 + 1); // grid and today
    // The sprint has 14 days, which gives the 8 day labels of the matching `dayLabels` row, next
    // to the 3 grid values.
    QCOMPARE(elements.value("text"), 3 + 8); // grid values and day labels
    QCOMPARE(elements.value("polyline"), 2); // ideal and actual
    QCOMPARE(elements.value("polygon"), 1);
    QCOMPARE(elements.value("circle"), 3);
    QCOMPARE(areaOpacity, QStringLiteral("0.45"));
    // Each of the three dots carries its tooltip as a title, in day order from the 3rd to the 5th.
    QCOMPARE(titles, (QStringList{"3 mar: 10 pt rimanenti", "4 mar: 6 pt rimanenti", "5 mar: 6 pt rimanenti"}));

    // Before the sprint: no area, no actual line, no dots.
    const QString before =
        burndownSvg(burndownChart(seriesOf(sprintDocument("2025-03-10", "2025-03-14", {{1.0}}), midSprint())));
    // The sprint starts on the 10th and the clock stands at the 5th, so no day has an actual
    // value. The one polyline left is the ideal line, which does not depend on today.
    QVERIFY(!before.contains(u"<polygon"));
    QVERIFY(!before.contains(u"<circle"));
    QCOMPARE(before.count(u"<polyline"), 1);
}

QTEST_GUILESS_MAIN(TestBurndown)
#include "tst_burndown.moc"
