#include "notebook/noteperiod.h"

namespace NotePeriod {

std::optional<ListRange> span(ListUnit unit, QDate day)
{
    if (unit == ListUnit::All)
        return std::nullopt;
    return ListRanges::around(unit, day);
}

QDate moved(ListUnit unit, QDate day, int step)
{
    switch (unit) {
    case ListUnit::Day:
        return day.addDays(step);
    case ListUnit::Week:
        return day.addDays(7 * step);
    case ListUnit::Month:
        return day.addMonths(step);
    case ListUnit::Year:
        return day.addYears(step);
    case ListUnit::All:
        break;
    }
    return day;
}

} // namespace NotePeriod
