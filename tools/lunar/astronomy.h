#pragma once

// Published algorithms for the instants the lunar calendar rests on: Meeus,
// "Astronomical Algorithms", 2nd ed. (chapters 22, 25, 32 and 49), and the Delta T
// polynomials of Espenak and Meeus (2006). Instants are Julian days; "ephemeris"
// ones are in dynamical time, the others in universal time.
namespace Astronomy {

// Seconds of dynamical time ahead of universal time in the given (decimal) year.
[[nodiscard]] double deltaT(double year);
// Ephemeris Julian day converted to a universal-time Julian day.
[[nodiscard]] double universalFromEphemeris(double jde);

// The Sun's apparent geocentric longitude in degrees [0, 360), referred to the true
// equinox of the date (nutation and aberration included).
[[nodiscard]] double apparentSolarLongitude(double jde);
// The ephemeris instant near `guess` at which the apparent solar longitude is
// `degrees`.
[[nodiscard]] double solarLongitudeInstant(double degrees, double guess);

// The ephemeris instant of the new moon with lunation number k (k = 0 is the new
// moon of 6 January 2000).
[[nodiscard]] double newMoon(int k);
// The lunation number of the new moon nearest the given decimal year.
[[nodiscard]] int lunationNear(double year);

} // namespace Astronomy
