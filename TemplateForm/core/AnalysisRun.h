// The record of one Compute: the scores and availability flags written by
// the run's frame, every statistic written by the computation stage, and
// read by the report writers.
#pragma once

#include "Metrics_Papers/abnormality.h"
#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

struct AnalysisRun {
    tVector Scores_vec; // [1..6]; 100.0 where the field was empty
    tBoolean_vector required; // [1..6]; true where the field held text

    tVector z_vec, Lower_vec, Upper_vec, PR_vec; // [1..6], required Indexes only
    extended low_cutoff = 0;
    extended large_cutoff = 0;

    extended CaseMean = 0;
    tVector Dev_vec, DevP1_vec, DevP2_vec, DevLower_vec, DevUpper_vec; // [1..5]
    tVector DevAbn1_vec, DevAbn2_vec; // [1..5]

    // For i > j: [i, j] the difference score j minus score i; [j, i] its
    // one-tailed probability.
    tMatrix PairRel_mat;
    // For i > j: [i, j] the lower and [j, i] the upper 95% limit.
    tMatrix PairLimits_mat;
    // For i > j: [i, j] the difference; [j, i] the one-tailed percentage of
    // the population with a larger difference in the same direction.
    tMatrix PairAbn_mat;

    int kLow = 0;
    int kDev = 0;
    int kPair = 0;
    // The scores, deviations and differences that kLow, kDev and kPair count.
    AbnormalFlags abnormal;

    tBoolean_matrix PairSig1_mat, PairSig2_mat; // flag of pair j < i at [j, i]
    tBoolean_vector DevSig1_vec, DevSig2_vec;

    extended MahalD2 = 0;
    extended MahalP = 0;
    int MahalDF = 0;

    extended pctLow = 0;
    extended pctDev = 0;
    extended pctPair = 0;

    // The base rate of kLow computed from the normal model rather than
    // simulated, and the estimate of its error, both in percent. Not in the
    // report text.
    extended pctLowExact = 0;
    extended pctLowExactError = 0;
};

} // namespace kelvane
