/*
 * Checks how closed sprints turn into a velocity chart, its SVG and an average of completed
 * points. Tests describe sprints as short SprintSpec lists; sprintsDocument turns these into a
 * WorkspaceDocument, which velocityChart or averageVelocity reads for board b1. Geometry and texts
 * are compared on the chart's fields, while the markup from velocitySvg is parsed again as XML.
 * List order and end date are separate inputs, and the expected results follow the end date.
 */
#include "core/scrum/Velocity.h"

#include <QXmlStreamReader>
#include <QtTest>

using namespace velaro;

namespace {

// Rows fill the fields by position, so swapping name and endDate, both strings, would still
// compile and break the rows. The defaults describe a closed sprint on b1 without recorded points.
struct SprintSpec {
    QString name;
    QString endDate;
    // No value differs from 0: averageVelocity skips a sprint without completed points, while the
    // chart draws it as 0.
    Nullable<double> committed = std::nullopt;
    Nullable<double> completed = std::nullopt;
    QString state = QStringLiteral("closed");
    QString boardId = QStringLiteral("b1");
};

WorkspaceDocument sprintsDocument(const QList<SprintSpec>& specs) {
    WorkspaceDocument doc;
    int n = 0;
    for (const SprintSpec& spec : specs) {
        Sprint sprint;
        sprint.id = QStringLiteral("sp%1").arg(++n);
        sprint.boardId = spec.boardId;
        sprint.name = spec.name;
        // A sprint covers 14 days, both ends included: an end of 2025-01-05 gives a start of
        // 2024-12-23. An end date that is not ISO would give an empty start.
        sprint.startDate = QDate::fromString(spec.endDate, Qt::ISODate).addDays(-13).toString(Qt::ISODate);
        sprint.endDate = spec.endDate;
        sprint.state = spec.state;
        sprint.committedPoints = spec.committed;
        sprint.completedPoints = spec.completed;
        doc.sprints.append(makeRecord<Sprint>(sprint));
    }
    return doc;
}

QStringList namesOf(const VelocityChart& chart) {
    QStringList names;
    for (const VelocityColumn& column : chart.columns) {
        names.append(column.name.text);
    }
    return names;
}

} // namespace

class TestVelocity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chartKeepsTheLastSixClosedSprintsByEndDate();
    void chartWithoutClosedSprintsIsEmpty();
    void barGeometry_data();
    void barGeometry();
    void tooltipsAndFigures();
    void sprintLabel_data();
    void sprintLabel();
    void average_data();
    void average();
    void svgIsWellFormed();
};

void TestVelocity::chartKeepsTheLastSixClosedSprintsByEndDate() {
    // Seven closed sprints in shuffled document order, plus sprints that never take part.
    const WorkspaceDocument doc = sprintsDocument({
        {"Sprint 5", "2025-03-02", 10, 10},
        {"Sprint 1", "2025-01-05", 10, 10},
        {"Sprint 7", "2025-03-30", 10, 10},
        {"Sprint 2", "2025-01-19", 10, 10},
        {"Sprint 8", "2025-04-13", 10, 0, "active"},
        {"Sprint 9", "2025-04-27", std::nullopt, std::nullopt, "planned"},
        {"Sprint 6", "2025-03-16", 10, 10},
        {"Sprint 3", "2025-02-02", 10, 10},
        {"Sprint 4", "2025-02-16", 10, 10},
        {"Altro board", "2025-03-20", 10, 10, "closed", "b2"},
    });
    // Sprints 1 to 7 are closed on b1 and the six latest stay, which drops Sprint 1. Sprint 8 ends
    // later but is active, and the b2 sprint ends between Sprints 6 and 7, so a missed state or
    // board check would change the list.
    const VelocityChart chart = velocityChart(doc, QStringLiteral("b1"));
    QCOMPARE(namesOf(chart), (QStringList{"S2", "S3", "S4", "S5", "S6", "S7"}));
}

void TestVelocity::chartWithoutClosedSprintsIsEmpty() {
    const WorkspaceDocument doc = sprintsDocument({{"Sprint 1", "2025-01-05", 10, 0, "active"}});
    const VelocityChart chart = velocityChart(doc, QStringLiteral("b1"));
    QVERIFY(chart.columns.isEmpty());
    QVERIFY(velocitySvg(chart).isEmpty());
    QCOMPARE(velocityEmptyText(), QStringLiteral("La velocity appare dopo il primo sprint chiuso."));
}

void TestVelocity::barGeometry_data() {
    QTest::addColumn<int>("sprints");
    QTest::addColumn<double>("slot");
    QTest::addColumn<double>("barWidth");

    QTest::newRow("one sprint: bars capped at 34") << 1 << 280.0 << 34.0;
    // A slot is 280 divided by the number of sprints, and a bar takes slot / 2.4 up to 34. Three
    // sprints give 93.3 / 2.4 = 38.9, so the cap holds; four give 70 / 2.4 = 29.2, below it.
    QTest::newRow("three sprints: still 34") << 3 << 280.0 / 3 << 34.0;
    QTest::newRow("four sprints: slot / 2.4") << 4 << 70.0 << 70.0 / 2.4;
    QTest::newRow("six sprints") << 6 << 280.0 / 6 << 280.0 / 6 / 2.4;
}

void TestVelocity::barGeometry() {
    QFETCH(int, sprints);
    QFETCH(double, slot);
    QFETCH(double, barWidth);

    // Sprint j commits 10 (j + 1) and completes 5 (j + 1): the last commitment is the scale.
    QList<SprintSpec> specs;
    for (int j = 0; j < sprints; ++j) {
        // End dates 14 days apart keep list order and chart order the same, so index j below means
        // the same sprint in both.
        specs.append({QStringLiteral("Sprint %1").arg(j + 1), QDate(2025, 1, 5).addDays(14 * j).toString(Qt::ISODate),
                      10.0 * (j + 1), 5.0 * (j + 1)});
    }
    const VelocityChart chart = velocityChart(sprintsDocument(specs), QStringLiteral("b1"));
    const double maxV = 10.0 * sprints;
    QCOMPARE(chart.maxValue, maxV);
    QCOMPARE(chart.slot, slot);
    QCOMPARE(chart.barWidth, barWidth);
    QCOMPARE(chart.columns.size(), sprints);
    for (int j = 0; j < sprints; ++j) {
        const VelocityColumn& column = chart.columns[j];
        // Slots start at x = 10 and c is the middle of slot j. The tallest bar is 86 high. With
        // four sprints, the first has c = 45, hc = 10 / 40 * 86 = 21.5 and hd = 10.75.
        const double c = 10 + slot * j + slot / 2;
        const double hc = 10.0 * (j + 1) / maxV * 86;
        const double hd = 5.0 * (j + 1) / maxV * 86;
        // The two bars leave a gap of 2 around c. SVG's y grows downward, so each rectangle starts
        // at 100 minus its height to end on the baseline at 100.
        QCOMPARE(column.committed.rect, QRectF(c - barWidth - 1, 100 - hc, barWidth, hc));
        QCOMPARE(column.completed.rect, QRectF(c + 1, 100 - hd, barWidth, hd));
        QCOMPARE(column.name.at, QPointF(c, 114));
        QCOMPARE(column.completedFigure.at, QPointF(c + 1 + barWidth / 2, 96 - hd));
    }
}

void TestVelocity::tooltipsAndFigures() {
    const WorkspaceDocument doc = sprintsDocument({
        {"Release 2", "2025-01-05", 13, 10.5},
        {"Sprint 3", "2025-01-19", std::nullopt, std::nullopt}, // closed before points were recorded
    });
    const VelocityChart chart = velocityChart(doc, QStringLiteral("b1"));
    QCOMPARE(chart.maxValue, 13.0);
    QCOMPARE(chart.columns[0].committed.tooltip, QStringLiteral("Release 2: 13 pt impegnati"));
    QCOMPARE(chart.columns[0].completed.tooltip, QStringLiteral("Release 2: 10.5 pt completati"));
    QCOMPARE(chart.columns[0].completedFigure.text, QStringLiteral("10.5"));
    // Missing points show as 0 and give a bar of zero height, yet the sprint keeps its column.
    QCOMPARE(chart.columns[1].committed.tooltip, QStringLiteral("Sprint 3: 0 pt impegnati"));
    QCOMPARE(chart.columns[1].completed.rect.height(), 0.0);
    QCOMPARE(chart.columns[1].completedFigure.text, QStringLiteral("0"));

    // Nothing but zeros still scales to 1.
    const VelocityChart zeros =
        velocityChart(sprintsDocument({{"Sprint 1", "2025-01-05", 0, 0}}), QStringLiteral("b1"));
    // Heights divide by this maximum, so a scale of 0 would turn 0 / 0 into NaN.
    QCOMPARE(zeros.maxValue, 1.0);
}

void TestVelocity::sprintLabel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    QTest::newRow("Sprint 3") << "Sprint 3"
                              << "S3";
    QTest::newRow("Sprint 12") << "Sprint 12"
                               << "S12";
    QTest::newRow("any letter case, several blanks") << "SPRINT   7"
                                                     << "S7";
    QTest::newRow("no blank") << "sprint4"
                              << "S4";
    QTest::newRow("other names stay") << "Release 2"
                                      << "Release 2";
    QTest::newRow("the word elsewhere stays") << "Mini sprint 2"
                                              << "Mini sprint 2";
}

void TestVelocity::sprintLabel() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QCOMPARE(velocitySprintLabel(name), label);
}

void TestVelocity::average_data() {
    QTest::addColumn<QList<SprintSpec>>("sprints");
    QTest::addColumn<std::optional<qint64>>("average");

    QTest::newRow("10, 15, 20 give 15") << QList<SprintSpec>{{"A", "2025-01-05", 20, 10},
                                                             {"B", "2025-01-19", 20, 15},
                                                             {"C", "2025-02-02", 20, 20}}
                                        << std::optional<qint64>(15);
    QTest::newRow("10, 15, 16 give 14") << QList<SprintSpec>{{"A", "2025-01-05", 20, 10},
                                                             {"B", "2025-01-19", 20, 15},
                                                             {"C", "2025-02-02", 20, 16}}
                                        << std::optional<qint64>(14);
    // By end date the last three are B, C and D: 45 / 3 = 15. The last three in list order would
    // bring in A's 100 and give 42.
    QTest::newRow("only the last three by end date") << QList<SprintSpec>{{"D", "2025-02-16", 20, 20},
                                                                          {"A", "2025-01-05", 20, 100},
                                                                          {"C", "2025-02-02", 20, 15},
                                                                          {"B", "2025-01-19", 20, 10}}
                                                     << std::optional<qint64>(15);
    // D is the newest but takes none of the three places. Counted as 0 it would give 35 / 3,
    // rounded to 12; dropped after picking three, it would leave 17.5, rounded to 18.
    QTest::newRow("sprints without completed points are skipped")
        << QList<SprintSpec>{{"A", "2025-01-05", 20, 10},
                             {"B", "2025-01-19", 20, 15},
                             {"C", "2025-02-02", 20, 20},
                             {"D", "2025-02-16", 20, std::nullopt}}
        << std::optional<qint64>(15);
    QTest::newRow("halves round upward") << QList<SprintSpec>{{"A", "2025-01-05", 20, 10}, {"B", "2025-01-19", 20, 11}}
                                         << std::optional<qint64>(11);
    QTest::newRow("open sprints do not count")
        << QList<SprintSpec>{{"A", "2025-01-05", 20, 8}, {"B", "2025-01-19", 20, 30, "active"}}
        << std::optional<qint64>(8);
    // An empty optional keeps an unknown velocity apart from an average of 0.
    QTest::newRow("no closed sprint with points: no average")
        << QList<SprintSpec>{{"A", "2025-01-05", 20, std::nullopt}} << std::optional<qint64>();
    QTest::newRow("no sprint at all") << QList<SprintSpec>{} << std::optional<qint64>();
}

void TestVelocity::average() {
    QFETCH(QList<SprintSpec>, sprints);
    QFETCH(std::optional<qint64>, average);
    QCOMPARE(averageVelocity(sprintsDocument(sprints), QStringLiteral("b1")), average);
}

void TestVelocity::svgIsWellFormed() {
    const WorkspaceDocument doc = sprintsDocument({
        {"Sprint <1> & co", "2025-01-05", 13, 8},
        {"Sprint 2", "2025-01-19", 10, 10},
    });
    const QString svg = velocitySvg(velocityChart(doc, QStringLiteral("b1")));

    QXmlStreamReader xml(svg);
    int rects = 0;
    QStringList titles;
    QStringList texts;
    // atEnd also becomes true on a parse error, so malformed markup ends the loop and the hasError
    // check after it tells the two cases apart.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"svg") {
            QCOMPARE(xml.attributes().value("viewBox"), u"0 0 300 120");
            QCOMPARE(xml.attributes().value("aria-label"), u"Velocity degli ultimi sprint");
        } else if (xml.name() == u"rect") {
            ++rects;
            QCOMPARE(xml.attributes().value("rx"), u"3");
        } else if (xml.name() == u"title") {
            // Reading the text moves on to the closing tag and decodes entities, so a title with <
            // and & matches the raw name when the SVG has escaped it.
            titles.append(xml.readElementText());
        } else if (xml.name() == u"text") {
            texts.append(xml.readElementText());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(rects, 4);
    QCOMPARE(titles, (QStringList{"Sprint <1> & co: 13 pt impegnati", "Sprint <1> & co: 8 pt completati",
                                  "Sprint 2: 10 pt impegnati", "Sprint 2: 10 pt completati"}));
    // Each column gives its label, then its completed figure. Shortening does not need a number
    // after the word: Sprint <1> & co becomes S<1> & co.
    QCOMPARE(texts, (QStringList{"S<1> & co", "8", "S2", "10"}));
}

// Runs with a QCoreApplication, so no display is needed. The moc include below supplies the
// meta-object code that a Q_OBJECT class declared in a .cpp file needs.
QTEST_GUILESS_MAIN(TestVelocity)
#include "tst_velocity.moc"
