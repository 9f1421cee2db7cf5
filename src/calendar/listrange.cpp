/*
 * Computes the date spans the list views page through. `around` gives the span of a unit that
 * contains a day, `moved` shifts a span one unit back or forward, and `stepped` moves a single day
 * by one unit. Moved month and year spans are rebuilt by `around`, so they always start and end on
 * the unit's boundaries.
 */
#include "calendar/listrange.h"

namespace ListRanges {

ListRange around(ListUnit unit, QDate today)
{
    switch (unit) {
    case ListUnit::Day:
        return { today, today };
    case ListUnit::Week: {
        // `dayOfWeek` is 1 on Monday, so a Wednesday (3) steps back two days.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return { monday, monday.addDays(6) };
    }
    case ListUnit::Month:
        return { QDate(today.year(), today.month(), 1),
            QDate(today.year(), today.month(), today.daysInMonth()) };
    case ListUnit::Year:
        return { QDate(today.year(), 1, 1), QDate(today.year(), 12, 31) };
    case ListUnit::All:
        break;
    }
    // 29200 days is 80 × 365 and 21200 days about 58 such years, counted in days rather than
    // calendar years.
    return { today.addDays(-29200), today.addDays(21200) };
}

ListRange moved(ListUnit unit, const ListRange &range, int step)
{
    switch (unit) {
    case ListUnit::Day:
    case ListUnit::Week: {
        const int days = unit == ListUnit::Day ? step : 7 * step;
        return { range.first.addDays(days), range.last.addDays(days) };
    }
    case ListUnit::Month:
    case ListUnit::Year:
        // Eight days past either edge always falls in the neighbouring month or year: from 31
        // January 2024, eight days on is 8 February, which gives 1 to 29 February.
        return around(unit, step < 0 ? range.first.addDays(-8) : range.last.addDays(8));
    case ListUnit::All:
        break;
    }
    return range;
}

QDate stepped(ListUnit unit, QDate day, int step)
{
    switch (unit) {
    case ListUnit::Day:
        return day.addDays(step);
    case ListUnit::Week:
        return day.addDays(7 * step);
    case ListUnit::Month:
        // `addMonths` keeps the day where it can and otherwise takes the month's last day: 31
        // January 2024 plus one month is 29 February.
        return day.addMonths(step);
    case ListUnit::Year:
        return day.addYears(step);
    case ListUnit::All:
        break;
    }
    return day;
}

} // namespace ListRanges
