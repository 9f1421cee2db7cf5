/*
 * Decides whether a task row occurs on a date. A row without a rule occurs every day, except types
 * 3 and 4, which occur only on their TaskDate. A rule text is read by readCycNums into a CycRule,
 * together with the words of the language it was written in. occurs then applies the rule: restart
 * rules count periods from the finish date, and other rules filter by ticked weekday, then by
 * interval from TaskDate, then by the day option for months and years. A series limited to N
 * occurrences is finally checked by counting earlier occurrences day by day.
 */
#include "calendar/tasking.h"

#include "calendar/cycleparse.h"
#include "storage/gbtext.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

std::optional<CycUnit> unitOf(const QString &cycUnit)
{
    bool ok = false;
    const int value = cycUnit.trimmed().toInt(&ok);
    // Only values 1 to 4 are cast to a unit. Anything else gives nullopt, which Tasking treats as
    // occurring.
    if (!ok || value < 1 || value > 4)
        return std::nullopt;
    return static_cast<CycUnit>(value);
}

// The characters of `text` lying wholly within GB18030 bytes [first, first + length).
QString gbSlice(const QString &text, int first, int length)
{
    QString slice;
    int at = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair counts as one character. A high surrogate at the very end of the text
        // is taken alone.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, units);
        const int bytes = GbText::byteLength(character);
        // A character reaching past either edge of the range is left out. With two-byte
        // characters, first 4 and length 2 keep only the third character.
        if (at >= first && at + bytes <= first + length)
            slice += character;
        at += bytes;
        i += units;
    }
    return slice;
}

QDate mondayOf(QDate date)
{
    // dayOfWeek runs from 1 (Monday) to 7, so a Monday moves 0 days and a Sunday moves 6 days
    // back.
    return date.addDays(1 - date.dayOfWeek());
}

qint64 periodsBetween(CycUnit unit, QDate from, QDate to)
{
    switch (unit) {
    case CycUnit::Week:
        // This counts the week starts crossed, so going from a Sunday to the next day, a Monday,
        // is 1 week.
        return mondayOf(from).daysTo(mondayOf(to)) / 7;
    case CycUnit::Month:
        // December to the next January gives 12 * 1 + (1 - 12) = 1.
        return 12 * (to.year() - from.year()) + (to.month() - from.month());
    case CycUnit::Year:
        return to.year() - from.year();
    case CycUnit::Day:
        break;
    }
    return from.daysTo(to);
}

// "Every 0" and "every 1" both mean every period.
bool isMultiple(qint64 count, int interval)
{
    // The count is negative when `to` precedes `from`, and llabs makes the test the same either
    // way. With interval 3, a count of 6 is a multiple and 7 is not.
    return interval <= 1 || std::llabs(count) % interval == 0;
}

// A day of month that the month may lack falls on its last day.
bool isSameDayOfMonth(QDate date, int day)
{
    // Day 31 in a 30-day month matches the 30th.
    return date.day() == std::min(day, date.daysInMonth());
}

bool matchesDayOption(const CycRule &rule, QDate date, QDate taskDate, const TaskWords &words)
{
    const bool monthly = rule.unit == CycUnit::Month;
    // Without an option, the task's own day of month decides. Yearly rules also need the task's
    // month.
    if (rule.dayOption.isEmpty())
        return isSameDayOfMonth(date, taskDate.day()) && (monthly || date.month() == taskDate.month());
    const auto options = monthly
        ? std::array { CycDayOption::MonDay1, CycDayOption::MonDay2, CycDayOption::MonDay3 }
        : std::array { CycDayOption::YearDay1, CycDayOption::YearDay2, CycDayOption::YearDay3 };
    // Whole captions are compared: "1 月 5 日" must not match inside "11 月 5 日".
    return std::any_of(options.begin(), options.end(),
        [&](CycDayOption option) { return rule.dayOption == CycDayCaption(option, date, words); });
}

bool isOnWeekday(const CycRule &rule, QDate date, const TaskWords &words)
{
    const QString abbreviation = gbSlice(words.weekstr, 2 * (date.dayOfWeek() - 1), 2);
    const QStringList ticked = rule.dayOption.split(u';', Qt::SkipEmptyParts);
    // A weekstr too short for this weekday gives an empty abbreviation, which matches nothing.
    return !abbreviation.isEmpty() && ticked.contains(abbreviation);
}

bool occurs(const CycRule &rule, const TaskRow &row, QDate date, const TaskWords &words, bool finishedStatus)
{
    if (rule.restart) {
        const QDate finished = row.finishDate.date();
        // A restart rule needs the finished status and a valid finish date, and it counts only
        // days strictly after that finish.
        if (!finishedStatus || !finished.isValid() || date <= finished)
            return false;
        return isMultiple(periodsBetween(rule.unit, finished, date), rule.interval);
    }
    // Weekly rules first need the weekday ticked. Then the count of weeks from TaskDate must be a
    // multiple of the interval.
    if (rule.unit == CycUnit::Week && !isOnWeekday(rule, date, words))
        return false;
    if (!isMultiple(periodsBetween(rule.unit, row.taskDate, date), rule.interval))
        return false;
    if (rule.unit == CycUnit::Month || rule.unit == CycUnit::Year)
        return matchesDayOption(rule, date, row.taskDate, words);
    return true;
}

// The series of a rule limited to N occurrences starts on `TaskDate`; restart rules
// are never limited, so the status does not matter here.
bool withinRepeatCount(const CycRule &rule, const TaskRow &row, QDate date, const TaskWords &words)
{
    if (date < row.taskDate)
        return false;
    int before = 0;
    for (QDate day = row.taskDate; day < date; day = day.addDays(1)) {
        // The loop stops once the earlier occurrences reach rngRepeat. For example, a daily rule
        // with rngRepeat 3 occurs on TaskDate and the next two days. On the third day after, three
        // occurrences come before it, so the result is false.
        if (occurs(rule, row, day, words, false) && ++before >= row.rngRepeat)
            return false;
    }
    return true;
}

} // namespace

bool Tasking(const TaskRow &row, QDate date, const RuleWords &words)
{
    if (row.cycUnit.isEmpty())
        return (row.taskType != 3 && row.taskType != 4) || row.taskDate == date;
    const auto unit = unitOf(row.cycUnit);
    // A unit outside 1 to 4 also gives true.
    if (!unit)
        return true;
    const auto read = readCycNums(*unit, row.cycNums, words);
    if (!read)
        return true;
    const CycRule &rule = read->rule;
    if (!occurs(rule, row, date, *read->words, words.isFinished(row.status)))
        return false;
    // Restart rules and a count of zero or less are never limited.
    const bool limited = row.rngEndType == 2 && row.rngRepeat > 0 && !rule.restart;
    return !limited || withinRepeatCount(rule, row, date, *read->words);
}
