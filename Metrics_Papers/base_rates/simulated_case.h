// The judging of one simulated normative profile in the Monte Carlo base
// rates: the criteria fixed before a simulation, and the profile's counts of
// abnormally low scores, abnormal deviations from its own mean and abnormal
// pairwise differences, each set against the case's count. Inline so that
// every simulation loop classifies alike.
#pragma once

#include "matrix_handling/MatrixTypes.h"
#include "matrix_handling/matrix_handling.h"

#include <cmath>

namespace kelvane {

// Everything a simulated profile is judged against, fixed before the loop.
struct SimulatedCaseCriteria {
    int m = 0; // Indexes per simulated profile
    tVector sd_dev; // [1..m] SD of each deviation from the profile's mean, z metric
    tMatrix sd_diff; // [i, j], i < j <= m: SD of each pairwise difference, z metric
    extended low_cutoff = 0;
    extended large_cutoff = 0;
    int kLow = 0; // the case's own counts
    int kDev = 0;
    int kPair = 0;
};

// Numbers of simulated profiles that reach the case's counts.
struct BaseRateTally {
    long long low = 0;
    long long dev = 0;
    long long pair = 0;
};

// Compacts R to the m required Indexes among 1..n, fills the criteria
// (m, SDs of deviations and differences in the z metric, cut-offs, case
// counts) and leaves the Choleski factor of the compacted block in L. A
// block that is not positive definite is reported by the decomposition, and
// L is left as it stopped.
void prepare_simulated_cases(const tMatrix& R, int n, const tBoolean_vector& required, int kLow, int kDev,
    int kPair, extended large_cutoff, extended low_cutoff, SimulatedCaseCriteria& criteria, tMatrix& L);

// Classifies the simulated z scores y[1..m] with the same strict comparisons
// as the case's own counts, and adds the profile to each tally whose case
// count it reaches.
inline void tally_simulated_case(
    const SimulatedCaseCriteria& criteria, const tVector& y, BaseRateTally& tally)
{
    const int m = criteria.m;
    const extended large = fabs(criteria.large_cutoff);
    const extended ybar = vector_mean(m, y);
    int c_low = 0;
    int c_dev = 0;
    for (int i = 1; i <= m; ++i) {
        if (y[i] < criteria.low_cutoff)
            ++c_low;
        if (fabs((y[i] - ybar) / criteria.sd_dev[i]) > large)
            ++c_dev;
    }
    int c_pair = 0;
    for (int i = 1; i <= m; ++i)
        for (int j = i + 1; j <= m; ++j)
            if (fabs((y[i] - y[j]) / criteria.sd_diff(i, j)) > large)
                ++c_pair;
    if (c_low >= criteria.kLow)
        ++tally.low;
    if (c_dev >= criteria.kDev)
        ++tally.dev;
    if (c_pair >= criteria.kPair)
        ++tally.pair;
}

} // namespace kelvane
