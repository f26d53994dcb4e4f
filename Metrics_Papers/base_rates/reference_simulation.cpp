/*
 * Draws profiles one at a time: m independent standard normal deviates go into z, the factor L
 * turns them into correlated scores y, and y is judged against the criteria. Both functions need
 * criteria and L from the same prepare_simulated_profiles call, since both are indexed 1..m over
 * the compacted Indexes.
 */
#include "Metrics_Papers/base_rates/base_rates.h"

#include "Metrics_Papers/base_rates/detail/exact_arithmetic.h"
#include "distrib/Distributions.h"
#include "matrix_handling/matrix_handling.h"

namespace kelvane {

BaseRateTally simulate_base_rates_reference(
    const SimulatedProfileCriteria& criteria, const tMatrix& L, long profiles)
{
    tNormal_distribution normal(0, 1);
    const int m = criteria.m;
    BaseRateTally tally;
    tVector z;
    tVector y;
    for (long simulated = 0; simulated < profiles; ++simulated) {
        for (int i = 1; i <= m; ++i)
            z[i] = normal.RandomValue();
        matrix_times_vector(L, m, z, y);
        tally_simulated_profile(criteria, y, tally);
    }
    return tally;
}

// Records how many profiles had each count, so kLow, kDev and kPair are not read here;
// BaseRateCounts::tally applies such thresholds afterwards.
BaseRateCounts simulate_base_rate_counts_reference(
    const SimulatedProfileCriteria& criteria, const tMatrix& L, long profiles)
{
    tNormal_distribution normal(0, 1);
    const int m = criteria.m;
    BaseRateCounts counts;
    tVector z;
    tVector y;
    for (long simulated = 0; simulated < profiles; ++simulated) {
        for (int i = 1; i <= m; ++i)
            z[i] = normal.RandomValue();
        matrix_times_vector(L, m, z, y);
        counts.add(count_simulated_profile(criteria, y));
    }
    return counts;
}

} // namespace kelvane
