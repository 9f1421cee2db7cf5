/*
 * Holds the fixed Chinese names of the lunar calendar as constant views and returns copies of them
 * by number. Month, day and term numbers out of range give an empty string, and year-cycle names
 * wrap around for any year. A festival is found by searching one joined text of lunar dates; where
 * the match falls picks the name.
 */
#include "calendar/lunarnames.h"

#include <array>

namespace {

// clang-format off
constexpr std::array<QStringView, 12> MonthNames = {
    u"正", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"冬", u"腊",
};

constexpr std::array<QStringView, 30> DayNames = {
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十",
};

constexpr std::array<QStringView, 24> SolarTermNames = {
    u"小寒", u"大寒", u"立春", u"雨水", u"惊蛰", u"春分", u"清明", u"谷雨",
    u"立夏", u"小满", u"芒种", u"夏至", u"小暑", u"大暑", u"立秋", u"处暑",
    u"白露", u"秋分", u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至",
};

constexpr QStringView Stems = u"甲乙丙丁戊己庚辛壬癸";
constexpr QStringView Branches = u"子丑寅卯辰巳午未申酉戌亥";
constexpr QStringView Zodiac = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";

// Entries of four characters and a separator, in the order of FestivalNames.
constexpr QStringView FestivalDates = u"正月初一/正月十五/五月初五/七月初七/八月十五/九月初九/腊月初八";
// Each entry is four characters and '/', so a match at position p belongs to entry p / 5: "八月十五"
// is found at 20, entry 4, "中秋".
constexpr qsizetype FestivalEntryLength = 5;
constexpr std::array<QStringView, 7> FestivalNames = {
    u"春节", u"元宵", u"端午", u"七夕", u"中秋", u"重阳", u"腊八",
};

constexpr std::array<QStringView, 7> WeekdayNames = {
    u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六",
};
// clang-format on

template <std::size_t N> QString nameAt(const std::array<QStringView, N> &names, int oneBased)
{
    // For example, `monthName(13)` and `dayName(0)` are empty.
    if (oneBased < 1 || oneBased > int(N))
        return {};
    return names[oneBased - 1].toString();
}

QString cycleChar(QStringView cycle, int year)
{
    const int size = int(cycle.size());
    // Year 4 is index 0 of every cycle. For 2003 the offset is 1999: 1999 % 10 = 9 gives "癸" and
    // 1999 % 12 = 7 gives "未" and "羊". The added `size` keeps years before 4 in range, as in year
    // 3 → 9.
    return cycle.mid(((year - 4) % size + size) % size, 1).toString();
}

} // namespace

namespace LunarNames {

QString monthName(int month)
{
    return nameAt(MonthNames, month);
}

QString dayName(int day)
{
    return nameAt(DayNames, day);
}

QString solarTermName(int index)
{
    return nameAt(SolarTermNames, index);
}

QString stemName(int year)
{
    return cycleChar(Stems, year);
}

QString branchName(int year)
{
    return cycleChar(Branches, year);
}

QString zodiacName(int year)
{
    return cycleChar(Zodiac, year);
}

QString festivalName(const QString &monthAndDay)
{
    // An empty text would be found at position 0 and name the first festival.
    if (monthAndDay.isEmpty())
        return {};
    const qsizetype at = FestivalDates.indexOf(monthAndDay);
    return at < 0 ? QString() : FestivalNames[at / FestivalEntryLength].toString();
}

QString weekdayName(int dayOfWeek)
{
    // `Qt::Sunday` is 7, and 7 % 7 = 0 gives "星期日".
    return WeekdayNames[dayOfWeek % 7].toString();
}

} // namespace LunarNames
