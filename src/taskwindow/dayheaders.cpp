/*
 * Builds the titles the calendar pages give a day from its date, the weekday names and the lunar
 * calendar texts.
 */
#include "taskwindow/dayheaders.h"

#include "calendar/lunar.h"
#include "calendar/lunarnames.h"
#include "storage/dates.h"

namespace DayHeaders {

namespace {

QString weekdayOf(QDate day, const std::array<QString, 7> &names)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so names[0] must be Monday's name.
    return names.at(static_cast<std::size_t>(day.dayOfWeek() - 1));
}

} // namespace

QString dayTitle(QDate day, QDate today, const QString &todayWord, const std::array<QString, 7> &names)
{
    return (day == today ? todayWord : Dates::toText(day)) + QStringLiteral("  ") + weekdayOf(day, names);
}

QString lunarTitle(QDate day, const QString &languageName)
{
    // Any language name containing "English" gets no lunar line.
    if (languageName.contains(u"English"))
        return {};
    QString dayText = LunarDayText(day);
    return LunarYearText(day.year()) + u' ' + LunarMonthText(day) + dayText.remove(u'*');
}

WeekHeader weekHeader(QDate day, const std::array<QString, 7> &names, bool showLunar)
{
    WeekHeader header { Dates::toText(day) + u' ' + weekdayOf(day, names), false };
    if (!showLunar)
        return header;
    QString lunar = LunarDayText(day);
    if (lunar == LunarNames::dayName(1))
        lunar = LunarMonthText(day);
    // A leading '*' in the lunar text sets highlighted and is then removed from the shown text.
    header.highlighted = lunar.startsWith(u'*');
    header.text += u' ' + lunar.remove(u'*');
    return header;
}

} // namespace DayHeaders
