// Base rates of the case's three counts (abnormally low scores, abnormal
// deviations, abnormal pairwise differences): the percentage of simulated
// normative profiles, drawn from the shared uniform source, that show at
// least as many.
#pragma once

#include "Metrics_Papers/monte_carlo_case.h"
#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

inline constexpr long kMonteCarloCases = 1000000;

// Compacts R to the m required Indexes among 1..n, fills the criteria
// (m, SDs of deviations and differences in the z metric, cut-offs, case
// counts) and leaves the Choleski factor of the compacted block in L. A
// block that is not positive definite is reported by the decomposition, and
// L is left as it stopped.
void prepare_simulated_cases(const tMatrix& R, int n, const tBoolean_vector& required, int kLow, int kDev,
    int kPair, extended large_cutoff, extended low_cutoff, SimulatedCaseCriteria& criteria, tMatrix& L);

// tally / cases * 100 for each of the three counts.
void base_rate_percentages(
    const BaseRateTally& tally, long cases, extended& pctLow, extended& pctDev, extended& pctPair);

// Simulates `cases` normative profiles (one million in every analysis run)
// from the correlations R of the required Indexes among 1..n. The uniform
// source is never reseeded, so each call continues the stream of the last.
// Spread over all cores (monte_carlo_parallel.h), with the counts and the
// uniform state afterwards of simulate_base_rates_sequentially.
void get_MC_estimate_percent_abnorm_SUBSET_E(const tMatrix& R, int n, const tBoolean_vector& required,
    int kLow, int kDev, int kPair, extended large_cutoff, extended low_cutoff, extended& pctLow,
    extended& pctDev, extended& pctPair, long cases = kMonteCarloCases);

// The same simulation one profile after the other, drawing through
// tNormal_distribution::RandomValue: the reference that the parallel
// simulation is tested and measured against.
void simulate_base_rates_sequentially(const tMatrix& R, int n, const tBoolean_vector& required, int kLow,
    int kDev, int kPair, extended large_cutoff, extended low_cutoff, extended& pctLow, extended& pctDev,
    extended& pctPair, long cases = kMonteCarloCases);

} // namespace kelvane
