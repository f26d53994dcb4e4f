// Reliability of the deviations of the Index scores from the case's mean and
// of their pairwise differences: standard errors of measurement, 95% limits
// and one- and two-tailed probabilities. Indexes that are not required are
// skipped, and a pair needs both of its Indexes.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// The two-tailed 95% standard-normal multiplier to six decimals. The limits
// on deviations use this fixed value, not a computed quantile.
inline constexpr extended Z95 = 1.959964L;

// SE of the difference between each required score and the mean of the m
// required scores; the squared SEMs are held in double precision.
void sem_of_deviations(const tVector& sem, int n, const tBoolean_vector& required, tVector& SEM_Diffs_Mean);

// SEMdiff[i, j], i < j, both required: sqrt(SEM[j]^2 + SEM[i]^2); all else 0.
void sem_of_pairwise_differences(
    int n, const tVector& sem, const tBoolean_vector& required, tMatrix& SEMdiff);

// The case's mean over the required scores, and per required Index its
// deviation, one- and two-tailed probabilities (Simpson integral) and 95%
// limits (deviation -/+ Z95 * SE).
void deviation_reliability(int n, const tVector& x, const tBoolean_vector& required,
    const tVector& SEM_Diffs_Mean, extended& CaseMean, tVector& Dev_vec, tVector& DevP1_vec,
    tVector& DevP2_vec, tVector& DevLower_vec, tVector& DevUpper_vec);

// For j < i, both required: P[i, j] = x[j] - x[i] and P[j, i] its one-tailed
// probability; Lim[i, j] the lower and Lim[j, i] the upper limit at the
// given confidence (a percentage). Every other entry is 0.
void pairwise_reliability(int n, const tVector& x, const tVector& sem, const tBoolean_vector& required,
    extended confidence, bool two_tailed, tMatrix& P, tMatrix& Lim);

} // namespace kelvane
