// Overall abnormality of the case's profile: the Mahalanobis distance of the
// required Indexes from the normative means, tested as chi-square with as
// many degrees of freedom as there are required Indexes.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// D2 = z' R_c^-1 z over the k required Indexes among 1..n; p is its
// upper-tail chi-square probability on df = k.
void mahalanobis_test(int n, const tVector& x, const tVector& mean, const tVector& sd,
    const tBoolean_vector& required, const tMatrix& R, extended& D2, extended& p, int& df);

} // namespace kelvane
