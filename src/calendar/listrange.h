#pragma once

#include <QDate>

// A span of days chosen by a unit: the calendar's list page and the account book
// show their rows by it.
enum class ListUnit { Day, Week, Month, Year, All };

struct ListRange
{
    QDate first;
    QDate last;

    friend bool operator==(const ListRange &, const ListRange &) = default;
};

namespace ListRanges {

// The unit's span around `today`: the day, its week (Monday to Sunday), month or
// year; "all" reaches about eighty years back and sixty ahead.
[[nodiscard]] ListRange around(ListUnit unit, QDate today);
// The previous (`step` -1) or next (+1) span: a day or a week on, or the month or
// year of the day eight days before the start or after the end. "All" stays.
[[nodiscard]] ListRange moved(ListUnit unit, const ListRange &range, int step);
// The calendar's day one unit before (`step` -1) or after (+1): a day, a week,
// a month or a year on; "all" stays.
[[nodiscard]] QDate stepped(ListUnit unit, QDate day, int step);

} // namespace ListRanges
