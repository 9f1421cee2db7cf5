/*
 * Computes the Julian-day instants the lunar calendar needs: the Sun's apparent longitude from the
 * Earth series, the instant it reaches a given longitude, the instant of a numbered new moon, and
 * the step from dynamical to universal time. solarLongitudeInstant calls apparentSolarLongitude
 * repeatedly, correcting its estimate each time. universalFromEphemeris turns an instant's Julian
 * day into a decimal year and subtracts that year's Delta T. The helpers in the anonymous
 * namespace are used only here, and none of the functions keep any state between calls.
 */
#include "astronomy.h"

#include "earthseries.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Astronomy {
namespace {

constexpr double J2000 = 2451545.0;
constexpr double DaysPerCentury = 36525.0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// std::fmod keeps the sign of its argument, so -30 gives -30, which the next line lifts to 330;
// the result lies in [0, 360).
double normalised(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Series i is summed as A cos(B + C tau) over its terms and weighted by tau^i, with power growing
// by one factor of tau per series. The amplitudes are stored in units of 1e-8, hence the final
// scaling. An empty set of series gives 0.
double seriesValue(std::span<const std::span<const EarthSeries::Term>> series, double tau)
{
    double value = 0;
    double power = 1;
    for (const auto &terms : series) {
        double sum = 0;
        for (const EarthSeries::Term &t : terms)
            sum += t.a * std::cos(t.b + t.c * tau);
        value += sum * power;
        power *= tau;
    }
    return value * 1e-8;
}

// Nutation in longitude in arc seconds, the 0.5" formula of chapter 22.
double nutationInLongitude(double t)
{
    // t is in Julian centuries from J2000; each angle is a polynomial in degrees converted to
    // radians before the sines are taken.
    const double omega = radians(125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000);
    const double sunMean = radians(280.4665 + 36000.7698 * t);
    const double moonMean = radians(218.3165 + 481267.8813 * t);
    return -17.20 * std::sin(omega) - 1.32 * std::sin(2 * sunMean) - 0.23 * std::sin(2 * moonMean)
        + 0.21 * std::sin(2 * omega);
}

// Coefficients are in increasing powers of x, so {1, 2, 3} at x = 2 gives 1 + 4 + 12 = 17.
double polynomial(std::initializer_list<double> coefficients, double x)
{
    double value = 0;
    double power = 1;
    for (double c : coefficients) {
        value += c * power;
        power *= x;
    }
    return value;
}

// A decimal year counted in 365.25-day years, so J2000 itself gives 2000.0.
double yearOf(double jd)
{
    return 2000.0 + (jd - J2000) / 365.25;
}

} // namespace

// Picks one polynomial by the range the year falls in, each taking the year's offset from its own
// reference year. For example, 2000 falls in the range before 2005, the offset is 0, and the
// result is 63.86 s. The first branch has no lower bound, so every year before 1900 uses it.
double deltaT(double year)
{
    if (year < 1900) {
        const double t = year - 1860;
        return polynomial({ 7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174 }, t);
    }
    if (year < 1920)
        return polynomial({ -2.79, 1.494119, -0.0598939, 0.0061966, -0.000197 }, year - 1900);
    if (year < 1941)
        return polynomial({ 21.20, 0.84493, -0.076100, 0.0020936 }, year - 1920);
    if (year < 1961)
        return polynomial({ 29.07, 0.407, -1.0 / 233, 1.0 / 2547 }, year - 1950);
    if (year < 1986)
        return polynomial({ 45.45, 1.067, -1.0 / 260, -1.0 / 718 }, year - 1975);
    if (year < 2005) {
        return polynomial({ 63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599 }, year - 2000);
    }
    if (year < 2050)
        return polynomial({ 62.92, 0.32217, 0.005589 }, year - 2000);
    // u counts centuries from 1820 for every year from 2050 on.
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

double universalFromEphemeris(double jde)
{
    // Delta T is in seconds, so it is divided by 86400 to give days. It is evaluated at the
    // ephemeris instant's own year.
    return jde - deltaT(yearOf(jde)) / 86400.0;
}

double apparentSolarLongitude(double jde)
{
    // tau is in Julian millennia, the unit the Earth series expect; t is the same span in
    // centuries, for the nutation.
    const double tau = (jde - J2000) / (DaysPerCentury * 10);
    const double t = tau * 10;
    // The longitude series gives radians, converted here to degrees.
    const double earth = seriesValue(EarthSeries::longitude(), tau) * 180.0 / std::numbers::pi;
    // The radius vector divides the aberration term below, so aberration grows as the Earth comes
    // closer to the Sun.
    const double distance = seriesValue(EarthSeries::radius(), tau);
    // Geometric longitude of the Sun, to the FK5 frame, then nutation and aberration.
    const double arcSeconds = -0.09033 + nutationInLongitude(t) - 20.4898 / distance;
    // Adding 180 degrees turns the Earth's heliocentric longitude into the Sun's geocentric
    // longitude. The corrections are in arc seconds, hence the division by 3600.
    return normalised(earth + 180.0 + arcSeconds / 3600.0);
}

// Each step takes the remaining difference in longitude and moves the estimate by that many
// degrees at the Sun's mean rate. The loop stops once a step is below 1e-9 degrees, or after 20
// steps, returning the last estimate either way.
double solarLongitudeInstant(double degrees, double guess)
{
    constexpr double DaysPerDegree = 365.2422 / 360.0;
    double jde = guess;
    for (int i = 0; i < 20; ++i) {
        // std::remainder wraps the difference into [-180, 180]: for a target of 0 and a current
        // 359.5 it gives 0.5, not -359.5, so the search works across 0 and 360 degrees.
        double delta = std::remainder(degrees - apparentSolarLongitude(jde), 360.0);
        jde += delta * DaysPerDegree;
        if (std::abs(delta) < 1e-9)
            break;
    }
    return jde;
}

// About 12.3685 lunations pass in a year, rounded to the nearest number, so 2001.0 gives 12.
int lunationNear(double year)
{
    return int(std::lround((year - 2000.0) * 12.3685));
}

double newMoon(int lunation)
{
    const double k = lunation;
    // t is in Julian centuries, 1236.85 lunations making one century.
    const double t = k / 1236.85;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;

    // e scales the terms that involve M, raised to each term's ePower.
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = radians(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
    const double mp
        = radians(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
    const double f
        = radians(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
    const double omega = radians(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);

    // Periodic terms of the new moon: amplitude in days, power of e, and multiples of
    // M, M', F and Omega in the argument.
    struct Periodic
    {
        double amplitude;
        int ePower;
        int m;
        int mp;
        int f;
        int omega;
    };
    // clang-format off
    static constexpr std::array<Periodic, 25> Terms = {{
        {-0.40720, 0, 0, 1, 0, 0}, {0.17241, 1, 1, 0, 0, 0}, {0.01608, 0, 0, 2, 0, 0},
        {0.01039, 0, 0, 0, 2, 0}, {0.00739, 1, -1, 1, 0, 0}, {-0.00514, 1, 1, 1, 0, 0},
        {0.00208, 2, 2, 0, 0, 0}, {-0.00111, 0, 0, 1, -2, 0}, {-0.00057, 0, 0, 1, 2, 0},
        {0.00056, 1, 1, 2, 0, 0}, {-0.00042, 0, 0, 3, 0, 0}, {0.00042, 1, 1, 0, 2, 0},
        {0.00038, 1, 1, 0, -2, 0}, {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
        {-0.00007, 0, 2, 1, 0, 0}, {0.00004, 0, 0, 2, -2, 0}, {0.00004, 0, 3, 0, 0, 0},
        {0.00003, 0, 1, 1, -2, 0}, {0.00003, 0, 0, 2, 2, 0}, {-0.00003, 0, 1, 1, 2, 0},
        {0.00003, 0, -1, 1, 2, 0}, {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
        {0.00002, 0, 0, 4, 0, 0},
    }};
    // clang-format on
    for (const Periodic &p : Terms) {
        // Each term's argument is an integer combination of M, M', F and Omega, all already in
        // radians.
        const double argument = p.m * m + p.mp * mp + p.f * f + p.omega * omega;
        // For terms with ePower 0, std::pow(e, 0) is 1, so they are not scaled.
        jde += p.amplitude * std::pow(e, p.ePower) * std::sin(argument);
    }

    // Planetary arguments: degrees at k = 0, degrees per lunation, and the amplitude.
    struct Planetary
    {
        double base;
        double rate;
        double amplitude;
    };
    // clang-format off
    static constexpr std::array<Planetary, 14> Arguments = {{
        {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
        {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
        {207.14, 2.453732, 0.000060}, {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
        {207.19, 0.121824, 0.000042}, {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
        {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
    }};
    // clang-format on
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        // The angle is in degrees and is converted only at the sine.
        double angle = Arguments[i].base + Arguments[i].rate * k;
        // Only the first planetary argument carries a t² term.
        if (i == 0)
            angle -= 0.009173 * t2;
        jde += Arguments[i].amplitude * std::sin(radians(angle));
    }
    return jde;
}

} // namespace Astronomy
