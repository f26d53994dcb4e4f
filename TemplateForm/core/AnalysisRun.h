// The record of one Compute: the scores and availability flags written by
// the run's frame, every statistic written by the computation stage, and
// read by the report writers.
#pragma once

#include "Metrics_Papers/abnormality.h"
#include "matrix_handling/MatrixTypes.h"

#include <optional>

namespace kelvane {

// The base rate of the low-score count computed from the normal model rather
// than simulated, and the estimate of its error, both in percent.
struct ExactBaseRate {
    extended percent = 0;
    extended errorPercent = 0;
};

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

    // The exact base rate of kLow. The report text and the windows do not
    // show it and its integration costs about as much as the simulation, so
    // a Compute leaves it empty; the records that show it take it from here
    // when a batch has filled it in, and compute it otherwise.
    std::optional<ExactBaseRate> lowExact;
};

} // namespace kelvane
