/*
 * Turns the lunar code and solar-term index read from the built-in `LunarDecoder` into Chinese
 * texts. A code packs the month and day, negated in a leap month. `monthText` and `plainDayText`
 * split the code, and `termAndFestival` joins a day's solar term with any festival matched by its
 * month and day text.
 */
#include "calendar/lunar.h"

#include "calendar/lunardecoder.h"
#include "calendar/lunarnames.h"

#include <cstdlib>

namespace {

QString monthText(int code)
{
    // For -412, 412 / 100 = 4 and the sign gives "闰四"; 1111 gives "冬月".
    const int month = std::abs(code) / 100;
    if (code < 0)
        return QStringLiteral("闰") + LunarNames::monthName(month);
    return LunarNames::monthName(month) + QStringLiteral("月");
}

QString plainDayText(int code)
{
    return LunarNames::dayName(std::abs(code) % 100);
}

QString termAndFestival(QDate date, int code)
{
    QString text = LunarNames::solarTermName(SolarTermIndex(date));
    // Code 0 means the date lies outside the tables. A leap-month text such as "闰四初五" matches no
    // festival date, so leap months never show a festival.
    if (code != 0)
        text += LunarNames::festivalName(monthText(code) + plainDayText(code));
    return text;
}

} // namespace

int LunarCode(QDate date)
{
    return LunarDecoder::builtIn().lunarCode(date);
}

int SolarTermIndex(QDate date)
{
    return LunarDecoder::builtIn().solarTermIndex(date);
}

QString LunarMonthText(QDate date)
{
    const int code = LunarCode(date);
    return code == 0 ? QString() : monthText(code);
}

QString SolarTermText(QDate date)
{
    return termAndFestival(date, LunarCode(date));
}

QString LunarDayText(QDate date)
{
    const int code = LunarCode(date);
    const QString special = termAndFestival(date, code);
    // The star marks a day whose text shows a term or festival in place of the plain day name.
    if (!special.isEmpty())
        return u'*' + special;
    return plainDayText(code);
}

QString GanZhiYearText(int year)
{
    return LunarNames::stemName(year) + LunarNames::branchName(year) + QStringLiteral("年(")
        + LunarNames::zodiacName(year) + u')';
}

QString LunarYearText(int year)
{
    return QStringLiteral("农历") + GanZhiYearText(year);
}
