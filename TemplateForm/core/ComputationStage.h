// The computation stage of an analysis run: builds the normative model,
// derives the standard errors and SDs that depend on which Indexes the case
// has, and fills every statistics field of the run's record in a fixed order.
#pragma once

#include "Metrics_Papers/base_rates/simulated_profile.h"
#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/NormativeModel.h"

namespace kelvane {

// The standard errors and normative SDs that depend on which Indexes the
// case has: the scales its differences are judged on.
struct DifferenceScales {
    tVector SEMs_vec; // [1..6] of each Index
    tVector SEM_Diffs_Mean; // [1..5] of each deviation from the case's mean
    tVector SD_DevMean; // [1..5] normative SD of each deviation
    tMatrix SD_diff_Pairwise; // normative SD of each pairwise difference (j, i), j < i
};
DifferenceScales ScalesOfDifferences(const NormativeModel& model, const tBoolean_vector& required);

// criterion: the chosen row of the criterion table (RadioGroup1 item 0..6).
// Every figure of the report; the exact base rate is left to
// ExactLowBaseRate, for the records that show it. Shows nothing of its own and catches nothing: an error
// raised by a statistic ends the stage where it is raised.
void RunComputations(AnalysisRun& run, int criterion);

// The parts of RunComputations, for front ends that take the base rates
// from elsewhere (a batch shares each distinct simulation between its
// rows). The case's own statistics: everything but the base rates; they
// draw nothing from the uniform source.
void ComputeCaseStatistics(AnalysisRun& run, int criterion);
// The Monte Carlo base rates of the run's three counts (pctLow, pctDev,
// pctPair), from the uniform source where it stands.
void EstimateBaseRates(AnalysisRun& run);
// The simulation of EstimateBaseRates with every simulated profile's counts
// kept, whatever the run's own counts: SetBaseRatesFromCounts then gives any
// run with the same Indexes and cut-offs the base rates EstimateBaseRates
// gives it from the same uniform state.
BaseRateCounts SimulateBaseRateCounts(const AnalysisRun& run);
void SetBaseRatesFromCounts(AnalysisRun& run, const BaseRateCounts& counts);
// The base rate of the run's low-score count (kLow among its given Indexes
// below low_cutoff) computed from the normal model; draws nothing from the
// uniform source.
ExactBaseRate ExactLowBaseRate(const AnalysisRun& run);

} // namespace kelvane
