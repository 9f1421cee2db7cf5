/*
 * Builds the captions of a repeat rule's day options and the rule text stored in `CycNums`, from
 * the active language's words in `TaskWords`. `CycDayCaption` composes a caption from the date's
 * day, week of month, weekday or lunar day. `CycNumsText` joins the interval and unit word with
 * the chosen weekdays or the day-option caption. Lunar parts come from `LunarCode` and
 * `LunarNames`, so they stay Chinese in every language.
 */
#include "calendar/cycletext.h"

#include "calendar/lunar.h"
#include "calendar/lunarnames.h"

#include <cstdlib>

namespace {

QString number(int value)
{
    return QString::number(value);
}

// Counts whole seven-day blocks from day 1, not calendar weeks: day 15 gives 14 / 7 + 1 = 3, and
// day 29 gives 5.
int weekOfMonth(QDate date)
{
    return (date.day() - 1) / 7 + 1;
}

QString weekdayName(QDate date, const TaskWords &words)
{
    // `dayOfWeek` is 1 for Monday to 7 for Sunday, so index 0 of the list is Monday.
    return words.weekdayNames.at(static_cast<std::size_t>(date.dayOfWeek() - 1));
}

} // namespace

QString plainLunarDayName(QDate date)
{
    // `abs` drops the leap-month sign and the last two digits are the day, so -412 gives 12
    // ("十二"); outside the tables the code is 0, and day 0 has an empty name.
    return LunarNames::dayName(std::abs(LunarCode(date)) % 100);
}

const QString &unitWord(CycUnit unit, const TaskWords &words)
{
    switch (unit) {
    case CycUnit::Week:
        return words.unitWeek;
    case CycUnit::Month:
        return words.unitMon;
    case CycUnit::Year:
        return words.unitYear;
    case CycUnit::Day:
        break;
    }
    // `Day`, and any value outside the enum, give the day word.
    return words.unitDay;
}

QString CycDayCaption(CycDayOption option, QDate date, const TaskWords &words)
{
    const QChar space = u' ';
    switch (option) {
    case CycDayOption::MonDay1:
        return words.thatMonThe + space + number(date.day()) + space + words.unitDay;
    case CycDayOption::MonDay2:
        return words.monThe + space + number(weekOfMonth(date)) + space + words.unitWeek + space
            + weekdayName(date, words);
    case CycDayOption::MonDay3:
        return QStringLiteral("农历该月") + plainLunarDayName(date);
    case CycDayOption::YearDay1:
        return number(date.month()) + space + words.unitMon + space + number(date.day()) + space
            + words.unitDay;
    case CycDayOption::YearDay2:
        return number(date.month()) + space + words.monThe + space + number(weekOfMonth(date)) + space
            + words.unitWeek + space + weekdayName(date, words);
    case CycDayOption::YearDay3:
        break;
    }
    // `YearDay3` and any unknown option give the lunar month and day; the month text is empty
    // outside the tables.
    return QStringLiteral("农历") + LunarMonthText(date) + plainLunarDayName(date);
}

QString CycNumsText(const CycRule &rule, const TaskWords &words)
{
    const QString &unit = unitWord(rule.unit, words);
    // A restart rule names only the interval and unit; its weekdays and day option are not
    // written.
    if (rule.restart)
        return words.afterTaskEnd + number(rule.interval) + unit + words.restart;
    QString text = words.every + number(rule.interval) + unit;
    if (rule.unit == CycUnit::Week) {
        QString days;
        // Each chosen weekday's abbreviation is followed by ';', the last one too, so two chosen
        // days give "(a;b;)" and none gives "()".
        for (std::size_t day = 0; day < 7; ++day) {
            if (rule.weekdays.at(day))
                days += words.abbrDays.at(day) + u';';
        }
        return text + u'(' + days + u')';
    }
    // A daily rule never carries a day option, and an empty option adds no parentheses.
    if (rule.unit != CycUnit::Day && !rule.dayOption.isEmpty())
        text += u'(' + rule.dayOption + u')';
    return text;
}
