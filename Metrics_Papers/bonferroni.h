// Sequential Bonferroni correction of the reliability tests: which of the
// required deviations, or of the pairs of required Indexes, stay significant
// at the familywise level alpha. Comparisons are strict.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// n passes over p[1..n]; an unflagged required p[i] < alpha / k is flagged
// and k, the number of outstanding tests, drops at once.
void sequential_bonferroni_vector(
    int n, const tBoolean_vector& required, const tVector& p, extended alpha, tBoolean_vector& flags);

// As the vector variant over the upper triangle P[i, j], i < j, but still
// with only n passes although there are up to n (n - 1) / 2 pairs: the
// flags can fall short of Holm's procedure when a pass adds only one.
void sequential_bonferroni_matrix(
    int n, const tMatrix& P, const tBoolean_vector& required, extended alpha, tBoolean_matrix& F);

} // namespace kelvane
