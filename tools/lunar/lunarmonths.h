#pragma once

#include <QDate>
#include <vector>

// A solar term on a civil day: index 1 ("小寒") to 24 ("冬至").
struct TermDay
{
    QDate date;
    int index = 0;
};

// A lunar month: the civil day of its new moon, its number and whether it is a leap
// month. Months outside the numbered range have number 0.
struct LunarMonth
{
    QDate start;
    int number = 0;
    bool leap = false;
};

// Numbers the months between new moons by the rules of the Chinese calendar: the
// month holding the winter solstice is the eleventh; when thirteen months lie from
// one such month to the next, the first of them without a major (even) solar term
// is a leap month and repeats the number of the month before it.
// `starts` and `terms` are sorted by date.
[[nodiscard]] std::vector<LunarMonth> numberMonths(
    const std::vector<QDate> &starts, const std::vector<TermDay> &terms);
