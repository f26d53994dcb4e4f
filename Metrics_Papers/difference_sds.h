// Standard deviations of deviations from a profile's mean and of pairwise
// differences, from standard deviations and correlations. They serve the
// Monte Carlo in the z metric (unit SDs) and the case's abnormality
// statistics in the Index metric.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// sqrt(a^2 + b^2 - 2 a b r): the SD of the difference of two variables with
// SDs a and b and correlation r.
extended sd_of_difference(extended r, extended a, extended b);

// d[i] = SD of the deviation of variable i from the mean of the m variables,
// for an already compacted correlation block R and SDs s.
void sd_of_deviations_compact(int m, const tVector& s, const tMatrix& R, tVector& d);

// D[i, j] = sd_of_difference(R[i, j], s[i], s[j]) for i < j <= m; all else 0.
void sd_of_pairwise_differences_compact(int m, const tVector& s, const tMatrix& R, tMatrix& D);

} // namespace kelvane
