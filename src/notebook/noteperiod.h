#pragma once

#include "calendar/listrange.h"

#include <optional>

// The period of the note list, set by its unit from the calendar's day.
namespace NotePeriod {

// The day, its week (Monday to Sunday), month or year; none for "all", which
// lists every note whatever its date.
[[nodiscard]] std::optional<ListRange> span(ListUnit unit, QDate day);

} // namespace NotePeriod
