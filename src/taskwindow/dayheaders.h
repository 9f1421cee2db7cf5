#pragma once

#include <QDate>
#include <QString>
#include <array>

// The titles the calendar window gives days.
namespace DayHeaders {

// The Today page's title: the date, or `todayWord` on the current day, two spaces
// and the weekday.
[[nodiscard]] QString dayTitle(
    QDate day, QDate today, const QString &todayWord, const std::array<QString, 7> &names);
// Its second line: the lunar year, month and day ("农历癸未年(羊) 腊月廿九"); empty
// for English.
[[nodiscard]] QString lunarTitle(QDate day, const QString &languageName);

// A day's header on the week page; highlighted on a solar term or festival.
struct WeekHeader
{
    QString text;
    bool highlighted = false;
};
// The date and weekday; with `showLunar` the lunar day, or the lunar month's name
// on its first day.
[[nodiscard]] WeekHeader weekHeader(QDate day, const std::array<QString, 7> &names, bool showLunar);

} // namespace DayHeaders
