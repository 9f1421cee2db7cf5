#pragma once

#include <QString>

// The fixed Chinese names of the lunar calendar. They are the program's own texts in
// every language, so they are data here rather than language strings.
namespace LunarNames {

// "正" for 1 to "腊" for 12.
[[nodiscard]] QString monthName(int month);
// "初一" for 1 to "三十" for 30; empty outside.
[[nodiscard]] QString dayName(int day);
// 1 is "小寒" (early January) and 24 "冬至"; empty outside.
[[nodiscard]] QString solarTermName(int index);
// Stem, branch and zodiac animal of a year in the sixty-year cycle.
[[nodiscard]] QString stemName(int year);
[[nodiscard]] QString branchName(int year);
[[nodiscard]] QString zodiacName(int year);
// The festival on a lunar date written as month text and day name ("八月十五"),
// or empty.
[[nodiscard]] QString festivalName(const QString &monthAndDay);
// "星期日" to "星期六", indexed by Qt::DayOfWeek % 7 (Sunday first).
[[nodiscard]] QString weekdayName(int dayOfWeek);

} // namespace LunarNames
