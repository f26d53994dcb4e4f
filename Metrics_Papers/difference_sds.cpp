#include "Metrics_Papers/difference_sds.h"

#include "matrix_handling/matrix_handling.h"

#include <cmath>

namespace kelvane {

extended sd_of_difference(extended r, extended a, extended b)
{
    return sqrt(a * a + b * b - 2 * a * b * r);
}

void sd_of_deviations_compact(int m, const tVector& s, const tMatrix& R, tVector& d)
{
    // d may be the SD vector itself; the covariances are formed before d is written.
    tMatrix C;
    cor_to_cov(R, m, s, C);
    fill_vector(m, d, 0);
    extended g = 0;
    matrix_grand_mean(C, m, g);
    tVector q;
    matrix_row_means(C, m, q);
    for (int i = 1; i <= m; ++i)
        d[i] = sqrt((C(i, i) + g) - 2 * q[i]);
}

void sd_of_pairwise_differences_compact(int m, const tVector& s, const tMatrix& R, tMatrix& D)
{
    // D may be the correlation matrix itself; work from a copy.
    const tMatrix correlations = R;
    zero_matrix(D);
    for (int i = 1; i <= m; ++i)
        for (int j = i + 1; j <= m; ++j)
            D(i, j) = sd_of_difference(correlations(i, j), s[i], s[j]);
}

} // namespace kelvane
