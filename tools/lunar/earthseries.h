#pragma once

#include <span>

// The Earth's heliocentric longitude and radius vector, VSOP87D truncated as published
// in Meeus, "Astronomical Algorithms", 2nd ed., appendix III.
namespace EarthSeries {

// One term A * cos(B + C * tau), tau in Julian millennia from J2000.0; A in 1e-8.
struct Term
{
    double a;
    double b;
    double c;
};

// Series L0 to L5 and R0 to R4: the value is sum over i of series(i) * tau^i.
[[nodiscard]] std::span<const std::span<const Term>> longitude();
[[nodiscard]] std::span<const std::span<const Term>> radius();

} // namespace EarthSeries
