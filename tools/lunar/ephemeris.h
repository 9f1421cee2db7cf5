#pragma once

#include "cstinstant.h"

#include <vector>

// A solar term of a Gregorian year: index 1 ("小寒", 285 degrees) to 24 ("冬至").
struct SolarTermEvent
{
    int year = 0;
    int index = 0;
    CstInstant at;
};

// The new moons and solar terms from the start of `firstYear` to the end of
// `lastYear`, in time order.
[[nodiscard]] std::vector<CstInstant> newMoons(int firstYear, int lastYear);
[[nodiscard]] std::vector<SolarTermEvent> solarTerms(int firstYear, int lastYear);
