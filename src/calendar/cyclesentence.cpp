/*
 * Builds a readable sentence for a task's cycle in the current language. `cycSentence` reads the
 * stored rule with `readCycNums`, then picks a language string by unit and by whether the interval
 * is 1. It fills in the weekdays or the day phrase. Texts it cannot read are returned as stored.
 */
#include "calendar/cyclesentence.h"

#include "calendar/cycleparse.h"
#include "calendar/lunar.h"
#include "language/language.h"

#include <QStringList>

namespace {

// Item `index` of a comma-separated list in the language file.
QString listItem(QStringView key, int index)
{
    // A missing item gives an empty string.
    return LangStr(key).split(u',').value(index).trimmed();
}

QString ordinal(QDate date)
{
    // Days 1–7 give item 0, 8–14 give item 1, and 29–31 give item 4.
    return listItem(u"RuleOrdinals", (date.day() - 1) / 7);
}

QString weekday(int dayOfWeek)
{
    // `dayOfWeek` is Qt's: 1 is Monday, 7 is Sunday.
    return listItem(u"RuleWeekdays", dayOfWeek - 1);
}

QString monthName(QDate date)
{
    return listItem(u"RuleMonthNames", date.month() - 1);
}

// "A and B", "A, B and C" as the language joins them.
QString joined(const QStringList &items)
{
    // No items give an empty string; one item gives itself.
    if (items.size() < 2)
        return items.join(QString());
    // ["A", "B", "C"] gives "A" + join + "B" + last + "C".
    return items.mid(0, items.size() - 1).join(LangStr(u"RuleListJoin")) + LangStr(u"RuleListLast")
        + items.last();
}

QString optionPhrase(CycDayOption option, QDate date)
{
    switch (option) {
    case CycDayOption::MonDay1:
        return LangStr(u"RuleMonthDay").arg(date.day());
    case CycDayOption::MonDay2:
        return LangStr(u"RuleNthWeekday").arg(ordinal(date), weekday(date.dayOfWeek()));
    case CycDayOption::MonDay3:
        return LangStr(u"RuleLunarDay").arg(plainLunarDayName(date));
    case CycDayOption::YearDay1:
        return LangStr(u"RuleYearDate").arg(monthName(date)).arg(date.day());
    case CycDayOption::YearDay2:
        return LangStr(u"RuleYearWeekday").arg(monthName(date), ordinal(date), weekday(date.dayOfWeek()));
    case CycDayOption::YearDay3:
        // YearDay3 falls through to the lunar date below.
        break;
    }
    return LangStr(u"RuleLunarDate").arg(LunarMonthText(date), plainLunarDayName(date));
}

// The day a monthly or yearly rule names, told for the task's date when its caption
// was written for that date; else the caption as written. No caption means the
// task's own day of the month or date.
QString dayPhrase(const ReadCycNums &read, QDate taskDate)
{
    const bool monthly = read.rule.unit == CycUnit::Month;
    const auto options = monthly
        ? std::array { CycDayOption::MonDay1, CycDayOption::MonDay2, CycDayOption::MonDay3 }
        : std::array { CycDayOption::YearDay1, CycDayOption::YearDay2, CycDayOption::YearDay3 };
    if (read.rule.dayOption.isEmpty())
        return optionPhrase(options.front(), taskDate);
    for (const CycDayOption option : options) {
        // The stored caption is matched against each option's caption for the task date in the
        // language that wrote it. A match is retold in the current language.
        if (CycDayCaption(option, taskDate, *read.words) == read.rule.dayOption)
            return optionPhrase(option, taskDate);
    }
    return read.rule.dayOption;
}

QString weekdaysPhrase(const CycRule &rule)
{
    QStringList days;
    for (int day = 1; day <= 7; ++day) {
        if (rule.weekdays.at(std::size_t(day - 1)))
            days << weekday(day);
    }
    return joined(days);
}

} // namespace

QString cycSentence(const QString &cycUnit, const QString &cycNums, QDate taskDate, const RuleWords &words)
{
    // A unit outside 1 to 4, or text that is not a number, gives an empty sentence.
    const int unitNumber = cycUnit.trimmed().toInt();
    if (unitNumber < 1 || unitNumber > 4)
        return {};
    const auto unit = static_cast<CycUnit>(unitNumber);
    const auto read = readCycNums(unit, cycNums, words);
    if (!read)
        return cycNums;
    const CycRule &rule = read->rule;
    static const std::array<const char16_t *, 4> after { u"RuleAfterDays", u"RuleAfterWeeks",
        u"RuleAfterMonths", u"RuleAfterYears" };
    static const std::array<const char16_t *, 4> everyOne { u"RuleEveryDay", u"RuleEveryWeek",
        u"RuleEveryMonth", u"RuleEveryYear" };
    static const std::array<const char16_t *, 4> everyN { u"RuleEveryDays", u"RuleEveryWeeks",
        u"RuleEveryMonths", u"RuleEveryYears" };
    // Each array is ordered day, week, month, year, so unit n uses entry n - 1.
    const std::size_t index = std::size_t(unitNumber - 1);
    if (rule.restart)
        return LangStr(after.at(index)).arg(rule.interval);
    if (unit == CycUnit::Day)
        return rule.interval <= 1 ? LangStr(everyOne.at(index))
                                  : LangStr(everyN.at(index)).arg(rule.interval);
    // Every two weeks on Monday and Friday gives the `RuleEveryWeeks` string with 2 and "Monday" +
    // last + "Friday".
    const QString days = unit == CycUnit::Week ? weekdaysPhrase(rule) : dayPhrase(*read, taskDate);
    if (rule.interval <= 1)
        return LangStr(everyOne.at(index)).arg(days);
    return LangStr(everyN.at(index)).arg(rule.interval).arg(days);
}
