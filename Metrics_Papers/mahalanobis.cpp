/*
 * Gathers the required Indexes into compact 1-based vectors, standardises them and refers their
 * quadratic form in the inverse correlation matrix to chi-square.
 */
#include "Metrics_Papers/mahalanobis.h"

#include "distrib/Distributions.h"
#include "matrix_handling/matrix_handling.h"

namespace kelvane {

void mahalanobis_test(int n, const tVector& x, const tVector& mean, const tVector& sd,
    const tBoolean_vector& required, const tMatrix& R, extended& D2, extended& p, int& df)
{
    tVector scores;
    tVector means;
    tVector sds;
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        ++k;
        scores[k] = x[i];
        means[k] = mean[i];
        sds[k] = sd[i];
    }
    tMatrix compactR;
    select_required_submatrix(R, n, required, compactR);
    const tChi_square_distribution chiSquare(k);

    // Standardised differences go with a correlation matrix. One Index at 70, with mean 100 and SD
    // 15, gives z = -2 and D2 = 4.
    tVector z;
    for (int i = 1; i <= k; ++i)
        z[i] = (scores[i] - means[i]) / sds[i];
    tMatrix inverse;
    invert_matrix(compactR, k, inverse);
    extended distance = 0;
    quadratic_form(inverse, k, z, distance);

    D2 = distance;
    p = 1 - chiSquare.CumulativeProbability(distance);
    df = k;
}

} // namespace kelvane
