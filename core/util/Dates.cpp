/*
 * Converts between dates and the yyyy-MM-dd text that records hold, and derives Italian labels,
 * urgencies and dates typed as words. Month and weekday names come from tables here, so the output
 * does not depend on the system locale. Today and the time zone come from the Clock passed in. The
 * parser returns an invalid date for bad text, whereas the label functions go through dayOrToday
 * and treat such text as today; empty text gets no label.
 */
#include "core/util/Dates.h"

#include <QRegularExpression>

#include <array>

namespace velaro {

namespace {

// Indexed by month() - 1, so the order matters.
constexpr std::array<QStringView, 12> kMonthAbbreviations = {u"gen", u"feb", u"mar", u"apr", u"mag", u"giu",
                                                             u"lug", u"ago", u"set", u"ott", u"nov", u"dic"};
constexpr std::array<QStringView, 12> kMonthNames = {u"gennaio",   u"febbraio", u"marzo",    u"aprile",
                                                     u"maggio",    u"giugno",   u"luglio",   u"agosto",
                                                     u"settembre", u"ottobre",  u"novembre", u"dicembre"};
// Indexed by Qt's dayOfWeek() % 7: Sunday first.
constexpr std::array<QStringView, 7> kWeekdayAbbreviations = {u"dom", u"lun", u"mar", u"mer", u"gio", u"ven", u"sab"};
constexpr std::array<QStringView, 7> kWeekdayNames = {u"domenica", u"lunedì",  u"martedì", u"mercoledì",
                                                      u"giovedì",  u"venerdì", u"sabato"};

// Qt counts Monday as 1 and Sunday as 7; the remainder moves Sunday to 0 and leaves Saturday at 6.
int weekdayIndex(QDate date) {
    return date.dayOfWeek() % 7;
}

// Pads but never cuts: 5 at width 2 gives "05", 2025 at width 1 stays "2025".
QString padded(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

// Formats one run of a pattern letter, where count is the length of the run. Runs of three or more
// M need a valid date, because an invalid one has month 0 and would index the name tables at -1.
QString formatField(QChar letter, int count, QDate date, QTime time) {
    switch (letter.unicode()) {
    case 'y':
        return count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), count);
    case 'M':
        if (count >= 4)
            return kMonthNames[date.month() - 1].toString();
        if (count == 3)
            return kMonthAbbreviations[date.month() - 1].toString();
        return padded(date.month(), count);
    case 'd':
        return padded(date.day(), count);
    case 'E':
        return (count >= 4 ? kWeekdayNames : kWeekdayAbbreviations)[weekdayIndex(date)].toString();
    case 'H':
        return padded(time.hour(), count);
    case 'm':
        return padded(time.minute(), count);
    // A letter with no meaning here is printed back as written.
    default:
        return QString(count, letter);
    }
}

// Walks the pattern once, copying quoted text and other characters and handing each run of an
// ASCII letter to formatField. For example "d MMM yyyy 'alle' HH:mm" gives "5 mag 2025 alle
// 09:30".
QString formatParts(QDate date, QTime time, const QString& pattern) {
    QString out;
    bool literal = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // A doubled quote is one quote, inside or outside a literal; a single one opens or closes a literal.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                out += u'\'';
                i += 2;
            } else {
                literal = !literal;
                ++i;
            }
            continue;
        }
        if (!literal && c.isLetter() && c.unicode() < 128) {
            qsizetype end = i;
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            out += formatField(c, int(end - i), date, time);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Callers get a valid date as long as the clock has one, so they can format it without a check.
QDate dayOrToday(const QString& text, const Clock& clock) {
    const QDate date = dateFromIso(text);
    return date.isValid() ? date : clock.today();
}

// Weekday words accepted by parseDateWord, with their weekday index (Sunday = 0).
struct WeekdayWord {
    QStringView word;
    int weekday;
};
// Unaccented spellings are listed separately because parseDateWord lowers the case but keeps
// accents.
constexpr std::array<WeekdayWord, 19> kWeekdayWords = {{
    {u"dom", 0},       {u"domenica", 0}, {u"lun", 1},     {u"lunedì", 1},  {u"lunedi", 1},
    {u"mar", 2},       {u"martedì", 2},  {u"martedi", 2}, {u"mer", 3},     {u"mercoledì", 3},
    {u"mercoledi", 3}, {u"gio", 4},      {u"giovedì", 4}, {u"giovedi", 4}, {u"ven", 5},
    {u"venerdì", 5},   {u"venerdi", 5},  {u"sab", 6},     {u"sabato", 6},
}};

struct RelativeWord {
    QStringView word;
    int days;
};
constexpr std::array<RelativeWord, 5> kRelativeWords = {{
    {u"oggi", 0},
    {u"domani", 1},
    {u"dopodomani", 2},
    {u"settimana", 7},
    {u"prossimasettimana", 7},
}};

// Reads the day first: "5/3" is 5 March. Without a year it means the next such day, counting
// today: on 2025-06-10, "10/6" is that same day and "1/3" is 2026-03-01.
std::optional<QDate> parseDayMonth(const QString& word, QDate today) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})(?:/([0-9]{2,4}))?$"));
    const QRegularExpressionMatch match = pattern.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const QString yearText = match.captured(3);
    if (!yearText.isEmpty()) {
        // Two digits mean this century, so "27" is 2027.
        const int year = yearText.size() == 2 ? 2000 + yearText.toInt() : yearText.toInt();
        const QDate date(year, month, day);
        return date.isValid() ? std::optional(date) : std::nullopt;
    }
    QDate date(today.year(), month, day);
    if (date.isValid() && date < today)
        date = QDate(today.year() + 1, month, day); // invalid for 29/2 when next year is not a leap year
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

// Lists of thousands of dated records read and write these on every render, so they work on the characters
// directly: "yyyy-MM-dd" and nothing else, the fields as decimal digits.
QDate dateFromIso(const QString& text) {
    // The length is tested first, as the fixed positions read here and below rely on it.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    int fields[3] = {0, 0, 0};
    const qsizetype starts[3] = {0, 5, 8};
    const qsizetype lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (qsizetype i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            const char16_t c = text[i].unicode();
            // Only ASCII digits pass, so signs, blanks and digits of other scripts are rejected.
            if (c < u'0' || c > u'9')
                return {};
            fields[f] = fields[f] * 10 + (c - u'0');
        }
    }
    // The QDate constructor does the range check: "2025-02-30" has the right shape but gives an
    // invalid date.
    return QDate(fields[0], fields[1], fields[2]);
}

QString isoDate(QDate date) {
    // The direct path writes exactly four year digits, so other years take the general formatter.
    // An invalid date comes out as "0000-00-00", which dateFromIso reads as invalid again.
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return formatParts(date, {}, QStringLiteral("yyyy-MM-dd"));
    // The buffer starts uninitialized, so the writes below must fill all ten characters: 4 + 1 + 2
    // + 1 + 2.
    QString out(10, Qt::Uninitialized);
    QChar* c = out.data();
    // Fills its digits from right to left, then moves c past them, ready for the dash or the end.
    const auto put = [&c](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            c[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
        c += digits;
    };
    put(date.year(), 4);
    *c++ = u'-';
    put(date.month(), 2);
    *c++ = u'-';
    put(date.day(), 2);
    return out;
}

// The zone decides the day: 23:30 UTC already belongs to the next day at UTC+2.
QString isoDate(qint64 instantMs, const Clock& clock) {
    return isoDate(QDateTime::fromMSecsSinceEpoch(instantMs, clock.timeZone()).date());
}

QString todayIso(const Clock& clock) {
    return isoDate(clock.today());
}

QDateTime parseDay(const QString& text, const Clock& clock) {
    // startOfDay copes with zones whose clocks skip midnight.
    return dayOrToday(text, clock).startOfDay(clock.timeZone());
}

QString addDaysIso(const QString& text, int days, const Clock& clock) {
    return isoDate(dayOrToday(text, clock).addDays(days));
}

// Negative for past days, positive for coming ones, and 0 for text that is not a date.
int daysFromToday(const QString& text, const Clock& clock) {
    return int(clock.today().daysTo(dayOrToday(text, clock)));
}

// Covers the month with whole weeks from Monday to Sunday. May 2025 runs from 28 April to 1 June,
// 34 days apart, so (34 + 1) / 7 gives 5 weeks.
MonthGrid monthGrid(int year, int month) {
    const QDate first = startOfWeek(QDate(year, month, 1));
    const QDate last = startOfWeek(QDate(year, month, 1).addMonths(1).addDays(-1)).addDays(6);
    return {first, int((first.daysTo(last) + 1) / 7)};
}

// Goes back to Monday: a Monday moves by 0 days, a Sunday by -6.
QDate startOfWeek(QDate date) {
    return date.addDays(1 - date.dayOfWeek());
}

// Around New Year the week can belong to the neighbouring year: 2024-12-30 is in week 1.
int isoWeekNumber(QDate date) {
    return date.weekNumber();
}

QString formatIt(QDate date, const QString& pattern) {
    return formatParts(date, QTime(0, 0), pattern);
}

QString formatIt(const QDateTime& at, const QString& pattern) {
    return formatParts(at.date(), at.time(), pattern);
}

QString formatIt(qint64 instantMs, const QString& pattern, const Clock& clock) {
    return formatIt(QDateTime::fromMSecsSinceEpoch(instantMs, clock.timeZone()), pattern);
}

QString dateLabel(const QString& text, bool withYear, const Clock& clock) {
    if (text.isEmpty())
        return {};
    const QDate date = dayOrToday(text, clock);
    // The year is also shown unasked when it is not the current one, since the day and month alone
    // would mislead.
    const bool showYear = withYear || date.year() != clock.today().year();
    return formatIt(date, showYear ? QStringLiteral("d MMM yyyy") : QStringLiteral("d MMM"));
}

QString relativeDayLabel(const QString& text, const Clock& clock) {
    if (text.isEmpty())
        return {};
    const int days = daysFromToday(text, clock);
    switch (days) {
    case 0:
        return QStringLiteral("Oggi");
    case 1:
        return QStringLiteral("Domani");
    case -1:
        return QStringLiteral("Ieri");
    default:
        break;
    }
    // Stops at six days, because a date seven days ahead has the same weekday name as today.
    if (days >= 2 && days <= 6)
        return formatIt(dayOrToday(text, clock), QStringLiteral("EEEE"));
    return dateLabel(text, false, clock);
}

QString dueUrgency(const QString& text, bool done, const Clock& clock) {
    if (text.isEmpty() || done)
        return QStringLiteral("none");
    const int days = daysFromToday(text, clock);
    if (days < 0)
        return QStringLiteral("overdue");
    if (days == 0)
        return QStringLiteral("today");
    // Past days and today are already handled, so this covers one to three days ahead; four or
    // more are "later".
    if (days <= 3)
        return QStringLiteral("soon");
    return QStringLiteral("later");
}

QString timestampLabel(qint64 instantMs, const Clock& clock) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(instantMs, clock.timeZone());
    // Counts calendar days in the clock's zone, not spans of 24 hours: 23:50 read at 00:10 is
    // already "ieri". A future day gives a negative number and gets the full date.
    switch (at.date().daysTo(clock.today())) {
    case 0:
        return QStringLiteral("oggi alle ") + formatIt(at, QStringLiteral("HH:mm"));
    case 1:
        return QStringLiteral("ieri alle ") + formatIt(at, QStringLiteral("HH:mm"));
    default:
        return formatIt(at, QStringLiteral("d MMM yyyy 'alle' HH:mm"));
    }
}

QString greeting(const Clock& clock) {
    const int hour = clock.now().time().hour();
    if (hour < 5)
        return QStringLiteral("Buonanotte");
    if (hour < 13)
        return QStringLiteral("Buongiorno");
    if (hour < 18)
        return QStringLiteral("Buon pomeriggio");
    return QStringLiteral("Buonasera");
}

// Tries relative words, weekdays, day/month and finally an ISO date, and returns nothing if none
// fits. Words must match whole, after lowering the case and removing one trailing full stop or
// comma.
std::optional<QString> parseDateWord(const QString& word, const Clock& clock) {
    QString w = word.toLower();
    if (w.endsWith(u'.') || w.endsWith(u','))
        w.chop(1);
    const QDate today = clock.today();

    for (const RelativeWord& relative : kRelativeWords) {
        if (w == relative.word)
            return isoDate(today.addDays(relative.days));
    }
    for (const WeekdayWord& weekday : kWeekdayWords) {
        if (w == weekday.word) {
            // Adding 7 keeps the remainder from going negative. On a Wednesday (3), "ven" (5) is 2
            // days ahead and "lun" (1) is 5; "mer" gives 0, which becomes 7, so today's own
            // weekday means next week.
            const int ahead = (weekday.weekday - weekdayIndex(today) + 7) % 7;
            return isoDate(today.addDays(ahead == 0 ? 7 : ahead));
        }
    }
    if (const std::optional<QDate> date = parseDayMonth(w, today))
        return isoDate(*date);
    if (dateFromIso(w).isValid())
        return w;
    return std::nullopt;
}

} // namespace velaro
