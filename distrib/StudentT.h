// Student's t distribution, central and noncentral, for the regression-based
// change of a repeat assessment: the distribution function, the central
// quantile, and the noncentrality at which the noncentral distribution
// function takes a given value (the limits of the interval of a normal
// percentage, Owen 1968; Odeh & Owen 1980).
//
// The noncentral distribution function is the series of Guenther (1978)
// and Lenth (1989, Applied Statistics algorithm AS 243): Poisson-weighted
// incomplete beta functions. It is summed from the Poisson mode outward in
// both directions, as Benton & Krishnamoorthy (2003) advise, with the
// incomplete beta functions found at the mode by their continued fraction
// and elsewhere by their recurrences in the first parameter. Every weight
// and incomplete beta lies in [0, 1], so the absolute error stays near the
// extended type's rounding times the number of terms: below 1e-15 up to
// noncentralities of several hundred (checked against mpmath, see
// tests/repeat_assessment/reference/).
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// The regularised incomplete beta function I_x(a, b), a, b > 0, with
// y = 1 - x given separately so that neither loses digits by subtraction.
extended RegularizedBeta(extended x, extended y, extended a, extended b);

// P(T < t) for Student's t on df > 0 degrees of freedom.
extended StudentTCdf(extended t, extended df);

// The t with StudentTCdf(t, df) = p, 0 < p < 1.
extended StudentTQuantile(extended p, extended df);

// P(T < t) for the noncentral t distribution on df > 0 degrees of freedom
// with noncentrality delta.
extended NoncentralTCdf(extended t, extended df, extended delta);

// The noncentrality delta at which NoncentralTCdf(t, df, delta) = p,
// 0 < p < 1: the distribution function falls as delta grows, so there is
// exactly one.
extended NoncentralTDelta(extended t, extended df, extended p);

} // namespace kelvane
