/*
 * Turns correlations and cutoffs into simulated base rates, either as percentages for one case or
 * as counts that serve any case. Both ways first prepare the criteria and the matrix L, which the
 * parallel simulation then reads.
 */
#include "Metrics_Papers/base_rates/base_rates.h"

#include "Metrics_Papers/base_rates/detail/exact_arithmetic.h"

namespace kelvane {

// The casts make each division one in extended: 50000 of 1000000 profiles give 0.05, then 5
// percent. profiles must not be 0.
void base_rate_percentages(
    const BaseRateTally& tally, long profiles, extended& pctLow, extended& pctDev, extended& pctPair)
{
    pctLow = static_cast<extended>(tally.low) / profiles * 100;
    pctDev = static_cast<extended>(tally.dev) / profiles * 100;
    pctPair = static_cast<extended>(tally.pair) / profiles * 100;
}

void get_MC_estimate_percent_abnorm_SUBSET_E(const tMatrix& R, int n, const tBoolean_vector& required,
    int kLow, int kDev, int kPair, extended large_cutoff, extended low_cutoff, extended& pctLow,
    extended& pctDev, extended& pctPair, long profiles)
{
    SimulatedProfileCriteria criteria;
    tMatrix L;
    prepare_simulated_profiles(R, n, required, kLow, kDev, kPair, large_cutoff, low_cutoff, criteria, L);
    base_rate_percentages(
        simulate_base_rates_parallel(criteria, L, profiles), profiles, pctLow, pctDev, pctPair);
}

BaseRateCounts get_MC_base_rate_counts_SUBSET_E(const tMatrix& R, int n, const tBoolean_vector& required,
    extended large_cutoff, extended low_cutoff, long profiles)
{
    SimulatedProfileCriteria criteria;
    tMatrix L;
    // The zeros fill the places of the case's counts, which this simulation does not use.
    prepare_simulated_profiles(R, n, required, 0, 0, 0, large_cutoff, low_cutoff, criteria, L);
    return simulate_base_rate_counts_parallel(criteria, L, profiles);
}

} // namespace kelvane
