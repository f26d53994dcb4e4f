// The base-rate engine: the percentage of simulated normative profiles,
// drawn from the shared uniform source, that show at least as many
// abnormally low scores, abnormal deviations and abnormal pairwise
// differences as the case. The words of its code are explained in README.md
// beside this file.
#pragma once

#include "Metrics_Papers/base_rates/simd_kernel.h"
#include "Metrics_Papers/base_rates/simulated_profile.h"
#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

inline constexpr long kMonteCarloProfiles = 1000000;

// The reference: `profiles` profiles one after the other, each z = L * x from
// m deviates of tNormal_distribution::RandomValue, judged by
// tally_simulated_profile. The parallel simulation is tested and measured
// against it.
BaseRateTally simulate_base_rates_reference(
    const SimulatedProfileCriteria& criteria, const tMatrix& L, long profiles);

// The reference's profiles, each one's counts kept (criteria's kLow, kDev
// and kPair are not used): counts.tally(kLow, kDev, kPair) is the reference's
// tally for those case counts.
BaseRateCounts simulate_base_rate_counts_reference(
    const SimulatedProfileCriteria& criteria, const tMatrix& L, long profiles);

struct ParallelSimulationOptions {
    unsigned threads = 0; // 0: oneTBB's choice, one per hardware thread
    // Groups of 16 x 256 attempts in one round, between two gatherings of
    // deviates; each group takes 64 KiB of deviate storage. Eight keep a
    // round's deviates in the cores' second-level caches until they are
    // classified: 32 groups cost about a tenth more processor time, 128 a
    // quarter more, 4 no less.
    int groupsPerRound = 8;
    SimdKernel kernel = fastest_simd_kernel();
};

// The same tally and the same uniform state afterwards as the reference,
// with the work spread over the processor's cores. Where the floating-point
// environment of the calling thread or of a thread that takes part is not
// the default one (rounding to nearest, x87 extended precision) it runs the
// reference itself.
BaseRateTally simulate_base_rates_parallel(const SimulatedProfileCriteria& criteria, const tMatrix& L,
    long profiles, const ParallelSimulationOptions& options = {});

// The counts of simulate_base_rate_counts_reference and the uniform state
// after it, in parallel as simulate_base_rates_parallel runs.
BaseRateCounts simulate_base_rate_counts_parallel(const SimulatedProfileCriteria& criteria, const tMatrix& L,
    long profiles, const ParallelSimulationOptions& options = {});

// tally / profiles * 100 for each of the three counts.
void base_rate_percentages(
    const BaseRateTally& tally, long profiles, extended& pctLow, extended& pctDev, extended& pctPair);

// Simulates `profiles` normative profiles (one million in every analysis run)
// from the correlations R of the required Indexes among 1..n, in parallel.
// The uniform source is never reseeded, so each call continues the stream of
// the last.
void get_MC_estimate_percent_abnorm_SUBSET_E(const tMatrix& R, int n, const tBoolean_vector& required,
    int kLow, int kDev, int kPair, extended large_cutoff, extended low_cutoff, extended& pctLow,
    extended& pctDev, extended& pctPair, long profiles = kMonteCarloProfiles);

// The simulation of get_MC_estimate_percent_abnorm_SUBSET_E with every
// profile's counts kept: for any case counts, base_rate_percentages of
// counts.tally(kLow, kDev, kPair) gives the percentages that function gives
// from the same uniform state, which is left where that function leaves it.
BaseRateCounts get_MC_base_rate_counts_SUBSET_E(const tMatrix& R, int n, const tBoolean_vector& required,
    extended large_cutoff, extended low_cutoff, long profiles = kMonteCarloProfiles);

} // namespace kelvane
