/*
 * Produces China Standard Time new moons and solar terms for a span of years. Each ephemeris
 * instant from Astronomy is converted to universal time and then to UTC+8.
 */
#include "ephemeris.h"

#include "astronomy.h"

#include <cmath>

std::vector<CstInstant> newMoons(int firstYear, int lastYear)
{
    std::vector<CstInstant> moons;
    // Lunations are taken from one before the first year to one past the year after the last year.
    // The filter below keeps only the moons whose UTC+8 year is in range, so none near a year
    // boundary are lost.
    for (int k = Astronomy::lunationNear(firstYear) - 1; k <= Astronomy::lunationNear(lastYear + 1) + 1;
         ++k) {
        const CstInstant at
            = CstInstant::fromUniversal(Astronomy::universalFromEphemeris(Astronomy::newMoon(k)));
        if (at.date.year() >= firstYear && at.date.year() <= lastYear)
            moons.push_back(at);
    }
    return moons;
}

std::vector<SolarTermEvent> solarTerms(int firstYear, int lastYear)
{
    constexpr double DaysPerTerm = 365.2422 / 24;
    std::vector<SolarTermEvent> terms;
    for (int year = firstYear; year <= lastYear; ++year) {
        // 6 January seeds each year's search near 285 degrees, and each later term starts one
        // twenty-fourth of a year on.
        const double minorCold = double(QDate(year, 1, 6).toJulianDay());
        for (int index = 1; index <= 24; ++index) {
            // Index 1 gives 285, index 7 gives 375 mod 360 = 15, and index 24 gives 270.
            const double degrees = std::fmod(285.0 + 15.0 * (index - 1), 360.0);
            const double jde
                = Astronomy::solarLongitudeInstant(degrees, minorCold + (index - 1) * DaysPerTerm);
            terms.push_back(
                { year, index, CstInstant::fromUniversal(Astronomy::universalFromEphemeris(jde)) });
        }
    }
    return terms;
}
