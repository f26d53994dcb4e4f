// Elementary functions in double that give the same bits on every platform:
// exp, the standard normal distribution function, asin, sin and cos, built
// from + - * / and sqrt only, which IEEE 754 rounds identically everywhere.
// The figures of the exact base rates and the percentile rank go through
// these instead of the C library's.
#pragma once

#include <span>

namespace kelvane {

// e^x, within one ulp; 0 below -745.14 and infinity above 709.79, as the
// double result rounds.
double portable_exp(double x);

// Phi(x), the standard normal distribution function, with the relative
// accuracy of the lower tail kept down to Phi(-37.5) ~ 2e-308; 0 below
// -38.5, where Phi(x) is under half the smallest subnormal.
double portable_normal_cdf(double x);

// The same at each of several points (the result as long as x): the bits of
// the forms above, a few points at a time side by side, which overlaps
// their chains of dependent operations (an integration rule's points).
void portable_exp(std::span<const double> x, std::span<double> e);
void portable_normal_cdf(std::span<const double> x, std::span<double> p);

// The arcsine in [-pi/2, pi/2] for |x| <= 1; NaN outside.
double portable_asin(double x);

// Sine and cosine for |x| <= kPortableTrigLimit; they throw
// std::domain_error beyond, where the reduction by pi/2 below would no
// longer be exact. NaN for NaN and the infinities.
inline constexpr double kPortableTrigLimit = 1024;
double portable_sin(double x);
double portable_cos(double x);

} // namespace kelvane
