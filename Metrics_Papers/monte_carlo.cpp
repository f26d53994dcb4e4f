/*
 * Estimates base rates by turning independent normal deviates into correlated profiles and
 * counting those that reach the case's counts. Preparation fixes the criteria and the factor L
 * once, and the sequential loop then only draws, multiplies and tallies before the counts become
 * percentages. The default entry point passes the same arguments to the parallel simulation
 * instead.
 */
#include "Metrics_Papers/monte_carlo.h"

#include "Metrics_Papers/difference_sds.h"
#include "Metrics_Papers/monte_carlo_parallel.h"
#include "distrib/Distributions.h"
#include "matrix_handling/matrix_handling.h"

namespace kelvane {

void prepare_simulated_cases(const tMatrix& R, int n, const tBoolean_vector& required, int kLow, int kDev,
    int kPair, extended large_cutoff, extended low_cutoff, SimulatedCaseCriteria& criteria, tMatrix& L)
{
    const int m = count_required(n, required);
    tMatrix compactR;
    select_required_submatrix(R, n, required, compactR);
    // Unit SDs put the deviation and difference SDs in the same metric as the simulated scores.
    tVector unitSds;
    fill_vector(m, unitSds, 1.0L);

    criteria.m = m;
    sd_of_deviations_compact(m, unitSds, compactR, criteria.sd_dev);
    sd_of_pairwise_differences_compact(m, unitSds, compactR, criteria.sd_diff);
    criteria.low_cutoff = low_cutoff;
    criteria.large_cutoff = large_cutoff;
    criteria.kLow = kLow;
    criteria.kDev = kDev;
    criteria.kPair = kPair;

    // The factor replaces the correlations in compactR, so both sets of SDs must be computed
    // before this.
    choleski_decompose(m, compactR);
    L = compactR;
}

void base_rate_percentages(
    const BaseRateTally& tally, long cases, extended& pctLow, extended& pctDev, extended& pctPair)
{
    // The cast makes the division floating-point: 25000 of 1000000 cases gives 2.5. cases must not
    // be zero.
    pctLow = static_cast<extended>(tally.low) / cases * 100;
    pctDev = static_cast<extended>(tally.dev) / cases * 100;
    pctPair = static_cast<extended>(tally.pair) / cases * 100;
}

void get_MC_estimate_percent_abnorm_SUBSET_E(const tMatrix& R, int n, const tBoolean_vector& required,
    int kLow, int kDev, int kPair, extended large_cutoff, extended low_cutoff, extended& pctLow,
    extended& pctDev, extended& pctPair, long cases)
{
    simulate_base_rates_in_parallel(
        R, n, required, kLow, kDev, kPair, large_cutoff, low_cutoff, pctLow, pctDev, pctPair, cases);
}

void simulate_base_rates_sequentially(const tMatrix& R, int n, const tBoolean_vector& required, int kLow,
    int kDev, int kPair, extended large_cutoff, extended low_cutoff, extended& pctLow, extended& pctDev,
    extended& pctPair, long cases)
{
    tNormal_distribution normal(0, 1);
    SimulatedCaseCriteria criteria;
    tMatrix L;
    prepare_simulated_cases(R, n, required, kLow, kDev, kPair, large_cutoff, low_cutoff, criteria, L);

    const int m = criteria.m;
    BaseRateTally tally;
    tVector z;
    tVector y;
    for (long simulated = 0; simulated < cases; ++simulated) {
        // Deviates are used strictly in stream order: with m = 3, the first case takes deviates 1
        // to 3 and the second 4 to 6. Another order would change the counts for the same uniform
        // state.
        for (int i = 1; i <= m; ++i)
            z[i] = normal.RandomValue();
        matrix_times_vector(L, m, z, y);
        tally_simulated_case(criteria, y, tally);
    }
    base_rate_percentages(tally, cases, pctLow, pctDev, pctPair);
}

} // namespace kelvane
