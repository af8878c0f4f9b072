/*
 * Pins down the date functions of the application: ISO dates from instants, day arithmetic, week
 * numbers, Italian labels, the greeting, typed date words and the month grid. The tests are table
 * driven, with a _data slot filling rows that its partner fetches one at a time. Time enters
 * through a ManualClock built from the row's "now", so results do not depend on when the tests
 * run. Many rows sit around 30 March and 26 October 2025, when Rome has a day of 23 and of 25
 * hours, because arithmetic in steps of 24 hours goes wrong there.
 */
#include "core/util/Dates.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace velaro;
using velaro::test::romeTime;
using namespace Qt::StringLiterals;

namespace {

// Tuesday 4 March 2025, 10:00 in Rome: the "now" of rows that do not name their own.
QDateTime tuesdayMorning() {
    return romeTime(2025, 3, 4, 10, 0);
}

} // namespace

// QtTest calls the private slots in the order declared here, and calls a slot ending in _data
// before its partner to collect the rows. Several slots share their name with the function under
// test; inside them the member hides the free function, which is why those calls are written with
// velaro:: in front.
class TestDates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void monthGridCoversWholeWeeks_data();
    void monthGridCoversWholeWeeks();
    void isoDateOfInstant_data();
    void isoDateOfInstant();
    void dateFromIsoIsStrict_data();
    void dateFromIsoIsStrict();
    void parseDayGivesLocalMidnight_data();
    void parseDayGivesLocalMidnight();
    void addDaysIso_data();
    void addDaysIso();
    void daysFromToday_data();
    void daysFromToday();
    void weeks_data();
    void weeks();
    void formatIt_data();
    void formatIt();
    void formatItReadsTheClockZone();
    void dateLabel_data();
    void dateLabel();
    void relativeDayLabel_data();
    void relativeDayLabel();
    void dueUrgency_data();
    void dueUrgency();
    void timestampLabel_data();
    void timestampLabel();
    void greeting_data();
    void greeting();
    void parseDateWord_data();
    void parseDateWord();
};

void TestDates::isoDateOfInstant_data() {
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("expected");

    // Rome is at UTC+1 in winter: 23:30 UTC on 3 March is 00:30 on 4 March.
    QTest::newRow("winter, just after local midnight (still the day before in UTC)")
        << QDateTime(QDate(2025, 3, 3), QTime(23, 30), QTimeZone::utc()) << "2025-03-04";
    // Rome is at UTC+2 in summer: 22:30 UTC is 00:30 on 2 July. With the winter offset it would be
    // 23:30 and still 1 July.
    QTest::newRow("summer, just after local midnight")
        << QDateTime(QDate(2025, 7, 1), QTime(22, 30), QTimeZone::utc()) << "2025-07-02";
    // 21:59 UTC plus two hours is 23:59, the last minute of 1 July.
    QTest::newRow("summer, just before local midnight")
        << QDateTime(QDate(2025, 7, 1), QTime(21, 59), QTimeZone::utc()) << "2025-07-01";
    QTest::newRow("new year in Rome") << romeTime(2025, 1, 1, 0, 5) << "2025-01-01";
}

void TestDates::isoDateOfInstant() {
    QFETCH(QDateTime, instant);
    QFETCH(QString, expected);
    // Both clocks are in Rome; only the second one's "now" is the instant.
    QCOMPARE(isoDate(instant.toMSecsSinceEpoch(), ManualClock(tuesdayMorning())), expected);
    // Here the instant is the clock's own "now", so todayIso must agree with isoDate on the same
    // moment.
    QCOMPARE(todayIso(ManualClock(instant.toMSecsSinceEpoch())), expected);
}

void TestDates::dateFromIsoIsStrict_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("valid") << "2025-03-04" << QDate(2025, 3, 4);
    QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
    // QDate() is the invalid date, the expected answer for text that is refused. 2025 has no 29
    // February, and the text must not roll over to 1 March.
    QTest::newRow("leap day of a common year") << "2025-02-29" << QDate();
    QTest::newRow("month 13") << "2025-13-01" << QDate();
    QTest::newRow("day 0") << "2025-03-00" << QDate();
    QTest::newRow("digits without padding") << "2025-3-4" << QDate();
    QTest::newRow("with a time") << "2025-03-04T10:00" << QDate();
    QTest::newRow("leading blank") << " 2025-03-04" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("words") << "domani" << QDate();
    // These are digits to Unicode, so a check by QChar::isDigit would let them through; the format
    // takes ASCII digits.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠٢٥-٠٣-٠٤") << QDate();
}

void TestDates::dateFromIsoIsStrict() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(dateFromIso(text), expected);
}

// An empty, malformed or impossible date gives today here, unlike dateFromIso, which answers with
// an invalid date. The offset column tells whether midnight was taken in winter time (3600
// seconds) or summer time (7200).
void TestDates::parseDayGivesLocalMidnight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("utcOffset");

    QTest::newRow("winter date") << "2025-01-15" << QDate(2025, 1, 15) << 3600;
    QTest::newRow("summer date") << "2025-07-15" << QDate(2025, 7, 15) << 7200;
    // The clocks change at 02:00, so midnight of this day is still in winter time.
    QTest::newRow("day clocks go forward") << "2025-03-30" << QDate(2025, 3, 30) << 3600;
    // Likewise the change back comes after midnight, so the day starts at the summer offset of
    // 7200.
    QTest::newRow("day clocks go back") << "2025-10-26" << QDate(2025, 10, 26) << 7200;
    QTest::newRow("empty is today") << "" << QDate(2025, 3, 4) << 3600;
    QTest::newRow("malformed is today") << "04/03/2025" << QDate(2025, 3, 4) << 3600;
    QTest::newRow("impossible date is today") << "2025-02-30" << QDate(2025, 3, 4) << 3600;
}

void TestDates::parseDayGivesLocalMidnight() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(int, utcOffset);
    const ManualClock clock(tuesdayMorning());
    const QDateTime day = parseDay(text, clock);
    QCOMPARE(day.date(), date);
    QCOMPARE(day.time(), QTime(0, 0));
    QCOMPARE(day.offsetFromUtc(), utcOffset);
    // Date, time and offset could agree and the instant still be built differently, so it is
    // compared with midnight made directly in the Rome zone.
    QCOMPARE(day.toMSecsSinceEpoch(), QDateTime(date, QTime(0, 0), QTimeZone("Europe/Rome")).toMSecsSinceEpoch());
}

void TestDates::addDaysIso_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("expected");

    const QDateTime now = tuesdayMorning();
    QTest::newRow("end of month") << now << "2025-01-31" << 1 << "2025-02-01";
    QTest::newRow("end of year") << now << "2024-12-31" << 1 << "2025-01-01";
    QTest::newRow("into a leap day") << now << "2024-02-28" << 1 << "2024-02-29";
    QTest::newRow("backwards") << now << "2025-03-01" << -1 << "2025-02-28";
    QTest::newRow("zero days") << now << "2025-06-10" << 0 << "2025-06-10";
    QTest::newRow("onto the day clocks go forward") << now << "2025-03-29" << 1 << "2025-03-30";
    QTest::newRow("across the day clocks go forward") << now << "2025-03-30" << 1 << "2025-03-31";
    // Taking 24 hours from midnight of 31 March lands at 23:00 on 29 March, since the 30th lasts
    // 23 hours. Counting in calendar days gives the 30th.
    QTest::newRow("back across the day clocks go forward") << now << "2025-03-31" << -1 << "2025-03-30";
    QTest::newRow("onto the day clocks go back") << now << "2025-10-25" << 1 << "2025-10-26";
    // The opposite trap: midnight of 26 October plus 24 hours is 23:00 on the same day, as that
    // day lasts 25 hours.
    QTest::newRow("across the day clocks go back") << now << "2025-10-26" << 1 << "2025-10-27";
    QTest::newRow("a week across both changes") << now << "2025-03-27" << 7 << "2025-04-03";
    // An empty text starts from the clock's day: 4 March plus 2 is 6 March.
    QTest::newRow("empty counts from today") << now << "" << 2 << "2025-03-06";
    // Text that is not a date also starts from today, so one day back from 4 March is 3 March.
    QTest::newRow("malformed counts from today") << now << "ieri" << -1 << "2025-03-03";
    QTest::newRow("today late on the short day") << romeTime(2025, 3, 30, 23, 30) << "" << 1 << "2025-03-31";
    QTest::newRow("today late on the long day") << romeTime(2025, 10, 26, 23, 30) << "" << 1 << "2025-10-27";
}

void TestDates::addDaysIso() {
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(int, days);
    QFETCH(QString, expected);
    const ManualClock clock(now);
    QCOMPARE(velaro::addDaysIso(text, days, clock), expected);
}

void TestDates::daysFromToday_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    const QDateTime now = tuesdayMorning();
    QTest::newRow("today") << now << "2025-03-04" << 0;
    QTest::newRow("tomorrow") << now << "2025-03-05" << 1;
    QTest::newRow("yesterday") << now << "2025-03-03" << -1;
    // No 29 February lies between the two dates, hence 365.
    QTest::newRow("next year") << now << "2026-03-04" << 365;
    // One minute before midnight, tomorrow is still 1 day away: whole calendar days are counted,
    // not elapsed time.
    QTest::newRow("late evening, tomorrow") << romeTime(2025, 3, 4, 23, 59) << "2025-03-05" << 1;
    QTest::newRow("just after midnight, yesterday") << romeTime(2025, 3, 4, 0, 1) << "2025-03-03" << -1;
    // Midnight to midnight is 23 hours here; dividing by 24 and cutting the fraction would give 0.
    QTest::newRow("over the 23-hour day") << romeTime(2025, 3, 30, 12, 0) << "2025-03-31" << 1;
    QTest::newRow("over the 25-hour day") << romeTime(2025, 10, 26, 0, 30) << "2025-10-27" << 1;
    // Midnight to midnight is 25 hours backwards; dividing by 24 and rounding down would give -2.
    QTest::newRow("back over the 25-hour day") << romeTime(2025, 10, 27, 23, 30) << "2025-10-26" << -1;
    QTest::newRow("empty is today") << now << "" << 0;
}

void TestDates::daysFromToday() {
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(int, expected);
    const ManualClock clock(now);
    QCOMPARE(velaro::daysFromToday(text, clock), expected);
}

// Weeks follow ISO 8601: they start on Monday, and week 1 is the one that holds 4 January. The
// week number can therefore belong to a different year than the date.
void TestDates::weeks_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("monday");
    QTest::addColumn<int>("week");

    QTest::newRow("Monday") << QDate(2025, 3, 3) << QDate(2025, 3, 3) << 10;
    QTest::newRow("Sunday belongs to the week before") << QDate(2025, 3, 9) << QDate(2025, 3, 3) << 10;
    // 1 January 2025 is a Wednesday. Its week runs from 30 December to 5 January and holds the
    // 4th, so it is week 1.
    QTest::newRow("1 January in the week of 4 January") << QDate(2025, 1, 1) << QDate(2024, 12, 30) << 1;
    QTest::newRow("late December already in week 1") << QDate(2024, 12, 30) << QDate(2024, 12, 30) << 1;
    // 3 January 2021 is a Sunday, the last day of the week that began on 28 December 2020. Week 1
    // starts the day after, as the next row shows.
    QTest::newRow("early January still in week 53") << QDate(2021, 1, 3) << QDate(2020, 12, 28) << 53;
    QTest::newRow("4 January on a Monday") << QDate(2021, 1, 4) << QDate(2021, 1, 4) << 1;
}

void TestDates::weeks() {
    QFETCH(QDate, date);
    QFETCH(QDate, monday);
    QFETCH(int, week);
    QCOMPARE(startOfWeek(date), monday);
    QCOMPARE(isoWeekNumber(date), week);
}

// The patterns use E for weekdays and M for months, not the ddd and dddd of QDateTime::toString.
// The expected names are fixed Italian text, so the output must not follow the language of the
// machine.
void TestDates::formatIt_data() {
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QDateTime at = romeTime(2025, 3, 4, 9, 5);
    QTest::newRow("stored date") << at << "yyyy-MM-dd"
                                 << "2025-03-04";
    QTest::newRow("day and month") << at << "d MMM"
                                   << "4 mar";
    QTest::newRow("day, month and year") << at << "d MMM yyyy"
                                         << "4 mar 2025";
    QTest::newRow("weekday") << at << "EEEE" << QString::fromUtf8("martedì");
    QTest::newRow("time") << at << "HH:mm"
                          << "09:05";
    QTest::newRow("date and time") << at << "d MMM, HH:mm"
                                   << "4 mar, 09:05";
    // Text between single quotes is copied as it stands; without them its letters could be read as
    // pattern fields.
    QTest::newRow("literal word") << at << "d MMM yyyy 'alle' HH:mm"
                                  << "4 mar 2025 alle 09:05";
    QTest::newRow("full month") << at << "d MMMM"
                                << "4 marzo";
    QTest::newRow("long date") << at << "EEEE d MMMM yyyy" << QString::fromUtf8("martedì 4 marzo 2025");
    QTest::newRow("file stamp") << at << "yyyy-MM-dd-HHmm"
                                << "2025-03-04-0905";
    QTest::newRow("month and year") << at << "MMMM yyyy"
                                    << "marzo 2025";
    QTest::newRow("short month and year") << at << "MMM yyyy"
                                          << "mar 2025";
    // dd and d appear in one pattern to show that a repeated field is read by its length. 17:30
    // keeps its 24-hour form.
    QTest::newRow("two-digit fields") << romeTime(2025, 12, 25, 17, 30) << "dd/MM HH:mm d"
                                      << "25/12 17:30 25";
    QTest::newRow("afternoon hours are 24-hour") << romeTime(2025, 3, 4, 21, 0) << "HH:mm"
                                                 << "21:00";
    // Two quotes in a row inside a quoted part stand for one apostrophe, so the part reads l'ora;
    // HH then gives 09 for 09:05.
    QTest::newRow("doubled quote") << at << "'l''ora' HH"
                                   << "l'ora 09";
    // The short form of martedì is the same as that of marzo, so "mar" here is the weekday and
    // "mar" in the rows above is the month.
    QTest::newRow("abbreviated weekday") << at << "EEE d"
                                         << "mar 4";
    // This row and the next four put the short and the full month name side by side, for months
    // other than the March of the earlier rows.
    QTest::newRow("gennaio") << romeTime(2025, 1, 9) << "MMM MMMM"
                             << "gen gennaio";
    QTest::newRow("maggio") << romeTime(2025, 5, 9) << "MMM MMMM"
                            << "mag maggio";
    QTest::newRow("agosto") << romeTime(2025, 8, 9) << "MMM MMMM"
                            << "ago agosto";
    QTest::newRow("settembre") << romeTime(2025, 9, 9) << "MMM MMMM"
                               << "set settembre";
    QTest::newRow("dicembre") << romeTime(2025, 12, 9) << "MMM MMMM"
                              << "dic dicembre";
    // The list starts with Sunday because 2 March 2025 is one: index i is matched with day 2 + i,
    // ending with Saturday the 8th.
    const QStringList weekdays = {u"domenica"_s, u"lunedì"_s,  u"martedì"_s, u"mercoledì"_s,
                                  u"giovedì"_s,  u"venerdì"_s, u"sabato"_s};
    for (int i = 0; i < weekdays.size(); ++i) {
        QTest::addRow("weekday %d (%s)", i, qPrintable(weekdays[i]))
            << romeTime(2025, 3, 2 + i) << "EEEE" << weekdays[i];
    }
}

void TestDates::formatIt() {
    QFETCH(QDateTime, at);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // A QDateTime carries its own zone, so this overload needs no clock.
    QCOMPARE(velaro::formatIt(at, pattern), expected);
    // The overload for milliseconds takes the zone from the clock; with both in Rome the two
    // results must be the same.
    QCOMPARE(velaro::formatIt(at.toMSecsSinceEpoch(), pattern, ManualClock(at)), expected);
}

void TestDates::formatItReadsTheClockZone() {
    // 01:30 UTC on the morning the clocks go forward is 03:30 in Rome.
    const qint64 instant = QDateTime(QDate(2025, 3, 30), QTime(1, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    // The clock's "now" is the epoch and plays no part; just its zone matters.
    QCOMPARE(velaro::formatIt(instant, u"d MMM HH:mm"_s, ManualClock(0)), u"30 mar 03:30"_s);
    // New York is already on summer time, at UTC-4: 01:30 UTC is 21:30 on the evening before.
    QCOMPARE(velaro::formatIt(instant, u"d MMM HH:mm"_s, ManualClock(0, QTimeZone("America/New_York"))),
             u"29 mar 21:30"_s);
}

// The year is shown when it is asked for or differs from the clock's year, here 2025. An empty
// text gives an empty label, while a malformed one is treated as today.
void TestDates::dateLabel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withYear");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no date") << "" << false << "";
    QTest::newRow("no date with year") << "" << true << "";
    QTest::newRow("this year") << "2025-03-04" << false << "4 mar";
    QTest::newRow("this year, year asked for") << "2025-12-31" << true << "31 dic 2025";
    QTest::newRow("last year") << "2024-03-04" << false << "4 mar 2024";
    // Two months before the clock's date would also be "recent"; what decides is the year number,
    // and 2026 is not 2025.
    QTest::newRow("next year") << "2026-01-01" << false << "1 gen 2026";
    QTest::newRow("malformed counts as today") << "x" << false << "4 mar";
}

void TestDates::dateLabel() {
    QFETCH(QString, text);
    QFETCH(bool, withYear);
    QFETCH(QString, expected);
    QCOMPARE(velaro::dateLabel(text, withYear, ManualClock(tuesdayMorning())), expected);
}

// Today and its two neighbours have words of their own, 2 to 6 days ahead give the weekday name,
// and other days give the date, with the year if it is not the current one.
void TestDates::relativeDayLabel_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QDateTime now = tuesdayMorning();
    QTest::newRow("no date") << now << ""
                             << "";
    QTest::newRow("today") << now << "2025-03-04"
                           << "Oggi";
    QTest::newRow("tomorrow") << now << "2025-03-05"
                              << "Domani";
    QTest::newRow("yesterday") << now << "2025-03-03"
                               << "Ieri";
    QTest::newRow("2 days ahead") << now << "2025-03-06" << QString::fromUtf8("giovedì");
    QTest::newRow("6 days ahead") << now << "2025-03-10" << QString::fromUtf8("lunedì");
    // At 7 days the weekday would be martedì again, the same as today, so the label changes to the
    // date.
    QTest::newRow("7 days ahead, the same weekday as today") << now << "2025-03-11"
                                                             << "11 mar";
    // Past days get no weekday name: 2 March is a date although it is just two days back.
    QTest::newRow("2 days ago") << now << "2025-03-02"
                                << "2 mar";
    QTest::newRow("8 days ago") << now << "2025-02-24"
                                << "24 feb";
    QTest::newRow("another year") << now << "2026-03-10"
                                  << "10 mar 2026";
    // From 23:30 on the 29th to midnight of the 31st is 23 and a half hours, less than one full
    // day, yet the dates are two days apart.
    QTest::newRow("2 days ahead over the 23-hour day")
        << romeTime(2025, 3, 29, 23, 30) << "2025-03-31" << QString::fromUtf8("lunedì");
    QTest::newRow("tomorrow from late on the 25-hour day") << romeTime(2025, 10, 26, 23, 30) << "2025-10-27"
                                                           << "Domani";
}

void TestDates::relativeDayLabel() {
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(velaro::relativeDayLabel(text, ManualClock(now)), expected);
}

// The done flag wins over the date. For open items the limits are days from today: below 0 is
// overdue, 0 is today, 1 to 3 is soon, 4 and more is later.
void TestDates::dueUrgency_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no date") << "" << false << "none";
    QTest::newRow("overdue but done") << "2025-03-01" << true << "none";
    QTest::newRow("today but done") << "2025-03-04" << true << "none";
    QTest::newRow("yesterday") << "2025-03-03" << false << "overdue";
    QTest::newRow("last year") << "2024-12-31" << false << "overdue";
    QTest::newRow("today") << "2025-03-04" << false << "today";
    QTest::newRow("tomorrow") << "2025-03-05" << false << "soon";
    // 7 March is 3 days from the 4th, the last one that counts as soon; the next row is the first
    // one past the limit.
    QTest::newRow("3 days ahead") << "2025-03-07" << false << "soon";
    QTest::newRow("4 days ahead") << "2025-03-08" << false << "later";
}

void TestDates::dueUrgency() {
    QFETCH(QString, text);
    QFETCH(bool, done);
    QFETCH(QString, expected);
    QCOMPARE(velaro::dueUrgency(text, done, ManualClock(tuesdayMorning())), expected);
}

// The words for today and yesterday depend on the calendar day in the clock's zone, not on hours
// passed. Other instants show the full date, with the year even when it is the current one.
void TestDates::timestampLabel_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("expected");

    const QDateTime now = tuesdayMorning();
    QTest::newRow("earlier today") << now << romeTime(2025, 3, 4, 9, 5) << "oggi alle 09:05";
    QTest::newRow("at midnight today") << now << romeTime(2025, 3, 4, 0, 0) << "oggi alle 00:00";
    // An instant ahead of "now" but on the same day is still "oggi".
    QTest::newRow("later today") << now << romeTime(2025, 3, 4, 18, 0) << "oggi alle 18:00";
    QTest::newRow("last minute of yesterday") << now << romeTime(2025, 3, 3, 23, 59) << "ieri alle 23:59";
    QTest::newRow("early yesterday") << now << romeTime(2025, 3, 3, 0, 10) << "ieri alle 00:10";
    QTest::newRow("two days ago") << now << romeTime(2025, 3, 2, 18, 40) << "2 mar 2025 alle 18:40";
    QTest::newRow("a year ago") << now << romeTime(2024, 3, 4, 10, 0) << "4 mar 2024 alle 10:00";
    // There is no word for tomorrow here, in contrast to relativeDayLabel; a future day falls back
    // to the date.
    QTest::newRow("tomorrow (clock skew)") << now << romeTime(2025, 3, 5, 8, 0) << "5 mar 2025 alle 08:00";
    // 00:10 at UTC+1 to 00:30 the next day at UTC+2 is 23 hours and 20 minutes.
    QTest::newRow("yesterday over the 23-hour day")
        << romeTime(2025, 3, 31, 0, 30) << romeTime(2025, 3, 30, 0, 10) << "ieri alle 00:10";
    // Just 25 hours and 40 minutes have passed, but 25 October is two calendar days before the
    // 27th, so "ieri" would be wrong.
    QTest::newRow("two days ago over the 25-hour day")
        << romeTime(2025, 10, 27, 0, 30) << romeTime(2025, 10, 25, 23, 50) << "25 ott 2025 alle 23:50";
}

void TestDates::timestampLabel() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, instant);
    QFETCH(QString, expected);
    QCOMPARE(velaro::timestampLabel(instant.toMSecsSinceEpoch(), ManualClock(now)), expected);
}

// The rows stand on both sides of each limit: night runs from 00:00 to 04:59, morning from 05:00
// to 12:59, afternoon from 13:00 to 17:59 and evening from 18:00.
void TestDates::greeting_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");

    QTest::newRow("midnight") << romeTime(2025, 3, 4, 0, 0) << "Buonanotte";
    QTest::newRow("04:59") << romeTime(2025, 3, 4, 4, 59) << "Buonanotte";
    QTest::newRow("05:00") << romeTime(2025, 3, 4, 5, 0) << "Buongiorno";
    QTest::newRow("12:59") << romeTime(2025, 3, 4, 12, 59) << "Buongiorno";
    QTest::newRow("13:00") << romeTime(2025, 3, 4, 13, 0) << "Buon pomeriggio";
    QTest::newRow("17:59") << romeTime(2025, 3, 4, 17, 59) << "Buon pomeriggio";
    QTest::newRow("18:00") << romeTime(2025, 3, 4, 18, 0) << "Buonasera";
    QTest::newRow("23:59") << romeTime(2025, 3, 4, 23, 59) << "Buonasera";
    // Reading the hour in UTC would give 11 and the morning greeting.
    QTest::newRow("13:30 summer time is afternoon (11:30 UTC)") << romeTime(2025, 7, 1, 13, 30) << "Buon pomeriggio";
}

void TestDates::greeting() {
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QCOMPARE(velaro::greeting(ManualClock(now)), expected);
}

// A word is matched without regard to case, and one trailing full stop or comma is dropped first.
// It may be a day word, a weekday, day/month with or without a year, or an ISO date. Whatever else
// is typed gives no date, so that ordinary words such as "riunione" are left alone.
void TestDates::parseDateWord_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected"); // empty: no date

    const QDateTime tuesday = tuesdayMorning();
    QTest::newRow("oggi") << tuesday << "oggi"
                          << "2025-03-04";
    QTest::newRow("Domani, capitalised") << tuesday << "Domani"
                                         << "2025-03-05";
    QTest::newRow("DOPODOMANI") << tuesday << "DOPODOMANI"
                                << "2025-03-06";
    // Both week words mean today plus 7 days, not the coming Monday: 4 March gives 11 March.
    QTest::newRow("settimana") << tuesday << "settimana"
                               << "2025-03-11";
    QTest::newRow("prossimasettimana") << tuesday << "prossimasettimana"
                                       << "2025-03-11";
    QTest::newRow("trailing full stop") << tuesday << "domani."
                                        << "2025-03-05";
    QTest::newRow("trailing comma") << tuesday << "domani,"
                                    << "2025-03-05";
    // After one mark is removed "domani." remains, and that is not a known word.
    QTest::newRow("only one trailing mark goes") << tuesday << "domani.."
                                                 << "";
    QTest::newRow("mer: tomorrow") << tuesday << "mer"
                                   << "2025-03-05";
    QTest::newRow("sab") << tuesday << "sab"
                         << "2025-03-08";
    QTest::newRow("domenica") << tuesday << "domenica"
                              << "2025-03-09";
    QTest::newRow("lun") << tuesday << "lun"
                         << "2025-03-10";
    // A weekday means its next occurrence after today, 1 to 7 days ahead. On a Tuesday "mar" is
    // therefore the 11th and not the 4th.
    QTest::newRow("today's weekday is next week") << tuesday << "mar"
                                                  << "2025-03-11";
    QTest::newRow("martedì with accent") << tuesday << QString::fromUtf8("Martedì") << "2025-03-11";
    QTest::newRow("venerdi without accent") << tuesday << "venerdi"
                                            << "2025-03-07";
    QTest::newRow("GIOVEDÌ in capitals") << tuesday << QString::fromUtf8("GIOVEDÌ") << "2025-03-06";
    QTest::newRow("Lun. on a Monday") << romeTime(2025, 3, 3, 9, 0) << "Lun."
                                      << "2025-03-10";
    // Adding 24 hours to 23:30 on 29 March gives 00:30 on the 31st, skipping the short day
    // altogether.
    QTest::newRow("domani late before the 23-hour day") << romeTime(2025, 3, 29, 23, 30) << "domani"
                                                        << "2025-03-30";
    QTest::newRow("lun on the 25-hour Sunday") << romeTime(2025, 10, 26, 23, 30) << "lun"
                                               << "2025-10-27";
    // The day comes before the month: this is 12 November, not 11 December.
    QTest::newRow("12/11") << tuesday << "12/11"
                           << "2025-11-12";
    QTest::newRow("today as day/month") << tuesday << "4/3"
                                        << "2025-03-04";
    // Without a year, a day that has passed moves to the next year; 3 March is one day before
    // "now".
    QTest::newRow("yesterday as day/month is next year") << tuesday << "3/3"
                                                         << "2026-03-03";
    QTest::newRow("15/3 on 20 March") << romeTime(2025, 3, 20) << "15/3"
                                      << "2026-03-15";
    // The day itself has not passed, even at 23:00, so the year stays 2025.
    QTest::newRow("15/3 on 15 March") << romeTime(2025, 3, 15, 23, 0) << "15/3"
                                      << "2025-03-15";
    QTest::newRow("padded digits") << tuesday << "01/04/2025"
                                   << "2025-04-01";
    // Two digits are years of this century: 25 becomes 2025. Three digits, two rows below, are
    // taken as they are.
    QTest::newRow("two-digit year") << tuesday << "1/1/25"
                                    << "2025-01-01";
    // A written year is respected, so a past date does not move ahead as it would without one.
    QTest::newRow("past date with a year stays") << tuesday << "1/1/2025"
                                                 << "2025-01-01";
    QTest::newRow("three-digit year") << tuesday << "1/1/125"
                                      << "0125-01-01";
    QTest::newRow("leap day with a year") << tuesday << "29/2/2024"
                                          << "2024-02-29";
    QTest::newRow("29/2/2025 does not exist") << tuesday << "29/2/2025"
                                              << "";
    // The date is tried in the current year and, if it does not exist there, refused; it does not
    // wait for the next leap year.
    QTest::newRow("29/2 in a common year") << tuesday << "29/2"
                                           << "";
    QTest::newRow("29/2 ahead in a leap year") << romeTime(2024, 1, 10) << "29/2"
                                               << "2024-02-29";
    // On 1 March 2024 the leap day is past, and moving it to 2025 gives a date that does not
    // exist.
    QTest::newRow("29/2 passed, next year has none") << romeTime(2024, 3, 1) << "29/2"
                                                     << "";
    QTest::newRow("31/2") << tuesday << "31/2"
                          << "";
    QTest::newRow("0/5") << tuesday << "0/5"
                         << "";
    QTest::newRow("month 0") << tuesday << "5/0"
                             << "";
    QTest::newRow("month 13") << tuesday << "5/13"
                              << "";
    // The year takes 2 to 4 digits: one digit fails here and five in the next row.
    QTest::newRow("one-digit year") << tuesday << "1/4/5"
                                    << "";
    QTest::newRow("five-digit year") << tuesday << "1/4/20255"
                                     << "";
    QTest::newRow("three-digit day") << tuesday << "123/4"
                                     << "";
    // ISO dates are checked against the calendar but not moved, whether ahead of today or behind
    // it.
    QTest::newRow("ISO date as typed") << tuesday << "2025-06-01"
                                       << "2025-06-01";
    QTest::newRow("ISO date in the past") << tuesday << "2024-02-29"
                                          << "2024-02-29";
    QTest::newRow("ISO month 13") << tuesday << "2025-13-01"
                                  << "";
    QTest::newRow("ISO 30 February") << tuesday << "2025-02-30"
                                     << "";
    QTest::newRow("empty") << tuesday << ""
                           << "";
    QTest::newRow("plain word") << tuesday << "riunione"
                                << "";
    // The whole word must match; a weekday name at the start is not enough.
    QTest::newRow("weekday with a suffix") << tuesday << "lunedix"
                                           << "";
}

void TestDates::parseDateWord() {
    QFETCH(QDateTime, now);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    const std::optional<QString> date = velaro::parseDateWord(word, ManualClock(now));
    // An empty expected text stands for no date, so presence is compared before the value is read.
    QCOMPARE(date.has_value(), !expected.isEmpty());
    // Rows without a date end here, as the optional has nothing to dereference.
    if (date)
        QCOMPARE(*date, expected);
}

// Supplies main with a QCoreApplication, so no display is needed. The grid tests defined below
// still run, since their slots are declared in the class.
QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"

void TestDates::monthGridCoversWholeWeeks_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("weeks");
    // February 2027 starts on a Monday and has 28 days: four rows, no day of January.
    QTest::newRow("February 2027") << 2027 << 2 << QDate(2027, 2, 1) << 4;
    // 1 March 2026 is a Sunday, so six days of February lead the grid: 6 + 31 = 37 days, which
    // need 6 rows.
    QTest::newRow("a month starting on a Sunday") << 2026 << 3 << QDate(2026, 2, 23) << 6;
    // 1 January 2027 is a Friday: 4 days of December and 31 of January make 35, exactly 5 rows.
    QTest::newRow("January 2027") << 2027 << 1 << QDate(2026, 12, 28) << 5;
}

void TestDates::monthGridCoversWholeWeeks() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, first);
    QFETCH(int, weeks);
    const MonthGrid grid = monthGrid(year, month);
    QCOMPARE(grid.first, first);
    QCOMPARE(grid.weeks, weeks);
    // Qt counts Monday as day 1, so the grid must start on a Monday for whatever month it is
    // asked.
    QCOMPARE(grid.first.dayOfWeek(), 1);
}
