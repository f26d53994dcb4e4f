/*
 * Fills an AnalysisRun with one case's statistics from its scores and required flags, which must
 * be set beforehand. ComputeCaseStatistics has to run first, because it writes the cutoffs and the
 * counts that the base-rate functions read back from the run. The base rates then come from
 * EstimateBaseRates, or from SimulateBaseRateCounts followed by SetBaseRatesFromCounts, which lets
 * several runs share one simulation.
 */
#include "TemplateForm/core/ComputationStage.h"

#include "Metrics_Papers/abnormality.h"
#include "Metrics_Papers/base_rates/base_rates.h"
#include "Metrics_Papers/bonferroni.h"
#include "Metrics_Papers/exact_base_rates.h"
#include "Metrics_Papers/mahalanobis.h"
#include "Metrics_Papers/reliability.h"
#include "Metrics_Papers/score_limits.h"

#include <cassert>

namespace kelvane {

// SEMs_vec is filled first because sem_of_deviations reads it. The other three scales depend on
// required, so a result fits only one pattern of filled fields.
DifferenceScales ScalesOfDifferences(const NormativeModel& model, const tBoolean_vector& required)
{
    DifferenceScales scales;
    sem_vector(kIndexCount, model.SDs_vec, model.rels_vec, scales.SEMs_vec);
    sem_of_deviations(scales.SEMs_vec, kProfileIndexCount, required, scales.SEM_Diffs_Mean);
    sd_of_deviations(kProfileIndexCount, model.SDs_vec, required, model.Corr_mat, scales.SD_DevMean);
    sd_of_pairwise_differences(
        kProfileIndexCount, model.SDs_vec, required, model.Corr_mat, scales.SD_diff_Pairwise);
    return scales;
}

void RunComputations(AnalysisRun& run, int criterion)
{
    ComputeCaseStatistics(run, criterion);
    EstimateBaseRates(run);
}

void ComputeCaseStatistics(AnalysisRun& run, int criterion)
{
    // criterion indexes CriterionTable below, and an assert is dropped under NDEBUG, so callers
    // must keep it within 0..6.
    assert(criterion >= 0 && criterion < kCriterionCount);

    NormativeModel model;
    BuildNormativeModel(model);

    const DifferenceScales scales = ScalesOfDifferences(model, run.required);
    const tVector& SEMs_vec = scales.SEMs_vec;
    const tVector& SEM_Diffs_Mean = scales.SEM_Diffs_Mean;
    const tVector& SD_DevMean = scales.SD_DevMean;
    const tMatrix& SD_diff_Pairwise = scales.SD_diff_Pairwise;

    rescale_scores(
        run.Scores_vec, model.Means_vec, model.SDs_vec, kIndexCount, run.required, 0.0L, 1.0L, run.z_vec);
    score_confidence_limits(
        kIndexCount, run.Scores_vec, SEMs_vec, run.required, 95.0L, true, run.Lower_vec, run.Upper_vec);
    percentile_ranks(run.Scores_vec, model.Means_vec, model.SDs_vec, kIndexCount, run.required, run.PR_vec);

    // Kept in the run because the flags and counts below and the later base rates must all use the
    // same cutoffs.
    run.low_cutoff = model.CriterionTable[criterion].low_cutoff;
    run.large_cutoff = model.CriterionTable[criterion].large_cutoff;

    deviation_reliability(kProfileIndexCount, run.Scores_vec, run.required, SEM_Diffs_Mean, run.CaseMean,
        run.Dev_vec, run.DevP1_vec, run.DevP2_vec, run.DevLower_vec, run.DevUpper_vec);
    deviation_abnormality(
        run.Dev_vec, run.required, SD_DevMean, kProfileIndexCount, run.DevAbn1_vec, run.DevAbn2_vec);
    pairwise_reliability(kProfileIndexCount, run.Scores_vec, SEMs_vec, run.required, 95.0L, true,
        run.PairRel_mat, run.PairLimits_mat);
    pairwise_abnormality(
        kProfileIndexCount, run.Scores_vec, model.SDs_vec, run.required, model.Corr_mat, run.PairAbn_mat);
    flag_abnormal(run.z_vec, run.Dev_vec, SD_DevMean, run.PairAbn_mat, SD_diff_Pairwise, run.required,
        kProfileIndexCount, run.low_cutoff, run.large_cutoff, run.abnormal);
    // Takes the same inputs as flag_abnormal, so a change to one call belongs in the other, or the
    // counts would no longer match the flags.
    count_abnormal(run.z_vec, run.Dev_vec, SD_DevMean, run.PairAbn_mat, SD_diff_Pairwise, run.required,
        kProfileIndexCount, run.low_cutoff, run.large_cutoff, run.kLow, run.kDev, run.kPair);

    sequential_bonferroni_matrix(kProfileIndexCount, run.PairRel_mat, run.required, 0.05L, run.PairSig1_mat);
    // The two-tailed test compares the one-tailed probabilities with half the level.
    sequential_bonferroni_matrix(kProfileIndexCount, run.PairRel_mat, run.required, 0.025L, run.PairSig2_mat);
    // Deviations have a separate probability vector for each test, so the level stays 0.05 in both
    // calls, where the pairs use one matrix and halve the level.
    sequential_bonferroni_vector(kProfileIndexCount, run.required, run.DevP1_vec, 0.05L, run.DevSig1_vec);
    sequential_bonferroni_vector(kProfileIndexCount, run.required, run.DevP2_vec, 0.05L, run.DevSig2_vec);

    mahalanobis_test(kProfileIndexCount, run.Scores_vec, model.Means_vec, model.SDs_vec, run.required,
        model.Corr_mat, run.MahalD2, run.MahalP, run.MahalDF);
}

void EstimateBaseRates(AnalysisRun& run)
{
    NormativeModel model;
    BuildNormativeModel(model);
    // The large cutoff goes before the low one here, the reverse of count_abnormal; both have the
    // same type, so a swap would still compile.
    get_MC_estimate_percent_abnorm_SUBSET_E(model.Corr_mat, kProfileIndexCount, run.required, run.kLow,
        run.kDev, run.kPair, run.large_cutoff, run.low_cutoff, run.pctLow, run.pctDev, run.pctPair);
}

// Reads the flags and cutoffs but not kLow, kDev or kPair, so the result can serve other runs with
// the same flags and cutoffs.
BaseRateCounts SimulateBaseRateCounts(const AnalysisRun& run)
{
    NormativeModel model;
    BuildNormativeModel(model);
    return get_MC_base_rate_counts_SUBSET_E(
        model.Corr_mat, kProfileIndexCount, run.required, run.large_cutoff, run.low_cutoff);
}

// counts must have been simulated under this run's flags and cutoffs; the run's own three counts
// then pick the tally.
void SetBaseRatesFromCounts(AnalysisRun& run, const BaseRateCounts& counts)
{
    base_rate_percentages(counts.tally(run.kLow, run.kDev, run.kPair), kMonteCarloProfiles, run.pctLow,
        run.pctDev, run.pctPair);
}

// The result is returned without being stored in run.lowExact.
ExactBaseRate ExactLowBaseRate(const AnalysisRun& run)
{
    NormativeModel model;
    BuildNormativeModel(model);
    ExactBaseRate exact;
    get_exact_percent_low_SUBSET(model.Corr_mat, kProfileIndexCount, run.required, run.kLow, run.low_cutoff,
        exact.percent, exact.errorPercent);
    return exact;
}

} // namespace kelvane
