// Abnormality of the case's deviations from its mean and of its pairwise
// differences in the normative population, and the case's counts of
// abnormally low scores, abnormal deviations and abnormal differences under
// the chosen criterion (all comparisons strict).
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// Normative SD of each required Index's deviation from the mean of the
// required Indexes; other entries 1..n are 0.
void sd_of_deviations(
    int n, const tVector& sd, const tBoolean_vector& required, const tMatrix& R, tVector& SD_DevMean);

// Normative SD of the difference of Indexes i < j, both required, at [i, j];
// all else 0.
void sd_of_pairwise_differences(
    int n, const tVector& sd, const tBoolean_vector& required, const tMatrix& R, tMatrix& D);

// Per required Index: the percentage of the population with a larger
// deviation in the same direction (DevAbn1_vec) and regardless of sign
// (DevAbn2_vec), from the Simpson integral.
void deviation_abnormality(const tVector& Dev_vec, const tBoolean_vector& required, const tVector& SD_DevMean,
    int n, tVector& DevAbn1_vec, tVector& DevAbn2_vec);

// For j < i, both required: A[i, j] = x[j] - x[i] and A[j, i] the percentage
// of the population with a larger difference in the same direction. Every
// other entry is 0.
void pairwise_abnormality(int n, const tVector& x, const tVector& sd, const tBoolean_vector& required,
    const tMatrix& R, tMatrix& A);

// Which scores, deviations and differences meet the criterion: low[i] for a
// required z below low_cutoff; deviation[i] for a required |d| / SD_DevMean
// above large_cutoff; pair(j, i) for a pair j < i, both required, with
// |A[i, j] / D[j, i]| above large_cutoff. Every other flag is false.
struct AbnormalFlags {
    tBoolean_vector low;
    tBoolean_vector deviation;
    tBoolean_matrix pair;
};
void flag_abnormal(const tVector& z, const tVector& Dev_vec, const tVector& SD_DevMean, const tMatrix& A,
    const tMatrix& D, const tBoolean_vector& required, int n, extended low_cutoff, extended large_cutoff,
    AbnormalFlags& flags);

// kLow, kDev and kPair: the numbers of flags that flag_abnormal sets.
void count_abnormal(const tVector& z, const tVector& Dev_vec, const tVector& SD_DevMean, const tMatrix& A,
    const tMatrix& D, const tBoolean_vector& required, int n, extended low_cutoff, extended large_cutoff,
    int& kLow, int& kDev, int& kPair);

} // namespace kelvane
