#include "Metrics_Papers/bonferroni.h"

#include "matrix_handling/matrix_handling.h"

namespace kelvane {

void sequential_bonferroni_vector(
    int n, const tBoolean_vector& required, const tVector& p, extended alpha, tBoolean_vector& flags)
{
    // flags may be the required vector itself; work from a copy.
    const tBoolean_vector available = required;
    for (int i = 1; i <= n; ++i)
        flags[i] = false;
    int k = count_required(n, available);
    for (int pass = 1; pass <= n; ++pass) {
        for (int i = 1; i <= n; ++i) {
            if (available[i] && k >= 1 && p[i] < alpha / k && !flags[i]) {
                flags[i] = true;
                --k;
            }
        }
    }
}

void sequential_bonferroni_matrix(
    int n, const tMatrix& P, const tBoolean_vector& required, extended alpha, tBoolean_matrix& F)
{
    // The count of outstanding tests is a double, so alpha is divided by a
    // double; it only ever takes whole values, which a double holds exactly.
    double c = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (required[i] && required[j])
                c += 1;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            F(i, j) = false;
    for (int pass = 1; pass <= n; ++pass) {
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (required[i] && required[j] && c >= 1 && j > i && P(i, j) < alpha / c && !F(i, j)) {
                    F(i, j) = true;
                    c -= 1;
                }
            }
        }
    }
}

} // namespace kelvane
