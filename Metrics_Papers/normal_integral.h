// The standard normal distribution function by Simpson's rule over the
// refined trapezoidal rule, in double precision. The deviation statistics
// take their probabilities from it rather than from the normal distribution
// object, so their figures follow this integration's own rounding.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// 0.39894228 * exp(-x^2 / 2). The factor is 1/sqrt(2 pi) cut at eight
// decimals, not the full constant; the deviation probabilities depend on it.
double std_normal_ordinate(double x);

// What the trapezoidal rule carries from one stage of an integral to the
// next. Each integral owns one, so no integral can disturb another.
struct TrapezoidState {
    double estimate = 0; // the previous stage's estimate
    long points = 0; // number of new points of the next stage
};

// The trapezoid estimate of the integral of std_normal_ordinate from a to b
// at the given stage (1, 2, 3, ... in turn, with the same a and b); stage 1
// starts the state afresh.
double trapezoid_stage(int stage, double a, double b, TrapezoidState& state);

// Integral of std_normal_ordinate from a to b. Shows the warning
// "Too many steps" when 20 stages do not meet the relative test of 1e-6,
// and returns the last estimate all the same.
double simpson_integral(double a, double b);

// 0.5 + simpson_integral(0, x).
double normal_probability(double x);

// 1 - normal_probability(z), the subtraction in extended precision: the
// one-tailed probability of a standardised deviation z >= 0.
extended normal_upper_tail(extended z);

} // namespace kelvane
