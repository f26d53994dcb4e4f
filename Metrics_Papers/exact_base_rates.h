// The base rate of low scores computed from the normal model instead of
// simulated: the chance that a member of the normative population has at
// least k of the given Indexes below the low cut-off, as a sum of
// multivariate-normal orthant probabilities (inclusion-exclusion over the
// subsets of the given Indexes), each by mvn_probability.h. It draws nothing
// from the program's uniform source.
#pragma once

#include "Metrics_Papers/mvn_probability.h"
#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// P(at least k of Y_1 .. Y_d below cutoff) for Y ~ N(0, correlation):
//   sum over s = k .. d of (-1)^(s-k) C(s-1, k-1) times the sum of
//   P(Y_i < cutoff for every i in S) over the subsets S of size s;
// exactly 1 for k <= 0 and 0 for k > d.
MvnEstimate probability_at_least_k_below(
    const MvnCorrelation& correlation, double cutoff, int k, const QuadratureSettings& settings = {});

// The same with a cut-off of its own for each variable: P(at least k of
// Y_i < cutoffs[i]).
MvnEstimate probability_at_least_k_below(const MvnCorrelation& correlation,
    const std::array<double, kMaxMvnDimension>& cutoffs, int k, const QuadratureSettings& settings = {});

// The percentage of the normative population with at least kLow of the
// required Indexes among 1..n of R below low_cutoff: the quantity whose
// Monte Carlo estimate is get_MC_estimate_percent_abnorm_SUBSET_E's pctLow.
// errorPercent is the estimate of its error (MvnEstimate::error), in
// percent.
void get_exact_percent_low_SUBSET(const tMatrix& R, int n, const tBoolean_vector& required, int kLow,
    extended low_cutoff, extended& percent, extended& errorPercent);

} // namespace kelvane
