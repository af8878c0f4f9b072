#pragma once

#include "core/time/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace velaro {

// Calendar dates travel as "yyyy-MM-dd" texts (empty = no date); instants as milliseconds since the epoch.
// Day arithmetic is done on QDate so that daylight-saving changes never shift a date.

// The date of a strict "yyyy-MM-dd" text; an invalid QDate for anything else.
QDate dateFromIso(const QString& text);
QString isoDate(QDate date);
// The local calendar date of an instant.
QString isoDate(qint64 instantMs, const Clock& clock = systemClock());
QString todayIso(const Clock& clock = systemClock());

// The start of the local day of a valid date text; the start of today for an empty or malformed one.
QDateTime parseDay(const QString& text, const Clock& clock = systemClock());
QString addDaysIso(const QString& text, int days, const Clock& clock = systemClock());
// Calendar days from today to the date: 0 today, 1 tomorrow, -1 yesterday.
int daysFromToday(const QString& text, const Clock& clock = systemClock());

// Monday of the week holding the date (weeks start on Monday).
QDate startOfWeek(QDate date);
// Week 1 is the week holding 4 January.
int isoWeekNumber(QDate date);
// The days a month calendar shows: from the Monday of the week holding the month's first day to the Sunday of the
// week holding its last, as whole weeks (four to six).
struct MonthGrid {
    QDate first;
    int weeks;
};
MonthGrid monthGrid(int year, int month);

// Italian date formatting, independent of the system locale. Pattern letters: y (yyyy, yy), M (M, MM, MMM
// abbreviated month, MMMM month name), d (d, dd), E (E-EEE abbreviated weekday, EEEE weekday name), H (H, HH),
// m (m, mm); text in single quotes is literal ('' is one quote); every other character is copied.
QString formatIt(QDate date, const QString& pattern);
QString formatIt(const QDateTime& at, const QString& pattern);
QString formatIt(qint64 instantMs, const QString& pattern, const Clock& clock = systemClock());

// "4 mar" in the current year, else (or withYear) "4 mar 2025"; empty for no date.
QString dateLabel(const QString& text, bool withYear = false, const Clock& clock = systemClock());
// "Oggi", "Domani", "Ieri", the weekday name 2 to 6 days ahead, else dateLabel; empty for no date.
QString relativeDayLabel(const QString& text, const Clock& clock = systemClock());
// Style name of a due date: "none", "overdue", "today", "soon" (1 to 3 days ahead) or "later".
QString dueUrgency(const QString& text, bool done = false, const Clock& clock = systemClock());
// "oggi alle 09:05", "ieri alle 09:05", otherwise "4 mar 2025 alle 09:05" (future instants too).
QString timestampLabel(qint64 instantMs, const Clock& clock = systemClock());
QString greeting(const Clock& clock = systemClock());

// A date word typed by the user ("domani", "ven", "15/3", "2025-03-04"...) as a date text; nullopt when the
// word is no date.
std::optional<QString> parseDateWord(const QString& word, const Clock& clock = systemClock());

} // namespace velaro
