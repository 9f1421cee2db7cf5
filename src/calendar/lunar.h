#pragma once

#include <QDate>
#include <QString>

// Chinese lunar dates, solar terms and festivals for 1901-01-01 to 2100-12-31.
// Outside that range every function gives 0 or an empty text.

// month * 100 + day (1111 is day 11 of month 11); negated in a leap month (-412 is
// day 12 of leap month 4).
[[nodiscard]] int LunarCode(QDate date);
// 1 ("小寒") to 24 ("冬至") on the day of a solar term, else 0.
[[nodiscard]] int SolarTermIndex(QDate date);
// "正月" ... "腊月"; a leap month is "闰" and the name without "月" ("闰四").
[[nodiscard]] QString LunarMonthText(QDate date);
// "初一" ... "三十", or "*" and the solar term and festival text on such a day.
[[nodiscard]] QString LunarDayText(QDate date);
// The solar term's name, then the festival's name; empty on an ordinary day.
[[nodiscard]] QString SolarTermText(QDate date);
// "癸未年(羊)" for 2003.
[[nodiscard]] QString GanZhiYearText(int year);
// "农历" followed by GanZhiYearText.
[[nodiscard]] QString LunarYearText(int year);
