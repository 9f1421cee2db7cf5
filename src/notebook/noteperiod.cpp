/*
 * Turns the list's unit into a date range around the day. All gives no range, so no date filter
 * applies.
 */
#include "notebook/noteperiod.h"

namespace NotePeriod {

std::optional<ListRange> span(ListUnit unit, QDate day)
{
    if (unit == ListUnit::All)
        return std::nullopt;
    return ListRanges::around(unit, day);
}

} // namespace NotePeriod
